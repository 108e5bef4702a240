#include "bbslist/charset.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include <utf8proc.h>


namespace ringup {

namespace {

// Code page 437's characters for 0x80 to 0xFF.
constexpr std::array<char32_t, 128> upper_chars{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

struct Reverse {
    char32_t c;
    unsigned char byte;
};

// The same pairs ordered by character, for the way back.
constexpr std::array<Reverse, 128> by_char = [] {
    std::array<Reverse, 128> r{};
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = {upper_chars[i], static_cast<unsigned char>(0x80 + i)};
    // cp437_byte finds its character by binary search, which needs this order.
    std::sort(r.begin(), r.end(), [](const Reverse& a, const Reverse& b) { return a.c < b.c; });
    return r;
}();

// The length a lead byte announces; 0 for a byte no sequence begins with.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms; lead bytes above
    // 0xF4 would pass 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The character of one whole sequence of `n` bytes (n from sequence_length), or none when it is no
// valid UTF-8.
std::optional<char32_t> decode(const unsigned char* p, std::size_t n) {
    // Keeps the payload bits of the lead byte; each later byte adds six. E2 96 88 starts as 2,
    // becomes 0x96 and ends as 0x2588.
    char32_t c = n == 1 ? p[0] : n == 2 ? p[0] & 0x1F : n == 3 ? p[0] & 0x0F : p[0] & 0x07;
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // The smallest character that needs each length, indexed by n. A lower result is an overlong
    // form: E0 80 80 decodes to 0, below 0x800.
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return c;
}

// The length of the run of bytes below 0x80 at the start. Most of a list is ASCII: a whole block is
// passed with one test of its bytes taken together, a loop the compiler makes into vector
// instructions.
std::size_t ascii_run(const char* p, std::size_t n) {
    constexpr std::size_t block = 64;
    std::size_t i = 0;
    for (; i + block <= n; i += block) {
        unsigned char high = 0;
        for (std::size_t k = 0; k < block; ++k) high |= static_cast<unsigned char>(p[i + k]);
        if (high >= 0x80) break;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
    return i;
}

bool all_ascii(const char* p, std::size_t n) { return ascii_run(p, n) == n; }

bool is_combining_mark(char32_t c) {
    const utf8proc_category_t cat = utf8proc_category(utf8proc_int32_t(c));
    return cat == UTF8PROC_CATEGORY_MN || cat == UTF8PROC_CATEGORY_ME || cat == UTF8PROC_CATEGORY_MC;
}

constexpr std::size_t tab_stop = 8;

}  // namespace

bool is_ascii(std::string_view bytes) { return all_ascii(bytes.data(), bytes.size()); }

char32_t cp437_char(unsigned char byte) { return byte < 0x80 ? char32_t(byte) : upper_chars[byte - 0x80]; }

std::optional<unsigned char> cp437_byte(char32_t c) {
    if (c < 0x80) return static_cast<unsigned char>(c);
    const auto at = std::lower_bound(by_char.begin(), by_char.end(), c,
                                     [](const Reverse& r, char32_t x) { return r.c < x; });
    // lower_bound stops at the first entry not below c, so the entry must still be compared: a
    // character the code page lacks lands on a neighbour or on the end.
    if (at == by_char.end() || at->c != c) return std::nullopt;
    return at->byte;
}

namespace {

// The UTF-8 form of each upper half character, worked out once: every appended line of a list
// with such characters goes through them.
struct Utf8Form {
    unsigned char size = 0;
    std::array<char, 3> bytes{};
};
constexpr std::array<Utf8Form, 128> upper_utf8 = [] {
    std::array<Utf8Form, 128> forms{};
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const char32_t c = upper_chars[i];
        Utf8Form& f = forms[i];
        if (c < 0x800) {
            // Two bytes are enough below 0x800: 0x00E9 becomes C3 A9.
            f = {2, {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)), 0}};
        } else {
            f = {3, {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))}};
        }
    }
    return forms;
}();
// The table knows only forms of two and three bytes, so a character outside this range would be
// encoded wrongly.
static_assert(std::all_of(upper_chars.begin(), upper_chars.end(), [](char32_t c) { return c >= 0x80 && c < 0x10000; }));

}  // namespace

