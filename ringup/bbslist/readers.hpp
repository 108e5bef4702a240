// Reading the fields of one BBS list line into what a directory record holds.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "bbslist/format_line.hpp"
#include "bbslist/speeds.hpp"
#include "platform/byte_runs.hpp"
#include "platform/bytes.hpp"

namespace ringup {

// Emulation numbers that get_emulation_code gives for the two-letter prefixes.
namespace emulation {
constexpr int vt = 1, ansi = 2, heath = 3, ibm3101 = 4, adm = 6, tvi = 9, wyse = 12, ibm3270 = 14, tty = 15;
}

// A field's characters: only those of the line text, so a field past the end of the line has none.
// Inline: an entry has a dozen fields or more.
RINGUP_ALWAYS_INLINE std::string_view field_text(std::string_view line, FieldSpec spec) {
    // A negative column, as size_t, lies past any line: one test for both.
    const auto column = std::size_t(spec.column);
    if (spec.length <= 0 || column >= line.size()) return {};
    return line.substr(column, std::size_t(spec.length));
}

// The most characters a length byte counts: texts written with one are cut there.
constexpr std::size_t max_counted_length = 255;

namespace reader_detail {

// Trailing spaces only: a tab at the end belongs to the text.
RINGUP_ALWAYS_INLINE std::size_t trimmed_count(std::string_view source, std::size_t maximum) {
    return byte_runs::without_trailing_spaces(source.data(), std::min(source.size(), maximum));
}

// The source is a C string in the list's terms: a zero byte ends it, and the positions after it get
// zeros. `n` is at most the sizes of both.
RINGUP_ALWAYS_INLINE void copy_text(std::span<std::byte> dest, std::string_view source, std::size_t n) {
    const std::size_t text = byte_runs::copy_until<byte_runs::Zero>(dest.data(), source.data(), n);
    if (text < n) byte_runs::fill(dest.data() + text, 0, n - text);
}

}  // namespace reader_detail

// The text readers below are inline: an entry has a dozen fields or more.

// Up to `maximum` characters, trailing spaces dropped, their number in `length`. An empty source
// writes nothing, not even the length.
RINGUP_ALWAYS_INLINE void get_pstring(std::span<std::byte> dest, std::byte& length, std::string_view source, std::size_t maximum) {
    if (source.empty()) return;
    // The field cannot take more than it has, nor the length byte count more.
    const std::size_t n = reader_detail::trimmed_count(source, std::min(std::min(maximum, dest.size()), max_counted_length));
    length = std::byte(static_cast<unsigned char>(n));
    reader_detail::copy_text(dest, source, n);
}

// As get_pstring, for a record that keeps no length: the text alone, in `dest` or in a slot of the
// record (at most the slot's width).
RINGUP_ALWAYS_INLINE void get_text(std::span<std::byte> dest, std::string_view source, std::size_t maximum) {
    std::byte dropped{};
    get_pstring(dest, dropped, source, maximum);
}
RINGUP_ALWAYS_INLINE void get_text(std::span<std::byte> rec, Slot s, std::string_view source) {
    get_text(bytes_of(rec, s), source, s.width);
}

// For get_field and get_phone_number where the record keeps no length: the text is written as
// get_pstring writes it, and its length goes nowhere.
struct LengthDropped {
    std::byte length{};
    operator std::byte*() { return &length; }
};

// As get_pstring, with a zero byte after a text shorter than `maximum` instead of a length byte.
RINGUP_ALWAYS_INLINE void get_cstring(std::span<std::byte> dest, std::string_view source, std::size_t maximum) {
    if (source.empty()) return;
    const std::size_t room = std::min(maximum, dest.size());
    const std::size_t n = reader_detail::trimmed_count(source, room);
    reader_detail::copy_text(dest, source, n);
    if (n < room) dest[n] = std::byte{0};
}


namespace reader_detail {

// The speed index of each character of a P field, -1 for one that names no speed.
inline constexpr std::array<signed char, 256> speed_index_of_char = [] {
    std::array<signed char, 256> index{};
    index.fill(-1);
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        index[static_cast<unsigned char>(speeds[i].digit)] = static_cast<signed char>(i);
        for (const char c : speeds[i].list_aliases) index[static_cast<unsigned char>(c)] = static_cast<signed char>(i);
    }
    return index;
}();

inline constexpr std::string_view protocol_letters = "7GIKSTWXYZ";
// Looked up for every character of every P field.
inline constexpr std::array<bool, 256> is_protocol_letter = [] {
    std::array<bool, 256> letters{};
    for (const char c : protocol_letters) letters[static_cast<unsigned char>(c)] = true;
    return letters;
}();

}  // namespace reader_detail

