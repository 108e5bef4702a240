#include "lineup/columns.hpp"

#include <algorithm>
#include <cerrno>

#include "lineup/input_file.hpp"
#include "lineup/run_error.hpp"

namespace lineup {

namespace {

constexpr std::size_t flush_size = 128 * 1024;
constexpr std::string_view output_name = "STDOUT";

[[noreturn]] void write_failed() {
    int error = errno ? errno : EIO;
    throw RunError{std::string(write_error), std::string(output_name), 1, false, system_reason(error)};
}

}  // namespace

namespace {

void note_width(ColumnWidths& widths, std::size_t field, std::size_t length) {
    if (field >= widths.size()) widths.resize(field + 1, 0);
    widths[field] = std::max(widths[field], static_cast<int>(std::min<std::size_t>(length, 1 << 30)));
}

}  // namespace

void measure_piece(ColumnWidths& widths, const Piece& piece, Charset charset) {
    std::string_view rest = piece.text;
    for (std::size_t field = 0;; ++field) {
        std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            note_width(widths, field, display_width(rest, charset) + !piece.line_break.empty());
            return;
        }
        note_width(widths, field, display_width(rest.substr(0, comma), charset));
        rest.remove_prefix(comma + 1);
    }
}

void measure_row(ColumnWidths& widths, const Row& row, Charset charset) {
    std::size_t last = row.fields.size() - 1;
    for (std::size_t field = 0; field < last; ++field) {
        note_width(widths, field, display_width(row.fields[field], charset));
    }
    note_width(widths, last, display_width(row.fields[last], charset) + !row.line_break.empty());
}

long long clamp_widths(ColumnWidths& widths, int max_width, int divider) {
    long long total = 0;
    for (int& width : widths) {
        width = std::min(width, max_width);
        total += width + divider;
    }
    return total;
}

CellWriter::CellWriter(std::ostream& out, const ColumnWidths& widths, int max_width, int divider, Charset charset)
    : out_(out), widths_(widths), max_width_(max_width), divider_(divider), charset_(charset) {
    buffer_.reserve(flush_size + 1024);
}

void CellWriter::flush() {
    auto size = static_cast<std::streamsize>(buffer_.size());
    errno = 0;
    if (out_.rdbuf()->sputn(buffer_.data(), size) != size) write_failed();
    buffer_.clear();
}

void CellWriter::finish() {
    flush();
    errno = 0;
    if (out_.rdbuf()->pubsync() == -1) write_failed();
}

// A negative maximum never equals a count that starts at 0, so nothing is cut.
Cut CellWriter::kept(std::string_view text) const {
    if (max_width_ < 0) return {text.size(), display_width(text, charset_)};
    return cut_to_width(text, static_cast<std::size_t>(max_width_), charset_);
}

void CellWriter::fill_cell(std::size_t field, std::size_t columns) {
    // Columns the first pass never saw (the file grew) get no width of their own.
    long long width = field < widths_.size() ? widths_[field] : 0;
    long long target = divider_ + width + 1;
    if (target > static_cast<long long>(columns)) buffer_.append(static_cast<std::size_t>(target) - columns, ' ');
}

void CellWriter::put_cell(std::size_t field, std::string_view text) {
    Cut cut = kept(text);
    buffer_.append(text.data(), cut.bytes);
    fill_cell(field, cut.columns);
}

// The last field gets no fill unless the width limit closed it: the line break is one of its
// characters, so a field as wide as the limit is cut by its line break. The break is kept.
void CellWriter::put_last(std::size_t field, std::string_view text, std::string_view line_break) {
    Cut cut = kept(text);
    buffer_.append(text.data(), cut.bytes);
    bool closed_by_limit = max_width_ >= 0 && (cut.bytes < text.size() ||
                                               (!line_break.empty() && cut.columns + 1 > static_cast<std::size_t>(max_width_)));
    if (closed_by_limit) fill_cell(field, cut.columns);
    buffer_.append(line_break);
    if (buffer_.size() >= flush_size) flush();
}

void CellWriter::write_piece(const Piece& piece) {
    std::string_view rest = piece.text;
    std::size_t field = 0;
    for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos; ++field) {
        put_cell(field, rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    put_last(field, rest, piece.line_break);
}

void CellWriter::write_row(const Row& row) {
    std::size_t last = row.fields.size() - 1;
    for (std::size_t field = 0; field < last; ++field) put_cell(field, row.fields[field]);
    put_last(last, row.fields[last], row.line_break);
}

}  // namespace lineup
