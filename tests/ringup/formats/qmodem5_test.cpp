// The Qmodem 5.0 directory: numbered blank records, each field both ways, the code tables through the program.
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

// Checks the 119-byte directory record and its list line in two layers. The first tests drive one
// FormatFixture, turning list lines into record bytes or records into list lines, and compare the
// bytes with blank_record overlaid by the expected parts. Tests that compare a whole imported
// record call after_header first, because it starts the record number at offsets 102 and 103; the
// rest look at slices. The program tests write a list into a scratch directory, run the converter
// and read the resulting files back. The columns here and in entry must stay the same.
const std::string format_line = at_columns({{0, "|N27"}, {27, "|#19"}, {46, "|P4"}, {50, "|E3"}, {54, "|F8"},
                                            {62, "|D8"}, {70, "|C6"}, {76, "|W14"}});

// Trailing fields default to empty text, so a test names only the columns it cares about and
// import sees blanks in the others.
std::string entry(std::string_view name, std::string_view number, std::string_view codes = "",
                  std::string_view emulation = "", std::string_view script = "", std::string_view date = "",
                  std::string_view count = "", std::string_view w = "") {
    return at_columns({{0, name}, {27, number}, {46, codes}, {50, emulation}, {54, script}, {62, date}, {70, count},
                       {76, w}});
}

// An exported line: never shorter than the format line (90 characters).
std::string line_of(const std::string& text) { return appended_line(text, 90); }

constexpr platform::LocalTime nov_2_1992{1992, 11, 2, 13, 45, 0};  // day number 33907, 0x8473
constexpr platform::LocalTime mar_15_1993{1993, 3, 15, 8, 0, 0};   // day number 34040, 0x84F8

// Empty texts, 2400 bit/s, 8 data bits, 1 stop bit, no parity, 'C', the run date 11/02/92, count 0,
// protocol Z, 'F', ANSI, record number 1.
const std::string blank_record = std::string(63, '\0') + "\x60\x09\0\0\x08\x01NC"s + std::string(18, '\0') +
                                 "\x73\x84"s + std::string(4, '\0') + "ZF\0\0\0\x01\0\x01\0"s + std::string(15, '\0');

// Starts from blank_record unless given another base, so an expectation lists only the bytes that
// differ. Calls can nest: the result of one can be the base of the next, as with the record of
// another run date.
std::string record(std::initializer_list<Part> parts, std::string rec = blank_record) { return overlay(std::move(rec), parts); }

// A stored text is one length byte followed by its characters, so a field of 28 bytes holds at
// most 27 of them. "Joe" becomes 03 4A 6F 65.
std::string counted(std::string_view text) { return char(text.size()) + std::string(text); }

Settings keeping_dates() {
    Settings s;
    s.keep_dates = true;
    return s;
}

// The first blank record after after_header carries number 1 and the third carries 3, stored low
// byte first at offsets 102 and 103. The number literals need the sv suffix, since a plain literal
// would end at its zero byte.
TEST(Qmodem5, BlankRecordsAreNumberedFromOneInEveryFile) {
    FormatFixture f('Q', format_line);
    f.run().row->after_header(f.run());
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), blank_record);
    f.blank_record();
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), record({{102, "\x03\x00"sv}}));

    // A second after_header stands for the start of another file. Without it the next record would
    // be number 4; an imported entry takes its number from the same counter as a blank one.
    f.run().row->after_header(f.run());
    f.import_line(entry("N", "555-1212"));
    EXPECT_EQ(f.record_bytes().substr(102, 2), "\x01\x00"sv);
}

TEST(Qmodem5, BlankRecordFollowsTheSwitchesAndTheRunDate) {
    constexpr struct {
        // An index into the speed table, not a rate: 4 gives bytes 80 25, which is 0x2580 or 9600,
        // and 8 gives 00 2D, which is 11520.
        int fixed_speed;  // -1: no /b:
        char protocol;
        platform::LocalTime run_date;
        std::string_view speed;  // offsets 63, 64
        std::string_view date;   // offsets 89, 90
    } cases[] = {
        {-1, 'Z', nov_2_1992, "\x60\x09", "\x73\x84"},
        {4, 'X', nov_2_1992, "\x80\x25", "\x73\x84"},        // /b:9 /p:X
        {8, 'Z', nov_2_1992, "\x00\x2D"sv, "\x73\x84"},      // /b:d keeps 115200 as 11520
        {-1, 'Z', mar_15_1993, "\x60\x09", "\xF8\x84"},
        {-1, 'Z', {2000, 1, 10, 0, 0, 0}, "\x60\x09", "\xB3\x8E"},  // 36531
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixed_speed);
        Settings s;
        // With -1 the setting keeps its default, which is how the 2400 of the blank record is
        // reached.
        if (c.fixed_speed >= 0) s.fixed_speed = c.fixed_speed;
        s.default_protocol = c.protocol;
        FormatFixture f('Q', format_line, s, c.run_date);
        f.run().row->after_header(f.run());
        f.blank_record();
        // Speed, date and protocol are the only bytes that may change. The view is given a length
        // of 1 because the protocol is a single char with no terminator after it.
        EXPECT_EQ(f.record_bytes(), record({{63, c.speed}, {89, c.date}, {95, std::string_view(&c.protocol, 1)}}));
    }
}

