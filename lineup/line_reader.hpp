#pragma once

#include <cstddef>
#include <streambuf>
#include <string_view>
#include <vector>

#include "lineup/text_width.hpp"

namespace lineup {

// At most this many characters per read; a longer line comes in pieces.
// A CR LF counts as one character, as a text-mode read sees it; in UTF-8 a
// character is a whole code point, so a piece never ends inside one.
constexpr std::size_t piece_limit = 255;

struct Piece {
    std::string_view text;         // without the line break
    std::string_view line_break;   // "", "\n" or "\r\n", exactly as in the file
    bool starts_line = true;       // false for the later pieces of a long line
};

// Moves the unread bytes [begin, end) to the front and reads until the buffer is full; false once
// the source has come to its end.
bool refill(std::streambuf& source, std::vector<char>& buffer, std::size_t& begin, std::size_t& end);

// Buffered reader over a stream buffer. A piece stays valid until the next call.
class LineReader {
public:
    explicit LineReader(std::streambuf& source, Charset charset = Charset::bytes);
    bool next(Piece& piece);

private:
    bool fill();   // false at the end of the file

    std::streambuf& source_;
    Charset charset_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool at_end_ = false;
    bool line_open_ = false;   // the last piece held no line break
};

}  // namespace lineup
