// The field writers and emit_line: the composed line character for character, the appended list byte for byte.
#include "bbslist/writers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "bbslist/bbs_list.hpp"
#include "support/scratch.hpp"

namespace ringup {
namespace {

using namespace std::string_view_literals;

// The first `n` characters of the composed line.
std::string head(const Line& line, std::size_t n = 16) { return {line.data(), n}; }

TEST(PutText, LeftAlignedAndCutToTheSmallest) {
    constexpr struct {
        std::string_view source;
        std::size_t place, limit, width;
        std::string_view expected;  // the first 16 characters of the line
    } cases[] = {
        {"ABCDEFGH", 2, 99, 5, "  ABCDE         "},
        {"ABCDEFGH", 2, 99, 30, "  ABCDEFGH      "},
        {"ABCDEFGH", 0, 3, 30, "ABC             "},   // the limit
        {"AB\0CD"sv, 0, 99, 30, "AB              "},   // the source ends at its zero byte
        {"AB\nCD", 0, 99, 30, "AB              "},      // a damaged record's line end never splits the line
        {"AB\rCD", 0, 99, 30, "AB              "},
        {"ABCDEFGH", 0, 99, 0, "                "},    // the list has no such field
        {"ABCDEFGH", 0, 0, 30, "                "},
        {"", 0, 99, 30, "                "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.source << "\" at " << c.place << " limit " << c.limit
                                        << " width " << c.width);
        Line line = blank_line();
        put_text(line, c.place, c.source, c.limit, c.width);
        EXPECT_EQ(head(line), c.expected);
    }
}

TEST(PutText, KeepsWhatTheFieldAlreadyHoldsBehindAShortText) {
    Line line = blank_line();
    put_text(line, {0, 10}, "LONGERNAME", 99);
    put_text(line, {0, 10}, "ABC", 99);
    EXPECT_EQ(head(line, 12), "ABCGERNAME  ");
}

TEST(PutText, NothingPastTheLine) {
    Line line = blank_line();
    put_text(line, {250, 10}, "ABCDEFGHIJ", 99);
    EXPECT_EQ(std::string(line.data() + 248, 8), "  ABCDEF");
    put_text(line, {300, 10}, "ABCDEFGHIJ", 99);
    put_text(line, 256, "ABCDEFGHIJ", 99, 10);
    EXPECT_EQ(std::string(line.data() + 248, 8), "  ABCDEF");
}

TEST(PutInt, RightAlignedLeadingDigitsKept) {
    constexpr struct {
        std::int32_t number;
        int width;
        bool wide;  // put_int32
        std::string_view expected;
    } cases[] = {
        {42, 5, false, "   42  "},
        {-7, 5, false, "   -7  "},
        {0, 1, false, "0      "},
        {12345, 5, false, "12345  "},
        {-32768, 4, false, "-327   "},  // too long: the leading characters stay
        {42, 0, false, "       "},
        {123456, 4, true, "1234   "},
        {-2147483647 - 1, 7, true, "-214748"},
        {70000, 6, true, " 70000 "},
        // As many digits as the field holds, and one more: odd and even counts, a zero inside.
        {99, 2, false, "99     "},
        {100, 2, false, "10     "},
        {105, 3, false, "105    "},
        {1000000, 7, true, "1000000"},
        {2147483647, 10, true, "2147483"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " width " << c.width);
        Line line = blank_line();
        if (c.wide)
            put_int32(line, {0, c.width}, c.number);
        else
            put_int16(line, {0, c.width}, std::int16_t(c.number));
        EXPECT_EQ(head(line, 7), c.expected);
    }
}

TEST(PutInt, FieldReachingPastTheLineIsCut) {
    Line line = blank_line();
    put_int16(line, {253, 5}, 12345);  // right-aligned at 257: only the first three digits land in the line
    EXPECT_EQ(std::string(line.data() + 251, 5), "  123");
    put_int32(line, {400, 5}, 12345);
    EXPECT_EQ(std::string(line.data() + 251, 5), "  123");
}

TEST(PutSpeedChar, EveryStoredCode) {
    constexpr struct {
        char code;
        char expected;
    } cases[] = {
        {' ', '3'}, {'!', '3'}, {'3', '3'}, {'1', '1'}, {'@', '1'}, {'4', '4'}, {'9', '9'}, {'^', '9'},
        {'A', 'A'}, {'a', 'A'}, {'8', 'B'}, {'B', 'B'}, {'b', 'B'}, {'7', 'C'}, {'C', 'C'}, {'c', 'C'},
        {'5', 'D'}, {'D', 'D'}, {'d', 'D'}, {'#', '2'}, {'2', '2'}, {'6', '2'}, {'x', '2'}, {'\0', '2'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code));
        Line line = blank_line();
        put_speed_char(line, 3, c.code);
        EXPECT_EQ(head(line, 5), std::string("   ") + c.expected + " ");
    }
}

TEST(PutSpeedDigit, IndexOrBitsPerSecond) {
    constexpr struct {
        std::uint16_t value;
        char expected;
    } cases[] = {
        {0, '3'},     {300, '3'},   {1, '1'},   {1200, '1'},  {2, '2'},   {2400, '2'},  {3, '4'},
        {4800, '4'},  {4, '9'},     {9600, '9'}, {5, 'A'},    {19200, 'A'}, {6, 'B'},   {38400, 'B'},
        {7, 'C'},     {57600, 'C'}, {8, 'D'},   {11520, 'D'}, {115, '2'}, {9, '2'},     {65535, '2'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Line line = blank_line();
        put_speed_digit(line, 0, c.value);
        EXPECT_EQ(line[0], c.expected);
        EXPECT_EQ(line[1], ' ');
    }
}

TEST(PutSpeed, PlaceOutsideTheLineWritesNothing) {
    Line line = blank_line();
    put_speed_char(line, 256, 'A');
    put_speed_digit(line, 1000, 5);
    put_char(line, 256, 'x');
    EXPECT_EQ(std::string(line.data(), line.size()), std::string(256, ' '));
}

// emit_line appends to a real list: the bytes of the file are what the export run leaves behind.
class EmitLine : public testing::Test {
protected:
    void open(std::string_view contents) {
        dir.write("LIST.TXT", contents);
        list = BbsList(platform::TextFile::open_update((dir / "LIST.TXT").string()), "LIST.TXT", true);
    }
    // Keeps what was appended, as the export run does at its end.
    std::string appended(std::size_t before) {
        list.close_appended();
        list = BbsList();
        return dir.read("LIST.TXT").substr(before);
    }

    test::ScratchDir dir;
    BbsList list;
    std::uint64_t entry_count = 0;
};

TEST_F(EmitLine, TrimsBackToTheLastCharacterButNeverBeforeLineExtent) {
    constexpr struct {
        int last_character;  // -1: an empty line
        int line_extent;
        std::size_t length;  // of the appended line, without its end
    } cases[] = {
        {-1, 40, 41},   // all fields empty: line_extent + 1 spaces
        {70, 40, 71},
        {40, 40, 41},
        {10, 40, 41},
        {255, 40, 256}, // nothing cut
        {-1, 255, 256},
        {-1, 300, 256}, // a line_extent past the line cuts nothing
        {-1, -1, 0},    // a last specifier of length 0 at column 0
        {0, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "last " << c.last_character << " extent " << c.line_extent);
        open("|#12\n");
        Line line = blank_line();
        if (c.last_character >= 0) line[std::size_t(c.last_character)] = 'x';
        entry_count = 0;
        emit_line(line, c.line_extent, platform::LineEnd::lf, list, entry_count);
        std::string expected(c.length, ' ');
        if (c.last_character >= 0) expected[std::size_t(c.last_character)] = 'x';
        EXPECT_EQ(appended(5), expected + "\n");
        EXPECT_EQ(entry_count, 1);
    }
}

TEST_F(EmitLine, EndsLinesLikeTheFormatLineAndCounts) {
    open("|N5 |#12\r\n");
    Line line = blank_line();
    put_text(line, {0, 5}, "Alpha", 5);
    entry_count = 7;
    emit_line(line, 11, platform::LineEnd::crlf, list, entry_count);
    line = blank_line();
    put_text(line, {0, 5}, "Beta", 5);
    emit_line(line, 2, platform::LineEnd::crlf, list, entry_count);
    EXPECT_EQ(appended(0), "|N5 |#12\r\nAlpha       \r\nBeta\r\n");
    EXPECT_EQ(entry_count, 9);
}

TEST_F(EmitLine, ListWithoutAFinalLineEndGetsOneFirst) {
    open("|N5 |#12");
    Line line = blank_line();
    put_text(line, {0, 5}, "Alpha", 5);
    emit_line(line, 4, platform::LineEnd::lf, list, entry_count);
    EXPECT_EQ(appended(0), "|N5 |#12\nAlpha\n");
}

}  // namespace
}  // namespace ringup
