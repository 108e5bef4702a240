// Mirror III: 240-byte blank-padded records, the speed text, the emulation names, the closing record.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"

namespace ringup::test {
namespace {

// Every field of the type, each column a little wider than its record field where the record cuts.
const std::string format_line = at_columns({{0, "|N36"}, {36, "|#15"}, {51, "|P4"}, {56, "|E10"}, {67, "|F12"},
                                            {80, "|D8"}, {89, "|T8"}, {98, "|C6"}, {105, "|H9"}, {115, "|$9"},
                                            {125, "|I41"}});
constexpr std::size_t extent = 165;  // the last column of the format line

struct Entry {
    std::string_view name, phone, codes, emulation, script, date, time, c, h, dollar, i;
};

std::string line_of(const Entry& e) {
    return at_columns({{0, e.name}, {36, e.phone}, {51, e.codes}, {56, e.emulation}, {67, e.script}, {80, e.date},
                       {89, e.time}, {98, e.c}, {105, e.h}, {115, e.dollar}, {125, e.i}});
}

// An appended line: never shorter than the format line, then the list's line end.
std::string appended(std::string text, std::size_t width = extent + 1) {
    return appended_line(text, width);
}

// The blank record, field by field from the layout table.
const std::string blank = std::string(35, ' ') + std::string(15, ' ') + "2400" + "  " + "8-N-1" + " " + "F" + "  " +
                          std::string(8, ' ') + "ANSI      " + std::string(40, ' ') + std::string(80, ' ') +
                          "  /  /  " + "  :  :  " + "     " + "  :  :  " + "  :  :  ";

// The blank record with texts laid over it at their offsets.
std::string record_with(std::initializer_list<std::pair<std::size_t, std::string_view>> texts) {
    std::string rec = blank;
    for (const auto& [offset, text] : texts) rec.replace(offset, text.size(), text);
    return rec;
}

TEST(Mirror, BlankRecordFromTheLayout) {
    ASSERT_EQ(blank.size(), 240u);
    FormatFixture plain('O', format_line);
    plain.blank_record();
    EXPECT_EQ(plain.record_bytes(), blank);

    // /b: gives every record its speed, the closing one included.
    constexpr struct {
        int index;
        std::string_view stored;
    } fixed_cases[] = {{0, " 300"}, {3, "4800"}, {4, "9600"}, {5, "   5"}, {8, "   8"}};
    for (const auto& c : fixed_cases) {
        SCOPED_TRACE(c.index);
        Settings s;
        s.fixed_speed = c.index;
        FormatFixture f('O', format_line, s);
        f.blank_record();
        EXPECT_EQ(f.record_bytes(), record_with({{50, c.stored}}));
    }
}

TEST(Mirror, ImportFillsEveryField) {
    Settings keep;
    keep.keep_dates = true;
    FormatFixture f('O', format_line, keep);
    f.import_line(line_of({"Alpha BBS", "555-1212", "1 E", "VT102", "LOG.SCR extra", "11/02/92", "13:45", "42",
                           "00:12:30", "01:00", "Sysop: Jane Doe"}));
    EXPECT_EQ(f.record_bytes(), record_with({{0, "Alpha BBS"},
                                             {35, "555-1212"},
                                             {50, "1200"},
                                             {56, "7"},
                                             {58, "1"},
                                             {65, "LOG.SCR"},
                                             {73, "VT100"},
                                             {83, "Sysop: Jane Doe"},
                                             {203, "11/02/92"},
                                             {211, "13:45"},  // the template's last characters stay
                                             {219, "42"},
                                             {224, "00:12:30"},
                                             {232, "01:00"}}));
    EXPECT_EQ(f.record_bytes().substr(211, 8), "13:45:  ");
}

TEST(Mirror, DatesAndTimesOnlyWithKeep) {
    FormatFixture f('O', format_line);
    f.import_line(line_of({"Alpha BBS", "555-1212", "9", "", "", "11/02/92", "13:45:00", "", "", "", ""}));
    EXPECT_EQ(f.record_bytes().substr(203, 16), "  /  /    :  :  ");
}

// Texts as wide as their field fill it; one character more is cut, and the next field is untouched.
TEST(Mirror, TextsThatFillTheirField) {
    const std::string name35(35, 'n'), i40(40, 'i');
    FormatFixture f('O', format_line);
    f.import_line(line_of({name35 + "X", "123456789012345", "4", "", "ABCDEFGHI", "", "", "123456", "123456789",
                           "ABCDEFGHI", i40 + "X"}));
    EXPECT_EQ(f.record_bytes(), record_with({{0, name35},
                                             {35, "123456789012345"},
                                             {50, "4800"},
                                             {65, "ABCDEFGH"},
                                             {83, i40},
                                             {219, "12345"},
                                             {224, "12345678"},
                                             {232, "ABCDEFGH"}}));
    // And they come back whole, the speed after the full number too.
    EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())),
              appended(line_of({name35, "123456789012345", "4", "AN", "ABCDEFGH", "  /  /", "  :  :", "12345",
                                "12345678", "ABCDEFGH", i40})));
}

