// Commo: one 80-character line per record, CR LF ended, the items in braces, the closing blank line.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

// Every field of the type; the name column is wider than the record's 21 characters.
const std::string format_line = at_columns({{0, "|N31"}, {31, "|#15"}, {46, "|W7"}, {54, "|F5"}, {60, "|D8"}});
// The D column starts at 60 and is 8 wide, so an exported line with every column reaches 60 + 8 =
// 68 characters before its line end.
constexpr std::size_t extent = 68;

// The five texts of one entry in the column order of the format line, shared by list lines and
// expected records. The views own nothing, so a std::string used here, such as name30, must
// outlive the Entry.
struct Entry {
    std::string_view name, phone, w, script, date;
};

// Columns 0, 31, 46, 54 and 60 repeat those of format_line and must change with it. An empty text
// leaves its column blank.
std::string line_of(const Entry& e) {
    return at_columns({{0, e.name}, {31, e.phone}, {46, e.w}, {54, e.script}, {60, e.date}});
}

std::string appended(std::string text, std::size_t width = extent) {
    return appended_line(text, width);
}

// The blank line from the layout table: blanks and braces, CR LF at its end.
const std::string blank = " " + std::string(21, ' ') + "  " + "{" + " " + std::string(14, ' ') + " " + "}" + "  " +
                          "{" + std::string(6, ' ') + "}" + "   " + "{" + "   " + "}" + "  " + "{" + "  " + "}" +
                          "  " + std::string(8, ' ') + "    " + "\r\n";

// Starts from the blank line and overwrites as many bytes as each text has, so the record stays 82
// bytes long. Nothing is cut here: a text longer than its field would overwrite the brace or blank
// after it, so callers pass texts already cut to 21, 14, 6, 3 and 8 characters.
std::string record_of(const Entry& e) {
    std::string rec = blank;
    for (const auto& [offset, text] : {std::pair<std::size_t, std::string_view>{1, e.name},
                                       {26, e.phone},
                                       {45, e.w},
                                       {56, e.script},
                                       {68, e.date}})
        rec.replace(offset, text.size(), text);
    return rec;
}

TEST(Commo, BlankRecordIsABracedLine) {
    // Checks the hand-built constant first: 80 characters plus CR LF. Every offset in record_of
    // depends on that length.
    ASSERT_EQ(blank.size(), 82u);
    FormatFixture f('F', format_line);
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), blank);
}

TEST(Commo, ImportFillsEveryField) {
    Settings keep;
    // Without this setting the D text is left out of the record, as DateOnlyWithKeep shows.
    keep.keep_dates = true;
    FormatFixture f('F', format_line, keep);
    f.import_line(line_of({"Night Owl BBS", "555-1212", "Jane", "OWL more", "11/02/92"}));
    EXPECT_EQ(f.record_bytes(), record_of({"Night Owl BBS", "555-1212", "Jane", "OWL", "11/02/92"}));
    // The same record written out as a literal, so that a wrong offset shared by blank and
    // record_of would still show.
    EXPECT_EQ(f.record_bytes(),
              " Night Owl BBS          { 555-1212       }  {Jane  }   {OWL}  {  }  11/02/92    \r\n");
}

TEST(Commo, DateOnlyWithKeep) {
    FormatFixture f('F', format_line);
    // The list line does carry a date in a D column; the record's date field stays blank because
    // the default settings do not keep dates.
    f.import_line(line_of({"Night Owl BBS", "555-1212", "", "", "11/02/92"}));
    EXPECT_EQ(f.record_bytes(), record_of({"Night Owl BBS", "555-1212", "", "", ""}));
}

// Each text is cut to its field and never reaches the braces or the blanks beside them.
TEST(Commo, TextsThatFillTheirField) {
    // The 30 characters fit the 31-wide name column, so the cut to 21 comes from the record's
    // field and not from the list column.
    const std::string name30 = "A name of thirty characters ok";
    ASSERT_EQ(name30.size(), 30u);
    FormatFixture f('F', format_line);
    // The number has exactly 14 characters and fills offsets 26 to 39. "Sysop J" loses its seventh
    // character and keeps the blank before it, and "ABCD more" keeps three.
    f.import_line(line_of({name30, "12345678901234", "Sysop J", "ABCD more", ""}));
    EXPECT_EQ(f.record_bytes(), record_of({"A name of thirty char", "12345678901234", "Sysop ", "ABC", ""}));
    // Offsets 22 to 26 are the two blanks after the name, the opening brace, its blank and the
    // first digit, so an overlong name would show here.
    EXPECT_EQ(f.record_bytes().substr(22, 5), "  { 1");
    EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())),
              appended(line_of({"A name of thirty char", "12345678901234", "Sysop", "ABC", ""})));
}

TEST(Commo, FieldsMissingFromTheFormatLine) {
    // The number comes before the name here, so fields must be found by their letter and not by a
    // fixed order. N covers columns 10 to 19, and what follows from column 20 on belongs to no
    // field.
    FormatFixture f('F', "|#10      |N10");
    f.import_line("555-1212  Board     Jane OWL 11/02/92");
    EXPECT_EQ(f.record_bytes(), record_of({"Board", "555-1212", "", "", ""}));
}

TEST(Commo, ExportWritesEveryField) {
    FormatFixture f('F', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(record_of({"Night Owl BBS", "404-555-1212", "Jane", "OWL", "11/02/92"}))),
              appended(line_of({"Night Owl BBS", "404-555-1212", "Jane", "OWL", "11/02/92"})));
    EXPECT_EQ(f.run().entry_count, 1);
}

// The name's first character decides: the closing blank line, and anything else without a name,
// gives no line.
TEST(Commo, ExportPassesOverRecordsWithoutName) {
    FormatFixture f('F', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(blank)), "");
    std::string unnamed = record_of({"", "555-1212", "Jane", "", ""});
    // The name field starts at offset 1, so this puts an x in the second place of the name while
    // the first stays blank. The record still gives no line, although it has a number and a W
    // text.
    unnamed[2] = 'x';
    EXPECT_EQ(f.export_bytes(as_bytes(unnamed)), "");
    std::string first_blank = record_of({"Board", "555-1212", "", "", ""});
    // Offset 0 lies before the name field, so a character there neither hides the entry nor gets
    // into the exported line.
    first_blank[0] = 'x';
    EXPECT_EQ(f.export_bytes(as_bytes(first_blank)), appended(line_of({"Board", "555-1212", "", "", ""})));
}

// Through the built program.

// A piece shorter than a record at the end is no record.
TEST(CommoFile, ExportStopsAtTheLastWholeLine) {
    ScratchDir dir;
    dir.write("LIST.TXT", format_line + "\n");
    // One whole record of 82 bytes and a piece of 40. The piece is neither exported nor counted,
    // hence "1 records" in the message.
    dir.write("COMMO.FON", record_of({"Board", "555-1212", "", "", ""}) + blank.substr(0, 40));
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:F", "/x"});
    EXPECT_EQ(r.err, banner() +
                         " Commo 5.0 to BBS List Export\n"
                         "  1 entries out of 1 records appended.\n"
                         " Normal completion.\n");
    EXPECT_EQ(dir.read("LIST.TXT"), format_line + "\n" + appended(line_of({"Board", "555-1212", "", "", ""})));
}

}  // namespace
}  // namespace ringup::test
