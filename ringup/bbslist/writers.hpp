// Composing one BBS list line from a directory record.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bbslist/format_line.hpp"
#include "platform/byte_runs.hpp"

namespace ringup {

class BbsList;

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
void put_int16(Line& line, FieldSpec field, std::int16_t number);
void put_int32(Line& line, FieldSpec field, std::int32_t number);

void put_speed_char(Line& line, std::size_t place, char code);              // a speed character as stored
void put_speed_digit(Line& line, std::size_t place, std::uint16_t value);   // an index or a speed in bit/s

// Trims the line (never before line_extent), ends it and appends it to the list; counts it.
void emit_line(const Line& line, int line_extent, platform::LineEnd end, BbsList& list, std::uint64_t& entry_count);

}  // namespace ringup
