// The day number both Qmodem types store for a date: 16 bits, common years only, counted so that
// September 19, 1989 is 32768.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bbslist/format_line.hpp"
#include "bbslist/writers.hpp"
#include "platform/byte_runs.hpp"
#include "platform/clock.hpp"

namespace ringup::formats::qmodem {

namespace date_detail {

// Days before each month of a common year: the day number knows no leap years.
inline constexpr std::array<unsigned, 13> days_before_month{0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
inline constexpr unsigned days_in_year = 365;
// A day number is 365 per year since 1900, plus the day of the year (from 1), plus day_bias, in 16
// bits, from the epoch year on.
inline constexpr unsigned day_bias = 21;
inline constexpr unsigned epoch_year = 89;  // since 1900

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_month(std::uint32_t m) { return m >= 1 && m <= 12; }

// Digits at 0, 1, 3, 4, 6 and 7 of the eight characters, and none at 2 and 5: one test of the word
// where the bytes allow it. A digit is 0x30 to 0x39: high half 3, low half below 10.
inline bool is_short_date(const char* p) {
    if constexpr (byte_runs::by_word) {
        constexpr std::uint64_t digit_places = 0xFFFF00FFFF00FFFFu;  // the lowest byte is the first character
        const std::uint64_t v = byte_runs::load8(p);
        const std::uint64_t high_ok = (v & 0xF0F0F0F0F0F0F0F0u & digit_places) ^ (0x3030303030303030u & digit_places);
        const std::uint64_t low_over_9 =
            ((v & 0x0F0F0F0F0F0F0F0Fu) + 0x0606060606060606u) & 0x1010101010101010u & digit_places;
        return (high_ok | low_over_9) == 0 && !is_digit(p[2]) && !is_digit(p[5]);
    }
    return is_digit(p[0]) && is_digit(p[1]) && !is_digit(p[2]) && is_digit(p[3]) && is_digit(p[4]) && !is_digit(p[5]) &&
           is_digit(p[6]) && is_digit(p[7]);
}

// Any other form of date, part by part: out of line, the short form inline where every record reads it.
void read_day_number(std::uint16_t& day_number, std::string_view text, const platform::LocalTime& run_date);

}  // namespace date_detail

// A list date (month, day, year as runs of digits with one separator after each, blanks before them
// passed over) as a day number.
// What the text leaves out comes from the run date; a month and day later in the year than the run
// date belong to the year before. A month that is not 1 to 12 leaves `day_number` as it was.
inline void get_day_number(std::uint16_t& day_number, std::string_view text, const platform::LocalTime& run_date) {
    using namespace date_detail;
    if (!is_month(std::uint32_t(run_date.month))) return;

    // mm/dd/yy, the form nearly every list writes: what read_day_number makes of it, in one step.
    if (text.size() >= 8 && is_short_date(text.data()) && (text.size() == 8 || !is_digit(text[8]))) {
        const auto two_digits = [&](std::size_t pos) { return unsigned(text[pos] & 0x0F) * 10 + unsigned(text[pos + 1] & 0x0F); };
        const unsigned m = two_digits(0);
        if (!is_month(m)) return;
        const unsigned y = two_digits(6);
        const unsigned year = y < epoch_year ? y + 100 : y;
        day_number = std::uint16_t(days_in_year * year + days_before_month[m] + two_digits(3) + day_bias);
        return;
    }
    read_day_number(day_number, text, run_date);
}

// The run date's own day number: the date of a blank record. get_day_number of an empty text: the
// run date itself, never a year before it.
inline std::uint16_t day_number_of(const platform::LocalTime& run_date) {
    using namespace date_detail;
    if (!is_month(std::uint32_t(run_date.month))) return 0;
    return std::uint16_t(days_in_year * unsigned(run_date.year - 1900) + days_before_month[std::size_t(run_date.month)] +
                         unsigned(run_date.day) + day_bias);
}

// The date of a day number as mm/dd/y: '11/02/92', '01/10/100' in 2000. Held in place: export
// writes one for every record.
struct DayText {
    std::array<char, 9> chars{};
    std::size_t size = 0;
    std::string_view view() const { return {chars.data(), size}; }
};
DayText day_number_text(std::uint16_t day_number);

// That text right-aligned in the field; a field narrower than the text gets its first characters.
void put_day_number(Line& line, FieldSpec field, std::uint16_t day_number);

}  // namespace ringup::formats::qmodem
