// Numbered backups: an existing directory file, and its secondary file, are never overwritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "engine/test_row.hpp"
#include "support/backup_names.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

using Listing = std::map<std::string, std::uintmax_t>;

// One entry: a run with none leaves every file as it is.
const std::string one_entry = "|N10      |#10\nAlpha     555-1212\n";

std::string import_begins() { return banner() + " BBS List to Procomm 2.4.3 Import\n"; }
const std::string import_ends = "  1 entries in 100 records for PROCOMM.DIR\n Normal completion.\n";

TEST(Backup, NumberingGoesPastExistingBackups) {
    ScratchDir dir;
    dir.write("LIST.TXT", one_entry);
    dir.write("PROCOMM.DIR", "current");
    dir.write("PROCOM1.DIR", "first");
    dir.write("PROCOM2.DIR", "second");
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:P"});
    EXPECT_EQ(r.err, import_begins() + " PROCOMM.DIR, renamed to PROCOM3.DIR\n" + import_ends);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.listing(), (Listing{{"LIST.TXT", one_entry.size()},
                                      {"PROCOMM.DIR", 6150},
                                      {"PROCOM1.DIR", 5},
                                      {"PROCOM2.DIR", 6},
                                      {"PROCOM3.DIR", 7}}));
    EXPECT_EQ(dir.read("PROCOM3.DIR"), "current");
}


TEST(Backup, AfterNineComesTheAtSign) {
    ScratchDir dir;
    dir.write("LIST.TXT", one_entry);
    dir.write("PROCOMM.DIR", "current");
    for (char c : backup_characters.substr(0, 9)) dir.write(std::string("PROCOM") + c + ".DIR", "old");
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:P"});
    EXPECT_EQ(r.err, import_begins() + " PROCOMM.DIR, renamed to PROCOM@.DIR\n" + import_ends);
    EXPECT_EQ(dir.read("PROCOM@.DIR"), "current");
}

// Past the last character come two digits, then three: a hundred files of one run all get a name.
TEST(Backup, AfterTheLastCharacterComeDigits) {
    ScratchDir dir;
    dir.write("LIST.TXT", one_entry);
    for (char c : backup_characters) dir.write(std::string("PROCOM") + c + ".DIR", "old");
    dir.write("PROCOMM.DIR", "current");  // M is among the characters
    Result r = run_ringup(dir, {"LIST.TXT", "/o:P"});
    EXPECT_EQ(r.err, import_begins() + " PROCOMM.DIR, renamed to PROCO10.DIR\n" + import_ends);
    EXPECT_EQ(dir.read("PROCO10.DIR"), "current");

    for (int n = 11; n <= 99; ++n) dir.write("PROCO" + std::to_string(n) + ".DIR", "old");
    r = run_ringup(dir, {"LIST.TXT", "/o:P"});
    EXPECT_EQ(r.err, import_begins() + " PROCOMM.DIR, renamed to PROC100.DIR\n" + import_ends);
}

// Past the names of three digits come four, still in the same place, and no older file is touched.
TEST(Backup, AfterThreeDigitsComeFour) {
    ScratchDir dir;
    dir.write("LIST.TXT", one_entry);
    // M among them gives the name itself, which is taken all the same.
    for (const std::string& name : backup_names("PROCOMM", ".DIR")) dir.write(name, "old");
    dir.write("PROCOMM.DIR", "current");
    const Listing before = dir.listing();
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:P"});
    EXPECT_EQ(r.err, import_begins() + " PROCOMM.DIR, renamed to PRO1000.DIR\n" + import_ends);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("PRO1000.DIR"), "current");
    for (const auto& [name, size] : before) {
        if (name != "PROCOMM.DIR") {
            EXPECT_EQ(dir.listing().at(name), size) << name;
        }
    }
}

// A name that differs only in case is the same file to DOS: it is moved, and it takes a number. It
// is the user's file: the new one takes its name, and the backup its case.
TEST(Backup, NamesDifferingOnlyInCaseCount) {
    ScratchDir dir;
    dir.write("LIST.TXT", one_entry);
    dir.write("procomm.dir", "current");
    dir.write("procom1.dir", "first");
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:P"});
    EXPECT_EQ(r.err, import_begins() + " procomm.dir, renamed to procom2.dir\n" +
                         "  1 entries in 100 records for procomm.dir\n Normal completion.\n");
    EXPECT_EQ(dir.listing(),
              (Listing{{"LIST.TXT", one_entry.size()}, {"procomm.dir", 6150}, {"procom1.dir", 5}, {"procom2.dir", 7}}));
}

