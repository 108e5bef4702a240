/*
 * Cuts a byte stream into lines at line feeds, handing each out as views into one buffer, which
 * the next call may move or overwrite.
 */
#include "lineup/line_reader.hpp"

#include <algorithm>
#include <cstring>

namespace lineup {

namespace {

constexpr std::size_t buffer_size = 256 * 1024;

}  // namespace

LineReader::LineReader(std::streambuf& source) : source_(source), buffer_(buffer_size) {}

// Slides the unread bytes to the front, then fills up behind them; false means the source ended
// first, though some bytes may have arrived.
bool refill(std::streambuf& source, std::vector<char>& buffer, std::size_t& begin, std::size_t& end) {
    std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(begin), buffer.begin() + static_cast<std::ptrdiff_t>(end),
              buffer.begin());
    end -= begin;
    begin = 0;
    while (end < buffer.size()) {
        auto got = source.sgetn(buffer.data() + end, static_cast<std::streamsize>(buffer.size() - end));
        if (got <= 0) return false;
        end += static_cast<std::size_t>(got);
    }
    return true;
}

bool LineReader::next(Piece& piece) {
    std::size_t searched = 0;   // how much of the line is known to hold no line feed
    const char* lf;
    while (!(lf = static_cast<const char*>(std::memchr(buffer_.data() + begin_ + searched, '\n', end_ - begin_ - searched)))) {
        // Counted from begin_, so it still holds after refill moves the bytes.
        searched = end_ - begin_;
        // Comes after a fresh search, as the last refill may have brought a line feed.
        if (at_end_) break;
        // The line fills the buffer: it grows, twice as large each time.
        if (begin_ == 0 && end_ == buffer_.size()) buffer_.resize(2 * buffer_.size());
        at_end_ = !refill(source_, buffer_, begin_, end_);
    }
    const char* start = buffer_.data() + begin_;
    std::size_t size = lf ? static_cast<std::size_t>(lf - start) + 1 : end_ - begin_;
    if (size == 0) return false;
    std::size_t text_size = size;
    // For "ab\r\n", size 4 gives text 2 and break 2; a carriage return without a line feed stays
    // text.
    if (lf) text_size = size > 1 && start[size - 2] == '\r' ? size - 2 : size - 1;
    piece.text = {start, text_size};
    piece.line_break = {start + text_size, size - text_size};
    begin_ += size;
    return true;
}

}  // namespace lineup
