/*
 * Reads byte strings through LineReader and compares the pieces it returns with written-out lists,
 * then with the input itself. The rule under test is that a piece holds at most 255 characters, a
 * line break counting as one even when it is CR LF. A longer line continues in further pieces that
 * have starts_line false, and a CR without a LF after it is ordinary text.
 */
#include "lineup/line_reader.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using lineup::LineReader;
using lineup::Piece;

// An owned copy of a Piece, needed because pieces_of passes the same Piece to every call of next.
struct Got {
    std::string text, line_break;
    bool starts_line;
    bool operator==(const Got&) const = default;
};

std::vector<Got> pieces_of(const std::string& bytes) {
    std::stringbuf source(bytes);
    LineReader reader(source);
    std::vector<Got> got;
    Piece piece;
    while (reader.next(piece)) got.push_back({std::string(piece.text), std::string(piece.line_break), piece.starts_line});
    return got;
}

std::string xs(std::size_t n) { return std::string(n, 'x'); }

// The limit shows in neighbouring cases: 254 characters and CR LF make 255 and fit, while 255 and
// LF make 256, so the line break comes alone in a second piece.
TEST(LineReader, SplitsLinesAndPieces) {
    const struct {
        std::string name, bytes;
        std::vector<Got> pieces;
    } cases[] = {
        {"lf lines", "a,bb\nccc,d\n", {{"a,bb", "\n", true}, {"ccc,d", "\n", true}}},
        {"cr lf kept apart from lf", "a\r\nb\n", {{"a", "\r\n", true}, {"b", "\n", true}}},
        {"no break at the end", "a\nlast", {{"a", "\n", true}, {"last", "", true}}},
        {"only a line break", "\n\r\n", {{"", "\n", true}, {"", "\r\n", true}}},
        {"a lone cr is text", "a\rb\n", {{"a\rb", "\n", true}}},
        {"a cr at the very end is text", "a\r", {{"a\r", "", true}}},
        {"254 and lf fit", xs(254) + "\n", {{xs(254), "\n", true}}},
        {"254 and cr lf fit", xs(254) + "\r\n", {{xs(254), "\r\n", true}}},
        {"255 and lf do not", xs(255) + "\n", {{xs(255), "", true}, {"", "\n", false}}},
        {"255 and cr lf do not", xs(255) + "\r\n", {{xs(255), "", true}, {"", "\r\n", false}}},
        {"lone cr as 255th", xs(254) + "\rz\n", {{xs(254) + "\r", "", true}, {"z", "\n", false}}},
        {"600 in three pieces", xs(600) + "\nnext\n",
         {{xs(255), "", true}, {xs(255), "", false}, {xs(90), "\n", false}, {"next", "\n", true}}},
        {"empty input", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pieces_of(c.bytes), c.pieces);
    }
}

// Lines of every length up to 600 with both line ends, far past the reader's
// own buffer, so that refills land at every kind of place in a line.
TEST(LineReader, RefillsKeepEveryByteAndNeverSplitCrLf) {
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < 3'000'000; ++i) {
        // 601 is prime and does not divide 7919, so any 601 lines in a row have each length from 0
        // to 600 once. Three such rounds give each length both line ends, as 601 is no multiple of
        // 3.
        bytes += std::string((i * 7919) % 601, static_cast<char>('a' + i % 26));
        bytes += i % 3 == 0 ? "\r\n" : "\n";
    }
    std::string joined;
    bool last_was_cr_text = false;
    for (const Got& g : pieces_of(bytes)) {
        std::size_t characters = g.text.size() + (g.line_break.empty() ? 0 : 1);
        ASSERT_LE(characters, 255u);
        // The input has no CR apart from those in CR LF, so a piece ending in CR followed by a
        // bare LF can only be a pair torn apart.
        ASSERT_FALSE(last_was_cr_text && g.text.empty() && g.line_break == "\n") << "a CR LF was split";
        ASSERT_EQ(g.text.find('\n'), std::string::npos);
        last_was_cr_text = !g.text.empty() && g.text.back() == '\r';
        joined += g.text + g.line_break;
    }
    // Piece by piece checks would miss lost or doubled bytes; joining everything again finds them.
    EXPECT_EQ(joined, bytes);
}

}  // namespace
