// The reading at the speed of the memory: commas and line ends are found 64 bytes at a time, as a bit
// mask, and a line, however long, is followed from one such mark to the next. With quotes (/q) the
// double quotes are marks too; a field that begins with one goes the slow way to its end, and every
// other field as without quotes. A sink gets every field of every line that is not a comment:
//   sink.cell(field, text, high)               a field that a comma closes
//   sink.last(field, text, high, line_break)   the last field of a line
// where high tells that the text holds a byte above 0x7F (always false when bytes are characters). With
// quotes the text is the value its cell shows, and a "line" is a row: it ends at a line feed outside quotes.
// A source gives bytes in order: std::size_t read(char* to, std::size_t most), 0 at its end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <streambuf>
#include <string_view>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "lineup/text_width.hpp"

namespace lineup {

struct BlockMasks {
    std::uint64_t marks;   // a bit for each comma and line feed, and with quotes for each double quote
    std::uint64_t high;    // a bit for each byte above 0x7F
};

// Eight bytes a step in a plain word: the same masks on any processor.
template <bool quotes = false>
inline BlockMasks block_masks_portable(const char* block) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full, high1 = 0x8080808080808080ull;
    // Gathers the top bit of each byte into one bit each, byte i to bit i.
    auto gather = [](std::uint64_t tops) { return ((tops >> 7) * 0x0102040810204080ull) >> 56; };
    // The top bit of each byte that is zero; no carry crosses a byte.
    auto zero_bytes = [&](std::uint64_t w) { return ~(((w & low7) + low7) | w) & high1; };
    BlockMasks m{0, 0};
    for (int i = 0; i < 8; ++i) {
        std::uint64_t w;
        std::memcpy(&w, block + 8 * i, 8);
        std::uint64_t marks = zero_bytes(w ^ 0x2C2C2C2C2C2C2C2Cull) | zero_bytes(w ^ 0x0A0A0A0A0A0A0A0Aull);
        if constexpr (quotes) marks |= zero_bytes(w ^ 0x2222222222222222ull);
        m.marks |= gather(marks) << (8 * i);
        m.high |= gather(w & high1) << (8 * i);
    }
    return m;
}

#if defined(__SSE2__) || defined(_M_X64)
template <bool quotes = false>
inline BlockMasks block_masks(const char* block) {
    const __m128i comma = _mm_set1_epi8(','), line_feed = _mm_set1_epi8('\n'), quote = _mm_set1_epi8('"');
    auto load = [&](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i)); };
    auto marks = [&](__m128i v) {
        __m128i found = _mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, line_feed));
        if constexpr (quotes) found = _mm_or_si128(found, _mm_cmpeq_epi8(v, quote));
        return std::uint64_t(static_cast<std::uint32_t>(_mm_movemask_epi8(found)));
    };
    auto high = [](__m128i v) { return std::uint64_t(static_cast<std::uint32_t>(_mm_movemask_epi8(v))); };
    __m128i a = load(0), b = load(1), c = load(2), d = load(3);
    return {marks(a) | marks(b) << 16 | marks(c) << 32 | marks(d) << 48,
            high(a) | high(b) << 16 | high(c) << 32 | high(d) << 48};
}
#else
template <bool quotes = false>
inline BlockMasks block_masks(const char* block) { return block_masks_portable<quotes>(block); }
#endif

// Bytes past the data that a block or a cell may read; they are zero, so they mark nothing.
constexpr std::size_t scan_slack = 64;

struct StreamSource {
    std::streambuf& stream;
    std::size_t read(char* to, std::size_t most) {
        auto got = stream.sgetn(to, static_cast<std::streamsize>(most));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
};

// The Scanner's buffer: a source that reads no more than this at a time is read in one call.
constexpr std::size_t scan_block_size = 256 * 1024;

// No line at which the scan must end: it goes on to the end of the source.
constexpr std::uint64_t to_the_end = UINT64_MAX;

template <class Sink, class Source = StreamSource, bool quotes = false>
class Scanner {
public:
    // The source starts at a line's start; the scan ends with the line that holds the byte at
    // offset last_line_at of the source, or at the source's end.
    // The buffer may come from the caller, kept from one scan to the next.
    Scanner(Source source, std::optional<char> comment, Charset charset, Sink& sink, std::uint64_t last_line_at = to_the_end,
            std::vector<char>* buffer = nullptr)
        : source_(source), comment_(comment), utf8_(charset == Charset::utf8), sink_(sink),
          buffer_(buffer ? *buffer : own_), last_line_at_(last_line_at) {
        if (buffer_.size() < scan_block_size + scan_slack) buffer_.assign(scan_block_size + scan_slack, '\0');
    }

