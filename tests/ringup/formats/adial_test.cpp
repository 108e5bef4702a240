// Adial: the three-digit entry count, 74-byte blank-padded records, the export limited by the count.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/files.hpp"
#include "support/columns.hpp"
#include "support/format_fixture.hpp"

namespace ringup::test {
namespace {

// Every field of the type, each column one wider than its record field.
const std::string format_line =
    at_columns({{0, "|N25"}, {25, "|D8"}, {34, "|Y6"}, {41, "|#16"}, {57, "|F13"}, {71, "|W13"}});
// The end of the last column: W starts at 71 and is 13 wide, so 71 + 13 = 84. A change to
// format_line's last column has to be made here too.
constexpr std::size_t extent = 84;

// The texts of one entry as views, so nothing is copied. Several tests pass temporaries, such as
// name24 + "X", which live until the end of the full expression; an Entry is therefore built
// inside the call that uses it and not kept.
struct Entry {
    std::string_view name, date, y, phone, script, w;
};

// Puts the texts at the same offsets as the fields in format_line; the two lists must change
// together. An empty text leaves its column blank.
std::string line_of(const Entry& e) {
    return at_columns({{0, e.name}, {25, e.date}, {34, e.y}, {41, e.phone}, {57, e.script}, {71, e.w}});
}

// The width is the whole line's, one past its last column, and not the length of the text.
std::string appended(std::string text, std::size_t width = extent) {
    return appended_line(text, width);
}

// The blank record from the layout table: '!', then blanks but for the date's slash.
const std::string blank = "!" + std::string(24, ' ') + "  /  " + std::string(5 + 15 + 12 + 12, ' ');

// Lays each text over the blank record at its field's offset. As many characters go as come, so
// the record stays 74 long, and an empty text leaves the blank value: a date of "" keeps the slash
// at offset 27. Nothing cuts a text that is too long; it would run into the next field, so callers
// pass texts already cut.
std::string record_of(const Entry& e) {
    std::string rec = blank;
    for (const auto& [offset, text] : {std::pair<std::size_t, std::string_view>{1, e.name},
                                       {25, e.date},
                                       {30, e.y},
                                       {35, e.phone},
                                       {50, e.script},
                                       {62, e.w}})
        rec.replace(offset, text.size(), text);
    return rec;
}

// Calls the row's hook directly, with no file open. The first check is on the helper itself: 1 +
// 24 + 5 + 5 + 15 + 12 + 12 = 74, and the other expected records are built on this blank.
TEST(Adial, BlankRecordAndHeader) {
    ASSERT_EQ(blank.size(), 74u);
    FormatFixture f('D', format_line);
    f.run().row->prep_header(f.run());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.header().data()), f.header().size()), "000");
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), blank);
}

// The count of the entries, right-aligned in the three digits, written over the header at the file's start.
TEST(Adial, FinishFileRewritesTheCount) {
    // Zero leaves the header as prep_header made it; 3 and 42 need leading zeros; 999 is the most
    // that three digits hold.
    constexpr struct {
        std::uint16_t entries;
        std::string_view header;
    } cases[] = {{0, "000"}, {3, "003"}, {42, "042"}, {100, "100"}, {999, "999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        FormatFixture f('D', format_line);
        ringup::Run& run = f.run();
        // Builds the start of a real file by hand: header, then one record. The write position is
        // then at 3 + 74 = 77, so finish_file has to go back to the start for the count, and the
        // record after it must come through unchanged.
        run.directory = platform::BinaryFile::create((f.dir() / "BBS.DAT").string());
        run.row->prep_header(run);
        ASSERT_EQ(run.directory.write(run.header()), 3u);
        f.blank_record();
        ASSERT_EQ(run.directory.write(run.record()), 74u);
        // No import runs here, so the count that finish_file writes is set by hand.
        run.entry_count = c.entries;
        run.row->finish_file(run);
        // The file is read back by its path, so it is closed first, which also shows that the last
        // writes went through.
        ASSERT_TRUE(run.directory.close());
        EXPECT_EQ(f.dir().read("BBS.DAT"), std::string(c.header) + blank);
    }
}

// The date loses its year, as the record has room for five characters. The script stops at its
// first blank, so "LOGIN.SCR other" gives "LOGIN.SCR", while "Sysop Jane" keeps its blank.
TEST(Adial, ImportFillsEveryField) {
    Settings keep;
    keep.keep_dates = true;
    FormatFixture f('D', format_line, keep);
    f.import_line(line_of({"Night Owl BBS", "11/02/92", "HST", "555-1212", "LOGIN.SCR other", "Sysop Jane"}));
    EXPECT_EQ(f.record_bytes(), record_of({"Night Owl BBS", "11/02", "HST", "555-1212", "LOGIN.SCR", "Sysop Jane"}));

    // A shorter date leaves the rest of the blank value.
    f.import_line(line_of({"Night Owl BBS", "3", "", "555-1212", "", ""}));
    // The single "3" replaces the character at offset 25; the blank at 26 and the slash at 27
    // stay. Nothing is left of the "11/02" from the line before, so each import begins with a
    // blank record.
    EXPECT_EQ(f.record_bytes().substr(25, 5), "3 /  ");
}

// The same date as in the test above, but with default settings: the D column is filled and still
// the record keeps the blank date.
TEST(Adial, DateOnlyWithKeep) {
    FormatFixture f('D', format_line);
    f.import_line(line_of({"Night Owl BBS", "11/02/92", "HST", "555-1212", "", ""}));
    EXPECT_EQ(f.record_bytes(), record_of({"Night Owl BBS", "  /  ", "HST", "555-1212", "", ""}));
}

// Each column is one wider than its record field, so the extra character does reach the import and
// has to be cut there: 25 characters of name become 24, six of Y become five, 13 of script become
// 12. The phone number fills its 15 exactly and must not run into the script at offset 50.
TEST(Adial, TextsThatFillTheirField) {
    const std::string name24(24, 'n');
    FormatFixture f('D', format_line);
    f.import_line(line_of({name24 + "X", "", "ABCDEF", "123456789012345", "ABCDEFGH.IJKL", "wwwwwwwwwwwwW"}));
    EXPECT_EQ(f.record_bytes(), record_of({name24, "  /  ", "ABCDE", "123456789012345", "ABCDEFGH.IJK", "wwwwwwwwwwww"}));
    // The full number and the script after it come back whole.
    for (std::byte& b : f.header()) b = std::byte{'1'};
    // The header now reads "111", so record 1 is within the count and is exported.
    f.run().record_count = 1;
    EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())),
              appended(line_of({name24, "  /", "ABCDE", "123456789012345", "ABCDEFGH.IJK", "wwwwwwwwwwww"})));
}