TEST(Qmodem5, ImportFillsEveryField) {
    FormatFixture f('Q', format_line, keeping_dates());
    f.run().row->after_header(f.run());
    // From "9EZ" come three separate places: 9 sets the speed to 9600, E sets 7 data bits and the
    // parity letter, and Z is the protocol at offset 95. The extension of LONGNAME.SCR is dropped
    // before the script name is stored.
    f.import_line(entry("Alpha BBS", "555-1212", "9EZ", "VT", "LONGNAME.SCR", "12/25/91", "    42", "Sysop Joe"));
    // The literal is split after \x01 because E and C are hex digits too, and would otherwise be
    // read as part of the escape.
    EXPECT_EQ(f.record_bytes(), record({{0, counted("Alpha BBS")},
                                        {28, counted("555-1212")},
                                        {48, counted("Sysop Joe")},
                                        {63, "\x80\x25\0\0\x07\x01" "EC"sv},
                                        {71, counted("LONGNAME")},
                                        {89, "\x3B\x83\x2A\0\0\0ZF"sv},  // 33595
                                        {100, "\x02"}}));
}

TEST(Qmodem5, TextsThatFillTheirField) {
    // Each column is wider than what the record can hold, so import has to cut: 28 characters to
    // 27, 20 to 19, 15 to 14. The script name is cut to 8 although 18 bytes lie between its length
    // byte and the date.
    const std::string wide = at_columns({{0, "|N30"}, {30, "|#20"}, {50, "|F10"}, {60, "|W20"}});
    FormatFixture f('Q', wide);
    f.run().row->after_header(f.run());
    f.import_line(at_columns({{0, "Twenty-eight characters long"},
                              {30, "12345678901234567890"},
                              {50, "ABCDEFGHIJ"},
                              {60, "Fifteen chars!!"}}));
    EXPECT_EQ(f.record_bytes(), record({{0, counted("Twenty-eight characters lon")},
                                        {28, counted("1234567890123456789")},
                                        {48, counted("Fifteen chars!")},
                                        {71, counted("ABCDEFGH")}}));
}

TEST(Qmodem5, FieldsAbsentFromTheListKeepTheBlankValues) {
    // Only the first 19 columns belong to a field. The codes, date, count and name further right
    // must not leak into the record, even with dates kept, and the blanks after the number are not
    // stored.
    FormatFixture f('Q', "|#19", keeping_dates());
    f.run().row->after_header(f.run());
    f.import_line("555-1212             9EZ VT LOGIN 11/02/91   42 Name");
    EXPECT_EQ(f.record_bytes(), record({{28, counted("555-1212")}}));
}

// Both directions of the speed codes: the P field's character, the value stored, the digit exported.
TEST(Qmodem5, SpeedValuesBothWays) {
    // max_speed caps the list's speed: C under a limit of 6 is stored as 0x9600, 38400, and
    // exports as B, while a limit of 7 lets 57600 through. Text with no speed character, such as
    // "xyz", leaves the blank record's 2400.
    constexpr struct {
        std::string_view codes;
        int max_speed;
        std::string_view stored;  // offsets 63, 64
        std::string_view exported;
    } cases[] = {
        {"3", 6, "\x2C\x01", "3  Z"}, {"1", 6, "\xB0\x04", "1  Z"}, {"2", 6, "\x60\x09", "2  Z"},
        {"4", 6, "\xC0\x12", "4  Z"}, {"9", 6, "\x80\x25", "9  Z"}, {"A", 6, "\x00\x4B"sv, "A  Z"},
        {"B", 6, "\x00\x96"sv, "B  Z"}, {"C", 6, "\x00\x96"sv, "B  Z"}, {"C", 7, "\x00\xE1"sv, "C  Z"},
        {"D", 8, "\x00\x2D"sv, "D  Z"}, {"xyz", 6, "\x60\x09", "2  Z"}, {"9EX", 6, "\x80\x25", "9 EX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        Settings s;
        s.max_speed = c.max_speed;
        FormatFixture f('Q', at_columns({{0, "|N4"}, {4, "|#10"}, {14, "|P4"}}), s);
        f.run().row->after_header(f.run());
        f.import_line(at_columns({{0, "Name"}, {4, "555-1212"}, {14, c.codes}}));
        EXPECT_EQ(f.record_bytes().substr(63, 2), c.stored);
        // Export reads the record that import has just made, so the two speed tables are checked
        // against each other. It writes fixed places, speed, blank, parity, protocol, which is why
        // "9EX" returns as "9 EX".
        EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())), at_columns({{0, "Name"}, {4, "555-1212"}, {14, c.exported}}) + "\n");
    }
}

