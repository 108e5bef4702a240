#include "bbslist/conversions.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "bbslist/address.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/speeds.hpp"

namespace ringup {

std::string dialing_number(const AreaRules& rules, std::string_view phone_text, std::size_t maximum) {
    return dialing_number(rules, EntryNumber{phone_text, is_address(phone_text)}, maximum);
}

std::string dialing_number(const AreaRules& rules, EntryNumber number, std::size_t maximum) {
    // One byte more than the maximum, zero, so that a full-length number still ends. On the stack
    // for any field a record has, so that no entry allocates for it.
    std::array<std::byte, 256> on_stack;
    std::vector<std::byte> on_heap;
    std::span<std::byte> work;
    if (maximum < on_stack.size()) {
        work = std::span(on_stack).first(maximum + 1);
    } else {
        on_heap.resize(maximum + 1);
        work = on_heap;
    }
    // The number is written from the start and ends in a zero byte unless it fills the field, or
    // is not written at all: zeros there are enough, and the rest is never read.
    work.front() = std::byte{0};
    work.back() = std::byte{0};
    get_phone_number(rules, number, work.first(maximum), nullptr, maximum);
    return std::string(text_at(work, Slot{0, work.size()}));
}

std::string_view without_leading_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view without_trailing_blanks(std::string_view text) {
    if (text.empty()) return text;
    return text.substr(0, std::max<std::size_t>(byte_runs::without_trailing_spaces(text.data(), text.size()), 1));
}

void put_p_field(Line& line, FieldSpec p, char speed_char, bool even, char protocol) {
    if (p.length <= 0 || p.column < 0) return;
    put_speed_char(line, std::size_t(p.column), speed_char);
    if (even) put_field_char(line, p, 2, 'E');
    put_protocol_char(line, p, protocol);
}

// A field the list does not have adds nothing: the record's bytes are left as they are.

void put_p_field_digit(Line& line, FieldSpec p, std::uint16_t speed, bool even, char protocol) {
    if (p.length <= 0 || p.column < 0) return;
    put_speed_digit(line, std::size_t(p.column), speed);
    if (even) put_field_char(line, p, 2, 'E');
    put_protocol_char(line, p, protocol);
}

void put_text_right(Line& line, FieldSpec field, std::string_view text) {
    if (field.length <= 0 || field.column < 0) return;
    // The text ends where put_text would end it, so that it is aligned by what is written of it.
    text = text.substr(0, byte_runs::find<byte_runs::TextEnd>(text.data(), text.size()));
    const std::size_t width = std::size_t(field.length);
    const std::size_t n = text.size() < width ? text.size() : width;
    put_text(line, std::size_t(field.column) + width - n, text, n, n);
}


namespace {

// A text of at most eight characters as one number, so that texts compare in one step.
constexpr std::uint64_t packed(std::string_view text) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < text.size(); ++i) v |= std::uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
    return v;
}

struct PackedSpeed {
    std::size_t size;
    std::uint64_t text;
};

// The stored speed texts without their first `skipped` characters, cut to five, packed: every
// record of some types looks its speed up.
constexpr std::array<PackedSpeed, speeds.size()> packed_speeds(std::size_t skipped) {
    std::array<PackedSpeed, speeds.size()> packed_texts{};
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        const std::string_view t = speeds[i].text.substr(skipped, 5);
        packed_texts[i] = {t.size(), packed(t)};
    }
    return packed_texts;
}
constexpr std::array<std::array<PackedSpeed, speeds.size()>, 2> packed_speeds_by_skipped{packed_speeds(0), packed_speeds(1)};

}  // namespace

std::optional<char> speed_char_of_text(std::string_view text, std::size_t skipped) {
    if (skipped < packed_speeds_by_skipped.size()) {
        if (text.size() > 5) return std::nullopt;  // longer than any text cut to five
        const std::uint64_t v = packed(text);
        const auto& packed_texts = packed_speeds_by_skipped[skipped];
        for (std::size_t i = 0; i < speeds.size(); ++i)
            if (packed_texts[i].size == text.size() && packed_texts[i].text == v) return speeds[i].digit;
        return std::nullopt;
    }
    for (const Speed& s : speeds) {
        const std::string_view t = s.text.substr(skipped, 5);
        // The first character before the whole text: every record of some types looks its speed up.
        if (text.size() == t.size() && (t.empty() || text[0] == t[0]) && text == t) return s.digit;
    }
    return std::nullopt;
}

char speed_text_char(std::string_view text) {
    return speed_char_of_text(text, 0).value_or(text.size() > 1 ? text[1] : ' ');
}

}  // namespace ringup
