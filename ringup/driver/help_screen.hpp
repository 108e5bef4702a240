// The banner and the help screen, exactly as the program prints them.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/messages.hpp"

namespace ringup {

// Neither line holds a line end; print_banner adds them. The version number is typed here and
// again in version_line of driver/host_options.hpp, and nothing ties the two, so a new version has
// to change both.
constexpr std::string_view banner_line = " RINGUP 5.9 - Phone File Translate, portable edition";
constexpr std::string_view publisher_line = " Free to use and to share; no warranty of any kind.";

// Trailing spaces are part of the text. With the count fixed at 19, a line too many does not
// compile, while a missing one would leave an empty view at the end, which the width check below
// catches.
constexpr std::array<std::string_view, 19> help_screen{
    "Command format is   >RINGUP  BBSLIST.FIL  /o:x  [options]               ",
    "                                                                        ",
    "BBSLIST.FIL is the text file                   /o:x   x = Program Types ",
    "  with the format specification.                                        ",
    "                                                 B - Boyan      R - Rcomm     ",
    " OPTIONS :                                       P - Procomm   *K - K9-express",
    "  /m:n  - max modem speed 3,1,2,4,9,a,b          + - Procomm+1  O - MirrOr    ",
    "  /b:n  - speed always : 3,1,2,4,9,a,b           2 - Procomm+2  A - PcAnywhere",
    "  /c:c  - BBS list format key, default '|'      *Q - Qmodem5    Y - CarboncopY",
    "  /p:c  - protocol always 'c'                    G - Gt-power   D - ADial     ",
    "  /k    - keep dates from BBS list              *T - Telix      F - F-Commo   ",
    "  /l:ddd   - LOCAL area code 'ddd' is not LD     I - PIbterm    U - Unicom    ",
    "  /a:ddd   - prefix LD phone number 'ddd'       *M - TeleMate   L - ULtiterm  ",
    "  /d:ddd   - METRO exchange area code 'ddd'      C - PC-talk4   E - Pilot     ",
    "  /f:ccc   - filter mask field for 'ccc' *      *4 - Qmodem45",
    "  /s:pppp      - support file path                    * new this version   ",
    "  /x[:dirname] - Export to BBS list                  ",
    "                                                     ",
    "  Questions and fault reports: see the README that comes with this program.   ",
};

// Checks the length of each help line while compiling. A line that changes length needs its number
// in widths changed too: the second line is 72 spaces, so losing one gives 71 and stops the build.
// Only lengths are compared; a swapped letter passes.
constexpr bool help_widths_hold() {
    constexpr std::array<std::size_t, 19> widths{72, 72, 72, 72, 78, 78, 78, 78, 78, 78,
                                                 78, 78, 78, 78, 61, 75, 53, 53, 78};
    for (std::size_t i = 0; i < widths.size(); ++i)
        if (help_screen[i].size() != widths[i]) return false;
    return true;
}
static_assert(help_widths_hold());

// Each composed first, so that standard error, which writes at once, gets the text in one write.
// The banner goes out with the run's first message.
inline void print_banner(std::ostream& err) {
    // The second line end leaves an empty line between the banner and whatever is written next.
    platform::write_with_next(err, std::string(banner_line) + '\n' + std::string(publisher_line) + "\n\n");
}

inline void print_help(std::ostream& err) {
    std::string text;
    // The inner += gives back text itself, so the line and its line end both join the one string.
    for (std::string_view line : help_screen) (text += line) += '\n';
    err << text;
}

}  // namespace ringup
