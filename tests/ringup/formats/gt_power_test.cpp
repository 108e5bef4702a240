// The GT-Power directory: the header block, the blank and closing records, every field both ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"

namespace ringup::test {
namespace {

using namespace std::string_literals;

std::string zeros(std::size_t n) { return std::string(n, '\0'); }
// Low byte first: 2400 is 0x0960 and gives the bytes 60 09. The braces build a string of exactly
// two characters, so a zero byte counts like any other.
std::string le16(std::uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
// The low half goes first, each half low byte first: 123456 is 0x0001E240 and gives 40 E2 01 00.
std::string le32(std::uint32_t v) { return le16(std::uint16_t(v & 0xFFFF)) + le16(std::uint16_t(v >> 16)); }
std::string bytes(const std::string& rec, std::size_t offset, std::size_t width) { return rec.substr(offset, width); }

// A line as export appends it: never shorter than the format line's last column, then its line end.
std::string appended(const std::string& text, std::size_t extent) {
    // The extent given here is the number of the last column counted from 0, so one is added to
    // get a width. With # at 14 and 12 wide, the last column is 25 and the line is 26 characters
    // long.
    return appended_line(text, extent + 1);
}

// The blank record from the layout table: zeros but for the blank at 1, 2400 bit/s, 8 data bits,
// 1 stop bit and the code 'H' of the default protocol Z.
std::string blank_record() {
    // Byte 0 stays zero in an entry and is 1 in the closing record. The zero at 134 means no
    // parity, which goes with the 8 data bits at 135.
    std::string rec = zeros(288);
    rec[1] = ' ';
    rec.replace(130, 2, le16(2400));
    rec[135] = 8;
    rec[136] = 1;
    rec[137] = 'H';
    return rec;
}

// Every field the record keeps, each as wide as the record's longest text.
const std::string wide_format = at_columns({{0, "|N30"},   {30, "|#24"},  {54, "|P4"},   {58, "|F12"},
                                            {70, "|D8"},   {78, "|T5"},   {83, "|W23"},  {106, "|O11"},
                                            {117, "|C5"},  {122, "|M5"},  {127, "|H5"},  {132, "|R10"},
                                            {142, "|X10"}, {152, "|I32"}, {184, "|Y7"},  {191, "|(12"}});

// Some texts are chosen for what happens to them: the two script names carry a further word that
// is not stored, and the X number is above the largest signed 32-bit value.
const std::string wide_entry = at_columns({{0, "Gamma Ray BBS"},      {30, "555-1212"},   {54, "2 EX"},
                                           {58, "HOST.SCR x"},       {70, "11/02/92"},   {78, "18:30"},
                                           {83, "Open all night"},   {106, "Sysop Ann"}, {117, "1234"},
                                           {122, "42"},              {127, "7"},         {132, "123456"},
                                           {142, "4000000000"},      {152, "Files and mail"},
                                           {184, "Net 1"},           {191, "LOGIN.SCR x"}});

// Both the D and the T text depend on this setting; without it their fields stay zero.
Settings with_dates() {
    Settings s;
    s.keep_dates = true;
    return s;
}

// N at 0 (7 wide), # at 7 (12), P at 19 (4).
const std::string short_format = at_columns({{0, "|N7"}, {7, "|#12"}, {19, "|P4"}});

TEST(GtPower, BlankRecordAndItsSwitches) {
    constexpr struct {
        const char* name;
        int fixed_speed;  // -1: no /b:
        char protocol;
        // The value as stored in 16 bits. 115200 is above 65535 and would not fit, which is why a
        // tenth of it stands in the record.
        std::uint16_t speed;
        char code;
    } cases[] = {
        {"no switches", -1, 'Z', 2400, 'H'},
        {"/b:d", 8, 'Z', 11520, 'H'},  // 115200 stored as 11520
        {"/b:3 /p:k", 0, 'K', 300, 'C'},
        {"/p:1", -1, '1', 2400, 'B'},  // letters that only /p: can name
        {"/p:m", -1, 'M', 2400, 'K'},
        {"/p:q", -1, 'Q', 2400, 'F'},  // a letter the table lacks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        // The settings take a position in the row of speeds, not a bit rate: 0 is 300 and 8 is
        // 115200. For -1 the member keeps its own default.
        if (c.fixed_speed >= 0) s.fixed_speed = c.fixed_speed;
        s.default_protocol = c.protocol;
        FormatFixture f('G', wide_format, s);
        f.run().row->after_header(f.run());
        f.blank_record();
        std::string expected = blank_record();
        expected.replace(130, 2, le16(c.speed));
        // A letter the table lacks gives 'F' in a blank record, but '@' when an entry is imported
        // without a letter of its own, as ProtocolCodesBothWays shows. Both codes come back as Y.
        expected[137] = c.code;
        EXPECT_EQ(f.record_bytes(), expected);
    }
}

TEST(GtPower, ImportFillsEveryField) {
    FormatFixture f('G', wide_format, with_dates());
    f.run().row->after_header(f.run());
    f.import_line(wide_entry);
    // The slices below follow one another without a gap from byte 0 to 287, so a byte written
    // outside its field fails one of them.
    const std::string rec = f.record_bytes();
    // The s suffix keeps the zero byte, since the literal's whole length is used; a plain C string
    // would end at once and be empty.
    EXPECT_EQ(bytes(rec, 0, 2), "\0 "s);
    // A text field is one byte wider than its longest text, for the zero byte that ends it: 30 + 1
    // here, filled by 13 characters and 18 zeros.
    EXPECT_EQ(bytes(rec, 2, 31), "Gamma Ray BBS" + zeros(18));
    EXPECT_EQ(bytes(rec, 33, 12), "Sysop Ann" + zeros(3));
    EXPECT_EQ(bytes(rec, 45, 24), "Open all night" + zeros(10));
    EXPECT_EQ(bytes(rec, 69, 7), zeros(7));
    // The five numbers lie side by side: C, M and H in two bytes each, R and X in four each, 14
    // bytes in all.
    EXPECT_EQ(bytes(rec, 76, 14), le16(1234) + le16(42) + le16(7) + le32(123456) + le32(4000000000u));
    EXPECT_EQ(bytes(rec, 90, 25), "555-1212" + zeros(17));
    EXPECT_EQ(bytes(rec, 115, 9), "11/02/92\0"s);
    EXPECT_EQ(bytes(rec, 124, 6), "18:30\0"s);
    // "2 EX" gives 2400 bit/s, parity 1 with 7 data bits, 1 stop bit and the code D for X. The D
    // is a literal of its own because it is a hexadecimal digit and would otherwise be read as
    // part of the escape \x01.
    EXPECT_EQ(bytes(rec, 130, 8), le16(2400) + "\0\0\x01\x07\x01"s + "D");
    EXPECT_EQ(bytes(rec, 138, 13), "HOST.SCR" + zeros(5));
    EXPECT_EQ(bytes(rec, 151, 3), zeros(3));
    EXPECT_EQ(bytes(rec, 154, 33), "Files and mail" + zeros(19));
    EXPECT_EQ(bytes(rec, 187, 45), zeros(45));
    EXPECT_EQ(bytes(rec, 232, 8), "Net 1" + zeros(3));
    EXPECT_EQ(bytes(rec, 240, 13), "LOGIN.SCR" + zeros(4));
    EXPECT_EQ(bytes(rec, 253, 35), zeros(35));
}

TEST(GtPower, ExportWritesEveryFieldBack) {
    FormatFixture f('G', wide_format, with_dates());
    f.import_line(wide_entry);
    // The X number is signed in the record: 4000000000 comes back as its 32-bit negative.
    const std::string expected = at_columns({{0, "Gamma Ray BBS"},    {30, "555-1212"},   {54, "2 EX"},
                                             {58, "HOST.SCR"},        {70, "11/02/92"},   {78, "18:30"},
                                             {83, "Open all night"},  {106, "Sysop Ann"}, {117, " 1234"},
                                             {122, "   42"},          {127, "    7"},     {132, "    123456"},
                                             {142, "-294967296"},     {152, "Files and mail"},
                                             {184, "Net 1"},          {191, "LOGIN.SCR"}});
    // Numbers come back right-aligned in their columns, and the script names without their second
    // word. The last column, of the ( field, is 191 + 12 - 1 = 202.
    EXPECT_EQ(f.export_bytes(f.record()), appended(expected, 202));
}

// Texts at their longest: each fills its field up to the zero byte that ends it.
TEST(GtPower, TextsAreCutToTheirFields) {
    // Dates are kept so that the cut of the D text can be checked as well.
    FormatFixture f('G', wide_format, with_dates());
    const std::string line = at_columns({{0, "A name of exactly thirty chars"},
                                         {30, "1-800-555-1212-3333-4444"},
                                         {58, "ABCDEFGH.SCRIPT"},
                                         {70, "1992-11-02"},  // the D field is 8 wide
                                         {83, "Twenty-three characters"},
                                         {106, "Eleven char"},
                                         {152, "Forty characters of text, all kept? No!"},
                                         {184, "Sevench"},
                                         {191, "ABCDEFGHIJKLMNOP"}});
    f.import_line(line);
    const std::string rec = f.record_bytes();
    // Each slice takes in the byte after the longest text, so these lines check both the cut and
    // that the ending zero is still there.
    EXPECT_EQ(bytes(rec, 2, 31), "A name of exactly thirty chars\0"s);
    EXPECT_EQ(bytes(rec, 90, 25), "1-800-555-1212-3333-4444\0"s);
    EXPECT_EQ(bytes(rec, 138, 13), "ABCDEFGH.SCR\0"s);
    EXPECT_EQ(bytes(rec, 115, 9), "1992-11-\0"s);
    EXPECT_EQ(bytes(rec, 45, 24), "Twenty-three characters\0"s);
    EXPECT_EQ(bytes(rec, 33, 12), "Eleven char\0"s);
    EXPECT_EQ(bytes(rec, 154, 33), "Forty characters of text, all ke\0"s);
    EXPECT_EQ(bytes(rec, 232, 8), "Sevench\0"s);
    EXPECT_EQ(bytes(rec, 240, 13), "ABCDEFGHIJKL\0"s);
}

TEST(GtPower, DatesOnlyWithKeepDates) {
    FormatFixture f('G', wide_format);
    f.import_line(wide_entry);
    // The D field has 9 bytes from 115 and the T field 6 from 124, so 15 bytes cover both.
    EXPECT_EQ(bytes(f.record_bytes(), 115, 15), zeros(15));
    const std::string line = f.export_bytes(f.record());
    // In the exported line D and T take columns 70 to 82, 8 + 5 = 13 characters, and stay blank.
    EXPECT_EQ(line.substr(70, 13), std::string(13, ' '));
}

// The protocol letter of the P field (or of /p:) and the code stored for it, then the letter that
// code gives back.
TEST(GtPower, ProtocolCodesBothWays) {
    constexpr struct {
        // The P text as typed in the list. Export rewrites it in fixed places: speed digit, blank,
        // E or blank, protocol letter. So "9Z" comes back as "9  Z".
        std::string_view p;
        char default_protocol;
        char code;
        std::string_view exported;
    } cases[] = {
        {"2 EX", 'Z', 'D', "2 EX"}, {"9Z", 'Z', 'H', "9  Z"}, {"1 T", 'Z', 'A', "1  T"},
        {"1 W", 'Z', 'E', "1  W"},  {"1 S", 'Z', 'I', "1  S"}, {"1 K", 'Z', 'C', "1  K"},
        {"1 G", 'Z', 'L', "1  G"},  {"1 Y", 'Z', 'F', "1  Y"},
        {"4 7", 'Z', '@', "4  Y"},  // letters the table lacks store '@' and come back as Y
        {"4 I", 'Z', '@', "4  Y"},
        {"1", '1', 'B', "1  1"},    // no letter in the field: the /p: letter
        {"1", 'B', 'G', "1  B"},    {"1", 'C', 'J', "1  C"}, {"1", 'M', 'K', "1  M"},
        {"1", 'Q', '@', "1  Y"},
        {"1 z", 'Z', 'H', "1  Z"},  // a lower-case letter is no protocol letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.p) + " /p:" + c.default_protocol);
        Settings s;
        s.default_protocol = c.default_protocol;
        FormatFixture f('G', short_format, s);
        f.import_line(at_columns({{0, "Name"}, {7, "555-1212"}, {19, c.p}}));
        EXPECT_EQ(f.record_bytes()[137], c.code);
        // P ends the format line and its four places are all written, so the line needs no filling
        // before its line end.
        EXPECT_EQ(f.export_bytes(f.record()), at_columns({{0, "Name"}, {7, "555-1212"}, {19, c.exported}}) + "\n");
    }
}

// Every code outside 'A' to 'L', from a file of other origin, comes back as Y.
TEST(GtPower, ExportOfUnknownProtocolCodes) {
    // The values lie just below 'A' and just above 'L', then come a lower-case letter, zero and a
    // byte that is negative where char is signed. A table lookup without a range check would read
    // outside the table for them.
    for (const char code : {'@', 'M', 'a', '\0', '\xFF'}) {
        // Traced as a number, because zero and 0xFF have no printable form.
        SCOPED_TRACE(int(code));
        FormatFixture f('G', short_format);
        std::string rec = blank_record();
        rec.replace(2, 4, "Name");
        rec.replace(90, 8, "555-1212");
        rec[137] = code;
        // The blank record's 2400 gives the digit 2, the zero parity gives a blank in place of E,
        // and the unknown code gives Y.
        EXPECT_EQ(f.export_bytes(as_bytes(rec)), "Name   555-1212    2  Y\n");
    }
}

TEST(GtPower, SpeedAndParityFromThePField) {
    constexpr struct {
        std::string_view p;
        // A position in the row of speeds, as for /b:. With the default 6 the fastest is 38400, so
        // "C" is stored as 38400 and comes back as B; the case with "D" needs 8 to get through.
        int max_speed;
        std::uint16_t speed;
        // An E sets parity 1 and with it 7 data bits; without it there are 8. Lower case counts
        // for the speed and for the E, unlike for the protocol letter. "xyz" names no speed and
        // leaves 2400.
        char parity, data_bits;
        char digit;
    } cases[] = {
        {"3", 6, 300, 0, 8, '3'},       {"9E", 6, 9600, 1, 7, '9'}, {"ae", 6, 19200, 1, 7, 'A'},
        {"C", 6, 38400, 0, 8, 'B'},     // capped by the default /m:b
        {"D", 8, 11520, 0, 8, 'D'},     {"xyz", 6, 2400, 0, 8, '2'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        Settings s;
        s.max_speed = c.max_speed;
        FormatFixture f('G', short_format, s);
        f.import_line(at_columns({{0, "Name"}, {7, "555-1212"}, {19, c.p}}));
        const std::string rec = f.record_bytes();
        EXPECT_EQ(bytes(rec, 130, 7), le16(c.speed) + "\0\0"s + c.parity + c.data_bits + '\x01');
        // Takes the digit, the blank and the parity place of the P column. The protocol letter
        // after them is left to the tests of the codes.
        EXPECT_EQ(f.export_bytes(f.record()).substr(19, 3), std::string(1, c.digit) + (c.parity ? " E" : "  "));
    }

    // /b: holds the speed whatever the field says; the E still counts.
    Settings fixed;
    // Position 4 is 9600 bit/s, so the 1 in the field, which alone would give 1200, has no effect.
    fixed.fixed_speed = 4;
    FormatFixture f('G', short_format, fixed);
    f.import_line(at_columns({{0, "Name"}, {7, "555-1212"}, {19, "1E"}}));
    EXPECT_EQ(bytes(f.record_bytes(), 130, 6), le16(9600) + "\0\0\x01\x07"s);
}

TEST(GtPower, NumbersFromTheList) {
    // Blanks inside a number are passed over, so "1 2" reads as 12. A value too large for 16 bits
    // keeps its low half: 65537 - 65536 = 1. An empty text stores 0 and is exported as a 0, not as
    // blanks.
    constexpr struct {
        std::string_view text;
        std::uint16_t stored;
        std::string_view exported;
    } cases[] = {
        {"1234", 1234, " 1234"}, {"", 0, "    0"}, {"1 2", 12, "   12"}, {"65537", 1, "    1"},
        {"x5", 0, "    0"},  // a character that is no digit ends the reading
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FormatFixture f('G', at_columns({{0, "|N5"}, {5, "|#8"}, {14, "|C5"}, {20, "|M5"}, {26, "|H5"}}));
        f.import_line(at_columns({{0, "Name"}, {5, "555-1212"}, {14, c.text}, {20, c.text}, {26, c.text}}));
        // The same text goes into C, M and H, whose two-byte fields follow one another from byte
        // 76.
        EXPECT_EQ(bytes(f.record_bytes(), 76, 6), le16(c.stored) + le16(c.stored) + le16(c.stored));
        EXPECT_EQ(f.export_bytes(f.record()),
                  at_columns({{0, "Name"}, {5, "555-1212"}, {14, c.exported}, {20, c.exported}, {26, c.exported}}) +
                      "\n");
    }
}

TEST(GtPower, FieldsMissingFromTheFormatLineKeepTheBlankValues) {
    FormatFixture f('G', at_columns({{0, "|N14"}, {14, "|#12"}}), with_dates());
    // The # column ends at 25, so the text from 26 on belongs to no field, although it looks like
    // speed, script, date and number.
    f.import_line(at_columns({{0, "Lone BBS"}, {14, "555-1212"}, {26, "9EX HOST.SCR 11/02/92 1234"}}));
    std::string expected = blank_record();
    expected.replace(2, 8, "Lone BBS");
    expected.replace(90, 8, "555-1212");
    EXPECT_EQ(f.record_bytes(), expected);
    EXPECT_EQ(f.export_bytes(f.record()), appended(at_columns({{0, "Lone BBS"}, {14, "555-1212"}}), 25));
}

TEST(GtPower, ClosingRecordEndsTheFileAndGivesNoLine) {
    FormatFixture f('G', wide_format);
    // Set by hand, as if three entries had been imported, so that the limit checked below can be
    // told from a default.
    f.run().entry_count = 3;
    f.blank_record();
    // The record must already be blank: this call marks it as the closing one through byte 0 and
    // lowers entry_limit to the entry count.
    f.run().row->pad_record(f.run());
    std::string expected = blank_record();
    expected[0] = 1;
    EXPECT_EQ(f.record_bytes(), expected);
    EXPECT_EQ(f.run().entry_limit, 3);  // one closing record, then the filling stops
    EXPECT_EQ(f.export_bytes(f.record()), "");
}

// Texts without their zero byte, numbers at their extremes: the line takes no more than each field.
TEST(GtPower, ExportOfARecordOfAnyBytes) {
    FormatFixture f('G', wide_format);
    // Every number is made of the byte 0x78: 0x7878 is 30840 and 0x78787878 is 2021161080. The
    // speed is not in the table and gives 2, the parity is not zero and gives E, and the code x
    // gives Y. Byte 0 is not zero either, yet the record still gives a line.
    const std::string rec(288, 'x');
    const std::string expected = at_columns({{0, std::string(30, 'x')}, {30, std::string(24, 'x')}, {54, "2 EY"},
                                             {58, std::string(12, 'x')}, {70, std::string(8, 'x')},
                                             {78, std::string(5, 'x')}, {83, std::string(23, 'x')},
                                             {106, std::string(11, 'x')}, {117, "30840"}, {122, "30840"},
                                             {127, "30840"}, {132, "2021161080"}, {142, "2021161080"},
                                             {152, std::string(32, 'x')}, {184, std::string(7, 'x')},
                                             {191, std::string(12, 'x')}});
    EXPECT_EQ(f.export_bytes(as_bytes(rec)), expected + "\n");
}

}  // namespace
}  // namespace ringup::test
