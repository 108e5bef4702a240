// Faults of the disk and of the files around a run: each ends with its message and status 1, and
// nothing is lost: every file that was there keeps its content, at its own name or at a backup name,
// and the list keeps every line it had.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <sys/stat.h>

#include "support/backup_names.hpp"
#include "support/file_limit.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

namespace fs = std::filesystem;

const std::string list =
    "Boards\n"
    "|N20                |#12         |P4  |I20\n"
    "Alpha BBS           555-0101     9 EZ first memo\n"
    "Beta Board          555-0102     2    second memo\n"
    "Gamma Line          555-0103     B  X third memo\n";

std::map<std::string, std::string> contents(const ScratchDir& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir.path()).string()] = dir.read(fs::relative(e.path(), dir.path()).string());
    return out;
}

// Every file's content of before is still held by some file, and the list has kept its lines.
void expect_nothing_lost(const std::map<std::string, std::string>& before, const ScratchDir& dir) {
    const auto after = contents(dir);
    std::multiset<std::string> held;
    for (const auto& [name, bytes] : after) held.insert(bytes);
    for (const auto& [name, bytes] : before) {
        if (name == "LIST.TXT") {
            ASSERT_TRUE(after.count(name)) << "the list is gone";
            EXPECT_EQ(after.at(name).substr(0, bytes.size()), bytes) << "the list lost a line";
        } else {
            EXPECT_TRUE(held.count(bytes)) << "the content of " << name << " is lost";
        }
    }
}

void make_read_only(const fs::path& p) {
    using fs::perms;
    fs::permissions(p, perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                           perms::others_read | perms::others_exec);
}

TEST(Faults, DiskFullMidFileKeepsTheOlderDirectory) {
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    dir.write("PROCOMM.DIR", "the directory of last year");
    const auto before = contents(dir);
    const Result r = run_ringup_with_file_limit(dir, {"LIST.TXT", "/o:P"}, 1000);
    EXPECT_EQ(r.err, banner() + " BBS List to Procomm 2.4.3 Import\n"
                                " ERROR : Disk (full) Write on PROCOMM.DIR\n File too large\n");
    EXPECT_EQ(r.status, 1);
    // The half-written file never took the name, and nothing of it is left.
    EXPECT_EQ(contents(dir), before);
}

