// The speeds, by speed index: every form a speed takes in the switches, the list and the directory
// files is one column of this table, and each lookup is derived from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/chars.hpp"

namespace ringup {

struct Speed {
    char digit;                       // in /b: and /m: (either case) and in the list's P field
    std::uint16_t value;              // in bit/s as the files store it
    std::string_view text;            // as the text records store it
    std::string_view list_aliases;    // other characters of a P field that stand for it
    std::string_view stored_aliases;  // other characters that directory records hold for it
};

// 115200 does not fit in 16 bits: the files store 11520. A stored character that no row names
// exports as the default speed's digit.
constexpr std::array<Speed, 9> speeds{{
    {'3', 300, "  300", "!", " "},
    {'1', 1200, " 1200", "@", ""},
    {'2', 2400, " 2400", "#", ""},
    {'4', 4800, " 4800", "", ""},
    {'9', 9600, " 9600", "^", ""},
    {'A', 19200, "19200", "a", ""},
    {'B', 38400, "38400", "b", "8"},
    {'C', 57600, "57600", "c", "7"},
    {'D', 11520, "115200", "d", "5"},
}};

// 2400: the speed of a P field without a speed character, and of a blank record without /b:.
constexpr int default_speed_index = 2;
// 9600: the fastest speed the older programs know.
constexpr int speed_index_9600 = 4;
constexpr int fastest_speed_index = int(speeds.size()) - 1;

constexpr auto speed_texts = [] {
    std::array<std::string_view, speeds.size()> texts{};
    for (std::size_t i = 0; i < speeds.size(); ++i) texts[i] = speeds[i].text;
    return texts;
}();

constexpr auto speed_values = [] {
    std::array<std::uint16_t, speeds.size()> values{};
    for (std::size_t i = 0; i < speeds.size(); ++i) values[i] = speeds[i].value;
    return values;
}();

// The speed index of a switch's speed digit, lower case as upper case.
constexpr std::optional<int> speed_index_of_digit(char c) {
    for (std::size_t i = 0; i < speeds.size(); ++i)
        if (speeds[i].digit == upper(c)) return int(i);
    return std::nullopt;
}

// No character may stand for two speeds, in the list or in the records.
constexpr bool speed_characters_unique() {
    std::array<int, 256> list{}, stored{};
    for (const Speed& s : speeds) {
        ++list[static_cast<unsigned char>(s.digit)];
        for (const char c : s.list_aliases) ++list[static_cast<unsigned char>(c)];
        ++stored[static_cast<unsigned char>(s.digit)];
        for (const char c : s.list_aliases) ++stored[static_cast<unsigned char>(c)];
        for (const char c : s.stored_aliases) ++stored[static_cast<unsigned char>(c)];
    }
    for (std::size_t c = 0; c < 256; ++c)
        if (list[c] > 1 || stored[c] > 1) return false;
    return true;
}
static_assert(speed_characters_unique());

}  // namespace ringup
