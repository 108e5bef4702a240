#include "bbslist/readers.hpp"

#include <array>

namespace ringup {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

struct EmulationPrefix {
    std::string_view prefix;
    int number;
};
// No two alike, so any order of looking finds the same one.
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

int get_emulation_code(std::string_view source) {
    if (source.size() < 2) return emulation::ansi;
    const unsigned key = pair_key(upper(source[0]), upper(source[1]));
    const EmulationSlot& slot = emulation_slots[emulation_hash(key)];
    return slot.key == key ? slot.number : emulation::ansi;
}

}  // namespace ringup
