#pragma once

#include <string>
#include <string_view>

namespace lineup {

// Every way a run can end early; caught once, in lineup_main.
struct RunError {
    std::string message;    // exactly as printed, leading blank included
    std::string argument;   // printed straight after the message
    int status = 1;         // the usage text asked for with /? or /h ends with 0
    bool usage_after = true;   // a file that fails while it is read or written is no fault of the command line
    std::string reason = {};   // the system's words for a file that failed, on a line of their own
};

constexpr std::string_view write_error = " File Write Error on ";

}  // namespace lineup
