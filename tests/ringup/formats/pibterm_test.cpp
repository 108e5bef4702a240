// Pibterm: 81-byte text lines, always 200 of them, the two-character protocol code, the emulation
// digit.
#include <gtest/gtest.h>

#include <string>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"

namespace ringup::test {
namespace {

// N at 0 (25 wide), # at 26 (15), P at 42 (4), E at 47 (2), F at 51 (9), D at 61 (8), T at 70 (8).
constexpr std::string_view format_line = "|N25                      |#15            |P4  |E2 |F9       |D8      |T8";
// A line up to its P column, with the name X and the number 555-1212.
constexpr std::string_view up_to_p = "X                         555-1212        ";

// The defaults describe a blank record under default settings, so record_of({}) yields one and a
// test names just the fields it changes. speed has to be five characters and protocol two, as a
// shorter text would leave blanks from the fill behind it.
struct Entry {
    std::string_view name = "", phone = "";
    std::string_view speed = " 2400";
    char parity = 'N', data_bits = '8', emulation = '2';
    std::string_view protocol = "ZM", script = "", date = "", time = "";
};

// The record as its layout places each field; CR LF at 79.
std::string record_of(const Entry& e) {
    // Each replace below puts in as many characters as it takes out, so the 79 blanks keep their
    // length and later offsets stay valid. A text longer than its field would run into the next
    // one, so callers pass values already cut to size.
    std::string rec(79, ' ');
    rec.replace(0, e.name.size(), e.name);
    // Numbers are right-aligned in offsets 25 to 39: "555-1212" has 8 characters and starts at 40
    // - 8 = 32. An empty number changes nothing.
    rec.replace(40 - e.phone.size(), e.phone.size(), e.phone);  // its last character at 39
    rec.replace(40, e.speed.size(), e.speed);
    rec[45] = e.parity;
    rec[46] = e.data_bits;
    rec.replace(47, 4, "1NBN");
    rec[51] = e.emulation;
    rec.replace(52, e.protocol.size(), e.protocol);
    rec.replace(54, e.script.size(), e.script);
    rec.replace(63, e.date.size(), e.date);
    rec.replace(71, e.time.size(), e.time);
    return rec + "\r\n";
}

// A filler differs from a blank record in the name field alone: 25 dashes cover offsets 0 to 24,
// and the speed, parity and codes behind them stay.
std::string filler_record() { return std::string(25, '-') + record_of({}).substr(25); }

std::string appended(std::string_view text, std::size_t width) {
    return appended_line(text, width);
}

// Dates are off in default Settings, so tests that expect the date and time fields to be filled on
// import must ask for them here.
Settings with_dates() {
    Settings s;
    s.keep_dates = true;
    return s;
}

TEST(Pibterm, BlankAndFillerRecords) {
    FormatFixture f('I', format_line);
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), record_of({}));
    // The slice starts two characters before the speed: two blanks of the empty number, " 2400",
    // N8, the constant 1NBN, emulation 2 and ZM make 16.
    EXPECT_EQ(f.record_bytes().substr(38, 16), "   2400N81NBN2ZM");
    // pad_record works on the buffer that blank_record has just filled, so the codes after the
    // number are expected to survive it.
    f.run().row->pad_record(f.run());
    EXPECT_EQ(f.record_bytes(), std::string(25, '-') + std::string(15, ' ') + " 2400N81NBN2ZM" +
                                    std::string(25, ' ') + "\r\n");
    EXPECT_EQ(f.run().entry_limit, 200);
}

