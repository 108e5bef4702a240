// The field readers: what each turns a field of a BBS list line into, byte for byte.
#include "bbslist/readers.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ringup {
namespace {

using namespace std::string_view_literals;

constexpr char untouched = '*';

// A record stand-in: `size` bytes of '*' so that every byte a reader writes shows.
template <std::size_t size>
std::array<std::byte, size> marked() {
    std::array<std::byte, size> bytes;
    bytes.fill(std::byte(untouched));
    return bytes;
}

template <std::size_t size>
std::string text_of(const std::array<std::byte, size>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), size};
}

TEST(FieldText, ClipsTheFieldToTheLine) {
    constexpr struct {
        FieldSpec spec;
        std::string_view expected;
    } cases[] = {
        {{2, 3}, "cde"},
        {{2, 10}, "cdef"},  // the line ends inside the field
        {{5, 1}, "f"},
        {{6, 3}, ""},       // starts right at the end of the text
        {{40, 3}, ""},
        {{0, 0}, ""},       // the list has no such field
        {{1, 32767}, "bcdef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spec.column << "," << c.spec.length);
        EXPECT_EQ(field_text("abcdef", c.spec), c.expected);
    }
}

TEST(GetPstring, TrimsTrailingSpacesAndSetsTheLength) {
    constexpr struct {
        std::string_view source;
        std::size_t maximum;
        std::string_view bytes;  // the 16-byte destination afterwards
        int length;              // -1: the length byte is not written
    } cases[] = {
        {"Telix BBS    ", 29, "Telix BBS*******", 9},
        {"Telix BBS    ", 5, "Telix***********", 5},
        {"Telix BBS    ", 6, "Telix***********", 5},  // the space at the maximum is trimmed: not written
        {"    ", 29, "****************", 0},
        {"", 29, "****************", -1},
        {"  ab  ", 29, "  ab************", 4},        // leading spaces stay
        {"ab\t", 29, "ab\t*************", 3},         // only the space is trimmed
        {"ab\0cd"sv, 29, "ab\0\0\0***********"sv, 5},  // the text ends at its zero byte; zeros fill the rest
        {"0123456789ABCDEFGHIJ", 29, "0123456789ABCDEF", 16},  // no more than the destination holds
        {"abc", 0, "****************", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.source << "\" max " << c.maximum);
        auto dest = marked<16>();
        std::byte length{0x7F};
        get_pstring(dest, length, c.source, c.maximum);
        EXPECT_EQ(text_of(dest), c.bytes);
        EXPECT_EQ(std::to_integer<int>(length), c.length < 0 ? 0x7F : c.length);
    }
}

TEST(GetPstring, LengthByteNeverPassesTwoHundredFiftyFive) {
    const std::string source(300, 'x');
    std::array<std::byte, 300> dest{};
    std::byte length{0};
    get_pstring(dest, length, source, 300);
    EXPECT_EQ(std::to_integer<int>(length), 255);
    EXPECT_EQ(dest[254], std::byte('x'));
    EXPECT_EQ(dest[255], std::byte{0});
}

TEST(GetCstring, TerminatesOnlyTextsShorterThanTheMaximum) {
    constexpr struct {
        std::string_view source;
        std::size_t maximum;
        std::string_view bytes;  // a 12-byte record whose first 8 bytes are the destination
    } cases[] = {
        {"Telix BBS    ", 5, "Telix*******"},         // as long as its field: no terminator
        {"Telix   ", 8, "Telix\0******"sv},
        {"Telix", 5, "Telix*******"},
        {"    ", 8, "\0***********"sv},               // all spaces: an empty text
        {"", 8, "************"},                      // count 0: the blank record stays
        {"Telix BBS", 29, "Telix BB****"},            // the field after the destination stays untouched
        {"abc", 0, "************"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.source << "\" max " << c.maximum);
        auto record = marked<12>();
        get_cstring(std::span(record).first(8), c.source, c.maximum);
        EXPECT_EQ(text_of(record), c.bytes);
    }
}

template <typename Number>
struct NumberCase {
    Number start;
    std::string_view source;
    Number expected;
};

template <typename Number, std::size_t n>
void expect_numbers(const NumberCase<Number> (&cases)[n], void (*reader)(Number&, std::string_view)) {
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + \"" << c.source << '"');
        Number number = c.start;
        reader(number, c.source);
        EXPECT_EQ(number, c.expected);
    }
}