// The P field's readers are inline: each looks at the same few characters of every entry.

// The speed index of the first character that names one: 2 when none, capped.
RINGUP_ALWAYS_INLINE int get_speed_index(std::string_view source, int max_speed) {
    int index = default_speed_index;
    for (const char c : source) {
        const int hit = reader_detail::speed_index_of_char[static_cast<unsigned char>(c)];
        if (hit >= 0) {
            index = hit;
            break;
        }
    }
    return std::min(index, max_speed);
}

RINGUP_ALWAYS_INLINE char get_protocol_code(std::string_view source, char default_protocol) {
    for (const char c : source)
        if (reader_detail::is_protocol_letter[static_cast<unsigned char>(c)]) return c;
    return default_protocol;
}

// 1 for 7 data bits, even parity: an E in the field.
RINGUP_ALWAYS_INLINE int field_has_e(std::string_view source) {
    // With bit 5 set, E and e alone give e: eight (or two overlapping four) at a time.
    const char* p = source.data();
    const std::size_t n = source.size();
    if constexpr (byte_runs::by_word) {
        using namespace byte_runs;
        const auto has_e = [](std::uint64_t v) { return zero_marks((v | ones * 0x20) ^ (ones * 'e')) != 0; };
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 <= n; i += 8)
                if (has_e(load8(p + i))) return 1;
            return has_e(load8(p + n - 8)) ? 1 : 0;
        }
        if (n >= 4) return (has_e(load4(p) | (std::uint64_t(load4(p + n - 4)) << 32))) ? 1 : 0;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] == 'E' || p[i] == 'e') return 1;
    return 0;
}

namespace reader_detail {

constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

struct EmulationPrefix {
    std::string_view prefix;
    int number;
};
// No two alike, so any order of looking finds the same one.
inline constexpr std::array<EmulationPrefix, 9> emulation_prefixes{{{"VT", emulation::vt},
                                                             {"AN", emulation::ansi},
                                                             {"HE", emulation::heath},
                                                             {"31", emulation::ibm3101},
                                                             {"AD", emulation::adm},
                                                             {"TV", emulation::tvi},
                                                             {"WY", emulation::wyse},
                                                             {"32", emulation::ibm3270},
                                                             {"TT", emulation::tty}}};

// The two letters as one number, so that a prefix is one comparison.
constexpr unsigned pair_key(char a, char b) { return unsigned(static_cast<unsigned char>(a)) << 8 | static_cast<unsigned char>(b); }
inline constexpr std::array<unsigned, emulation_prefixes.size()> emulation_keys = [] {
    std::array<unsigned, emulation_prefixes.size()> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = pair_key(emulation_prefixes[i].prefix[0], emulation_prefixes[i].prefix[1]);
    return keys;
}();

// The prefixes in a table of 64 by a hash of their key, one look for any field: no two share a place
// (the compile checks it), so the order of emulation_prefixes no longer matters.
constexpr unsigned emulation_hash(unsigned key) { return (key * 0x85EBCA6Bu) >> 26; }
struct EmulationSlot {
    unsigned key = 0;  // no two letters make 0
    int number = emulation::ansi;
};
inline constexpr std::array<EmulationSlot, 64> emulation_slots = [] {
    std::array<EmulationSlot, 64> slots{};
    for (std::size_t i = 0; i < emulation_prefixes.size(); ++i) slots[emulation_hash(emulation_keys[i])] = {emulation_keys[i], emulation_prefixes[i].number};
    return slots;
}();
inline constexpr bool emulation_slots_apart = [] {
    for (std::size_t i = 0; i < emulation_keys.size(); ++i)
        if (emulation_slots[emulation_hash(emulation_keys[i])].key != emulation_keys[i]) return false;
    return true;
}();
static_assert(emulation_slots_apart, "two emulation prefixes share a place: change emulation_hash");

}  // namespace reader_detail

