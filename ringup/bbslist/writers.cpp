#include "bbslist/writers.hpp"

#include <algorithm>
#include <array>
#include <type_traits>
#include <string>

#include "bbslist/bbs_list.hpp"
#include "bbslist/speeds.hpp"
#include "platform/byte_runs.hpp"

namespace ringup {

namespace {

// The last position of the composed line that can hold a character; the two bytes after it were the
// original's line end and terminator.
constexpr int last_position = int(std::tuple_size_v<Line>) - 1;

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

// The digit that each character a record holds for a speed gives back; several directory types store
// one speed in different characters. Anything else gives the default speed's digit.
constexpr std::array<char, 256> digit_of_stored_char = [] {
    std::array<char, 256> digits{};
    digits.fill(speeds[default_speed_index].digit);
    for (const Speed& s : speeds) {
        digits[static_cast<unsigned char>(s.digit)] = s.digit;
        for (const char c : s.list_aliases) digits[static_cast<unsigned char>(c)] = s.digit;
        for (const char c : s.stored_aliases) digits[static_cast<unsigned char>(c)] = s.digit;
    }
    return digits;
}();

}  // namespace

// Decimal text without a string to hold it: every exported record writes several numbers. The
// digits from the last one back, as the field takes them from its right end.
template <typename Number>
void put_decimal(Line& line, FieldSpec field, Number number) {
    if (width_of(field) == 0) return;
    std::array<char, 12> digits;  // "-2147483648" is the longest
    using Magnitude = std::make_unsigned_t<Number>;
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

void put_speed_char(Line& line, std::size_t place, char code) {
    put_char(line, place, digit_of_stored_char[static_cast<unsigned char>(code)]);
}

// A speed index and a value in bit/s never meet: the indexes end below the slowest speed.
void put_speed_digit(Line& line, std::size_t place, std::uint16_t value) {
    char digit = speeds[default_speed_index].digit;
    if (value < speeds.size()) {
        digit = speeds[value].digit;
    } else {
        // The last row with the value wins: looked for from the end, to the first one found.
        for (std::size_t i = speeds.size(); i-- > 0;) {
            if (speeds[i].value == value) {
                digit = speeds[i].digit;
                break;
            }
        }
    }
    put_char(line, place, digit);
}

void emit_line(const Line& line, int line_extent, platform::LineEnd end, BbsList& list, std::uint64_t& entry_count) {
    // Trailing spaces go, but never those up to line_extent, so the line keeps the format line's width.
    // A line_extent below 0 (a last specifier of length 0 at column 0) lets the whole line go.
    const int keep = std::max(line_extent, -1);
    const int text_end = int(byte_runs::without_trailing_spaces(line.data(), line.size()));
    const int last = std::min(std::max(text_end - 1, keep), last_position);
    list.append_line(std::string_view(line.data(), std::size_t(last + 1)), end);
    ++entry_count;
}

}  // namespace ringup
