// Unicom: 172-byte text lines, the right-aligned number, speed texts, emulation and protocol names.
#include <gtest/gtest.h>

#include <string>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"

namespace ringup::test {
namespace {

// N at 0 (22 wide), # at 23 (15), P at 39 (4), E at 44 (8), F at 53 (12), W at 66 (16), C at 83 (5).
constexpr std::string_view format_line =
    "|N22                   |#15            |P4  |E8      |F12         |W16             |C5";

// The defaults are what a blank record holds, so record_of({}) is the blank record itself and a
// test names only the fields it expects to differ. Designated initializers must name the members
// in the order declared here. The texts are taken as already cut and aligned: speed is five
// characters with its number at the right, which is why 2400 has a blank in front.
struct Entry {
    std::string_view name = "", phone = "";
    std::string_view speed = " 2400";
    char parity = 'N', data_bits = '8';
    std::string_view script = "", w = "", emulation = "ANSI-BBS", protocol = "zmodem", count = "";
};

// The record as its layout places each field; every other byte a blank, CR LF at 170.
std::string record_of(const Entry& e) {
    // Each replace below swaps a stretch for a text of the same length, so the record stays 170
    // characters and the two of the line end make 172. An empty text replaces nothing and leaves
    // its blanks. No width is checked here: a text longer than its field would run into the next
    // one, so callers pass it already cut.
    std::string rec(170, ' ');
    rec.replace(0, e.name.size(), e.name);
    // Counting back from 38 right-aligns the number: the 12 characters of 404-555-1212 start at 26
    // and end at 37. At 15 characters the start is 23, the first byte after the name, so a longer
    // number would overwrite the name's end.
    rec.replace(38 - e.phone.size(), e.phone.size(), e.phone);  // its last character at 37
    rec.replace(40, 4, "FULL");
    rec.replace(45, e.speed.size(), e.speed);
    rec[52] = e.parity;
    rec[54] = e.data_bits;
    rec[56] = '1';
    rec.replace(59, e.script.size(), e.script);
    rec.replace(97, e.w.size(), e.w);
    rec.replace(114, e.emulation.size(), e.emulation);
    rec.replace(123, e.protocol.size(), e.protocol);
    rec.replace(153, e.count.size(), e.count);
    return rec + "\r\n";
}

std::string appended(std::string_view text, std::size_t width) {
    return appended_line(text, width);
}

TEST(Unicom, BlankRecord) {
    FormatFixture f('U', format_line);
    f.blank_record();
    const std::string rec = f.record_bytes();
    // This compares the record with the helper that nearly every other test relies on. The literal
    // texts that follow check the same bytes without record_of, so a wrong offset in the helper
    // cannot hide behind an equal mistake in the expectation.
    EXPECT_EQ(rec, record_of({}));
    // The fixed texts where the layout puts them.
    EXPECT_EQ(rec.substr(38, 20), "  FULL  2400  N 8 1 ");
    EXPECT_EQ(rec.substr(113, 20), " ANSI-BBS zmodem    ");
    EXPECT_EQ(rec.substr(168), "  \r\n");
}

TEST(Unicom, BlankRecordFollowsTheSwitches) {
    constexpr struct {
        char protocol;
        int fixed_speed;  // -1: no /b:
        std::string_view speed, name;
    } cases[] = {
        {'Y', -1, " 2400", "ymodembat"},
        {'K', 4, " 9600", "kermit"},
        {'A', 8, "11520", ""},  // a letter without a name leaves the field blank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        Settings s;
        s.default_protocol = c.protocol;
        // The -1 of the table never reaches the settings; without /b: the field keeps its own
        // default. An index of 4 stands for 9600, and 8 for 115200, of which the five-character
        // field keeps 11520.
        if (c.fixed_speed >= 0) s.fixed_speed = c.fixed_speed;
        FormatFixture f('U', format_line, s);
        f.blank_record();
        EXPECT_EQ(f.record_bytes(), record_of({.speed = c.speed, .protocol = c.name}));
    }
}

TEST(Unicom, ImportFillsEveryField) {
    FormatFixture f('U', format_line);
    // The P field at 39 reads "9 EK": 9 gives 9600, E gives even parity and with it 7 data bits,
    // and K gives kermit. The short VT of the E field is stored as the full name VT102.
    f.import_line("Night Owl BBS          404-555-1212    9 EK VT       NIGHT.SCR    Sysop Jane       123");
    EXPECT_EQ(f.record_bytes(), record_of({.name = "Night Owl BBS",
                                           .phone = "404-555-1212",
                                           .speed = " 9600",
                                           .parity = 'E',
                                           .data_bits = '7',
                                           .script = "NIGHT.SCR",
                                           .w = "Sysop Jane",
                                           .emulation = "VT102",
                                           .protocol = "kermit",
                                           .count = "123"}));
    // The number ends at 37, blanks before it.
    EXPECT_EQ(f.record_bytes().substr(23, 15), "   404-555-1212");
}

// The letters after the speed are found wherever they stand in the P field: G directly behind the
// speed works as well as K in the last place. Lower case counts too, as in 2e and tt. An unknown
// speed such as x falls back to 2400, and an emulation without a match, such as ADM3A or WY, to
// ANSI-BBS.
TEST(Unicom, CodesFromThePAndEFields) {
    constexpr struct {
        std::string_view line;
        std::string_view speed;
        char parity;
        std::string_view emulation, protocol;
    } cases[] = {
        {"X                      555-1212        9 EK VT", " 9600", 'E', "VT102", "kermit"},
        {"X                      555-1212        3    TT", "  300", 'N', "TTY", "zmodem"},
        {"X                      555-1212        1G   AN", " 1200", 'N', "ANSI-BBS", "ymodemg"},
        {"X                      555-1212        4X   ", " 4800", 'N', "ANSI-BBS", "xmodemcrc"},
        {"X                      555-1212        AY   ADM3A", "19200", 'N', "ANSI-BBS", "ymodembat"},
        // T has no name here: the default's stays.
        {"X                      555-1212        BT   vt100", "38400", 'N', "VT102", "zmodem"},
        // 57600 is above the default highest speed.
        {"X                      555-1212        C    TV", "38400", 'N', "ANSI-BBS", "zmodem"},
        {"X                      555-1212        xyz  WY", " 2400", 'N', "ANSI-BBS", "zmodem"},
        {"X                      555-1212        2e   tt", " 2400", 'E', "TTY", "zmodem"},
    };
    // One fixture serves all rows, so each import must also undo the one before: the first row
    // sets E, 7 and kermit, and the second, which names none of them, must be back at N, 8 and
    // zmodem.
    FormatFixture f('U', format_line);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        f.import_line(c.line);
        // The data bits have no column of their own in the table, as they follow from the parity:
        // 7 with E, otherwise 8.
        EXPECT_EQ(f.record_bytes(), record_of({.name = "X",
                                               .phone = "555-1212",
                                               .speed = c.speed,
                                               .parity = c.parity,
                                               .data_bits = c.parity == 'E' ? '7' : '8',
                                               .emulation = c.emulation,
                                               .protocol = c.protocol}));
    }
}

TEST(Unicom, NamesReplaceTheirWholeField) {
    // The default protocol's name is longer than the one that replaces it.
    Settings s;
    s.default_protocol = 'Y';
    FormatFixture f('U', format_line, s);
    // Both new names are shorter than the ones already in the record. Written without blanks
    // behind them, zmodem over ymodembat would leave "zmodembat", and TTY over ANSI-BBS would
    // leave "TTYI-BBS".
    f.import_line("X                      555-1212        2Z   TT");
    const std::string rec = f.record_bytes();
    EXPECT_EQ(rec.substr(123, 9), "zmodem   ");
    EXPECT_EQ(rec.substr(114, 8), "TTY     ");
    // Without a protocol letter the default's name stays.
    f.import_line("X                      555-1212        2    TT");
    EXPECT_EQ(f.record_bytes().substr(123, 9), "ymodembat");
}

// The highest speed limits only what the P field asks for: D under a limit of 6 comes down to
// 38400. The speed of /b: is not limited by it, as the last row shows, where 8 is written although
// the limit is 6.
TEST(Unicom, SpeedSwitches) {
    constexpr struct {
        int max_speed, fixed_speed;  // -1: no /b:
        std::string_view p, speed;
    } cases[] = {
        {8, -1, "C", "57600"},
        {8, -1, "D", "11520"},
        {6, -1, "D", "38400"},
        {6, 4, "1E", " 9600"},  // /b: wins over the P field; the parity still comes from it
        {6, 8, "3", "11520"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        Settings s;
        s.max_speed = c.max_speed;
        if (c.fixed_speed >= 0) s.fixed_speed = c.fixed_speed;
        FormatFixture f('U', "|N22                   |#15            |P4", s);
        // The literal is 39 characters long, so the text lands exactly on the P column. It is made
        // a std::string because a literal and a string_view cannot be joined with a plus.
        f.import_line("X                      555-1212        " + std::string(c.p));
        const std::string rec = f.record_bytes();
        EXPECT_EQ(rec.substr(45, 5), c.speed);
        EXPECT_EQ(rec[52], c.p == "1E" ? 'E' : 'N');
    }
}

// The line does hold VT under its E column, yet the expected record keeps ANSI-BBS: without a P
// column the emulation stays as it was in the blank record, together with speed, parity and
// protocol.
TEST(Unicom, WithoutPColumnTheLineSettingsKeepTheirBlankValues) {
    FormatFixture f('U', "|N22                   |#15            |E8");
    f.import_line("Night Owl BBS          404-555-1212    VT");
    EXPECT_EQ(f.record_bytes(), record_of({.name = "Night Owl BBS", .phone = "404-555-1212"}));
}

TEST(Unicom, TextsAreCutAtTheirFields) {
    // N at 0 (30 wide), # at 31 (15), F at 47 (20), W at 68 (20), C at 89 (8).
    constexpr std::string_view wide =
        "|N30                           |#15            |F20                 |W20                 |C8";
    FormatFixture f('U', wide);
    // The columns of the list are wider than the fields of the record, so the cut must come from
    // the record's side: 22 characters of the name, 12 of the script, 16 of W and 5 of the count.
    // The number has exactly 15 and stays whole.
    f.import_line("A Name Of Twenty Three C       123456789012345 LONGSCRIPT.SCR       Seventeen chars!!    123456");
    EXPECT_EQ(f.record_bytes(), record_of({.name = "A Name Of Twenty Three",
                                           .phone = "123456789012345",
                                           .script = "LONGSCRIPT.S",
                                           .w = "Seventeen chars!",
                                           .count = "12345"}));
    // Texts as wide as their fields; the script is the first word only.
    f.import_line("Exactly Twenty Two Chr         555-1212        A B                  Sixteen chars ok     12345");
    // Only the script ends at its first blank; the name and W keep the blanks inside them. The
    // shorter number must also leave no digit of the longer one before it.
    EXPECT_EQ(f.record_bytes(), record_of({.name = "Exactly Twenty Two Chr",
                                           .phone = "555-1212",
                                           .script = "A",
                                           .w = "Sixteen chars ok",
                                           .count = "12345"}));
}

TEST(Unicom, ExportWritesEveryField) {
    FormatFixture f('U', format_line);
    // The P field is put together again from three places of the record: 9 from the speed, E from
    // the parity and K from the protocol name. The emulation goes out as its full name, not as the
    // VT that an import accepts.
    EXPECT_EQ(f.export_bytes(as_bytes(record_of({.name = "Night Owl BBS",
                                                 .phone = "404-555-1212",
                                                 .speed = " 9600",
                                                 .parity = 'E',
                                                 .data_bits = '7',
                                                 .script = "NIGHT.SCR",
                                                 .w = "Sixteen chars ok",
                                                 .emulation = "VT102",
                                                 .protocol = "kermit",
                                                 .count = "123"}))),
              appended("Night Owl BBS          404-555-1212    9 EK VT102    NIGHT.SCR    Sixteen chars ok 123", 88));
    // No name: the closing record.
    EXPECT_EQ(f.export_bytes(as_bytes(record_of({}))), "");
}

// A known protocol name goes before its first letter, so ymodemg gives G and not Y. Parity N is
// written as a blank, which leaves two blanks between speed and protocol. A blank speed text comes
// out as 3.
TEST(Unicom, ExportOfSpeedsAndProtocols) {
    constexpr struct {
        std::string_view speed, protocol, p;
    } cases[] = {
        {"  300", "zmodem", "3  Z"},   {" 1200", "ymodemg", "1  G"}, {" 2400", "kermit", "2  K"},
        {" 4800", "xmodemcrc", "4  X"}, {" 9600", "ymodembat", "9  Y"},
        // The whole text counts: the second characters of 19200 and 115200 would read as 9600 and 1200.
        {"19200", "zmodem", "A  Z"},   {"38400", "zmodem", "B  Z"}, {"57600", "zmodem", "C  Z"},
        {"11520", "", "D   "},
        // Texts and names of other origin: the second character, the name's first letter.
        {"1920 ", "ymodem", "9  Y"},   {" 115k", "Zmodem-90", "1  Z"}, {"     ", "x", "3  X"},
    };
    FormatFixture f('U', format_line);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        const std::string rec = record_of({.name = "X", .phone = "555-1212", .speed = c.speed, .protocol = c.protocol});
        const std::string line = f.export_bytes(as_bytes(rec));
        // The 88 columns of the format line and the line end make 89. The test has to stop here on
        // a mismatch, since substr throws when the line is shorter than 39, as an empty export
        // would be.
        ASSERT_EQ(line.size(), 89u);
        EXPECT_EQ(line.substr(39, 4), c.p);
    }
}

TEST(Unicom, ExportDropsTheNumbersLeadingBlanks) {
    // Eight characters are a local number: the local code goes in front.
    Settings s;
    s.area.local_code = "404-";
    // The record holds seven blanks and then 555-0100 in its 15 bytes. Only with the blanks
    // dropped is the number eight characters long and gets the local code.
    FormatFixture f('U', "|N22                   |#15", s);
    EXPECT_EQ(f.export_bytes(as_bytes(record_of({.name = "The Dungeon", .phone = "555-0100"}))),
              appended("The Dungeon            404-555-0100", 38));
}

}  // namespace
}  // namespace ringup::test
