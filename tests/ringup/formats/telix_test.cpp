// The Telix directory: header, blank record, each field both ways, and the code tables through the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"
#include "support/records.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// The list's columns: N P F D C W at the record's own offsets and widths, # as wide as its field.
const std::string format_line = at_columns(
    {{0, "|N25"}, {25, "|#17"}, {42, "|P4"}, {46, "|F12"}, {58, "|D8"}, {66, "|C5"}, {72, "|W14"}});

// The offsets must match format_line. They part from the record's after the script: the date takes
// eight columns with its separators but six bytes in the record, so the count is at column 66 here
// and at byte 64 there.
std::string entry(std::string_view name, std::string_view number, std::string_view codes = "",
                  std::string_view script = "", std::string_view date = "", std::string_view count = "",
                  std::string_view w = "") {
    return at_columns({{0, name}, {25, number}, {42, codes}, {46, script}, {58, date}, {66, count}, {72, w}});
}

// An exported line: never shorter than the format line (86 characters here).
std::string line_of(const std::string& text) { return appended_line(text, 86); }

// Eight bytes and 56 zeros make the 64 of the header. The count of entries is in bytes 6 and 7 and
// is zero until there are any. The s suffix keeps the zero bytes, at which a plain literal would
// end.
const std::string header_blank = "\x1A\x29\x2B\x2E\x01\x00\x00\x00"s + std::string(56, '\0');

// Zero texts, speed index 2, no parity, 8 data bits, 1 stop bit, blank date pieces, count 0, the fixed
// bytes 1 and 0, protocol Z.
const std::string blank_record = std::string(42, '\0') + "\x02\x00\x08\x01"s + std::string(12, '\0') + "      " +
                                 "\0\0\x01Z\0\0\0\x01"s + std::string(14, '\0');

// The blank record with the given bytes laid over it.
std::string record(std::initializer_list<Part> parts, std::string rec = blank_record) { return overlay(std::move(rec), parts); }

// The count is stored low byte first: 2 gives 02 00, and 1000 would give E8 03.
std::string header_with_count(std::uint16_t n) {
    std::string h = header_blank;
    h[6] = char(n & 0xFF);
    h[7] = char(n >> 8);
    return h;
}

// The header as the export run has read it.
void use_header(FormatFixture& f, const std::string& h) {
    // Export takes the number of entries from these bytes, so a test has to fill them before it
    // exports a record. The loop runs over h, which therefore must not be longer than the
    // fixture's header.
    for (std::size_t i = 0; i < h.size(); ++i) f.header()[i] = std::byte(static_cast<unsigned char>(h[i]));
}

// The D field is stored only with this setting; without it the six date bytes stay blank.
Settings keeping_dates() {
    Settings s;
    s.keep_dates = true;
    return s;
}

TEST(Telix, HeaderIdentifiesTheFileAndCountsNothingYet) {
    FormatFixture f('T', format_line);
    f.run().row->prep_header(f.run());
    // The size is asserted first because the next line reads 64 bytes straight from the header's
    // memory.
    ASSERT_EQ(f.header().size(), 64u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.header().data()), 64), header_blank);
}

TEST(Telix, BlankRecord) {
    FormatFixture plain('T', format_line);
    plain.run().row->after_header(plain.run());
    plain.blank_record();
    EXPECT_EQ(plain.record_bytes(), blank_record);

    Settings s;
    s.fixed_speed = 4;  // /b:9
    s.default_protocol = 'X';
    FormatFixture f('T', format_line, s);
    f.blank_record();
    // The speed is stored as its index in one byte, so the setting 4 appears unchanged at offset
    // 42.
    EXPECT_EQ(f.record_bytes(), record({{42, "\x04"}, {67, "X"}}));
}

