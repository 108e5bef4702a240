#include "bbslist/readers.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "bbslist/speeds.hpp"
#include "platform/chars.hpp"

namespace ringup {

namespace {

bool is_white(char c) { return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos; }

// Trailing spaces only: a tab at the end belongs to the text.
std::size_t trimmed_count(std::string_view source, std::size_t maximum) {
    std::size_t n = std::min(source.size(), maximum);
    while (n > 0 && source[n - 1] == ' ') --n;
    return n;
}

// The source is a C string in the list's terms: a zero byte ends it, and the positions after it get zeros.
void copy_text(std::span<std::byte> dest, std::string_view source, std::size_t n) {
    if (n == 0) return;
    const void* zero = std::memchr(source.data(), '\0', n);
    const std::size_t text = zero ? std::size_t(static_cast<const char*>(zero) - source.data()) : n;
    std::memcpy(dest.data(), source.data(), text);
    std::memset(dest.data() + text, 0, n - text);
}

template <typename Number>
void add_digits(Number& number, std::string_view source) {
    for (const char c : source) {
        if (is_white(c)) continue;
        if (!is_digit(c)) return;
        number = Number(number * 10u + Number(c - '0'));  // unsigned: wraps as the 16-bit original did
    }
}

constexpr std::string_view protocol_letters = "7GIKSTWXYZ";

struct EmulationPrefix {
    std::string_view prefix;
    int number;
};
constexpr std::array<EmulationPrefix, 9> emulation_prefixes{{{"VT", emulation::vt},
                                                             {"AN", emulation::ansi},
                                                             {"HE", emulation::heath},
                                                             {"31", emulation::ibm3101},
                                                             {"AD", emulation::adm},
                                                             {"TV", emulation::tvi},
                                                             {"WY", emulation::wyse},
                                                             {"32", emulation::ibm3270},
                                                             {"TT", emulation::tty}}};

}  // namespace

std::string_view field_text(std::string_view line, FieldSpec spec) {
    if (spec.length <= 0 || spec.column < 0 || std::size_t(spec.column) >= line.size()) return {};
    return line.substr(std::size_t(spec.column), std::size_t(spec.length));
}

void get_pstring(std::span<std::byte> dest, std::byte& length, std::string_view source, std::size_t maximum) {
    if (source.empty()) return;
    // The field cannot take more than it has, nor the length byte count more.
    const std::size_t n = trimmed_count(source, std::min({maximum, dest.size(), max_counted_length}));
    length = std::byte(static_cast<unsigned char>(n));
    copy_text(dest, source, n);
}

void get_text(std::span<std::byte> dest, std::string_view source, std::size_t maximum) {
    std::byte dropped{};
    get_pstring(dest, dropped, source, maximum);
}

void get_text(std::span<std::byte> rec, Slot s, std::string_view source) { get_text(bytes_of(rec, s), source, s.width); }

void get_cstring(std::span<std::byte> dest, std::string_view source, std::size_t maximum) {
    if (source.empty()) return;
    const std::size_t room = std::min(maximum, dest.size());
    const std::size_t n = trimmed_count(source, room);
    copy_text(dest, source, n);
    if (n < room) dest[n] = std::byte{0};
}

void get_int16(std::uint16_t& number, std::string_view source) { add_digits(number, source); }
void get_int32(std::uint32_t& number, std::string_view source) { add_digits(number, source); }

int get_speed_index(std::string_view source, int max_speed) {
    for (const char c : source) {
        for (std::size_t i = 0; i < speeds.size(); ++i)
            if (c == speeds[i].digit || speeds[i].list_aliases.find(c) != std::string_view::npos)
                return std::min(int(i), max_speed);
    }
    return std::min(default_speed_index, max_speed);
}

char get_protocol_code(std::string_view source, char default_protocol) {
    const std::size_t at = source.find_first_of(protocol_letters);
    return at == std::string_view::npos ? default_protocol : source[at];
}

int field_has_e(std::string_view source) { return source.find_first_of("Ee") != std::string_view::npos ? 1 : 0; }

int get_emulation_code(std::string_view source) {
    if (source.size() < 2) return emulation::ansi;
    for (const EmulationPrefix& e : emulation_prefixes)
        if (upper(source[0]) == e.prefix[0] && upper(source[1]) == e.prefix[1]) return e.number;
    return emulation::ansi;
}

void get_field(FieldSpec spec, std::string_view line, std::span<std::byte> dest, std::byte* length,
               std::size_t maximum) {
    const std::string_view field = field_text(line, spec);
    std::size_t word = 0;
    while (word < field.size() && field[word] != '\0' && !is_white(field[word])) ++word;
    if (length)
        get_pstring(dest, *length, field.substr(0, word), maximum);
    else
        get_cstring(dest, field.substr(0, word), maximum);
}

}  // namespace ringup
