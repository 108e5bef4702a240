#pragma once

#include <string>

namespace lineup {

// Every way a run can end early; caught once, in lineup_main.
struct RunError {
    std::string message;    // exactly as printed, leading blank included
    std::string argument;   // printed straight after the message
    int status = 1;         // the usage text asked for with /? or /h ends with 0
    bool usage_after = true;   // a failed write is no fault of the command line
};

}  // namespace lineup
