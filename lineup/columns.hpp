#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "lineup/line_reader.hpp"

namespace lineup {

// One slot per field position, as many as the widest piece has fields.
using ColumnWidths = std::vector<int>;

// Reads the input to its end and calls visit for every piece that is not
// part of a comment line. A comment is judged by a line's first character, so
// the later pieces of a long comment line are skipped with it.
template <class Visit>
void for_each_piece(std::streambuf& input, std::optional<char> comment, Visit&& visit) {
    LineReader reader(input);
    Piece piece;
    bool in_comment = false;
    while (reader.next(piece)) {
        if (piece.starts_line) in_comment = comment && !piece.text.empty() && piece.text.front() == *comment;
        if (!in_comment) visit(piece);
    }
}

// The line break counts as one character of the last field.
void measure_piece(ColumnWidths& widths, const Piece& piece);

// Cuts every width to the maximum and returns the total line length.
long long clamp_widths(ColumnWidths& widths, int max_width, int divider);

// Writes pieces as aligned cells, buffered. A write that fails throws a RunError, so the
// caller's finish() is what sends the last block: a destructor could not report it.
class CellWriter {
public:
    CellWriter(std::ostream& out, const ColumnWidths& widths, int max_width, int divider);
    CellWriter(const CellWriter&) = delete;
    CellWriter& operator=(const CellWriter&) = delete;

    void write_piece(const Piece& piece);
    void finish();

private:
    void flush();

    std::ostream& out_;
    const ColumnWidths& widths_;
    int max_width_, divider_;
    std::string buffer_;
};

}  // namespace lineup
