// The word-at-a-time trim and copy against the plain byte loops they stand for, at every length, every
// place of the byte that ends the run, and every alignment of the text, so that whole words, the
// overlapping last word and the short tails all meet each case.
#include "bbslist/word_runs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ringup::word_runs {
namespace {

constexpr std::size_t longest = 40;  // past several whole words and every tail

std::size_t plain_trailing_spaces(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

std::size_t plain_zero(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] != '\0') ++i;
    return i;
}

TEST(WordRuns, DropTrailingSpacesAsAByteLoopDoes) {
    for (std::size_t align = 0; align < 8; ++align) {
        for (std::size_t n = 0; n <= longest; ++n) {
            for (std::size_t kept = 0; kept <= n; ++kept) {
                // A space inside the kept part and a tab, a zero or a byte above 0x7F as its last
                // character must stay.
                std::string storage(align, '#');
                std::string text(kept, 'k');
                if (kept > 2) text[kept / 2] = ' ';
                if (kept > 0) text[kept - 1] = "\t\0\xa0 "[kept % 3];
                text += std::string(n - kept, ' ');
                storage += text;
                const std::string_view at(storage.data() + align, n);
                EXPECT_EQ(without_trailing_spaces(at.data(), at.size()), plain_trailing_spaces(at))
                    << align << " " << testing::PrintToString(text);
            }
        }
    }
}

TEST(WordRuns, CopyUpToTheFirstZeroAndLeaveTheRest) {
    for (std::size_t align = 0; align < 8; ++align) {
        for (std::size_t n = 0; n <= longest; ++n) {
            for (std::size_t zero = 0; zero <= n; ++zero) {
                // Bytes around the zero that a search must not take for it, a second zero after the
                // first, and a destination whose bytes from the zero on must keep what they held.
                std::string src(align, '#');
                for (std::size_t i = 0; i < n; ++i) src += "a\x01\xff\x80"[i % 4];
                if (zero < n) src[align + zero] = '\0';
                if (zero + 1 < n) src[align + zero + 1] = '\0';
                const std::string_view text(src.data() + align, n);
                std::string dest(align + n + 1, '=');
                const std::size_t k = copy_until_zero(dest.data() + align, text.data(), n);
                ASSERT_EQ(k, plain_zero(text)) << align << " " << n << " " << zero;
                EXPECT_EQ(dest, std::string(align, '=') + std::string(text.substr(0, k)) + std::string(n - k + 1, '='))
                    << align << " " << n << " " << zero;
            }
        }
    }
}

LineBytes plain_line_bytes(std::string_view s) {
    LineBytes bytes;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto u = static_cast<unsigned char>(s[i]);
        if ((u < 0x20 && u != '\t') || u == 0x7F) bytes.plain = false;
        if (u >= 0x80) bytes.ascii = false;
        if (u == '\t') bytes.tabs_end = i + 1;
    }
    return bytes;
}

// Each byte that changes the answer at every place, on a line of letters, blanks and tabs, and a
// second tab before it, so that the last tab is told from an earlier one.
TEST(WordRuns, TestALineAsAByteLoopDoes) {
    const std::string specials = std::string("\t\0\x01\x1f \x7e\x7f\x80\xff", 9);
    for (std::size_t align = 0; align < 8; ++align) {
        for (std::size_t n = 0; n <= longest; ++n) {
            for (std::size_t at = 0; at <= n; ++at) {
                for (const char special : specials) {
                    std::string storage(align, '\x01');
                    for (std::size_t i = 0; i < n; ++i) storage += "ab c"[i % 4];
                    if (at < n) storage[align + at] = special;
                    if (at >= 3 && at < n) storage[align + at - 3] = '\t';
                    const std::string_view line(storage.data() + align, n);
                    const LineBytes got = line_bytes(line), want = plain_line_bytes(line);
                    EXPECT_EQ(got.plain, want.plain) << align << " " << testing::PrintToString(std::string(line));
                    EXPECT_EQ(got.ascii, want.ascii) << align << " " << testing::PrintToString(std::string(line));
                    EXPECT_EQ(got.tabs_end, want.tabs_end) << align << " " << testing::PrintToString(std::string(line));
                }
            }
        }
    }
}

}  // namespace
}  // namespace ringup::word_runs
