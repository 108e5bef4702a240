#pragma once

#include <cstddef>
#include <streambuf>
#include <string_view>
#include <vector>

namespace lineup {

// A line as read, however long: it is one row.
struct Piece {
    std::string_view text;         // without the line break
    std::string_view line_break;   // "", "\n" or "\r\n", exactly as in the file
};

// Moves the unread bytes [begin, end) to the front and reads until the buffer is full; false once
// the source has come to its end. A read that fails throws from the source.
bool refill(std::streambuf& source, std::vector<char>& buffer, std::size_t& begin, std::size_t& end);

// Buffered reader over a stream buffer, a line at a time. A line stays valid until the next call.
class LineReader {
public:
    explicit LineReader(std::streambuf& source);
    bool next(Piece& piece);

private:
    std::streambuf& source_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool at_end_ = false;
};

}  // namespace lineup