TEST(Qmodem5, EmulationCodes) {
    // Two letters decide, in either case, and what follows them is ignored, so "vt102" equals
    // "VT". A single letter, an unknown pair or an empty field leaves the blank record's 1.
    constexpr struct {
        std::string_view field;
        unsigned char stored;
    } cases[] = {
        {"VT", 2}, {"vt102", 2}, {"TT", 0}, {"TV", 3}, {"AN", 1}, {"WY", 1}, {"", 1}, {"V", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        FormatFixture f('Q', at_columns({{0, "|#10"}, {10, "|E5"}}));
        f.import_line(at_columns({{0, "555-1212"}, {10, c.field}}));
        EXPECT_EQ(static_cast<unsigned char>(f.record_bytes()[100]), c.stored);
    }
}

TEST(Qmodem5, DatesOnlyWithKeepDates) {
    // The run date is 03/15/93, so "12/25" without a year falls in 1992: a later month and day
    // than the run date belongs to the year before.
    constexpr struct {
        bool keep;
        std::string_view date;
        std::string_view stored;  // offsets 89, 90
    } cases[] = {
        {false, "11/02/92", "\xF8\x84"},  // the run date, 03/15/93
        {true, "11/02/92", "\x73\x84"},
        {true, "12/25", "\xA8\x84"},      // 12/25/92: 33960
        {true, "03/15", "\xF8\x84"},
        {true, "", "\xF8\x84"},
        {true, "13/01/92", "\xF8\x84"},   // no month: the blank record's date stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        Settings s;
        s.keep_dates = c.keep;
        FormatFixture f('Q', format_line, s, mar_15_1993);
        f.import_line(entry("N", "555-1212", "", "", "", c.date));
        EXPECT_EQ(f.record_bytes().substr(89, 2), c.stored);
    }
}

TEST(Qmodem5, CountIsAddedInThirtyTwoBits) {
    // Digits are gathered across blanks, so "1 2" counts as 12. 123456 is 0x1E240 and needs a
    // third byte, which shows that the count is not cut to 16 bits.
    constexpr struct {
        std::string_view text;
        std::string_view stored;
    } cases[] = {{"    42", "\x2A\0\0\0"sv}, {"123456", "\x40\xE2\x01\0"sv}, {"1 2", "\x0C\0\0\0"sv}, {"", "\0\0\0\0"sv}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FormatFixture f('Q', format_line);
        f.import_line(entry("N", "555-1212", "", "", "", "", c.text));
        EXPECT_EQ(f.record_bytes().substr(91, 4), c.stored);
    }
}

TEST(Qmodem5, ExportWritesEveryFieldButTheEmulation) {
    FormatFixture f('Q', format_line);
    // The same bytes that ImportFillsEveryField expects, so both directions are tied to one
    // layout.
    const std::string rec = record({{0, counted("Alpha BBS")},
                                    {28, counted("555-1212")},
                                    {48, counted("Sysop Joe")},
                                    {63, "\x80\x25\0\0\x07\x01" "EC"sv},
                                    {71, counted("LONGNAME")},
                                    {89, "\x3B\x83\x2A\0\0\0ZF"sv},
                                    {100, "\x02"}});
    // The stored emulation 2 leaves its column blank. The count is right-aligned in its six
    // columns, and the protocol stands in the fourth place of the codes.
    EXPECT_EQ(f.export_bytes(as_bytes(rec)),
              line_of(entry("Alpha BBS", "555-1212", "9 EZ", "", "LONGNAME", "12/25/91", "    42", "Sysop Joe")));
    // A count with all 32 bits set is written as a signed number, -1.
    EXPECT_EQ(f.export_bytes(as_bytes(record({{0, counted("Full")}, {28, counted("1234567890123456789")},
                                              {91, "\xFF\xFF\xFF\xFF"}}))),
              line_of(entry("Full", "1234567890123456789", "2  Z", "", "", "11/02/92", "    -1")));
    EXPECT_EQ(f.run().entry_count, 2);
}

TEST(Qmodem5, ExportPassesOverRecordsWithoutAName) {
    FormatFixture f('Q', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(blank_record)), "");
    // The length byte at offset 0 decides, not the characters behind it: "Name" is present, but
    // its length is zero, so the record is passed over and not counted.
    EXPECT_EQ(f.export_bytes(as_bytes(record({{28, counted("555-1212")}, {1, "Name"}}))), "");
    EXPECT_EQ(f.run().entry_count, 0);
}

