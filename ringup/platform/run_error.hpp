// The one way a run ends early: raised where the fault is found, caught once by the driver.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.hpp"

namespace ringup {

// The messages about files that more than one layer raises.
constexpr std::string_view msg_file_open = " ERROR : File Open on ";     // the BBS list
constexpr std::string_view msg_write = " ERROR : Disk (full) Write on ";  // the list or a directory file

constexpr std::string_view msg_read = " ERROR : File Read on ";     // any file a run reads

// A text as a message may show it: C0 controls and DEL as ^M or ^[, C1 controls (a byte 0x80-0x9F
// outside a UTF-8 character, or U+0080-U+009F within one) as M-^[, so that no name, path or
// argument ever drives the terminal. Every other byte stays as it is.
std::string visible(std::string_view text);

struct RunError {
    std::string message;   // exactly as printed, leading blank included
    std::string argument;  // printed straight after the message
    bool help_first;       // command-line and list-text errors show the help screen
    int status = 1;        // the help screen asked for with /? or /h ends with 0
    std::string cause;     // the system's reason, on a line of its own; empty when it has none
    std::string after;     // further lines, each complete, printed as they are after the reason
};

// Errors of the command line and of the BBS list text: throws, and the driver shows the help screen
// before the message.
[[noreturn]] inline void error_exit(std::string message, std::string argument) {
    throw RunError{std::move(message), std::move(argument), true, 1, {}, {}};
}

// Errors of the directory files: throws, and the driver shows the message alone.
[[noreturn]] inline void plain_error(std::string message, std::string argument) {
    throw RunError{std::move(message), std::move(argument), false, 1, {}, {}};
}

// A file the system refused to open, create, read, write or rename: the message alone, then the
// system's reason. Raise it straight after the call that failed, before anything else can fail.
[[noreturn]] inline void file_error(std::string message, std::string argument, bool help_first = false) {
    throw RunError{std::move(message), std::move(argument), help_first, 1, platform::last_error_text(), {}};
}

// A read the system refused, which the file keeps with the system's reason: never taken for the end
// of the file. For whoever reads a file, once its reading has given out.
template <class File>
void check_read(const File& file) {
    if (file.read_failed()) throw RunError{std::string(msg_read), file.path(), false, 1, file.read_failure(), {}};
}

}  // namespace ringup
