// Test support: the built program run with a limit on the size of the files it writes, as a full
// disk, or on its memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/scratch.hpp"

namespace ringup::test {

// As run_ringup, with the process's file-size limit set to `max_file_bytes`, SIGXFSZ at its default
// action: a write past the limit must fail as a full disk does, not end the program.
Result run_ringup_with_file_limit(const ScratchDir& dir, const std::vector<std::string>& args,
                                  std::uint64_t max_file_bytes);

// As run_ringup, with `env` ("NAME=value") added to the program's environment and, unless 0, the
// file-size limit.
Result run_ringup_with_env(const ScratchDir& dir, const std::vector<std::string>& args,
                           const std::vector<std::string>& env, std::uint64_t max_file_bytes = 0);

// As run_ringup, with the process's address space limited to `max_bytes`, so that memory runs out.
Result run_ringup_with_memory_limit(const ScratchDir& dir, const std::vector<std::string>& args,
                                    std::uint64_t max_bytes);

}  // namespace ringup::test