// The line has a date and other texts from column 20 on, but no field covers them, so those record
// fields stay blank. The phone number comes before the name here, which shows that the format
// line, not the record's order, decides where texts are read.
TEST(Adial, FieldsMissingFromTheFormatLine) {
    FormatFixture f('D', "|#10      |N10");
    f.import_line("555-1212  Board     11/02/92 HST X.SCR");
    EXPECT_EQ(f.record_bytes(), record_of({"Board", "  /  ", "", "555-1212", "", ""}));
}

// Only the records within the header's count are entries, whatever they hold.
TEST(Adial, ExportLimitedByTheHeaderCount) {
    // Positions count from 1, and the record at the count itself is still an entry. "010" is read
    // as decimal ten: taken as octal it would be eight, and record 9 would be lost.
    constexpr struct {
        std::string_view header;
        std::uint16_t position;
        bool line;
    } cases[] = {
        {"003", 1, true},  {"003", 3, true},  {"003", 4, false},
        {"002", 3, false},                      // a header edited by hand limits the export
        {"999", 999, true}, {"010", 9, true},
        {"   ", 1, false}, {"abc", 1, false},  // no digits: no entries
        {" 2x", 2, true},  {" 2x", 3, false},  // the digits up to the first other character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " record " + std::to_string(c.position));
        FormatFixture f('D', "|N10      |#10");
        for (std::size_t i = 0; i < 3; ++i) f.header()[i] = std::byte(static_cast<unsigned char>(c.header[i]));
        f.run().record_count = c.position;
        // The record is the same in all cases, so only the header and the position can make the
        // difference. A line is padded to the end of its last column, 10 + 10 = 20 characters.
        EXPECT_EQ(f.export_bytes(as_bytes(record_of({"Board", "", "", "555-1212", "", ""}))),
                  c.line ? "Board     555-1212  \n" : "");
    }
}

// No test on the name: a counted blank record gives a line, the date's slash included.
TEST(Adial, ExportWritesEveryField) {
    // The header is set to "002", which lets both records below through.
    FormatFixture f('D', format_line);
    for (std::byte& b : f.header()) b = std::byte{'0'};
    f.header()[2] = std::byte{'2'};
    f.run().record_count = 1;
    EXPECT_EQ(f.export_bytes(as_bytes(record_of({"Night Owl BBS", "11/02", "HST", "555-1212", "LOGIN.SCR", "Jane"}))),
              appended(line_of({"Night Owl BBS", "11/02", "HST", "555-1212", "LOGIN.SCR", "Jane"})));
    f.run().record_count = 2;
    EXPECT_EQ(f.export_bytes(as_bytes(blank)), appended(line_of({"", "  /", "", "", "", ""})));
}

}  // namespace
}  // namespace ringup::test
