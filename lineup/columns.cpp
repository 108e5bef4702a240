/*
 * Measures the comma-separated fields of scanned lines and rows into per-column maximum widths,
 * then lays out the same cells through a buffer into a block output. Widths must be complete
 * before a CellWriter is built, since its constructor turns them into column targets. Cells gather
 * in the writer's buffer and leave it when room runs out or on a flush, so finish has to follow
 * the last cell. A failed stream write surfaces as a RunError built from errno.
 */
#include "lineup/columns.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "lineup/input_file.hpp"
#include "lineup/run_error.hpp"

namespace lineup {

namespace {

constexpr std::string_view output_name = "STDOUT";
// What a shell shows for a program that SIGPIPE ended: 128 and the signal's number.
constexpr int closed_pipe_status = 128 + 13;

[[noreturn]] void write_failed() {
    // The stream may fail without setting errno; its callers clear it first, so zero here means no
    // reason was given and EIO stands in.
    int error = errno ? errno : EIO;
    // A reader that went away (head, a pager quit early) wants no more output, and no message
    // either: the run ends as cat's does.
    if (error == EPIPE) throw RunError{"", "", closed_pipe_status, false};
    throw RunError{std::string(write_error), std::string(output_name), 1, false, system_reason(error)};
}

void note_width(ColumnWidths& widths, std::size_t field, std::size_t length) {
    if (field >= widths.size()) widths.resize(field + 1, 0);
    // The cap keeps the cast to int in range for huge fields.
    widths[field] = std::max(widths[field], static_cast<int>(std::min<std::size_t>(length, 1 << 30)));
}

}  // namespace

void measure_piece(ColumnWidths& widths, const Piece& piece, Charset charset) {
    std::string_view rest = piece.text;
    for (std::size_t field = 0;; ++field) {
        std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            // A line break counts as one more column of the last field: "a,bb" with a break gives
            // widths 1 and 3.
            note_width(widths, field, display_width(rest, charset) + !piece.line_break.empty());
            return;
        }
        note_width(widths, field, display_width(rest.substr(0, comma), charset));
        rest.remove_prefix(comma + 1);
    }
}

void measure_row(ColumnWidths& widths, const Row& row, Charset charset) {
    // A row needs at least one field, or this subtraction wraps around.
    std::size_t last = row.fields.size() - 1;
    for (std::size_t field = 0; field < last; ++field) {
        note_width(widths, field, display_width(row.fields[field], charset));
    }
    note_width(widths, last, display_width(row.fields[last], charset) + !row.line_break.empty());
}

long long clamp_widths(ColumnWidths& widths, int max_width, int divider) {
    long long total = 0;
    for (int& width : widths) {
        // With a limit of 20 and a divider of 2, widths 5 and 40 become 5 and 20, and the total is
        // 7 + 22 = 29.
        width = std::min(width, max_width);
        total += width + divider;
    }
    return total;
}

void StreamOutput::write(const char* data, std::size_t size) {
    auto count = static_cast<std::streamsize>(size);
    errno = 0;
    if (out_.rdbuf()->sputn(data, count) != count) write_failed();
}

void StreamOutput::finish() {
    errno = 0;
    if (out_.rdbuf()->pubsync() == -1) write_failed();
}

CellWriter::CellWriter(BlockOutput& out, const ColumnWidths& widths, int max_width, int divider, Charset charset,
                       std::size_t flush_size)
    : out_(out),
      flush_size_(flush_size),
      beyond_target_(divider + 1LL),
      max_width_(max_width < 0 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(max_width)),
      charset_(charset),
      capacity_(flush_size + flush_size / 2 + copy_block),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {
    // A width of 10 with a divider of 2 gives a target of 13.
    for (int width : widths) targets_.push_back(divider + 1LL + width);
    columns_ = targets_.size();
}

void CellWriter::flush() {
    out_.write(buffer_.get(), used_);
    // Reached only if the write did not throw.
    used_ = 0;
}

void CellWriter::finish() {
    flush();
    out_.finish();
}

// Room for bytes more and a block of slack, which the copies below may write past the end.
void CellWriter::make_room(std::size_t bytes) {
    std::size_t needed = bytes + blank_run.size();
    if (used_ + needed <= capacity_) return;
    // Flushing first leaves nothing to carry over, so the buffer can be replaced below without a
    // copy.
    flush();
    if (needed > capacity_) {
        buffer_ = std::make_unique_for_overwrite<char[]>(needed);
        capacity_ = needed;
    }
}

void CellWriter::write_piece(const Piece& piece) {
    std::string_view rest = piece.text;
    std::size_t field = 0;
    bool high = charset_ == Charset::utf8;   // the slow way is right for any text
    for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos; ++field) {
        put<false>(field, rest.substr(0, comma), high, nullptr);
        rest.remove_prefix(comma + 1);
    }
    // Only the last field is handed the line break; a text without commas is a single last field.
    put<false>(field, rest, high, &piece.line_break);
}

void CellWriter::write_row(const Row& row) {
    std::size_t last = row.fields.size() - 1;
    bool high = charset_ == Charset::utf8;
    for (std::size_t field = 0; field < last; ++field) put<false>(field, row.fields[field], high, nullptr);
    put<false>(last, row.fields[last], high, &row.line_break);
}

}  // namespace lineup
