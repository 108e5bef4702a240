// Conversions that several directory types share: written once here, used by their format files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bbslist/format_line.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/settings.hpp"
#include "bbslist/speeds.hpp"
#include "bbslist/writers.hpp"
#include "platform/bytes.hpp"

namespace ringup {

// The number to be dialed for phone_text, at most `maximum` characters, for records that do not keep
// it at the start of its field.
std::string dialing_number(const AreaRules& rules, std::string_view phone_text, std::size_t maximum);
std::string dialing_number(const AreaRules& rules, EntryNumber number, std::size_t maximum);  // its address test done

// Right-aligned: the text's last character on the slot's last byte, the bytes before it untouched.
// A text wider than the slot keeps its first characters.
void set_text_right(std::span<std::byte> rec, Slot s, std::string_view text);

// A text slot's blank value in several types: the filler, and a zero byte in the slot's last place.
void fill_ending_in_zero(std::span<std::byte> rec, Slot s, unsigned char filler);

// The records a file is filled to: up to the next whole page above the entries, so that a full last
// page is followed by a page of filler records.
constexpr int next_whole_page(int entries, int page) { return page * (entries / page + 1); }

// A blank-filled record text as the list gets it back: without its leading blanks.
std::string_view without_leading_blanks(std::string_view text);
// Without its trailing blanks; the first character stays even when it is a blank.
std::string_view without_trailing_blanks(std::string_view text);

// One character at position `index` of a field of the line, only when the field reaches that far, so
// a narrow field never spills into the next column.
void put_field_char(Line& line, FieldSpec field, std::size_t index, char c);

// The P field as the list keeps it: the speed digit for a stored speed character (put_speed_char) in
// its first position, "E" in its third for even parity, the protocol letter in its fourth (as
// put_protocol_char writes it). Positions the field does not have get nothing.
void put_p_field(Line& line, FieldSpec p, char speed_char, bool even, char protocol);

// The speed's text of speed_texts, as much of it as the slot holds: "11520" for 115200 in five bytes.
void set_speed_text(std::span<std::byte> rec, Slot s, int speed_index);

// Speed text, parity and data bits of a text-line record from the P field: the speed text unless /b:
// fixed it (a speed above `highest_speed` stored as that one), 'E' and '7' for even parity.
void set_line_settings(std::span<std::byte> rec, Slot speed, Slot parity, Slot data_bits, std::string_view p,
                       const Settings& settings, int highest_speed = fastest_speed_index);

// get_int16 and get_int32 on a little-endian number of a record: the field's digits are added onto
// the value the record holds (the blank record's, normally 0).
void add_int16_at(std::span<std::byte> rec, Slot s, std::string_view source);
void add_int32_at(std::span<std::byte> rec, Slot s, std::string_view source);

// As put_p_field, for records that store the speed as a speed index or in bit/s (put_speed_digit).
void put_p_field_digit(Line& line, FieldSpec p, std::uint16_t speed, bool even, char protocol);

// Right-aligned in a field of the line, as put_int16 places a number: a text wider than the field
// keeps its first characters, and the field's first columns keep what they hold. As with put_text, a
// zero byte or line end ends the text.
void put_text_right(Line& line, FieldSpec field, std::string_view text);

// A length-prefixed record text: its length byte cut to the text's slot, whatever the file holds.
std::string_view counted_text_at(std::span<const std::byte> rec, Slot length, Slot text);

// The protocol letter at the P field's fourth character. A zero or other control byte (a damaged
// record) writes nothing, so no such byte reaches the list.
void put_protocol_char(Line& line, FieldSpec p_field, char letter);

// The speed character for put_speed_char that a five-character speed text of speed_texts ("11520" for
// 115200) stands for. Its second character tells most speeds apart, but would give "19200" back as
// 9600 and "11520" as 1200; a text of any other form gives its second character.
char speed_text_char(std::string_view text);

// The speed character of a text of speed_texts stored without its first `skipped` characters and
// cut to five, or none for a text of another form.
std::optional<char> speed_char_of_text(std::string_view text, std::size_t skipped);

}  // namespace ringup
