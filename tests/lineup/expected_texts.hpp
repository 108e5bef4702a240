// The texts every LINEUP run prints on standard error, written out as the tests expect them.
#pragma once

#include <string>

namespace lineup_expected {

// Tests compare standard error as a whole, so every blank and line end here counts. The adjacent
// literals are joined with nothing between them, which is why each line carries its own line end.
// As inline variables the texts are one object each, however many tests include them, and they are
// initialized before any namespace-scope table that follows the include in a test and copies them.
inline const std::string banner =
    " LINEUP 1.0 - Comma Separated to Column Text, free to use and to pass on.\n"
    " Portable edition for any system with a C++ compiler.\n";

// Follows an error message that has no line end of its own: the line feed it begins with closes
// that message. An unknown switch -v thus gives the banner, " Invalid Switch, as in -v", the end
// of that line, and then the format line. The text ends its own last line, so the further line
// feed that host_options_test.cpp expects after it shows as an empty line.
inline const std::string usage =
    "\n"
    " format : LINEUP comma-filename [/m:15 /s:1]\n"
    "\n"
    " Converts a comma separated file to a columnar text.\n"
    "  /m:nn option for maximum column width. /s:n  for column divider spaces.\n"
    "  /c:c  comment character to ignore when first.\n"
    " Output is to STDOUT, which may be redirected.\n"
    " Example :   lineup list.txt > newlist.txt\n"
    "\n"
    " Questions and reports go to the LINEUP maintainers.\n";

// --help, on standard output.
inline const std::string help =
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

}  // namespace lineup_expected
