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

// The usage text of /?, its closing line break, and two lines of its own.
const std::string help =
    banner + usage + "\n" +
    "A file name that begins with \"/\" is read as a switch: name such a file as ./list.txt.\n"
    "See the manual page lineup(1) and the README for the whole story.\n";

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
};

const Case cases[] = {
    {"version alone", {"--version"}, version},
    {"version after a missing file and a switch", {"missing.txt", "/m:3", "--version"}, version},
    {"help alone", {"--help"}, help},
    {"help after an invalid switch", {"/x", "--help"}, help},
    {"help wins over version", {"--version", "--help"}, help},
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

// Only the exact spellings are options; anything else still names a file, as on DOS.
TEST_F(HostOptions, OtherSpellingsNameAFile) {
    for (std::string arg : {"-help", "--HELP", "--version=1"}) {
        SCOPED_TRACE(arg);
        Result r = run({arg});
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, banner + " File Open Error on " + arg + usage + "\n");
        EXPECT_EQ(r.status, 1);
    }
}

}  // namespace
