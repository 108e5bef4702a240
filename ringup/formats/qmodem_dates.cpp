#include "formats/qmodem_dates.hpp"

#include <array>
#include <cstddef>

#include "bbslist/writers.hpp"
#include "platform/byte_runs.hpp"

namespace ringup::formats::qmodem {

namespace {

// Days before each month of a common year: the day number knows no leap years.
constexpr std::array<unsigned, 13> days_before_month{0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr unsigned days_in_year = 365;

// A day number is 365 per year since 1900, plus the day of the year (from 1), plus day_bias, in 16
// bits. The epoch, September 19, 1989, is 32768: the number that sets the top bit. The text of a day
// number counts the days from there.
constexpr unsigned day_bias = 21;
constexpr unsigned epoch_number = 32768;
constexpr unsigned epoch_year = 89;  // since 1900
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
// Days from the epoch to the first of January 1990.
constexpr unsigned days_to_first_new_year = days_in_year - epoch_day_of_year + 1;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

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

bool is_month(std::uint32_t m) { return m >= 1 && m <= 12; }

// The day number counts years from 1900 and holds 1989 to 2079. Lists of today write two-digit years
// of this century (05 for 2005) and sometimes all four digits: both are taken as the years they name,
// not as 1905 or as 1992 years after 1900, which the day number cannot hold.
std::uint16_t years_since_1900(const DigitRun& y) {
    if (y.digits <= 2 && y.capped < epoch_year) return std::uint16_t(y.capped + 100);
    if (y.digits == 4 && y.capped >= 1900) return std::uint16_t(y.capped - 1900);
    return y.wrapped;
}

// Any other form of date, part by part.
void read_day_number(std::uint16_t& day_number, std::string_view text, const platform::LocalTime& run_date) {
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

}  // namespace

void get_day_number(std::uint16_t& day_number, std::string_view text, const platform::LocalTime& run_date) {
    if (!is_month(std::uint32_t(run_date.month))) return;

    // mm/dd/yy, the form nearly every list writes: what read_day_number makes of it, in one step.
    if (text.size() >= 8 && is_digit(text[0]) && is_digit(text[1]) && !is_digit(text[2]) && is_digit(text[3]) &&
        is_digit(text[4]) && !is_digit(text[5]) && is_digit(text[6]) && is_digit(text[7]) &&
        (text.size() == 8 || !is_digit(text[8]))) {
        const auto two_digits = [&](std::size_t pos) { return unsigned(text[pos] - '0') * 10 + unsigned(text[pos + 1] - '0'); };
        const unsigned m = two_digits(0);
        if (!is_month(m)) return;
        const unsigned y = two_digits(6);
        const unsigned year = y < epoch_year ? y + 100 : y;
        day_number = std::uint16_t(days_in_year * year + days_before_month[m] + two_digits(3) + day_bias);
        return;
    }

    read_day_number(day_number, text, run_date);
}

std::uint16_t day_number_of(const platform::LocalTime& run_date) {
    // get_day_number of an empty text: the run date itself, never a year before it.
    if (!is_month(std::uint32_t(run_date.month))) return 0;
    return std::uint16_t(days_in_year * unsigned(run_date.year - 1900) + days_before_month[std::size_t(run_date.month)] +
                         unsigned(run_date.day) + day_bias);
}

DayText day_number_text(std::uint16_t day_number) {
    const unsigned v = day_number % epoch_number;  // days since the epoch
    unsigned year = epoch_year;
    unsigned s = v + epoch_day_of_year;  // the day of the year, from 1 to 365
    if (v >= days_to_first_new_year) {
        year = (v - days_to_first_new_year) / days_in_year + epoch_year + 1;
        s = v + epoch_number - day_bias - days_in_year * year;
    }
    const unsigned month = month_of_day[s];
    const unsigned day = s - days_before_month[month];

    DayText text;
    auto& c = text.chars;
    c[0] = char('0' + month / 10);
    c[1] = char('0' + month % 10);
    c[2] = '/';
    c[3] = char('0' + day / 10);
    c[4] = char('0' + day % 10);
    c[5] = '/';
    // From 89 to 179: two digits or three.
    std::size_t i = 6;
    if (year >= 100) c[i++] = char('0' + year / 100);
    c[i++] = char('0' + year / 10 % 10);
    c[i++] = char('0' + year % 10);
    text.size = i;
    return text;
}

void put_day_number(Line& line, FieldSpec field, std::uint16_t day_number) {
    if (field.length <= 0 || field.column < 0) return;
    DayText text = day_number_text(day_number);
    const std::size_t width = std::size_t(field.length);
    // A year of the 2000s cut to fit an 8-wide column would read back as another year: two digits
    // of it fit and come back as the same year.
    if (text.size == 9 && width < 9) {
        text.chars[6] = text.chars[7];
        text.chars[7] = text.chars[8];
        text.size = 8;
    }
    // Right-aligned as put_text_right places a text; digits and strokes hold no line end to look for.
    const std::size_t n = text.size < width ? text.size : width;
    put_text(line, std::size_t(field.column) + width - n, text.view(), n, n);
}

}  // namespace ringup::formats::qmodem
