// The Procomm Plus 1.1 directory: the zero header, texts over blanks, the speed in bit/s, its
// protocol codes and the emulation numbers both ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"
#include "support/procomm_plus_bytes.hpp"

namespace ringup::test {
namespace {

using namespace std::string_literals;
using namespace procomm_plus_bytes;

// The blank record from the layout table, with the code 14 of the default protocol Z.
std::string blank_record(std::uint16_t speed = 2400, char protocol = 14) {
    // The 2 is the emulation number AN, which an entry keeps when its E field is empty or unknown.
    return blank_start(speed, protocol, 2);
}

// Expected values start from this record and overwrite single fields by offset: speed at 46,
// script at 52, date at 61, count at 70, protocol at 72 and emulation at 73. What a test does not
// overwrite is thereby checked to be unchanged from the blank record.
std::string record(std::string_view name, std::string_view phone) {
    return with_name_and_number(blank_record(), name, phone);
}

// N at 0 (25 wide), # at 26 (21), P at 48 (4), F at 53 (9), E at 63 (2), D at 67 (9), C at 77 (5).
const std::string format_line = at_columns(
    {{0, "|N25"}, {26, "|#21"}, {48, "|P4"}, {53, "|F9"}, {63, "|E2"}, {67, "|D9"}, {77, "|C5"}});
// The offsets must stay those of format_line, or the fields land outside the columns that the
// import reads. Arguments left out give blank columns.
std::string entry(std::string_view name, std::string_view phone, std::string_view p = "", std::string_view script = "",
                  std::string_view e = "", std::string_view d = "", std::string_view c = "") {
    return at_columns({{0, name}, {26, phone}, {48, p}, {53, script}, {63, e}, {67, d}, {77, c}});
}
// The extent is the offset of the last column's final character, so the line is one wider: C
// starts at 77 and is 5 wide, ends at 81, and gives a width of 82.
std::string appended(const std::string& text, std::size_t extent = 81) {
    return appended_line(text, extent + 1);
}

// Blank records take their speed from /b: and their code from /p:. D is stored as 11520 because
// 115200 exceeds 65535, the most that the two-byte speed field holds. Letters without a code here
// fall back to 2, the code of Y.
TEST(ProcommPlus1, BlankRecordWithTheSwitches) {
    constexpr struct {
        const char* name;
        int fixed_speed;  // -1: no /b:
        char protocol;
        std::uint16_t speed;
        char code;
    } cases[] = {
        {"no switches", -1, 'Z', 2400, 14}, {"/b:d", 8, 'Z', 11520, 14}, {"/b:3", 0, 'Z', 300, 14},
        {"/p:7", -1, '7', 2400, 1},         {"/p:y", -1, 'Y', 2400, 2},  {"/p:m", -1, 'M', 2400, 15},
        {"/p:g", -1, 'G', 2400, 10},
        {"/p:a", -1, 'A', 2400, 2},  // A, B and C have codes of their own only in a P field
        {"/p:b", -1, 'B', 2400, 2},         {"/p:c", -1, 'C', 2400, 2},  {"/p:q", -1, 'Q', 2400, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        // Without /b: the member stays untouched, so that the first case runs on the default that
        // Settings itself gives.
        if (c.fixed_speed >= 0) s.fixed_speed = c.fixed_speed;
        s.default_protocol = c.protocol;
        FormatFixture f('+', format_line, s);
        f.blank_record();
        EXPECT_EQ(f.record_bytes(), blank_record(c.speed, c.code));
    }
}

TEST(ProcommPlus1, ImportFillsEveryField) {
    Settings s;
    // Without this the date column would not reach the record, and the bytes from 61 on would stay
    // as in the blank record.
    s.keep_dates = true;
    FormatFixture f('+', format_line, s);
    f.import_line(entry("ABC", "555-1212", "9EZ", "HOST.SCR x", "VT", "11/02/92", "1234"));
    std::string expected = record("ABC", "555-1212");
    // The four bytes are the two-byte speed and then the pair that the E changes: 0 and 8 without
    // it, 2 and 7 with it.
    expected.replace(46, 4, le16(9600) + "\x02\x07"s);
    // The script ends at its first blank, so the x is dropped. HOST.SCR has 8 characters, and its
    // zero byte takes the ninth and last place of the field.
    put(expected, 52, 9, "HOST.SCR");
    put(expected, 61, 9, "11/02/92");
    expected.replace(70, 4, le16(1234) + "\x0E\x01"s);
    EXPECT_EQ(f.record_bytes(), expected);
    // Spelled out byte by byte, so that this check does not rest on the helpers that build the
    // expected record: 3 letters and a zero byte, 20 blanks left from the blank record, and a zero
    // byte in the last place make 25.
    EXPECT_EQ(f.record_bytes().substr(0, 25), "ABC\0"s + std::string(20, ' ') + '\0');
}

// Texts as long as their fields have no zero byte, and the next field keeps its value.
TEST(ProcommPlus1, TextsThatFillTheirField) {
    // The columns are wider than the record fields, so it is the field width that cuts the text:
    // the name goes from 27 characters to 25 and the number from 24 to 21, while the script fits
    // its 9 exactly.
    FormatFixture f('+', at_columns({{0, "|N30"}, {30, "|#25"}, {55, "|F12"}}));
    f.import_line(
        at_columns({{0, "A name of twenty-five chars"}, {30, "1-212-555-1212-3333-4444"}, {55, "ABCDE.SCR"}}));
    std::string expected = record("A name of twenty-five cha", "1-212-555-1212-3333-4");
    put(expected, 52, 9, "ABCDE.SCR");
    EXPECT_EQ(f.record_bytes(), expected);
    // With no zero byte to stop at, export has to end each text at its field width, or the number
    // would run on into the name's column.
    EXPECT_EQ(f.export_bytes(f.record()),
              appended(at_columns({{0, "A name of twenty-five cha"}, {30, "1-212-555-1212-3333-4"}, {55, "ABCDE.SCR"}}),
                       66));
}

// The protocol letter of the P field (or of /p: when the field has none), its code, and the letter
// that code gives back.
TEST(ProcommPlus1, ProtocolCodesBothWays) {
    // Export spreads the P field over four places: speed, a blank, E or a blank, and the protocol
    // letter. So 9EZ comes back as "9 EZ" and "1 7" as "1  7".
    constexpr struct {
        std::string_view p;
        char default_protocol;
        char code;
        std::string_view exported;
    } cases[] = {
        {"1 7", 'Z', 1, "1  7"},  {"1 Y", 'Z', 2, "1  Y"},  {"1 T", 'Z', 3, "1  T"},  {"1 X", 'Z', 4, "1  X"},
        {"1 K", 'Z', 6, "1  K"},  {"1 W", 'Z', 9, "1  W"},  {"1 G", 'Z', 10, "1  G"}, {"1 I", 'Z', 12, "1  I"},
        {"1 S", 'Z', 13, "1  S"}, {"9EZ", 'Z', 14, "9 EZ"},
        {"1", 'A', 7, "1  A"},    {"1", 'B', 5, "1  B"},    {"1", 'C', 8, "1  C"},    {"1", 'M', 15, "1  M"},
        {"1", 'Q', 2, "1  Y"},    // a letter the table lacks leaves the blank record's code
        {"1 z", 'Z', 14, "1  Z"}, // a lower-case letter is no protocol letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.p) + " /p:" + c.default_protocol);
        Settings s;
        s.default_protocol = c.default_protocol;
        FormatFixture f('+', format_line, s);
        f.import_line(entry("Name", "555-1212", c.p));
        EXPECT_EQ(f.record_bytes()[72], c.code);
        EXPECT_EQ(f.export_bytes(f.record()).substr(48, 4), c.exported);
    }
}

TEST(ProcommPlus1, ExportOfEveryProtocolCode) {
    constexpr struct {
        int code;
        char letter;  // a blank: none
    } cases[] = {{0, ' '}, {5, 'B'}, {7, 'A'}, {8, 'C'}, {11, 'B'}, {15, 'M'}, {16, 'E'}, {17, ' '}, {255, ' '}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        FormatFixture f('+', format_line);
        std::string rec = record("Name", "555-1212");
        // The code is set directly in the record, which reaches values that the import cases above
        // do not store. Codes 5 and 11 both give B, so a stored 11 would come back from a list as
        // 5.
        rec[72] = char(c.code);
        EXPECT_EQ(f.export_bytes(as_bytes(rec)).substr(48, 4), "2  "s + c.letter);
    }
}

// /p:A: an entry whose P field names no protocol gets A's code; the blank records keep code 2.
TEST(ProcommPlus1, DefaultProtocolInEntriesAndBlankRecords) {
    Settings s;
    s.default_protocol = 'A';
    FormatFixture f('+', format_line, s);
    f.import_line(entry("Name", "555-1212", "9"));
    EXPECT_EQ(f.record_bytes()[72], 7);
    // The blank record is built in the same buffer, so this also shows that the 7 of the entry
    // before it does not linger.
    f.blank_record();
    EXPECT_EQ(f.record_bytes()[72], 2);
    // Without a P column the text at 48 is not read, and the default protocol is not applied to
    // the entry either: it keeps the blank record's code 2 and speed 2400 rather than getting A's
    // 7.
    FormatFixture g('+', at_columns({{0, "|N25"}, {26, "|#21"}}), s);
    g.import_line(at_columns({{0, "Name"}, {26, "555-1212"}, {48, "9 X"}}));
    EXPECT_EQ(g.record_bytes(), record("Name", "555-1212").replace(72, 1, "\x02"));
}

// The cap works on the speed index: C gives 38400 under the default maximum of 6 but 57600 under
// 8. A lower-case speed letter is accepted and comes back in upper case, unlike a protocol letter.
// An unknown character leaves 2400.
TEST(ProcommPlus1, SpeedsInBitsPerSecond) {
    constexpr struct {
        std::string_view p;
        int max_speed;
        std::uint16_t speed;
        char digit;
    } cases[] = {
        {"3", 6, 300, '3'},     {"1", 6, 1200, '1'},   {"4", 6, 4800, '4'},   {"9", 6, 9600, '9'},
        {"A", 6, 19200, 'A'},   {"b", 6, 38400, 'B'},  {"C", 6, 38400, 'B'},  // capped by the default /m:b
        {"C", 8, 57600, 'C'},   {"D", 8, 11520, 'D'},  {"x", 6, 2400, '2'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        Settings s;
        s.max_speed = c.max_speed;
        FormatFixture f('+', format_line, s);
        f.import_line(entry("Name", "555-1212", c.p));
        // The s suffix matters: as a plain literal the text would end at its leading zero byte and
        // add nothing to the speed.
        EXPECT_EQ(f.record_bytes().substr(46, 4), le16(c.speed) + "\0\x08"s);
        EXPECT_EQ(f.export_bytes(f.record())[48], c.digit);
    }

    // /b: holds the speed whatever the field says; the E still counts.
    Settings fixed;
    fixed.fixed_speed = 1;
    FormatFixture f('+', format_line, fixed);
    f.import_line(entry("Name", "555-1212", "9E"));
    EXPECT_EQ(f.record_bytes().substr(46, 4), le16(1200) + "\x02\x07"s);
}

// Two letters stand for one number on import, and an unknown or empty field leaves the blank
// record's 2. HE does not survive the round trip: it is stored as 3, which export writes as
// blanks.
TEST(ProcommPlus1, EmulationNumbersBothWays) {
    constexpr struct {
        std::string_view e;
        char stored;
        std::string_view exported;
    } cases[] = {
        {"VT", 1, "VT"}, {"AN", 2, "AN"}, {"HE", 3, "  "},  // 3 has no text
        {"31", 4, "31"}, {"AD", 6, "AD"}, {"TV", 9, "TV"}, {"WY", 12, "WY"}, {"32", 14, "32"},
        {"TT", 15, "TT"}, {"QQ", 2, "AN"}, {"", 2, "AN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e);
        FormatFixture f('+', format_line);
        f.import_line(entry("Name", "555-1212", "", "", c.e));
        EXPECT_EQ(f.record_bytes()[73], c.stored);
        EXPECT_EQ(f.export_bytes(f.record()).substr(63, 2), c.exported);
    }
}

// Several numbers share a text, so export followed by import can change the number: 5 gives AD,
// which is stored again as 6. Numbers beyond the table give blanks, not an error.
TEST(ProcommPlus1, ExportOfEveryEmulationNumber) {
    constexpr struct {
        int number;
        std::string_view text;
    } cases[] = {{0, "VT"}, {5, "AD"}, {7, "TV"}, {11, "TV"}, {13, "WY"}, {16, "  "}, {200, "  "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        FormatFixture f('+', format_line);
        std::string rec = record("Name", "555-1212");
        rec[73] = char(c.number);
        EXPECT_EQ(f.export_bytes(as_bytes(rec)).substr(63, 2), c.text);
    }
}

TEST(ProcommPlus1, DatesAndCounts) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "/k" : "no /k");
        Settings s;
        s.keep_dates = keep;
        FormatFixture f('+', format_line, s);
        // The count is made of the field's digits with the blanks passed over, so " 1 2" is stored
        // as 12 and exported right-aligned in five places. It is kept with or without /k, unlike
        // the date.
        f.import_line(entry("Name", "555-1212", "", "", "", "11/02/92", " 1 2"));
        std::string expected = record("Name", "555-1212");
        if (keep) put(expected, 61, 9, "11/02/92");
        expected.replace(70, 2, le16(12));
        EXPECT_EQ(f.record_bytes(), expected);
        EXPECT_EQ(f.export_bytes(f.record()),
                  appended(entry("Name", "555-1212", "2  Z", "", "AN", keep ? "11/02/92" : "", "   12")));
    }
}

TEST(ProcommPlus1, ExportPassesOverRecordsThatBeginWithABlank) {
    FormatFixture f('+', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(blank_record())), "");
    f.import_line(entry(" Leading blank", "555-1212"));
    // The import keeps the leading blank, so such an entry is in the directory, yet export takes
    // it for an unused record.
    EXPECT_EQ(f.record_bytes().substr(0, 15), " Leading blank\0"s);
    EXPECT_EQ(f.export_bytes(f.record()), "");
    // An empty name is not a blank first byte: the zero byte gives a line.
    f.import_line(entry("", "555-1212"));
    EXPECT_EQ(f.export_bytes(f.record()), appended(entry("", "555-1212", "2  Z", "", "AN", "", "    0")));
    // Of the three exports above just the last gave a line, and records passed over are not
    // counted.
    EXPECT_EQ(f.run().entry_count, 1);
}

TEST(ProcommPlus1, FieldsMissingFromTheListAreNotWritten) {
    Settings s;
    // Dates are kept here so that the missing column, not the switch, is what leaves the date
    // unwritten.
    s.keep_dates = true;
    FormatFixture f('+', "|#12", s);
    f.import_line(at_columns({{0, "555-1212"}, {12, "9EZ HOST.SCR VT 11/02/92 1234"}}));
    std::string expected = blank_record();
    put(expected, 25, 21, "555-1212");
    EXPECT_EQ(f.record_bytes(), expected);
    // The record needs a name although the list has no N column, because one that begins with a
    // blank would give no line at all.
    std::string rec = record("Name", "555-1212");
    EXPECT_EQ(f.export_bytes(as_bytes(rec)), "555-1212    \n");
}

}  // namespace
}  // namespace ringup::test
