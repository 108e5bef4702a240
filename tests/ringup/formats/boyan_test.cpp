// The Boyan directory: positions and stamps, the filler records, length-prefixed texts, the
// 0xFA date bytes and the emulation letters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

using namespace std::literals;

// Low byte first: 10411 is 0x28AB and gives AB 28.
std::string le16(std::uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }

// The blank record at a position, from the layout table: the stamp and the mark at 66 are given.
std::string blank_record(unsigned char position, std::uint16_t stamp, char mark) {
    // One position byte, then 56 zeros for the three counted texts at 1, 31 and 48. Speed 2,
    // parity 0 and a blank emulation letter follow at 57 to 59, the date at 60 to 64, the protocol
    // at 65, the mark at 66, a zero, and the stamp at 68: 70 bytes. The s suffix matters, as a
    // plain literal would end at its zero byte.
    std::string rec = std::string(1, char(position)) + std::string(56, '\0') + "\x02\0 "s + std::string(5, '\xFA') +
                      "Z" + mark + '\0' + le16(stamp);
    return rec;
}

// A blank record with its position kept but no stamp or mark, speed 1 in place of 2, and a blank
// in place of the protocol letter.
std::string filler_record(unsigned char position) {
    std::string rec = blank_record(position, 0, 0);
    rec[57] = 1;
    rec[65] = ' ';
    return rec;
}

// Each text after its length byte.
void put_counted(std::string& rec, std::size_t length_at, std::string_view text) {
    // The text goes over zeros of the same number, so the record's length holds and the rest of
    // the field stays zero. The fields hold 29, 16 and 8 characters; a longer text is not cut here
    // and would overwrite the next length byte.
    rec[length_at] = char(text.size());
    rec.replace(length_at + 1, text.size(), text);
}

// An entry as the first record of a file, with speed, emulation and date still blank. Tests that
// need other values or a later position overwrite those bytes afterwards.
std::string entry_record(std::string_view name, std::string_view phone, std::string_view script = "") {
    std::string rec = blank_record(1, 10411, 0);
    put_counted(rec, 1, name);
    put_counted(rec, 31, phone);
    put_counted(rec, 48, script);
    return rec;
}

// N at 0 (29 wide), # at 30 (16), P at 47 (4), F at 52 (8), E at 61 (2), D at 65 (8).
const std::string format_line =
    at_columns({{0, "|N29"}, {30, "|#16"}, {47, "|P4"}, {52, "|F8"}, {61, "|E2"}, {65, "|D8"}});
// The offsets repeat those of format_line and must change with them. Fields left out come as empty
// texts, so their columns are blank.
std::string entry(std::string_view name, std::string_view phone, std::string_view p = "", std::string_view script = "",
                  std::string_view e = "", std::string_view d = "") {
    return at_columns({{0, name}, {30, phone}, {47, p}, {52, script}, {61, e}, {65, d}});
}
// Here the extent is the last column's index, not the width: D starts at 65 and is 8 wide, so it
// ends at 72 and the line is 73 characters. Calls with another format line count the same way, as
// with 18 for an E5 at 14.
std::string appended(const std::string& text, std::size_t extent = 72) {
    return appended_line(text, extent + 1);
}

// Default settings leave the date bytes at 0xFA on import; tests that want the list's dates stored
// start from these.
Settings with_dates() {
    Settings s;
    s.keep_dates = true;
    return s;
}

// The stamp grows by 4 and 5 in turn, 9 for every two records: position 199 has 10411 + 99 * 9 =
// 11302. The mark is 8 at even positions and 0 at odd ones.
TEST(Boyan, PositionsStampsAndMarksCountOn) {
    constexpr struct {
        unsigned char position;
        std::uint16_t stamp;
        char mark;
    } records[] = {{1, 10411, 0}, {2, 10415, 8}, {3, 10420, 0}, {4, 10424, 8}, {5, 10429, 0}};
    FormatFixture f('B', format_line);
    // The hook starts the counting, so it comes before the first blank record.
    f.run().row->after_header(f.run());
    for (const auto& r : records) {
        SCOPED_TRACE(int(r.position));
        f.blank_record();
        EXPECT_EQ(f.record_bytes(), blank_record(r.position, r.stamp, r.mark));
    }
    // Five records are made already; these 194 bring the count to 199.
    for (int k = 6; k < 200; ++k) f.blank_record();
    EXPECT_EQ(f.record_bytes(), blank_record(199, 11302, 0));
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), blank_record(200, 11306, 8));

    // A new file starts over.
    f.run().row->after_header(f.run());
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), blank_record(1, 10411, 0));
}

