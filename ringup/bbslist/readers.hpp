// Reading the fields of one BBS list line into what a directory record holds.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "bbslist/format_line.hpp"
#include "bbslist/word_runs.hpp"
#include "platform/bytes.hpp"

namespace ringup {

// Emulation numbers that get_emulation_code gives for the two-letter prefixes.
namespace emulation {
constexpr int vt = 1, ansi = 2, heath = 3, ibm3101 = 4, adm = 6, tvi = 9, wyse = 12, ibm3270 = 14, tty = 15;
}

// The text readers are inline, their trims and copies a word at a time (bbslist/word_runs.hpp): an
// entry has a dozen fields or more, and an import of calls and byte loops takes a tenth longer
// (bench/README.md, "Speed-ups kept").

// A field's characters: only those of the line text, so a field past the end of the line has none.
inline std::string_view field_text(std::string_view line, FieldSpec spec) {
    if (spec.length <= 0 || spec.column < 0 || std::size_t(spec.column) >= line.size()) return {};
    return line.substr(std::size_t(spec.column), std::size_t(spec.length));
}

// The most characters a length byte counts: texts written with one are cut there.
constexpr std::size_t max_counted_length = 255;

namespace reader_detail {

// Trailing spaces only: a tab at the end belongs to the text.
inline std::size_t trimmed_count(std::string_view source, std::size_t maximum) {
    return word_runs::without_trailing_spaces(source.data(), std::min(source.size(), maximum));
}

// The source is a C string in the list's terms: a zero byte ends it, and the positions after it get
// zeros. `n` is at most the sizes of both.
inline void copy_text(std::span<std::byte> dest, std::string_view source, std::size_t n) {
    std::size_t i = word_runs::copy_until_zero(reinterpret_cast<char*>(dest.data()), source.data(), n);
    for (; i < n; ++i) dest[i] = std::byte{0};
}

// What ends a field's first word: white space or a zero byte.
inline constexpr std::array<bool, 256> word_ends = [] {
    std::array<bool, 256> ends{};
    for (const char c : std::string_view(" \t\n\v\f\r\0", 7)) ends[static_cast<unsigned char>(c)] = true;
    return ends;
}();

}  // namespace reader_detail

// Up to `maximum` characters, trailing spaces dropped, their number in `length`. An empty source
// writes nothing, not even the length.
inline void get_pstring(std::span<std::byte> dest, std::byte& length, std::string_view source, std::size_t maximum) {
    if (source.empty()) return;
    // The field cannot take more than it has, nor the length byte count more.
    const std::size_t n = reader_detail::trimmed_count(source, std::min({maximum, dest.size(), max_counted_length}));
    length = std::byte(static_cast<unsigned char>(n));
    reader_detail::copy_text(dest, source, n);
}

// As get_pstring, for a record that keeps no length: the text alone, in `dest` or in a slot of the
// record (at most the slot's width).
inline void get_text(std::span<std::byte> dest, std::string_view source, std::size_t maximum) {
    std::byte dropped{};
    get_pstring(dest, dropped, source, maximum);
}
inline void get_text(std::span<std::byte> rec, Slot s, std::string_view source) {
    get_text(bytes_of(rec, s), source, s.width);
}

// For get_field and get_phone_number where the record keeps no length: the text is written as
// get_pstring writes it, and its length goes nowhere.
struct LengthDropped {
    std::byte length{};
    operator std::byte*() { return &length; }
};

// As get_pstring, with a zero byte after a text shorter than `maximum` instead of a length byte.
inline void get_cstring(std::span<std::byte> dest, std::string_view source, std::size_t maximum) {
    if (source.empty()) return;
    const std::size_t room = std::min(maximum, dest.size());
    const std::size_t n = reader_detail::trimmed_count(source, room);
    reader_detail::copy_text(dest, source, n);
    if (n < room) dest[n] = std::byte{0};
}

// The field's first word, written as get_pstring (with `length`) or get_cstring (without).
inline void get_field(FieldSpec spec, std::string_view line, std::span<std::byte> dest, std::byte* length,
                      std::size_t maximum) {
    const std::string_view field = field_text(line, spec);
    std::size_t word = 0;
    while (word < field.size() && !reader_detail::word_ends[static_cast<unsigned char>(field[word])]) ++word;
    if (length)
        get_pstring(dest, *length, field.substr(0, word), maximum);
    else
        get_cstring(dest, field.substr(0, word), maximum);
}

// Adds the field's digits onto the number (white space passed over, anything else ends the reading).
void get_int16(std::uint16_t& number, std::string_view source);
void get_int32(std::uint32_t& number, std::string_view source);

int get_speed_index(std::string_view source, int max_speed);  // 2 when none, capped
char get_protocol_code(std::string_view source, char default_protocol);
int field_has_e(std::string_view source);  // 1 for 7 data bits, even parity
int get_emulation_code(std::string_view source);

}  // namespace ringup
