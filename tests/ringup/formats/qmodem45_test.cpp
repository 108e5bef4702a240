// The Qmodem 4.5 directory: its own layout of the fields, 16-bit data and stop bits, no emulation.
#include <gtest/gtest.h>

#include <initializer_list>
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

// The list has an E column although the record has no place for an emulation. The last column ends
// at 80 + 14 = 94.
const std::string format_line = at_columns({{0, "|N27"}, {27, "|#19"}, {46, "|P4"}, {50, "|E3"}, {54, "|F12"},
                                            {66, "|D8"}, {74, "|C6"}, {80, "|W14"}});

// The positions must agree with format_line. Arguments left out become blank columns, for which
// import keeps the blank record's values.
std::string entry(std::string_view name, std::string_view number, std::string_view codes = "",
                  std::string_view emulation = "", std::string_view script = "", std::string_view date = "",
                  std::string_view count = "", std::string_view w = "") {
    return at_columns({{0, name}, {27, number}, {46, codes}, {50, emulation}, {54, script}, {66, date}, {74, count},
                       {80, w}});
}

// An exported line: never shorter than the format line (94 characters).
std::string line_of(const std::string& text) { return appended_line(text, 94); }

constexpr platform::LocalTime mar_15_1993{1993, 3, 15, 8, 0, 0};   // day number 34040, 0x84F8

// Empty texts, 8 data bits and 1 stop bit in 16 bits, no parity, the run date 11/02/92, count 0,
// protocol Z, 'F', record number 1, 2400 bit/s.
const std::string blank_record = std::string(52, '\0') + "\x08\0\x01\0N"s + std::string(13, '\0') + "\x73\x84"s +
                                 std::string(13, '\0') + "ZF"s + std::string(20, '\0') + "\x01\0\0\0\x60\x09"s +
                                 std::string(5, '\0');

// Bytes that no part names keep the value of the base. A test with another run date must pass its
// own base, since blank_record holds 11/02/92.
std::string record(std::initializer_list<Part> parts, std::string rec = blank_record) { return overlay(std::move(rec), parts); }

// A text is stored as a length byte and its characters, with no terminator: "Joe" becomes 3, J, o,
// e.
std::string counted(std::string_view text) { return char(text.size()) + std::string(text); }

// The number is stored low byte first, so 200 is C8 00. The two bytes after it stay zero.
std::string numbered(std::uint16_t n, std::string rec = blank_record) {
    rec[107] = char(n & 0xFF);
    rec[108] = char(n >> 8);
    return rec;
}

TEST(Qmodem45, BlankRecordsAreNumberedFromOneInEveryFile) {
    FormatFixture f('4', format_line);
    // after_header sets the record counter back, so it has to run before the first blank record of
    // a file.
    f.run().row->after_header(f.run());
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), blank_record);
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), numbered(2));
    // This stands for the start of a second file in the same run; the next record is number 1
    // again, not 3.
    f.run().row->after_header(f.run());
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), blank_record);
}

TEST(Qmodem45, BlankRecordFollowsTheSwitchesAndTheRunDate) {
    Settings s;
    s.fixed_speed = 7;  // /b:c
    s.default_protocol = 'Y';
    FormatFixture f('4', format_line, s, mar_15_1993);
    f.run().row->after_header(f.run());
    f.blank_record();
    // 57600 is 0xE100, stored as 00 E1. The sv suffix keeps the leading zero, at which a plain
    // literal would end.
    EXPECT_EQ(f.record_bytes(), record({{70, "\xF8\x84"}, {85, "Y"}, {111, "\x00\xE1"sv}}));
}

TEST(Qmodem45, ImportFillsEveryFieldAndIgnoresTheEmulation) {
    Settings s;
    s.keep_dates = true;
    FormatFixture f('4', format_line, s);
    f.run().row->after_header(f.run());
    f.import_line(entry("Alpha BBS", "555-1212", "9EZ", "VT", "LONGNAME.SCR", "12/25/91", "    42", "Sysop Joe"));
    // VT leaves no trace here. E gives 7 data bits and is itself stored at 56; 9 gives 9600, which
    // is 0x2580 and stored as 80 25. The count 42 takes four bytes.
    EXPECT_EQ(f.record_bytes(), record({{0, counted("Alpha BBS")},
                                        {30, counted("555-1212")},
                                        {52, "\x07\0\x01\0" "E"sv},
                                        {57, counted("LONGNAME.SCR")},
                                        {70, "\x3B\x83"},  // 12/25/91: 33595
                                        {79, "\x2A\0\0\0"sv},
                                        {85, "Z"},
                                        {87, counted("Sysop Joe")},
                                        {111, "\x80\x25"}}));
}