// A filler is made in two steps: the blank record takes the next position and its stamp, then
// pad_record changes it in place. That is why a fourth blank record is made before the first
// filler, and why the positions go on from the entries without a gap.
TEST(Boyan, FillerRecordsKeepTheirPositionsAndLoseTheirStamps) {
    FormatFixture f('B', format_line);
    f.run().row->after_header(f.run());
    f.blank_record();
    f.blank_record();
    f.blank_record();  // three entries
    f.blank_record();
    f.run().row->pad_record(f.run());
    EXPECT_EQ(f.record_bytes(), filler_record(4));
    EXPECT_EQ(f.run().entry_limit, 200);  // fillers run up to the type's limit
    f.blank_record();
    f.run().row->pad_record(f.run());
    EXPECT_EQ(f.record_bytes(), filler_record(5));
}

// The two settings change the bytes at 57 and 65 of the blank record itself, before any line is
// imported. Position and stamp are as without them.
TEST(Boyan, BlankRecordWithSwitches) {
    Settings s;
    s.fixed_speed = 4;
    s.default_protocol = 'K';
    FormatFixture f('B', format_line, s);
    f.run().row->after_header(f.run());
    f.blank_record();
    std::string expected = blank_record(1, 10411, 0);
    expected[57] = 4;
    expected[65] = 'K';
    EXPECT_EQ(f.record_bytes(), expected);
}

// P is read one character at a time: '9' is speed 4, 'E' parity 1, 'Z' the protocol. The script's
// column ends before the "x", and the date loses its year.
TEST(Boyan, ImportFillsEveryField) {
    FormatFixture f('B', format_line, with_dates());
    f.run().row->after_header(f.run());
    f.import_line(entry("Night Owl BBS", "555-1212", "9EZ", "OWL.SCR x", "VT", "11/02/92"));
    std::string expected = entry_record("Night Owl BBS", "555-1212", "OWL.SCR");
    // Nine bytes from 57: speed, parity, the emulation letter '1', the date "11/02" and the
    // protocol. The literal is split because the hex escape would otherwise take the digits after
    // it as its own.
    expected.replace(57, 9, "\x04\x01" "111/02Z"s);
    EXPECT_EQ(f.record_bytes(), expected);
}

// The columns are wider than the record's fields, so the cut is made by the import and not by the
// format line: 17 characters of phone number become 16, and "LONGNAME.SCR" becomes eight
// characters. The length bytes count what is left, 28 for the name.
TEST(Boyan, TextsAreCutToTheirFields) {
    FormatFixture f('B', at_columns({{0, "|N35"}, {35, "|#20"}, {55, "|F12"}}));
    f.run().row->after_header(f.run());
    f.import_line(
        at_columns({{0, "Twenty-eight characters here more"}, {35, "1-212-555-1212-99"}, {55, "LONGNAME.SCR"}}));
    // The 29 characters end in a blank, which goes too.
    EXPECT_EQ(f.record_bytes(), entry_record("Twenty-eight characters here", "1-212-555-1212-9", "LONGNAME"));
}