TEST(Faults, DiskFullWhileExportAppends) {
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    ASSERT_EQ(run_ringup(dir, {"LIST.TXT", "/o:M"}).status, 0);
    const auto before = contents(dir);
    const Result r = run_ringup_with_file_limit(dir, {"LIST.TXT", "/o:M", "/x"}, list.size() + 10);
    EXPECT_EQ(r.err, banner() + " Telemate 3.01 to BBS List Export\n ERROR : Disk (full) Write on LIST.TXT\n File too large\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(contents(dir), before);  // the lines that did fit were taken back
}

TEST(Faults, FolderWhereNothingMayBeCreated) {
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    fs::create_directory(dir / "RO");
    dir.write("RO/TM.FON", "old directory");
    dir.write("RO/TM.MEM", "1:old memo\r\n");
    make_read_only(dir / "RO");
    const auto before = contents(dir);
    const Result r = run_ringup_unprivileged(dir, {"LIST.TXT", "/o:M", "/s:RO"});
    EXPECT_EQ(r.err, banner() + " BBS List to Telemate 3.01 Import\n"
                                " ERROR : Disk (protected or full) Open on RO/TM.FON\n Permission denied\n");
    EXPECT_EQ(r.status, 1);
    expect_nothing_lost(before, dir);
    EXPECT_EQ(contents(dir), before);
}

// TM.FON is gone but its TM.MEM stays in a folder that refuses every change: the run stops before
// anything is made, and the memo keeps its name.
TEST(Faults, SecondaryFileThatCannotBeMoved) {
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    fs::create_directory(dir / "RO");
    dir.write("RO/TM.MEM", "1:the only copy of a memo\r\n");
    make_read_only(dir / "RO");
    const auto before = contents(dir);
    const Result r = run_ringup_unprivileged(dir, {"LIST.TXT", "/o:M", "/s:RO"});
    EXPECT_EQ(r.err, banner() + " BBS List to Telemate 3.01 Import\n"
                                " ERROR : Disk (protected or full) Open on RO/TM.FON\n Permission denied\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(contents(dir), before);
}

TEST(Faults, AllShortBackupNamesTaken) {
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    for (const std::string& name : backup_names("TELIX", ".FON")) dir.write(name, "backup " + name);
    dir.write("TELIX.FON", "current");
    auto expected = contents(dir);
    expected.erase("TELIX.FON");
    expected["T1000.FON"] = "current";
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:T"});
    EXPECT_NE(r.err.find(" BBS List to Telix 3.15 Import\n TELIX.FON, renamed to T1000.FON\n"), std::string::npos);
    EXPECT_EQ(r.status, 0);
    auto after = contents(dir);
    after.erase("TELIX.FON");
    EXPECT_EQ(after, expected);
}

TEST(Faults, ListThatCannotBeRead) {
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    fs::permissions(dir / "LIST.TXT", fs::perms::none);
    const Result r = run_ringup_unprivileged(dir, {"LIST.TXT", "/o:P"});
    EXPECT_EQ(r.err, banner() + help() + " ERROR : File Open on LIST.TXT\n Permission denied\n");
    EXPECT_EQ(r.status, 1);
    fs::permissions(dir / "LIST.TXT", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(dir.read("LIST.TXT"), list);
    EXPECT_FALSE(dir.has("PROCOMM.DIR"));
}

// A list that may be read but not written serves an import; an export, which must append, is refused.
TEST(Faults, ListThatCannotBeWritten) {
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    fs::permissions(dir / "LIST.TXT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir.path(), fs::perms::all);  // the directory file may be created, the list not written
    Result r = run_ringup_unprivileged(dir, {"LIST.TXT", "/o:P"});
    EXPECT_EQ(r.err, banner() + " BBS List to Procomm 2.4.3 Import\n  3 entries in 100 records for PROCOMM.DIR\n"
                                " Normal completion.\n");
    EXPECT_EQ(r.status, 0);
    r = run_ringup_unprivileged(dir, {"LIST.TXT", "/o:P", "/x"});
    EXPECT_EQ(r.err, banner() + help() + " ERROR : File Open on LIST.TXT\n Permission denied\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.read("LIST.TXT"), list);
}

TEST(Faults, DirectoryFileForExportIsAFolderOrUnreadable) {
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    fs::create_directory(dir / "TELIX.FON");
    Result r = run_ringup(dir, {"LIST.TXT", "/o:T", "/x"});
    EXPECT_EQ(r.err, banner() + " Telix 3.15 to BBS List Export\n ERROR : File read-open on  TELIX.FON\n Is a directory\n");
    EXPECT_EQ(r.status, 1);

    // A FIFO or a device is no directory file either: refused at the open, never read from.
    ASSERT_EQ(::mkfifo((dir / "COMMO.FON").c_str(), 0600), 0);
    r = run_ringup(dir, {"LIST.TXT", "/o:F", "/x"});
    EXPECT_EQ(r.err, banner() + " Commo 5.0 to BBS List Export\n ERROR : File read-open on  COMMO.FON\n Not an ordinary file\n");
    EXPECT_EQ(r.status, 1);

    dir.write("PROCOMM.DIR", std::string(6150, '.'));
    fs::permissions(dir / "PROCOMM.DIR", fs::perms::none);
    fs::permissions(dir / "LIST.TXT", fs::perms::all);
    r = run_ringup_unprivileged(dir, {"LIST.TXT", "/o:P", "/x"});
    EXPECT_EQ(r.err, banner() + " Procomm 2.4.3 to BBS List Export\n ERROR : File read-open on  PROCOMM.DIR\n Permission denied\n");
    EXPECT_EQ(r.status, 1);
    fs::permissions(dir / "LIST.TXT", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(dir.read("LIST.TXT"), list);
}

// A list or an exchange code file that is a FIFO is refused at the open, never waited on: opened for
// update, a FIFO would be its own writer and its reads would never come to an end.
TEST(Faults, ListOrExchangeCodeFileThatIsNoOrdinaryFile) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "FIFO.TXT").c_str(), 0600), 0);
    Result r = run_ringup(dir, {"FIFO.TXT", "/o:T"});
    EXPECT_EQ(r.err, banner() + help() + " ERROR : File Open on FIFO.TXT\n Not an ordinary file\n");
    EXPECT_EQ(r.status, 1);

    dir.write("LIST.TXT", list);
    ASSERT_EQ(::mkfifo((dir / "LDAREA.404").c_str(), 0600), 0);
    r = run_ringup(dir, {"LIST.TXT", "/o:T", "/l:404"});
    EXPECT_EQ(r.err, banner() + " Only a WARNING : Exchange code file not found for : 404.\n"
                                " BBS List to Telix 3.15 Import\n  3 entries in 4 records for TELIX.FON\n"
                                " Normal completion.\n");
    EXPECT_EQ(r.status, 0);
}

// Memory that runs out in the middle of a run ends it as any fault does: a message, status 1, the
// older file kept and nothing left under a temporary name.
TEST(Faults, MemoryThatRunsOutMidRun) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under a limit of the address space";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under a limit of the address space";
#endif
#endif
    ScratchDir dir;
    // The least address space in which the program starts at all, to within 256 KiB.
    std::uint64_t low = 1, high = 1024;  // in steps of 256 KiB
    while (low < high) {
        const std::uint64_t mid = (low + high) / 2;
        if (run_ringup_with_memory_limit(dir, {"--version"}, mid << 18).status == 0)
            high = mid;
        else
            low = mid + 1;
    }
    ASSERT_LT(low, 1024u) << "the program does not start under any limit tried";

    // A SyncTERM list keeps every name it gave out, so a long list needs memory as it goes.
    std::string bytes = "Boards\n|N20                |#12         |P4\n";
    char line[64];
    for (int i = 0; i < 200'000; ++i) {
        std::snprintf(line, sizeof line, "Board %-14d555-%04d     9 EZ\n", i, i % 10000);
        bytes += line;
    }
    dir.write("LIST.TXT", bytes);
    dir.write("SYNCTERM.LST", "the older list\n");

    const Result r = run_ringup_with_memory_limit(dir, {"LIST.TXT", "/o:S"}, (low << 18) + (4u << 20));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(" BBS List to SyncTERM list Import\n"), std::string::npos) << "the run never began: " << r.err;
    EXPECT_TRUE(r.err.ends_with(" ERROR : Not enough memory\n")) << r.err;
    EXPECT_EQ(dir.read("SYNCTERM.LST"), "the older list\n");
    EXPECT_EQ(dir.listing().size(), 2u) << "something was left behind";
}

}  // namespace
}  // namespace ringup::test
