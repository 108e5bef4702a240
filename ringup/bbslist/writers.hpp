// Composing one BBS list line from a directory record.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "bbslist/bbs_list.hpp"
#include "bbslist/format_line.hpp"
#include "bbslist/speeds.hpp"
#include "platform/byte_runs.hpp"

namespace ringup {

// The composed line: 256 characters, spaces until the writers place the fields.
using Line = std::array<char, 256>;
RINGUP_ALWAYS_INLINE Line blank_line() {
    Line line;
    line.fill(' ');
    return line;
}

// A field's place and width as unsigned numbers; a field the list does not have gets width 0.
inline std::size_t place_of(FieldSpec field) { return field.column < 0 ? 0 : std::size_t(field.column); }
inline std::size_t width_of(FieldSpec field) { return field.length <= 0 ? 0 : std::size_t(field.length); }

// Left-aligned: at most `limit` characters of the source (up to its first zero byte) and at most
// `width`; the rest of the field keeps its spaces. Nothing is written past the line. A record's text
// goes in as raw_text_at gives it: the copy stops at its zero, with no search for it first.
// Inline: a record gives a dozen texts or more, most of them short.
RINGUP_ALWAYS_INLINE void put_text(Line& line, std::size_t place, std::string_view source, std::size_t limit,
                                   std::size_t width) {
    if (width == 0 || place >= line.size()) return;
    // A line end in a damaged record's text would split the appended line in two: the text ends there.
    const std::size_t n = std::min(std::min(width, limit), std::min(source.size(), line.size() - place));
    byte_runs::copy_until<byte_runs::TextEnd>(line.data() + place, source.data(), n);
}
RINGUP_ALWAYS_INLINE void put_text(Line& line, FieldSpec field, std::string_view source, std::size_t limit) {
    put_text(line, place_of(field), source, limit, width_of(field));
}

// One character at a place, when the place lies in the line.
inline void put_char(Line& line, std::size_t place, char c) {
    if (place < line.size()) line[place] = c;
}

// Right-aligned decimal; a number longer than the field keeps its leading digits.
namespace decimal {
inline constexpr std::array<std::uint64_t, 10> powers_of_ten = [] {
    std::array<std::uint64_t, 10> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& each : powers) {
        each = p;
        p *= 10;
    }
    return powers;
}();

// "00" to "99", one pair after another.
inline constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = char('0' + i / 10);
        pairs[2 * i + 1] = char('0' + i % 10);
    }
    return pairs;
}();
}  // namespace decimal

// Any number through a text of its digits: what the fast path below leaves.
void put_decimal_text(Line& line, FieldSpec field, std::int16_t number);
void put_decimal_text(Line& line, FieldSpec field, std::int32_t number);

// The usual number, not negative and no wider than its field in the line: its digits straight
// into place, two a step, as most of the numbers a record holds have one or two. Ten digits hold any
// of them. Inline: several numbers a record.
template <typename Number>
RINGUP_ALWAYS_INLINE void put_decimal_in_place(Line& line, FieldSpec field, Number number) {
    const std::size_t width = width_of(field);
    if (width == 0) return;
    const std::size_t end = place_of(field) + width;
    if (number < 0 || end > line.size() || (width < 10 && std::uint64_t(number) >= decimal::powers_of_ten[width]))
        return put_decimal_text(line, field, number);
    using Magnitude = std::make_unsigned_t<Number>;
    Magnitude m = Magnitude(number);
    char* at = line.data() + end;
    while (m >= 100) {
        at -= 2;
        std::memcpy(at, &decimal::digit_pairs[2 * std::size_t(m % 100)], 2);
        m = Magnitude(m / 100);
    }
    if (m >= 10) {
        std::memcpy(at - 2, &decimal::digit_pairs[2 * std::size_t(m)], 2);
    } else {
        at[-1] = char('0' + m);
    }
}
RINGUP_ALWAYS_INLINE void put_int16(Line& line, FieldSpec field, std::int16_t number) { put_decimal_in_place(line, field, number); }
RINGUP_ALWAYS_INLINE void put_int32(Line& line, FieldSpec field, std::int32_t number) { put_decimal_in_place(line, field, number); }


namespace speed_digits {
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
}  // namespace speed_digits

// A speed character as stored. Inline: every record of several types gives one.
RINGUP_ALWAYS_INLINE void put_speed_char(Line& line, std::size_t place, char code) {
    put_char(line, place, speed_digits::digit_of_stored_char[static_cast<unsigned char>(code)]);
}

// An index or a speed in bit/s, which never meet: the indexes end below the slowest speed. Inline:
// every record of several types gives one.
RINGUP_ALWAYS_INLINE void put_speed_digit(Line& line, std::size_t place, std::uint16_t value) {
    char digit = speeds[default_speed_index].digit;
    if (value < speeds.size()) {
        digit = speeds[value].digit;
    } else {
        const speed_digits::ValueSlot& slot = speed_digits::digit_by_value[value % speed_digits::value_table_size];
        if (slot.value == value && slot.digit != 0) digit = slot.digit;  // of the last row with the value
    }
    put_char(line, place, digit);
}

// Trims the line (never before line_extent), ends it and appends it to the list; counts it. Inline:
// every exported record ends here.
RINGUP_ALWAYS_INLINE void emit_line(const Line& line, int line_extent, platform::LineEnd end, BbsList& list, std::uint64_t& entry_count) {
    // Trailing spaces go, but never those up to line_extent, so the line keeps the format line's width.
    // A line_extent below 0 (a last specifier of length 0 at column 0) lets the whole line go.
    const int keep = std::max(line_extent, -1);
    const int text_end = int(byte_runs::without_trailing_spaces(line.data(), line.size()));
    // The last position that can hold a character; the two bytes after it were the original's line
    // end and terminator.
    constexpr int last_position = int(std::tuple_size_v<Line>) - 1;
    const int last = std::min(std::max(text_end - 1, keep), last_position);
    // The line holds whole blocks to its end, so the copy may take them.
    static_assert(std::tuple_size_v<Line> % byte_runs::copy_block == 0);
    list.append_block_line(std::string_view(line.data(), std::size_t(last + 1)), end);
    ++entry_count;
}

}  // namespace ringup
