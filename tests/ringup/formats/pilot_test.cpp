// Pilot: the record count plus 1 in the header, 55-byte records of zero-terminated texts and codes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/files.hpp"
#include "support/columns.hpp"
#include "support/format_fixture.hpp"

namespace ringup::test {
namespace {

using namespace std::literals;

// Every field of the type, each text column wider than its record field.
const std::string format_line = at_columns({{0, "|N21"}, {21, "|#18"}, {39, "|F10"}, {49, "|@2"}, {53, "|P4"}});
constexpr std::size_t extent = 57;

struct Entry {
    std::string_view name, phone, script, at, codes;
};

std::string line_of(const Entry& e) {
    return at_columns({{0, e.name}, {21, e.phone}, {39, e.script}, {49, e.at}, {53, e.codes}});
}

std::string appended(std::string text, std::size_t width = extent) {
    return appended_line(text, width);
}

// A text field as the layout gives it: the text, its zero byte, blanks after it.
std::string text_field(std::string_view text, std::size_t width) {
    return std::string(text) + '\0' + std::string(width - 1 - text.size(), ' ');
}

// A record from the layout table; numbers as their two bytes, low byte first.
struct Fields {
    std::string_view name{}, phone{}, script{};
    std::string_view at = "\0\0"sv;
    std::string_view speed = "\x05\x00"sv;  // 2400
    std::string_view parity = "\0\0"sv;
    std::string_view data_bits = "\x01\x00"sv;
};

std::string record_of(const Fields& f) {
    return text_field(f.name, 15) + text_field(f.phone, 17) + text_field(f.script, 9) + std::string(f.at) +
           std::string(f.speed) + std::string(f.parity) + std::string(f.data_bits) + "\0\0"s + "\x21\x00"s +
           "\x07\x00"s;
}

const std::string blank = record_of({});

std::string header_of(std::span<std::byte> header) { return {reinterpret_cast<const char*>(header.data()), header.size()}; }

// A fixture whose record buffer has had the file's set-once bytes, and whose header counts `records`.
struct Pilot : FormatFixture {
    explicit Pilot(std::string_view line, Settings s = {}) : FormatFixture('E', line, s) {
        run().row->prep_header(run());
        run().row->after_header(run());
    }
    std::string export_at(std::uint16_t position, std::uint16_t header_value, std::string_view rec) {
        header()[0] = std::byte(header_value & 0xFF);
        header()[1] = std::byte(header_value >> 8);
        run().record_count = position;
        return export_bytes(as_bytes(rec));
    }
};

TEST(PilotRecord, HeaderAndBlankRecord) {
    ASSERT_EQ(blank.size(), 55u);
    Pilot f(format_line);
    EXPECT_EQ(header_of(f.header()), "\x01\x00"s);
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), blank);

    // /b: gives every record its speed code, the closing one included.
    constexpr struct {
        int index;
        std::string_view code;
    } fixed_cases[] = {{0, "\x02\x00"sv}, {1, "\x04\x00"sv}, {4, "\x07\x00"sv}, {6, "\x09\x00"sv}, {8, "\x0B\x00"sv}};
    for (const auto& c : fixed_cases) {
        SCOPED_TRACE(c.index);
        Settings s;
        s.fixed_speed = c.index;
        Pilot g(format_line, s);
        g.blank_record();
        EXPECT_EQ(g.record_bytes(), record_of({.speed = c.code}));
    }
}

// The records written, the closing one included, plus 1.
TEST(PilotRecord, FinishFileRewritesTheHeader) {
    constexpr struct {
        std::uint16_t records;
        std::string_view header;
    } cases[] = {{1, "\x02\x00"sv}, {4, "\x05\x00"sv}, {108, "\x6D\x00"sv}, {300, "\x2D\x01"sv}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        Pilot f(format_line);
        ringup::Run& run = f.run();
        run.directory = platform::BinaryFile::create((f.dir() / "PILOT.DAT").string());
        ASSERT_EQ(run.directory.write(run.header()), 2u);
        f.blank_record();
        ASSERT_EQ(run.directory.write(run.record()), 55u);
        run.record_count = c.records;
        run.row->finish_file(run);
        ASSERT_TRUE(run.directory.close());
        EXPECT_EQ(f.dir().read("PILOT.DAT"), std::string(c.header) + blank);
    }
}

