// The RINGUP harnesses' choice of directory type: any row of the type table, so a new type is fuzzed
// as soon as it has its row. An input's last byte picks the row by its place (the seeds in corpus/ are
// named by the type code they pick), which is why a new row goes last in the table.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>

#include "formats/dir_formats.hpp"

namespace fuzz {

inline const ringup::DirFormat& any_row(FuzzedDataProvider& in) {
    const auto rows = ringup::dir_formats();
    return rows[in.ConsumeIntegralInRange<std::size_t>(0, rows.size() - 1)];
}

}  // namespace fuzz
