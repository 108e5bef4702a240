// The plain reading (no /q) at the speed of the memory: commas and line ends are found 64 bytes at a
// time, as a bit mask, and a line, however long, is followed from one such mark to the next. A sink
// gets every field of every line that is not a comment:
//   sink.cell(field, text, high)               a field that a comma closes
//   sink.last(field, text, high, line_break)   the last field of a line
// where high tells that the text holds a byte above 0x7F (always false when bytes are characters).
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
    std::uint64_t marks;   // a bit for each comma and line feed
    std::uint64_t high;    // a bit for each byte above 0x7F
};

// Eight bytes a step in a plain word: the same masks on any processor.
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
        m.marks |= gather(marks) << (8 * i);
        m.high |= gather(w & high1) << (8 * i);
    }
    return m;
}

#if defined(__SSE2__) || defined(_M_X64)
inline BlockMasks block_masks(const char* block) {
    const __m128i comma = _mm_set1_epi8(','), line_feed = _mm_set1_epi8('\n');
    auto load = [&](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i)); };
    auto marks = [&](__m128i v) {
        return std::uint64_t(static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, line_feed)))));
    };
    auto high = [](__m128i v) { return std::uint64_t(static_cast<std::uint32_t>(_mm_movemask_epi8(v))); };
    __m128i a = load(0), b = load(1), c = load(2), d = load(3);
    return {marks(a) | marks(b) << 16 | marks(c) << 32 | marks(d) << 48,
            high(a) | high(b) << 16 | high(c) << 32 | high(d) << 48};
}
#else
inline BlockMasks block_masks(const char* block) { return block_masks_portable(block); }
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

template <class Sink, class Source = StreamSource>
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
            if (base_ + stop > last_line_at_) {
                std::size_t from = last_line_at_ > base_ + scanned_ ? static_cast<std::size_t>(last_line_at_ - base_) : scanned_;
                if (auto lf = static_cast<const char*>(std::memchr(buffer_.data() + from, '\n', end_ - from))) {
                    scan_blocks(static_cast<std::size_t>(lf - buffer_.data()) + 1);
                    return;
                }
            }
            scan_blocks(stop);
            if (!more) break;
        }
        if (line_unchecked_ && end_ > field_start_) check_line(false, end_);
        if (!in_comment_ && (end_ > field_start_ || field_ > 0)) emit_last(end_, {}, last_high_);
    }

private:
    // The common case inline, on local copies of the state: a comma or a line feed on a line whose
    // first character has been seen and is no comment. Everything else goes to mark().
    void scan_blocks(std::size_t stop) {
        const char* data = buffer_.data();
        std::size_t at0 = scanned_, field_start = field_start_, field = field_;
        long long last_high = last_high_;
        bool fast = !line_unchecked_ && !in_comment_;
        // A line break as comment character needs the rule for empty lines: mark() knows it.
        const int comment = comment_ && *comment_ != '\r' && *comment_ != '\n' ? static_cast<unsigned char>(*comment_) : -1;
        const bool exact_comment = comment_ && comment == -1;
        while (at0 < stop) {
            BlockMasks m = block_masks(data + at0);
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
                if (!fast) {
                    field_start_ = field_start;
                    field_ = field;
                    mark(at, high);
                    field_start = field_start_;
                    field = field_;
                    fast = !line_unchecked_ && !in_comment_;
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

    // A comma or a line feed at at; high is the last byte above 0x7F before it (or -1).
    void mark(std::size_t at, long long high) {
        bool line_feed = buffer_[at] == '\n';
        if (line_unchecked_) check_line(line_feed, at);
        if (in_comment_) {
            if (line_feed) start_line(at + 1);
            return;
        }
        if (!line_feed) {
            sink_.cell(field_, text(field_start_, at), has_high(field_start_, high));
            ++field_;
            field_start_ = at + 1;
            return;
        }
        std::size_t text_end = at > field_start_ && buffer_[at - 1] == '\r' ? at - 1 : at;
        emit_last(text_end, text(text_end, at + 1), high);
        start_line(at + 1);
    }

    void emit_last(std::size_t text_end, std::string_view line_break, long long high) {
        sink_.last(field_, text(field_start_, text_end), has_high(field_start_, high), line_break);
    }

    void start_line(std::size_t at) {
        field_start_ = at;
        field_ = 0;
        line_unchecked_ = true;
        in_comment_ = false;
    }

    // Keeps the open field, which a line of any length may make longer than the buffer, and reads more.
    bool refill() {
        // Two bytes of a line with no mark among them tell whether it is a comment (one might be
        // the CR of an empty line), and nothing of a comment is kept.
        if (line_unchecked_ && scanned_ >= field_start_ + 2) check_line(false, scanned_);
        if (in_comment_) field_start_ = scanned_;
        std::size_t keep = field_start_;
        std::memmove(buffer_.data(), buffer_.data() + keep, end_ - keep);
        base_ += keep;
        end_ -= keep;
        scanned_ -= keep;
        field_start_ -= keep;
        last_high_ = last_high_ >= static_cast<long long>(keep) ? last_high_ - static_cast<long long>(keep) : -1;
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
};

template <class Sink>
void scan_pieces(std::streambuf& source, std::optional<char> comment, Charset charset, Sink& sink) {
    Scanner<Sink>(StreamSource{source}, comment, charset, sink).run();
}

}  // namespace lineup
