// Every speed both ways: the switch digit and the list's characters in, the stored forms back out as
// the digit the list keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "bbslist/conversions.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/writers.hpp"
#include "driver/switches.hpp"

namespace ringup::test {
namespace {

constexpr struct {
    int index;
    char digit;
    std::uint16_t value;
    std::string_view text;
    std::string_view list_chars;    // each gives the index in a P field
    std::string_view stored_chars;  // each gives the digit back on export
} cases[] = {
    {0, '3', 300, "  300", "3!", "3! "},
    {1, '1', 1200, " 1200", "1@", "1@"},
    {2, '2', 2400, " 2400", "2#", "2#"},
    {3, '4', 4800, " 4800", "4", "4"},
    {4, '9', 9600, " 9600", "9^", "9^"},
    {5, 'A', 19200, "19200", "Aa", "Aa"},
    {6, 'B', 38400, "38400", "Bb", "Bb8"},
    {7, 'C', 57600, "57600", "Cc", "Cc7"},
    {8, 'D', 11520, "115200", "Dd", "Dd5"},
};

char exported_char(char stored) {
    Line line = blank_line();
    put_speed_char(line, 0, stored);
    return line[0];
}

char exported_digit(std::uint16_t value) {
    Line line = blank_line();
    put_speed_digit(line, 0, value);
    return line[0];
}

TEST(Speeds, EverySpeedBothWays) {
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed index " << c.index);
        const char lower = char(c.digit >= 'A' ? c.digit - 'A' + 'a' : c.digit);
        EXPECT_EQ(speed_digit_index(std::string("/b:") + c.digit), c.index);
        EXPECT_EQ(speed_digit_index(std::string("/m:") + lower), c.index);
        for (const char ch : c.list_chars) EXPECT_EQ(get_speed_index(std::string("x") + ch + "E", 8), c.index) << ch;
        for (const char ch : c.stored_chars) EXPECT_EQ(exported_char(ch), c.digit) << '[' << ch << ']';
        EXPECT_EQ(exported_digit(std::uint16_t(c.index)), c.digit);
        EXPECT_EQ(exported_digit(c.value), c.digit);
        EXPECT_EQ(speed_texts[std::size_t(c.index)], c.text);
        EXPECT_EQ(speed_values[std::size_t(c.index)], c.value);
        EXPECT_EQ(speed_text_char(c.text.substr(0, 5)), c.digit);
        EXPECT_EQ(speed_char_of_text(c.text.substr(1, 5), 1), c.digit);
    }
}

// A stored speed text names its speed only whole: a text cut shorter, padded, or of another length
// names none, however it begins.
TEST(Speeds, AStoredTextNamesItsSpeedOnlyWhole) {
    for (const std::size_t skipped : {0u, 1u, 2u}) {
        SCOPED_TRACE(testing::Message() << "skipped " << skipped);
        const std::string_view texts[] = {"", " 960", " 9600 ", "1152", "115200", "192000", "  30",
                                          std::string_view("\0 300", 5)};
        for (const std::string_view text : texts)
            EXPECT_EQ(speed_char_of_text(text, skipped), std::nullopt) << '[' << text << ']';
    }
    EXPECT_EQ(speed_char_of_text("  300", 0), '3');
    EXPECT_EQ(speed_char_of_text(" 300", 1), '3');
    EXPECT_EQ(speed_char_of_text("15200", 1), 'D');
}

// Whatever names no speed: the default speed in, its digit out.
TEST(Speeds, AnythingElseIsTheDefaultSpeed) {
    EXPECT_EQ(get_speed_index("", 8), 2);
    EXPECT_EQ(get_speed_index("xyz", 8), 2);
    EXPECT_EQ(exported_char('Q'), '2');
    EXPECT_EQ(exported_char('\0'), '2');
    EXPECT_EQ(exported_digit(2401), '2');
    EXPECT_EQ(exported_digit(9), '2');
}

}  // namespace
}  // namespace ringup::test
