// The Telemate directory: text records, filler to the next hundred, memo texts in TM.MEM both ways.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"
#include "support/records.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// A bar and a letter mark a field and the number gives its width, so this line decides which
// columns import reads and export fills. The last field starts at column 107 and is 30 wide, which
// makes 107 + 30 = 137, the length used in line_of. Moving a field here means moving it in entry
// as well.
const std::string format_line =
    at_columns({{0, "|N30"}, {30, "|#20"}, {50, "|P4"}, {54, "|E2"}, {58, "|F8"}, {66, "|G8"}, {74, "|@1"},
                {78, "|C6"}, {84, "|D8"}, {92, "|W15"}, {107, "|I30"}});

// One list line as texts, in the order of the columns. Tests either name the members they need or
// give them by position, so a new member in the middle would shift the positional ones. The views
// own nothing: a text built on the spot, such as "Board " + std::to_string(n), lives only to the
// end of the full expression, so entry has to be called within it.
struct Fields {
    std::string_view name = "", number = "", codes = "", emulation = "", script = "", g = "", at = "", count = "",
                     date = "", w = "", memo = "";
};

// The offsets repeat those of format_line, so that a text put in f.codes lands where the P field
// is read.
std::string entry(const Fields& f) {
    return at_columns({{0, f.name}, {30, f.number}, {50, f.codes}, {54, f.emulation}, {58, f.script}, {66, f.g},
                       {74, f.at}, {78, f.count}, {84, f.date}, {92, f.w}, {107, f.memo}});
}

// An exported line: never shorter than the format line (137 characters).
std::string line_of(const std::string& text) { return appended_line(text, 137); }

// Blank texts, " 2400", N 8 1, "0", "     0", "..-..-..", ANSI, the fixed letters, no G field, "21",
// protocol Z, CR LF.
const std::string blank_record = std::string(86, ' ') + " 2400N810     0  ..-..-.. AMNYNYYN      21Z\r\n";

// An expected record is the blank one with parts laid over it at byte offsets, so a test names
// only the bytes that differ and still compares all 131.
std::string record(std::initializer_list<Part> parts, std::string rec = blank_record) { return overlay(std::move(rec), parts); }

// The second fixture leaves after_header out, and its record still differs from the blank one in
// just the two places the settings reach: the speed text at 86 and the protocol at 128.
TEST(Telemate, BlankRecord) {
    FormatFixture plain('M', format_line);
    plain.run().row->after_header(plain.run());
    plain.blank_record();
    EXPECT_EQ(plain.record_bytes(), blank_record);

    Settings s;
    s.fixed_speed = 8;  // /b:d: the first five characters of 115200
    s.default_protocol = 'X';
    FormatFixture f('M', format_line, s);
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), record({{86, "11520"}, {128, "X"}}));
}

