// The type table.
#pragma once

#include <span>

#include "engine/dir_format.hpp"

namespace ringup {

// The rows, by row number: the DOS program's 21 types, then those of today's terminal programs:
// the SyncTERM list, EtherTerm's directory, the Telnet BBS Guide's table.
std::span<const DirFormat> dir_formats();

// The row that a type code selects (lower case counts as upper case), or -1.
int row_for_type_code(char code);

}  // namespace ringup
