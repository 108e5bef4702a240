// The command line, turned into the run's settings.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "bbslist/bbs_list.hpp"
#include "bbslist/settings.hpp"

namespace ringup {

struct CommandLine {
    Settings settings;
    int dir_type = -1;  // unset until /o:
    BbsList list;       // the last file named
    bool list_named = false;
};

// Handles the arguments after the program path, first to last; ends the run on the first bad one.
// Opens the BBS list and loads exchange code files as it meets them (warnings go to err).
CommandLine parse_switches(std::span<const std::string_view> args, std::ostream& err);

int speed_digit_index(std::string_view argument);  // the fourth character of /b: and /m:
int select_type(std::string_view argument);        // the fourth character of /o:

}  // namespace ringup