TEST(Qmodem5, DateIntoNarrowAndWideFields) {
    constexpr struct {
        std::string_view spec;
        std::string_view written;
    } cases[] = {{"|D10", "  11/02/92"}, {"|D8", "11/02/92"}, {"|D5", "11/02"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        FormatFixture f('Q', at_columns({{0, "|#8"}, {8, "|N4"}, {12, c.spec}}));
        EXPECT_EQ(f.export_bytes(as_bytes(record({{0, counted("Name")}, {28, counted("555-1212")}, {91, "\x01"}}))),
                  at_columns({{0, "555-1212"}, {8, "Name"}, {12, c.written}}) + "\n");
    }
}

// Qmodem keeps a date for every board, the import's run date for one the list gave none: a board
// with no call counted has no last call, and its date does not come back.
TEST(Qmodem5, NoDateForABoardWithNoCallCounted) {
    FormatFixture f('Q', format_line);
    const std::string never = record({{0, counted("Never")}, {28, counted("555-1212")}, {89, "\x3B\x83"}});
    EXPECT_EQ(f.export_bytes(as_bytes(never)), line_of(entry("Never", "555-1212", "2  Z", "", "", "", "     0")));
    const std::string once = record({{0, counted("Once")}, {28, counted("555-1212")}, {89, "\x3B\x83\x01"}});
    EXPECT_EQ(f.export_bytes(as_bytes(once)), line_of(entry("Once", "555-1212", "2  Z", "", "", "12/25/91", "     1")));
}

// Length bytes larger than their fields are cut to the field; nothing outside the record is read.
TEST(Qmodem5, ExportOfRecordsOfAnyBytes) {
    FormatFixture f('Q', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(std::string(119, '\xFF'))),
              std::string(27, '\xFF') + std::string(19, '\xFF') + "2 E\xFF" + "    " + std::string(8, '\xFF') +
                  "06/28/79" + "    -1" + std::string(14, '\xFF') + "\n");
    // Texts of zero bytes end at once.
    EXPECT_EQ(f.export_bytes(as_bytes(record({{0, "\x05"}, {1, "ab\0cd"sv}}))), line_of(entry("ab", "", "2  Z", "", "", "", "     0")));
}

// ---- Through the program: what the table of program_test.cpp does not show ----

std::string list_of(const std::vector<std::string>& lines) {
    // The title line stands before the format line, so each program test also shows that text
    // ahead of the format line is passed over.
    std::string out = "Qmodem test list\n" + format_line + "\n";
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Switches through the built program, checked on the first record (the date bytes come from today).
TEST(Qmodem5Program, SwitchesAndCodeTables) {
    // /b: overrides the speed in the list, while /m: only limits it: D under /m:c is stored as
    // 57600. /p: sets the protocol for entries that name none, so the T in "9T" wins over K.
    constexpr struct {
        const char* switch_;
        std::string_view codes;
        std::string_view emulation;
        std::size_t offset;
        // A zero byte needs the sv suffix: a plain "\x00" would make an empty view, and comparing
        // zero bytes would pass whatever the file held.
        std::string_view bytes;
    } cases[] = {
        {"/b:9", "1E", "", 63, "\x80\x25\0\0\x07\x01" "E"sv},
        {"/m:d", "D", "", 63, "\x00\x2D"sv},
        {"/m:c", "D", "", 63, "\x00\xE1"sv},
        {"/p:K", "9", "", 95, "K"},
        {"/p:K", "9T", "", 95, "T"},
        {nullptr, "", "TT", 100, "\x00"sv},
        {nullptr, "", "TV925", 100, "\x03"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"LIST.TXT", "/o:Q"};
        // The null entries mean no switch; a std::string must not be built from a null pointer.
        if (c.switch_) args.emplace_back(c.switch_);
        SCOPED_TRACE(std::string(c.codes) + " " + std::string(c.emulation) + " " + (c.switch_ ? c.switch_ : ""));
        ScratchDir dir;
        dir.write("LIST.TXT", list_of({entry("Name", "555-1212", c.codes, c.emulation)}));
        const Result r = run_ringup(dir, args);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string file = dir.read("QMODEM.FON");
        ASSERT_EQ(file.size(), 23800u);
        EXPECT_EQ(file.substr(c.offset, c.bytes.size()), c.bytes);
    }
}

}  // namespace
}  // namespace ringup::test
