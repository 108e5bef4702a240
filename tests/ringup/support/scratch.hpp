// Test support: a fresh folder per test, files read and written whole, the built program run in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"

namespace ringup::test {

// A temporary folder that is removed when the test passes and kept when it fails.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }

    void write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;  // the whole file; fails the test when missing
    bool has(std::string_view name) const;
    std::map<std::string, std::uintmax_t> listing() const;  // file name -> size

private:
    std::filesystem::path path_;
};

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built ringup in `dir` with the arguments (each passed as one argument, no shell).
Result run_program(const std::filesystem::path& program, const std::filesystem::path& dir,
                   const std::vector<std::string>& args, bool unprivileged = false);
Result run_ringup(const ScratchDir& dir, const std::vector<std::string>& args);

// As run_ringup, but as a user whom the file permissions bind: run as root, the program runs as
// "nobody", so that a folder without write permission really refuses a new file.
Result run_ringup_unprivileged(const ScratchDir& dir, const std::vector<std::string>& args);

// Runs ringup_main in-process with its working folder set to `dir` and a fixed run date.
Result run_in_process(const ScratchDir& dir, const std::vector<std::string>& args,
                      platform::LocalTime date = {1992, 11, 2, 13, 45, 0});

// A list of `entries` made-up boards under `head` (its title and format line, each ended): a name
// of 20 columns, a number of 13, a speed and protocol of 5, then `note` and a number.
std::string numbered_boards(int entries, std::string_view head, std::string_view note);

// The banner as every run prints it first.
std::string banner();
// The whole help screen, each line ended.
std::string help();

}  // namespace ringup::test
