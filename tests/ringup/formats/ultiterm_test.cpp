// Ultiterm: 200 records of 130 bytes, the flag word with its in-use bit, the speed in bit/s.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"

namespace ringup::test {
namespace {

using namespace std::literals;

// Every field of the type, each column one wider than its record field.
const std::string format_line = at_columns({{0, "|N29"}, {29, "|#21"}, {50, "|W22"}, {72, "|P4"}, {77, "|E5"},
                                            {83, "|F9"}, {92, "|D9"}, {101, "|C6"}});
// The last field, |C6 at column 101, ends here: 101 + 6 = 107. Exported lines are filled up to
// this column, so it has to change along with format_line.
constexpr std::size_t extent = 107;

// The texts of one list line in the order of the columns. Tests fill it by position, so the order
// of the members matters.
struct Entry {
    std::string_view name, phone, w, codes, emulation, script, date, count;
};

std::string line_of(const Entry& e) {
    return at_columns({{0, e.name}, {29, e.phone}, {50, e.w}, {72, e.codes}, {77, e.emulation}, {83, e.script},
                       {92, e.date}, {101, e.count}});
}

// The width is that of the whole format line unless a test with a shorter one gives its own.
std::string appended(std::string text, std::size_t width = extent) {
    return appended_line(text, width);
}

std::string zeros(std::size_t n) { return std::string(n, '\0'); }

// A record from the layout table; numbers as their two bytes, low byte first.
struct Fields {
    // The defaults are those of the blank record, so a test names only what differs. Designated
    // initializers must follow the order of declaration; a member moved here breaks the tests that
    // name it.
    std::string_view name{}, phone{}, w{};
    std::string_view speed = "\x60\x09"sv;  // 2400
    std::string_view script{}, date{};
    std::string_view count = "\0\0"sv;
    char protocol = 'Z';
    std::string_view flags = "\xF0\x03"sv;  // the blank record's 0x03F0
    char emulation = 'A';
};

// The text must not be longer than the width: the subtraction is unsigned and would wrap to a huge
// count. A text of exactly that width gets no zero behind it.
std::string padded(std::string_view text, std::size_t width) { return std::string(text) + zeros(width - text.size()); }

// The pieces add up to 130 bytes, and the tests below pick bytes out by offset: speed at 71, count
// at 93, protocol at 95, flags at 98, emulation at 100. The string suffix on the two fixed bytes
// keeps the zero among them.
std::string record_of(const Fields& f) {
    return padded(f.name, 29) + padded(f.phone, 21) + padded(f.w, 21) + std::string(f.speed) + zeros(2) +
           padded(f.script, 9) + padded(f.date, 9) + std::string(f.count) + f.protocol + "\x1E\x00"s +
           std::string(f.flags) + f.emulation + zeros(1) + padded("N/A", 21) + zeros(1) + zeros(6);
}

const std::string blank = record_of({});
// The blank record's 0x03F0 with bit 0x0400 added gives 0x07F0, and that bit is what makes export
// take the record for an entry. Even parity changes the low byte from F0 to E2 and leaves the bit
// set.
constexpr std::string_view in_use = "\xF0\x07"sv;     // 0x07F0
constexpr std::string_view even_in_use = "\xE2\x07"sv;  // 0x07E2

// A fixture whose record buffer has had the file's set-once bytes.
struct Ultiterm : FormatFixture {
    explicit Ultiterm(std::string_view line, Settings s = {}) : FormatFixture('L', line, s) {
        // This must run before a record is built or imported. Doing it in the constructor keeps a
        // test from forgetting it.
        run().row->after_header(run());
    }
};

TEST(UltitermRecord, BlankRecordFromTheLayout) {
    // Checks the test's own layout first; if record_of missed a byte, the comparisons below would
    // mislead.
    ASSERT_EQ(blank.size(), 130u);
    Ultiterm plain(format_line);
    plain.blank_record();
    EXPECT_EQ(plain.record_bytes(), blank);

    // /b: sets the speed and /p: the protocol of every record, the blank ones included.
    Settings s;
    // Index 4 is 9600 bit/s. Unlike an index this is stored as the number itself: 0x2580, low byte
    // first, so 80 25.
    s.fixed_speed = 4;
    s.default_protocol = 'X';
    Ultiterm f(format_line, s);
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), record_of({.speed = "\x80\x25"sv, .protocol = 'X'}));
}

