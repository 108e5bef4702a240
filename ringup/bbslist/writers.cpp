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

constexpr std::array<std::uint64_t, 10> powers_of_ten = [] {
    std::array<std::uint64_t, 10> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& each : powers) {
        each = p;
        p *= 10;
    }
    return powers;
}();

// The digit of a speed in bit/s, found in one look: each value has a slot of its own at its
// remainder by the table's size (the smallest size that gives every value its own).
struct ValueSlot {
    std::uint16_t value = 0;
    char digit = 0;
};
constexpr std::size_t value_table_size = [] {
    for (std::size_t size = speeds.size();; ++size) {
        bool distinct = true;
        for (std::size_t i = 0; i < speeds.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (speeds[i].value != speeds[j].value && speeds[i].value % size == speeds[j].value % size) distinct = false;
        if (distinct) return size;
    }
}();
constexpr std::array<ValueSlot, value_table_size> digit_by_value = [] {
    std::array<ValueSlot, value_table_size> slots{};
    for (const Speed& s : speeds) slots[s.value % value_table_size] = {s.value, s.digit};  // the last row wins
    return slots;
}();
static_assert(value_table_size <= 64);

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
        do {
            *--at = char('0' + m % 10);
            m = Magnitude(m / 10);
        } while (m != 0);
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

void put_speed_char(Line& line, std::size_t place, char code) {
    put_char(line, place, digit_of_stored_char[static_cast<unsigned char>(code)]);
}

// A speed index and a value in bit/s never meet: the indexes end below the slowest speed.
void put_speed_digit(Line& line, std::size_t place, std::uint16_t value) {
    char digit = speeds[default_speed_index].digit;
    if (value < speeds.size()) {
        digit = speeds[value].digit;
    } else if (const ValueSlot& slot = digit_by_value[value % value_table_size]; slot.value == value && slot.digit != 0) {
        digit = slot.digit;  // of the last row with the value
    }
    put_char(line, place, digit);
}

void emit_line(const Line& line, int line_extent, platform::LineEnd end, BbsList& list, std::uint64_t& entry_count) {
    // Trailing spaces go, but never those up to line_extent, so the line keeps the format line's width.
    // A line_extent below 0 (a last specifier of length 0 at column 0) lets the whole line go.
    const int keep = std::max(line_extent, -1);
    const int text_end = int(byte_runs::without_trailing_spaces(line.data(), line.size()));
    const int last = std::min(std::max(text_end - 1, keep), last_position);
    // The line holds whole blocks to its end, so the copy may take them.
    static_assert(std::tuple_size_v<Line> % byte_runs::copy_block == 0);
    list.append_block_line(std::string_view(line.data(), std::size_t(last + 1)), end);
    ++entry_count;
}

}  // namespace ringup
