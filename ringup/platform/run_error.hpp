// The one way a run ends early: raised where the fault is found, caught once by the driver.
#pragma once

#include <string>

namespace ringup {

struct RunError {
    std::string message;   // exactly as printed, leading blank included
    std::string argument;  // printed straight after the message
    bool help_first;       // command-line and list-text errors show the help screen
    int status = 1;        // the help screen asked for with /? or /h ends with 0
};

// Errors of the command line and of the BBS list text: the help screen comes first.
[[noreturn]] inline void error_exit(std::string message, std::string argument) {
    throw RunError{std::move(message), std::move(argument), true};
}

// Errors of the directory files: the message alone.
[[noreturn]] inline void plain_error(std::string message, std::string argument) {
    throw RunError{std::move(message), std::move(argument), false};
}

}  // namespace ringup
