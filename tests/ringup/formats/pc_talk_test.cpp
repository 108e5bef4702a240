// The PC-Talk4 and Rcomm directory: the four-block header and its counts, pages of 15 records,
// the right-aligned number with its length word, speeds held at 9600.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"

namespace ringup::test {
namespace {

using namespace std::string_literals;

// Low byte first: 990 is 0x03DE and becomes DE 03.
std::string le16(std::uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }

// The header as prep_header leaves it, from the header table: counts not yet set.
std::string empty_header() {
    // Each block is 102 blanks and 26 zero bytes, 128 in all like a record, so four of them make
    // the 512 bytes in front of the first record.
    const std::string block = std::string(102, ' ') + std::string(26, '\0');
    std::string h = block + block + block + block;
    h.replace(0, 10, "INITIALIII");
    // These are offsets 60 and 71 of the blocks: 316 is 256 + 60, 327 is 256 + 71. The second
    // block's 60, at 188, is not in the list because the word after ATDT lands there. The s suffix
    // keeps the zero bytes, which a plain literal would lose.
    for (const std::size_t at : {60, 71, 199, 316, 327, 444, 455}) h.replace(at, 2, "\0\0"s);
    // As in a record, the text ends just before offset 60 of its block and its length word, 4,
    // follows.
    h.replace(184, 6, "ATDT"s + le16(4));
    return h;
}

// A record from the layout table: blank-filled name, the number ending at 59, its length word.
std::string record(std::string_view name, std::string_view number, std::string_view speed = "2400",
                   bool even = false, bool entry = true) {
    // The parts add up to 128 bytes: the name from 0, the number field from 24 to 59, its length
    // word at 60, the speed at 62, parity and data bits at 66, the entry mark at 102. The speed
    // must be four characters, like " 300", or everything behind it moves.
    std::string rec = std::string(24, ' ') + std::string(36, ' ') + le16(std::uint16_t(number.size())) +
                      std::string(speed) + (even ? "E7" : "N8") + "1NN" + "\0\0"s + std::string(26, '/') + "N" + "  " +
                      (entry ? "\x01"s : "\0"s) + std::string(25, '\0');
    rec.replace(0, name.size(), name);
    // The start moves with the length: 8 characters start at 52, 36 at 24. A longer number would
    // run into the name.
    rec.replace(60 - number.size(), number.size(), number);
    return rec;
}

std::string blank_record(std::string_view speed = "2400") {
    std::string rec = record("", "", speed);
    // The blank number field still carries a length of 14, where record puts 0 for an empty text.
    rec.replace(60, 2, le16(14));
    return rec;
}

std::string filler_record() {
    std::string rec = blank_record();
    // Byte 102 is the one difference from a blank record: 1 there, 0 in a filler.
    rec[102] = '\0';
    return rec;
}

// N at 0 (24 wide), # at 25 (20), P at 46 (3).
const std::string format_line = at_columns({{0, "|N24"}, {25, "|#20"}, {46, "|P3"}});
std::string entry(std::string_view name, std::string_view number, std::string_view p) {
    return at_columns({{0, name}, {25, number}, {46, p}});
}
// 49 is the end of the P column, 46 + 3. The line break comes on top, which is why the tests below
// expect 50 characters.
std::string appended(const std::string& text) { return appended_line(text, 49); }

TEST(PcTalk, HeaderBlocksBeforeTheCounts) {
    FormatFixture f('C', format_line);
    f.run().row->prep_header(f.run());
    const auto h = f.header();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.data()), h.size()), empty_header());
}