TEST(Pibterm, BlankProtocolCodeFollowsTheDefaultLetter) {
    constexpr struct {
        char letter;
        std::string_view code;
    } cases[] = {
        {'A', "AS"}, {'K', "KE"}, {'T', "TE"}, {'M', "M7"}, {'N', "NO"}, {'R', "RL"}, {'S', "SL"},
        {'W', "WX"}, {'Y', "YB"}, {'Z', "ZM"}, {'X', "XM"}, {'G', "GM"}, {'1', "1M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        Settings s;
        s.default_protocol = c.letter;
        FormatFixture f('I', format_line, s);
        f.blank_record();
        EXPECT_EQ(f.record_bytes().substr(52, 2), c.code);
        // Without a P column every entry keeps that code.
        FormatFixture no_p('I', "|N25                      |#15", s);
        // The line ends before column 42 and the format has no P, so the import has nothing to
        // replace the blank record's code with.
        no_p.import_line(up_to_p);
        EXPECT_EQ(no_p.record_bytes().substr(52, 2), c.code);
    }
}

TEST(Pibterm, ImportFillsEveryField) {
    FormatFixture f('I', format_line, with_dates());
    // The P text "9 EZ" feeds four fields: 9 gives the speed, E sets parity E together with 7 data
    // bits, and Z gives ZM.
    f.import_line("Night Owl BBS             404-555-1212    9 EZ VT  NIGHT.SCR 11/02/92 13:45:00");
    EXPECT_EQ(f.record_bytes(), record_of({.name = "Night Owl BBS",
                                           .phone = "404-555-1212",
                                           .speed = " 9600",
                                           .parity = 'E',
                                           .data_bits = '7',
                                           .emulation = '3',
                                           .protocol = "ZM",
                                           .script = "NIGHT.SCR",
                                           .date = "11/02/92",
                                           .time = "13:45:00"}));
    // An 8-character number takes offsets 32 to 39.
    f.import_line("The Dungeon               555-0100        2");
    // The fixture is reused, so the seven blanks also prove that the longer number of the previous
    // import is gone. The last character of the slice is the speed's leading blank at offset 40.
    EXPECT_EQ(f.record_bytes().substr(25, 16), "       555-0100 ");
}

TEST(Pibterm, DatesOnlyWithTheSwitch) {
    FormatFixture f('I', format_line);
    f.import_line("Night Owl BBS             404-555-1212    9 EZ VT  NIGHT.SCR 11/02/92 13:45:00");
    EXPECT_EQ(f.record_bytes().substr(63, 16), std::string(16, ' '));
}

TEST(Pibterm, TextsAreCutAtTheirFields) {
    // N at 0 (30 wide), # at 31 (15), F at 47 (10), D at 58 (10), T at 69 (10).
    FormatFixture f('I', "|N30                           |#15            |F10       |D10       |T10", with_dates());
    // Each text but the number is longer than its record field, though its list column holds it
    // whole. Uncut, the 26th character of the name would land in the number field and the tenth of
    // the script in the date.
    f.import_line("A Name Of Twenty Six Chars     555-0100        LONGSCRIPT 1992-11-02 13:45:00PM");
    EXPECT_EQ(f.record_bytes(), record_of({.name = "A Name Of Twenty Six Char",
                                           .phone = "555-0100",
                                           .script = "LONGSCRIP",
                                           .date = "1992-11-",
                                           .time = "13:45:00"}));
}

TEST(Pibterm, ProtocolCodeFromThePField) {
    // The letter and the second character are set separately. With default A the blank code is AS,
    // so "2I" replaces the A and leaves the S, giving IS. Defaults 1 and Y show that an entry's
    // code can differ from the blank one: 1T and YM here, against 1M and YB in a blank record.
    constexpr struct {
        std::string_view p;
        char default_protocol;
        std::string_view code;
    } cases[] = {
        {"2Z", 'Z', "ZM"}, {"2S", 'Z', "SL"}, {"2T", 'Z', "TE"}, {"2W", 'Z', "WX"}, {"2X", 'Z', "XM"},
        {"2Y", 'Z', "YM"}, {"2G", 'Z', "GM"}, {"2K", 'Z', "KE"},
        // Letters without a second character of their own keep the blank record's.
        {"27", 'Z', "7M"}, {"2I", 'Z', "IM"}, {"2I", 'A', "IS"},
        // No letter in the field: the default letter, then its code.
        {"2", 'Y', "YM"}, {"2", 'M', "M7"}, {"2", '1', "1T"}, {"2", 'B', "BX"}, {"2", 'C', "CB"}, {"2", 'A', "AS"},
        {"2z", 'N', "NO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.p) + " " + c.default_protocol);
        Settings s;
        s.default_protocol = c.default_protocol;
        FormatFixture f('I', format_line, s);
        f.import_line(std::string(up_to_p) + std::string(c.p));
        EXPECT_EQ(f.record_bytes().substr(52, 2), c.code);
    }
}

TEST(Pibterm, SpeedAndParityFromThePField) {
    // Speeds are indexes in Settings: 4 is 9600, 6 is 38400, 8 is 115200. D under a maximum of 6
    // is therefore lowered to 38400, while under 8 it is stored as "11520", the five characters
    // the field can hold. An unknown text keeps the blank record's 2400.
    constexpr struct {
        std::string_view p;
        int max_speed, fixed_speed;  // -1: no /b:
        std::string_view stored;     // speed text, parity, data bits
    } cases[] = {
        {"3", 6, -1, "  300N8"}, {"9 E", 6, -1, " 9600E7"}, {"A", 6, -1, "19200N8"},
        {"D", 6, -1, "38400N8"}, {"D", 8, -1, "11520N8"}, {"xyz", 6, -1, " 2400N8"},
        {"1e", 6, 4, " 9600E7"},  // /b: wins over the field; the parity still comes from it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        Settings s;
        s.max_speed = c.max_speed;
        // The test's -1 must not reach Settings, where any value set would count as a fixed speed.
        if (c.fixed_speed >= 0) s.fixed_speed = c.fixed_speed;
        FormatFixture f('I', format_line, s);
        f.import_line(std::string(up_to_p) + std::string(c.p));
        EXPECT_EQ(f.record_bytes().substr(40, 7), c.stored);
    }
}

TEST(Pibterm, EmulationDigitBothWays) {
    // Texts without a digit of their own, such as HE and WY, are stored as 2 and so come back as
    // AN, not as themselves. Lower case is accepted and returns in capitals.
    constexpr struct {
        std::string_view e;
        char digit;
        std::string_view back;
    } cases[] = {
        {"VT", '3', "VT"}, {"31", '5', "31"}, {"AD", '7', "AD"}, {"TV", '8', "TV"}, {"tt", '0', "TT"},
        {"AN", '2', "AN"}, {"HE", '2', "AN"}, {"WY", '2', "AN"}, {"", '2', "AN"},
    };
    FormatFixture f('I', format_line);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e);
        // P starts at 42, so the digit and four blanks bring the text to the E column at 47.
        f.import_line(std::string(up_to_p) + "2    " + std::string(c.e));
        EXPECT_EQ(f.record_bytes()[51], c.digit);
        const std::string line = f.export_bytes(as_bytes(f.record_bytes()));
        // The 78 columns of the format plus the line end. ASSERT stops the test here, since substr
        // would throw on a line shorter than 47.
        ASSERT_EQ(line.size(), 79u);
        EXPECT_EQ(line.substr(47, 2), c.back);
    }
    // Digits the import never writes.
    constexpr struct {
        char digit;
        std::string_view back;
    } others[] = {{'1', "VT"}, {'4', "AN"}, {'6', "TV"}, {'9', "AN"}, {'x', "AN"}};
    for (const auto& o : others) {
        SCOPED_TRACE(o.digit);
        // No import yields these digits, so the record is built by hand. 1 and 6 share the texts
        // of 3 and 8, and the rest fall back to AN.
        const std::string rec = record_of({.name = "X", .phone = "555-1212", .emulation = o.digit});
        const std::string line = f.export_bytes(as_bytes(rec));
        ASSERT_EQ(line.size(), 79u);
        EXPECT_EQ(line.substr(47, 2), o.back);
    }
}