// Filler records are blank and fill the file up to the next hundred.
TEST(Telemate, FillerRecordsUpToTheNextHundred) {
    // The limit is the first multiple of 100 above the count, not the nearest one at or above it:
    // 99 gives 100, but 100 gives 200.
    constexpr struct {
        std::uint16_t entries;
        std::int16_t limit;
    } cases[] = {{1, 100}, {99, 100}, {100, 200}, {250, 300}, {999, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        FormatFixture f('M', format_line);
        f.import_line(entry({.name = "Alpha", .number = "555-1212"}));
        // The count is set by hand after a single import, so the rounding can be tried at 999
        // without importing 999 lines.
        f.run().entry_count = c.entries;
        f.run().row->pad_record(f.run());
        EXPECT_EQ(f.run().entry_limit, c.limit);
        EXPECT_EQ(f.record_bytes(), record({{64, "555-1212"}, {119, "Y"}}));  // the list has a G field
    }
}

TEST(Telemate, ImportFillsEveryField) {
    FormatFixture f('M', format_line);
    f.import_line(entry({"Alpha BBS", "555-1212", "9 EX", "VT", "ALPHA.SC more", "GROUP1 x", "5", "    42", "11/02/92",
                         "Sysop Joe", "not in the record"}));
    // The text at 86 covers five adjoining fields: speed " 9600", parity E, 7 data bits, 1 stop
    // bit, the @ digit 5, then the count in six characters up to offset 100. The E of "9 EX"
    // changes both parity and data bits, and its X goes to 128. VT becomes the "1" at 112.
    EXPECT_EQ(f.record_bytes(), record({{0, "Alpha BBS"},
                                        {30, "Sysop Joe"},
                                        {46, "ALPHA.SC"},
                                        {55, "GROUP1"},
                                        {64, "555-1212"},
                                        {86, " 9600E715    42"},
                                        {103, "11-02-92"},
                                        {112, "1"},
                                        {119, "Y"},
                                        {128, "X"}}));
}

// The list's columns are wider than the record's fields here, so the record's own widths do the
// cutting.
TEST(Telemate, TextsThatFillTheirField) {
    const std::string wide = at_columns({{0, "|N32"}, {32, "|#22"}, {54, "|F14"}, {68, "|G10"}, {78, "|@2"},
                                         {82, "|D10"}, {92, "|W17"}});
    FormatFixture f('M', wide);
    // Each text but the script is one or more characters too long for its place, and the script
    // "LONGNAME.SCR" loses its whole extension. A change to a width in the record shows up as a
    // lost or an extra character at the end of a text.
    f.import_line(at_columns({{0, "Thirty-one characters, no more."},
                              {32, "123456789012345678901"},
                              {54, "LONGNAME.SCR"},
                              {68, "GROUPNAME1"},
                              {78, "78"},
                              {82, "11/02/1992"},
                              {92, "Sixteen chars!!!"}}));
    // The name keeps 30 of 31 characters and runs right up to the W text at 30. That one keeps 15
    // of 16, so the byte at 45 stays blank. The ten-character date is cut to eight before anything
    // else can be made of it, so 1992 leaves "19". With no P field in the list, speed and protocol
    // keep their blank values.
    EXPECT_EQ(f.record_bytes(), record({{0, "Thirty-one characters, no more"},
                                        {30, "Sixteen chars!!"},
                                        {46, "LONGNAME"},
                                        {55, "GROUPNAM"},
                                        {64, "12345678901234567890"},
                                        {94, "7"},
                                        {103, "11-02-19"},
                                        {119, "Y"}}));
}

// The speed code is looked up first and then held to max_speed: C stands for index 7, so a maximum
// of 6 gives 38400 and a maximum of 7 gives 57600. A code that is not known gives 2400. A fixed
// speed replaces the field's speed alone, which is why "9e" with index 1 ends as 1200 but still
// with parity E and 7 data bits.
TEST(Telemate, SpeedParityAndProtocolFromThePField) {
    constexpr struct {
        std::string_view codes;
        int max_speed;
        int fixed_speed;  // -1: no /b:
        std::string_view stored;  // offsets 86 to 92
        char protocol;
    } cases[] = {
        {"9 EX", 6, -1, " 9600E7", 'X'}, {"3", 6, -1, "  300N8", 'Z'}, {"A", 6, -1, "19200N8", 'Z'},
        {"C", 6, -1, "38400N8", 'Z'},    {"C", 7, -1, "57600N8", 'Z'}, {"D", 8, -1, "11520N8", 'Z'},
        {"xyz", 6, -1, " 2400N8", 'Z'},  {"9e", 6, 1, " 1200E7", 'Z'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        Settings s;
        s.max_speed = c.max_speed;
        // With -1 the member is left as Settings initialises it, so those cases run with no fixed
        // speed at all.
        if (c.fixed_speed >= 0) s.fixed_speed = c.fixed_speed;
        FormatFixture f('M', format_line, s);
        f.import_line(entry({.name = "N", .number = "555-1212", .codes = c.codes}));
        // Seven bytes take in the speed text, the parity letter and the data bits, since an E has
        // to change the last two together.
        EXPECT_EQ(f.record_bytes().substr(86, 7), c.stored);
        EXPECT_EQ(f.record_bytes()[128], c.protocol);
    }
}

// Import recognises VT and TT, in the case of VT also in lower case and with more text behind it,
// and turns everything else, the empty field included, into A. WY therefore comes back as AN: the
// way through the record does not keep it.
TEST(Telemate, EmulationLettersBothWays) {
    constexpr struct {
        std::string_view field;
        char stored;
        std::string_view exported;
    } cases[] = {
        {"VT", '1', "VT"}, {"vt102", '1', "VT"}, {"TT", 'T', "TT"}, {"AN", 'A', "AN"}, {"WY", 'A', "AN"},
        {"", 'A', "AN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        FormatFixture f('M', at_columns({{0, "|N5"}, {5, "|#10"}, {15, "|E5"}}));
        f.import_line(at_columns({{0, "Name"}, {5, "555-1212"}, {15, c.field}}));
        EXPECT_EQ(f.record_bytes()[112], c.stored);
        // The record just imported is exported by the same fixture. The blank at column 19 brings
        // the expected line to the full 20 columns of the format, as export pads the last field.
        EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())),
                  at_columns({{0, "Name"}, {5, "555-1212"}, {15, c.exported}, {19, " "}}) + "\n");
    }
    // Letters the import never writes, as another program may have.
    FormatFixture f('M', at_columns({{0, "|N5"}, {5, "|#10"}, {15, "|E1"}}));
    // A stored "5" is exported as VT and an unknown letter as AN; the field is one column wide, so
    // only V and A are left of them.
    EXPECT_EQ(f.export_bytes(as_bytes(record({{0, "Name"}, {64, "555-1212"}, {112, "5"}}))), "Name 555-1212  V\n");
    EXPECT_EQ(f.export_bytes(as_bytes(record({{0, "Name"}, {64, "555-1212"}, {112, "Q"}}))), "Name 555-1212  A\n");
}

