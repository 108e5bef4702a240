#include "bbslist/writers.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <string>

#include "bbslist/bbs_list.hpp"
#include "bbslist/speeds.hpp"
#include "platform/byte_runs.hpp"

namespace ringup {

namespace {

void put_number(Line& line, FieldSpec field, std::string_view text) {
    const std::size_t width = width_of(field);
    if (width == 0) return;
    const std::size_t n = std::min(text.size(), width);
    const std::size_t start = place_of(field) + width - n;
    if (start + n <= line.size()) {
        byte_runs::copy(line.data() + start, text.data(), n);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) put_char(line, start + i, text[i]);
}



}  // namespace

// Decimal text without a string to hold it: every exported record writes several numbers. The
// digits from the last one back, as the field takes them from its right end.
template <typename Number>
void put_decimal(Line& line, FieldSpec field, Number number) {
    if (width_of(field) == 0) return;
    using Magnitude = std::make_unsigned_t<Number>;
    std::array<char, 12> digits;  // "-2147483648" is the longest
    Magnitude m = number < 0 ? Magnitude(Magnitude(0) - Magnitude(number)) : Magnitude(number);
    char* at = digits.data() + digits.size();
    do {
        *--at = char('0' + m % 10);
        m = Magnitude(m / 10);
    } while (m != 0);
    if (number < 0) *--at = '-';
    put_number(line, field, std::string_view(at, std::size_t(digits.data() + digits.size() - at)));
}

void put_decimal_text(Line& line, FieldSpec field, std::int16_t number) { put_decimal(line, field, number); }
void put_decimal_text(Line& line, FieldSpec field, std::int32_t number) { put_decimal(line, field, number); }

}  // namespace ringup
