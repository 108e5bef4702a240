// K9 Express: 81-byte text lines in pages of 38, the two-character protocol numbers, the date and
// time templates.
#include <gtest/gtest.h>

#include <string>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"

namespace ringup::test {
namespace {

// N at 0 (25 wide), # at 26 (15), P at 42 (4), F at 47 (8), D at 56 (10), T at 67 (10).
constexpr std::string_view format_line = "|N25                      |#15            |P4  |F8      |D10       |T10";
// A line up to its P column, with the name X and the number 555-1212.
constexpr std::string_view up_to_p = "X                         555-1212        ";

// The defaults are what a blank record holds, so record_of({}) is the blank record and a test
// names just the fields it expects to differ. Texts are used as given, so an expected text must
// already be cut to its field.
struct Entry {
    std::string_view name = "", phone = "";
    std::string_view speed = " 2400";
    char parity = 'N', data_bits = '8';
    std::string_view time = "  :  :    ", date = "  /  /    ", script = "\\", protocol = "23";
};

// The record as its layout places each field; '0' at 78, CR LF at 79.
std::string record_of(const Entry& e) {
    // Each replace takes out as many characters as it puts in, so the string stays 78 long and the
    // later offsets hold. A shorter text leaves blanks behind it; a 26th name character would land
    // at 25, where the phone starts.
    std::string rec(78, ' ');
    rec.replace(0, e.name.size(), e.name);
    rec.replace(25, e.phone.size(), e.phone);
    rec.replace(40, e.speed.size(), e.speed);
    rec[45] = e.parity;
    rec[46] = e.data_bits;
    rec[47] = '1';
    rec.replace(48, e.time.size(), e.time);
    rec.replace(58, e.date.size(), e.date);
    rec.replace(68, e.script.size(), e.script);
    rec.replace(76, e.protocol.size(), e.protocol);
    return rec + "0\r\n";
}

// Dashes cover the name and the number, 25 + 15 = 40 characters; from the speed on it equals a
// blank record.
std::string filler_record() { return std::string(40, '-') + record_of({}).substr(40); }

// The width is the end of the format line's last column: 67 + 10 = 77 when T is last, 26 + 15 = 41
// when # is.
std::string appended(std::string_view text, std::size_t width) {
    return appended_line(text, width);
}

TEST(K9Express, BlankRecord) {
    FormatFixture f('K', format_line);
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), record_of({}));
    // Spelled out by hand, because the comparison above would not notice a wrong default or offset
    // in record_of.
    EXPECT_EQ(f.record_bytes().substr(40), " 2400N81  :  :      /  /    \\       230\r\n");
}

// The limit is the next multiple of 38 above the count, and a count that already fills its pages
// gets one page more: 37 / 38 = 0 gives 1 * 38 = 38, but 38 / 38 = 1 gives 2 * 38 = 76.
TEST(K9Express, FillerRecordsEndAtTheNextWholePage) {
    constexpr struct {
        std::uint16_t entries;
        std::int16_t limit;
    } cases[] = {{1, 38}, {5, 38}, {37, 38}, {38, 76}, {39, 76}, {1899, 1900}};
    FormatFixture f('K', format_line);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        // The count has to be set before pad_record, which derives the limit from it. One fixture
        // serves every case, so blank_record renews the record each time round.
        f.run().entry_count = c.entries;
        f.blank_record();
        f.run().row->pad_record(f.run());
        EXPECT_EQ(f.run().entry_limit, c.limit);
        EXPECT_EQ(f.record_bytes(), filler_record());
    }
}

TEST(K9Express, ImportFillsEveryField) {
    Settings s;
    s.keep_dates = true;
    FormatFixture f('K', format_line, s);
    // The P column, from 42, holds "9 EK": 9 gives the speed " 9600", E in third place gives
    // parity E together with 7 data bits, and K in fourth place becomes protocol number 11.
    f.import_line("Night Owl BBS             404-555-1212    9 EK LOGIN.SC 11/02/1992 13:45:00");
    EXPECT_EQ(f.record_bytes(), record_of({.name = "Night Owl BBS",
                                           .phone = "404-555-1212",
                                           .speed = " 9600",
                                           .parity = 'E',
                                           .data_bits = '7',
                                           .time = "13:45:00  ",  // the template's tail stays
                                           .date = "11/02/1992",
                                           .script = "LOGIN.SC",
                                           .protocol = "11"}));
}

