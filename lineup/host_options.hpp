// --help and --version, the two options every program on today's systems answers, outside the DOS
// command line. LINEUP keeps its own copy: it shares no code with RINGUP.
#pragma once

#include <algorithm>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace lineup {

constexpr std::string_view version_line = "lineup 1.0 (portable edition)";

constexpr std::string_view help_text =
    "Usage: lineup [SWITCH]... [FILE]\n"
    "Prints a comma separated file as aligned columns on standard output. The banner, the statistics\n"
    "and the messages go to standard error.\n"
    "\n"
    "The file is read twice: once to measure the columns, once to print them. Standard input, a pipe\n"
    "or a FIFO is first copied to a temporary file, which is gone when the run ends. With no file\n"
    "named, standard input is read unless it is a terminal.\n"
    "\n"
    "Switches, in any order and with the letter in either case:\n"
    "  /m:nn   maximum column width, at least 1; longer values are cut (default 255)\n"
    "  /s:n    divider spaces: every column but the last is followed by at least n+1 blanks\n"
    "          (default 1)\n"
    "  /c:c    skip the lines whose first character is c (default: none)\n"
    "  /q      read double quotes as RFC 4180 does: a quoted field may hold commas, doubled quotes\n"
    "          and line breaks; its cell shows the value without the quotes, a line break as a blank\n"
    "  /u:8    measure and cut in display columns of UTF-8: a wide character two, a combining mark\n"
    "          none (the default when the whole input is UTF-8)\n"
    "  /u:437  one column a byte, as code page 437 has it (the default otherwise)\n"
    "  /?, /h  the usage text of the DOS program, on standard error\n"
    "  -       read standard input\n"
    "  --      every later argument is a file name\n"
    "  -h, -?, --help     this text\n"
    "  -V, --version      the version\n"
    "An argument that begins with \"/\" is a file name when it names an existing file or folder, or\n"
    "when a second \"/\" comes before any \":\".\n"
    "\n"
    "Examples:\n"
    "  lineup /c:# boards.csv > aligned.txt\n"
    "  sort boards.csv | lineup /q /m:20 /s:2\n"
    "\n"
    "Exit status: 0 on success, 1 after an error, 141 when the reader of standard output goes away.\n"
    "See lineup(1).\n";

// Either option anywhere among args (the program name left out) before "--": prints to out and
// gives the exit status. Without them, nothing: the DOS command line goes on as it always did.
inline std::optional<int> answer_host_option(std::span<const std::string_view> args, std::ostream& out) {
    auto options = args.subspan(0, static_cast<std::size_t>(std::find(args.begin(), args.end(), "--") - args.begin()));
    auto given = [&](std::initializer_list<std::string_view> spellings) {
        return std::find_first_of(options.begin(), options.end(), spellings.begin(), spellings.end()) != options.end();
    };
    if (given({"--help", "-h", "-?"})) {
        out << help_text;
        return 0;
    }
    if (given({"--version", "-V"})) {
        out << version_line << '\n';
        return 0;
    }
    return std::nullopt;
}

}  // namespace lineup