TEST(Telix, ImportFillsEveryField) {
    FormatFixture f('T', format_line, keeping_dates());
    f.import_line(entry("Alpha BBS", "555-1212", "2 EZ", "LOGIN.SLT more text", "11/02/92", "  42", "Sysop Joe"));
    // "2 EZ" becomes four bytes: speed index 2, parity 1, 7 data bits, 1 stop bit. The script ends
    // at its first blank, the date loses its separators, and the count 42 is 2A 00, low byte
    // first.
    EXPECT_EQ(f.record_bytes(), record({{0, "Alpha BBS"},
                                        {25, "555-1212"},
                                        {42, "\x02\x01\x07\x01"},
                                        {46, "LOGIN.SLT"},
                                        {58, "110292"},
                                        {64, "\x2A\x00"sv},
                                        {67, "Z"},
                                        {72, "Sysop Joe"}}));
}

TEST(Telix, TextsThatFillTheirFieldHaveNoTerminator) {
    const std::string wide = at_columns({{0, "|N30"}, {30, "|#20"}, {50, "|F15"}, {65, "|W20"}});
    FormatFixture f('T', wide);
    // The list's fields are wider than the record's, so the record cuts the texts: 26 characters
    // to 25, 19 digits to 17, 13 to 12, and the last text to 14. Each one then fills its field to
    // the last byte with no zero behind it, so a reader has to stop at the field's width.
    f.import_line(at_columns({{0, "Twenty-six characters long"},
                              {30, "1234567890123456789"},
                              {50, "ABCDEFGH.SLTX"},
                              {65, "Fourteen chars and more"}}));
    EXPECT_EQ(f.record_bytes(), record({{0, "Twenty-six characters lon"},
                                        {25, "12345678901234567"},
                                        {46, "ABCDEFGH.SLT"},
                                        {72, "Fourteen chars"}}));
}

TEST(Telix, SpeedParityAndProtocolFromThePField) {
    // Parity and data bits change together: an E gives 1 and 7, anything else 0 and 8. The E may
    // be lower case, as in "1e", but a protocol letter may not. Codes that contain a zero byte
    // need the sv suffix, or the expected text would be shorter than the three bytes compared.
    constexpr struct {
        std::string_view codes;
        int max_speed;
        int fixed_speed;  // -1: no /b:
        char default_protocol;
        std::string_view speed_parity_bits;  // offsets 42 to 44
        char protocol;                       // offset 67
    } cases[] = {
        {"2 EZ", 6, -1, 'Z', "\x02\x01\x07", 'Z'},
        {"9", 6, -1, 'Z', "\x04\x00\x08"sv, 'Z'},
        {"9X", 6, -1, 'Z', "\x04\x00\x08"sv, 'X'},
        {"9x", 6, -1, 'Y', "\x04\x00\x08"sv, 'Y'},  // lower case names no protocol
        {"3", 6, -1, 'Z', "\x00\x00\x08"sv, 'Z'},
        {"C", 6, -1, 'Z', "\x06\x00\x08"sv, 'Z'},   // capped by the default /m:b
        {"C", 7, -1, 'Z', "\x07\x00\x08"sv, 'Z'},
        {"D", 8, -1, 'Z', "\x08\x00\x08"sv, 'Z'},
        {"xyz", 6, -1, 'Z', "\x02\x00\x08"sv, 'Z'},
        {"1e", 6, 4, 'Z', "\x04\x01\x07", 'Z'},       // /b:9: the field's speed is not read, its E is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        Settings s;
        s.max_speed = c.max_speed;
        // The -1 is never stored; those cases keep the value with which Settings starts.
        if (c.fixed_speed >= 0) s.fixed_speed = c.fixed_speed;
        s.default_protocol = c.default_protocol;
        FormatFixture f('T', format_line, s);
        f.import_line(entry("N", "555-1212", c.codes));
        EXPECT_EQ(f.record_bytes().substr(42, 3), c.speed_parity_bits);
        EXPECT_EQ(f.record_bytes()[67], c.protocol);
    }
}

