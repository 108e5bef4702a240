#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "lineup/line_reader.hpp"
#include "lineup/quoted_reader.hpp"

namespace lineup {

// One slot per field position, as many as the widest piece has fields.
using ColumnWidths = std::vector<int>;

// Reads the input to its end and calls visit for every piece that is not
// part of a comment line. A comment is judged by a line's first character, so
// the later pieces of a long comment line are skipped with it.
template <class Visit>
void for_each_piece(std::streambuf& input, std::optional<char> comment, Charset charset, Visit&& visit) {
    LineReader reader(input, charset);
    Piece piece;
    bool in_comment = false;
    while (reader.next(piece)) {
        if (piece.starts_line) in_comment = comment && !piece.text.empty() && piece.text.front() == *comment;
        if (!in_comment) visit(piece);
    }
}

// The same with /q: a line is what ends at a line break outside quotes.
template <class Visit>
void for_each_row(std::streambuf& input, std::optional<char> comment, Charset charset, Visit&& visit) {
    QuotedReader reader(input, charset);
    Row row;
    bool in_comment = false;
    while (reader.next(row)) {
        if (row.starts_line) in_comment = comment && row.first == *comment;
        if (!in_comment) visit(row);
    }
}

// Widths in columns as the charset shows them; the line break counts as one character of the last field.
void measure_piece(ColumnWidths& widths, const Piece& piece, Charset charset);
void measure_row(ColumnWidths& widths, const Row& row, Charset charset);

// Cuts every width to the maximum and returns the total line length.
long long clamp_widths(ColumnWidths& widths, int max_width, int divider);

// Writes pieces as aligned cells, buffered. A write that fails throws a RunError, so the
// caller's finish() is what sends the last block: a destructor could not report it.
class CellWriter {
public:
    CellWriter(std::ostream& out, const ColumnWidths& widths, int max_width, int divider, Charset charset);
    CellWriter(const CellWriter&) = delete;
    CellWriter& operator=(const CellWriter&) = delete;

    void write_piece(const Piece& piece);
    void write_row(const Row& row);
    void finish();

private:
    void put_cell(std::size_t field, std::string_view text);
    void put_last(std::size_t field, std::string_view text, std::string_view line_break);
    Cut kept(std::string_view text) const;
    void fill_cell(std::size_t field, std::size_t columns);
    void flush();

    std::ostream& out_;
    const ColumnWidths& widths_;
    int max_width_, divider_;
    Charset charset_;
    std::string buffer_;
};

}  // namespace lineup
