#include "bbslist/bbs_list.hpp"

#include "platform/run_error.hpp"

namespace ringup {

namespace {
constexpr std::string_view msg_write = " ERROR : Disk (full) Write on ";
}

void BbsList::append_line(std::string_view text, platform::LineEnd end) {
    const std::string_view line_end = end == platform::LineEnd::crlf ? "\r\n" : "\n";
    std::string& out = line_;
    out.clear();
    if (!checked_end_) {
        checked_end_ = true;
        if (!file_.ends_with_line_end()) out += line_end;
    }
    out += text;
    out += line_end;
    if (!file_.append(out)) plain_error(std::string(msg_write), argument_);
}

void BbsList::close_appended() {
    if (!file_.close()) plain_error(std::string(msg_write), argument_);
}

}  // namespace ringup
