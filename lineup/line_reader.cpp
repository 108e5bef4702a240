#include "lineup/line_reader.hpp"

#include <algorithm>
#include <cstring>

namespace lineup {

namespace {

constexpr std::size_t buffer_size = 256 * 1024;
// 254 characters of four bytes and a CR LF are the most bytes one piece spans.
constexpr std::size_t piece_bytes = 4 * piece_limit + 2;

}  // namespace

LineReader::LineReader(std::streambuf& source, Charset charset)
    : source_(source), charset_(charset), buffer_(buffer_size) {}

bool refill(std::streambuf& source, std::vector<char>& buffer, std::size_t& begin, std::size_t& end) {
    std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(begin), buffer.begin() + static_cast<std::ptrdiff_t>(end),
              buffer.begin());
    end -= begin;
    begin = 0;
    while (end < buffer.size()) {
        auto got = source.sgetn(buffer.data() + end, static_cast<std::streamsize>(buffer.size() - end));
        if (got <= 0) return false;   // a read error ends the pass like the end of the file
        end += static_cast<std::size_t>(got);
    }
    return true;
}

bool LineReader::fill() {
    if (at_end_) return false;
    at_end_ = !refill(source_, buffer_, begin_, end_);
    return true;
}

bool LineReader::next(Piece& piece) {
    if (end_ - begin_ < piece_bytes) fill();
    std::size_t avail = end_ - begin_;
    if (avail == 0) return false;

    const char* start = buffer_.data() + begin_;
    std::string_view rest{start, avail};
    std::size_t text_size = 0, break_size = 0;
    if (auto lf = static_cast<const char*>(std::memchr(start, '\n', std::min(avail, piece_bytes)))) {
        auto at = static_cast<std::size_t>(lf - start);
        text_size = at > 0 && start[at - 1] == '\r' ? at - 1 : at;
        break_size = at + 1 - text_size;
        // The line break is one more character: the text may hold one less than a piece.
        bool fits = text_size < piece_limit || text_size <= characters_end(rest, piece_limit - 1, charset_);
        if (!fits) break_size = 0;
    }
    if (break_size == 0) text_size = characters_end(rest, piece_limit, charset_);
    piece.text = {start, text_size};
    piece.line_break = {start + text_size, break_size};
    piece.starts_line = !line_open_;
    line_open_ = break_size == 0;
    begin_ += text_size + break_size;
    return true;
}

}  // namespace lineup