// The count is kept right-aligned, as its blank "     0" is, whatever the list's column holds.
TEST(Telemate, CountRightAlignedBothWays) {
    // Import passes over leading blanks, takes at most six characters, trims the end and aligns
    // the rest to the right. For "12345 78" the six are "12345 " with its blank, the trim leaves
    // five, and one blank goes in front. Nothing checks for digits, as "Telix Node" shows. Export
    // aligns the text again to the width of the list's field, so C4 gets "  42" and C8 gets "
    // 42".
    constexpr struct {
        std::string_view spec;
        std::string_view text;
        std::string_view stored;  // offsets 95 to 100
        std::string_view exported;
    } cases[] = {
        {"|C6", "    42", "    42", "    42"},
        {"|C6", "42", "    42", "    42"},
        {"|C6", "  42  ", "    42", "    42"},
        {"|C6", "", "     0", "     0"},
        {"|C4", "  42", "    42", "  42"},
        {"|C8", "      42", "    42", "      42"},  // the blanks in front are passed over first
        {"|C8", "  123456", "123456", "  123456"},
        {"|C10", "   1234567", "123456", "    123456"},  // six characters after the blanks
        {"|C8", "1234567", "123456", "  123456"},
        {"|C8", "12345 78", " 12345", "   12345"},  // cut to six, then trimmed
        {"|C10", "Telix Node", " Telix", "     Telix"},
        {"|C3", "1234", "   123", "123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " [" + std::string(c.text) + "]");
        FormatFixture f('M', at_columns({{0, "|N5"}, {5, "|#10"}, {15, c.spec}}));
        f.import_line(at_columns({{0, "Name"}, {5, "555-1212"}, {15, c.text}}));
        EXPECT_EQ(f.record_bytes().substr(95, 6), c.stored);
        // Exporting the record just written proves that both directions agree on the alignment,
        // not merely that each matches its own expected text.
        EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())),
                  at_columns({{0, "Name"}, {5, "555-1212"}, {15, c.exported}}) + "\n");
    }
}

