/*
 * Checks on small hand-counted examples how many columns a text takes, whether it is valid UTF-8,
 * and how much of it fits a given width. Each test runs a table of named cases, and the name is
 * traced so that a failure tells its case. Invalid bytes still have a width and can still be cut.
 */
#include "lineup/text_width.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using lineup::Charset;

// Widths as a terminal shows them; the expected values are counted by eye, not by the library.
TEST(TextWidth, CountsDisplayColumnsInUtf8AndBytesOtherwise) {
    constexpr struct {
        std::string_view name, text;
        std::size_t utf8, bytes;
    } cases[] = {
        {"ascii", "Oslo", 4, 4},
        {"accent", "Jos\xC3\xA9", 4, 5},
        {"ring above", "\xC3\x85sa", 3, 4},
        {"wide characters", "\xE6\x97\xA5\xE6\x9C\xAC", 4, 6},                 // two CJK ideographs
        {"combining mark", "e\xCC\x81", 1, 3},                                  // e and a combining acute
        {"invalid byte counts one", "Jos\xE9", 4, 4},                          // Latin-1 e acute
        {"cut short", "ab\xE6\x97", 4, 4},
        {"empty", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lineup::display_width(c.text, Charset::utf8), c.utf8);
        EXPECT_EQ(lineup::display_width(c.text, Charset::bytes), c.bytes);
    }
}

// A plausible bit pattern is not enough: C0 AF would decode to a slash, ED A0 80 to U+D800 and F4
// 90 80 80 to U+110000, and all three must be refused.
TEST(TextWidth, TellsValidUtf8) {
    constexpr struct {
        std::string_view name, text;
        bool valid;
    } cases[] = {
        {"ascii", "a,b\r\n", true},
        {"accents", "Jos\xC3\xA9 \xC3\x85sa", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"latin-1 byte", "Jos\xE9", false},
        {"lone continuation", "\x80", false},
        {"cut short at the end", "\xC3", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past the last code point", "\xF4\x90\x80\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lineup::is_valid_utf8(c.text), c.valid);
    }
}

// For the two wide characters and a limit of 3, the first takes 2 columns and the second would
// make 4, so the cut is 3 bytes and 2 columns. A combining mark adds no column, so it is still
// taken once the limit is reached, but only if its base fitted.
TEST(TextWidth, CutsAtWholeCharacters) {
    constexpr struct {
        std::string_view name, text;
        std::size_t max;
        Charset charset;
        std::size_t bytes, columns;
    } cases[] = {
        {"before the accent", "Jos\xC3\xA9", 3, Charset::utf8, 3, 3},
        {"accent fits", "Jos\xC3\xA9", 4, Charset::utf8, 5, 4},
        {"bytes cut inside it, as asked", "Jos\xC3\xA9", 4, Charset::bytes, 4, 4},
        {"wide character does not half fit", "\xE6\x97\xA5\xE6\x9C\xAC", 3, Charset::utf8, 3, 2},
        {"combining mark stays with its base", "e\xCC\x81x", 1, Charset::utf8, 3, 1},
        {"mark goes with a base that is cut", "xe\xCC\x81", 1, Charset::utf8, 1, 1},
        {"invalid byte one column", "\xE9\xE9\xE9", 2, Charset::utf8, 2, 2},
        {"nothing", "abc", 0, Charset::utf8, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lineup::Cut cut = lineup::cut_to_width(c.text, c.max, c.charset);
        EXPECT_EQ(cut.bytes, c.bytes);
        EXPECT_EQ(cut.columns, c.columns);
    }
}

}  // namespace