TEST(GetInt16, AddsDigitsOntoTheValueAndWraps) {
    constexpr NumberCase<std::uint16_t> cases[] = {
        {0, " 12x5", 12},
        {0, "1 2", 12},        // spaces between digits are passed over
        {0, "\t4\r\n2", 42},
        {3, "45", 345},        // the blank record's value is not cleared
        {9, "", 9},
        {0, "-5", 0},          // a sign ends the reading
        {0, "65535", 65535},
        {0, "65537", 1},       // 16-bit wrap
        {0, "70000", 4464},
        {6554, "0", 65540 - 65536},
    };
    expect_numbers(cases, get_int16);
}

TEST(GetInt32, AddsDigitsOntoTheValueAndWraps) {
    constexpr NumberCase<std::uint32_t> cases[] = {
        {0, "123456", 123456},
        {0, " 70000 ", 70000},
        {0, "2147483648", 2147483648u},
        {0, "4294967297", 1},
        {12, "3x4", 123},
    };
    expect_numbers(cases, get_int32);
}

TEST(GetSpeedIndex, FirstSpeedCharacterDecidesThenTheCap) {
    constexpr struct {
        std::string_view source;
        int max_speed;
        int expected;
    } cases[] = {
        {"Z9", 6, 4},   {"xyz", 6, 2}, {"4", 6, 3},  {"c", 6, 6},  {"c", 7, 7}, {"c", 8, 7},
        {"D", 8, 8},    {"d", 6, 6},   {"!", 6, 0},  {"3", 6, 0},  {"@", 6, 1}, {"1", 6, 1},
        {"#", 6, 2},    {"^", 6, 4},   {"a", 6, 5},  {"A", 6, 5},  {"b", 6, 6}, {"B", 8, 6},
        {"x3c", 8, 0},  // the first wins
        {"", 6, 2},
        {"", 1, 1},     // the default is capped too
        {"HST 14.4", 6, 1},  // letters that are no speed characters are passed over
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.source << "\" /m index " << c.max_speed);
        EXPECT_EQ(get_speed_index(c.source, c.max_speed), c.expected);
    }
}

