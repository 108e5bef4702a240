#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "lineup/line_reader.hpp"
#include "lineup/quoted_reader.hpp"
#include "lineup/text_width.hpp"

namespace lineup {

// One slot per field position, as many as the widest line has fields.
using ColumnWidths = std::vector<int>;

// The plain reading line by line: slower than the Scanner, which must agree with it on every
// input. Calls visit for every line that is not a comment, which a line's first character tells.
// Where a line ends is the same in any charset; the parameter keeps the form of the other readings.
template <class Visit>
void for_each_piece(std::streambuf& input, std::optional<char> comment, [[maybe_unused]] Charset charset, Visit&& visit) {
    LineReader reader(input);
    Piece piece;
    while (reader.next(piece)) {
        if (!(comment && !piece.text.empty() && piece.text.front() == *comment)) visit(piece);
    }
}

// The same with /q: a line is what ends at a line break outside quotes.
template <class Visit>
void for_each_row(std::streambuf& input, std::optional<char> comment, Visit&& visit) {
    QuotedReader reader(input);
    Row row;
    while (reader.next(row)) {
        if (!(comment && row.first == *comment)) visit(row);
    }
}

// Widths in columns as the charset shows them; the line break counts as one character of the last field.
void measure_piece(ColumnWidths& widths, const Piece& piece, Charset charset);
void measure_row(ColumnWidths& widths, const Row& row, Charset charset);

// The first pass as the Scanner's sink. A field with bytes above 0x7F is measured the slow way,
// and, when asked, checked for UTF-8.
class WidthMeter {
public:
    WidthMeter(ColumnWidths& widths, Charset charset, bool check_utf8)
        : widths_(widths), charset_(charset), check_utf8_(check_utf8) {}

    void cell(std::size_t field, std::string_view text, bool high) { note(field, high ? slow(text) : text.size()); }
    void last(std::size_t field, std::string_view text, bool high, std::string_view line_break) {
        note(field, (high ? slow(text) : text.size()) + !line_break.empty());
    }
    bool utf8_so_far() const { return utf8_so_far_; }

private:
    std::size_t slow(std::string_view text) {
        if (check_utf8_ && utf8_so_far_ && !is_valid_utf8(text)) utf8_so_far_ = false;
        return display_width(text, charset_);
    }
    void note(std::size_t field, std::size_t length) {
        if (field >= seen_) grow(field);
        auto kept = static_cast<int>(std::min<std::size_t>(length, 1 << 30));
        slots_[field] = std::max(slots_[field], kept);
    }
    void grow(std::size_t field) {
        widths_.resize(field + 1, 0);
        slots_ = widths_.data();
        seen_ = widths_.size();
    }

    ColumnWidths& widths_;
    int* slots_ = widths_.data();   // the vector's own, kept at hand
    std::size_t seen_ = widths_.size();
    Charset charset_;
    bool check_utf8_;
    bool utf8_so_far_ = true;
};

// Cuts every width to the maximum and returns the total line length.
long long clamp_widths(ColumnWidths& widths, int max_width, int divider);

// Where the blocks of cells go. A write that fails throws a RunError.
class BlockOutput {
public:
    virtual void write(const char* data, std::size_t size) = 0;
    virtual void finish() {}

protected:
    ~BlockOutput() = default;
};

class StreamOutput final : public BlockOutput {
public:
    explicit StreamOutput(std::ostream& out) : out_(out) {}
    void write(const char* data, std::size_t size) override;
    void finish() override;

private:
    std::ostream& out_;
};

// Writes lines as aligned cells into a buffer of its own, also as the Scanner's sink. A write
// that fails throws a RunError, so the caller's finish() is what sends the last block: a
// destructor could not report it.
class CellWriter {
public:
    static constexpr std::size_t default_flush_size = 128 * 1024;

    // Sends a block once it holds flush_size bytes.
    CellWriter(BlockOutput& out, const ColumnWidths& widths, int max_width, int divider, Charset charset,
               std::size_t flush_size = default_flush_size);
    CellWriter(const CellWriter&) = delete;
    CellWriter& operator=(const CellWriter&) = delete;

