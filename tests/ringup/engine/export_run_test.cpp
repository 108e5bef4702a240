// The export run: whole records only, the memo lines paired one ahead, lines appended at the list's end.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/runs.hpp"
#include "engine/test_row.hpp"
#include "support/columns.hpp"
#include "support/file_limit.hpp"
#include "support/procomm_bytes.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

using Calls = std::vector<std::string>;
using procomm_bytes::record;

TEST(ExportName, ReplacesTheBaseNameAndKeepsTheExtension) {
    constexpr struct {
        std::string_view table_name, export_name, result;
    } cases[] = {
        {"TELIX.FON", "NEW", "NEW.FON"},
        {"TM.MEM", "HOME", "HOME.MEM"},
        {"K9X.P", "LONGNAME", "LONGNAME.P"},
        {"PC-TALK4.DIR", "A", "A.DIR"},
        {"NODOT", "OTHER", "OTHER"},
        {"ARCHIVE.TAR.GZ", "X", "X.TAR.GZ"},  // only the part before the first dot
    };
    // The base name ends at the first dot, so TELIX.FON with NEW gives NEW.FON and ARCHIVE.TAR.GZ
    // with X keeps all of .TAR.GZ. A hyphen is an ordinary character of the base, and a name
    // without a dot is replaced whole, with no extension made up for it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table_name);
        // apply_export_name changes the string it is given, so each case works on its own copy and
        // the table's name stays intact.
        std::string name(c.table_name);
        apply_export_name(name, c.export_name);
        EXPECT_EQ(name, c.result);
    }
}

// ---- Records and memo lines, through the engine with the test row (4-byte header, 4-byte records).

std::vector<std::string> exports(const Calls& calls) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the very front, which makes this a
    // test for the prefix. Calls of the other hooks are dropped and the order of the export calls
    // is kept.
    for (const std::string& c : calls)
        if (c.rfind("export", 0) == 0) out.push_back(c);
    return out;
}

TEST(ExportRun, EveryWholeRecordAndNoShorterPiece) {
    EngineRun e(test_row(), "|#8\n");
    // After the 4 header bytes come 10 more: two whole records and the piece "cc", which must
    // neither reach the hook nor be counted.
    e.dir.write("TEST.DIR", "HEADaaaabbbbcc");
    EXPECT_EQ(e.export_(), "");
    EXPECT_EQ(exports(e.run->calls), (Calls{"export 1 aaaa", "export 2 bbbb"}));
    // The two numbers are counted apart. Both records reached the hook, as the calls above show,
    // yet 0 entries are reported.
    EXPECT_EQ(e.err.str(), " Test 1.0 to BBS List Export\n  0 entries out of 2 records appended.\n");
    EXPECT_EQ(text_of(e.run->header()), "HEAD");
}

// Three bytes cannot fill the 4-byte header. The run has to stop before any hook is called, hence
// the empty list of calls and not merely a list without exports.
TEST(ExportRun, FileShorterThanItsHeader) {
    EngineRun e(test_row(), "|#8\n");
    e.dir.write("TEST.DIR", "HEA");
    EXPECT_EQ(e.export_(), "  ERROR : File size on TEST.DIR");
    EXPECT_EQ(e.run->calls, Calls{});
}

TEST(ExportRun, DirectoryFileThatCannotBeRead) {
    EngineRun missing(test_row(), "|#8\n");
    EXPECT_EQ(missing.export_(), " ERROR : File read-open on  " + missing.prefix() + "TEST.DIR");

    // On POSIX systems a folder can be opened for reading and only the read itself fails. A folder
    // under the directory's name must still end in the same message as a missing file.
    EngineRun folder(test_row(), "|#8\n");
    std::filesystem::create_directory(folder.dir / "TEST.DIR");
    EXPECT_EQ(folder.export_(), " ERROR : File read-open on  " + folder.prefix() + "TEST.DIR");
}