// Each P field's speed as stored, and the digit export writes for it.
TEST(Mirror, SpeedBothWays) {
    constexpr struct {
        std::string_view codes;
        int max_speed;
        std::string_view stored;
        char digit;
    } cases[] = {
        {"3", 6, " 300", '3'}, {"1", 6, "1200", '1'}, {"2", 6, "2400", '2'}, {"4", 6, "4800", '4'},
        {"9", 6, "9600", '9'},
        // Above 9600 no four-digit speed fits: the speed index stands in, and reads back as its digit.
        {"A", 6, "   5", 'A'}, {"B", 6, "   6", 'B'},
        {"C", 6, "   6", 'B'},  // capped by the default /m:b
        {"c", 7, "   7", 'C'}, {"D", 8, "   8", 'D'},
        {"xyz", 6, "2400", '2'},  // no speed character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codes) + " /m index " + std::to_string(c.max_speed));
        Settings s;
        s.max_speed = c.max_speed;
        FormatFixture f('O', "|N10      |#10      |P4", s);
        f.import_line("Board     555-1212  " + std::string(c.codes));
        EXPECT_EQ(f.record_bytes().substr(50, 4), c.stored);
        EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())), "Board     555-1212  " + std::string(1, c.digit) + "   \n");
    }
}

// Speed texts the import never writes still read back as a decimal number; no digits read as 0,
// which the speed digit rules take for the index of 300.
TEST(Mirror, ExportReadsForeignSpeedTexts) {
    constexpr struct {
        std::string_view stored;
        char digit;
    } cases[] = {{"9200", '2'}, {"0300", '3'}, {" 96 ", '2'}, {"    ", '3'}, {"\0\0\0\0", '3'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored));
        FormatFixture f('O', "|N10      |#10      |P4");
        EXPECT_EQ(f.export_bytes(as_bytes(record_with({{0, "Board"}, {50, std::string(c.stored.data(), 4)}}))),
                  "Board               " + std::string(1, c.digit) + "   \n");
    }
}

TEST(Mirror, EvenParityBothWays) {
    FormatFixture f('O', "|N10      |#10      |P4");
    f.import_line("Board     555-1212  9e");
    EXPECT_EQ(f.record_bytes().substr(50, 11), "9600  7-1-1");
    EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())), "Board     555-1212  9 E \n");

    // Any parity character other than N counts; N gives no E.
    EXPECT_EQ(f.export_bytes(as_bytes(record_with({{0, "Board"}, {58, "E"}}))), "Board               2 E \n");
    EXPECT_EQ(f.export_bytes(as_bytes(record_with({{0, "Board"}}))), "Board               2   \n");

    // A P column of two characters has no third one: the E never lands in the gap after it.
    FormatFixture narrow('O', "|#10      |P2 |N10");
    EXPECT_EQ(narrow.export_bytes(as_bytes(record_with({{0, "Board"}, {50, "9600"}, {58, "1"}}))),
              "          9   Board     \n");
}