TEST(Backup, OnlyOrdinaryFilesAreMoved) {
    ScratchDir dir;
    dir.write("LIST.TXT", one_entry);
    std::filesystem::create_directory(dir / "PROCOMM.DIR");
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:P"});
    EXPECT_EQ(r.err, import_begins() + " ERROR : Disk (protected or full) Open on PROCOMM.DIR\n Is a directory\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.listing(), (Listing{{"LIST.TXT", one_entry.size()}, {"PROCOMM.DIR", 0}}));
}

// A folder where nothing may be renamed is one where nothing may be created either: the new file
// is refused first, and the older one stays where it is.
TEST(Backup, FailedRenameIsReportedAtOnce) {
    ScratchDir dir;
    dir.write("LIST.TXT", one_entry);
    std::filesystem::create_directory(dir / "SUB");
    dir.write("SUB/PROCOMM.DIR", "current");
    using std::filesystem::perms;
    std::filesystem::permissions(dir / "SUB", perms::owner_read | perms::owner_exec | perms::group_read |
                                                  perms::group_exec | perms::others_read | perms::others_exec);
    const Result r = run_ringup_unprivileged(dir, {"LIST.TXT", "/o:P", "/s:SUB"});
    EXPECT_EQ(r.err, import_begins() + " ERROR : Disk (protected or full) Open on SUB/PROCOMM.DIR\n Permission denied\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.read("SUB/PROCOMM.DIR"), "current");
}

// ---- The secondary file, through the engine with a row that has one (TEST.DIR and TEST.MEM).

const std::string list_with_i = "|#8       |I8\n501\n";

TEST(Backup, SecondaryFileTakesTheSameCharacter) {
    EngineRun e(test_row_with_secondary(), list_with_i);
    e.dir.write("TEST.DIR", "directory");
    e.dir.write("TEST.MEM", "1:memo\r\n");
    e.dir.write("TES1.MEM", "older memo");  // 1 is free for the directory file alone: both take 2
    EXPECT_EQ(e.import(), "");
    const std::string p = e.prefix();
    EXPECT_EQ(e.err.str(), " BBS List to Test 1.0 Import\n " + p + "TEST.DIR, renamed to " + p + "TES2.DIR\n" +
                               "  1 entries in 5 records for TEST.DIR\n");
    EXPECT_EQ(e.dir.listing(), (Listing{{"LIST.TXT", list_with_i.size()},
                                        {"TEST.DIR", 24},
                                        {"TEST.MEM", 7},
                                        {"TES1.MEM", 10},
                                        {"TES2.DIR", 9},
                                        {"TES2.MEM", 8}}));
    EXPECT_EQ(e.dir.read("TES2.MEM"), "1:memo\r\n");
}

TEST(Backup, SecondaryFileAloneIsMovedWithItsOwnLine) {
    EngineRun e(test_row_with_secondary(), list_with_i);
    e.dir.write("TEST.MEM", "1:memo\r\n");
    e.dir.write("TES1.DIR", "older directory");
    EXPECT_EQ(e.import(), "");
    const std::string p = e.prefix();
    EXPECT_EQ(e.err.str(), " BBS List to Test 1.0 Import\n " + p + "TEST.MEM, renamed to " + p + "TES2.MEM\n" +
                               "  1 entries in 5 records for TEST.DIR\n");
    EXPECT_EQ(e.dir.listing(), (Listing{{"LIST.TXT", list_with_i.size()},
                                        {"TEST.DIR", 24},
                                        {"TEST.MEM", 7},
                                        {"TES1.DIR", 15},
                                        {"TES2.MEM", 8}}));
}

// Without an I field the secondary file is not written, but the old one still goes with its
// directory: left behind, its memos would belong to the new boards.
TEST(Backup, SecondaryFileMovesEvenWhenTheListHasNoIField) {
    EngineRun e(test_row_with_secondary(), "|#8       |N8\n501\n");
    e.dir.write("TEST.DIR", "directory");
    e.dir.write("TEST.MEM", "1:memo\r\n");
    EXPECT_EQ(e.import(), "");
    EXPECT_EQ(e.dir.listing(), (Listing{{"LIST.TXT", 18}, {"TEST.DIR", 24}, {"TES1.DIR", 9}, {"TES1.MEM", 8}}));
}

// A mark free for one name alone is passed over; four digits take the whole base name.
TEST(Backup, MarkFreeForBothOrNone) {
    EngineRun e(test_row_with_secondary(), list_with_i);
    // Every mark up to three digits is taken for one of the two names.
    const auto dirs = backup_names("TEST", ".DIR");
    const auto mems = backup_names("TEST", ".MEM");
    for (std::size_t i = 0; i < dirs.size(); ++i) e.dir.write(i % 2 ? dirs[i] : mems[i], "x");
    e.dir.write("TEST.DIR", "directory");
    e.dir.write("TEST.MEM", "1:memo\r\n");
    EXPECT_EQ(e.import(), "");
    EXPECT_EQ(e.dir.read("1000.DIR"), "directory");
    EXPECT_EQ(e.dir.read("1000.MEM"), "1:memo\r\n");
}

// Telemate's row: TM.FON and TM.MEM move together, T1.MEM being taken.
TEST(Backup, TelemateFilesMoveAsAPair) {
    ScratchDir dir;
    dir.write("LIST.TXT", "|N20                |#12         |I20\nAlpha               555-1212     first memo\n");
    dir.write("TM.FON", "old directory");
    dir.write("TM.MEM", "1:old memo\r\n");
    dir.write("T1.MEM", "older memo");
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:M"});
    const std::string begins = banner() + " BBS List to Telemate 3.01 Import\n TM.FON, renamed to T2.FON\n";
    EXPECT_EQ(r.err.substr(0, begins.size()), begins);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("T2.FON"), "old directory");
    EXPECT_EQ(dir.read("T2.MEM"), "1:old memo\r\n");
    EXPECT_EQ(dir.read("T1.MEM"), "older memo");
    EXPECT_TRUE(dir.has("TM.FON"));
    EXPECT_TRUE(dir.has("TM.MEM"));
    EXPECT_FALSE(dir.has("T1.FON"));
}

}  // namespace
}  // namespace ringup::test