// One memo file and the export calls it must lead to. Every case expects six calls, since the
// directory file is the same each time; a paired record shows its text in brackets, with a line
// end reduced to "\n".
struct MemoCase {
    const char* what;
    const char* memo_file;  // nullptr: no TEST.MEM at all
    std::vector<std::string> expected;
};

TEST(ExportRun, MemoLinesArePairedWithTheirRecords) {
    const MemoCase cases[] = {
        {"in order", "2:first text\n5:second text\r\n",
         {"export 1 rec1", "export 2 rec2 memo [first text\n]", "export 3 rec3", "export 4 rec4",
          "export 5 rec5 memo [second text\n]", "export 6 rec6"}},
        {"out of order: the lower line is never matched", "5:second\n2:first\n",
         {"export 1 rec1", "export 2 rec2", "export 3 rec3", "export 4 rec4", "export 5 rec5 memo [second\n]",
          "export 6 rec6"}},
        {"a repeated number stops the pairing", "1:a\n1:b\n3:c\n",
         {"export 1 rec1 memo [a\n]", "export 2 rec2", "export 3 rec3", "export 4 rec4", "export 5 rec5",
          "export 6 rec6"}},
        {"no colon: a number and no text; spaces and a sign before it", "  +3\n 4:x:y\n-6:z\n",
         {"export 1 rec1", "export 2 rec2", "export 3 rec3 memo []", "export 4 rec4 memo [x:y\n]", "export 5 rec5",
          "export 6 rec6"}},
        {"a last line without its line end", "6:end",
         {"export 1 rec1", "export 2 rec2", "export 3 rec3", "export 4 rec4", "export 5 rec5",
          "export 6 rec6 memo [end]"}},
        {"a number too long for any count", "99999999999999999999:big\n2:next\n",
         {"export 1 rec1", "export 2 rec2", "export 3 rec3", "export 4 rec4", "export 5 rec5", "export 6 rec6"}},
        {"an empty file", "",
         {"export 1 rec1", "export 2 rec2", "export 3 rec3", "export 4 rec4", "export 5 rec5", "export 6 rec6"}},
        {"no file", nullptr,
         {"export 1 rec1", "export 2 rec2", "export 3 rec3", "export 4 rec4", "export 5 rec5", "export 6 rec6"}},
    };
    for (const MemoCase& c : cases) {
        SCOPED_TRACE(c.what);
        EngineRun e(test_row_with_secondary(), "|#8       |I8\n");
        e.dir.write("TEST.DIR", "HEADrec1rec2rec3rec4rec5rec6");
        // A null pointer writes no file, while an empty string writes an empty one. Both must
        // export all six records without memos and without an error.
        if (c.memo_file) e.dir.write("TEST.MEM", c.memo_file);
        EXPECT_EQ(e.export_(), "");
        EXPECT_EQ(exports(e.run->calls), c.expected);
        // The flag must be down again after the run in every case, also where a held line found no
        // record.
        EXPECT_FALSE(e.run->memo_ready);
    }
}

TEST(ExportRun, NoMemoPairingWithoutAnIField) {
    EngineRun e(test_row_with_secondary(), "|#8       |N8\n");
    e.dir.write("TEST.DIR", "HEADrec1rec2");
    e.dir.write("TEST.MEM", "1:first\n2:second\n");
    EXPECT_EQ(e.export_(), "");
    EXPECT_EQ(exports(e.run->calls), (Calls{"export 1 rec1", "export 2 rec2"}));
}

// ---- Through the built program, with Procomm 2.4.3 files.

using Listing = std::map<std::string, std::uintmax_t>;

// The columns 0, 25, 40 and 45 are repeated in entry() and must be changed together with it. The
// width of the last field counts too: 45 + 10 gives the 55 of line_width.
const std::string format_line = at_columns({{0, "|N25"}, {25, "|#15"}, {40, "|P4"}, {45, "|F10"}});
const std::string list_head = "My boards\n" + format_line + "\n";

