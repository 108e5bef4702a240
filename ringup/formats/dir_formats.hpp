// The type table.
#pragma once

#include <span>

#include "engine/dir_format.hpp"

namespace ringup {

// The 21 rows, by row number.
std::span<const DirFormat> dir_formats();

// The row that a type code selects (lower case counts as upper case), or -1.
int row_for_type_code(char code);

}  // namespace ringup