TEST(Pibterm, ExportWritesEveryField) {
    // Default Settings leave dates off, yet the date and time are expected in the line: the switch
    // governs import, not export.
    FormatFixture f('I', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(record_of({.name = "Night Owl BBS",
                                                 .phone = "404-555-1212",
                                                 .speed = " 9600",
                                                 .parity = 'E',
                                                 .data_bits = '7',
                                                 .emulation = '3',
                                                 .protocol = "ZM",
                                                 .script = "NIGHT.SCR",
                                                 .date = "11/02/92",
                                                 .time = "13:45:00"}))),
              appended("Night Owl BBS             404-555-1212    9 EZ VT  NIGHT.SCR 11/02/92 13:45:00", 78));
    // The dashes mark padding, which must not turn into a list entry.
    EXPECT_EQ(f.export_bytes(as_bytes(filler_record())), "");
}

// The whole speed text: 19200 and 115200 come back as themselves.
TEST(Pibterm, ExportReadsTheSpeedText) {
    // The second character alone would not do: 19200 has the 9 of 9600 there, and 11520 the 1 of
    // 1200.
    constexpr struct {
        std::string_view speed;
        char digit;
    } cases[] = {{"  300", '3'}, {" 1200", '1'}, {" 2400", '2'}, {" 4800", '4'}, {" 9600", '9'},
                 {"19200", 'A'}, {"38400", 'B'}, {"57600", 'C'}, {"11520", 'D'},
                 {"x9yyy", '9'}};  // text of no other form: its second character, as before
    FormatFixture f('I', format_line);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        const std::string rec = record_of({.name = "X", .phone = "555-1212", .speed = c.speed});
        const std::string line = f.export_bytes(as_bytes(rec));
        ASSERT_EQ(line.size(), 79u);
        // The P column holds the digit, a blank, the parity and the protocol letter; parity N
        // shows as a blank, hence two blanks before Z.
        EXPECT_EQ(line.substr(42, 4), std::string(1, c.digit) + "  Z");
    }
}

TEST(Pibterm, ExportDropsTheNumbersLeadingBlanks) {
    Settings s;
    // The stored number has seven blanks before it. They have to go before the local code is put
    // in front, or they would stand between "404-" and "555-0100".
    s.area.local_code = "404-";
    FormatFixture f('I', "|N25                      |#15", s);
    EXPECT_EQ(f.export_bytes(as_bytes(record_of({.name = "The Dungeon", .phone = "555-0100"}))),
              appended("The Dungeon               404-555-0100", 41));
}

}  // namespace
}  // namespace ringup::test