std::string entry(std::string_view name, std::string_view number, std::string_view codes, std::string_view script) {
    return at_columns({{0, name}, {25, number}, {40, codes}, {45, script}});
}

// Lines as export writes them: never shorter than the format line's last field, which ends at 54.
constexpr std::size_t line_width = 55;
std::string exported(std::string line) {
    // Taking the larger size keeps a longer line whole, where a plain resize to line_width would
    // cut it. A short line is filled with blanks to 55 characters, so with its line end it takes
    // 56 bytes.
    line.resize(std::max(line.size(), line_width), ' ');
    return line + "\n";
}

std::string three_records() {
    // The three differ so that each code shows in the list: 9600 with 'E' becomes "9 E", and 1200
    // with 'N' becomes "1" alone. three_lines below must follow any change here.
    return record("Alpha", "555-1212", "9600", 'E', "ALPHA.SLT") + record("Beta", "555-3434", "2400") +
           record("Gamma", "555-5656", "1200", 'N', "G");
}

// Beta's 2400 is the speed Procomm gives a board without one: the list gets it blank.
const std::string three_lines = exported(entry("Alpha", "555-1212", "9 E", "ALPHA.SLT")) +
                                exported(entry("Beta", "555-3434", "", "")) +
                                exported(entry("Gamma", "555-5656", "1", "G"));

