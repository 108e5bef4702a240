// The Procomm 2.4.3 directory: header, blank record, import and export of one record.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"
#include "support/procomm_bytes.hpp"

namespace ringup::test {
namespace {

using namespace std::string_literals;
using procomm_bytes::blank_record;
using procomm_bytes::record;

// Name at 0, number at 25, P at 40, script at 45: the record's own widths.
const std::string format_line = at_columns({{0, "|N25"}, {25, "|#15"}, {40, "|P4"}, {45, "|F10"}});

std::string entry(std::string_view name, std::string_view number, std::string_view codes, std::string_view script) {
    return at_columns({{0, name}, {25, number}, {40, codes}, {45, script}});
}

std::string bytes(std::span<const std::byte> rec, std::size_t offset, std::size_t width) {
    return {reinterpret_cast<const char*>(rec.data()) + offset, width};
}

TEST(Procomm, HeaderHoldsTheDialCommandAndZeros) {
    FormatFixture f('P', format_line);
    f.run().row->prep_header(f.run());
    ASSERT_EQ(f.header().size(), 150u);
    EXPECT_EQ(bytes(f.header(), 0, 150), procomm_bytes::header);
}

TEST(Procomm, BlankRecordAndFixedSpeed) {
    FormatFixture plain('P', format_line);
    plain.blank_record();
    EXPECT_EQ(plain.record_bytes(), blank_record);

    Settings fixed;
    fixed.fixed_speed = 4;  // /b:9
    FormatFixture f('P', format_line, fixed);
    f.blank_record();
    EXPECT_EQ(bytes(f.record(), 40, 6), "9600\0\0"s);
    EXPECT_EQ(bytes(f.record(), 0, 40), blank_record.substr(0, 40));
    EXPECT_EQ(bytes(f.record(), 46, 14), blank_record.substr(46));
}

TEST(Procomm, ImportFillsTextFields) {
    FormatFixture f('P', format_line);
    f.import_line(entry("ABC", "555-1212", "", "FOO.SLT extra"));
    const std::string rec = f.record_bytes();
    EXPECT_EQ(rec.substr(0, 25), "ABC\0"s + std::string(20, '.') + '\0');
    EXPECT_EQ(rec.substr(25, 15), "555-1212\0.....\0"s);
    EXPECT_EQ(rec.substr(40, 10), blank_record.substr(40, 10));  // an empty P field leaves the defaults
    EXPECT_EQ(rec.substr(50, 10), "FOO.SLT\0 \0"s);
}

TEST(Procomm, TextsAsWideAsTheirFieldHaveNoTerminator) {
    FormatFixture f('P', format_line);
    f.import_line(entry("Twenty-five characters ok", "555-1212", "9", "ABCDEFGHIJ"));
    const std::string rec = f.record_bytes();
    EXPECT_EQ(rec.substr(0, 25), "Twenty-five characters ok");
    EXPECT_EQ(rec.substr(25, 15), "555-1212\0.....\0"s);
    EXPECT_EQ(rec.substr(40, 6), "9600\0\0"s);
    EXPECT_EQ(rec.substr(50, 10), "ABCDEFGHIJ");

    // A longer name is cut to the field and leaves the number alone.
    FormatFixture g('P', at_columns({{0, "|N30"}, {30, "|#15"}}));
    g.import_line(at_columns({{0, "A name that is longer than 25"}, {30, "212-555-121212"}}));
    const std::string r = g.record_bytes();
    EXPECT_EQ(r.substr(0, 25), "A name that is longer tha");
    EXPECT_EQ(r.substr(25, 15), "212-555-121212\0"s);
    EXPECT_EQ(r.substr(40, 6), "2400\0\0"s);
}

TEST(Procomm, FifteenDigitNumberFillsItsField) {
    FormatFixture f('P', format_line);
    f.import_line(entry("X", "123456789012345", "1", ""));
    EXPECT_EQ(bytes(f.record(), 25, 15), "123456789012345");
    EXPECT_EQ(bytes(f.record(), 40, 6), "1200\0\0"s);
}

TEST(Procomm, BlankNameIsStoredEmpty) {
    FormatFixture f('P', format_line);
    f.import_line(entry("", "555-1212", "", ""));
    EXPECT_EQ(bytes(f.record(), 0, 25), "\0"s + std::string(23, '.') + '\0');
}

// The P field's speed character, as each index is stored: the speed text less its first character.
TEST(Procomm, SpeedStoredForms) {
    constexpr struct {
        std::string_view codes;
        int max_speed;
        std::string_view stored;
    } cases[] = {
        {"3", 6, " 300\0\0"}, {"1", 6, "1200\0\0"}, {"2", 6, "2400\0\0"}, {"4", 6, "4800\0\0"},
        {"9", 6, "9600\0\0"}, {"A", 6, "9200\0\0"}, {"B", 6, "8400\0\0"},
        {"C", 6, "8400\0\0"},  // capped by the default /m:b
        {"C", 8, "7600\0\0"}, {"D", 8, "15200\0"},
        {"xyz", 6, "2400\0\0"},  // no speed character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codes) + " /m index " + std::to_string(c.max_speed));
        Settings s;
        s.max_speed = c.max_speed;
        FormatFixture f('P', format_line, s);
        f.import_line(entry("N", "555-1212", c.codes, ""));
        EXPECT_EQ(bytes(f.record(), 40, 6), std::string(c.stored.data(), 6));
        EXPECT_EQ(bytes(f.record(), 46, 4), "N81N");
    }
}

TEST(Procomm, EvenParityWithOrWithoutFixedSpeed) {
    FormatFixture f('P', format_line);
    f.import_line(entry("N", "555-1212", "9E", ""));
    EXPECT_EQ(bytes(f.record(), 40, 10), "9600\0\0E71N"s);

    Settings fixed;
    fixed.fixed_speed = 4;
    FormatFixture g('P', format_line, fixed);
    g.import_line(entry("N", "555-1212", "1e", ""));
    EXPECT_EQ(bytes(g.record(), 40, 10), "9600\0\0E71N"s);  // the field's 1 is not read
}

TEST(Procomm, NoPFieldKeepsTheBlankSpeed) {
    FormatFixture f('P', at_columns({{0, "|N25"}, {25, "|#15"}}));
    f.import_line(at_columns({{0, "N"}, {25, "555-1212"}, {40, "9E"}}));
    EXPECT_EQ(bytes(f.record(), 40, 10), "2400\0\0N81N"s);
}

TEST(Procomm, ExportWritesTheFieldsAtTheirColumns) {
    FormatFixture f('P', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(record("Alpha BBS", "555-1212", "9600", 'E', "ALPHA.SLT"))),
              entry("Alpha BBS", "555-1212", "9 E", "ALPHA.SLT") + " \n");  // never shorter than the format line
    EXPECT_EQ(f.export_bytes(as_bytes(record("Twenty-five characters ok", "123456789012345", "2400", 'N', ""))),
              at_columns({{0, "Twenty-five characters ok"}, {25, "123456789012345"}, {40, "2"}}) +
                  std::string(14, ' ') + "\n");
    EXPECT_EQ(f.run().entry_count, 2);
}

TEST(Procomm, ExportPassesOverRecordsThatBeginWithADot) {
    FormatFixture f('P', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(blank_record)), "");
    EXPECT_EQ(f.export_bytes(as_bytes(record(".hidden", "555-1212", "9600", 'N', ""))), "");
    // An empty name is no blank record.
    EXPECT_EQ(f.export_bytes(as_bytes(record("", "555-1212", "9600", 'N', ""))),
              at_columns({{25, "555-1212"}, {40, "9"}}) + std::string(14, ' ') + "\n");
    EXPECT_EQ(f.run().entry_count, 1);
}