TEST(Telix, FieldsAbsentFromTheListKeepTheBlankValues) {
    // Dates are kept in this test on purpose: the date bytes stay blank because the list has no D
    // field, not because the setting is off.
    Settings s = keeping_dates();
    FormatFixture f('T', "|#17", s);
    f.import_line("555-1212           2 EZ  LOGIN.SLT 11/02/92 Name");
    EXPECT_EQ(f.record_bytes(), record({{25, "555-1212"}}));
}

// Month, day and year sit at places 1, 4 and 7 of the D field, whatever the field holds.
TEST(Telix, DatePiecesOnlyWithKeepDates) {
    // The places are fixed, so the width decides which pieces survive. D5 covers "11/02" and has
    // no place 7, which leaves the year blank. D4 covers "11/0" and stores only the first digit of
    // the day.
    constexpr struct {
        bool keep;
        std::string_view spec;
        std::string_view text;
        std::string_view stored;  // offsets 58 to 63
    } cases[] = {
        {false, "|D8", "11/02/92", "      "},
        {true, "|D8", "11/02/92", "110292"},
        {true, "|D5", "11/02/92", "1102  "},  // a 5-wide field has no year
        {true, "|D8", "11/02", "1102  "},     // the line ends after the day
        {true, "|D8", "        ", "      "},
        {true, "|D2", "11/02/92", "11    "},
        {true, "|D4", "11/02/92", "110   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " " + std::string(c.text));
        Settings s;
        s.keep_dates = c.keep;
        FormatFixture f('T', at_columns({{0, "|#17"}, {20, c.spec}}), s);
        f.import_line(at_columns({{0, "555-1212"}, {20, c.text}}));
        EXPECT_EQ(f.record_bytes().substr(58, 6), c.stored);
    }
}

TEST(Telix, CountAddsTheDigitsOfTheCField) {
    // The digits are read as one number and blanks between them are passed over, so "1 2" gives
    // 12, or 0C 00. Only 16 bits are kept: 65537 - 65536 = 1.
    constexpr struct {
        std::string_view text;
        std::string_view stored;  // offsets 64 and 65
    } cases[] = {
        {"  42", "\x2A\x00"sv}, {"1 2", "\x0C\x00"sv}, {"65537", "\x01\x00"sv}, {"", "\x00\x00"sv},
        {"1000", "\xE8\x03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FormatFixture f('T', format_line);
        f.import_line(entry("N", "555-1212", "", "", "", c.text));
        EXPECT_EQ(f.record_bytes().substr(64, 2), c.stored);
    }
}

TEST(Telix, ExportWritesEveryField) {
    FormatFixture f('T', format_line);
    use_header(f, header_with_count(1));
    // Export compares the record's number with the header's count, so both have to be set before a
    // record gives a line.
    f.run().record_count = 1;
    const std::string rec = record({{0, "Alpha BBS"},
                                    {25, "555-1212"},
                                    {42, "\x02\x01\x07\x01"},
                                    {46, "LOGIN.SLT"},
                                    {58, "110292"},
                                    {64, "\x2A\x00"sv},
                                    {67, "Z"},
                                    {72, "Sysop Joe"}});
    EXPECT_EQ(f.export_bytes(as_bytes(rec)),
              line_of(entry("Alpha BBS", "555-1212", "2 EZ", "LOGIN.SLT", "11/02/92", "   42", "Sysop Joe")));

    // Texts that fill their field come back whole.
    f.run().record_count = 1;
    // The two count bytes are read as a signed number, so FF FF comes out as -1 and not as 65535.
    // The date was left blank, and its separators are written all the same.
    const std::string full = record({{0, "Twenty-five characters ok"}, {25, "12345678901234567"}, {46, "ABCDEFGH.SLT"},
                                     {64, "\xFF\xFF"}, {72, "Fourteen chars"}});
    EXPECT_EQ(f.export_bytes(as_bytes(full)),
              line_of(entry("Twenty-five characters ok", "12345678901234567", "2  Z", "ABCDEFGH.SLT", "  /  /",
                            "   -1", "Fourteen chars")));
}

// The header's count decides: the closing blank record and anything behind the count give no line.
TEST(Telix, ExportStopsAtTheHeaderCount) {
    FormatFixture f('T', at_columns({{0, "|N10"}, {10, "|#10"}}));
    use_header(f, header_with_count(2));
    std::string lines;
    // Records 3 and 4 are as well formed as the first two, so only their numbers can keep them out
    // of the list.
    for (std::uint16_t n = 1; n <= 4; ++n) {
        f.run().record_count = n;
        lines += f.export_bytes(as_bytes(record({{0, "Board " + std::to_string(n)}, {25, "555-1212"}})));
    }
    EXPECT_EQ(lines, "Board 1   555-1212  \nBoard 2   555-1212  \n");

    // With a count of zero even the first record gives no line.
    use_header(f, header_blank);
    f.run().record_count = 1;
    EXPECT_EQ(f.export_bytes(as_bytes(record({{0, "Board"}, {25, "555-1212"}}))), "");
}

TEST(Telix, ExportDateIntoFieldsOfEveryWidth) {
    constexpr struct {
        std::string_view spec;
        std::string_view written;
    } cases[] = {
        {"|D8", "11/02/92"}, {"|D7", "11/02/9"}, {"|D6", "11/02/"}, {"|D5", "11/02"},
        {"|D3", "11/"},      {"|D2", "11"},      {"|D1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        // The N field right behind the date shows that nothing spills out of it.
        const std::size_t next = 4 + c.spec[2] - '0';
        // The next field starts four columns behind the end of the date: at 12 for D8 and at 5 for
        // D1, where the three characters of the mark still fit in front of it. A date written too
        // wide would show up in the blank columns between them.
        FormatFixture f('T', at_columns({{0, c.spec}, {next, "|N4"}, {20, "|#8"}}));
        f.run().record_count = 1;
        use_header(f, header_with_count(1));
        EXPECT_EQ(f.export_bytes(as_bytes(record({{0, "Name"}, {58, "110292"}}))),
                  at_columns({{0, c.written}, {next, "Name"}, {27, " "}}) + "\n");
    }
}

TEST(Telix, ParityAndProtocolStayInsideThePField) {
    // The field has fixed places: speed at 0, parity at 2, protocol at 3. Each column less drops
    // the last of them, and the name at column 4 shows whether anything was written past the end.
    constexpr struct {
        std::string_view spec;
        std::string_view written;
    } cases[] = {{"|P4", "9 EX"}, {"|P3", "9 E"}, {"|P2", "9 "}, {"|P1", "9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        const std::size_t next = 4;  // columns 1 to 3 stay blank when the field is narrower
        FormatFixture f('T', at_columns({{0, c.spec}, {next, "|N4"}, {10, "|#8"}}));
        f.run().record_count = 1;
        use_header(f, header_with_count(1));
        EXPECT_EQ(f.export_bytes(as_bytes(record({{0, "Name"}, {25, "555-1212"}, {42, "\x04\x01\x07"}, {67, "X"}}))),
                  at_columns({{0, c.written}, {next, "Name"}, {10, "555-1212"}}) + "\n");
    }
}

// Whatever a damaged file holds, export reads the record's own bytes only.
TEST(Telix, ExportOfRecordsOfAnyBytes) {
    FormatFixture f('T', format_line);
    // The highest possible count lets both records below through, so their bytes alone decide what
    // is written.
    use_header(f, header_with_count(0xFFFF));
    f.run().record_count = 1;
    // A speed index outside the table becomes 2 and a parity byte other than zero becomes E. The
    // other texts are copied at full width, 25 + 17 bytes for name and number, and must not run on
    // into the field behind, although no zero ends them.
    EXPECT_EQ(f.export_bytes(as_bytes(std::string(86, '\xFF'))),
              std::string(25, '\xFF') + std::string(17, '\xFF') + "2 E\xFF" + std::string(12, '\xFF') +
                  "\xFF\xFF/\xFF\xFF/\xFF\xFF" + "   -1 " + std::string(14, '\xFF') + "\n");
    f.run().record_count = 2;
    // A record of zeros still gives a line, since the header's count includes it and an empty name
    // does not stop it. The zero protocol byte is exported as a blank.
    EXPECT_EQ(f.export_bytes(as_bytes(std::string(86, '\0'))),
              line_of(at_columns({{42, "3"}, {58, "  /  /"}, {66, "    0"}})));  // speed index 0: 300
}

// ---- Through the program: what the table of program_test.cpp does not show ----

std::string list_of(std::initializer_list<std::string> lines) {
    std::string out = "Telix test list\n" + format_line + "\n";
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

std::string stderr_of_import(std::string_view summary) {
    return banner() + " BBS List to Telix 3.15 Import\n" + std::string(summary) + " Normal completion.\n";
}

// One run of the program per case, checking the first record; the switches shape the blank values and
// the codes read from the P and D fields.
TEST(TelixProgram, SwitchesAndCodeTables) {
    // Unused places in switches are null and are left out of the arguments. Without /m, a D is
    // held to index 6, and /m:d lifts that to 8. The last case has a date without a year and
    // checks that /b:1 sets the speed while the E of the field still counts.
    constexpr struct {
        const char* switches[2];
        std::string_view codes;
        std::string_view date;
        std::size_t offset;
        std::string_view bytes;
    } cases[] = {
        {{"/b:9", nullptr}, "1", "", 42, "\x04\x00\x08"sv},
        {{"/b:d", nullptr}, "", "", 42, "\x08\x00\x08"sv},
        {{"/m:d", nullptr}, "D", "", 42, "\x08\x00\x08"sv},
        {{nullptr, nullptr}, "D", "", 42, "\x06\x00\x08"sv},
        {{"/p:K", nullptr}, "9", "", 67, "K"},
        {{"/p:K", nullptr}, "9Y", "", 67, "Y"},
        {{"/k", nullptr}, "", "03/15/93", 58, "031593"},
        {{nullptr, nullptr}, "", "03/15/93", 58, "      "},
        {{"/k", "/b:1"}, "9E", "12/25", 42, "\x01\x01\x07"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"LIST.TXT", "/o:T"};
        for (const char* s : c.switches)
            if (s) args.emplace_back(s);
        SCOPED_TRACE(args.size() > 2 ? args[2] : "no switch");
        ScratchDir dir;
        dir.write("LIST.TXT", list_of({entry("Name", "555-1212", c.codes, "", c.date)}));
        const Result r = run_ringup(dir, args);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string file = dir.read("TELIX.FON");
        // The file holds the 64-byte header, the one entry and the closing blank record, each
        // record 86 bytes long. Offsets in the first record therefore need 64 added.
        ASSERT_EQ(file.size(), 64u + 2 * 86);
        EXPECT_EQ(file.substr(64 + c.offset, c.bytes.size()), c.bytes);
    }
}

TEST(TelixProgram, ListWithoutEntriesWritesNoFile) {
    ScratchDir dir;
    // The note lies wholly in the 25 columns of the N field and leaves the # field empty, so the
    // line is no entry.
    const std::string list = list_of({"just a note"});
    dir.write("LIST.TXT", list);
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:T"});
    EXPECT_EQ(r.err, stderr_of_import("  No entries to write: TELIX.FON left as it is\n"));
    EXPECT_EQ(r.status, 0);
    // LIST.TXT is the only file afterwards: no directory is created, not even one with just a
    // header. The run still counts as a success, with status 0.
    EXPECT_EQ(dir.listing(), (std::map<std::string, std::uintmax_t>{{"LIST.TXT", list.size()}}));
}

}  // namespace
}  // namespace ringup::test
