// The BBS list file: read in lines after the format line, appended to on export.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "bbslist/charset.hpp"
#include "bbslist/list_text.hpp"
#include "platform/files.hpp"

namespace ringup {

class BbsList {
public:
    BbsList() = default;
    BbsList(platform::TextFile file, std::string argument, bool appendable)
        : text_(std::move(file)), argument_(std::move(argument)), appendable_(appendable) {}

    bool is_open() const { return text_.is_open(); }
    const std::string& argument() const { return argument_; }  // the name as the user gave it
    const std::string& path() { return text_.file().path(); }  // the host path it was opened by
    bool appendable() const { return appendable_; }
    // Why a list open for reading alone could not be opened for writing: the system's words.
    const std::string& write_refusal() const { return write_refusal_; }
    void set_write_refusal(std::string why) { write_refusal_ = std::move(why); }

    // Before the format line is read: how the list's lines are read and the appended ones written.
    void choose_charset(Charset wanted) { text_.choose_charset(wanted); }
    void choose_charset_when_needed(Charset wanted) { text_.choose_charset_when_needed(wanted); }
    bool utf8() { return text_.utf8(); }

    // One line, however long; `text` is its first 255 columns, without the line end.
    bool read_line(std::string& text, platform::LineEnd& end) { return text_.read_line(text, end); }
    bool read_line(std::string_view& text, platform::LineEnd& end) { return text_.read_line(text, end); }  // valid until the next read
    std::span<const unsigned char> substitutes() const { return text_.substitutes(); }  // of that line
    const platform::TextFile& file() const { return text_.file(); }  // for check_read once its lines are read

    // An import reads the list while no export appends to it.
    platform::Locked lock_for_reading(std::chrono::milliseconds wait) { return text_.file().lock_shared(wait); }

    // Locks the list for appending; what is appended from here on is one change, kept only by
    // close_appended and taken back by anything else that ends the run.
    platform::Locked begin_append(std::chrono::milliseconds wait);

    // Appends one line of code page 437 text with the given line end, in UTF-8 when the list is. A list whose last line has no line end gets one first,
    // so that no line the list already holds is changed. Ends the run when the list cannot be written.
    void append_line(std::string_view text, platform::LineEnd end);

    bool flush() { return !append_.is_open() || append_.flush(); }  // appended lines in the file, not yet kept

    // The appended lines flushed to the disk and kept; a full disk ends the run here, the list as it was.
    void close_appended();
    // The appended lines taken back now, for a run that ends early; when the list cannot be
    // restored, the lines that say so and why.
    std::string take_back();

private:
    ListText text_;
    std::string argument_;
    bool appendable_ = false;
    std::string write_refusal_;
    bool checked_end_ = false;
    platform::AppendFile append_;
    std::string line_;  // kept from line to line, so that appending does not allocate each time
};

}  // namespace ringup