    void run() {
        for (;;) {
            bool more = refill();
            // Whole blocks only while more is to come: the last bytes wait for the next refill.
            std::size_t stop = more ? end_ - (end_ - scanned_) % 64 : end_;
            if constexpr (quotes) {
                // A line feed inside quotes ends no row: each row's end is checked as it comes.
                if (scan_blocks(stop)) return;
            } else if (base_ + stop > last_line_at_) {
                std::size_t from = last_line_at_ > base_ + scanned_ ? static_cast<std::size_t>(last_line_at_ - base_) : scanned_;
                if (auto lf = static_cast<const char*>(std::memchr(buffer_.data() + from, '\n', end_ - from))) {
                    scan_blocks(static_cast<std::size_t>(lf - buffer_.data()) + 1);
                    stopped_at_ = base_ + field_start_;
                    return;
                }
            }
            if constexpr (!quotes) scan_blocks(stop);
            if (!more) break;
        }
        if (line_unchecked_ && end_ > field_start_) check_line(false, end_);
        if (!in_comment_ && (end_ > field_start_ || field_ > 0)) emit_last(end_, {}, last_high_);
        stopped_at_ = base_ + end_;
    }

    // Where the scan ended in the source: past the line break of its last line, or at the source's end.
    std::uint64_t stopped_at() const { return stopped_at_; }
    const Source& source() const { return source_; }

private:
    // Where a field that begins with a double quote stands.
    enum class Quote { none, open, closing, closed };   // closing: a quote seen inside, closed or doubled

    // The common case inline, on local copies of the state: a comma or a line feed on a line whose
    // first character has been seen and is no comment, in a field that begins with no quote.
    // Everything else goes to mark(). True when the scan has come to its last line.
    bool scan_blocks(std::size_t stop) {
        const char* data = buffer_.data();
        std::size_t at0 = scanned_, field_start = field_start_, field = field_;
        long long last_high = last_high_;
        bool fast = !line_unchecked_ && !in_comment_ && quote_ == Quote::none;
        // A line break as comment character needs the rule for empty lines: mark() knows it.
        const int comment = comment_ && *comment_ != '\r' && *comment_ != '\n' ? static_cast<unsigned char>(*comment_) : -1;
        const bool exact_comment = comment_ && comment == -1;
        while (at0 < stop) {
            BlockMasks m = block_masks<quotes>(data + at0);
            std::size_t valid = std::min<std::size_t>(64, stop - at0);
            if (valid < 64) {
                std::uint64_t keep = (std::uint64_t(1) << valid) - 1;
                m.marks &= keep;
                m.high &= keep;
            }
            if (!utf8_) m.high = 0;
            for (std::uint64_t marks = m.marks; marks; marks &= marks - 1) {
                auto bit = static_cast<unsigned>(std::countr_zero(marks));
                std::size_t at = at0 + bit;
                long long high = last_high;
                if (m.high) {
                    std::uint64_t below = m.high & ((std::uint64_t(1) << bit) - 1);
                    if (below) high = static_cast<long long>(at0 + 63 - std::countl_zero(below));
                }
                bool slow = !fast;
                if constexpr (quotes) {
                    if (data[at] == '"') {
                        // A quote inside a field that does not begin with one is an ordinary character.
                        if (fast && at != field_start) continue;
                        slow = true;
                    }
                }
                if (slow) {
                    field_start_ = field_start;
                    field_ = field;
                    mark(at, high);
                    if (done_) return true;
                    field_start = field_start_;
                    field = field_;
                    fast = !line_unchecked_ && !in_comment_ && quote_ == Quote::none;
                    continue;
                }
                if (data[at] == ',') {
                    sink_.cell(field, {data + field_start, at - field_start}, high >= static_cast<long long>(field_start));
                    ++field;
                    field_start = at + 1;
                    continue;
                }
                std::size_t text_end = at > field_start && data[at - 1] == '\r' ? at - 1 : at;
                sink_.last(field, {data + field_start, text_end - field_start}, high >= static_cast<long long>(field_start),
                           {data + text_end, at + 1 - text_end});
                field_start = at + 1;
                field = 0;
                if constexpr (quotes) {
                    if (base_ + at >= last_line_at_) {
                        field_start_ = field_start;
                        stopped_at_ = base_ + field_start;
                        return true;
                    }
                }
                if (at + 1 < end_ && !exact_comment) {
                    if (static_cast<unsigned char>(data[at + 1]) == comment) {
                        in_comment_ = true;
                        fast = false;
                    }
                } else {
                    line_unchecked_ = true;
                    fast = false;
                }
            }
            if (m.high) last_high = static_cast<long long>(at0 + 63 - std::countl_zero(m.high));
            at0 += valid;
        }
        scanned_ = at0;
        field_start_ = field_start;
        field_ = field;
        last_high_ = last_high;
        return false;
    }

