// Runs that could lose, mix or misplace a file: links, backup names in short names and other folders,
// long lines, counts past 16 bits, the TM.MEM that belongs to its TM.FON, bytes that would drive the
// terminal. Each goes through the built program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch.hpp"

namespace ringup::test {
namespace {

namespace fs = std::filesystem;

const std::string list =
    "Boards\n"
    "|N20                |#12         |P4  |I20\n"
    "Alpha BBS           555-0101     9 EZ first memo\n"
    "Beta Board          555-0102     2    second memo\n";

// A dangling link, a link to a file and a link to a folder are each an existing file: the link itself
// goes to the backup name, and the new file is an ordinary one that never writes through it.
TEST(Links, AreMovedAsThemselvesAndNeverWrittenThrough) {
    for (const std::string target : {"../out/newfile", "../out/file", "../out"}) {
        SCOPED_TRACE(target);
        ScratchDir dir;
        fs::create_directories(dir / "here");
        fs::create_directories(dir / "out");
        dir.write("out/file", "someone else's file");
        dir.write("here/LIST.TXT", list);
        fs::create_symlink(target, dir / "here/TELIX.FON");
        fs::create_symlink(target, dir / "here/TM.MEM");

        for (const std::string type : {"/o:T", "/o:M"}) {
            SCOPED_TRACE(type);
            const Result r = run_program(RINGUP_PROGRAM, dir / "here", {"LIST.TXT", type});
            EXPECT_EQ(r.status, 0) << r.err;
        }
        EXPECT_TRUE(fs::is_symlink(dir / "here/TELI1.FON"));
        EXPECT_EQ(fs::read_symlink(dir / "here/TELI1.FON"), target);
        EXPECT_TRUE(fs::is_symlink(dir / "here/T1.MEM"));
        EXPECT_FALSE(fs::is_symlink(dir / "here/TELIX.FON"));
        EXPECT_TRUE(fs::is_regular_file(dir / "here/TELIX.FON"));
        EXPECT_TRUE(fs::is_regular_file(dir / "here/TM.MEM"));
        EXPECT_FALSE(fs::exists(dir / "out/newfile"));
        EXPECT_EQ(dir.read("out/file"), "someone else's file");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 1);
    }
}

// A mark that does not fit before its place in a short name takes the characters up to it; the
// folder named with /s: and the extension are never touched.
TEST(BackupNames, StayInTheirOwnNameAndFolder) {
    constexpr struct {
        const char* type;
        const char* name;
        const char* single;    // the name of the first backup
        const char* two_digit; // once every single character is taken
    } cases[] = {
        {"/o:K", "K9X.P", "19X.P", "109X.P"},
        {"/o:G", "GT.DIR", "G1.DIR", "10.DIR"},
        {"/o:M", "TM.FON", "T1.FON", "10.FON"},
    };
    constexpr std::string_view characters = "123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`{}~";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        fs::create_directories(dir / "term");
        dir.write("LIST.TXT", list);
        dir.write(std::string("term/") + c.name, "current");
        Result r = run_ringup(dir, {"LIST.TXT", c.type, "/s:term"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(dir.read(std::string("term/") + c.single), "current");

        // Every single-character name taken, for TM.MEM as well: the next is a number in the name.
        const std::string name = c.name;
        const std::size_t at = name.size() >= 5 ? name.size() - 5 : 0;
        for (const char m : characters) {
            for (const std::string& ext : {name.substr(name.find('.')), std::string(".MEM")}) {
                std::string taken = name.substr(0, name.find('.')) + ext;
                taken[at] = m;
                if (!dir.has("term/" + taken)) dir.write("term/" + taken, "older");
            }
        }
        dir.write(std::string("term/") + c.name, "newer");
        r = run_ringup(dir, {"LIST.TXT", c.type, "/s:term"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(dir.read(std::string("term/") + c.two_digit), "newer");
        // Nothing but the list beside the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
    }
}

TEST(BackupNames, TelemateMemosGoWithTheirDirectoryWithoutAnIField) {
    ScratchDir dir;
    dir.write("LIST.TXT", "|N20                |#12\nAlpha BBS           555-0101\n");
    dir.write("TM.FON", "old directory");
    dir.write("TM.MEM", "1:old memo\r\n");
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:M"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("T1.FON"), "old directory");
    EXPECT_EQ(dir.read("T1.MEM"), "1:old memo\r\n");
    EXPECT_FALSE(dir.has("TM.MEM"));  // the new directory has no memos

    // An export of the backup reads the memos of the same name.
    dir.write("BACK.TXT", "|N20                |#12         |I20\n");
    dir.write("T1.FON", dir.read("TM.FON"));
    dir.write("TM.MEM", "1:not this one\r\n");
    ASSERT_EQ(run_ringup(dir, {"BACK.TXT", "/o:M", "/x:T1"}).status, 0);
    EXPECT_NE(dir.read("BACK.TXT").find("old memo"), std::string::npos);
    EXPECT_EQ(dir.read("BACK.TXT").find("not this one"), std::string::npos);
}

TEST(SupportPath, EmptyMeansTheCurrentFolder) {
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:T", "/s:"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(dir.has("TELIX.FON"));
    EXPECT_NE(r.err.find("records for TELIX.FON\n"), std::string::npos);
}

// What follows the fields on a long line is passed over, never read as lines of its own.
TEST(LongLines, AreOneLineEach) {
    ScratchDir dir;
    std::string entry = "Long Note BBS       555-0101     9 EZ ";
    entry += std::string(280 - entry.size(), 'x') + "55 0101 0102 0103" + std::string(10, 'y');
    std::string huge = "Huge Line BBS       555-0202     2    " + std::string(1'000'000, ' ');
    for (std::size_t i = 300; i < huge.size(); i += 255) huge[i] = '7';
    dir.write("LIST.TXT", "|N20                |#12         |P4\n" + entry + "\n" + huge + "\r\n");
    Result r = run_ringup(dir, {"LIST.TXT", "/o:F"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("  2 entries in"), std::string::npos) << r.err;

    // A memo line of any length pairs with one record, and the next line with the next.
    dir.write("BACK.TXT", "|N20                |#12         |I20\n");
    dir.write("TM.MEM", "1:" + std::string(100'000, 'm') + "\r\n2:second\r\n");
    ASSERT_EQ(run_ringup(dir, {"LIST.TXT", "/o:M"}).status, 0);
    dir.write("TM.MEM", "1:" + std::string(100'000, 'm') + "\r\n2:second\r\n");
    r = run_ringup(dir, {"BACK.TXT", "/o:M", "/x"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string back = dir.read("BACK.TXT");
    EXPECT_NE(back.find("Huge Line BBS       555-0202     second"), std::string::npos) << back;
}

// Records past 65,535 are counted as themselves, and a Telix header's count still ends the entries.
TEST(Counts, DoNotWrapAtSixteenBits) {
    ScratchDir dir;
    dir.write("LIST.TXT", "|N20                |#12\nAlpha BBS           555-0101\n");
    ASSERT_EQ(run_ringup(dir, {"LIST.TXT", "/o:F"}).status, 0);
    const std::string commo = dir.read("COMMO.FON");
    ASSERT_FALSE(commo.empty());
    std::string many;
    for (int i = 0; i < 70'000; ++i) many += commo;
    dir.write("COMMO.FON", many);
    Result r = run_ringup(dir, {"LIST.TXT", "/o:F", "/x"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t records = many.size() / 82;
    EXPECT_NE(r.err.find(std::to_string(records) + " records appended."), std::string::npos) << r.err;

    ASSERT_EQ(run_ringup(dir, {"LIST.TXT", "/o:T"}).status, 0);
    std::string telix = dir.read("TELIX.FON");
    const std::string record = telix.substr(64, 86);
    for (int i = 0; i < 70'000; ++i) telix += record;
    dir.write("TELIX.FON", telix);
    r = run_ringup(dir, {"LIST.TXT", "/o:T", "/x"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("  1 entries out of 70002 records appended."), std::string::npos) << r.err;
}

// An argument echoed in a message shows control characters, never sends them to the terminal.
TEST(Messages, ShowControlCharactersVisibly) {
    ScratchDir dir;
    dir.write("LIST.TXT", "|#12\n|X\x1b[31m\rred\r\n");
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:T"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(" ERROR : Format specifier error |X^[[31m^Mred\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
}

// The system's reason follows every message about a file it refused, on a line of its own.
TEST(Messages, SayTheCause) {
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    Result r = run_ringup(dir, {"LIST.TXT", "/o:T", "/s:nosuchdir"});
    EXPECT_EQ(r.err, banner() + " BBS List to Telix 3.15 Import\n"
                                " ERROR : Disk (protected or full) Open on nosuchdir/TELIX.FON\n"
                                " No such file or directory\n");
    EXPECT_EQ(r.status, 1);
    r = run_ringup(dir, {"LIST.TXT", "/o:T", "/x"});
    EXPECT_EQ(r.err, banner() + " Telix 3.15 to BBS List Export\n ERROR : File read-open on  TELIX.FON\n"
                                " No such file or directory\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(dir.has("nosuchdir"));
}

}  // namespace
}  // namespace ringup::test
