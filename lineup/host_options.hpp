// --help and --version, the two options every program on today's systems answers, outside the DOS
// command line. LINEUP keeps its own copy: it shares no code with RINGUP.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "lineup/lineup.hpp"

namespace lineup {

constexpr std::string_view version_line = "lineup 1.0 (portable edition)";

// Either option anywhere among args (the program name left out): prints to out and gives the
// exit status. Without them, nothing: the DOS command line goes on as it always did.
inline std::optional<int> answer_host_option(std::span<const std::string_view> args, std::ostream& out) {
    auto given = [&](std::string_view option) { return std::find(args.begin(), args.end(), option) != args.end(); };
    if (given("--help")) {
        // The banner and usage text come from the run that /? makes, so the two never drift apart.
        constexpr std::array<std::string_view, 1> ask_for_usage{"/?"};
        lineup_main(ask_for_usage, out, out);
        out << "A file name that begins with \"/\" is read as a switch: name such a file as ./list.txt.\n"
               "See the manual page lineup(1) and the README for the whole story.\n";
        return 0;
    }
    if (given("--version")) {
        out << version_line << '\n';
        return 0;
    }
    return std::nullopt;
}

}  // namespace lineup
