// The Qmodem 4.5 directory: its own layout of the fields, 16-bit data and stop bits, no emulation.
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

const std::string format_line = at_columns({{0, "|N27"}, {27, "|#19"}, {46, "|P4"}, {50, "|E3"}, {54, "|F12"},
                                            {66, "|D8"}, {74, "|C6"}, {80, "|W14"}});

std::string entry(std::string_view name, std::string_view number, std::string_view codes = "",
                  std::string_view emulation = "", std::string_view script = "", std::string_view date = "",
                  std::string_view count = "", std::string_view w = "") {
    return at_columns({{0, name}, {27, number}, {46, codes}, {50, emulation}, {54, script}, {66, date}, {74, count},
                       {80, w}});
}

// An exported line: never shorter than the format line (94 characters).
std::string line_of(const std::string& text) { return appended_line(text, 94); }

constexpr platform::LocalTime nov_2_1992{1992, 11, 2, 13, 45, 0};  // day number 33907, 0x8473
constexpr platform::LocalTime mar_15_1993{1993, 3, 15, 8, 0, 0};   // day number 34040, 0x84F8

// Empty texts, 8 data bits and 1 stop bit in 16 bits, no parity, the run date 11/02/92, count 0,
// protocol Z, 'F', record number 1, 2400 bit/s.
const std::string blank_record = std::string(52, '\0') + "\x08\0\x01\0N"s + std::string(13, '\0') + "\x73\x84"s +
                                 std::string(13, '\0') + "ZF"s + std::string(20, '\0') + "\x01\0\0\0\x60\x09"s +
                                 std::string(5, '\0');

std::string record(std::initializer_list<Part> parts, std::string rec = blank_record) { return overlay(std::move(rec), parts); }

std::string counted(std::string_view text) { return char(text.size()) + std::string(text); }

std::string numbered(std::uint16_t n, std::string rec = blank_record) {
    rec[107] = char(n & 0xFF);
    rec[108] = char(n >> 8);
    return rec;
}

TEST(Qmodem45, BlankRecordsAreNumberedFromOneInEveryFile) {
    FormatFixture f('4', format_line);
    f.run().row->after_header(f.run());
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), blank_record);
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), numbered(2));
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
    EXPECT_EQ(f.record_bytes(), record({{70, "\xF8\x84"}, {85, "Y"}, {111, "\x00\xE1"sv}}));
}

TEST(Qmodem45, ImportFillsEveryFieldAndIgnoresTheEmulation) {
    Settings s;
    s.keep_dates = true;
    FormatFixture f('4', format_line, s);
    f.run().row->after_header(f.run());
    f.import_line(entry("Alpha BBS", "555-1212", "9EZ", "VT", "LONGNAME.SCR", "12/25/91", "    42", "Sysop Joe"));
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
    const std::string wide = at_columns({{0, "|N30"}, {30, "|#20"}, {50, "|F15"}, {65, "|W20"}});
    FormatFixture f('4', wide);
    f.run().row->after_header(f.run());
    f.import_line(at_columns({{0, "Twenty-eight characters long"},
                              {30, "12345678901234567890"},
                              {50, "ABCDEFGH.SCRIPT"},
                              {65, "Fifteen chars!!"}}));
    EXPECT_EQ(f.record_bytes(), record({{0, counted("Twenty-eight characters lon")},
                                        {30, counted("1234567890123456789")},
                                        {57, counted("ABCDEFGH.SCR")},
                                        {87, counted("Fifteen chars!")}}));
}

TEST(Qmodem45, SpeedValuesBothWays) {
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
    EXPECT_EQ(f.export_bytes(as_bytes(rec)),
              line_of(entry("Alpha BBS", "555-1212", "9 EZ", "", "LONGNAME.SCR", "12/25/91", "    42", "Sysop Joe")));
    EXPECT_EQ(f.export_bytes(as_bytes(blank_record)), "");
    EXPECT_EQ(f.run().entry_count, 1);
}

TEST(Qmodem45, ExportOfRecordsOfAnyBytes) {
    FormatFixture f('4', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(std::string(118, '\xFF'))),
              std::string(27, '\xFF') + std::string(19, '\xFF') + "2 E\xFF" + "    " + std::string(12, '\xFF') +
                  "06/28/79" + "    -1" + std::string(14, '\xFF') + "\n");
}

// ---- Whole files through the program ----

