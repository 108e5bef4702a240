// The type table.
#pragma once

#include <functional>
#include <span>

#include "engine/dir_format.hpp"

namespace ringup {

// The rows, by row number: the DOS program's types, then the SyncTERM list. Each type's source defines
// its row; `formats/dir_formats.cpp` lists them.
std::span<const std::reference_wrapper<const DirFormat>> dir_formats();

// The row that a type code selects (lower case counts as upper case), or -1.
inline int row_for_type_code(char code) {
    const char upper = code >= 'a' && code <= 'z' ? char(code - 'a' + 'A') : code;
    const auto rows = dir_formats();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].get().type_code == upper) return int(i);
    return -1;
}

}  // namespace ringup