TEST(PilotRecord, ImportFillsEveryField) {
    Pilot f(format_line);
    f.import_line(line_of({"Night Owl BBS", "555-1212", "OWL.SCR x", "7", "9E"}));
    EXPECT_EQ(f.record_bytes(), record_of({.name = "Night Owl BBS",
                                           .phone = "555-1212",
                                           .script = "OWL.SCR",
                                           .at = "\x07\x00"sv,
                                           .speed = "\x07\x00"sv,
                                           .parity = "\x02\x00"sv,
                                           .data_bits = "\0\0"sv}));
}

// A text that fills its field still ends in a zero byte, the field's last, so Pilot never reads on
// into the next field; a longer one is cut to make room for it.
TEST(PilotRecord, TextsThatFillTheirFieldStillEnd) {
    constexpr struct {
        std::string_view name, phone, script;
        std::string_view stored_name, stored_phone, stored_script;
    } cases[] = {
        {"Fourteen chars", "1234567890123456", "ABCDEFGH", "Fourteen chars", "1234567890123456", "ABCDEFGH"},
        {"A name of twenty chr", "12345678901234567", "ABCDEFGHI", "A name of twen", "1234567890123456",
         "ABCDEFGH"},
        {"Thirteen char", "123456789012345", "ABCDEFG", "Thirteen char", "123456789012345", "ABCDEFG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        Pilot f(format_line);
        f.import_line(line_of({c.name, c.phone, c.script, "", ""}));
        EXPECT_EQ(f.record_bytes(),
                  record_of({.name = c.stored_name, .phone = c.stored_phone, .script = c.stored_script}));
        f.header()[0] = std::byte{2};
        f.run().record_count = 1;
        EXPECT_EQ(f.export_bytes(as_bytes(f.record_bytes())),
                  appended(line_of({c.stored_name, c.stored_phone, c.stored_script, "0", "2"})));
    }
}

// Each P field's speed code, and the digit export writes for it: the letters in lower case, so that
// 57600 and 115200 come back as themselves too.
TEST(PilotRecord, SpeedCodesBothWays) {
    constexpr struct {
        std::string_view codes;
        int max_speed;
        std::string_view stored;
        char digit;
    } cases[] = {
        {"3", 6, "\x02\x00"sv, '3'}, {"1", 6, "\x04\x00"sv, '1'}, {"2", 6, "\x05\x00"sv, '2'},
        {"4", 6, "\x06\x00"sv, '4'}, {"9", 6, "\x07\x00"sv, '9'}, {"A", 6, "\x08\x00"sv, 'a'},
        {"b", 6, "\x09\x00"sv, 'b'},
        {"C", 6, "\x09\x00"sv, 'b'},  // capped by the default /m:b
        {"c", 7, "\x0A\x00"sv, 'c'}, {"D", 8, "\x0B\x00"sv, 'd'},
        {"xyz", 6, "\x05\x00"sv, '2'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codes) + " /m index " + std::to_string(c.max_speed));
        Settings s;
        s.max_speed = c.max_speed;
        Pilot f("|N10      |#10      |P4", s);
        f.import_line("Board     555-1212  " + std::string(c.codes));
        EXPECT_EQ(f.record_bytes().substr(43, 2), c.stored);
        EXPECT_EQ(f.export_at(1, 2, f.record_bytes()), "Board     555-1212  " + std::string(1, c.digit) + "   \n");
    }
}

TEST(PilotRecord, ExportOfOtherStoredSpeedCodes) {
    for (const std::string_view code : {"\x00\x00"sv, "\x03\x00"sv, "\x08\x01"sv, "\xFF\xFF"sv}) {
        SCOPED_TRACE(int(static_cast<unsigned char>(code[0])));
        Pilot f("|N10      |#10      |P4");
        EXPECT_EQ(f.export_at(1, 2, record_of({.name = "Board", .speed = code})), "Board               2   \n");
    }
}

