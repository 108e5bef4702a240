// The import run: entries, area codes, filler records, overflow files, the secondary file, write failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/test_row.hpp"
#include "support/columns.hpp"
#include "support/file_limit.hpp"
#include "support/procomm_bytes.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

using Listing = std::map<std::string, std::uintmax_t>;
using Calls = std::vector<std::string>;

// Number at 0, name at 10: the test row's lists.
const std::string format_line = "|#8       |N8";

std::string list_of(std::initializer_list<std::string_view> lines) {
    std::string text = "A title line\n" + format_line + "\n";
    // The lines are given without line ends. A line passed with "\r" at its end thus becomes a CR
    // LF line, and since the text ends in "\n" a caller can append a last line that has none.
    for (std::string_view line : lines) (text += line) += '\n';
    return text;
}

TEST(ImportRun, HooksInOrderAndFillerRecordsUpToTheLimit) {
    EngineRun e(test_row(), list_of({"555-1212  Alpha", "555-3434  Beta"}));
    EXPECT_EQ(e.import(), "");
    // prep_record comes before every record, filler or not. The numbers after pad_record and
    // finish_file are the entries and the records written so far: two entries stand at 2 2, each
    // filler adds one to the second number, and the file is finished at 2 5, the row's limit.
    EXPECT_EQ(e.run->calls, (Calls{
                                "prep_header", "after_header",
                                "prep_record", "import 555-1212 [555-1212  Alpha]",
                                "prep_record", "import 555-3434 [555-3434  Beta]",
                                "prep_record", "pad_record 2 2",
                                "prep_record", "pad_record 2 3",
                                "prep_record", "pad_record 2 4",
                                "finish_file 2 5",
                            }));
    // A record takes the first four characters of the number, so both entries read "555-". Three
    // fillers of "~..." bring the file to five records.
    EXPECT_EQ(e.dir.read("TEST.DIR"), "HEAD555-555-~...~...~...");
    EXPECT_EQ(e.err.str(), " BBS List to Test 1.0 Import\n  2 entries in 5 records for TEST.DIR\n");
}

// pad_record may move the limit: it is read again before every filler record.
void limit_plus_six(Run& run) { run.entry_limit = std::int16_t(run.entry_count + 6); }
// Traced from limit 5 with two entries: the first filler lowers it to 4 and is record 3, the
// second lowers it to 3 and is record 4. Now 4 records are past the limit and the filling ends.
void lower_each_time(Run& run) { run.entry_limit = std::int16_t(run.entry_limit - 1); }