// The max_speed setting caps the stored speed: 'C' under a limit of 6 is stored as 6 and comes
// back as "B", while 'D' under 8 is kept. A lower-case parity letter counts too, and missing
// letters give parity 0 and protocol Z. The export puts a blank between the speed and the parity
// letter, and another blank where parity is 0.
TEST(Boyan, SpeedParityAndProtocol) {
    constexpr struct {
        std::string_view p;
        int max_speed;
        char speed, parity, protocol;
        std::string_view exported;
    } cases[] = {
        {"9EZ", 6, 4, 1, 'Z', "9 EZ"}, {"1 X", 6, 1, 0, 'X', "1  X"}, {"3e", 6, 0, 1, 'Z', "3 EZ"},
        {"C", 6, 6, 0, 'Z', "B  Z"},  // capped by the default /m:b
        {"D", 8, 8, 0, 'Z', "D  Z"},  {"", 6, 2, 0, 'Z', "2  Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        Settings s;
        s.max_speed = c.max_speed;
        FormatFixture f('B', format_line, s);
        f.import_line(entry("N", "555-1212", c.p));
        const std::string rec = f.record_bytes();
        // Built from a list of two characters, so a zero speed or parity still counts as a byte in
        // the comparison.
        EXPECT_EQ(rec.substr(57, 2), std::string({c.speed, c.parity}));
        EXPECT_EQ(rec[65], c.protocol);
        EXPECT_EQ(f.export_bytes(f.record()).substr(47, 4), c.exported);
    }
}

// The parity and protocol letters stay inside a narrow P field.
TEST(Boyan, NarrowPFieldKeepsItsLetters) {
    // The export has the parity letter in the third place and the protocol in the fourth, so a
    // field of two has room for the speed and a blank alone. With |P4 the name follows directly at
    // 13, where a letter written too far would show.
    constexpr struct {
        std::string_view spec;
        std::string_view written;
    } cases[] = {{"|P4", "9 EZ"}, {"|P3", "9 E"}, {"|P2", "9"}, {"|P1", "9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        FormatFixture f('B', at_columns({{0, "|#9"}, {9, c.spec}, {13, "|N4"}}));
        f.import_line(at_columns({{0, "555-1212"}, {9, "9EZ"}, {13, "Name"}}));
        EXPECT_EQ(f.export_bytes(f.record()), at_columns({{0, "555-1212"}, {9, c.written}, {13, "Name"}}) + "\n");
    }
}

// The round trip is not exact: "vt102" comes back as "VT", and "WY" is stored as 'A' and comes
// back as "AN".
TEST(Boyan, EmulationLettersBothWays) {
    constexpr struct {
        std::string_view e;
        char stored;
        std::string_view exported;
    } cases[] = {
        {"VT", '1', "VT"}, {"vt102", '1', "VT"}, {"TT", 'D', "TT"}, {"AN", 'A', "AN"},
        {"WY", 'A', "AN"},  // an emulation without a letter of its own
        {"", 'A', "AN"},    // an empty field counts as the default emulation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e);
        FormatFixture f('B', at_columns({{0, "|N5"}, {5, "|#9"}, {14, "|E5"}}));
        f.import_line(at_columns({{0, "Name"}, {5, "555-1212"}, {14, c.e}}));
        EXPECT_EQ(f.record_bytes()[59], c.stored);
        // The E field is five wide and the export writes two letters, which leaves three blanks
        // before the line end.
        EXPECT_EQ(f.export_bytes(f.record()), at_columns({{0, "Name"}, {5, "555-1212"}, {14, c.exported}}) + "   \n");
    }

    // Without an E field the blank stays, and a blank or unknown letter exports nothing.
    FormatFixture f('B', at_columns({{0, "|N5"}, {5, "|#9"}}));
    // The "VT" at column 14 is outside both fields, so it is not read. An empty E field, as in the
    // last case above, gives 'A' instead.
    f.import_line(at_columns({{0, "Name"}, {5, "555-1212"}, {14, "VT"}}));
    EXPECT_EQ(f.record_bytes()[59], ' ');
    FormatFixture g('B', at_columns({{0, "|N5"}, {5, "|#9"}, {14, "|E5"}}));
    // The letters are put straight into the record; the line is still padded over the empty E
    // field, 14 + 5 = 19 characters.
    for (const char letter : {' ', 'X', '\0'}) {
        std::string rec = entry_record("Name", "555-1212");
        rec[59] = letter;
        EXPECT_EQ(g.export_bytes(as_bytes(rec)), appended("Name 555-1212", 18));
    }
}

// The import stores the first five characters as they stand and leaves 0xFA where the date is
// shorter. Blanks turn into zeros on export alone: " 1/ 5" is in the record unchanged and comes
// out as "01/05".
TEST(Boyan, DatesBothWays) {
    constexpr struct {
        const char* name;
        bool keep_dates;
        std::string_view d;
        std::string_view stored;
        std::string_view exported;
    } cases[] = {
        {"no /k", false, "11/02/92", "\xFA\xFA\xFA\xFA\xFA", "\xFA\xFA\xFA\xFA\xFA"},
        {"/k", true, "11/02/92", "11/02", "11/02"},
        {"/k short date", true, "1/5", "1/5\xFA\xFA", "1/5\xFA\xFA"},
        {"/k blanks become zeros", true, " 1/ 5", " 1/ 5", "01/05"},
        {"/k empty field", true, "", "\xFA\xFA\xFA\xFA\xFA", "\xFA\xFA\xFA\xFA\xFA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        s.keep_dates = c.keep_dates;
        FormatFixture f('B', at_columns({{0, "|N5"}, {5, "|#9"}, {14, "|D8"}}), s);
        f.import_line(at_columns({{0, "Name"}, {5, "555-1212"}, {14, c.d}}));
        EXPECT_EQ(f.record_bytes().substr(60, 5), c.stored);
        EXPECT_EQ(f.export_bytes(f.record()), at_columns({{0, "Name"}, {5, "555-1212"}, {14, c.exported}}) + "   \n");
    }
}

// The zero fixes touch only the date's own characters, inside its field.
TEST(Boyan, DateExportRules) {
    // With |D3 the blank at the front becomes '0' and the text stops at "01/"; the second blank
    // lies outside the field, so no zero may be written there. With the zero byte the text is just
    // "1", and the blank after it stays untouched.
    constexpr struct {
        const char* name;
        std::string_view spec;
        std::string_view stored;
        std::string_view line;
        std::size_t extent;
    } cases[] = {
        {"a date that begins with 0xFF writes nothing", "|D8", "\xFF" "1/05", "555-1212 Name", 21},
        {"a narrow field", "|D3", " 1/ 5", "555-1212 Name 01/", 16},
        {"a zero byte ends the text", "|D8", "1\0/ 5"sv, "555-1212 Name 1", 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormatFixture f('B', at_columns({{0, "|#9"}, {9, "|N5"}, {14, c.spec}}));
        std::string rec = entry_record("Name", "555-1212");
        // Each stored date is exactly five bytes, so the protocol letter after it keeps its place
        // at 65. The sv suffix on the last case keeps the bytes after its zero.
        rec.replace(60, 5, c.stored);
        EXPECT_EQ(f.export_bytes(as_bytes(rec)), appended(std::string(c.line), c.extent));
    }
}

// The untouched speed, parity and protocol give "2  Z", and the blank emulation letter gives an
// empty E field.
TEST(Boyan, ExportTakesTextsByTheirLengthBytes) {
    FormatFixture f('B', format_line);
    std::string rec = entry_record("Night Owl BBS", "555-1212", "OWL.SCR");
    EXPECT_EQ(f.export_bytes(as_bytes(rec)), appended(entry("Night Owl BBS", "555-1212", "2  Z", "OWL.SCR", "",
                                                            "\xFA\xFA\xFA\xFA\xFA")));
    // Shorter lengths take fewer characters; lengths past their fields are cut to them.
    rec[1] = 5;
    // 200 and 255 are negative where char is signed, so the export has to read a length as an
    // unsigned byte. The phone number is cut to 16; the script's eight bytes end in a zero, which
    // leaves "OWL.SCR".
    rec[31] = char(200);
    rec[48] = char(255);
    rec.replace(32, 16, "1234567890123456");
    EXPECT_EQ(f.export_bytes(as_bytes(rec)), appended(entry("Night", "1234567890123456", "2  Z", "OWL.SCR", "",
                                                            "\xFA\xFA\xFA\xFA\xFA")));
    EXPECT_EQ(f.run().entry_count, 2);
}

// A filler's name is all zeros. The second record has a length of 4 but a zero as its first
// character, and that is enough to pass it over; neither adds to the entry count.
TEST(Boyan, ExportPassesOverRecordsWithoutAName) {
    FormatFixture f('B', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(filler_record(4))), "");
    std::string rec = entry_record("Name", "555-1212");
    rec[2] = '\0';  // a length byte alone does not make a name
    EXPECT_EQ(f.export_bytes(as_bytes(rec)), "");
    EXPECT_EQ(f.run().entry_count, 0);
}

// A list taken as code page 437 gets the blank date's 0xFA bytes as they are; a plain ASCII list gets
// them in UTF-8 (the table of tests/ringup/formats/program_test.cpp).
// The bytes a record holds go to a code page 437 list as they are. (Its blank date, five 0xFA, is the
// type's default, which the list gets blank, as 2400 bit/s and protocol Z.)
TEST(Boyan, ExportUnderCodePage437KeepsTheRecordsBytes) {
    ScratchDir dir;
    const std::string list = format_line + "\n";
    dir.write("LIST.TXT", list);
    dir.write("BOYAN.FON", entry_record("Caf\x82 BBS", "555-0101", "ALPHA") + filler_record(2));
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:B", "/x", "/u:437"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("LIST.TXT"), list + appended(entry("Caf\x82 BBS", "555-0101", "", "ALPHA")));
}

}  // namespace
}  // namespace ringup::test
