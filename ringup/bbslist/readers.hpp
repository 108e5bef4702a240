// Reading the fields of one BBS list line into what a directory record holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "bbslist/format_line.hpp"
#include "platform/bytes.hpp"

namespace ringup {

// Emulation numbers that get_emulation_code gives for the two-letter prefixes.
namespace emulation {
constexpr int vt = 1, ansi = 2, heath = 3, ibm3101 = 4, adm = 6, tvi = 9, wyse = 12, ibm3270 = 14, tty = 15;
}

// A field's characters: only those of the line text, so a field past the end of the line has none.
std::string_view field_text(std::string_view line, FieldSpec spec);

// The most characters a length byte counts: texts written with one are cut there.
constexpr std::size_t max_counted_length = 255;

// Up to `maximum` characters, trailing spaces dropped, their number in `length`. An empty source
// writes nothing, not even the length.
void get_pstring(std::span<std::byte> dest, std::byte& length, std::string_view source, std::size_t maximum);

// As get_pstring, for a record that keeps no length: the text alone, in `dest` or in a slot of the
// record (at most the slot's width).
void get_text(std::span<std::byte> dest, std::string_view source, std::size_t maximum);
void get_text(std::span<std::byte> rec, Slot s, std::string_view source);

// For get_field and get_phone_number where the record keeps no length: the text is written as
// get_pstring writes it, and its length goes nowhere.
struct LengthDropped {
    std::byte length{};
    operator std::byte*() { return &length; }
};

// As get_pstring, with a zero byte after a text shorter than `maximum` instead of a length byte.
void get_cstring(std::span<std::byte> dest, std::string_view source, std::size_t maximum);

// Adds the field's digits onto the number (white space passed over, anything else ends the reading).
void get_int16(std::uint16_t& number, std::string_view source);
void get_int32(std::uint32_t& number, std::string_view source);

int get_speed_index(std::string_view source, int max_speed);  // 2 when none, capped
char get_protocol_code(std::string_view source, char default_protocol);
int field_has_e(std::string_view source);  // 1 for 7 data bits, even parity
int get_emulation_code(std::string_view source);

// The field's first word, written as get_pstring (with `length`) or get_cstring (without).
void get_field(FieldSpec spec, std::string_view line, std::span<std::byte> dest, std::byte* length,
               std::size_t maximum);

}  // namespace ringup
