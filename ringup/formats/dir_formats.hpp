// The type table.
#pragma once

#include <functional>
#include <span>

#include "engine/dir_format.hpp"
#include "platform/chars.hpp"

namespace ringup {

// The rows, by row number: the DOS program's types, then those of today's programs (the SyncTERM list,
// EtherTerm's directory, the Telnet BBS Guide's table). Each type's source defines its row;
// `formats/dir_formats.cpp` lists them.
std::span<const std::reference_wrapper<const DirFormat>> dir_formats();

// The row that a type code selects (lower case counts as upper case), or -1.
inline int row_for_type_code(char code) {
    const char upper_code = upper(code);
    const auto rows = dir_formats();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].get().type_code == upper_code) return int(i);
    return -1;
}

}  // namespace ringup
