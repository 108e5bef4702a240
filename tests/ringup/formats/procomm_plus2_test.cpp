// The Procomm Plus 2.0 directory: the record start shared with 1.1 but with a speed index and codes
// of its own, then the W, G, ( and @ fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"
#include "support/procomm_plus_bytes.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

using namespace std::string_literals;
using namespace procomm_plus_bytes;

// The blank record from the layout table: speed index 2, the code 17 of the default protocol Z,
// emulation code 6, zeros from 74 on.
std::string blank_record(std::uint16_t speed = 2, char protocol = 17) {
    // The shared start covers bytes 0 to 73 and the forty zeros fill the rest of a 114-byte
    // record. The tests patch this string at fixed offsets, so its length must stay exact.
    return blank_start(speed, protocol, 6) + std::string(40, '\0');
}

// Expected records begin as the default blank one, and a test overwrites just the bytes whose
// fields it fills. A stray write elsewhere then makes the comparison fail.
std::string record(std::string_view name, std::string_view phone) {
    return with_name_and_number(blank_record(), name, phone);
}

// N at 0 (25), # at 26 (21), P at 48 (4), E at 53 (2), W at 57 (11), G at 69 (9), ( at 79 (9), @ at 89 (1).
const std::string format_line = at_columns({{0, "|N25"}, {26, "|#21"}, {48, "|P4"}, {53, "|E2"}, {57, "|W11"},
                                            {69, "|G9"}, {79, "|(9"}, {89, "|@1"}});
// The positions must agree with format_line. An empty p or e leaves its column blank, and import
// then keeps the blank record's speed, protocol and emulation.
std::string entry(std::string_view name, std::string_view p = "", std::string_view e = "", std::string_view w = "",
                  std::string_view g = "", std::string_view paren = "", std::string_view at = "") {
    return at_columns({{0, name}, {26, "555-1212"}, {48, p}, {53, e}, {57, w}, {69, g}, {79, paren}, {89, at}});
}
// The @ column begins at 89 and is one wide, so an exported line reaches 90 characters even where
// its last fields are blank.
std::string appended(const std::string& text, std::size_t extent = 89) {
    return appended_line(text, extent + 1);
}

TEST(ProcommPlus2, BlankRecordWithTheSwitches) {
    constexpr struct {
        const char* name;
        int fixed_speed;  // -1: no /b:
        char protocol;
        std::uint16_t speed;
        char code;
    } cases[] = {
        {"no switches", -1, 'Z', 2, 17}, {"/b:9", 4, 'Z', 4, 17}, {"/b:d", 8, 'Z', 8, 17},
        {"/p:7", -1, '7', 2, 1},         {"/p:t", -1, 'T', 2, 3}, {"/p:y", -1, 'Y', 2, 5},
        {"/p:+", -1, '+', 2, 8},         {"/p:g", -1, 'G', 2, 11},
        {"/p:a", -1, 'A', 2, 4},  // a letter the table lacks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        // With -1 the setting is left alone, so those cases check the index 2 that stands when no
        // speed is fixed.
        if (c.fixed_speed >= 0) s.fixed_speed = c.fixed_speed;
        s.default_protocol = c.protocol;
        FormatFixture f('2', format_line, s);
        f.blank_record();
        // The whole record is compared: a switch may change its own bytes and no others.
        EXPECT_EQ(f.record_bytes(), blank_record(c.speed, c.code));
    }
}

TEST(ProcommPlus2, ImportFillsEveryField) {
    Settings s;
    s.keep_dates = true;
    FormatFixture f('2', at_columns({{0, "|N25"}, {26, "|#21"}, {48, "|P4"}, {53, "|F9"}, {63, "|E2"}, {67, "|D9"},
                                     {77, "|C5"}, {83, "|W11"}, {95, "|G9"}, {105, "|(9"}, {115, "|@1"}}),
                    s);
    // W keeps the blank inside its text, while G and ( end at their first blank: "YES sir" gives
    // YES.
    f.import_line(at_columns({{0, "ABC"}, {26, "555-1212"}, {48, "9EZ"}, {53, "HOST.SCR x"}, {63, "VT"},
                              {67, "11/02/92"}, {77, "1234"}, {83, "Open nights"}, {95, "YES sir"},
                              {105, "LOGIN x"}, {115, "5"}}));
    std::string expected = record("ABC", "555-1212");
    // The 9 is speed index 4, stored low byte first as 04 00. The E sets the next two bytes to 2
    // and 7, where the blank record has 0 and 8.
    expected.replace(46, 4, le16(4) + "\x02\x07"s);
    put(expected, 52, 9, "HOST.SCR");
    put(expected, 61, 9, "11/02/92");
    // 1234 is 0x04D2, so the count is stored as D2 04. Then come 17 for protocol Z and 2 for VT.
    expected.replace(70, 4, le16(1234) + "\x11\x02"s);
    expected.replace(75, 11, "Open nights");
    expected.replace(86, 3, "YES");
    expected.replace(95, 5, "LOGIN");
    // The digit is stored as the number 5, not as the character '5'.
    expected[104] = 5;
    EXPECT_EQ(f.record_bytes(), expected);
}

