#include "bbslist/readers.hpp"

#include <algorithm>
#include <array>

#include "bbslist/speeds.hpp"
#include "platform/byte_runs.hpp"

namespace ringup {

namespace {

// White space, and what ends a field's first word: white space or a zero byte. A table, as every
// character of several fields of every entry is tested.
constexpr std::array<bool, 256> white_chars = [] {
    std::array<bool, 256> white{};
    for (const char c : std::string_view(" \t\n\v\f\r")) white[static_cast<unsigned char>(c)] = true;
    return white;
}();

// What ends a field's first word, eight bytes at a time: a zero byte, a blank, or one of TAB to CR
// (9 to 13, found as the bytes of 9 to 13 in their low seven bits that have the high bit clear).
struct WordEnd {
    static bool is(char c) { return c == '\0' || white_chars[static_cast<unsigned char>(c)]; }
    static std::uint64_t marks(std::uint64_t v) {
        using namespace byte_runs;
        // All of them lie below 33: a word without such a byte, most of a word's letters, is passed in one test.
        if (((v - ones * 33) & ~v & highs) == 0) return 0;
        const std::uint64_t low7 = v & ~highs;
        const std::uint64_t tab_to_cr = (ones * (127 + 14) - low7) & ~v & (low7 + ones * (127 - 8)) & highs;
        return zero_marks(v) | zero_marks(v ^ spaces) | tab_to_cr;
    }
};

bool is_white(char c) { return white_chars[static_cast<unsigned char>(c)]; }
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

template <typename Number>
void add_digits(Number& number, std::string_view source) {
    Number sum = number;  // in a register, not written back after every digit
    for (const char c : source) {
        // The digit first: no digit is white space, and most of a number's characters are digits.
        if (const unsigned digit = unsigned(static_cast<unsigned char>(c)) - '0'; digit < 10) {
            sum = Number(sum * 10u + Number(digit));  // unsigned: wraps as the 16-bit original did
            continue;
        }
        if (!is_white(c)) break;
    }
    number = sum;
}

struct EmulationPrefix {
    std::string_view prefix;
    int number;
};
// Looked up in this order; the first match wins.
constexpr std::array<EmulationPrefix, 9> emulation_prefixes{{{"VT", emulation::vt},
                                                             {"AN", emulation::ansi},
                                                             {"HE", emulation::heath},
                                                             {"31", emulation::ibm3101},
                                                             {"AD", emulation::adm},
                                                             {"TV", emulation::tvi},
                                                             {"WY", emulation::wyse},
                                                             {"32", emulation::ibm3270},
                                                             {"TT", emulation::tty}}};

// The two letters as one number, so that a prefix is one comparison.
constexpr unsigned pair_key(char a, char b) { return unsigned(static_cast<unsigned char>(a)) << 8 | static_cast<unsigned char>(b); }
constexpr std::array<unsigned, emulation_prefixes.size()> emulation_keys = [] {
    std::array<unsigned, emulation_prefixes.size()> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = pair_key(emulation_prefixes[i].prefix[0], emulation_prefixes[i].prefix[1]);
    return keys;
}();

// The prefixes in a table of 64 by a hash of their key, one look for any field: no two share a place
// (the compile checks it), so the order of emulation_prefixes no longer matters.
constexpr unsigned emulation_hash(unsigned key) { return (key * 0x85EBCA6Bu) >> 26; }
struct EmulationSlot {
    unsigned key = 0;  // no two letters make 0
    int number = emulation::ansi;
};
constexpr std::array<EmulationSlot, 64> emulation_slots = [] {
    std::array<EmulationSlot, 64> slots{};
    for (std::size_t i = 0; i < emulation_prefixes.size(); ++i) slots[emulation_hash(emulation_keys[i])] = {emulation_keys[i], emulation_prefixes[i].number};
    return slots;
}();
constexpr bool emulation_slots_apart = [] {
    for (std::size_t i = 0; i < emulation_keys.size(); ++i)
        if (emulation_slots[emulation_hash(emulation_keys[i])].key != emulation_keys[i]) return false;
    return true;
}();
static_assert(emulation_slots_apart, "two emulation prefixes share a place: change emulation_hash");

}  // namespace

void get_int16(std::uint16_t& number, std::string_view source) { add_digits(number, source); }
void get_int32(std::uint32_t& number, std::string_view source) { add_digits(number, source); }

int get_emulation_code(std::string_view source) {
    if (source.size() < 2) return emulation::ansi;
    const unsigned key = pair_key(upper(source[0]), upper(source[1]));
    const EmulationSlot& slot = emulation_slots[emulation_hash(key)];
    return slot.key == key ? slot.number : emulation::ansi;
}

void get_field(FieldSpec spec, std::string_view line, std::span<std::byte> dest, std::byte* length,
               std::size_t maximum) {
    const std::string_view field = field_text(line, spec);
    const std::size_t word = byte_runs::find<WordEnd>(field.data(), field.size());
    if (word == 0) return;  // as get_pstring and get_cstring: an empty text writes nothing
    // The word holds neither a blank nor a zero byte, so the copy as get_pstring or get_cstring
    // makes it needs no trim and no search for its end.
    const std::size_t room = std::min(maximum, dest.size());
    const std::size_t n = std::min(word, length ? std::min(room, max_counted_length) : room);
    byte_runs::copy(dest.data(), field.data(), n);
    if (length)
        *length = std::byte(static_cast<unsigned char>(n));
    else if (n < room)
        dest[n] = std::byte{0};
}

}  // namespace ringup