TEST(GetProtocolCode, FirstUpperCaseProtocolLetter) {
    constexpr struct {
        std::string_view source;
        char expected;
    } cases[] = {
        {"9Z", 'Z'}, {"9z", 'K'}, {"2E7G", '7'}, {"HST", 'S'}, {"xmodem", 'K'}, {"", 'K'},
        {"GIKSTWXYZ", 'G'}, {"aI", 'I'}, {"W", 'W'}, {"Y", 'Y'}, {"X", 'X'}, {"T", 'T'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(get_protocol_code(c.source, 'K'), c.expected);
    }
}

TEST(FieldHasE, EitherCase) {
    constexpr struct {
        std::string_view source;
        int expected;
    } cases[] = {{"9E", 1}, {"2e", 1}, {"2NZ", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(field_has_e(c.source), c.expected);
    }
    // Read several bytes at a time: an E at any place of a field of any length, and the bytes that
    // differ from E or e by one bit (the upper half, the control bytes, "%") never taken for one.
    for (std::size_t n = 0; n <= 20; ++n) {
        const std::string other = std::string("\xC5\x05\x25\xE5" "Dd", 6);
        std::string field(n, ' ');
        for (std::size_t i = 0; i < n; ++i) field[i] = other[i % other.size()];
        EXPECT_EQ(field_has_e(field), 0) << n;
        for (std::size_t at = 0; at < n; ++at) {
            std::string with = field;
            with[at] = at % 2 ? 'e' : 'E';
            EXPECT_EQ(field_has_e(with), 1) << n << " at " << at;
        }
    }
}

TEST(GetEmulationCode, TwoLetterPrefixes) {
    constexpr struct {
        std::string_view source;
        int expected;
    } cases[] = {
        {"vt102", 1}, {"VT100", 1}, {"V", 2},   {"", 2},      {"ADM5", 6},  {"QQ", 2},  {"ansi", 2},
        {"He19", 3},  {"3101", 4},  {"tv925", 9}, {"Wyse50", 12}, {"3270", 14}, {"tty", 15}, {" VT", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(get_emulation_code(c.source), c.expected);
    }
}

TEST(GetField, FirstWordOfTheField) {
    constexpr std::string_view line = "BBS  FOO.SLT extra\tmore";
    constexpr struct {
        FieldSpec spec;
        std::string_view bytes;  // a 10-byte terminated destination afterwards
    } cases[] = {
        {{5, 12}, "FOO.SLT\0**"sv},
        {{5, 3}, "FOO\0******"sv},   // the field's length cuts the word
        {{4, 12}, "**********"},     // begins with white space: nothing written
        {{13, 12}, "extra\0****"sv}, // a tab ends the word
        {{19, 12}, "more\0*****"sv}, // the line ends the word
        {{30, 5}, "**********"},     // past the end of the line
        {{5, 0}, "**********"},      // no such field
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spec.column << "," << c.spec.length);
        auto dest = marked<10>();
        get_field(c.spec, line, dest, nullptr, 10);
        EXPECT_EQ(text_of(dest), c.bytes);
    }
}

// Each byte value, at each place of a word long enough to be read in whole words: white space and a
// zero byte end the word, every other byte (the upper ones, and the ones beside TAB to CR) belongs to it.
TEST(GetField, WhatEndsTheWord) {
    const std::string_view white("\0\t\n\v\f\r ", 7);
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        const bool ends = white.find(c) != std::string_view::npos;
        for (std::size_t at = 0; at < 20; ++at) {
            std::string line(20, 'w');
            line[at] = c;
            std::array<std::byte, 24> dest{};
            std::byte length{0x7F};
            get_field({0, 20}, line, dest, &length, 24);
            // An empty word writes nothing, the length byte included.
            const std::size_t expected = !ends ? 20 : at == 0 ? 0x7F : at;
            EXPECT_EQ(std::to_integer<std::size_t>(length), expected) << "byte " << b << " at " << at;
        }
    }
}

TEST(GetField, WithALengthByte) {
    auto dest = marked<8>();
    std::byte length{0x7F};
    get_field({0, 12}, "FOO.SLT extra", dest, &length, 4);
    EXPECT_EQ(text_of(dest), "FOO.****");
    EXPECT_EQ(std::to_integer<int>(length), 4);

    length = std::byte{0x7F};
    get_field({3, 12}, "FOO", dest, &length, 4);
    EXPECT_EQ(std::to_integer<int>(length), 0x7F);
}

// A line shorter than a field's column: the field has no characters, and every reader acts as for count 0.
TEST(FieldReaders, FieldPastTheLineEndIsEmpty) {
    constexpr std::string_view line = "Short BBS  555-1212";
    const std::string_view field = field_text(line, {40, 10});
    auto dest = marked<8>();
    std::byte length{0x7F};
    get_pstring(dest, length, field, 8);
    get_cstring(dest, field, 8);
    EXPECT_EQ(text_of(dest), "********");
    EXPECT_EQ(std::to_integer<int>(length), 0x7F);
    std::uint16_t n16 = 5;
    std::uint32_t n32 = 6;
    get_int16(n16, field);
    get_int32(n32, field);
    EXPECT_EQ(n16, 5);
    EXPECT_EQ(n32, 6u);
    EXPECT_EQ(get_speed_index(field, 6), 2);
    EXPECT_EQ(get_protocol_code(field, 'Z'), 'Z');
    EXPECT_EQ(field_has_e(field), 0);
    EXPECT_EQ(get_emulation_code(field), 2);
}

// A field that the line ends inside holds only the characters before the end: the length counts no more.
TEST(FieldReaders, LineEndingInsideAFieldClipsIt) {
    constexpr std::string_view line = "Telix BBS";
    auto dest = marked<16>();
    std::byte length{0};
    get_pstring(dest, length, field_text(line, {6, 12}), 12);
    EXPECT_EQ(std::to_integer<int>(length), 3);
    EXPECT_EQ(text_of(dest), "BBS*************");
}

}  // namespace
}  // namespace ringup