TEST(PcTalk, BlankRecordAndFixedSpeed) {
    constexpr struct {
        const char* name;
        // An index into the speeds, not the character given with /b: so 0 is 300, 3 is 4800 and 4
        // is 9600. Since 0 is a real value, -1 means no switch, and the setting then keeps its
        // default.
        int fixed_speed;  // -1: no /b:
        std::string_view speed;
    } cases[] = {
        {"no /b:", -1, "2400"}, {"/b:3", 0, " 300"}, {"/b:4", 3, "4800"}, {"/b:9", 4, "9600"},
        {"/b:b", 6, "9600"},  // faster speeds are held at 9600
        {"/b:d", 8, "9600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        if (c.fixed_speed >= 0) s.fixed_speed = c.fixed_speed;
        for (const char type : {'C', 'R'}) {
            FormatFixture f(type, format_line, s);
            // after_header comes before any record is built, the order the import tests in this
            // file keep as well.
            f.run().row->after_header(f.run());
            f.blank_record();
            EXPECT_EQ(f.record_bytes(), blank_record(c.speed));
        }
    }
}

TEST(PcTalk, ImportPlacesNameAndNumber) {
    FormatFixture f('C', format_line);
    f.run().row->after_header(f.run());
    f.import_line(entry("Night Owl BBS", "555-1212", ""));
    EXPECT_EQ(f.record_bytes(), record("Night Owl BBS", "555-1212"));
    // Checks the place without the record helper: eight characters at 52 to 59, then 8 as the
    // length word.
    EXPECT_EQ(f.record_bytes().substr(52, 10), "555-1212"s + le16(8));

    // Texts at and past their widths: the name keeps 24 characters, the number fills the field.
    FormatFixture g('C', at_columns({{0, "|N30"}, {30, "|#40"}}));
    g.run().row->after_header(g.run());
    const std::string long_number = "1-800-555-1212-0000-1111-2222-3333-44";  // 37 characters
    g.import_line(at_columns({{0, "A name longer than the field"}, {30, long_number}}));
    // The length word counts what was stored, 36, and not the 37 characters in the list.
    EXPECT_EQ(g.record_bytes(), record("A name longer than the f", long_number.substr(0, 36)));
}

// The speed is the field's first character, and an E behind it, small or capital, gives E7: "1 E"
// and "xe" both do. Without a speed character the record keeps its 2400. Speeds above 9600 are
// stored as 9600 whether max_speed is 6 or 8.
TEST(PcTalk, SpeedAndParityFromThePField) {
    constexpr struct {
        std::string_view p;
        int max_speed;
        std::string_view speed;
        bool even;
    } cases[] = {
        {"1 E", 6, "1200", true}, {"3", 6, " 300", false}, {"4", 6, "4800", false}, {"9", 6, "9600", false},
        {"A", 6, "9600", false},  // 19200 is held at 9600
        {"d", 8, "9600", false},  {"xe", 6, "2400", true},  // no speed character
        {"", 6, "2400", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        Settings s;
        s.max_speed = c.max_speed;
        FormatFixture f('R', format_line, s);
        f.run().row->after_header(f.run());
        f.import_line(entry("N", "555-1212", c.p));
        EXPECT_EQ(f.record_bytes(), record("N", "555-1212", c.speed, c.even));
    }

    // /b: holds the speed whatever the field says; the E still counts.
    Settings fixed;
    // Index 1 is 1200, so the 9 in the field below has no effect.
    fixed.fixed_speed = 1;
    FormatFixture f('C', format_line, fixed);
    f.run().row->after_header(f.run());
    f.import_line(entry("N", "555-1212", "9E"));
    EXPECT_EQ(f.record_bytes(), record("N", "555-1212", "1200", true));
}

TEST(PcTalk, OtherFieldsHaveNoPlace) {
    Settings s;
    // With dates switched off the D text would be left out anyway; switched on, the test shows
    // that the record itself has no place for it.
    s.keep_dates = true;
    FormatFixture f('C', at_columns({{0, "|N10"}, {10, "|#10"}, {20, "|F8"}, {28, "|D8"}, {36, "|E4"}}), s);
    f.run().row->after_header(f.run());
    f.import_line(at_columns({{0, "Name"}, {10, "555-1212"}, {20, "HOST.SCR"}, {28, "11/02/92"}, {36, "VT"}}));
    EXPECT_EQ(f.record_bytes(), record("Name", "555-1212"));
}

// Filler records run up to the next whole page above the entries.
TEST(PcTalk, FillerRecordsUpToTheNextPage) {
    // The limit is the first multiple of 15 above the count, never the count itself: 14 gives 15,
    // but 15 gives 30, which is a whole page of fillers.
    constexpr struct {
        std::uint16_t entries;
        std::int16_t limit;
    } cases[] = {{1, 15}, {14, 15}, {15, 30}, {20, 30}, {975, 990}, {989, 990}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        FormatFixture f('C', format_line);
        f.run().row->after_header(f.run());
        // pad_record works out the limit from entry_count, so the test sets it by hand. It then
        // turns the record in place into a filler, which is why blank_record has to run before it.
        f.run().entry_count = c.entries;
        f.blank_record();
        f.run().row->pad_record(f.run());
        EXPECT_EQ(f.run().entry_limit, c.limit);
        EXPECT_EQ(f.record_bytes(), filler_record());
    }
}

TEST(PcTalk, ExportWritesNameNumberAndLineSettings) {
    FormatFixture f('C', format_line);
    // E7 comes out as an E in the third character of the P column. N8 is not written, so the
    // second line has its 3 alone.
    EXPECT_EQ(f.export_bytes(as_bytes(record("Night Owl BBS", "555-1212", "1200", true))),
              appended(entry("Night Owl BBS", "555-1212", "1 E")));
    EXPECT_EQ(f.export_bytes(as_bytes(record("Twenty-four characters!!", "1-212-555-1212", " 300"))),
              appended(entry("Twenty-four characters!!", "1-212-555-1212", "3")));
    EXPECT_EQ(f.run().entry_count, 2);
}

// The name's first character decides, so a record with a good number is passed over too when its
// name starts with a blank. The same rule keeps filler records out of the list.
TEST(PcTalk, ExportPassesOverBlankNames) {
    FormatFixture f('R', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(blank_record())), "");
    EXPECT_EQ(f.export_bytes(as_bytes(record(" Leading blank", "555-1212"))), "");
    EXPECT_EQ(f.run().entry_count, 0);
}

// The length word decides how much of the field's end is the number, whatever the file holds.
TEST(PcTalk, ExportTakesTheNumberByItsLengthWord) {
    // The number is the last characters before offset 60, as many as the word says: 4 takes 1212
    // out of 555-1212. With 36 the 28 blanks in front count as well and fill the 20-character
    // column, so nothing of the number shows.
    constexpr struct {
        const char* name;
        std::uint16_t length;
        std::string_view exported;
    } cases[] = {
        {"as written", 8, "555-1212"},
        {"shorter", 4, "1212"},
        {"zero", 0, ""},
        {"the whole field, blanks in front as stored", 36, ""},
        {"past the field, from a foreign file", 400, "555-1212"},  // the blanks before it are fill
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormatFixture f('C', format_line);
        std::string rec = record("Board", "555-1212");
        rec.replace(60, 2, le16(c.length));
        const std::string line = f.export_bytes(as_bytes(rec));
        // A short line ends the test here, before substr gets a start past its end, which would
        // throw.
        ASSERT_EQ(line.size(), 50u);
        EXPECT_EQ(line.substr(25, 20), at_columns({{0, c.exported}, {19, " "}}));
    }
}

// The characters the length word counts are the number, a leading blank as much as any other: the
// long-distance prefix " 9," comes off only while its blank is kept, and an all-blank number stays
// blank rather than looking local.
TEST(PcTalk, ExportKeepsTheBlanksTheLengthWordCounts) {
    // In the first case a trimmed number would begin with "9," and no longer match the prefix "
    // 9,", so the prefix would stay in the list.
    constexpr struct {
        const char* name;
        std::string_view number;
        std::string_view local_code, ld_prefix;
        std::string_view exported;
    } cases[] = {
        {"prefix with a leading blank", " 9,212-555-1212", "", " 9,", "212-555-1212"},
        {"blank number, two-character area code", "              ", "40", "", ""},
        {"blank number, local area code", "              ", "770-", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        s.area.local_code = c.local_code;
        s.area.ld_prefix = c.ld_prefix;
        FormatFixture f('C', format_line, s);
        const std::string line = f.export_bytes(as_bytes(record("Board", c.number)));
        ASSERT_EQ(line.size(), 50u);
        EXPECT_EQ(line.substr(25, 20), at_columns({{0, c.exported}, {19, " "}}));
    }
}

TEST(PcTalk, FieldsMissingFromTheListAreNotWritten) {
    FormatFixture f('C', "|#12");
    EXPECT_EQ(f.export_bytes(as_bytes(record("Board", "555-1212", "9600", true))), "555-1212    \n");
}

}  // namespace
}  // namespace ringup::test