    std::string_view text(std::size_t from, std::size_t to) const { return {buffer_.data() + from, to - from}; }

    bool has_high(std::size_t from, long long high) const { return utf8_ && high >= static_cast<long long>(from); }

    // A line is a comment when its first character is the comment character; an empty line is none.
    // Until a line is checked no comma of it has been seen, so it starts where its first field does.
    void check_line(bool line_feed, std::size_t at) {
        line_unchecked_ = false;
        std::size_t text_end = line_feed && at > field_start_ && buffer_[at - 1] == '\r' ? at - 1 : at;
        bool empty = line_feed && text_end == field_start_;
        in_comment_ = comment_ && !empty && buffer_[field_start_] == *comment_;
    }

    // A comma, a line feed or (with quotes) a double quote at at; high is the last byte above 0x7F
    // before it (or -1).
    void mark(std::size_t at, long long high) {
        bool line_feed = buffer_[at] == '\n';
        if (line_unchecked_) check_line(line_feed, at);
        if constexpr (quotes) {
            if (buffer_[at] == '"') return quote_mark(at);
            if (quote_ == Quote::open) return;   // a comma or a line break inside quotes
        }
        if (in_comment_) {
            // The quotes of a comment count too: its fields are followed only for them.
            if (line_feed) end_row(at);
            else if constexpr (quotes) start_field(at + 1);
            return;
        }
        if (!line_feed) {
            sink_.cell(field_, value(at), has_high(field_start_, high));
            ++field_;
            start_field(at + 1);
            return;
        }
        std::size_t text_end = at > field_start_ && buffer_[at - 1] == '\r' ? at - 1 : at;
        emit_last(text_end, text(text_end, at + 1), high);
        end_row(at);
    }

    // A quote opens a field only as its first character; inside, a quote closes it unless the next
    // character is one too, the pair standing for one quote. After the closing quote a quote is text.
    void quote_mark(std::size_t at) {
        switch (quote_) {
        case Quote::none:
            if (at == field_start_) quote_ = Quote::open;
            break;
        case Quote::open:
            quote_ = Quote::closing;
            last_quote_ = static_cast<long long>(at);
            break;
        case Quote::closing:
            quote_ = static_cast<long long>(at) == last_quote_ + 1 ? Quote::open : Quote::closed;
            break;
        case Quote::closed: break;
        }
    }

    // The field that ends at text_end as its cell shows it.
    std::string_view value(std::size_t text_end) {
        if constexpr (quotes) {
            if (quote_ != Quote::none) return unquoted(text_end, {});
        }
        return text(field_start_, text_end);
    }

    // A field that begins with a quote, as its cell shows it: without its quotes, a doubled quote as
    // one, a line break inside the quotes as a blank, the text after the closing quote kept. Built in
    // values_ with the line break after it, as the sink copies them, and slack for its block copies.
    std::string_view unquoted(std::size_t text_end, std::string_view line_break) {
        std::string_view field = text(field_start_ + 1, text_end);
        // Never made smaller: growing it again would clear its bytes each time.
        values_.resize(std::max(values_.size(), field.size() + line_break.size() + scan_slack));
        char* to = values_.data();
        bool open = true;
        for (std::size_t at = 0; at < field.size(); ++at) {
            char c = field[at];
            if (open && c == '"') {
                bool doubled = at + 1 < field.size() && field[at + 1] == '"';
                if (doubled) *to++ = '"';
                at += doubled;
                open = doubled;
            } else if (open && c == '\r' && at + 1 < field.size() && field[at + 1] == '\n') {
                *to++ = ' ';
                ++at;
            } else {
                *to++ = open && c == '\n' ? ' ' : c;
            }
        }
        std::size_t size = static_cast<std::size_t>(to - values_.data());
        if (!line_break.empty()) std::memcpy(to, line_break.data(), line_break.size());
        return {values_.data(), size};
    }

