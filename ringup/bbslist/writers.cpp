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

constexpr std::array<std::uint64_t, 10> powers_of_ten = [] {
    std::array<std::uint64_t, 10> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& each : powers) {
        each = p;
        p *= 10;
    }
    return powers;
}();

// "00" to "99", one pair after another.
constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = char('0' + i / 10);
        pairs[2 * i + 1] = char('0' + i % 10);
    }
    return pairs;
}();

}  // namespace

// Decimal text without a string to hold it: every exported record writes several numbers. The
// digits from the last one back, as the field takes them from its right end.
template <typename Number>
void put_decimal(Line& line, FieldSpec field, Number number) {
    const std::size_t width = width_of(field);
    if (width == 0) return;
    using Magnitude = std::make_unsigned_t<Number>;
    // The usual number, not negative and no wider than its field in the line: its digits straight
    // into place. Ten digits hold any of them.
    if (const std::size_t end = place_of(field) + width;
        number >= 0 && end <= line.size() && (width >= 10 || std::uint64_t(number) < powers_of_ten[width])) {
        Magnitude m = Magnitude(number);
        char* at = line.data() + end;
        // Two digits a step: most of the numbers a record holds have one or two.
        while (m >= 100) {
            at -= 2;
            std::memcpy(at, &digit_pairs[2 * std::size_t(m % 100)], 2);
            m = Magnitude(m / 100);
        }
        if (m >= 10) {
            std::memcpy(at - 2, &digit_pairs[2 * std::size_t(m)], 2);
        } else {
            at[-1] = char('0' + m);
        }
        return;
    }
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

void put_int16(Line& line, FieldSpec field, std::int16_t number) { put_decimal(line, field, number); }
void put_int32(Line& line, FieldSpec field, std::int32_t number) { put_decimal(line, field, number); }

}  // namespace ringup