TEST(ExportRun, ThreeEntriesAreAppendedAndTheFileIsLeftAlone) {
    ScratchDir dir;
    dir.write("LIST.TXT", list_head);
    // The file has room for 100 records and only three are filled. The blank ones count among the
    // 100 in the summary but add no line to the list.
    const std::string file = procomm_bytes::file(three_records(), 100);
    dir.write("PROCOMM.DIR", file);
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:P", "/x"});
    EXPECT_EQ(r.err, banner() + " Procomm 2.4.3 to BBS List Export\n"
                                "  3 entries out of 100 records appended.\n"
                                " Normal completion.\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("LIST.TXT"), list_head + three_lines);
    EXPECT_EQ(dir.read("PROCOMM.DIR"), file);
    // The sizes are 150 + 100 * 60 = 6150 for the directory and the old list plus three lines.
    // Comparing the whole listing also shows that the run left no other file behind.
    EXPECT_EQ(dir.listing(), (Listing{{"LIST.TXT", list_head.size() + three_lines.size()}, {"PROCOMM.DIR", 6150}}));
}

TEST(ExportRun, HalfARecordAtTheEndIsNotOne) {
    ScratchDir dir;
    dir.write("LIST.TXT", list_head);
    const std::string records = three_records();
    // The 150 bytes after the header hold Alpha and Beta, 60 bytes each, and the first 30 bytes of
    // Gamma.
    dir.write("PROCOMM.DIR", procomm_bytes::header + records.substr(0, 150));
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:P", "/x"});
    EXPECT_EQ(r.err, banner() + " Procomm 2.4.3 to BBS List Export\n"
                                "  2 entries out of 2 records appended.\n"
                                " Normal completion.\n");
    // Two lines of 55 characters with their line ends are 112 bytes, the part of three_lines that
    // stands for Alpha and Beta.
    EXPECT_EQ(dir.read("LIST.TXT"), list_head + three_lines.substr(0, 2 * (line_width + 1)));
}

TEST(ExportRun, FileShorterThanTheProcommHeaderAppendsNothing) {
    ScratchDir dir;
    dir.write("LIST.TXT", list_head);
    // One byte less than the 150 of the header, the longest file that must still be refused.
    dir.write("PROCOMM.DIR", procomm_bytes::header.substr(0, 149));
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:P", "/x"});
    EXPECT_EQ(r.err, banner() + " Procomm 2.4.3 to BBS List Export\n  ERROR : File size on PROCOMM.DIR\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.read("LIST.TXT"), list_head);
}

TEST(ExportRun, ExportNameReadsAnotherFileOfTheSameType) {
    ScratchDir dir;
    dir.write("LIST.TXT", list_head);
    // Both files exist and hold different boards, so reading the wrong one would show in the list.
    dir.write("NEW.DIR", procomm_bytes::file(record("New one", "555-7878"), 100));
    dir.write("PROCOMM.DIR", procomm_bytes::file(record("Default", "555-9090"), 100));

    // This run and the next share one process, so an export name kept in the program's state would
    // make the second run read NEW.DIR again.
    Result r = run_in_process(dir, {"LIST.TXT", "/o:P", "/x:NEW"});
    EXPECT_EQ(r.err, banner() + " Procomm 2.4.3 to BBS List Export\n"
                                "  1 entries out of 100 records appended.\n"
                                " Normal completion.\n");
    // The name given to one run is not left behind for the next.
    r = run_in_process(dir, {"LIST.TXT", "/o:P", "/x"});
    EXPECT_EQ(r.status, 0);
    // Exports add up: the second run's line follows the first one's.
    EXPECT_EQ(dir.read("LIST.TXT"), list_head + exported(entry("New one", "555-7878", "", "")) +
                                        exported(entry("Default", "555-9090", "", "")));

    r = run_ringup(dir, {"LIST.TXT", "/o:P", "/x:OTHER"});
    EXPECT_EQ(r.err, banner() + " Procomm 2.4.3 to BBS List Export\n ERROR : File read-open on  OTHER.DIR\n"
                                " No such file or directory\n");
    EXPECT_EQ(r.status, 1);
}

// The lines the list holds are never changed: one without its line end gets one before the first new line.
TEST(ExportRun, AppendedLinesFollowTheListsOwnLines) {
    constexpr struct {
        const char* what;
        const char* line_end;
        const char* last_line;
        const char* last_line_after;
    } cases[] = {
        {"LF list", "\n", "Last note\n", "Last note\n"},
        {"CR LF list", "\r\n", "Last note\r\n", "Last note\r\n"},
        {"last line without its end", "\n", "Last note", "Last note\n"},
        {"CR LF list, last line without its end", "\r\n", "Last note", "Last note\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        // The title and the format line carry the case's line end; the last line is added
        // separately because it may lack its own.
        const std::string head = "My boards" + std::string(c.line_end) + format_line + c.line_end;
        dir.write("LIST.TXT", head + c.last_line);
        dir.write("PROCOMM.DIR", procomm_bytes::file(record("Beta", "555-3434"), 1));
        const Result r = run_ringup(dir, {"LIST.TXT", "/o:P", "/x"});
        EXPECT_EQ(r.status, 0);
        std::string line = exported(entry("Beta", "555-3434", "", ""));
        // exported() ends a line with "\n". That one character is exchanged for the list's own
        // line end, which new lines must take over as well.
        line.replace(line.size() - 1, 1, c.line_end);
        EXPECT_EQ(dir.read("LIST.TXT"), head + c.last_line_after + line);
    }
}

TEST(ExportRun, FullDiskWhileAppending) {
    ScratchDir dir;
    dir.write("LIST.TXT", list_head);
    dir.write("PROCOMM.DIR", procomm_bytes::file(three_records(), 100));
    // The full disk is played by a limit on file size, hence the system's reason "File too large".
    // The 60 bytes allowed beyond the list hold the first new line of 56 bytes and 4 bytes of the
    // second, so the write fails with part of the export already in the file.
    const Result r = run_ringup_with_file_limit(dir, {"LIST.TXT", "/o:P", "/x"}, list_head.size() + 60);
    EXPECT_EQ(r.err, banner() + " Procomm 2.4.3 to BBS List Export\n ERROR : Disk (full) Write on LIST.TXT\n"
                                " File too large\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.read("LIST.TXT"), list_head);  // the lines that fitted are taken back
}

}  // namespace
}  // namespace ringup::test
