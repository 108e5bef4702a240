// --help and --version through the built program: answered on standard output before the DOS
// command line is looked at, so nothing else on the line is opened or judged.
#include <gtest/gtest.h>

#include "expected_texts.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if __has_include(<sys/wait.h>)
#include <sys/wait.h>
#endif

namespace {

namespace fs = std::filesystem;

const std::string version = "lineup 1.0 (portable edition)\n";

using lineup_expected::banner;
using lineup_expected::usage;

using lineup_expected::help;

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
};

const Case cases[] = {
    {"version alone", {"--version"}, version},
    {"short version", {"-V"}, version},
    {"version after a missing file and a switch", {"missing.txt", "/m:3", "--version"}, version},
    {"help alone", {"--help"}, help},
    {"short help", {"-h"}, help},
    {"short help with a question mark", {"-?"}, help},
    {"help after an invalid switch", {"/x", "--help"}, help},
    {"help wins over version", {"--version", "--help"}, help},
    {"help before the end of options", {"-h", "--", "--version"}, help},
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Result {
    std::string out, err;
    int status;
};

class HostOptions : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lineup-host-options-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (HasFailure()) std::cerr << "kept " << dir_ << '\n';
        else fs::remove_all(dir_);
    }

    // Arguments here hold no quote, so single quotes keep each one whole.
    Result run(const std::vector<std::string>& args) const {
        std::string command = "cd '" + dir_.string() + "' && '" + LINEUP_PROGRAM + "'";
        for (const auto& a : args) command += " '" + a + "'";
        command += " >stdout.txt 2>stderr.txt";
        int raw = std::system(command.c_str());
#ifdef WEXITSTATUS
        int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#else
        int status = raw;
#endif
        return {read_file(dir_ / "stdout.txt"), read_file(dir_ / "stderr.txt"), status};
    }

    fs::path dir_;
};

TEST_F(HostOptions, AnsweredOnStandardOutputAnywhereOnTheLine) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = run(c.args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

// Only the exact spellings are options; anything else that begins with "-" is an unknown switch,
// and after "--" even the options are file names.
TEST_F(HostOptions, OtherSpellingsAreNoOptions) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } other[] = {
        {{"-help"}, " Invalid Switch, as in -help"},
        {{"--HELP"}, " Invalid Switch, as in --HELP"},
        {{"--version=1"}, " Invalid Switch, as in --version=1"},
        {{"-v"}, " Invalid Switch, as in -v"},
        {{"--", "--help"}, " File Open Error on --help\n No such file or directory"},
    };
    for (const auto& c : other) {
        SCOPED_TRACE(c.message);
        Result r = run(c.args);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, banner + c.message + usage + "\n");
        EXPECT_EQ(r.status, 1);
    }
}

}  // namespace