TEST(ImportRun, FillingFollowsTheLimitThatPadRecordSets) {
    // The record for which pad_record is called is still written, whatever the hook does to the
    // limit. Stopping at once therefore gives 3 records and not 2. limit_plus_six arrives at the
    // same 2 + 6 = 8 each time, because fillers do not raise entry_count.
    const struct {
        const char* what;
        void (*pad)(ringup::Run&);
        std::uintmax_t records;
        const char* summary;
    } cases[] = {
        {"stop_filling", stop_filling, 3, "  2 entries in 3 records for TEST.DIR\n"},
        {"raised past the table's limit", limit_plus_six, 8, "  2 entries in 8 records for TEST.DIR\n"},
        {"lowered before each record", lower_each_time, 4, "  2 entries in 4 records for TEST.DIR\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DirFormat row = test_row();
        // Only this hook of the copied row is exchanged; header, records and the starting limit of
        // 5 stay those of the test row.
        row.pad_record = c.pad;
        EngineRun e(row, list_of({"555-1212  Alpha", "555-3434  Beta"}));
        EXPECT_EQ(e.import(), "");
        // Four header bytes and four bytes for each record, so 8 records make 36 bytes.
        EXPECT_EQ(e.dir.read("TEST.DIR").size(), 4 + 4 * c.records);
        EXPECT_EQ(e.err.str(), " BBS List to Test 1.0 Import\n" + std::string(c.summary));
    }
}

// A finish_file hook completes the header once the entries are counted.
void count_in_header(ringup::Run& run) {
    // Every header byte becomes the digit of the count, "2222" for two entries. One digit has room
    // for counts up to 9, which the row's limit of 5 keeps to.
    for (std::byte& b : run.header()) b = std::byte('0' + run.entry_count);
    // Changing the bytes of run.header() does not reach the file by itself, since the first header
    // was written before the entries were counted.
    rewrite_header(run);
}

TEST(ImportRun, RewrittenHeaderReplacesTheFirstOneInPlace) {
    DirFormat row = test_row();
    row.finish_file = count_in_header;
    EngineRun e(row, list_of({"555-1212  Alpha", "555-3434  Beta"}));
    EXPECT_EQ(e.import(), "");
    // The new header covers exactly the old four bytes. A header added at the end, or a file cut
    // short by the step back to its start, would show in the records behind it.
    EXPECT_EQ(e.dir.read("TEST.DIR"), "2222555-555-~...~...~...");
}

TEST(ImportRun, OnlyLinesWithADigitInTheNumberColumnAreEntries) {
    // The digit has to be the first character of the column: " 555-1212" and "x555-1212" have
    // digits further on and are passed over. A line may be shorter than the column, as "5" is.
    EngineRun e(test_row(), list_of({
                                "",
                                "Notes about the list",
                                " 555-1212 a space in the column",
                                "x555-1212 a letter",
                                "5",
                                "0 is a digit",
                            }));
    EXPECT_EQ(e.import(), "");
    Calls imports;
    for (const std::string& c : e.run->calls)
        if (c.rfind("import", 0) == 0) imports.push_back(c);
    // The number is whatever the first eight columns hold, so "0 is a digit" gives "0 is a d". The
    // brackets hold the whole line.
    EXPECT_EQ(imports, (Calls{"import 5 [5]", "import 0 is a d [0 is a digit]"}));
}

TEST(ImportRun, AreaCodeLinesPrefixTheNumbersThatFollow) {
    // Each L line replaces the code before it. The key may be in either case, the code is the
    // digits found after it, whether in brackets or fewer than three, and a line without digits
    // takes the code away again: 555-0005 goes out as it stands.
    EngineRun e(test_row(), list_of({
                                "555-0001  no code yet",
                                "|L404",
                                "555-0002",
                                "|l (212) and more",
                                "555-0003",
                                "|L40",
                                "555-0004",
                                "|L no digits",
                                "555-0005",
                            }));
    EXPECT_EQ(e.import(), "");
    Calls imports;
    for (const std::string& c : e.run->calls)
        if (c.rfind("import", 0) == 0) imports.push_back(c.substr(0, c.find(' ', 7)));
    EXPECT_EQ(imports, (Calls{"import 555-0001", "import 404-555-0002", "import 212-555-0003", "import 40-555-0004",
                              "import 555-0005"}));
}

TEST(ImportRun, OtherKeyLinesEndTheRunWithTheHelpScreen) {
    // An entry stands before the bad line, so the run has already passed one good entry when it
    // ends. The message repeats the offending line in full.
    EngineRun e(test_row(), list_of({"555-0001", "|X404 here", "555-0002"}));
    EXPECT_EQ(e.import(), "[help] ERROR : Format specifier error |X404 here");
    // A run that ends early leaves no file, not even under a temporary name.
    e.run.reset();
    // The one file left is the list itself.
    EXPECT_EQ(e.dir.listing().size(), 1u);
}

TEST(ImportRun, FilterMaskPicksEntriesByTheirKeyWord) {
    Settings s;
    s.filter_mask = "H";
    // The mask is looked for anywhere in the K field: "9HZ" passes as "H" does, while "X" is left
    // out. The two that pass are followed by fillers as in any other import.
    EngineRun e(test_row(), "|#8       |K4\n555-0001  H\n555-0002  X\n555-0003  9HZ\n", s);
    EXPECT_EQ(e.import(), "");
    EXPECT_EQ(e.dir.read("TEST.DIR"), "HEAD555-555-~...~...~...");
    EXPECT_EQ(e.err.str(), " BBS List to Test 1.0 Import\n  2 entries in 5 records for TEST.DIR\n");
}

// The hook gets the line without its line end, and without anything more: a last line with no line end
// and a piece of a longer line keep their last character.
TEST(ImportRun, OnlyTheLineEndIsRemoved) {
    // The line is 310 characters long and is read in pieces of at most 255. The 55 left over begin
    // with "x" and so are no entry of their own; a filling of digits would make them one.
    const std::string long_line = "555-0003  " + std::string(300, 'x');
    // list_of adds the "\n" that turns the first line into a CR LF one. The last line is appended
    // outside it, so that the text ends without a line end.
    EngineRun e(test_row(), list_of({"555-0001  CRLF\r", long_line}) + "555-0002  9EX");
    EXPECT_EQ(e.import(), "");
    Calls lines;
    // From the bracket on, a call shows the line exactly as the hook got it, which is all this
    // test compares.
    for (const std::string& c : e.run->calls)
        if (c.rfind("import", 0) == 0) lines.push_back(c.substr(c.find('[')));
    EXPECT_EQ(lines, (Calls{"[555-0001  CRLF]", "[" + long_line.substr(0, 255) + "]", "[555-0002  9EX]"}));
}

TEST(ImportRun, FullFilesGoToBackupNamesAndTheListGoesOn) {
    // With five records to a file, eleven entries fill two files and put one entry into a third.
    const std::string list = list_of({"501", "502", "503", "504", "505", "506", "507", "508", "509", "510", "511"});
    EngineRun e(test_row(), list);
    EXPECT_EQ(e.import(), "");
    const std::string p = e.prefix();
    // A full file is reported at its renaming, with the path before both names. The last file
    // keeps its name and is reported by the name alone.
    EXPECT_EQ(e.err.str(), " BBS List to Test 1.0 Import\n"
                           "  5 entries in 5 records for  " + p + "TEST.DIR, renamed to " + p + "TES1.DIR\n"
                           "  5 entries in 5 records for  " + p + "TEST.DIR, renamed to " + p + "TES2.DIR\n"
                           "  1 entries in 5 records for TEST.DIR\n");
    EXPECT_EQ(e.dir.listing(), (Listing{{"LIST.TXT", list.size()}, {"TEST.DIR", 24}, {"TES1.DIR", 24}, {"TES2.DIR", 24}}));
    // The backup name puts a digit in place of the base's last letter, TEST becoming TES1. The
    // numbers follow the order of the list, so the oldest entries are in TES1.DIR and the last
    // ones under the plain name.
    EXPECT_EQ(e.dir.read("TES1.DIR"), "HEAD501.502.503.504.505.");
    EXPECT_EQ(e.dir.read("TES2.DIR"), "HEAD506.507.508.509.510.");
    EXPECT_EQ(e.dir.read("TEST.DIR"), "HEAD511.~...~...~...~...");
}

// A further file is begun only for an entry that goes into it.
TEST(ImportRun, ListThatFillsTheLastFileExactlyKeepsItsName) {
    const std::string list = list_of({"501", "502", "503", "504", "505", "506", "507", "508", "509", "510"});
    EngineRun e(test_row(), list);
    EXPECT_EQ(e.import(), "");
    const std::string p = e.prefix();
    EXPECT_EQ(e.err.str(), " BBS List to Test 1.0 Import\n"
                           "  5 entries in 5 records for  " + p + "TEST.DIR, renamed to " + p + "TES1.DIR\n"
                           "  5 entries in 5 records for TEST.DIR\n");
    // Eleven entries would need TES2.DIR; with ten its absence shows that a full file is renamed
    // only when a further entry comes.
    EXPECT_EQ(e.dir.listing(), (Listing{{"LIST.TXT", list.size()}, {"TEST.DIR", 24}, {"TES1.DIR", 24}}));
    EXPECT_EQ(e.dir.read("TES1.DIR"), "HEAD501.502.503.504.505.");
    EXPECT_EQ(e.dir.read("TEST.DIR"), "HEAD506.507.508.509.510.");
    // Neither full file had filler records, and no third one was begun.
    const Calls tail(e.run->calls.end() - 3, e.run->calls.end());
    // finish_file follows the last import directly, with no pad_record between them, and reports
    // five entries in five records.
    EXPECT_EQ(tail, (Calls{"prep_record", "import 510 [510]", "finish_file 5 5"}));
}

// Nothing to write: the files there stay as they are, the secondary file with them.
TEST(ImportRun, ListWithoutEntriesWritesNoFile) {
    Settings s;
    s.filter_mask = "Z";
    // Two lines fail for different reasons: "Notes" has no digit in the number column, and 501 has
    // a key word that the mask "Z" does not pass.
    EngineRun e(test_row_with_secondary(), "|#8       |K2|I8\nNotes\n501       H memo\n", s);
    e.dir.write("TEST.DIR", "directory");
    e.dir.write("TEST.MEM", "1:memo\r\n");
    EXPECT_EQ(e.import(), "");
    EXPECT_EQ(e.err.str(), " BBS List to Test 1.0 Import\n  No entries to write: TEST.DIR left as it is\n");
    // The sizes are those of the texts written above, 40, 9 and 8 bytes. Any backup or further
    // file would make the listing longer.
    EXPECT_EQ(e.dir.listing(), (Listing{{"LIST.TXT", 40}, {"TEST.DIR", 9}, {"TEST.MEM", 8}}));
    // The header hooks run before it is known whether an entry will come. Their work must not
    // touch the TEST.DIR that is already there.
    EXPECT_EQ(e.run->calls, (Calls{"prep_header", "after_header"}));
}

// ---- The secondary file, opened and closed with each directory file.

TEST(ImportRun, SecondaryFileHasALinePerEntryWhenTheListHasAnIField) {
    // Six entries are one more than a file holds, so the memo file has to change along with the
    // directory file. Entries with and without memo text are mixed.
    const std::string list = "|#8       |I8\n501       one\n502\n503       three\n504\n505\n506\n";
    EngineRun e(test_row_with_secondary(), list);
    EXPECT_EQ(e.import(), "");
    // Each entry gets a line, with or without memo text. The number is what the line holds in the
    // first eight columns: 501 comes with five blanks because text follows it, 502 without any
    // because its line ends there.
    const std::string first = "1:501     \r\n2:502\r\n3:503     \r\n4:504\r\n5:505\r\n";
    EXPECT_EQ(e.dir.read("TES1.MEM"), first);
    // The count starts again at 1 in the new file, as memo lines are numbered by the records of
    // their own directory. The four fillers behind 506 get no line.
    EXPECT_EQ(e.dir.read("TEST.MEM"), "1:506\r\n");
    // TEST.MEM is renamed to TES1.MEM when TEST.DIR becomes TES1.DIR, so a directory and its memos
    // keep matching names.
    EXPECT_EQ(e.dir.listing(), (Listing{{"LIST.TXT", list.size()}, {"TEST.DIR", 24}, {"TES1.DIR", 24},
                                        {"TEST.MEM", 7}, {"TES1.MEM", first.size()}}));
}

TEST(ImportRun, NoSecondaryFileWithoutAnIField) {
    EngineRun e(test_row_with_secondary(), "|#8       |N8\n501\n");
    EXPECT_EQ(e.import(), "");
    EXPECT_FALSE(e.run->memo_ready);
    EXPECT_EQ(e.dir.listing(), (Listing{{"LIST.TXT", 18}, {"TEST.DIR", 24}}));
}

// ---- Files that cannot be written, through the built program.

std::string procomm_list() {
    return "Three boards\n" + at_columns({{0, "|N25"}, {25, "|#15"}}) + "\n" +
           at_columns({{0, "Alpha"}, {25, "555-1212"}}) + "\n" + at_columns({{0, "Beta"}, {25, "555-3434"}}) + "\n" +
           at_columns({{0, "Gamma"}, {25, "555-5656"}}) + "\n";
}

std::string procomm_three() {
    using procomm_bytes::record;
    // The file the three boards must give, built apart from the engine: their records first, then
    // blank ones up to 100.
    return procomm_bytes::file(record("Alpha", "555-1212") + record("Beta", "555-3434") + record("Gamma", "555-5656"),
                               100);
}

TEST(ImportRun, ThreeEntriesMakeAFullProcommFile) {
    ScratchDir dir;
    dir.write("LIST.TXT", procomm_list());
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:P"});
    EXPECT_EQ(r.err, banner() + " BBS List to Procomm 2.4.3 Import\n"
                                "  3 entries in 100 records for PROCOMM.DIR\n"
                                " Normal completion.\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
    // The size is 150 + 100 * 60 = 6150. The listing also shows that neither an unfinished file
    // nor any other helper file is left when the run ends.
    EXPECT_EQ(dir.listing(), (Listing{{"LIST.TXT", procomm_list().size()}, {"PROCOMM.DIR", 6150}}));
    EXPECT_EQ(dir.read("PROCOMM.DIR"), procomm_three());
}

// No entry to write: every file there stays as it is, none is begun, and the run says so.
TEST(ImportRun, RunWithoutEntriesLeavesEveryFileAsItIs) {
    const std::string keyed = at_columns({{0, "|N25"}, {25, "|#15"}, {40, "|K4"}});
    const std::string with_memo = at_columns({{0, "|N20"}, {20, "|#12"}, {32, "|P4"}, {36, "|I20"}});
    // The map of files serves twice, to fill the folder and to check it afterwards. The third case
    // has an older directory and a backup, neither of which may move up to a new backup name when
    // there is nothing to write.
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string list;
        std::map<std::string, std::string> files;  // before the run and after it
        std::string_view product, name;
    } cases[] = {
        {"a list of notes", {"/o:P"}, "|N25 |#15\nNotes\n", {{"PROCOMM.DIR", "older directory"}},
         "Procomm 2.4.3", "PROCOMM.DIR"},
        {"no file there", {"/o:P"}, "|N25 |#15\n", {}, "Procomm 2.4.3", "PROCOMM.DIR"},
        {"a filter that passes none", {"/o:P", "/f:Z"},
         keyed + "\n" + at_columns({{0, "Alpha"}, {25, "555-1212"}, {40, "9"}}) + "\n",
         {{"PROCOMM.DIR", "older directory"}, {"PROCOM1.DIR", "oldest"}}, "Procomm 2.4.3", "PROCOMM.DIR"},
        {"memos too", {"/o:M", "/f:Z"},
         with_memo + "\n" + at_columns({{0, "Alpha"}, {20, "555-1212"}, {32, "9"}, {36, "memo"}}) + "\n",
         {{"TM.FON", "older directory"}, {"TM.MEM", "1:older memo\r\n"}}, "Telemate 3.01", "TM.FON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("LIST.TXT", c.list);
        Listing sizes{{"LIST.TXT", c.list.size()}};
        for (const auto& [name, bytes] : c.files) {
            dir.write(name, bytes);
            sizes[name] = bytes.size();
        }
        std::vector<std::string> args{"LIST.TXT"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = run_ringup(dir, args);
        EXPECT_EQ(r.err, banner() + " BBS List to " + std::string(c.product) + " Import\n"
                                    "  No entries to write: " + std::string(c.name) + " left as it is\n"
                                    " Normal completion.\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 0);
        // Sizes alone would miss a file rewritten at the same length, so the contents are compared
        // as well.
        EXPECT_EQ(dir.listing(), sizes);
        for (const auto& [name, bytes] : c.files) EXPECT_EQ(dir.read(name), bytes) << name;
    }
}

// Entries that fill a file exactly leave it under the terminal program's name: a further file is
// begun only for an entry that goes into it. Procomm fills a file with blank records up to 100,
// Telix ends it with one blank record.
TEST(ImportRun, FileFilledToTheLimitKeepsTheName) {
    // One file the run must leave. The numbers of its first and last entries prove both where the
    // list was split and which part took which name.
    struct File {
        std::string name;
        std::uintmax_t size;
        std::size_t last;  // the record of its last entry
        std::string first_number, last_number;
    };
    // Board i has the number 555-(1000 + i), so the 101st entry is 555-1101. Each type is tried at
    // its limit, one entry past it and at twice the limit. A full Telix file is 64 + 1000 * 86 =
    // 86064 bytes and has no blank record; with one entry it has one, 64 + 2 * 86 = 236.
    const struct {
        const char* type;
        std::size_t entries;
        std::string lines;  // after the first
        std::vector<File> files;
    } cases[] = {
        {"/o:P", 100, "  100 entries in 100 records for PROCOMM.DIR\n",
         {{"PROCOMM.DIR", 6150, 99, "555-1001", "555-1100"}}},
        {"/o:P", 101,
         "  100 entries in 100 records for  PROCOMM.DIR, renamed to PROCOM1.DIR\n"
         "  1 entries in 100 records for PROCOMM.DIR\n",
         {{"PROCOM1.DIR", 6150, 99, "555-1001", "555-1100"}, {"PROCOMM.DIR", 6150, 0, "555-1101", "555-1101"}}},
        {"/o:P", 200,
         "  100 entries in 100 records for  PROCOMM.DIR, renamed to PROCOM1.DIR\n"
         "  100 entries in 100 records for PROCOMM.DIR\n",
         {{"PROCOM1.DIR", 6150, 99, "555-1001", "555-1100"}, {"PROCOMM.DIR", 6150, 99, "555-1101", "555-1200"}}},
        {"/o:T", 1000, "  1000 entries in 1000 records for TELIX.FON\n",
         {{"TELIX.FON", 86064, 999, "555-1001", "555-2000"}}},
        {"/o:T", 1001,
         "  1000 entries in 1000 records for  TELIX.FON, renamed to TELI1.FON\n"
         "  1 entries in 2 records for TELIX.FON\n",
         {{"TELI1.FON", 86064, 999, "555-1001", "555-2000"}, {"TELIX.FON", 236, 0, "555-2001", "555-2001"}}},
        {"/o:T", 2000,
         "  1000 entries in 1000 records for  TELIX.FON, renamed to TELI1.FON\n"
         "  1000 entries in 1000 records for TELIX.FON\n",
         {{"TELI1.FON", 86064, 999, "555-1001", "555-2000"}, {"TELIX.FON", 86064, 999, "555-2001", "555-3000"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.entries));
        // Turning one side into a string_view compares the texts; two plain char pointers would be
        // compared by address.
        const bool procomm = c.type == std::string_view("/o:P");
        std::string list = at_columns({{0, "|N25"}, {25, "|#15"}}) + "\n";
        for (std::size_t i = 1; i <= c.entries; ++i)
            list += at_columns({{0, "Board"}, {25, "555-" + std::to_string(1000 + i)}}) + "\n";
        ScratchDir dir;
        dir.write("LIST.TXT", list);
        const Result r = run_ringup(dir, {"LIST.TXT", c.type});
        EXPECT_EQ(r.err, banner() + " BBS List to " + (procomm ? "Procomm 2.4.3" : "Telix 3.15") + " Import\n" +
                             c.lines + " Normal completion.\n");
        EXPECT_EQ(r.status, 0);
        Listing sizes{{"LIST.TXT", list.size()}};
        for (const File& f : c.files) sizes[f.name] = f.size;
        // The reads below rely on this: with a file missing or too short, cutting the number out
        // of it would fail with an exception and hide the real difference.
        ASSERT_EQ(dir.listing(), sizes);

        // Both keep the number at offset 25 of a record, after a header of 150 or 64 bytes.
        const std::size_t header = procomm ? 150 : 64, record = procomm ? 60 : 86;
        for (const File& f : c.files) {
            const std::string bytes = dir.read(f.name);
            EXPECT_EQ(bytes.substr(header + 25, 8), f.first_number) << f.name;
            // For the 100th Procomm record this is offset 150 + 99 * 60 + 25 = 6115, where the
            // eight characters of the number begin.
            EXPECT_EQ(bytes.substr(header + f.last * record + 25, 8), f.last_number) << f.name;
        }
    }
}

TEST(ImportRun, TwoHundredFiftyEntriesOverflowIntoThreeFiles) {
    using procomm_bytes::record;
    std::string list = at_columns({{0, "|N25"}, {25, "|#15"}}) + "\n";
    std::string files[3];
    for (int i = 1; i <= 250; ++i) {
        const std::string name = "Board " + std::to_string(i);
        const std::string number = "555-" + std::to_string(1000 + i);
        list += at_columns({{0, name}, {25, number}}) + "\n";
        // Whole-number division sorts the records by file: entries 1 to 100 go to files[0], 101 to
        // 200 to files[1] and 201 to 250 to files[2].
        files[(i - 1) / 100] += record(name, number);
    }
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    // This older file stands under the name the run needs. It must be kept and takes the first
    // backup name before the full files need theirs.
    dir.write("PROCOMM.DIR", "older directory");
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:P"});
    EXPECT_EQ(r.err, banner() + " BBS List to Procomm 2.4.3 Import\n"
                                " PROCOMM.DIR, renamed to PROCOM1.DIR\n"
                                "  100 entries in 100 records for  PROCOMM.DIR, renamed to PROCOM2.DIR\n"
                                "  100 entries in 100 records for  PROCOMM.DIR, renamed to PROCOM3.DIR\n"
                                "  50 entries in 100 records for PROCOMM.DIR\n"
                                " Normal completion.\n");
    EXPECT_EQ(r.status, 0);
    // PROCOM1.DIR is the older directory with its 15 bytes. As that name is taken, the full files
    // go on with 2 and 3.
    EXPECT_EQ(dir.listing(), (Listing{{"LIST.TXT", list.size()},
                                      {"PROCOMM.DIR", 6150},
                                      {"PROCOM1.DIR", 15},
                                      {"PROCOM2.DIR", 6150},
                                      {"PROCOM3.DIR", 6150}}));
    // In time order the files are PROCOM1, PROCOM2, PROCOM3 and then PROCOMM.DIR, which holds the
    // last 50 entries and 50 blank records.
    EXPECT_EQ(dir.read("PROCOM2.DIR"), procomm_bytes::file(files[0], 100));
    EXPECT_EQ(dir.read("PROCOM3.DIR"), procomm_bytes::file(files[1], 100));
    EXPECT_EQ(dir.read("PROCOMM.DIR"), procomm_bytes::file(files[2], 100));
}

// Unfinished files a killed run left, under the names this run's files take in any letter case:
// while this run holds the name's lock no live run can own one, so they go. Nothing else does.
TEST(ImportRun, UnfinishedFilesOfAKilledRunAreRemoved) {
    // A leftover is the name of one of the run's files, then ".ringup-unfinished-", a number, "-"
    // and a number, with nothing before or after. Each look-alike breaks this at one point: the
    // second number is missing or not a number, the first is missing, something stands before or
    // behind, or the name belongs to another file. TM.MEMO shows that the name must match whole,
    // not just at its start.
    const struct {
        const char* type;
        std::vector<std::string> leftovers;
        std::vector<std::string> look_alikes;
        std::string lines;  // from the removal to the summary
    } cases[] = {
        {"/o:P",
         {"PROCOMM.DIR.ringup-unfinished-4242-0", "procomm.dir.ringup-unfinished-17-12"},
         {"PROCOMM.DIR.ringup-unfinished-4242", "PROCOMM.DIR.ringup-unfinished-4242-x", "PROCOMM.DIR.ringup-unfinished--1",
          "PROCOMM.DIR.ringup-unfinished-1-0.bak", "XPROCOMM.DIR.ringup-unfinished-1-0", "TELIX.FON.ringup-unfinished-1-0"},
         "  Removed 2 unfinished files of an earlier run\n  3 entries in 100 records for PROCOMM.DIR\n"},
        // The memo file's too, whether or not this list has memos.
        {"/o:M",
         {"TM.MEM.ringup-unfinished-99-0"},
         {"TM.MEMO.ringup-unfinished-99-0"},
         "  Removed 1 unfinished file of an earlier run\n  3 entries in 100 records for TM.FON\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ScratchDir dir;
        dir.write("LIST.TXT", procomm_list());
        for (const std::string& name : c.leftovers) dir.write(name, "partial");
        // The listing expected at the end: the list, the look-alikes with the 4 bytes of "keep",
        // and the new directory. The leftovers are not entered, so one that survived would fail
        // the comparison.
        Listing after{{"LIST.TXT", procomm_list().size()}};
        for (const std::string& name : c.look_alikes) {
            dir.write(name, "keep");
            after[name] = 4;
        }
        const Result r = run_ringup(dir, {"LIST.TXT", c.type});
        const bool procomm = c.type == std::string_view("/o:P");
        EXPECT_EQ(r.err, banner() + " BBS List to " + (procomm ? "Procomm 2.4.3" : "Telemate 3.01") + " Import\n" +
                             c.lines + " Normal completion.\n");
        EXPECT_EQ(r.status, 0);
        // The directory is written as usual after the removal, at its full size for either type.
        // For /o:M no TM.MEM is expected, because this list has no memos.
        after[procomm ? "PROCOMM.DIR" : "TM.FON"] = procomm ? 6150 : 13100;
        EXPECT_EQ(dir.listing(), after);
    }
}

// A full disk may show at any write, or only when the buffered bytes reach it at the end: either way
// no part of the file ever takes the name.
TEST(ImportRun, FullDiskEndsTheRunAndLeavesNoPartOfTheFile) {
    // All three limits are below the 6150 bytes of the whole file. The first ends inside the
    // 150-byte header, the second among the records, and the third 150 bytes before the end.
    for (const std::uint64_t limit : {100u, 1000u, 6000u}) {
        SCOPED_TRACE(limit);
        ScratchDir dir;
        dir.write("LIST.TXT", procomm_list());
        const Result r = run_ringup_with_file_limit(dir, {"LIST.TXT", "/o:P"}, limit);
        EXPECT_EQ(r.err, banner() + " BBS List to Procomm 2.4.3 Import\n"
                                    " ERROR : Disk (full) Write on PROCOMM.DIR\n File too large\n");
        EXPECT_EQ(r.status, 1);
        // The unfinished file has to go too when the write fails, so that just the list remains.
        EXPECT_EQ(dir.listing(), (Listing{{"LIST.TXT", procomm_list().size()}}));
    }
}

// Not even root can create a file under a regular file.
TEST(ImportRun, PathThroughAFileCannotBeCreated) {
    ScratchDir dir;
    dir.write("LIST.TXT", procomm_list());
    dir.write("PLAIN", "a file, not a folder");
    // PLAIN is given as the folder to write to. The failure comes from the path itself and not
    // from permissions, so the result does not depend on who runs the test.
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:P", "/s:PLAIN"});
    EXPECT_EQ(r.err, banner() + " BBS List to Procomm 2.4.3 Import\n"
                                " ERROR : Disk (protected or full) Open on PLAIN/PROCOMM.DIR\n Not a directory\n");
    EXPECT_EQ(r.status, 1);
}

TEST(ImportRun, FolderWithoutWritePermission) {
    ScratchDir dir;
    dir.write("LIST.TXT", procomm_list());
    std::filesystem::create_directory(dir / "LOCKED");
    using std::filesystem::perms;
    // Everyone may read and enter the folder but no one may write to it, so looking at its names
    // works and creating a file in it is what fails.
    std::filesystem::permissions(dir / "LOCKED", perms::owner_read | perms::owner_exec | perms::group_read |
                                                     perms::group_exec | perms::others_read | perms::others_exec);
    // Root is not held back by permission bits, so the program has to run as an ordinary user for
    // the failure to appear.
    const Result r = run_ringup_unprivileged(dir, {"LIST.TXT", "/o:P", "/s:LOCKED"});
    EXPECT_EQ(r.err, banner() + " BBS List to Procomm 2.4.3 Import\n"
                                " ERROR : Disk (protected or full) Open on LOCKED/PROCOMM.DIR\n Permission denied\n");
    EXPECT_EQ(r.status, 1);
}

// Which lines are entries, and what a Telix record (number at offset 25, 17 bytes) gets of each: the
// area-code rules for phone numbers, an address as it stands without its scheme.
TEST(ImportRun, AddressesAreEntriesAndKeepTheirOwnForm) {
    ScratchDir dir;
    dir.write("LIST.TXT", "|N10      |#30\n"
                          "|L404\n"
                          "Quad      1.2.3.4:23\n"            // digits first, and an address
                          "Flowers   1-800-FLOWERS\n"         // a phone number with letters: the rules as ever
                          "Telnet    telnet://bbs.example.org\n"
                          "Word      Closed\n"
                          "Slash     N/A\n"
                          "Down      down\n"
                          "Bare      localhost:23\n");
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:T"});
    // Quad, Flowers and Telnet are entries. Closed, N/A, down and localhost:23 are not, although
    // the last one has a port. The fourth record is the blank one that ends a Telix file.
    EXPECT_EQ(r.err, banner() + " BBS List to Telix 3.15 Import\n  3 entries in 4 records for TELIX.FON\n"
                                " Normal completion.\n");
    const std::string file = dir.read("TELIX.FON");
    ASSERT_EQ(file.size(), 64u + 4 * 86);
    const auto number = [&](std::size_t record) {
        // The field is cut at its first zero byte. A number that filled all 17 bytes would have
        // none, and substr would then return the whole field.
        const std::string field = file.substr(64 + record * 86 + 25, 17);
        return field.substr(0, field.find('\0'));
    };
    // The code 404 is in force for this line as well, but an address does not get it, even one
    // that begins with a digit.
    EXPECT_EQ(number(0), "1.2.3.4:23");
    EXPECT_EQ(number(1), "404-1-800");  // the rules end a number at its last digit
    EXPECT_EQ(number(2), "bbs.example.org");

    // And back: the address as it stands, even with /l: (a short number would get the area code).
    dir.write("BACK.TXT", "|N10      |#30\n");
    // This exports the TELIX.FON written above into a new list, in the same folder.
    EXPECT_EQ(run_in_process(dir, {"BACK.TXT", "/o:T", "/x", "/l:404"}).status, 0);
    // The lines are filled with blanks to column 40, the end of the 30 wide number field that
    // starts at 10. The blank record adds no line, and 404-1-800 does not get the area code a
    // second time.
    EXPECT_EQ(dir.read("BACK.TXT"), "|N10      |#30\n"
                                    "Quad      1.2.3.4:23                    \n"
                                    "Flowers   404-1-800                     \n"
                                    "Telnet    bbs.example.org               \n");
}

}  // namespace
}  // namespace ringup::test