TEST(K9Express, WithoutTheSwitchTheTemplatesStay) {
    FormatFixture f('K', format_line);
    f.import_line("Night Owl BBS             404-555-1212    9 EK LOGIN.SC 11/02/1992 13:45:00");
    // The 20 characters from 48 are the time and the date side by side. The line has both columns
    // filled, so the unset keep_dates alone holds them back.
    EXPECT_EQ(f.record_bytes().substr(48, 20), "  :  :      /  /    ");
}

// Import turns the letter into two characters at 76, and export turns them back. The letter may
// follow the speed digit directly, as in "2G", yet export writes it in the fourth P position,
// column 42 + 3 = 45. A one-digit number is stored with its blank behind it, "2 " for X.
TEST(K9Express, ProtocolNumbersBothWays) {
    constexpr struct {
        std::string_view p;
        char default_protocol;
        std::string_view number;
        char back;
    } cases[] = {
        {"27", 'Z', "27", '7'}, {"2G", 'Z', "24", 'G'}, {"2I", 'Z', "10", 'I'}, {"2K", 'Z', "11", 'K'},
        {"2S", 'Z', "21", 'S'}, {"2T", 'Z', "28", 'T'}, {"2W", 'Z', "18", 'W'}, {"2X", 'Z', "2 ", 'X'},
        {"2Y", 'Z', "4 ", 'Y'}, {"2Z", 'Z', "23", 'Z'},
        // A and B can only come from /p:; a letter without a number is stored as Z's.
        {"2", 'A', "12", 'A'},  {"2", 'B', "31", 'B'}, {"2", 'Q', "23", 'Z'}, {"2k", 'K', "11", 'K'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.p) + " " + c.default_protocol);
        Settings s;
        s.default_protocol = c.default_protocol;
        FormatFixture f('K', format_line, s);
        f.import_line(std::string(up_to_p) + std::string(c.p));
        const std::string rec = f.record_bytes();
        EXPECT_EQ(rec.substr(76, 2), c.number);
        const std::string line = f.export_bytes(as_bytes(rec));
        // The 77 columns and the line end make 78. ASSERT leaves the test here, since line[45]
        // would be out of range in a line that is too short.
        ASSERT_EQ(line.size(), 78u);
        EXPECT_EQ(line[45], c.back);
    }
}

// With a P column the default K would be stored as 11, as the cases above show. Here the record
// keeps 23, and with it the blank record's speed and parity.
TEST(K9Express, WithoutPColumnTheProtocolIsAlwaysZs) {
    Settings s;
    s.default_protocol = 'K';
    FormatFixture f('K', "|N25                      |#15", s);
    f.import_line(up_to_p);
    EXPECT_EQ(f.record_bytes(), record_of({.name = "X", .phone = "555-1212"}));
}

// The digit may stand in either place: " 4", "4 " and "04" all mean 4 and give Y. A number that
// has no letter, such as 1 or 99, and a text that is no number give Z; the 2 in "x2" is not picked
// out.
TEST(K9Express, ExportReadsTheProtocolNumber) {
    constexpr struct {
        std::string_view stored;
        char letter;
    } cases[] = {{" 4", 'Y'}, {"4 ", 'Y'}, {"04", 'Y'}, {"31", 'B'}, {"12", 'A'},
                 {"1 ", 'Z'}, {"99", 'Z'}, {"x2", 'Z'}, {"  ", 'Z'}};
    FormatFixture f('K', format_line);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string rec = record_of({.name = "X", .phone = "555-1212", .protocol = c.stored});
        const std::string line = f.export_bytes(as_bytes(rec));
        ASSERT_EQ(line.size(), 78u);
        // The record's 2400 gives the 2, and parity N leaves the third character blank.
        EXPECT_EQ(line.substr(42, 4), std::string("2  ") + c.letter);
    }
}

// The speed digit of each speed text the record can hold: the second characters of 19200 and 11520
// (115200) would read as 9600 and 1200.
TEST(K9Express, ExportReadsTheWholeSpeedText) {
    constexpr struct {
        std::string_view stored;
        char digit;
    } cases[] = {{"  300", '3'}, {" 1200", '1'}, {" 2400", '2'}, {" 4800", '4'}, {" 9600", '9'},
                 {"19200", 'A'}, {"38400", 'B'}, {"57600", 'C'}, {"11520", 'D'},
                 // Another form: its second character.
                 {"1920 ", '9'}, {"     ", '3'}};
    FormatFixture f('K', format_line);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored));
        const std::string rec = record_of({.name = "X", .phone = "555-1212", .speed = c.stored});
        const std::string line = f.export_bytes(as_bytes(rec));
        ASSERT_EQ(line.size(), 78u);
        EXPECT_EQ(line.substr(42, 4), std::string(1, c.digit) + "  Z");
    }
}

