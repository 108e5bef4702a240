// The day number of the Qmodem directories: list dates in, day numbers out, and back to text.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "bbslist/writers.hpp"
#include "formats/qmodem_dates.hpp"

namespace ringup::test {
namespace {

using formats::qmodem::day_number_text;
using formats::qmodem::get_day_number;
using formats::qmodem::put_day_number;

constexpr platform::LocalTime nov_2_1992{1992, 11, 2, 13, 45, 0};
constexpr platform::LocalTime mar_15_1993{1993, 3, 15, 8, 0, 0};
constexpr platform::LocalTime mar_1_2024{2024, 3, 1, 8, 0, 0};  // a leap year

// What a record held before: a date text that names no month must leave it alone.
constexpr std::uint16_t before = 12345;

std::uint16_t day_number(std::string_view text, const platform::LocalTime& run_date) {
    std::uint16_t n = before;
    get_day_number(n, text, run_date);
    return n;
}

TEST(QmodemDayNumber, DatesOfTheList) {
    constexpr struct {
        std::string_view text;
        platform::LocalTime run_date;
        std::uint16_t expected;
    } cases[] = {
        {"11/02/92", mar_15_1993, 33907},
        {"03/15/93", nov_2_1992, 34040},
        {"01/31/93", mar_15_1993, 33997},
        {"12/31/92", mar_15_1993, 33966},
        {"11-02-92", mar_15_1993, 33907},   // any character separates
        {"11/2/92", mar_15_1993, 33907},    // runs of digits, not fixed places
        {"11/02/1992", mar_15_1993, 33907},  // all four digits of 1992
        {"11/02/00", mar_15_1993, 36827},    // 00 is 2000, not 1900, which no day number holds
        {"01/15/05", mar_15_1993, 38361},
        {"01/15/88", mar_15_1993, 3120},     // 2088: past the last day the 16 bits hold
        {"01/15/89", mar_15_1993, 32521},    // 1989
        {"01/10/100", nov_2_1992, 36531},   // a year of the 2000s as export writes it
        {"  11/02/92", mar_15_1993, 33907}, // right-aligned, as export writes it into a wider field
        {" 1/02/92", mar_15_1993, 33603},
        {"1:/02/92", mar_15_1993, 37266},   // ':' follows '9': no digit, though it looks like one by halves
        {"11/02/9:", mar_15_1993, 40112},
        {"", mar_15_1993, 34040},           // no text: the run date
        {"", nov_2_1992, 33907},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(day_number(c.text, c.run_date), c.expected);
    }
}

// A month and day later in the year than the run date belong to the year before; the rest, the
// run date itself included, to the run date's year.
TEST(QmodemDayNumber, YearLeftOutFollowsTheRunDate) {
    constexpr struct {
        std::string_view text;
        platform::LocalTime run_date;
        std::uint16_t expected;
    } cases[] = {
        {"12/25", mar_15_1993, 33960},     // 12/25/92
        {"12/25   ", mar_15_1993, 33960},  // a wider column: the blanks after the day name no year
        {"12/25/", mar_15_1993, 33960},
        {"03/15", mar_15_1993, 34040},     // 03/15/93
        {"03/16", mar_15_1993, 33676},     // 03/16/92
        {"03/14", mar_15_1993, 34039},     // 03/14/93
        {"01/01", mar_15_1993, 33967},     // 01/01/93
        {"11", mar_15_1993, 33920},        // the run date's day, 11/15/92
        {"03/", mar_15_1993, 34040},       // likewise, 03/15/93
        {"12//92", mar_15_1993, 33950},    // the day left out: 12/15/92
        {"03/01", mar_1_2024, 45341},      // 03/01/124: the run date itself
        {"03/02", mar_1_2024, 44977},      // 03/02/123: one day after the run date, in a leap year
        {"02/29", mar_1_2024, 45341},      // common years only: the day after 02/28 is 03/01
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(day_number(c.text, c.run_date), c.expected);
    }
}

TEST(QmodemDayNumber, TextWithoutAMonthKeepsWhatTheRecordHeld) {
    for (std::string_view text : {"        ", "00/12/92", "13/01/92", "x", "/02/92", " /02/92", "65549/01/92"}) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(day_number(text, mar_15_1993), before);
    }
}

TEST(QmodemDayNumber, TextOfADayNumber) {
    constexpr struct {
        std::uint16_t day_number;
        std::string_view text;
    } cases[] = {
        {33907, "11/02/92"},  {34040, "03/15/93"}, {33960, "12/25/92"},
        {32768, "09/19/89"},  {65535, "06/28/179"}, {36531, "01/10/100"},
        {32871, "12/31/89"},  {32872, "01/01/90"},
        {0, "09/19/89"},      // the top bit plays no part
        {33907 - 32768, "11/02/92"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day_number);
        EXPECT_EQ(day_number_text(c.day_number).view(), c.text);
    }
}

std::string two_digits(int n) { return std::string{char('0' + n / 10), char('0' + n % 10)}; }

// Every date that the 16 bits hold, counted one day at a time from the first: each gets the next day
// number, and its text comes back unchanged.
TEST(QmodemDayNumber, EveryDateFrom1989To2079ComesBack) {
    constexpr std::array<int, 12> month_days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    unsigned expected = 32768;
    for (int year = 89; year <= 179; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= month_days[std::size_t(month - 1)]; ++day) {
                if (year == 89 && (month < 9 || (month == 9 && day < 19))) continue;
                if (year == 179 && (month > 6 || (month == 6 && day > 28))) continue;
                const std::string text = two_digits(month) + "/" + two_digits(day) + "/" + std::to_string(year);
                const std::uint16_t n = day_number(text, nov_2_1992);
                if (n != expected || day_number_text(n).view() != text) {
                    ADD_FAILURE() << text << " gives " << n << " and back " << day_number_text(n).view();
                    return;
                }
                ++expected;
            }
        }
    }
    EXPECT_EQ(expected, 65536u);  // the last date took the last day number
}

TEST(QmodemDayNumber, PlacedRightAlignedInTheField) {
    constexpr struct {
        int width;
        std::string_view field;
    } cases[] = {
        {8, "11/02/92"},
        {11, "   11/02/92"},
        {5, "11/02"},  // a narrow field gets the first characters
        {0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Line line = blank_line();
        put_day_number(line, FieldSpec{4, c.width}, 33907);
        const std::string expected = "    " + std::string(c.field);
        EXPECT_EQ(std::string(line.data(), 20), expected + std::string(20 - expected.size(), ' '));
    }
}

// A date of the 2000s: all of it where it fits; in an 8-wide column its year as two digits, which
// read back as the same year rather than as 01/10/10.
TEST(QmodemDayNumber, YearsOfThe2000sInANarrowField) {
    constexpr struct {
        int width;
        std::string_view field;
    } cases[] = {{9, "01/10/100"}, {10, " 01/10/100"}, {8, "01/10/00"}, {5, "01/10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Line line = blank_line();
        put_day_number(line, FieldSpec{4, c.width}, 36531);
        const std::string expected = "    " + std::string(c.field);
        EXPECT_EQ(std::string(line.data(), 20), expected + std::string(20 - expected.size(), ' '));
    }
}

}  // namespace
}  // namespace ringup::test