// The emulation name of each E field, and the two letters export writes back.
TEST(Mirror, EmulationNamesBothWays) {
    constexpr struct {
        std::string_view field;
        std::string_view stored;
        std::string_view exported;
    } cases[] = {
        {"VT102", "VT100     ", "VT"}, {"vt", "VT100     ", "VT"}, {"ANSI", "ANSI      ", "AN"},
        {"3101", "IBM3101   ", "31"},  // its first two letters would read as ANSI
        {"ADM5", "ADM3A     ", "AD"}, {"TV925", "TV925     ", "TV"},
        {"WY", "WYSE50    ", "WY"},
        {"TT", "ANSI      ", "AN"},  // no name of its own
        {"HE", "ANSI      ", "AN"}, {"32", "ANSI      ", "AN"}, {"Q", "ANSI      ", "AN"}, {"", "ANSI      ", "AN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field));
        FormatFixture f('O', "|N10      |#10      |P2 |E5");
        f.import_line("Board     555-1212  9   " + std::string(c.field));
        EXPECT_EQ(f.record_bytes().substr(73, 10), c.stored);
        EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())),
                  "Board     555-1212  9   " + std::string(c.exported) + "   \n");
    }
}

// Names the import never writes go back as their first two letters.
TEST(Mirror, ExportOfForeignEmulationNames) {
    constexpr struct {
        std::string_view stored, exported;
    } cases[] = {{"VT52      ", "VT"}, {"IBM3101X  ", "IB"}, {"ibm3101   ", "ib"}, {"X         ", "X "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored));
        FormatFixture f('O', "|N10      |#10      |E5");
        EXPECT_EQ(f.export_bytes(as_bytes(record_with({{0, "Board"}, {73, c.stored}}))),
                  "Board               " + std::string(c.exported) + "   \n");
    }
}

TEST(Mirror, WithoutPFieldSpeedParityAndEmulationStayBlank) {
    FormatFixture f('O', "|N10      |#10      |E5");
    f.import_line("Board     555-1212  WY   9E");
    EXPECT_EQ(f.record_bytes(), record_with({{0, "Board"}, {35, "555-1212"}}));
}

TEST(Mirror, FieldsMissingFromTheFormatLine) {
    FormatFixture f('O', "|#10      |N10");
    f.import_line("555-1212  Board     1E  VT  X.SCR");
    EXPECT_EQ(f.record_bytes(), record_with({{0, "Board"}, {35, "555-1212"}}));
    // Export writes the two columns the list has, whatever the record holds besides.
    EXPECT_EQ(f.export_bytes(as_bytes(record_with({{0, "Board"}, {35, "555-1212"}, {65, "X.SCR"}, {83, "text"}}))),
              "555-1212  Board     \n");
}

TEST(Mirror, ExportPassesOverRecordsWithoutName) {
    FormatFixture f('O', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(blank)), "");
    EXPECT_EQ(f.export_bytes(as_bytes(record_with({{1, "Board"}, {35, "555-1212"}}))), "");
    EXPECT_EQ(f.run().entry_count, 0);
}

// The templates go back into the columns, with /k or without.
TEST(Mirror, ExportWritesEveryField) {
    FormatFixture f('O', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(record_with({{0, "Alpha BBS"},
                                                   {35, "555-1212"},
                                                   {50, "1200"},
                                                   {56, "7"},
                                                   {58, "1"},
                                                   {65, "LOGIN.SC"},
                                                   {73, "WYSE50"},
                                                   {83, "Sysop: Jane Doe"},
                                                   {219, "42"}}))),
              appended(line_of({"Alpha BBS", "555-1212", "1 E", "WY", "LOGIN.SC", "  /  /", "  :  :", "42", "  :  :",
                                "  :  :", "Sysop: Jane Doe"})));
}

}  // namespace
}  // namespace ringup::test