TEST(PilotRecord, EvenParityBothWays) {
    Pilot f("|N10      |#10      |P4");
    f.import_line("Board     555-1212  3 E");
    EXPECT_EQ(f.record_bytes().substr(43, 6), "\x02\x00\x02\x00\x00\x00"s);
    EXPECT_EQ(f.export_at(1, 2, f.record_bytes()), "Board     555-1212  3 E \n");
    // Only the code 2 is even parity.
    EXPECT_EQ(f.export_at(1, 2, record_of({.name = "Board", .parity = "\x01\x00"sv})), "Board               2   \n");

    // With /b: the P field still sets parity and data bits.
    Settings fixed;
    fixed.fixed_speed = 4;
    Pilot g("|N10      |#10      |P4", fixed);
    g.import_line("Board     555-1212  1e");
    EXPECT_EQ(g.record_bytes().substr(43, 6), "\x07\x00\x02\x00\x00\x00"s);

    // A narrow P column keeps the digit alone.
    Pilot narrow("|#10      |P2 |N10");
    EXPECT_EQ(narrow.export_at(1, 2, record_of({.name = "Board", .speed = "\x07\x00"sv, .parity = "\x02\x00"sv})),
              "          9   Board     \n");
}

// The @ column's first character: a digit 0 to 8 is kept, anything else gives 0.
TEST(PilotRecord, AtDigitBothWays) {
    constexpr struct {
        std::string_view field;
        std::string_view stored;
        char exported;
    } cases[] = {
        {"7", "\x07\x00"sv, '7'}, {"0", "\x00\x00"sv, '0'}, {"8x", "\x08\x00"sv, '8'},
        {"9", "\x00\x00"sv, '0'}, {"x", "\x00\x00"sv, '0'}, {" 5", "\x00\x00"sv, '0'}, {"", "\x00\x00"sv, '0'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field));
        Pilot f("|N10      |#10      |@2");
        f.import_line("Board     555-1212  " + std::string(c.field));
        EXPECT_EQ(f.record_bytes().substr(41, 2), c.stored);
        EXPECT_EQ(f.export_at(1, 2, f.record_bytes()), "Board     555-1212  " + std::string(1, c.exported) + " \n");
    }
}

// A stored value the import never writes: '0' plus its low byte while that is a visible character,
// nothing where it would put a control character (0xDA would give a line feed) into the list.
TEST(PilotRecord, ExportOfOtherAtValues) {
    constexpr struct {
        std::string_view stored;
        std::string_view exported;
    } cases[] = {{"\x09\x00"sv, "9"}, {"\x11\x00"sv, "A"}, {"\x07\x01"sv, "7"}, {"\xDA\x00"sv, " "},
                 {"\xD0\x00"sv, " "}, {"\x4F\x00"sv, " "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(static_cast<unsigned char>(c.stored[0])));
        Pilot f("|N10      |#10      |@2");
        EXPECT_EQ(f.export_at(1, 2, record_of({.name = "Board", .at = c.stored})),
                  "Board               " + std::string(c.exported) + " \n");
    }
}

TEST(PilotRecord, FieldsMissingFromTheFormatLine) {
    Pilot f("|#10      |N10");
    f.import_line("555-1212  Board     7 9E X.SCR");
    EXPECT_EQ(f.record_bytes(), record_of({.name = "Board", .phone = "555-1212"}));
    EXPECT_EQ(f.export_at(1, 2, record_of({.name = "Board", .phone = "555-1212", .script = "X.SCR", .at = "\x03\x00"sv})),
              "555-1212  Board     \n");
}

// A record is an entry when it lies within the header's count and has a name.
TEST(PilotRecord, ExportRules) {
    constexpr struct {
        std::uint16_t header;
        std::uint16_t position;
        bool named;
        bool line;
    } cases[] = {
        {5, 1, true, true},   {5, 4, true, true},   {5, 4, false, false},  // the closing blank record
        {5, 5, true, false},  {3, 3, true, false},  {0, 1, true, false},   {1, 1, true, false},
        {2, 1, true, true},   {65535, 300, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.header) + " record " + std::to_string(c.position));
        Pilot f("|N10      |#10");
        EXPECT_EQ(f.export_at(c.position, c.header, record_of({.name = c.named ? "Board" : "", .phone = "555-1212"})),
                  c.line ? "Board     555-1212  \n" : "");
    }
}

}  // namespace
}  // namespace ringup::test
