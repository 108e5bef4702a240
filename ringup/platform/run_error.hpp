// The one way a run ends early: raised where the fault is found, caught once by the driver.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.hpp"

namespace ringup {

// The messages about files that more than one layer raises.
constexpr std::string_view msg_file_open = " ERROR : File Open on ";     // the BBS list
constexpr std::string_view msg_write = " ERROR : Disk (full) Write on ";  // the list or a directory file

// Control characters of a text for a message shown as ^M or ^[, so that a message never drives the
// terminal.
inline std::string visible(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            out += '^';
            out += char(u ^ 0x40);
        } else {
            out += c;
        }
    }
    return out;
}

struct RunError {
    std::string message;   // exactly as printed, leading blank included
    std::string argument;  // printed straight after the message
    bool help_first;       // command-line and list-text errors show the help screen
    int status = 1;        // the help screen asked for with /? or /h ends with 0
    std::string cause;     // the system's reason, on a line of its own; empty when it has none
};

// Errors of the command line and of the BBS list text: throws, and the driver shows the help screen
// before the message.
[[noreturn]] inline void error_exit(std::string message, std::string argument) {
    throw RunError{std::move(message), std::move(argument), true, 1, {}};
}

// Errors of the directory files: throws, and the driver shows the message alone.
[[noreturn]] inline void plain_error(std::string message, std::string argument) {
    throw RunError{std::move(message), std::move(argument), false, 1, {}};
}

// A file the system refused to open, create, read, write or rename: the message alone, then the
// system's reason. Raise it straight after the call that failed, before anything else can fail.
[[noreturn]] inline void file_error(std::string message, std::string argument, bool help_first = false) {
    throw RunError{std::move(message), std::move(argument), help_first, 1, platform::last_error_text()};
}

}  // namespace ringup