TEST(Qmodem45, TextsThatFillTheirField) {
    // These columns are wider than the record's fields, so the cut must come from the record and
    // not from the list.
    const std::string wide = at_columns({{0, "|N30"}, {30, "|#20"}, {50, "|F15"}, {65, "|W20"}});
    FormatFixture f('4', wide);
    f.run().row->after_header(f.run());
    f.import_line(at_columns({{0, "Twenty-eight characters long"},
                              {30, "12345678901234567890"},
                              {50, "ABCDEFGH.SCRIPT"},
                              {65, "Fifteen chars!!"}}));
    // The length byte has to count the text after the cut: the name of 28 characters is stored
    // with length 27.
    EXPECT_EQ(f.record_bytes(), record({{0, counted("Twenty-eight characters lon")},
                                        {30, counted("1234567890123456789")},
                                        {57, counted("ABCDEFGH.SCR")},
                                        {87, counted("Fifteen chars!")}}));
}

TEST(Qmodem45, SpeedValuesBothWays) {
    // 115200 does not fit in 16 bits, so D is stored as 11520, which is 0x2D00, and that value is
    // read back as D. C under limit 6 is stored as 38400 and comes back as B.
    constexpr struct {
        std::string_view codes;
        int max_speed;
        std::string_view stored;  // offsets 111, 112
        std::string_view exported;
    } cases[] = {
        {"3", 6, "\x2C\x01", "3  Z"}, {"A", 6, "\x00\x4B"sv, "A  Z"}, {"C", 6, "\x00\x96"sv, "B  Z"},
        {"D", 8, "\x00\x2D"sv, "D  Z"}, {"9EX", 6, "\x80\x25", "9 EX"}, {"", 6, "\x60\x09", "2  Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        Settings s;
        s.max_speed = c.max_speed;
        FormatFixture f('4', at_columns({{0, "|N4"}, {4, "|#10"}, {14, "|P4"}}), s);
        f.import_line(at_columns({{0, "Name"}, {4, "555-1212"}, {14, c.codes}}));
        EXPECT_EQ(f.record_bytes().substr(111, 2), c.stored);
        // The P column ends at 14 + 4 = 18, the full width of this list, so no padding comes
        // before the line end.
        EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())),
                  at_columns({{0, "Name"}, {4, "555-1212"}, {14, c.exported}}) + "\n");
    }
}

TEST(Qmodem45, ExportWritesEveryFieldButTheEmulation) {
    FormatFixture f('4', format_line);
    const std::string rec = record({{0, counted("Alpha BBS")},
                                    {30, counted("555-1212")},
                                    {52, "\x07\0\x01\0" "E"sv},
                                    {57, counted("LONGNAME.SCR")},
                                    {70, "\x3B\x83"},
                                    {79, "\x2A\0\0\0"sv},
                                    {85, "Z"},
                                    {87, counted("Sysop Joe")},
                                    {111, "\x80\x25"}});
    // These are the bytes that the import test expects, so the two tests together show a round
    // trip that loses just the VT.
    EXPECT_EQ(f.export_bytes(as_bytes(rec)),
              line_of(entry("Alpha BBS", "555-1212", "9 EZ", "", "LONGNAME.SCR", "12/25/91", "    42", "Sysop Joe")));
    // A name length of 0 marks a record as blank: it gives no line and is not counted.
    EXPECT_EQ(f.export_bytes(as_bytes(blank_record)), "");
    EXPECT_EQ(f.run().entry_count, 1);
}

TEST(Qmodem45, ExportOfRecordsOfAnyBytes) {
    FormatFixture f('4', format_line);
    // A length byte of 255 is more than the fields hold, so each text is cut to its width. The
    // speed 0xFFFF is no known one and gives 2, the protocol byte is passed on as it is, and the
    // count is read as signed, giving -1.
    EXPECT_EQ(f.export_bytes(as_bytes(std::string(118, '\xFF'))),
              std::string(27, '\xFF') + std::string(19, '\xFF') + "2 E\xFF" + "    " + std::string(12, '\xFF') +
                  "06/28/79" + "    -1" + std::string(14, '\xFF') + "\n");
}

// ---- Through the program: what the table of program_test.cpp does not show ----

std::string list_of(const std::vector<std::string>& lines) {
    std::string out = "Qmodem test list\n" + format_line + "\n";
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(Qmodem45Program, SwitchesThroughTheProgram) {
    // With /b:4 the speed in the P column is ignored, so 9 is stored as 4800, or 0x12C0, but the
    // parity letter E is still used. /m:d lifts the limit that would turn D into a lower speed.
    constexpr struct {
        const char* switch_;
        std::string_view codes;
        std::size_t offset;
        std::string_view bytes;
    } cases[] = {
        {"/b:4", "9E", 52, "\x07\0\x01\0" "E"sv},
        {"/b:4", "9", 111, "\xC0\x12"},
        {"/m:d", "D", 111, "\x00\x2D"sv},
        {"/p:G", "", 85, "G"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.switch_) + " " + std::string(c.codes));
        ScratchDir dir;
        dir.write("LIST.TXT", list_of({entry("Name", "555-1212", c.codes)}));
        const Result r = run_ringup(dir, {"LIST.TXT", "/o:4", c.switch_});
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string file = dir.read("QMODEM.FON");
        ASSERT_EQ(file.size(), 23600u);
        // The file has no header, so an offset in the first record is also an offset in the file.
        // No date bytes are compared, as this run is given no fixed date.
        EXPECT_EQ(file.substr(c.offset, c.bytes.size()), c.bytes);
    }
}

}  // namespace
}  // namespace ringup::test
