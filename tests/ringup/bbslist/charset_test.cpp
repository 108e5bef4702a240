// Code page 437 both ways, the UTF-8 check and the layout of list lines by display column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bbslist/charset.hpp"

namespace ringup {
namespace {

// Code page 437's upper half, 0x80 to 0xFF, as UTF-8 text written down on its own.
constexpr std::string_view upper_half =
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

TEST(Cp437, EveryUpperByteBothWays) {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b) bytes += char(b);
    std::string utf8;
    append_cp437_as_utf8(bytes, utf8);
    EXPECT_EQ(utf8, upper_half);

    std::string back;
    std::vector<unsigned char> substitutes;
    lay_out_line(utf8, true, 255, back, substitutes);
    EXPECT_EQ(back, bytes);
    EXPECT_TRUE(substitutes.empty());
    for (int b = 0x80; b <= 0xFF; ++b) EXPECT_EQ(cp437_byte(cp437_char(static_cast<unsigned char>(b))), b) << b;
}

TEST(Cp437, CharactersItLacksAndBytesBelowTheUpperHalf) {
    for (const char32_t c : {U'€', U'ø', U'☺', U'日', U'\u0080', U'\U0001F600'}) EXPECT_FALSE(cp437_byte(c)) << int(c);
    EXPECT_EQ(cp437_byte(U'A'), 'A');
    // Control bytes and DEL are not the glyphs the code page draws for them: they stay as they are.
    std::string out;
    append_cp437_as_utf8(std::string("a\x01\x7F\tz", 5), out);
    EXPECT_EQ(out, std::string("a\x01\x7F\tz", 5));
}

TEST(Cp437, MixedTextGoesBehindWhatTheStringHolds) {
    // Two- and three-byte forms side by side and between runs of ASCII.
    std::string out = "kept ";
    append_cp437_as_utf8("Caf\x82 \xC9\xCD\xBB\x82 end", out);
    EXPECT_EQ(out, "kept Caf\u00E9 \u2554\u2550\u2557\u00E9 end");
}

TEST(Utf8Check, WholeFilesSplitAnywhere) {
    Utf8Check plain;
    plain.feed("ASCII alone\n");
    EXPECT_TRUE(plain.plain());
    for (const std::string_view other : {"a\tb", "Caf\xC3\xA9", "Caf\x82"}) {
        Utf8Check check;
        check.feed(other);
        EXPECT_FALSE(check.plain()) << other;
    }

    struct Case {
        std::string_view text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ASCII\n", true},
        {"Café Müller Åsa 日本 😀\n", true},
        {"Caf\x82\n", false},             // code page 437 é
        {"\xC3", false},                  // cut off at the end
        {"\xC0\xAF", false},              // overlong
        {"\xED\xA0\x80", false},          // a surrogate
        {"\xF4\x90\x80\x80", false},      // past U+10FFFF
        {"\xE6\x97\xA5\xA5", false},      // a continuation byte alone
        {"abcdefgh\xE6\x97\xA5zz", true},
    };
    for (const Case& c : cases) {
        for (std::size_t split = 0; split <= c.text.size(); ++split) {
            Utf8Check check;
            check.feed(c.text.substr(0, split));
            check.feed(c.text.substr(split));
            EXPECT_EQ(check.valid(), c.valid) << c.text << " split at " << split;
        }
    }
}

TEST(LayOut, ColumnsAreWhatTheEditorShows) {
    struct Case {
        const char* what;
        std::string_view raw;
        bool utf8;
        std::string_view laid_out;
        std::vector<unsigned char> substitutes;
    } cases[] = {
        {"accents", "Café|Müller|Åsa", true, "Caf\x82|M\x81ller|\x8Fsa", {}},
        {"a wide character takes two columns", "日x", true, "? x", {0}},
        {"an emoji too", "a😀b", true, "a? b", {1}},
        {"a mark composed with its letter", "Cafe\u0301|", true, "Caf\x82|", {}},
        {"a mark without a composed form in the code page", "q\u0301|", true, "?|", {0}},
        {"a mark after a blank shows nothing", "a \u0301|", true, "a |", {}},
        {"a character the code page lacks", "5€|", true, "5?|", {1}},
        {"a tab to the next eighth column", "ab\tc", true, "ab      c", {}},
        {"a tab at a stop goes to the next", "abcdefgh\tc", true, "abcdefgh        c", {}},
        {"a tab after a wide character", "日\tc", true, "?       c", {0}},
        {"a tab in code page 437", "\x82\tc", false, "\x82       c", {}},
        {"invalid UTF-8 is read as bytes", "Caf\x82|\xC3", true, "Caf\x82|\xC3", {}},
        {"code page 437 bytes stay", "Caf\xC3\xA9|", false, "Caf\xC3\xA9|", {}},
        {"a byte order mark takes no column", "\uFEFF|N25", true, "|N25", {}},
    };
    for (const Case& c : cases) {
        std::string out;
        std::vector<unsigned char> substitutes;
        lay_out_line(c.raw, c.utf8, 255, out, substitutes);
        EXPECT_EQ(out, c.laid_out) << c.what;
        EXPECT_EQ(substitutes, c.substitutes) << c.what;
    }
}

TEST(LayOut, CutAtTheColumnLimit) {
    std::string out;
    std::vector<unsigned char> substitutes;
    lay_out_line("\t\tx", false, 12, out, substitutes);
    EXPECT_EQ(out, std::string(12, ' '));
    lay_out_line("abcdefghijk日", true, 12, out, substitutes);  // the wide character's "?" without its blank
    EXPECT_EQ(out, "abcdefghijk?");
    std::string long_line;
    for (int i = 0; i < 300; ++i) long_line += "é";
    lay_out_line(long_line, true, 255, out, substitutes);
    EXPECT_EQ(out, std::string(255, '\x82'));
}

// The scan takes whole blocks of 64 and a tail: one upper byte at any place of a text of any length
// and alignment, blocks and tail included, must be seen, and nothing outside the text.
TEST(Ascii, OneUpperByteAnywhereIsSeen) {
    for (std::size_t align = 0; align < 8; ++align) {
        for (std::size_t n = 0; n <= 200; ++n) {
            std::string storage(align, '\xff');
            storage += std::string(n, 'a') + '\xff';
            const std::string_view text(storage.data() + align, n);
            EXPECT_TRUE(is_ascii(text)) << align << " " << n;
            for (std::size_t at = 0; at < n; ++at) {
                storage[align + at] = '\x80';
                EXPECT_FALSE(is_ascii(text)) << align << " " << n << " at " << at;
                storage[align + at] = 'a';
            }
        }
    }
}

TEST(LayOut, OnlyTabsAndUpperBytesNeedIt) {
    EXPECT_FALSE(needs_layout("Plain line 555-0101 9 EZ", true));
    EXPECT_TRUE(needs_layout("Tab\tline", false));
    EXPECT_TRUE(needs_layout("Café", true));
    EXPECT_FALSE(needs_layout("Caf\x82", false));
    EXPECT_EQ(without_cut_character("ab\xE6\x97"), "ab");
    EXPECT_EQ(without_cut_character("ab\xE6\x97\xA5"), "ab\xE6\x97\xA5");
    EXPECT_EQ(without_cut_character("abc"), "abc");
}

}  // namespace
}  // namespace ringup