TEST(UltitermRecord, ImportFillsEveryField) {
    Settings keep;
    keep.keep_dates = true;
    Ultiterm f(format_line, keep);
    // The x behind the script name still lies within the nine columns of the F field, so it is
    // left out because only the first word counts and not because the column ends.
    f.import_line(line_of({"Night Owl BBS", "555-1212", "Sysop Jane", "9 EK", "VT", "OWL.SCR x", "11/02/92", " 42"}));
    EXPECT_EQ(f.record_bytes(), record_of({.name = "Night Owl BBS",
                                           .phone = "555-1212",
                                           .w = "Sysop Jane",
                                           .speed = "\x80\x25"sv,
                                           .script = "OWL.SCR",
                                           .date = "11/02/92",
                                           .count = "\x2A\x00"sv,
                                           .protocol = 'K',
                                           .flags = even_in_use,
                                           .emulation = 'V'}));
}

TEST(UltitermRecord, DateOnlyWithKeep) {
    // With default settings the date is not taken over, although the list has a D field and the
    // line fills it.
    Ultiterm f(format_line);
    f.import_line(line_of({"Night Owl BBS", "555-1212", "", "", "", "", "11/02/92", ""}));
    EXPECT_EQ(f.record_bytes(), record_of({.name = "Night Owl BBS", .phone = "555-1212", .flags = in_use}));
    // Zero bytes write nothing into the D column.
    EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())),
              appended(line_of({"Night Owl BBS", "555-1212", "", "2  Z", "AN", "", "", "     0"})));
}

// Each P field's speed as stored, and the digit export writes for it.
TEST(UltitermRecord, SpeedBothWays) {
    // The speed is a 16-bit number, low byte first: 300 is 0x012C and stored as 2C 01. 115200 does
    // not fit into 16 bits, so a tenth of it is stored, 11520 or 0x2D00, and export must turn that
    // back into D. Letters that name no speed give 2400.
    constexpr struct {
        std::string_view codes;
        int max_speed;
        std::string_view stored;
        char digit;
    } cases[] = {
        {"3", 6, "\x2C\x01"sv, '3'}, {"1", 6, "\xB0\x04"sv, '1'}, {"2", 6, "\x60\x09"sv, '2'}, {"4", 6, "\xC0\x12"sv, '4'},
        {"9", 6, "\x80\x25"sv, '9'}, {"A", 6, "\x00\x4B"sv, 'A'}, {"B", 6, "\x00\x96"sv, 'B'},
        {"C", 6, "\x00\x96"sv, 'B'},  // capped by the default /m:b
        {"c", 7, "\x00\xE1"sv, 'C'},
        {"d", 8, "\x00\x2D"sv, 'D'},  // 11520, a tenth of 115200
        {"xyz", 6, "\x60\x09"sv, '2'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codes) + " /m index " + std::to_string(c.max_speed));
        Settings s;
        s.max_speed = c.max_speed;
        Ultiterm f("|N10      |#10      |P4", s);
        f.import_line("Board     555-1212  " + std::string(c.codes));
        // Both sides are built with an explicit length of 2, as many of the stored speeds contain
        // a zero byte.
        EXPECT_EQ(f.record_bytes().substr(71, 2), std::string(c.stored.data(), 2));
        EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())), "Board     555-1212  " + std::string(1, c.digit) + "  Z\n");
    }
}