// The stop is separate from max_speed: D with index 8 is within that limit and still becomes
// 19200. A fixed speed passes by both the P field and the stop, so "3" with index 6 gives 38400,
// and 115200 at index 8 keeps the first five characters, "11520".
TEST(K9Express, SpeedsFromTheListStopAt19200) {
    constexpr struct {
        std::string_view p;
        int max_speed, fixed_speed;  // -1: no /b:
        std::string_view speed;
    } cases[] = {
        {"9", 6, -1, " 9600"}, {"A", 6, -1, "19200"}, {"B", 6, -1, "19200"}, {"D", 8, -1, "19200"},
        {"3", 6, -1, "  300"},
        // A /b: speed is kept as given.
        {"3", 6, 6, "38400"},  {"9", 6, 8, "11520"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.p) + " " + std::to_string(c.fixed_speed));
        Settings s;
        s.max_speed = c.max_speed;
        // The -1 is just the table's mark and must not reach Settings; 0 is a real speed index, so
        // the test is for >= 0.
        if (c.fixed_speed >= 0) s.fixed_speed = c.fixed_speed;
        FormatFixture f('K', format_line, s);
        f.import_line(std::string(up_to_p) + std::string(c.p));
        EXPECT_EQ(f.record_bytes().substr(40, 5), c.speed);
    }
}

// The columns are wider than the record's fields, so the cuts come from the record: name 26 to 25,
// script 10 to 8, date 12 to 10, time 11 to 10. An uncut text would run into the field behind it.
TEST(K9Express, TextsAreCutAtTheirFields) {
    // N at 0 (30 wide), # at 31 (20), F at 52 (12), D at 65 (12), T at 78 (12).
    Settings s;
    s.keep_dates = true;
    FormatFixture f('K', "|N30                           |#20                 |F12         |D12         |T12", s);
    f.import_line("A Name Of Twenty Six Chars     404-555-1212         LONGSCRIPT   Monday 11/02 13:45:00 PM");
    EXPECT_EQ(f.record_bytes(), record_of({.name = "A Name Of Twenty Six Char",
                                           .phone = "404-555-1212",
                                           .time = "13:45:00 P",
                                           .date = "Monday 11/",
                                           .script = "LONGSCRI"}));
}

// The first line is the one ImportFillsEveryField reads, so the two tests together hold import and
// export to a round trip without loss.
TEST(K9Express, ExportWritesEveryField) {
    FormatFixture f('K', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(record_of({.name = "Night Owl BBS",
                                                 .phone = "404-555-1212",
                                                 .speed = " 9600",
                                                 .parity = 'E',
                                                 .data_bits = '7',
                                                 .time = "13:45:00  ",
                                                 .date = "11/02/1992",
                                                 .script = "LOGIN.SC",
                                                 .protocol = "11"}))),
              appended("Night Owl BBS             404-555-1212    9 EK LOGIN.SC 11/02/1992 13:45:00", 77));
    // The templates of an entry imported without dates go back as they are.
    EXPECT_EQ(f.export_bytes(as_bytes(record_of({.name = "The Dungeon", .phone = "555-0100"}))),
              appended("The Dungeon               555-0100        2  Z \\          /  /       :  :", 77));
    // Filler records give no line, so the page padding does not come back as list entries.
    EXPECT_EQ(f.export_bytes(as_bytes(filler_record())), "");
}

// The field holds "555-0100" and seven blanks. Only without those blanks is it an 8-character
// local number that gets the local code in front.
TEST(K9Express, ExportDropsTheNumbersTrailingBlanks) {
    Settings s;
    s.area.local_code = "404-";
    FormatFixture f('K', "|N25                      |#15", s);
    EXPECT_EQ(f.export_bytes(as_bytes(record_of({.name = "The Dungeon", .phone = "555-0100"}))),
              appended("The Dungeon               404-555-0100", 41));
}

}  // namespace
}  // namespace ringup::test