// The caller must provide max_utf8_per_cp437 bytes for each input byte, even when the result is
// shorter, because every upper half byte is copied as three. Returns the end of what was written;
// no terminator is added.
char* write_cp437_as_utf8(std::string_view bytes, char* at) {
    const char* p = bytes.data();
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        // The run may be empty when an upper half byte comes first; the inner loop then takes that
        // byte, so each round moves forward.
        const std::size_t run = ascii_run(p + i, n - i);
        std::memcpy(at, p + i, run);
        at += run;
        i += run;
        for (; i < n && static_cast<unsigned char>(p[i]) >= 0x80; ++i) {
            const Utf8Form& f = upper_utf8[static_cast<unsigned char>(p[i]) - 0x80];
            std::memcpy(at, f.bytes.data(), 3);  // the third byte of a shorter form is written over next
            at += f.size;
        }
    }
    return at;
}

void append_cp437_as_utf8(std::string_view bytes, std::string& out) {
    if (all_ascii(bytes.data(), bytes.size())) {
        out += bytes;
        return;
    }
    // Room for the longest form of every byte first, the rest cut off after.
    const std::size_t had = out.size();
    out.resize(had + max_utf8_per_cp437 * bytes.size());
    out.resize(std::size_t(write_cp437_as_utf8(bytes, out.data() + had) - out.data()));
}

void Utf8Check::feed(std::string_view piece) {
    // One scan of a piece of ASCII, the usual case, tells both.
    const bool ascii = carried_ == 0 && all_ascii(piece.data(), piece.size());
    // Stays true only while everything fed so far is ASCII without tabs; once false it is not set
    // again.
    if (plain_ && (!ascii || std::memchr(piece.data(), '\t', piece.size()))) plain_ = false;
    if (!valid_ || ascii) return;
    const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
    std::size_t n = piece.size();
    // Completes the sequence the previous piece cut. With E2 carried and 96 88 arriving, three
    // bytes are needed and two are taken. A piece too short to complete it only adds its bytes and
    // returns.
    if (carried_ > 0) {
        const std::size_t need = sequence_length(carry_[0]);
        const std::size_t take = std::min(need - carried_, n);
        std::memcpy(carry_ + carried_, p, take);
        carried_ += take;
        p += take;
        n -= take;
        if (carried_ < need) return;
        carried_ = 0;
        if (!decode(carry_, need)) {
            valid_ = false;
            return;
        }
    }
    std::size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            i += ascii_run(reinterpret_cast<const char*>(p + i), n - i);
            continue;
        }
        const std::size_t len = sequence_length(p[i]);
        if (len == 0) {
            valid_ = false;
            return;
        }
        // The sequence runs past this piece, so its bytes are kept and judged when the rest
        // arrives. At most three are carried.
        if (i + len > n) {
            carried_ = n - i;
            std::memcpy(carry_, p + i, carried_);
            return;
        }
        if (!decode(p + i, len)) {
            valid_ = false;
            return;
        }
        i += len;
    }
}

