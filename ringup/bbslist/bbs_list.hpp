// The BBS list file: read in lines after the format line, appended to on export.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/files.hpp"

namespace ringup {

// A list line is read up to this many characters; the rest of a longer line is passed over.
constexpr std::size_t list_line_limit = platform::dos_line_limit;

class BbsList {
public:
    BbsList() = default;
    BbsList(platform::TextFile file, std::string argument, bool appendable)
        : file_(std::move(file)), argument_(std::move(argument)), appendable_(appendable) {}

    bool is_open() const { return file_.is_open(); }
    const std::string& argument() const { return argument_; }  // the name as the user gave it
    bool appendable() const { return appendable_; }

    // One line, however long; `text` is its first 255 characters, without the line end.
    bool read_line(std::string& text, platform::LineEnd& end) { return file_.read_line(text, end, list_line_limit); }

    // An import reads the list while no export appends to it.
    platform::Locked lock_for_reading(std::chrono::milliseconds wait) { return file_.lock_shared(wait); }

    // Locks the list for appending; what is appended from here on is one change, kept only by
    // close_appended and taken back by anything else that ends the run.
    platform::Locked begin_append(std::chrono::milliseconds wait);

    // Appends one line with the given line end. A list whose last line has no line end gets one first,
    // so that no line the list already holds is changed. Ends the run when the list cannot be written.
    void append_line(std::string_view text, platform::LineEnd end);

    bool flush() { return !append_.is_open() || append_.flush(); }  // appended lines in the file, not yet kept

    // The appended lines flushed to the disk and kept; a full disk ends the run here, the list as it was.
    void close_appended();

private:
    platform::TextFile file_;
    std::string argument_;
    bool appendable_ = false;
    bool checked_end_ = false;
    platform::AppendFile append_;
    std::string line_;  // kept from line to line, so that appending does not allocate each time
};

}  // namespace ringup