// A line end in a damaged count ends its text, which is aligned without it.
TEST(Telemate, ExportedCountEndsAtALineEnd) {
    FormatFixture f('M', at_columns({{0, "|N5"}, {5, "|#10"}, {15, "|C8"}}));
    // The six bytes laid at 95 replace the blank record's count completely, its final 0 included.
    // Only "12" stands before the line end, and it is aligned to the right in eight columns.
    EXPECT_EQ(f.export_bytes(as_bytes(record({{0, "Name"}, {64, "555-1212"}, {95, "12\r   "}}))),
              at_columns({{0, "Name"}, {5, "555-1212"}, {15, "      12"}}) + "\n");
}

// The date is taken whether /k is given or not, with its separators made dashes.
TEST(Telemate, DateWithOrWithoutKeepDates) {
    // A date without its year replaces only the pieces it has: "11/02" leaves the two dots of the
    // blank record at the end, and an empty field leaves all of them.
    constexpr struct {
        bool keep;
        std::string_view text;
        std::string_view stored;
    } cases[] = {
        {false, "11/02/92", "11-02-92"}, {true, "11/02/92", "11-02-92"}, {false, "11/02", "11-02-.."},
        {false, "", "..-..-.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s;
        s.keep_dates = c.keep;
        FormatFixture f('M', format_line, s);
        f.import_line(entry({.name = "N", .number = "555-1212", .date = c.text}));
        EXPECT_EQ(f.record_bytes().substr(103, 8), c.stored);
    }
}

TEST(Telemate, FieldsAbsentFromTheListKeepTheBlankValues) {
    FormatFixture f('M', "|#20");
    // The single # field ends at column 20, so everything from the 9 on is ignored although it
    // looks like valid codes. The flag at 119 keeps the N of the blank record.
    f.import_line("555-1212             9 EX VT LOGIN GROUP 5 42 11/02/92");
    EXPECT_EQ(f.record_bytes(), record({{64, "555-1212"}}));

    // A G field, even a blank one, sets the flag.
    FormatFixture g('M', at_columns({{0, "|#10"}, {10, "|G8"}}));
    // The line ends before the G column begins, and the flag still turns to Y: it depends on the
    // format line having a G field, not on the text found there.
    g.import_line("555-1212");
    EXPECT_EQ(g.record_bytes(), record({{64, "555-1212"}, {119, "Y"}}));
}

TEST(Telemate, ExportWritesEveryField) {
    FormatFixture f('M', format_line);
    const std::string rec = record({{0, "Alpha BBS"}, {30, "Sysop Joe"}, {46, "ALPHA.SC"}, {55, "GROUP1"},
                                    {64, "555-1212"}, {86, " 9600E715    42"}, {103, "11-02-92"}, {112, "1"},
                                    {119, "Y"}, {128, "X"}});
    // The memo is not part of the record, so the test supplies it as if its line had already been
    // read from the memo file. Its trailing blanks and line end must not reach the list.
    f.run().memo_ready = true;
    f.run().memo_text = "memo text  \r\n";
    EXPECT_EQ(f.export_bytes(as_bytes(rec)),
              line_of(entry({"Alpha BBS", "555-1212", "9 EX", "VT", "ALPHA.SC", "GROUP1", "5", "    42", "11-02-92",
                             "Sysop Joe", "memo text"})));
    // Export has to spend the memo with the record it belongs to. If it stayed ready, the next
    // record exported below would get the same text.
    EXPECT_FALSE(f.run().memo_ready);
    // The blank date comes back as it is stored.
    EXPECT_EQ(f.export_bytes(as_bytes(record({{0, "Beta"}, {64, "555-2222"}}))),
              line_of(entry({"Beta", "555-2222", "2  Z", "AN", "", "", "0", "     0", "..-..-.."})));
}

// A record counts as blank when its name begins with a blank, so " Indented" is passed over as
// well. The memo is spent even so, because it belongs to the record passed over and would
// otherwise slide on to the next one.
TEST(Telemate, ExportPassesOverBlankNamesAndSpendsTheirMemo) {
    FormatFixture f('M', format_line);
    f.run().memo_ready = true;
    f.run().memo_text = "lost\n";
    EXPECT_EQ(f.export_bytes(as_bytes(blank_record)), "");
    EXPECT_FALSE(f.run().memo_ready);
    EXPECT_EQ(f.export_bytes(as_bytes(record({{0, " Indented"}, {64, "555-1212"}}))), "");
    // Records passed over must not be counted as entries.
    EXPECT_EQ(f.run().entry_count, 0);
}

// Only the speed text's second character is read back: 19200 returns as 9600, 115200 as 1200.
TEST(Telemate, ExportSpeedDigitFromTheSpeedText) {
    // The second character alone would not be enough: " 9600" and "19200" both have a 9 there but
    // give 9 and A, and " 1200" and "11520" give 1 and D. The parity letter follows directly as
    // the sixth byte, and N is exported as a blank.
    constexpr struct {
        std::string_view stored;
        std::string_view exported;
    } cases[] = {
        {"  300N", "3  Z"}, {" 1200N", "1  Z"}, {" 2400N", "2  Z"}, {" 4800N", "4  Z"}, {" 9600N", "9  Z"},
        {"19200N", "A  Z"}, {"38400N", "B  Z"}, {"57600N", "C  Z"}, {"11520N", "D  Z"}, {" 9600E", "9 EZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        FormatFixture f('M', at_columns({{0, "|N5"}, {5, "|#10"}, {15, "|P4"}}));
        EXPECT_EQ(f.export_bytes(as_bytes(record({{0, "Name"}, {64, "555-1212"}, {86, c.stored}}))),
                  at_columns({{0, "Name"}, {5, "555-1212"}, {15, c.exported}}) + "\n");
    }
}

TEST(Telemate, ExportOfRecordsOfAnyBytes) {
    FormatFixture f('M', at_columns({{0, "|N30"}, {30, "|#20"}, {50, "|P4"}, {54, "|C6"}, {60, "|D8"}}));
    // A speed text that matches nothing becomes 2, and a parity byte other than N becomes E. The
    // 50 bytes in front are name and number; the 14 behind are the count and the date, copied as
    // they are.
    EXPECT_EQ(f.export_bytes(as_bytes(std::string(131, '\xFF'))),
              std::string(50, '\xFF') + "2 E\xFF" + std::string(14, '\xFF') + "\n");
    // Zero bytes end the texts; the number is cut after its last character that is not a blank.
    EXPECT_EQ(f.export_bytes(as_bytes(record({{0, "Na\0me"sv}, {64, "555-1212\0 99"sv}, {86, "\0\0\0\0\0\0"sv},
                                              {95, "\0\0\0\0\0\0"sv}, {103, "\0\0\0\0\0\0\0\0"sv}}))),
              at_columns({{0, "Na"}, {30, "555-1212"}, {50, "2 EZ"}, {67, " "}}) + "\n");
}

// ---- Through the program: what the table of program_test.cpp does not show ----

std::string list_of(const std::vector<std::string>& lines, const std::string& format = format_line) {
    // A title line comes first, then the format line, then the entries. Tests that need other
    // columns pass their own format, which must match the columns their lines were built with.
    std::string out = "Telemate test list\n" + format + "\n";
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The summary brings its own line ends, so that a test can give several lines. The result is
// compared with the whole of stderr, which means that an unexpected message fails the test too.
std::string stderr_of_import(std::string_view summary) {
    return banner() + " BBS List to Telemate 3.01 Import\n" + std::string(summary) + " Normal completion.\n";
}

// A count right-aligned in a column wider than its six characters keeps all its digits.
TEST(TelemateProgram, CountFromAWiderColumn) {
    ScratchDir dir;
    const std::string format = at_columns({{0, "|N10"}, {10, "|#10"}, {20, "|C8"}});
    dir.write("LIST.TXT", list_of({at_columns({{0, "Alpha"}, {10, "555-1111"}, {20, "  123456"}}),
                                   at_columns({{0, "Beta"}, {10, "555-2222"}, {20, "12345 78"}})},
                                  format));
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:M"});
    EXPECT_EQ(r.err, stderr_of_import("  2 entries in 100 records for TM.FON\n"));
    const std::string file = dir.read("TM.FON");
    // Two entries still fill a hundred records of 131 bytes. The assertion stops the test on a
    // short file, where the substr at 131 could throw.
    ASSERT_EQ(file.size(), 100u * 131);
    EXPECT_EQ(file.substr(0, 131), record({{0, "Alpha"}, {64, "555-1111"}, {95, "123456"}}));
    EXPECT_EQ(file.substr(131, 131), record({{0, "Beta"}, {64, "555-2222"}, {95, " 12345"}}));
}

// The memo is the line from the I column on, 30 characters whatever the I field's width: the text of
// a column behind a narrow I field goes with it, blanks and all.
TEST(TelemateProgram, MemoTakesThirtyCharactersFromTheIColumn) {
    ScratchDir dir;
    const std::string format = at_columns({{0, "|N10"}, {10, "|#10"}, {20, "|I10"}, {30, "|W20"}});
    dir.write("LIST.TXT", list_of({at_columns({{0, "Alpha"}, {10, "555-1111"}, {20, "short"}, {30, "Sysop Joe"}, {49, "!"}}),
                                   at_columns({{0, "Beta"}, {10, "555-2222"}, {30, "Sysop Ann"}})},
                                  format));
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:M"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("TM.MEM"), "1:short     Sysop Joe          !\r\n2:          Sysop Ann\r\n");
}

TEST(TelemateProgram, SwitchesAndCodeTables) {
    // /b replaces the speed of the P field but not its parity, /m only lowers a speed above it,
    // and /p gives the protocol where the field names none: "9S" keeps its S in spite of /p:K.
    constexpr struct {
        const char* switch_;
        std::string_view codes;
        std::string_view date;
        std::size_t offset;
        std::string_view bytes;
    } cases[] = {
        {"/b:9", "1E", "", 86, " 9600E7"},
        {"/b:d", "", "", 86, "11520N8"},
        {"/m:c", "C", "", 86, "57600N8"},
        {"/m:1", "9", "", 86, " 1200N8"},
        {"/p:K", "9", "", 128, "K"},
        {"/p:K", "9S", "", 128, "S"},
        {"/k", "", "11/02/92", 103, "11-02-92"},
        {"/p:Z", "", "11/02/92", 103, "11-02-92"},  // the date is taken without /k too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.switch_) + " " + std::string(c.codes));
        ScratchDir dir;
        dir.write("LIST.TXT", list_of({entry({.name = "Name", .number = "555-1212", .codes = c.codes, .date = c.date})}));
        const Result r = run_ringup(dir, {"LIST.TXT", "/o:M", c.switch_});
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string file = dir.read("TM.FON");
        // The file is 100 records of 131 bytes with no header in front, so an offset in the first
        // record is also its offset in the file.
        ASSERT_EQ(file.size(), 13100u);
        EXPECT_EQ(file.substr(c.offset, c.bytes.size()), c.bytes);
    }
}

// At 1000 entries the file and its memo file are full; both move to backup names when the next pair
// is begun, and the memo numbers start again at 1.
TEST(TelemateProgram, OverflowIntoAFurtherPairOfFiles) {
    ScratchDir dir;
    std::vector<std::string> lines;
    // One entry more than a file holds, so that the second pair of files is begun with a single
    // record in it.
    for (int n = 1; n <= 1001; ++n)
        lines.push_back(entry({.name = "Board " + std::to_string(n), .number = "555-1212", .memo = "m" + std::to_string(n)}));
    dir.write("LIST.TXT", list_of(lines));
    // A pair left by an earlier run must be kept as well. It takes the first backup name, which
    // moves the full pair of this run to T2.
    dir.write("TM.FON", "old directory");
    dir.write("TM.MEM", "1:old memo\r\n");
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:M"});
    EXPECT_EQ(r.err, stderr_of_import(" TM.FON, renamed to T1.FON\n"
                                      "  1000 entries in 1000 records for  TM.FON, renamed to T2.FON\n"
                                      "  1 entries in 100 records for TM.FON\n"));
    std::string full_memo;
    for (int n = 1; n <= 1000; ++n) full_memo += std::to_string(n) + ":m" + std::to_string(n) + "\r\n";
    // The complete listing is compared, so a stray or a missing file fails the test. The sizes
    // follow from the records: 1000 * 131 = 131000 and 100 * 131 = 13100. The new memo file has 9
    // bytes, "1:m1001" and its line end.
    EXPECT_EQ(dir.listing(), (std::map<std::string, std::uintmax_t>{{"LIST.TXT", list_of(lines).size()},
                                                                    {"T1.FON", 13},
                                                                    {"T1.MEM", 12},
                                                                    {"T2.FON", 131000},
                                                                    {"T2.MEM", full_memo.size()},
                                                                    {"TM.FON", 13100},
                                                                    {"TM.MEM", 9}}));
    EXPECT_EQ(dir.read("T2.MEM"), full_memo);
    EXPECT_EQ(dir.read("TM.MEM"), "1:m1001\r\n");
    EXPECT_EQ(dir.read("TM.FON").substr(0, 131), record({{0, "Board 1001"}, {64, "555-1212"}, {119, "Y"}}));
}

// Memo lines pair with records by number; one out of order is never matched, nor any after it.
TEST(TelemateProgram, ExportPairsMemoLinesByRecordNumber) {
    // A memo line whose number is ahead of the record waits for it: "3:gamma" gives nothing to
    // record 2 and is used at record 3. In the second case it waits from the start, so "1:alpha"
    // is reached only after record 1 has gone by.
    constexpr struct {
        std::string_view memo_file;
        std::string_view memos[3];
    } cases[] = {
        {"1:alpha\r\n3:gamma\r\n", {"alpha", "", "gamma"}},
        {"3:gamma\r\n1:alpha\r\n", {"", "", "gamma"}},
        {"2:beta\n", {"", "beta", ""}},
        {"2 beta\r\n3:gamma\r\n", {"", "", "gamma"}},  // no colon: record 2 gets an empty memo
        {"", {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memo_file);
        ScratchDir dir;
        dir.write("LIST.TXT", list_of({}));
        // The directory holds just three records, with no filler up to a hundred, so export has to
        // go by the length of the file.
        dir.write("TM.FON", record({{0, "Alpha"}, {64, "555-1111"}}) + record({{0, "Beta"}, {64, "555-2222"}}) +
                                record({{0, "Gamma"}, {64, "555-3333"}}));
        dir.write("TM.MEM", c.memo_file);
        const Result r = run_ringup(dir, {"LIST.TXT", "/o:M", "/x"});
        EXPECT_EQ(r.status, 0) << r.err;
        // Export adds its lines behind what the list already holds, so the title and the format
        // line are expected unchanged in front.
        EXPECT_EQ(dir.read("LIST.TXT"),
                  list_of({}) +
                      line_of(entry({"Alpha", "555-1111", "", "", "", "", "", "", "", "", c.memos[0]})) +
                      line_of(entry({"Beta", "555-2222", "", "", "", "", "", "", "", "", c.memos[1]})) +
                      line_of(entry({"Gamma", "555-3333", "", "", "", "", "", "", "", "", c.memos[2]})));
    }
}

// /x:name reads the directory and its memo file under the new name.
TEST(TelemateProgram, ExportNameAppliesToBothFiles) {
    ScratchDir dir;
    dir.write("LIST.TXT", list_of({}));
    dir.write("HOME.FON", record({{0, "Alpha"}, {64, "555-1111"}}));
    dir.write("HOME.MEM", "1:from home\r\n");
    // This file has the default name and a matching record number, so its text would appear in the
    // list if the new name were applied to the directory alone.
    dir.write("TM.MEM", "1:wrong file\r\n");
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:M", "/x:HOME"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("LIST.TXT"),
              list_of({}) + line_of(entry({"Alpha", "555-1111", "", "", "", "", "", "", "", "", "from home"})));
}

}  // namespace
}  // namespace ringup::test