std::string_view without_cut_character(std::string_view text) {
    std::size_t start = text.size();
    while (start > 0 && text.size() - start < 3 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
    // No lead byte was found: the text is empty or consists of continuation bytes alone, and stays
    // as it is.
    if (start == 0) return text;
    const std::size_t len = sequence_length(static_cast<unsigned char>(text[start - 1]));
    // Cuts only when the lead byte announces more than is there: a text ending in E2 96 needs
    // three bytes and has two, so both go. A complete character or a stray byte is kept.
    return len > 1 && start - 1 + len > text.size() ? text.substr(0, start - 1) : text;
}

// False means that lay_out_line would copy the bytes unchanged, apart from stopping at its column
// limit.
bool needs_layout(std::string_view raw, bool utf8) {
    if (std::memchr(raw.data(), '\t', raw.size())) return true;
    return utf8 && !all_ascii(raw.data(), raw.size());
}

void lay_out_line(std::string_view raw, bool utf8, std::size_t columns, std::string& out,
                  std::vector<unsigned char>& substitutes) {
    out.clear();
    substitutes.clear();
    // out.size() is the current column, as each column is one byte. At column 5 a tab adds three
    // blanks, at column 8 eight, and fewer when the column limit comes first.
    const auto tab = [&] { out.append(std::min(tab_stop - out.size() % tab_stop, columns - out.size()), ' '); };
    if (!utf8) {
        for (std::size_t i = 0; i < raw.size() && out.size() < columns; ++i) {
            if (raw[i] == '\t')
                tab();
            else
                out += raw[i];
        }
        return;
    }

    // The characters first, so that a letter and its marks can be composed into one.
    thread_local std::vector<utf8proc_int32_t> chars;
    // The vector outlives the call to keep its capacity, so the previous line's characters must be
    // dropped.
    chars.clear();
    bool has_marks = false;
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    for (std::size_t i = 0; i < raw.size();) {
        const std::size_t len = sequence_length(p[i]);
        std::optional<char32_t> c;
        // A sequence that would run past the end of the line is not decoded, since that would read
        // beyond `raw`.
        if (len > 0 && i + len <= raw.size()) c = decode(p + i, len);
        if (!c) {
            chars.push_back(utf8proc_int32_t(cp437_char(p[i])));  // no UTF-8 here: the byte as it was
            // Moves on by one byte only, so that a valid character right after a bad byte is still
            // recognised.
            ++i;
            continue;
        }
        // Composing is worth its cost only when a mark is present. "e" followed by 0x301 then
        // becomes 0x00E9, which the code page has as byte 0x82.
        if (*c >= 0x300 && utf8proc_charwidth(utf8proc_int32_t(*c)) == 0) has_marks = true;
        chars.push_back(utf8proc_int32_t(*c));
        i += len;
    }
    std::size_t count = chars.size();
    if (has_marks) {
        // Works in place and returns the new, possibly smaller count; a negative result leaves the
        // count as it was.
        const utf8proc_ssize_t n = utf8proc_normalize_utf32(chars.data(), utf8proc_ssize_t(count), UTF8PROC_COMPOSE);
        if (n >= 0) count = std::size_t(n);
    }

    std::ptrdiff_t last_char = -1;  // the column of the last character a mark can join
    bool last_is_substitute = false;
    const auto substitute = [&](std::size_t column) {
        // Columns are stored in one byte, so any beyond 255 are recorded as 255.
        substitutes.push_back(static_cast<unsigned char>(std::min<std::size_t>(column, 255)));
    };
    for (std::size_t k = 0; k < count && out.size() < columns; ++k) {
        const auto c = char32_t(chars[k]);
        if (c == '\t') {
            tab();
            // A mark after a tab has no letter to join and must not alter the one before the tab.
            last_char = -1;
            continue;
        }
        if (c < 0x80) {
            out += char(c);
            // Blanks, control characters and DEL cannot take a mark either; -1 makes a following
            // mark vanish without effect.
            last_char = c > ' ' && c != 0x7F ? std::ptrdiff_t(out.size() - 1) : -1;
            last_is_substitute = false;
            continue;
        }
        const int width = utf8proc_charwidth(utf8proc_int32_t(c));
        if (width <= 0) {
            // Takes no column: a mark left uncomposed turns its letter into "?"; anything else shows nothing.
            if (last_char >= 0 && is_combining_mark(c) && !last_is_substitute) {
                // "q" with 0x301 has no composed form and becomes "?". A second mark on it finds
                // last_is_substitute set, so the column is recorded once.
                out[std::size_t(last_char)] = '?';
                substitute(std::size_t(last_char));
                last_is_substitute = true;
            }
            continue;
        }
        const std::optional<unsigned char> byte = cp437_byte(c);
        // Read before the byte is added, so it is the column the character is about to take.
        last_char = std::ptrdiff_t(out.size());
        last_is_substitute = !byte;
        if (byte) {
            out += char(*byte);
        } else {
            substitute(out.size());
            out += '?';
        }
        // Keeps the columns after a wide character where they belong; at the last column there is
        // no room for the second half and it is dropped.
        if (width > 1 && out.size() < columns) out += ' ';
    }
}

std::string_view in_code_page(std::string_view text, std::size_t columns, std::string& laid_out) {
    if (text.empty()) return text;
    Utf8Check check;
    check.feed(text);
    if (!check.valid() || !needs_layout(text, true)) return text;
    std::vector<unsigned char> substitutes;
    lay_out_line(text, true, columns, laid_out, substitutes);
    return laid_out;
}

}  // namespace ringup
