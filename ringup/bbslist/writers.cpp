#include "bbslist/writers.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "bbslist/bbs_list.hpp"
#include "bbslist/speeds.hpp"
#include "bbslist/word_runs.hpp"

namespace ringup {

namespace {

// The last position of the composed line that can hold a character; the two bytes after it were the
// original's line end and terminator.
constexpr int last_position = int(std::tuple_size_v<Line>) - 1;

// A field's place and width as unsigned numbers; a field the list does not have gets width 0.
std::size_t place_of(FieldSpec field) { return field.column < 0 ? 0 : std::size_t(field.column); }
std::size_t width_of(FieldSpec field) { return field.length <= 0 ? 0 : std::size_t(field.length); }

void put_number(Line& line, FieldSpec field, std::string_view text) {
    const std::size_t width = width_of(field);
    if (width == 0) return;
    const std::size_t n = std::min(text.size(), width);
    const std::size_t start = place_of(field) + width - n;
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

// What ends a text on its way into a list line: a zero byte, or a line end that would split the line.
constexpr auto ends_text = [](char c) { return c == '\0' || c == '\r' || c == '\n'; };

template <typename Number>
void put_decimal(Line& line, FieldSpec field, Number number) {
    if (width_of(field) == 0) return;
    std::array<char, 12> digits;  // "-2147483648" is the longest
    const auto done = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    put_number(line, field, std::string_view(digits.data(), std::size_t(done.ptr - digits.data())));
}

}  // namespace

Line blank_line() {
    Line line;
    line.fill(' ');
    return line;
}

void put_text(Line& line, std::size_t place, std::string_view source, std::size_t limit, std::size_t width) {
    if (width == 0 || place >= line.size()) return;
    // A line end in a damaged record's text would split the appended line in two: the text ends there.
    const std::size_t n = std::min({width, limit, source.size(), line.size() - place});
    const auto end = std::find_if(source.begin(), source.begin() + std::ptrdiff_t(n), ends_text);
    std::copy(source.begin(), end, line.begin() + std::ptrdiff_t(place));
}

void put_text(Line& line, FieldSpec field, std::string_view source, std::size_t limit) {
    put_text(line, place_of(field), source, limit, width_of(field));
}

void put_char(Line& line, std::size_t place, char c) {
    if (place < line.size()) line[place] = c;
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
        for (const Speed& s : speeds)
            if (s.value == value) digit = s.digit;  // the last row with the value
    }
    put_char(line, place, digit);
}

void emit_line(const Line& line, int line_extent, platform::LineEnd end, BbsList& list, std::uint64_t& entry_count) {
    // Trailing spaces go, but never those up to line_extent, so the line keeps the format line's width.
    // A line_extent below 0 (a last specifier of length 0 at column 0) lets the whole line go.
    const int keep = std::max(line_extent, -1);
    const int text_end = int(word_runs::without_trailing_spaces(line.data(), line.size()));
    const int last = std::min(std::max(text_end - 1, keep), last_position);
    list.append_line(std::string_view(line.data(), std::size_t(last + 1)), end);
    ++entry_count;
}

}  // namespace ringup