RINGUP_ALWAYS_INLINE int get_emulation_code(std::string_view source) {
    using namespace reader_detail;
    if (source.size() < 2) return emulation::ansi;
    const unsigned key = pair_key(upper(source[0]), upper(source[1]));
    const EmulationSlot& slot = emulation_slots[emulation_hash(key)];
    return slot.key == key ? slot.number : emulation::ansi;
}

namespace reader_detail {

// White space, and what ends a field's first word: white space or a zero byte. A table, as every
// character of several fields of every entry is tested.
inline constexpr std::array<bool, 256> white_chars = [] {
    std::array<bool, 256> white{};
    for (const char c : std::string_view(" \t\n\v\f\r")) white[static_cast<unsigned char>(c)] = true;
    return white;
}();

// What ends a field's first word, eight bytes at a time: a zero byte, a blank, or one of TAB to CR
// (9 to 13, found as the bytes of 9 to 13 in their low seven bits that have the high bit clear).
struct WordEnd {
    static bool is(char c) { return c == '\0' || white_chars[static_cast<unsigned char>(c)]; }
    static std::uint64_t marks(std::uint64_t v) {
        using namespace byte_runs;
        // All of them lie below 33: a word without such a byte, most of a word's letters, is passed in one test.
        if (((v - ones * 33) & ~v & highs) == 0) return 0;
        const std::uint64_t low7 = v & ~highs;
        const std::uint64_t tab_to_cr = (ones * (127 + 14) - low7) & ~v & (low7 + ones * (127 - 8)) & highs;
        return zero_marks(v) | zero_marks(v ^ spaces) | tab_to_cr;
    }
};

template <typename Number>
RINGUP_ALWAYS_INLINE void add_digits(Number& number, std::string_view source) {
    Number sum = number;  // in a register, not written back after every digit
    for (const char c : source) {
        // The digit first: no digit is white space, and most of a number's characters are digits.
        if (const unsigned digit = unsigned(static_cast<unsigned char>(c)) - '0'; digit < 10) {
            sum = Number(sum * 10u + Number(digit));  // unsigned: wraps as the 16-bit original did
            continue;
        }
        if (!white_chars[static_cast<unsigned char>(c)]) break;
    }
    number = sum;
}

}  // namespace reader_detail

// Adds the field's digits onto the number (white space passed over, anything else ends the reading).
RINGUP_ALWAYS_INLINE void get_int16(std::uint16_t& number, std::string_view source) { reader_detail::add_digits(number, source); }
RINGUP_ALWAYS_INLINE void get_int32(std::uint32_t& number, std::string_view source) { reader_detail::add_digits(number, source); }

// The field's first word, written as get_pstring (with `length`) or get_cstring (without).
RINGUP_ALWAYS_INLINE void get_field(FieldSpec spec, std::string_view line, std::span<std::byte> dest, std::byte* length,
                                    std::size_t maximum) {
    const std::string_view field = field_text(line, spec);
    const std::size_t word = byte_runs::find<reader_detail::WordEnd>(field.data(), field.size());
    if (word == 0) return;  // as get_pstring and get_cstring: an empty text writes nothing
    // The word holds neither a blank nor a zero byte, so the copy as get_pstring or get_cstring
    // makes it needs no trim and no search for its end.
    const std::size_t room = std::min(maximum, dest.size());
    const std::size_t n = std::min(word, length ? std::min(room, max_counted_length) : room);
    byte_runs::copy(dest.data(), field.data(), n);
    if (length)
        *length = std::byte(static_cast<unsigned char>(n));
    else if (n < room)
        dest[n] = std::byte{0};
}

}  // namespace ringup
