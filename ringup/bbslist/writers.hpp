// Composing one BBS list line from a directory record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bbslist/format_line.hpp"

namespace ringup {

class BbsList;

// The composed line: 256 characters, spaces until the writers place the fields.
using Line = std::array<char, 256>;
Line blank_line();

// Left-aligned: at most `limit` characters of the source (up to its first zero byte) and at most
// `width`; the rest of the field keeps its spaces. Nothing is written past the line.
void put_text(Line& line, std::size_t place, std::string_view source, std::size_t limit, std::size_t width);
void put_text(Line& line, FieldSpec field, std::string_view source, std::size_t limit);

// One character at a place, when the place lies in the line.
void put_char(Line& line, std::size_t place, char c);

// Right-aligned decimal; a number longer than the field keeps its leading digits.
void put_int16(Line& line, FieldSpec field, std::int16_t number);
void put_int32(Line& line, FieldSpec field, std::int32_t number);

void put_speed_char(Line& line, std::size_t place, char code);             // a speed character as stored
void put_speed_digit(Line& line, std::size_t place, std::uint16_t value);  // an index or a speed in bit/s

// Trims the line (never before line_extent), ends it and appends it to the list; counts it.
void emit_line(const Line& line, int line_extent, platform::LineEnd end, BbsList& list, std::uint64_t& entry_count);

}  // namespace ringup
