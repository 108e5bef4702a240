// The word-at-a-time runs against the plain byte loops they stand for, at every length and every
// place of the byte looked for, so that the whole words, the overlapping last word and the short
// tails all meet each case.
#include "platform/byte_runs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ringup::byte_runs {
namespace {

constexpr std::size_t longest = 72;  // past two of the 32-byte blocks a trim takes at once

template <class Match>
std::size_t plain_find(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (Match::is(s[i])) return i;
    return s.size();
}

// Texts of every length up to `longest`, with one special byte at every place (and none), others
// around it that the search must not take for it, and an odd start so that no load is aligned.
template <class F>
void for_each_text(F check) {
    const std::string specials = std::string("\0\r\n \x01\xff\x80\x7f", 8);
    for (std::size_t n = 0; n <= longest; ++n) {
        for (std::size_t at = 0; at <= n; ++at) {
            for (const char special : specials) {
                std::string storage(n + 1, 'x');
                char* text = storage.data() + 1;
                for (std::size_t i = 0; i < n; ++i) text[i] = "a\x01\xfe "[i % 4];
                if (at < n) text[at] = special;
                if (at + 1 < n) text[at + 1] = '\0';  // a second one after the first: the first counts
                check(std::string_view(text, n));
            }
        }
    }
}

TEST(ByteRuns, FindsTheFirstMatchAsAByteLoopDoes) {
    for_each_text([](std::string_view text) {
        EXPECT_EQ(find<Zero>(text.data(), text.size()), plain_find<Zero>(text)) << testing::PrintToString(text);
        EXPECT_EQ(find<TextEnd>(text.data(), text.size()), plain_find<TextEnd>(text))
            << testing::PrintToString(text);
        // The one test of a short run's first and last eight bytes, where those overlap or meet.
        EXPECT_EQ(find_short<Zero>(text.data(), text.size()), plain_find<Zero>(text)) << testing::PrintToString(text);
        EXPECT_EQ(find_short<TextEnd>(text.data(), text.size()), plain_find<TextEnd>(text))
            << testing::PrintToString(text);
    });
}

TEST(ByteRuns, CopiesUpToTheMatchAndLeavesTheRest) {
    for_each_text([](std::string_view text) {
        std::string dest(text.size() + 2, '#');
        const std::size_t k = copy_until<TextEnd>(dest.data() + 1, text.data(), text.size());
        ASSERT_EQ(k, plain_find<TextEnd>(text));
        EXPECT_EQ(dest, "#" + std::string(text.substr(0, k)) + std::string(text.size() - k, '#') + "#")
            << testing::PrintToString(text);
        std::string to_zero(text.size() + 2, '#');
        const std::size_t z = copy_until<Zero>(to_zero.data() + 1, text.data(), text.size());
        ASSERT_EQ(z, plain_find<Zero>(text));
        EXPECT_EQ(to_zero, "#" + std::string(text.substr(0, z)) + std::string(text.size() - z, '#') + "#");
    });
}

TEST(ByteRuns, CopiesAndFillsExactlyTheirBytes) {
    for (std::size_t n = 0; n <= longest; ++n) {
        std::string src;
        for (std::size_t i = 0; i < n; ++i) src += char('A' + i % 26);
        std::string dest(n + 2, '#');
        copy(dest.data() + 1, src.data(), n);
        EXPECT_EQ(dest, "#" + src + "#");
        fill(dest.data() + 1, 0, n);
        EXPECT_EQ(dest, "#" + std::string(n, '\0') + "#");
    }
}

TEST(ByteRuns, DropsTrailingSpacesOnly) {
    for (std::size_t n = 0; n <= longest; ++n) {
        for (std::size_t kept = 0; kept <= n; ++kept) {
            // A space inside the kept part, and a tab or a zero as its last character, must stay.
            std::string text(kept, 'k');
            if (kept > 2) text[kept / 2] = ' ';
            if (kept > 0) text[kept - 1] = kept % 2 ? '\t' : '\0';
            text += std::string(n - kept, ' ');
            EXPECT_EQ(without_trailing_spaces(text.data(), text.size()), kept) << testing::PrintToString(text);
        }
    }
}

// A high byte counts only before the end, wherever in the last block the end falls; the whole
// blocks are copied, and nothing after them.
TEST(ByteRuns, CopiesWholeBlocksAndTellsWhetherTheTextIsAscii) {
    for (std::size_t n = 0; n <= longest; ++n) {
        const std::size_t blocks = round_up(n);
        for (std::size_t high = 0; high <= blocks; ++high) {
            std::string src(blocks + 1, 'a');
            src[high] = '\x80';
            std::string dest(blocks + 1, '#');
            EXPECT_EQ(copy_blocks_ascii(dest.data(), src.data(), n), high >= n) << n << " " << high;
            EXPECT_EQ(dest, src.substr(0, blocks) + "#") << n << " " << high;
        }
    }
}

}  // namespace
}  // namespace ringup::byte_runs
