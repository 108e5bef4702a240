// What today's systems add around the DOS command line: paths that begin with "/", --, arguments that
// begin with "-", and lists that are not there. Through the built program.
#include <gtest/gtest.h>

#include "support/scratch.hpp"

namespace ringup::test {
namespace {

const std::string one_entry = "|N10       |#12\nAlpha     555-0101\n";
const std::string telix_import =
    " BBS List to Telix 3.15 Import\n  1 entries in 2 records for TELIX.FON\n Normal completion.\n";

// The directory a plain relative name makes, to hold every other way of naming the list against.
std::string telix_of_one_entry() {
    ScratchDir dir;
    dir.write("LIST.TXT", one_entry);
    EXPECT_EQ(run_ringup(dir, {"LIST.TXT", "/o:T"}).err, banner() + telix_import);
    return dir.read("TELIX.FON");
}

// "@" stands for the scratch folder's absolute path, which begins with "/".
std::string with_folder(const ScratchDir& dir, std::string text) {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
        text.replace(at, 1, dir.path().string());
    return text;
}

std::vector<std::string> with_folder(const ScratchDir& dir, std::vector<std::string> args) {
    for (std::string& arg : args) arg = with_folder(dir, arg);
    return args;
}

TEST(CommandLine, ListNamedByAPathThatBeginsWithSlashOrDash) {
    const std::string telix = telix_of_one_entry();
    const struct {
        const char* list_name;
        std::vector<std::string> args;
    } cases[] = {
        {"LIST.TXT", {"@/LIST.TXT", "/o:T"}},
        {"LIST.TXT", {"/o:T", "/k", "@/LIST.TXT", "/i"}},
        {"LIST.TXT", {"/o:T", "--", "@/LIST.TXT"}},
        {"-x", {"/o:T", "--", "-x"}},
        {"-x", {"./-x", "/o:T"}},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::vector<std::string> args = with_folder(dir, c.args);
        SCOPED_TRACE(args[0] + " " + args[1]);
        dir.write(c.list_name, one_entry);
        const Result r = run_ringup(dir, args);
        EXPECT_EQ(r.err, banner() + telix_import);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(dir.read("TELIX.FON"), telix);
        EXPECT_EQ(dir.listing(), (std::map<std::string, std::uintmax_t>{{c.list_name, one_entry.size()},
                                                                        {"TELIX.FON", telix.size()}}));
    }
}

// The file named is not there, or the argument is no file at all: the message, and no file left behind.
TEST(CommandLine, MissingFilesAreNeverCreated) {
    const struct {
        std::vector<std::string> args;
        std::string tail;
    } cases[] = {
        {{"NOSUCH.TXT", "/o:T"}, " ERROR : File Open on NOSUCH.TXT"},
        {{"NOSUCH.TXT"}, " ERROR : File Open on NOSUCH.TXT"},
        {{"/o:T", "/x", "NOSUCH.TXT"}, " ERROR : File Open on NOSUCH.TXT"},
        {{"@", "/o:T"}, " ERROR : File Open on @"},  // a folder
        {{"/", "/o:T"}, " ERROR : File Open on /"},
        {{"/o:T", "--", "/o:T"}, " ERROR : File Open on /o:T"},
        {{"/o:T", "--", "--"}, " ERROR : File Open on --"},
        {{"-v"}, " ERROR : Invalid Switch, as in -v"},
        {{"--helpp", "/o:T"}, " ERROR : Invalid Switch, as in --helpp"},
        {{"/o:T", "-x"}, " ERROR : Invalid Switch, as in -x"},
        {{"/o:T", "-"}, " ERROR : Invalid Switch, as in -"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::vector<std::string> args = with_folder(dir, c.args);
        SCOPED_TRACE(args[0]);
        const Result r = run_ringup(dir, args);
        EXPECT_EQ(r.err, banner() + help() + with_folder(dir, c.tail) + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(dir.listing().empty());
    }
}

}  // namespace
}  // namespace ringup::test