// Only the first stored character is read back: 9200 comes back as 9 and 15200 as 1.
// The stored forms of 19200 and 115200 begin like 9600 and 1200: the whole text tells them apart.
TEST(Procomm, ExportSpeedDigitFromTheStoredText) {
    constexpr struct {
        std::string_view stored;
        char digit;
    } cases[] = {
        {" 300", '3'}, {"1200", '1'}, {"2400", '2'}, {"4800", '4'}, {"9600", '9'},
        {"9200", 'A'}, {"8400", 'B'}, {"7600", 'C'}, {"15200", 'D'},
        {"19200", '1'}, {"9", '9'},  // other forms: the first character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        FormatFixture f('P', at_columns({{0, "|#15"}, {15, "|P4"}}));
        EXPECT_EQ(f.export_bytes(as_bytes(record("N", "555-1212", c.stored, 'N', ""))),
                  at_columns({{0, "555-1212"}, {15, std::string(1, c.digit)}}) + "   \n");
    }
}

// The parity letter goes to the field's third column, and only when the field has one.
TEST(Procomm, ParityLetterStaysInsideThePField) {
    constexpr struct {
        std::string_view p_spec;
        std::string_view written;
    } cases[] = {{"|P3", "9 E"}, {"|P2", "9 "}, {"|P1", "9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p_spec);
        FormatFixture f('P', at_columns({{0, "|#10"}, {10, c.p_spec}, {14, "|N4"}}));
        EXPECT_EQ(f.export_bytes(as_bytes(record("Name", "555-1212", "9600", 'E', ""))),
                  at_columns({{0, "555-1212"}, {10, c.written}, {14, "Name"}}) + "\n");
    }
}

TEST(Procomm, FieldsMissingFromTheListAreNotWritten) {
    FormatFixture f('P', "|#12");
    EXPECT_EQ(f.export_bytes(as_bytes(record("Alpha", "555-1212", "9600", 'E', "A.SLT"))), "555-1212    \n");
}

// A damaged file gives lines of what its bytes hold, never a read past a field.
TEST(Procomm, ExportOfRecordsOfAnyBytes) {
    FormatFixture f('P', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(std::string(60, '\0'))), at_columns({{40, "2 E"}}) + std::string(12, ' ') + "\n");
    const std::string ff(60, '\xff');
    EXPECT_EQ(f.export_bytes(as_bytes(ff)),
              at_columns({{0, ff.substr(0, 25)}, {25, ff.substr(0, 15)}, {40, "2 E"}, {45, ff.substr(0, 10)}}) + "\n");
}

}  // namespace
}  // namespace ringup::test