    // The Scanner's texts have scan_slack readable bytes after them, so they are copied in whole blocks.
    // Without bytes above 0x7F a byte is a column: the common case, inline.
    [[gnu::always_inline]] void cell(std::size_t field, std::string_view text, bool high) {
        if (high) return put<true>(field, text, high, nullptr);
        std::size_t kept = std::min(text.size(), max_width_);
        long long target = field < columns_ ? targets_[field] : beyond_target_;
        std::size_t fill = target > static_cast<long long>(kept) ? static_cast<std::size_t>(target) - kept : 0;
        char* to = room(kept + fill);
        // The first block of each goes unasked: most cells are shorter than a block.
        std::memcpy(to, text.data(), copy_block);
        for (std::size_t at = copy_block; at < kept; at += copy_block) std::memcpy(to + at, text.data() + at, copy_block);
        std::memcpy(to + kept, blank_run.data(), copy_block);
        for (std::size_t at = kept + copy_block; at < kept + fill; at += copy_block) std::memcpy(to + at, blank_run.data(), copy_block);
        used_ += kept + fill;
    }
    [[gnu::always_inline]] void last(std::size_t field, std::string_view text, bool high, std::string_view line_break) {
        // A field that the limit closes gets its fill: the rare way.
        if (high || text.size() >= max_width_) return put<true>(field, text, high, &line_break);
        // The line break follows the text in the Scanner's buffer: both go in one copy.
        std::size_t size = text.size() + line_break.size();
        char* to = room(size);
        std::memcpy(to, text.data(), copy_block);
        for (std::size_t at = copy_block; at < size; at += copy_block) std::memcpy(to + at, text.data() + at, copy_block);
        used_ += size;
        if (used_ >= flush_size_) flush();
    }
    void write_piece(const Piece& piece);
    void write_row(const Row& row);
    void flush();
    void finish();

private:
    // line_break is null for a field that a comma closes.
    template <bool padded>
    void put(std::size_t field, std::string_view text, bool high, const std::string_view* line_break);
    void make_room(std::size_t bytes);
    char* room(std::size_t bytes) {
        if (used_ + bytes + copy_block > capacity_) make_room(bytes);
        return buffer_.get() + used_;
    }

    // Copies and fills of up to a block are made whole, of a fixed size the compiler turns into a few moves.
    static constexpr std::size_t copy_block = 32;
    static constexpr std::string_view blank_run = "                                ";
    static_assert(blank_run.size() == copy_block);

    BlockOutput& out_;
    std::size_t flush_size_;
    std::vector<long long> targets_;   // the cell of each column: divider + width + 1
    std::size_t columns_;
    long long beyond_target_;          // for columns the first pass never saw (the file grew)
    std::size_t max_width_;            // no limit for a negative maximum
    Charset charset_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;   // left unwritten until used: a page counts once it holds cells
    std::size_t used_ = 0;
};

// A negative maximum never equals a count that starts at 0, so nothing is cut. The last field
// gets no fill unless the width limit closed it: the line break is one of its characters, so a
// field as wide as the limit is cut by its line break. The break is kept.
template <bool padded>
inline void CellWriter::put(std::size_t field, std::string_view text, bool high, const std::string_view* line_break) {
    Cut cut;
    if (high) {
        cut = cut_to_width(text, max_width_, charset_);
    } else {
        cut.bytes = cut.columns = std::min(text.size(), max_width_);
    }
    bool filled = !line_break || cut.bytes < text.size() || (!line_break->empty() && cut.columns >= max_width_);
    std::size_t fill = 0;
    if (filled) {
        long long target = field < columns_ ? targets_[field] : beyond_target_;
        if (target > static_cast<long long>(cut.columns)) fill = static_cast<std::size_t>(target) - cut.columns;
    }
    std::size_t break_size = line_break ? line_break->size() : 0;
    if (used_ + cut.bytes + fill + break_size + copy_block > capacity_) make_room(cut.bytes + fill + break_size);
    char* to = buffer_.get() + used_;
    if (padded && cut.bytes <= 4 * copy_block) {
        for (std::size_t at = 0; at < cut.bytes; at += copy_block) std::memcpy(to + at, text.data() + at, copy_block);
    } else {
        std::memcpy(to, text.data(), cut.bytes);
    }
    to += cut.bytes;
    if (fill <= 4 * copy_block) {
        for (std::size_t at = 0; at < fill; at += copy_block) std::memcpy(to + at, blank_run.data(), copy_block);
    } else {
        std::memset(to, ' ', fill);
    }
    to += fill;
    if (break_size) std::memcpy(to, line_break->data(), break_size);
    used_ += cut.bytes + fill + break_size;
    if (line_break && used_ >= flush_size_) flush();
}

}  // namespace lineup
