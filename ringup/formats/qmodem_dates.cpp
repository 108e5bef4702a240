#include "formats/qmodem_dates.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <string>

#include "bbslist/conversions.hpp"
#include "platform/chars.hpp"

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

DigitRun digits_at(std::string_view text, std::size_t pos) {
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

}  // namespace

void get_day_number(std::uint16_t& day_number, std::string_view text, const platform::LocalTime& run_date) {
    if (!is_month(std::uint32_t(run_date.month))) return;
    std::uint32_t month = std::uint32_t(run_date.month);
    std::uint16_t day = std::uint16_t(run_date.day);
    std::uint32_t day_capped = std::uint32_t(run_date.day);
    std::uint16_t year = std::uint16_t(run_date.year - 1900);

    std::size_t pos = 0;
    bool has_day = false;
    if (!text.empty()) {
        // Export right-aligns the date in a wider field: the blanks before it are no month.
        const std::size_t start = text.find_first_not_of(' ');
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

std::uint16_t day_number_of(const platform::LocalTime& run_date) {
    std::uint16_t day_number = 0;
    get_day_number(day_number, "", run_date);
    return day_number;
}

DayText day_number_text(std::uint16_t day_number) {
    const unsigned v = day_number % epoch_number;  // days since the epoch
    unsigned year = epoch_year;
    unsigned s = v + epoch_day_of_year;  // the day of the year, from 1
    if (v >= days_to_first_new_year) {
        year = (v - days_to_first_new_year) / days_in_year + epoch_year + 1;
        s = v + epoch_number - day_bias - days_in_year * year;
    }
    std::size_t month = 1;
    for (std::size_t m = 1; m < days_before_month.size(); ++m)
        if (days_before_month[m] < s) month = m;
    const unsigned day = s - days_before_month[month];

    DayText text;
    char* const begin = text.chars.data();
    char* const end = begin + text.chars.size();
    const auto two_digits = [](char* at, unsigned n) {
        at[0] = char('0' + n / 10 % 10);
        at[1] = char('0' + n % 10);
    };
    two_digits(begin, unsigned(month));
    begin[2] = '/';
    two_digits(begin + 3, day);
    begin[5] = '/';
    text.size = std::size_t(std::to_chars(begin + 6, end, year).ptr - begin);
    return text;
}

void put_day_number(Line& line, FieldSpec field, std::uint16_t day_number) {
    if (field.length <= 0) return;
    std::string text(day_number_text(day_number).view());
    // A year of the 2000s cut to fit an 8-wide column would read back as another year: two digits
    // of it fit and come back as the same year.
    if (text.size() > std::size_t(field.length) && text.size() == 9) text.erase(6, 1);
    put_text_right(line, field, text);
}

}  // namespace ringup::formats::qmodem
