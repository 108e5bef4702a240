// A read the system refuses, at every read a run makes: the run ends with the read error, naming
// the file, and status 1, and leaves every file as it was. A refused read is never an end of file.
#if defined(RINGUP_READ_SHIM)

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_limit.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

namespace fs = std::filesystem;

std::string bbs_list(int entries) {
    return numbered_boards(entries, "Boards for the read tests\n|N20                |#12         |P4  |I20\n|L404\n", "memo");
}

std::map<std::string, std::string> contents(const ScratchDir& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.is_regular_file()) out[e.path().filename().string()] = dir.read(e.path().filename().string());
    return out;
}

std::vector<std::string> failing_read(long k) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {"LD_PRELOAD=" RINGUP_READ_SHIM, "RINGUP_FAIL_READ=" + std::to_string(k),
            std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
}

// Fails each read of the run once, from the first on, until the run makes no more reads than that
// and succeeds: each failed run says so and changed nothing, and the one that succeeds does what a
// run without a fault does (a refused read taken for the end of a file would succeed with less).
// Returns the whole run's error output.
std::string expect_every_read_failure_changes_nothing(const ScratchDir& dir, const std::vector<std::string>& args) {
    const auto before = contents(dir);
    ScratchDir unfaulted;
    for (const auto& [name, bytes] : before) unfaulted.write(name, bytes);
    const Result want = run_ringup(unfaulted, args);
    constexpr long bound = 400;  // far more reads than any of these runs makes
    for (long k = 0; k < bound; ++k) {
        const Result r = run_ringup_with_env(dir, args, failing_read(k));
        if (r.status == 0) {
            EXPECT_GT(k, 0) << "the run read nothing";
            EXPECT_EQ(r.err, want.err) << "read " << k;
            EXPECT_EQ(contents(dir), contents(unfaulted)) << "read " << k;
            return r.err;
        }
        // The message names a file of the folder, as the run opened it.
        constexpr std::string_view read_message = " ERROR : File Read on ";
        const std::size_t named = r.err.find(read_message);
        const std::string name = named == std::string::npos
                                     ? std::string()
                                     : r.err.substr(named + read_message.size(),
                                                    r.err.find('\n', named) - named - read_message.size());
        const bool ok = r.status == 1 && before.contains(name) &&
                        r.err.find("\n Input/output error\n") != std::string::npos && contents(dir) == before;
        if (!ok) {
            ADD_FAILURE() << "read " << k << " ended with status " << r.status << " and changed "
                          << (contents(dir) == before ? "nothing" : "the folder") << ":\n" << r.err;
            return {};
        }
    }
    ADD_FAILURE() << "the run still failed after " << bound << " reads";
    return {};
}

// More entries than a GT-Power file holds, in a list larger than a read: the first full file would
// be written while the list is still being read.
TEST(ReadFaults, AnImportChangesNothingWhateverReadFails) {
    ScratchDir dir;
    dir.write("LIST.TXT", bbs_list(2'500));
    dir.write("GT.DIR", "the directory of last year");
    dir.write("LDAREA.404", "555\n");
    const std::string err = expect_every_read_failure_changes_nothing(dir, {"LIST.TXT", "/o:G", "/l:404"});
    EXPECT_NE(err.find("  502 entries in 503 records for GT.DIR"), std::string::npos) << err;
}

TEST(ReadFaults, AnExportChangesNothingWhateverReadFails) {
    struct Case {
        std::string type;
        int entries;
        std::string exported_into = bbs_list(0);
    };
    // A binary type, Telemate's with its memo file, the SyncTERM list as text, and Boyan's, whose
    // blank dates are a character above 0x7F: the list is read once more for its character set,
    // which its title in code page 437 decides.
    const Case cases[] = {{"G", 2'500}, {"M", 300}, {"S", 2'500},
                          {"B", 200, "Boards \x84\n|N20                |#12         |D8      \n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ScratchDir dir;
        dir.write("LIST.TXT", bbs_list(c.entries));
        ASSERT_EQ(run_ringup(dir, {"LIST.TXT", "/o:" + c.type}).status, 0);
        dir.write("LIST.TXT", c.exported_into);
        const std::string err = expect_every_read_failure_changes_nothing(dir, {"LIST.TXT", "/o:" + c.type, "/x"});
        EXPECT_NE(err.find("appended."), std::string::npos) << err;
    }
}

TEST(ReadFaults, NameTheFileAndTheReason) {
    ScratchDir dir;
    dir.write("LIST.TXT", bbs_list(3));
    const Result r = run_ringup_with_env(dir, {"LIST.TXT", "/o:T"}, failing_read(0));
    EXPECT_EQ(r.err, banner() + " ERROR : File Read on LIST.TXT\n Input/output error\n");
    EXPECT_EQ(r.status, 1);
}

// A list that cannot be truncated back after a failed export says so, and how much of this run it
// still holds, after the failure itself.
TEST(ReadFaults, AListThatCannotBeTakenBackSaysWhatItKeeps) {
    ScratchDir dir;
    dir.write("LIST.TXT", bbs_list(500));
    ASSERT_EQ(run_ringup(dir, {"LIST.TXT", "/o:T"}).status, 0);
    const std::string list = bbs_list(0);
    dir.write("LIST.TXT", list);
    const char* asan = std::getenv("ASAN_OPTIONS");
    const Result r = run_ringup_with_env(dir, {"LIST.TXT", "/o:T", "/x"},
                                         {"LD_PRELOAD=" RINGUP_READ_SHIM, "RINGUP_FAIL_TRUNCATE=1",
                                          std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"},
                                         list.size() + 10'000);
    const std::uint64_t kept = fs::file_size(dir / "LIST.TXT") - list.size();
    ASSERT_GT(kept, 0u);
    EXPECT_EQ(r.err, banner() + " Telix 3.15 to BBS List Export\n"
                                " ERROR : Disk (full) Write on LIST.TXT\n File too large\n"
                                " ERROR : BBS List not restored, it keeps " + std::to_string(kept) +
                                " bytes of this run's lines on LIST.TXT\n Input/output error\n");
    EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace ringup::test

#endif
