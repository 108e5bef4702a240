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

void measure_piece(ColumnWidths& widths, const Piece& piece) {
    std::string_view rest = piece.text;
    for (std::size_t field = 0;; ++field) {
        if (field >= widths.size()) widths.resize(field + 1, 0);
        std::size_t comma = rest.find(',');
        int length = static_cast<int>(comma == std::string_view::npos ? rest.size() + !piece.line_break.empty() : comma);
        widths[field] = std::max(widths[field], length);
        if (comma == std::string_view::npos) return;
        rest.remove_prefix(comma + 1);
    }
}

long long clamp_widths(ColumnWidths& widths, int max_width, int divider) {
    long long total = 0;
    for (int& width : widths) {
        width = std::min(width, max_width);
        total += width + divider;
    }
    return total;
}

CellWriter::CellWriter(std::ostream& out, const ColumnWidths& widths, int max_width, int divider)
    : out_(out), widths_(widths), max_width_(max_width), divider_(divider) {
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

void CellWriter::write_piece(const Piece& piece) {
    // A negative maximum never equals a count that starts at 0, so nothing is cut.
    auto kept = [&](std::size_t size) {
        return max_width_ < 0 ? size : std::min(size, static_cast<std::size_t>(max_width_));
    };
    auto fill_cell = [&](std::size_t field, std::size_t copied) {
        // Columns the first pass never saw (the file grew) get no width of their own.
        long long width = field < widths_.size() ? widths_[field] : 0;
        long long target = divider_ + width + 1;
        if (target > static_cast<long long>(copied)) buffer_.append(static_cast<std::size_t>(target) - copied, ' ');
    };
    std::string_view rest = piece.text;
    std::size_t field = 0;
    for (;; ++field) {
        std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) break;
        std::size_t copied = kept(comma);
        buffer_.append(rest.data(), copied);
        fill_cell(field, copied);
        rest.remove_prefix(comma + 1);
    }
    // The last field gets no fill unless the width limit closed it: the line break is one of its
    // characters, so a field as wide as the limit is cut by its line break. The break is kept.
    std::size_t copied = kept(rest.size());
    buffer_.append(rest.data(), copied);
    if (kept(rest.size() + !piece.line_break.empty()) < rest.size() + !piece.line_break.empty()) {
        fill_cell(field, copied);
    }
    buffer_.append(piece.line_break);
    if (buffer_.size() >= flush_size) flush();
}

}  // namespace lineup
