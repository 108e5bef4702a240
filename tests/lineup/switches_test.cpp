#include "lineup/switches.hpp"

#include <gtest/gtest.h>

namespace {

TEST(DecimalValue, ReadsLikeTheCommandLineSays) {
    constexpr struct { std::string_view text; int value; } cases[] = {
        {"20", 20},
        {" \t 7", 7},
        {"+5", 5},
        {"-3", -3},
        {"12ab", 12},      // digits up to the first other character
        {"ab", 0},
        {"", 0},
        {"- 4", 0},        // no blanks after the sign
        {"\n5", 0},        // only blanks and tabs are skipped
        {"32767", 32767},
        {"99999", 32767},  // beyond 16 bits: the nearest end, not a wrapped value
        {"-32768", -32768},
        {"-99999", -32768},
        {"000000000000000000042", 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lineup::decimal_value(c.text), c.value);
    }
}

}  // namespace