    void emit_last(std::size_t text_end, std::string_view line_break, long long high) {
        if constexpr (quotes) {
            if (quote_ != Quote::none) {
                std::string_view shown = unquoted(text_end, line_break);
                sink_.last(field_, shown, has_high(field_start_, high), {shown.data() + shown.size(), line_break.size()});
                return;
            }
        }
        sink_.last(field_, text(field_start_, text_end), has_high(field_start_, high), line_break);
    }

    void start_field(std::size_t at) {
        field_start_ = at;
        quote_ = Quote::none;
    }

    // The line feed at at ends a line.
    void end_row(std::size_t at) {
        start_field(at + 1);
        field_ = 0;
        line_unchecked_ = true;
        in_comment_ = false;
        if constexpr (quotes) {
            if (base_ + at >= last_line_at_) {
                done_ = true;
                stopped_at_ = base_ + at + 1;
            }
        }
    }

    // Keeps the open field, which a line of any length may make longer than the buffer, and reads more.
    bool refill() {
        // Two bytes of a line with no mark among them tell whether it is a comment (one might be
        // the CR of an empty line), and nothing of a comment is kept.
        if (line_unchecked_ && scanned_ >= field_start_ + 2) check_line(false, scanned_);
        if (in_comment_) {
            // With quotes only the state of the comment's field counts, and whether it has begun: a
            // quote further on no longer opens it.
            if constexpr (quotes) field_start_ = field_start_ < scanned_ ? scanned_ - 1 : scanned_;
            else field_start_ = scanned_;
        }
        std::size_t keep = field_start_;
        std::memmove(buffer_.data(), buffer_.data() + keep, end_ - keep);
        base_ += keep;
        end_ -= keep;
        scanned_ -= keep;
        field_start_ -= keep;
        last_high_ = last_high_ >= static_cast<long long>(keep) ? last_high_ - static_cast<long long>(keep) : -1;
        last_quote_ -= static_cast<long long>(keep);
        // At least half the buffer is free for each read, so a long field costs its length a few times over.
        std::size_t capacity = buffer_.size() - scan_slack;
        if (end_ > capacity / 2) {
            capacity *= 2;
            buffer_.resize(capacity + scan_slack);
        }
        std::size_t got = source_.read(buffer_.data() + end_, capacity - end_);
        end_ += got;
        std::memset(buffer_.data() + end_, 0, scan_slack);
        return got > 0;
    }

    Source source_;
    std::optional<char> comment_;
    bool utf8_;
    Sink& sink_;
    std::vector<char> own_;
    std::vector<char>& buffer_;
    std::size_t end_ = 0, scanned_ = 0;
    std::size_t field_start_ = 0, field_ = 0;
    long long last_high_ = -1;
    bool line_unchecked_ = true, in_comment_ = false;
    std::uint64_t base_ = 0;   // the source's offset of the buffer's first byte
    std::uint64_t last_line_at_;
    std::uint64_t stopped_at_ = 0;
    Quote quote_ = Quote::none;
    long long last_quote_ = -1;
    bool done_ = false;             // the last line has ended
    std::vector<char> values_;      // the value of a quoted field
};

template <class Sink>
void scan_pieces(std::streambuf& source, std::optional<char> comment, Charset charset, Sink& sink) {
    Scanner<Sink>(StreamSource{source}, comment, charset, sink).run();
}

// The same with /q.
template <class Sink>
void scan_rows(std::streambuf& source, std::optional<char> comment, Charset charset, Sink& sink) {
    Scanner<Sink, StreamSource, true>(StreamSource{source}, comment, charset, sink).run();
}

}  // namespace lineup
