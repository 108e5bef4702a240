/*
 * Appends lines to the list as one change: begin_append locks the file, append_line adds to it,
 * and then close_appended keeps the lines or take_back undoes them. The steps share append_, which
 * carries the change, and checked_end_, which stays false until the first line has dealt with the
 * list's old end.
 */
#include "bbslist/bbs_list.hpp"

#include "bbslist/charset.hpp"
#include "platform/run_error.hpp"

namespace ringup {

namespace {

constexpr std::string_view msg_not_restored = " ERROR : BBS List not restored, it keeps ";
constexpr std::string_view msg_bytes_kept = " bytes of this run's lines on ";

}  // namespace

platform::Locked BbsList::begin_append(std::chrono::milliseconds wait) {
    append_ = platform::AppendFile::over(text_.file());
    checked_end_ = false;
    const platform::Locked locked = append_.lock(wait);
    check_read(append_);  // its last byte, which says whether the list ends in a line end
    return locked;
}

void BbsList::append_line(std::string_view text, platform::LineEnd end) {
    // Without an earlier begin_append the lock is tried here with no wait, so a list in use
    // elsewhere ends the run at once.
    if (!append_.is_open() && begin_append(std::chrono::milliseconds(0)) != platform::Locked::yes)
        file_error(std::string(msg_write), argument_);
    const std::string_view line_end = end == platform::LineEnd::crlf ? "\r\n" : "\n";
    // The common case, where the bytes stay as they are, goes into the file's buffer: one copy, no
    // string built.
    const bool ascii = is_ascii(text);
    // The first line takes the slower way below even when it is ASCII, as a missing line end may
    // have to go before it.
    if (checked_end_ && (ascii || !text_.utf8())) {
        if (!append_.append(text, line_end)) file_error(std::string(msg_write), argument_);
        return;
    }
    std::string& out = line_;
    out.clear();
    if (!checked_end_) {
        checked_end_ = true;
        if (!append_.ends_with_line_end()) out += line_end;
    }
    // Byte 0x81, for one, becomes the two bytes C3 BC in a UTF-8 list.
    if (!ascii && text_.utf8())
        append_cp437_as_utf8(text, out);
    else
        out += text;
    out += line_end;
    if (!append_.append(out)) file_error(std::string(msg_write), argument_);
}

std::string BbsList::take_back() {
    if (append_.roll_back()) return {};
    // Fetched before the message is built, so that no later call can replace the error.
    const std::string cause = platform::last_error_text();
    return std::string(msg_not_restored) + std::to_string(append_.kept_after_roll_back()) +
           std::string(msg_bytes_kept) + visible(argument_) + "\n " + visible(cause);
}

void BbsList::close_appended() {
    // With nothing begun there is nothing to commit, and the call does nothing.
    if (append_.is_open() && !append_.commit()) file_error(std::string(msg_write), argument_);
}

}  // namespace ringup