// Stored speeds the import never writes go through the speed digit rules.
TEST(UltitermRecord, ExportOfOtherStoredSpeeds) {
    constexpr struct {
        std::string_view stored;
        char digit;
    } cases[] = {{"\x00\x00"sv, '3'}, {"\x05\x00"sv, 'A'}, {"\x73\x00"sv, '2'}, {"\xFF\xFF"sv, '2'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(static_cast<unsigned char>(c.stored[0])));
        Ultiterm f("|N10      |#10      |P4");
        // The in-use flag is needed here, or export would pass over the record and the digit would
        // never be written.
        EXPECT_EQ(f.export_bytes(as_bytes(record_of({.name = "Board", .speed = c.stored, .flags = in_use}))),
                  "Board               " + std::string(1, c.digit) + "  Z\n");
    }
}

// The flag word and the protocol letter for each P field, and what export makes of them.
TEST(UltitermRecord, ParityAndProtocolBothWays) {
    // Import finds parity and protocol by their letters, wherever they stand behind the speed,
    // while export writes them at fixed places: "1eG" comes back as "1 EG". Without a parity
    // letter the third place stays blank.
    constexpr struct {
        std::string_view codes;
        std::string_view flags;
        char protocol;
        std::string_view exported;
    } cases[] = {
        {"", in_use, 'Z', "2  Z"},          {"9E", even_in_use, 'Z', "9 EZ"}, {"2  X", in_use, 'X', "2  X"},
        {"1eG", even_in_use, 'G', "1 EG"},  // a lower-case e counts
        {"9z", in_use, 'Z', "9  Z"},        // a lower-case protocol letter does not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codes));
        Ultiterm f("|N10      |#10      |P4");
        f.import_line("Board     555-1212  " + std::string(c.codes));
        // These five bytes run from the protocol at 95 through the two fixed bytes to the flag
        // word at 98, so a write that strays into its neighbours is noticed.
        EXPECT_EQ(f.record_bytes().substr(95, 5), std::string(1, c.protocol) + "\x1E\x00"s + std::string(c.flags));
        EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())), "Board     555-1212  " + std::string(c.exported) + "\n");
    }
}

TEST(UltitermRecord, WithoutPFieldTheEmulationIsStillRead) {
    Ultiterm f("|N10      |#10      |E5");
    // The E field ends at column 24 and "9EK" starts at 25. No field covers it, so speed, parity
    // and protocol must keep the values of the blank record.
    f.import_line("Board     555-1212  VT   9EK");
    EXPECT_EQ(f.record_bytes(), record_of({.name = "Board", .phone = "555-1212", .flags = in_use, .emulation = 'V'}));
}

TEST(UltitermRecord, EmulationBothWays) {
    // The first letter decides, in either case: V and T are kept, and all the others tried here,
    // as well as an empty field, become A. Export writes two letters, so "vt102" comes back as
    // "VT" and the full name is lost.
    constexpr struct {
        std::string_view field;
        char stored;
        std::string_view exported;
    } cases[] = {
        {"VT", 'V', "VT"}, {"vt102", 'V', "VT"}, {"TTY", 'T', "TT"}, {"WY", 'A', "AN"},
        {"ANSI", 'A', "AN"}, {"", 'A', "AN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field));
        Ultiterm f("|N10      |#10      |E5");
        f.import_line("Board     555-1212  " + std::string(c.field));
        EXPECT_EQ(f.record_bytes()[100], c.stored);
        EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())), "Board     555-1212  " + std::string(c.exported) + "   \n");
    }
    // Any other letter in the record comes back as ANSI.
    Ultiterm f("|N10      |#10      |E5");
    EXPECT_EQ(f.export_bytes(as_bytes(record_of({.name = "Board", .flags = in_use, .emulation = 'Q'}))),
              "Board               AN   \n");
}

