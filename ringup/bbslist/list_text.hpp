// A text file of the list's side (the BBS list, an exchange code file, a memo file) read in lines
// laid out as the editor shows them, one code page 437 byte a column.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bbslist/charset.hpp"
#include "bbslist/format_line.hpp"
#include "platform/files.hpp"

namespace ringup {

// A line is read up to this many columns; the rest of a longer line is passed over.
constexpr std::size_t list_line_limit = platform::dos_line_limit;

class ListText {
public:
    ListText() = default;
    explicit ListText(platform::TextFile file) : file_(std::move(file)) {}

    bool is_open() const { return file_.is_open(); }
    platform::TextFile& file() { return file_; }
    const platform::TextFile& file() const { return file_; }  // for check_read once its lines are read

    // Before the first line: the character set asked for, or with detect the one a pass over the
    // whole file finds. Until then the file is read as code page 437. A file of ASCII without a tab
    // (the pass finds that out too) is read line for line as it is.
    void choose_charset(Charset wanted);
    // As choose_charset, but the pass over the whole file waits until the character set matters: a
    // line read or written with a byte above 0x7F. An export that appends plain ASCII to a long
    // list then never reads more of it than its format line.
    void choose_charset_when_needed(Charset wanted);
    bool utf8() {
        if (undecided_) decide();
        return utf8_;
    }

    // One line, however long: its first list_line_limit columns, without the line end. The view is
    // valid until the next read.
    bool read_line(std::string_view& text, platform::LineEnd& end) {
        if (plain_) return file_.read_line(text, end, raw_, list_line_limit);  // a list of plain ASCII: as it is
        return read_laid_out(text, end);
    }
    bool read_line(std::string& text, platform::LineEnd& end);

    // The columns of the last line read that hold a "?" for a character code page 437 lacks.
    std::span<const unsigned char> substitutes() const { return substitutes_; }

private:
    void decide();  // the pass over the whole file, through a reading of its own
    bool read_laid_out(std::string_view& text, platform::LineEnd& end);
    platform::TextFile file_;
    bool undecided_ = false;
    bool utf8_ = false;
    bool plain_ = false;
    std::string raw_;  // a line that does not lie whole in the file's buffer
    std::string laid_out_;
    std::vector<unsigned char> substitutes_;
};

// How many of the substitutes lie in a field of the format line.
std::size_t substitutes_in_fields(std::span<const unsigned char> columns, const FieldMap& map);

}  // namespace ringup
