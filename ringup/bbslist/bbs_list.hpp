// The BBS list file: read in lines after the format line, appended to on export.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.hpp"

namespace ringup {

class BbsList {
public:
    BbsList() = default;
    BbsList(platform::TextFile file, std::string argument, bool appendable)
        : file_(std::move(file)), argument_(std::move(argument)), appendable_(appendable) {}

    bool is_open() const { return file_.is_open(); }
    const std::string& argument() const { return argument_; }  // the name as the user gave it
    bool appendable() const { return appendable_; }

    // One line of at most 255 characters, its line end included (a longer line comes in pieces);
    // `text` is the line without its end.
    bool read_line(std::string& text, platform::LineEnd& end) { return file_.read_line(text, end, 255); }

    // Appends one line with the given line end. A list whose last line has no line end gets one first,
    // so that no line the list already holds is changed. Ends the run when the list cannot be written.
    void append_line(std::string_view text, platform::LineEnd end);

    // Closes the list once the export run has appended to it: buffered lines reach the disk only now,
    // so a full disk ends the run here.
    void close_appended();

    bool flush() { return file_.flush(); }

private:
    platform::TextFile file_;
    std::string argument_;
    bool appendable_ = false;
    bool checked_end_ = false;
    std::string line_;  // kept from line to line, so that appending does not allocate each time
};

}  // namespace ringup
