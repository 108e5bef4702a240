#include "lineup/line_reader.hpp"

#include <algorithm>
#include <cstring>

namespace lineup {

namespace {

constexpr std::size_t buffer_size = 256 * 1024;
// A piece of 254 characters and a CR LF is the most bytes one piece spans.
constexpr std::size_t piece_bytes = piece_limit + 1;

}  // namespace

LineReader::LineReader(std::streambuf& source) : source_(source), buffer_(buffer_size) {}

bool LineReader::fill() {
    if (at_end_) return false;
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
              buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
    end_ -= begin_;
    begin_ = 0;
    while (end_ < buffer_.size()) {
        auto got = source_.sgetn(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
        if (got <= 0) {
            at_end_ = true;   // a read error ends the pass like the end of the file
            break;
        }
        end_ += static_cast<std::size_t>(got);
    }
    return true;
}

bool LineReader::next(Piece& piece) {
    if (end_ - begin_ < piece_bytes) fill();
    std::size_t avail = end_ - begin_;
    if (avail == 0) return false;

    const char* start = buffer_.data() + begin_;
    std::size_t window = std::min(avail, piece_bytes);
    std::size_t text_size = std::min(avail, piece_limit);
    std::size_t break_size = 0;
    if (auto lf = static_cast<const char*>(std::memchr(start, '\n', window))) {
        auto at = static_cast<std::size_t>(lf - start);
        if (at > 0 && start[at - 1] == '\r') {
            text_size = at - 1;
            break_size = 2;
        } else if (at < piece_limit) {
            text_size = at;
            break_size = 1;
        }
    }
    piece.text = {start, text_size};
    piece.line_break = {start + text_size, break_size};
    piece.starts_line = !line_open_;
    line_open_ = break_size == 0;
    begin_ += text_size + break_size;
    return true;
}

}  // namespace lineup
