/*
 * Checks that a byte stream is split into lines, each keeping the line break that ended it.
 * lines_of drains a LineReader over an in-memory stream into a list of Got, which both tests
 * compare whole with the lines expected. One test takes short edge cases from a table, the other
 * generates about three million bytes.
 */
#include "lineup/line_reader.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using lineup::LineReader;
using lineup::Piece;

struct Got {
    std::string text, line_break;
    // Text that is right with the wrong line break still counts as a mismatch.
    bool operator==(const Got&) const = default;
};

std::vector<Got> lines_of(const std::string& bytes) {
    std::stringbuf source(bytes);
    LineReader reader(source);
    std::vector<Got> got;
    // Each call fills this same piece again, so the loop copies its contents into strings first.
    Piece piece;
    while (reader.next(piece)) got.push_back({std::string(piece.text), std::string(piece.line_break)});
    return got;
}

std::string xs(std::size_t n) { return std::string(n, 'x'); }

TEST(LineReader, SplitsLines) {
    const struct {
        std::string name, bytes;
        std::vector<Got> lines;
    } cases[] = {
        {"lf lines", "a,bb\nccc,d\n", {{"a,bb", "\n"}, {"ccc,d", "\n"}}},
        {"cr lf kept apart from lf", "a\r\nb\n", {{"a", "\r\n"}, {"b", "\n"}}},
        {"no break at the end", "a\nlast", {{"a", "\n"}, {"last", ""}}},
        {"only a line break", "\n\r\n", {{"", "\n"}, {"", "\r\n"}}},
        {"a lone cr is text", "a\rb\n", {{"a\rb", "\n"}}},
        {"a cr at the very end is text", "a\r", {{"a\r", ""}}},
        {"255 and a line break are one line", xs(255) + "\n", {{xs(255), "\n"}}},
        {"longer than the reader's buffer", xs(600'000) + "\r\nnext\n", {{xs(600'000), "\r\n"}, {"next", "\n"}}},
        {"empty input", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines_of(c.bytes), c.lines);
    }
}

// Lines of every length up to 600 with both line ends, far past the reader's own buffer, and now
// and then one longer than that buffer, so that refills land at every kind of place in a line.
TEST(LineReader, RefillsKeepEveryLineWhole) {
    std::string bytes;
    std::vector<Got> lines;
    for (std::size_t i = 0; bytes.size() < 3'000'000; ++i) {
        // 601 is prime, so the short lengths jump about (0, 106, 212) yet reach every value up to
        // 600; i = 499 gives 300'499.
        std::size_t length = i % 500 == 499 ? 300'000 + i : (i * 7919) % 601;
        lines.push_back({std::string(length, static_cast<char>('a' + i % 26)), i % 3 == 0 ? "\r\n" : "\n"});
        bytes += lines.back().text + lines.back().line_break;
    }
    EXPECT_EQ(lines_of(bytes), lines);
}

}  // namespace
