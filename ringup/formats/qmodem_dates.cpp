#include "formats/qmodem_dates.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "bbslist/writers.hpp"
#include "platform/byte_runs.hpp"

namespace ringup::formats::qmodem {

namespace {

using namespace date_detail;

// The text of a day number counts the days from the epoch, September 19, 1989: the number that sets
// the top bit.
constexpr unsigned epoch_number = 32768;
constexpr unsigned epoch_day_of_year = 262;
static_assert(days_in_year * epoch_year + epoch_day_of_year + day_bias == epoch_number);
static_assert(days_before_month[9] + 19 == epoch_day_of_year);

// The month of each day of the year, from 1.
constexpr auto month_of_day = [] {
    std::array<unsigned char, days_in_year + 1> months{};
    for (std::size_t s = 1; s <= days_in_year; ++s)
        for (std::size_t m = 1; m < days_before_month.size(); ++m)
            if (days_before_month[m] < s) months[s] = static_cast<unsigned char>(m);
    return months;
}();

// A date's parts are written as pairs, from the writers' table of them.
void put_pair(char* at, unsigned value) {
    at[0] = decimal::digit_pairs[2 * value];
    at[1] = decimal::digit_pairs[2 * value + 1];
}

// Days from the epoch to the first of January 1990.
constexpr unsigned days_to_first_new_year = days_in_year - epoch_day_of_year + 1;

// One run of decimal digits. The day number is taken modulo 65536, so the run's value may wrap there;
// comparisons use the value capped well above any real date part.
struct DigitRun {
    std::uint16_t wrapped = 0;
    std::uint32_t capped = 0;
    std::size_t end = 0;  // the position of the character that ends the run
    std::size_t digits = 0;
    bool empty() const { return digits == 0; }
};

// Inline: a date has three of them.
RINGUP_ALWAYS_INLINE DigitRun digits_at(std::string_view text, std::size_t pos) {
    // The parts of a date are mostly two digits each: those need no loop.
    if (pos + 2 <= text.size() && is_digit(text[pos]) && is_digit(text[pos + 1]) &&
        (pos + 2 == text.size() || !is_digit(text[pos + 2]))) {
        const unsigned v = unsigned(text[pos] - '0') * 10 + unsigned(text[pos + 1] - '0');
        return {std::uint16_t(v), v, pos + 2, 2};
    }
    DigitRun run;
    run.end = pos;
    while (run.end < text.size() && is_digit(text[run.end])) {
        const unsigned d = unsigned(text[run.end] - '0');
        run.wrapped = std::uint16_t(run.wrapped * 10u + d);
        run.capped = run.capped > 99999 ? run.capped : run.capped * 10 + d;
        ++run.end;
        ++run.digits;
    }
    return run;
}

// The day number counts years from 1900 and holds 1989 to 2079. Lists of today write two-digit years
// of this century (05 for 2005) and sometimes all four digits: both are taken as the years they name,
// not as 1905 or as 1992 years after 1900, which the day number cannot hold.
std::uint16_t years_since_1900(const DigitRun& y) {
    if (y.digits <= 2 && y.capped < epoch_year) return std::uint16_t(y.capped + 100);
    if (y.digits == 4 && y.capped >= 1900) return std::uint16_t(y.capped - 1900);
    return y.wrapped;
}

}  // namespace

// Any other form of date, part by part.
void date_detail::read_day_number(std::uint16_t& day_number, std::string_view text, const platform::LocalTime& run_date) {
    std::uint32_t month = std::uint32_t(run_date.month);
    std::uint16_t day = std::uint16_t(run_date.day);
    std::uint32_t day_capped = std::uint32_t(run_date.day);
    std::uint16_t year = std::uint16_t(run_date.year - 1900);

    std::size_t pos = 0;
    bool has_day = false;
    if (!text.empty()) {
        // Export right-aligns the date in a wider field: the blanks before it are no month.
        const std::size_t start = text.front() != ' ' ? 0 : text.find_first_not_of(' ');
        const DigitRun m = digits_at(text, start == std::string_view::npos ? text.size() : start);
        month = m.capped;
        if (!is_month(month)) return;
        pos = m.end + 1;
        if (pos < text.size()) {
            has_day = true;
            // An empty run is a day left out (a wide column holding 12/ and blanks): the run date's stands.
            const DigitRun d = digits_at(text, pos);
            if (!d.empty()) {
                day = d.wrapped;
                day_capped = d.capped;
            }
            pos = d.end + 1;
        }
    }

    // Compared with the run date's month and day, not its day of the year: from March of a leap year
    // those differ by one.
    if (days_before_month[month] + day_capped > days_before_month[std::size_t(run_date.month)] + unsigned(run_date.day))
        --year;

    if (has_day && pos < text.size()) {
        const DigitRun y = digits_at(text, pos);
        if (!y.empty()) year = years_since_1900(y);
    }

    day_number = std::uint16_t(days_in_year * year + days_before_month[month] + day + day_bias);
}

namespace {

// The text of day_number_text into c, its size given back; with `short_year` a year of the 2000s
// keeps its last two digits alone. Inline: export writes one for every record.
RINGUP_ALWAYS_INLINE std::size_t compose_day_text(char* c, std::uint16_t day_number, bool short_year) {
    const unsigned v = day_number % epoch_number;  // days since the epoch
    unsigned year = epoch_year;
    unsigned s = v + epoch_day_of_year;  // the day of the year, from 1 to 365
    if (v >= days_to_first_new_year) {
        year = (v - days_to_first_new_year) / days_in_year + epoch_year + 1;
        s = v + epoch_number - day_bias - days_in_year * year;
    }
    const unsigned month = month_of_day[s];
    const unsigned day = s - days_before_month[month];

    put_pair(&c[0], month);
    c[2] = '/';
    put_pair(&c[3], day);
    c[5] = '/';
    // From 89 to 179: two digits or three.
    if (year < 100) {
        put_pair(&c[6], year);
        return 8;
    }
    if (short_year) {
        put_pair(&c[6], year - 100);
        return 8;
    }
    c[6] = '1';
    put_pair(&c[7], year - 100);
    return 9;
}

}  // namespace

DayText day_number_text(std::uint16_t day_number) {
    DayText text;
    text.size = compose_day_text(text.chars.data(), day_number, false);
    return text;
}

void put_day_number(Line& line, FieldSpec field, std::uint16_t day_number) {
    if (field.length <= 0 || field.column < 0) return;
    const std::size_t width = std::size_t(field.length);
    // A year of the 2000s cut to fit an 8-wide column would read back as another year: two digits
    // of it fit and come back as the same year.
    std::array<char, 9> text;
    const std::size_t size = compose_day_text(text.data(), day_number, width < 9);
    // Right-aligned as put_text_right places a text. Digits and strokes hold no line end to look
    // for: copied as they are, as far as the line reaches.
    const std::size_t n = size < width ? size : width;
    const std::size_t place = std::size_t(field.column) + width - n;
    if (place < line.size()) byte_runs::copy(line.data() + place, text.data(), std::min(n, line.size() - place));
}

}  // namespace ringup::formats::qmodem
