/*
 * Turns the text of single list fields into the numbers and codes a directory record holds. The
 * number readers share one digit loop, while the speed and protocol readers look characters up in
 * 256-entry tables built at compile time. The speed, protocol and emulation readers fall back to a
 * default instead of reporting an error, so a caller cannot tell a missing value from one that
 * equals the default.
 */
#include "bbslist/readers.hpp"

#include <algorithm>
#include <array>

#include "bbslist/speeds.hpp"
#include "platform/chars.hpp"

namespace ringup {

namespace {

bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The caller's starting value counts: from 0, "1 200-5" gives 1200, but from 12 the text "3" gives
// 123. In 16 bits "70000" ends as 4464.
template <typename Number>
void add_digits(Number& number, std::string_view source) {
    for (const char c : source) {
        if (is_white(c)) continue;
        if (!is_digit(c)) return;
        number = Number(number * 10u + Number(c - '0'));  // unsigned: wraps as the 16-bit original did
    }
}

// The speed index of each character of a P field, -1 for one that names no speed.
constexpr std::array<signed char, 256> speed_index_of_char = [] {
    std::array<signed char, 256> index{};
    // Index 0 is a real speed, so a character without one needs a value below it.
    index.fill(-1);
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        index[static_cast<unsigned char>(speeds[i].digit)] = static_cast<signed char>(i);
        for (const char c : speeds[i].list_aliases) index[static_cast<unsigned char>(c)] = static_cast<signed char>(i);
    }
    return index;
}();

constexpr std::string_view protocol_letters = "7GIKSTWXYZ";
constexpr std::array<bool, 256> is_protocol_letter = [] {
    std::array<bool, 256> letters{};
    for (const char c : protocol_letters) letters[static_cast<unsigned char>(c)] = true;
    return letters;
}();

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

void get_int16(std::uint16_t& number, std::string_view source) { add_digits(number, source); }
void get_int32(std::uint32_t& number, std::string_view source) { add_digits(number, source); }

int get_speed_index(std::string_view source, int max_speed) {
    int index = default_speed_index;
    for (const char c : source) {
        const int hit = speed_index_of_char[static_cast<unsigned char>(c)];
        if (hit >= 0) {
            index = hit;
            break;
        }
    }
    // The cap holds for the default too: with max_speed 1 an empty field gives 1, not 2.
    return std::min(index, max_speed);
}

// The first listed letter wins. Case matters: "z" is passed over, "Z" is taken.
char get_protocol_code(std::string_view source, char default_protocol) {
    for (const char c : source)
        if (is_protocol_letter[static_cast<unsigned char>(c)]) return c;
    return default_protocol;
}

int field_has_e(std::string_view source) {
    for (const char c : source)
        if (c == 'E' || c == 'e') return 1;
    return 0;
}

int get_emulation_code(std::string_view source) {
    // Both characters are indexed below, so a shorter field has to leave here.
    if (source.size() < 2) return emulation::ansi;
    // Only the field is upper-cased, so table prefixes must be capitals or digits: "vt102" matches
    // "VT" and gives 1.
    for (const EmulationPrefix& e : emulation_prefixes)
        if (upper(source[0]) == e.prefix[0] && upper(source[1]) == e.prefix[1]) return e.number;
    return emulation::ansi;
}

}  // namespace ringup