TEST(UltitermRecord, CountBothWays) {
    // The two bytes are read back as a signed number: 40000 is 0x9C40 and comes out as 40000 -
    // 65536 = -25536, which just fills the six columns. Digits are joined across a blank, but a
    // letter in front ends the search at once.
    constexpr struct {
        std::string_view field;
        std::string_view stored;
        std::string_view exported;
    } cases[] = {
        {" 42", "\x2A\x00"sv, "    42"}, {"1 2", "\x0C\x00"sv, "    12"},
        {"X12", "\x00\x00"sv, "     0"},  // a letter first: no digits
        {"65537", "\x01\x00"sv, "     1"},  // 16 bits wrap
        {"40000", "\x40\x9C"sv, "-25536"},  // written back as a signed number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field));
        Ultiterm f("|N10      |#10      |C6");
        f.import_line("Board     555-1212  " + std::string(c.field));
        EXPECT_EQ(f.record_bytes().substr(93, 2), std::string(c.stored.data(), 2));
        EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())), "Board     555-1212  " + std::string(c.exported) + "\n");
    }
}

// A name keeps a zero byte behind its 28 characters; the W text fills all 21 bytes without one.
TEST(UltitermRecord, TextsThatFillTheirField) {
    const std::string name28(28, 'n'), phone20 = "12345678901234567890", w21(21, 'w');
    Ultiterm f(format_line);
    // Each of these texts is one character longer than what the record keeps, and the column is
    // wide enough to hand that character over. The cut at 28, 20, 21 and 8 is therefore made on
    // import.
    f.import_line(line_of({name28 + "X", phone20 + "1", w21 + "X", "", "", "ABCDEFGHI", "", ""}));
    EXPECT_EQ(f.record_bytes(),
              record_of({.name = name28, .phone = phone20, .w = w21, .script = "ABCDEFGH", .flags = in_use}));
    EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())),
              appended(line_of({name28, phone20, w21, "2  Z", "AN", "ABCDEFGH", "", "     0"})));
}

TEST(UltitermRecord, ExportPassesOverRecordsNotInUse) {
    // A name and a number do not make an entry without the flag, and neither does a record of
    // zeros. The same fixture serves all the calls, so the entry count at the end also covers the
    // records passed over.
    Ultiterm f(format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(blank)), "");
    EXPECT_EQ(f.export_bytes(as_bytes(record_of({.name = "Board", .phone = "555-1212"}))), "");
    EXPECT_EQ(f.export_bytes(as_bytes(zeros(130))), "");
    // The bit alone makes an entry.
    EXPECT_EQ(f.export_bytes(as_bytes(zeros(98) + "\x00\x04"s + zeros(30))),
              appended(line_of({"", "", "", "3", "AN", "", "", "     0"})));
    // The three records before it were not counted; only the one with the bit was.
    EXPECT_EQ(f.run().entry_count, 1);
}

// Parity code 1 counts as parity too; a zero or control byte as protocol writes nothing; a narrow P
// column keeps what fits.
TEST(UltitermRecord, ExportOfUnusualFlagsAndNarrowColumns) {
    Ultiterm f("|N10      |#10      |P4");
    // 0x07F1 differs from the in-use word only in its lowest bit, and that is enough for an E. The
    // zero protocol leaves the fourth place blank and does not put a zero byte into the list.
    EXPECT_EQ(f.export_bytes(as_bytes(record_of({.name = "Board", .protocol = '\0', .flags = "\xF1\x07"sv}))),
              "Board               2 E \n");
    EXPECT_EQ(f.export_bytes(as_bytes(record_of({.name = "Board", .protocol = '\n', .flags = in_use}))),
              "Board               2   \n");

    // The P field covers columns 10 and 11 only. Parity and protocol would fall on 12 and 13,
    // which belong to no field and must stay blank in front of the name at 14.
    Ultiterm narrow("|#10      |P2 |N10");
    EXPECT_EQ(narrow.export_bytes(as_bytes(record_of({.name = "Board", .protocol = 'K', .flags = even_in_use}))),
              "          2   Board     \n");
}

}  // namespace
}  // namespace ringup::test