// The protocol letter of the P field (or of /p: when the field has none), its code, and the letter
// that code gives back.
TEST(ProcommPlus2, ProtocolCodesBothWays) {
    // Export writes speed, a blank, parity and protocol, so 9EZ comes back as "9 EZ" and the T of
    // "1 T" moves to the fourth column. The last row is no round trip: A is stored as 4 and read
    // back as X.
    constexpr struct {
        std::string_view p;
        char default_protocol;
        char code;
        std::string_view exported;
    } cases[] = {
        {"1 7", 'Z', 1, "1  7"},  {"1 T", 'Z', 3, "1  T"},  {"1 X", 'Z', 4, "1  X"},  {"1 Y", 'Z', 5, "1  Y"},
        {"1 K", 'Z', 6, "1  K"},  {"1 W", 'Z', 9, "1  W"},  {"1 G", 'Z', 11, "1  G"}, {"1 I", 'Z', 12, "1  I"},
        {"1 S", 'Z', 13, "1  S"}, {"9EZ", 'Z', 17, "9 EZ"},
        {"1", '+', 8, "1  +"},  // + reaches the table only through /p:, and keeps the blank code
        {"1", 'A', 4, "1  X"},  // a letter the table lacks keeps the blank code 4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.p) + " /p:" + c.default_protocol);
        Settings s;
        s.default_protocol = c.default_protocol;
        FormatFixture f('2', format_line, s);
        f.import_line(entry("Name", c.p));
        EXPECT_EQ(f.record_bytes()[72], c.code);
        EXPECT_EQ(f.export_bytes(f.record()).substr(48, 4), c.exported);
    }
}

TEST(ProcommPlus2, CodesWithoutAProtocolLetter) {
    // Together with the codes in the table above, these cover 0 to 18 without a gap. A code that
    // is given a letter has to leave this list.
    for (const int code : {0, 2, 7, 10, 14, 15, 16, 18, 255}) {
        SCOPED_TRACE(code);
        FormatFixture f('2', format_line);
        std::string rec = record("Name", "555-1212");
        rec[72] = char(code);
        // The speed is still written, but the protocol column stays blank; the default Z is not
        // put in its place.
        EXPECT_EQ(f.export_bytes(as_bytes(rec)).substr(48, 4), "2   ");
    }
}