std::string list_of(const std::vector<std::string>& lines) {
    std::string out = "Qmodem test list\n" + format_line + "\n";
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(Qmodem45Program, ThreeEntriesInTwoHundredNumberedRecords) {
    ScratchDir dir;
    dir.write("LIST.TXT", list_of({entry("Alpha", "555-1111", "9EX", "VT", "ALPHA.SCR", "12/25", "7", "Joe"),
                                   entry("Beta", "555-2222"), entry("Gamma", "555-3333", "1")}));
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:4", "/k"}, mar_15_1993);
    EXPECT_EQ(r.err, banner() + " BBS List to Qmodem 4.5 Import\n  3 entries in 200 records for QMODEM.FON\n" +
                         " Normal completion.\n");
    EXPECT_EQ(r.status, 0);
    const std::string file = dir.read("QMODEM.FON");
    ASSERT_EQ(file.size(), 23600u);
    const std::string today = record({{70, "\xF8\x84"}});
    EXPECT_EQ(file.substr(0, 118), record({{0, counted("Alpha")}, {30, counted("555-1111")}, {52, "\x07\0\x01\0" "E"sv},
                                          {57, counted("ALPHA.SCR")}, {70, "\xA8\x84"}, {79, "\x07"}, {85, "X"},
                                          {87, counted("Joe")}, {111, "\x80\x25"}},
                                         today));
    EXPECT_EQ(file.substr(118, 118), numbered(2, record({{0, counted("Beta")}, {30, counted("555-2222")}}, today)));
    EXPECT_EQ(file.substr(236, 118),
              numbered(3, record({{0, counted("Gamma")}, {30, counted("555-3333")}, {111, "\xB0\x04"}}, today)));
    for (std::uint16_t n = 4; n <= 200; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(file.substr(std::size_t(n - 1) * 118, 118), numbered(n, today));
    }

    const std::string before = dir.read("LIST.TXT");
    const Result x = run_in_process(dir, {"LIST.TXT", "/o:4", "/x"}, mar_15_1993);
    EXPECT_EQ(x.err, banner() + " Qmodem 4.5 to BBS List Export\n  3 entries out of 200 records appended.\n" +
                         " Normal completion.\n");
    EXPECT_EQ(dir.read("LIST.TXT"),
              // Beta and Gamma, never called, have no date of a last call; Qmodem's own 2400 bit/s,
              // protocol Z and no calls come back blank.
              before + line_of(entry("Alpha", "555-1111", "9 EX", "", "ALPHA.SCR", "12/25/92", "     7", "Joe")) +
                  line_of(entry("Beta", "555-2222")) + line_of(entry("Gamma", "555-3333", "1")));
}

TEST(Qmodem45Program, SwitchesThroughTheProgram) {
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
        EXPECT_EQ(file.substr(c.offset, c.bytes.size()), c.bytes);
    }
}

TEST(Qmodem45Program, OverflowRestartsTheRecordNumbers) {
    ScratchDir dir;
    std::vector<std::string> lines;
    for (int n = 1; n <= 201; ++n) lines.push_back(entry("Board " + std::to_string(n), "555-1212"));
    dir.write("LIST.TXT", list_of(lines));
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:4"}, nov_2_1992);
    EXPECT_EQ(r.err, banner() + " BBS List to Qmodem 4.5 Import\n" +
                         "  200 entries in 200 records for  QMODEM.FON, renamed to QMODE1.FON\n" +
                         "  1 entries in 200 records for QMODEM.FON\n Normal completion.\n");
    const std::string full = dir.read("QMODE1.FON");
    ASSERT_EQ(full.size(), 23600u);
    EXPECT_EQ(full.substr(199 * 118), numbered(200, record({{0, counted("Board 200")}, {30, counted("555-1212")}})));
    const std::string rest = dir.read("QMODEM.FON");
    ASSERT_EQ(rest.size(), 23600u);
    EXPECT_EQ(rest.substr(0, 118), record({{0, counted("Board 201")}, {30, counted("555-1212")}}));
    EXPECT_EQ(rest.substr(199 * 118), numbered(200));
}

TEST(Qmodem45Program, ListWithTheNumberAlone) {
    ScratchDir dir;
    const std::string list = "Numbers\n|#12\n555-1212 9E LOGIN 11/02/92\n";
    dir.write("LIST.TXT", list);
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:4", "/k"}, nov_2_1992);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string file = dir.read("QMODEM.FON");
    ASSERT_EQ(file.size(), 23600u);
    // No name: the entry is kept, and export passes over it as it does over every record without one.
    EXPECT_EQ(file.substr(0, 118), record({{30, counted("555-1212 9")}}));
    EXPECT_EQ(run_in_process(dir, {"LIST.TXT", "/o:4", "/x"}, nov_2_1992).err,
              banner() + " Qmodem 4.5 to BBS List Export\n  0 entries out of 200 records appended.\n"
                         " Normal completion.\n");
    EXPECT_EQ(dir.read("LIST.TXT"), list);
}

}  // namespace
}  // namespace ringup::test
