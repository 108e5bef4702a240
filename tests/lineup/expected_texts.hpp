// The texts every LINEUP run prints on standard error, written out as the tests expect them.
#pragma once

#include <string>

namespace lineup_expected {

inline const std::string banner =
    " LINEUP 1.0 - Comma Separated to Column Text, free to use and to pass on.\n"
    " Portable edition for any system with a C++ compiler.\n";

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

}  // namespace lineup_expected
