// Test support: the built program run with a limit on the size of the files it writes, as a full
// disk, or on its memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/scratch.hpp"

namespace ringup::test {

// As run_ringup, with the process's file-size limit set to `max_file_bytes` and SIGXFSZ ignored, so that
// a write past the limit comes back short instead of ending the program.
Result run_ringup_with_file_limit(const ScratchDir& dir, const std::vector<std::string>& args,
                                  std::uint64_t max_file_bytes);

// As run_ringup, with the process's address space limited to `max_bytes`, so that memory runs out.
Result run_ringup_with_memory_limit(const ScratchDir& dir, const std::vector<std::string>& args,
                                    std::uint64_t max_bytes);

}  // namespace ringup::test
