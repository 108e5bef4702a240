// The day number both Qmodem types store for a date: 16 bits, common years only, counted so that
// September 19, 1989 is 32768.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bbslist/format_line.hpp"
#include "bbslist/writers.hpp"
#include "platform/clock.hpp"

namespace ringup::formats::qmodem {

// A list date (month, day, year as runs of digits with one separator after each, blanks before them
// passed over) as a day number.
// What the text leaves out comes from the run date; a month and day later in the year than the run
// date belong to the year before. A month that is not 1 to 12 leaves `day_number` as it was.
void get_day_number(std::uint16_t& day_number, std::string_view text, const platform::LocalTime& run_date);

// The run date's own day number: the date of a blank record.
std::uint16_t day_number_of(const platform::LocalTime& run_date);

// The date of a day number as mm/dd/y: '11/02/92', '01/10/100' in 2000.
struct DayText {
    std::array<char, 9> chars{};
    std::size_t size = 0;
    std::string_view view() const { return {chars.data(), size}; }
};
DayText day_number_text(std::uint16_t day_number);

// That text right-aligned in the field; a field narrower than the text gets its first characters.
void put_day_number(Line& line, FieldSpec field, std::uint16_t day_number);

}  // namespace ringup::formats::qmodem
