/*
 * Moves single values between the lines of the list and the fixed slots of directory records. The
 * functions that fill records write through a Slot of the record's bytes, and those that fill
 * lines write through a FieldSpec, doing nothing when the field is absent. They change only the
 * bytes they have a value for, so the blank record or line must be prepared first and what it
 * holds shows through.
 */
#include "bbslist/conversions.hpp"

#include <algorithm>
#include <vector>

#include "bbslist/address.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/speeds.hpp"

namespace ringup {

std::string dialing_number(const AreaRules& rules, std::string_view phone_text, std::size_t maximum) {
    return dialing_number(rules, EntryNumber{phone_text, is_address(phone_text)}, maximum);
}

// get_phone_number writes into record bytes, so a scratch record of one slot stands in for a real
// one and is read back as text.
std::string dialing_number(const AreaRules& rules, EntryNumber number, std::size_t maximum) {
    // One byte more than the maximum, zero, so that a full-length number still ends.
    std::vector<std::byte> work(maximum + 1, std::byte{0});
    get_phone_number(rules, number, std::span(work).first(maximum), nullptr, maximum);
    return std::string(text_at(work, Slot{0, work.size()}));
}

void set_text_right(std::span<std::byte> rec, Slot s, std::string_view text) {
    if (text.size() >= s.width) {
        set_text(rec, s, text);
        return;
    }
    // A three-character text in a slot of eight starts at the slot's sixth byte.
    set_text(rec, Slot{s.end() - text.size(), text.size()}, text);
}

// The filler goes first because it covers the last byte too. The slot must be at least one byte
// wide, or the zero would land before it.
void fill_ending_in_zero(std::span<std::byte> rec, Slot s, unsigned char filler) {
    fill(rec, s, filler);
    set_byte(rec, Slot{s.end() - 1, 1}, 0);
}

std::string_view without_leading_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view without_trailing_blanks(std::string_view text) {
    // Stopping at 1 turns a text of blanks into a single blank, while an empty text stays empty.
    std::size_t n = text.size();
    while (n > 1 && text[n - 1] == ' ') --n;
    return text.substr(0, n);
}

void put_field_char(Line& line, FieldSpec field, std::size_t index, char c) {
    // The sign is tested before the cast, since a negative length would turn into a huge unsigned
    // one and let every index pass.
    if (field.length <= 0 || field.column < 0 || index >= std::size_t(field.length)) return;
    put_char(line, std::size_t(field.column) + index, c);
}

void put_p_field(Line& line, FieldSpec p, char speed_char, bool even, char protocol) {
    // The speed goes straight to the column without put_field_char's check, so an absent field has
    // to be turned away here.
    if (p.length <= 0 || p.column < 0) return;
    put_speed_char(line, std::size_t(p.column), speed_char);
    if (even) put_field_char(line, p, 2, 'E');
    put_protocol_char(line, p, protocol);
}

void set_speed_text(std::span<std::byte> rec, Slot s, int speed_index) {
    // An index outside the table takes the nearest end: -1 gives the first text, one too high the
    // last.
    const std::size_t i = speed_index < 0 ? 0 : std::min(std::size_t(speed_index), speed_texts.size() - 1);
    set_text(rec, s, speed_texts[i]);
}

void set_line_settings(std::span<std::byte> rec, Slot speed, Slot parity, Slot data_bits, std::string_view p,
                       const Settings& settings, int highest_speed) {
    if (!settings.fixed_speed)
        set_speed_text(rec, speed, std::min(get_speed_index(p, settings.max_speed), highest_speed));
    // Without an "E" the parity and data bits keep the blank record's values.
    if (field_has_e(p)) {
        set_char(rec, parity, 'E');
        set_char(rec, data_bits, '7');
    }
}

// A field the list does not have adds nothing: the record's bytes are left as they are.
void add_int16_at(std::span<std::byte> rec, Slot s, std::string_view source) {
    if (source.empty()) return;
    std::uint16_t number = le16_at(rec, s);
    get_int16(number, source);
    set_le16(rec, s, number);
}

void add_int32_at(std::span<std::byte> rec, Slot s, std::string_view source) {
    if (source.empty()) return;
    std::uint32_t number = le32_at(rec, s);
    get_int32(number, source);
    set_le32(rec, s, number);
}

void put_p_field_digit(Line& line, FieldSpec p, std::uint16_t speed, bool even, char protocol) {
    if (p.length <= 0 || p.column < 0) return;
    put_speed_digit(line, std::size_t(p.column), speed);
    if (even) put_field_char(line, p, 2, 'E');
    put_protocol_char(line, p, protocol);
}

void put_text_right(Line& line, FieldSpec field, std::string_view text) {
    if (field.length <= 0 || field.column < 0) return;
    // The text ends where put_text would end it, so that it is aligned by what is written of it.
    text = text.substr(0, std::size_t(std::find_if(text.begin(), text.end(), [](char c) {
                                         return c == '\0' || c == '\r' || c == '\n';
                                     }) - text.begin()));
    const std::size_t width = std::size_t(field.length);
    // A text of 3 in a field of 5 at column 10 starts at column 12; one of 7 is cut to 5 and
    // starts at column 10.
    const std::size_t n = text.size() < width ? text.size() : width;
    put_text(line, std::size_t(field.column) + width - n, text, n, n);
}

std::string_view counted_text_at(std::span<const std::byte> rec, Slot length, Slot text) {
    // A length byte of 200 for a slot of 30 gives 30 characters, so the view never leaves the
    // slot.
    const std::size_t n = byte_at(rec, length);
    return raw_text_at(rec, text).substr(0, n < text.width ? n : text.width);
}

void put_protocol_char(Line& line, FieldSpec p_field, char letter) {
    // Unsigned, because where char is signed a byte above 0x7F would be negative and be dropped as
    // a control byte.
    const auto c = static_cast<unsigned char>(letter);
    if (c < 0x20 || c == 0x7F) return;
    put_field_char(line, p_field, 3, letter);
}

std::optional<char> speed_char_of_text(std::string_view text, std::size_t skipped) {
    for (const Speed& s : speeds)
        if (text == s.text.substr(skipped, 5)) return s.digit;
    return std::nullopt;
}

char speed_text_char(std::string_view text) {
    // The whole text is tried first; only when no speed matches does the second character count,
    // and a text shorter than two gives a blank.
    return speed_char_of_text(text, 0).value_or(text.size() > 1 ? text[1] : ' ');
}

}  // namespace ringup
