// Test support: Procomm Plus 1.1 and 2.0 records written out from their layout tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ringup::test::procomm_plus_bytes {

using namespace std::string_literals;

inline std::string le16(std::uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }

inline std::string blanks_then_zero(std::size_t width) { return std::string(width - 1, ' ') + '\0'; }

// The 74 bytes both versions begin with, blank: the speed as the version stores it, the protocol and
// emulation codes of its tables.
inline std::string blank_start(std::uint16_t speed, char protocol, char emulation) {
    return blanks_then_zero(25) + blanks_then_zero(21) + le16(speed) + "\0\x08\x01\0"s + blanks_then_zero(9) +
           blanks_then_zero(9) + "\0\0"s + protocol + emulation;
}

// A text over its blank value, with a zero byte after it when it is shorter than the field.
inline void put(std::string& rec, std::size_t offset, std::size_t width, std::string_view text) {
    rec.replace(offset, text.size(), text);
    if (text.size() < width) rec[offset + text.size()] = '\0';
}

inline std::string with_name_and_number(std::string rec, std::string_view name, std::string_view phone) {
    put(rec, 0, 25, name);
    put(rec, 25, 21, phone);
    return rec;
}

}  // namespace ringup::test::procomm_plus_bytes