TEST(ProcommPlus2, SpeedIndexFromThePField) {
    // The index is limited before it is stored: C is index 7, becomes 6 under the default limit
    // and so exports as B. A character that is no speed, such as x, leaves index 2.
    constexpr struct {
        std::string_view p;
        int max_speed;
        std::uint16_t index;
        char digit;
    } cases[] = {
        {"3", 6, 0, '3'}, {"4", 6, 3, '4'}, {"A", 6, 5, 'A'}, {"C", 6, 6, 'B'},  // capped by the default /m:b
        {"C", 8, 7, 'C'}, {"D", 8, 8, 'D'}, {"x", 6, 2, '2'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        Settings s;
        s.max_speed = c.max_speed;
        FormatFixture f('2', format_line, s);
        f.import_line(entry("Name", c.p));
        // No case here gives a parity letter, so the two bytes after the index must still be 0 and
        // 8.
        EXPECT_EQ(f.record_bytes().substr(46, 4), le16(c.index) + "\0\x08"s);
        EXPECT_EQ(f.export_bytes(f.record())[48], c.digit);
    }
}

TEST(ProcommPlus2, EmulationCodesBothWays) {
    constexpr struct {
        std::string_view e;
        char stored;
        std::string_view exported;
    } cases[] = {
        {"VT", 2, "VT"},  {"AN", 6, "AN"}, {"31", 13, "31"}, {"AD", 22, "AD"}, {"TV", 28, "TV"}, {"WY", 31, "WY"},
        {"TT", 0, "TT"},
        {"HE", 12, "HE"},  // both come back as themselves, not as another emulation or none
        {"32", 25, "32"},
        {"QQ", 6, "AN"},   // no prefix matches: the default emulation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e);
        FormatFixture f('2', format_line);
        f.import_line(entry("Name", "", c.e));
        EXPECT_EQ(f.record_bytes()[73], c.stored);
        EXPECT_EQ(f.export_bytes(f.record()).substr(53, 2), c.exported);
    }

    // Without an E field the blank code stays.
    FormatFixture f('2', at_columns({{0, "|N25"}, {26, "|#21"}}));
    // TT stands at column 53, past the end of the number field, so it is not read. Had it been,
    // the code would be 0.
    f.import_line(entry("Name", "", "TT"));
    EXPECT_EQ(f.record_bytes()[73], 6);
}

TEST(ProcommPlus2, ExportOfEveryEmulationCode) {
    // Several codes share one name: 1, 2 and 5 all export as VT, yet importing VT stores 2. A code
    // of 1 is therefore changed by a trip through the list.
    constexpr struct {
        int code;
        std::string_view text;
    } cases[] = {
        {1, "VT"},  {5, "VT"},  {7, "AN"},  {8, "WY"},  {9, "  "},  {11, "  "}, {14, "31"}, {15, "  "},
        {19, "  "}, {20, "AD"}, {21, "AD"}, {23, "  "}, {24, "32"}, {26, "TV"}, {30, "TV"}, {32, "WY"},
        {33, "  "}, {255, "  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        FormatFixture f('2', format_line);
        std::string rec = record("Name", "555-1212");
        rec[73] = char(c.code);
        EXPECT_EQ(f.export_bytes(as_bytes(rec)).substr(53, 2), c.text);
    }
}

TEST(ProcommPlus2, AtFieldValue) {
    // A 9, a letter and an empty column all store 0, and 0 is exported as a digit. A blank @
    // column therefore comes back as 0.
    constexpr struct {
        std::string_view at;
        char stored;
        char exported;
    } cases[] = {{"5", 5, '5'}, {"0", 0, '0'}, {"8", 8, '8'}, {"9", 0, '0'}, {"X", 0, '0'}, {"", 0, '0'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        FormatFixture f('2', format_line);
        f.import_line(entry("Name", "", "", "", "", "", c.at));
        EXPECT_EQ(f.record_bytes()[104], c.stored);
        EXPECT_EQ(f.export_bytes(f.record())[89], c.exported);
    }
}

// A value past 9, from a file of other origin, is no digit: the @ column keeps its blank.
TEST(ProcommPlus2, AtValueThatIsNoDigit) {
    FormatFixture f('2', format_line);
    std::string rec = record("Name", "555-1212");
    rec[104] = char(200);
    EXPECT_EQ(f.export_bytes(as_bytes(rec))[89], ' ');
}

// W, G and ( at their longest: no zero byte, and the next field keeps its value.
TEST(ProcommPlus2, WordsThatFillTheirFields) {
    FormatFixture f('2', format_line);
    f.import_line(entry("Name", "", "", "Eleven char", "NINE.CHRS", "ABCDEFGHI", "7"));
    const std::string rec = f.record_bytes();
    // The 30 bytes are 11 + 9 + 9 and the @ byte at 104. A terminator after one of the texts would
    // fall on the first byte of the next field.
    EXPECT_EQ(rec.substr(75, 30), "Eleven charNINE.CHRSABCDEFGHI\x07"s);
    // The empty P and E columns come back as "2  Z" and AN, because export writes what the blank
    // record supplied.
    EXPECT_EQ(f.export_bytes(f.record()),
              appended(entry("Name", "2  Z", "AN", "Eleven char", "NINE.CHRS", "ABCDEFGHI", "7")));

    // Longer texts are cut to the fields; the words end at their first blank.
    FormatFixture g('2', at_columns({{0, "|N4"}, {5, "|#8"}, {14, "|W15"}, {30, "|G12"}, {43, "|(12"}}));
    g.import_line(at_columns({{0, "Name"}, {5, "555-1212"}, {14, "Twelve chars+"}, {30, "TENLETTERS"},
                              {43, "SHORT WORD"}}));
    // Four of the five zeros fill the rest of the ( field; the fifth is the @ byte, which this
    // list has no column for.
    EXPECT_EQ(g.record_bytes().substr(75, 30), "Twelve char" "TENLETTER" "SHORT\0\0\0\0\0"s);
}

TEST(ProcommPlus2, ExportPassesOverBlankRecords) {
    FormatFixture f('2', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(blank_record())), "");
    // A name that starts with a blank makes the record count as blank, even with a number in it.
    EXPECT_EQ(f.export_bytes(as_bytes(record(" Blank first", "555-1212"))), "");
    EXPECT_EQ(f.run().entry_count, 0);
}

// The two Procomm Plus types write the same file name; the second run keeps the first as a backup.
TEST(ProcommPlus2, BothVersionsShareTheFileName) {
    ScratchDir dir;
    const std::string list = format_line + "\n" + entry("Alpha BBS", "9") + "\n";
    dir.write("LIST.TXT", list);
    EXPECT_EQ(run_ringup(dir, {"LIST.TXT", "/o:+"}).status, 0);
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:2"});
    EXPECT_EQ(r.err, banner() + " BBS List to Procomm + 2.0 Import\n PCPLUS.DIR, renamed to PCPLU1.DIR\n"
                                "  1 entries in 200 records for PCPLUS.DIR\n Normal completion.\n");
    // Comparing the whole listing also catches a file left behind. 15050 is 250 + 200 * 74, the
    // record without the fields from 74 on.
    EXPECT_EQ(dir.listing(), (std::map<std::string, std::uintmax_t>{
                                 {"LIST.TXT", list.size()}, {"PCPLU1.DIR", 15050}, {"PCPLUS.DIR", 23050}}));
}

}  // namespace
}  // namespace ringup::test
