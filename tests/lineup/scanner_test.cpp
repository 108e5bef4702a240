// The Scanner against the plain reading piece by piece (with quotes, row by row), which says the
// same in a few lines: both must measure and print every input alike, refills, long lines, comments,
// quotes and UTF-8 included.
#include "lineup/scanner.hpp"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lineup/columns.hpp"

namespace {

using lineup::Charset;
using lineup::ColumnWidths;

// Works out the expected masks byte by byte, bit i standing for byte i of the block, and holds
// both implementations to them. The template argument true puts quotes among the marks and leaves
// the high mask as it was.
TEST(BlockMasks, PortableAndProcessorOwnAgree) {
    std::mt19937 random(1989);
    std::vector<char> block(64);
    // 0x7F and 0x80 lie just below and on the limit of the high mask; a zero byte must set no bit
    // in either mask.
    const std::string alphabet = std::string(",\n\r a\"\x7F\x80\xFF\xC3\xA9", 12) + std::string(1, '\0');
    for (int round = 0; round < 20'000; ++round) {
        for (char& c : block) c = alphabet[random() % alphabet.size()];
        std::uint64_t marks = 0, quotes = 0, high = 0;
        for (int i = 0; i < 64; ++i) {
            // Widened before the shift: a bool would be promoted to int, which has no room for
            // shifts up to 63.
            marks |= std::uint64_t(block[i] == ',' || block[i] == '\n') << i;
            quotes |= std::uint64_t(block[i] == '"') << i;
            // Where char is signed, bytes from 0x80 on are negative and would never compare as
            // 0x80 or more without the cast.
            high |= std::uint64_t(static_cast<unsigned char>(block[i]) >= 0x80) << i;
        }
        for (const lineup::BlockMasks& got :
             {lineup::block_masks_portable(block.data()), lineup::block_masks(block.data())}) {
            ASSERT_EQ(got.marks, marks);
            ASSERT_EQ(got.high, high);
        }
        for (const lineup::BlockMasks& got :
             {lineup::block_masks_portable<true>(block.data()), lineup::block_masks<true>(block.data())}) {
            ASSERT_EQ(got.marks, marks | quotes);
            ASSERT_EQ(got.high, high);
        }
    }
}

// Strings random pieces together until the text has at least size bytes; a long run as the last
// piece can carry it up to 1398 bytes past that. The lone \xE9 is never followed by a continuation
// byte, so invalid UTF-8 is tested too.
std::string random_input(std::mt19937& random, std::size_t size, bool quotes = false) {
    static const std::vector<std::string> pieces = {
        "a", "bb", "xyz", ",", ",", ",", "\n", "\r\n", "\r", " ", "#", ";",
        "\xC3\xA9", "\xE6\x97\xA5", "e\xCC\x81", "\xE9", "\xF0\x9F\x98\x80",
    };
    // Quotes that open, close and double, before and after commas and line breaks.
    static const std::vector<std::string> quote_pieces = {"\"", "\"", "\"\"", "\",\"", "\"\n", "\n\"", "\r\n\"", "\"\r"};
    std::string text;
    while (text.size() < size) {
        // Now and then a line far past 255 characters, with or without commas.
        if (random() % 200 == 0) text += std::string(200 + random() % 1200, random() % 2 ? 'w' : '\xC3');
        if (quotes && random() % 4 == 0) text += quote_pieces[random() % quote_pieces.size()];
        else text += pieces[random() % pieces.size()];
    }
    return text;
}

// One set of options, handed to the plain reading and the Scanner alike; nullopt stands for no
// comment character, and negative numbers are passed on as they are.
struct Choice {
    std::optional<char> comment;
    Charset charset;
    int max_width, divider;
};

// Measures and prints the input both ways: the Scanner's bytes must be the plain reading's.
void expect_as_plain(const std::string& input, const Choice& setup, bool quotes = false) {
    auto scan = [&](std::streambuf& source, auto& sink) {
        if (quotes) lineup::scan_rows(source, setup.comment, setup.charset, sink);
        else lineup::scan_pieces(source, setup.comment, setup.charset, sink);
    };
    ColumnWidths expected_widths, widths;
    std::stringbuf plain(input), scanned(input);
    if (quotes) {
        lineup::for_each_row(plain, setup.comment, [&](const lineup::Row& row) { measure_row(expected_widths, row, setup.charset); });
    } else {
        lineup::for_each_piece(plain, setup.comment, setup.charset,
                               [&](const lineup::Piece& piece) { measure_piece(expected_widths, piece, setup.charset); });
    }
    lineup::WidthMeter meter(widths, setup.charset, false);
    scan(scanned, meter);
    ASSERT_EQ(widths, expected_widths);

    // The widths are equal by now, so one clamped set serves both writers, and a difference in the
    // output comes from how the cells reached the writer.
    lineup::clamp_widths(widths, setup.max_width, setup.divider);
    std::ostringstream expected_out, out;
    {
        lineup::StreamOutput expected_out_stream(expected_out);
        lineup::CellWriter writer(expected_out_stream, widths, setup.max_width, setup.divider, setup.charset);
        // Measuring has read the first buffers to their end, and the widths are complete only
        // after the last row, so printing reads the input afresh.
        std::stringbuf again(input);
        if (quotes) {
            lineup::for_each_row(again, setup.comment, [&](const lineup::Row& row) { writer.write_row(row); });
        } else {
            lineup::for_each_piece(again, setup.comment, setup.charset,
                                   [&](const lineup::Piece& piece) { writer.write_piece(piece); });
        }
        writer.finish();
    }
    {
        lineup::StreamOutput out_stream(out);
        lineup::CellWriter writer(out_stream, widths, setup.max_width, setup.divider, setup.charset);
        std::stringbuf again(input);
        scan(again, writer);
        writer.finish();
    }
    // The inner blocks have ended both writers and their StreamOutputs before the strings are
    // read, so nothing can still be held back in them.
    ASSERT_EQ(out.str(), expected_out.str());
}

TEST(Scanner, AgreesWithThePlainReading) {
    std::mt19937 random(20261224);
    const Choice setups[] = {
        {static_cast<char>(0xFD), Charset::utf8, 255, 1}, {'#', Charset::bytes, 255, 1}, {';', Charset::utf8, 3, 0},
        {'\r', Charset::bytes, 40, 2}, {'\n', Charset::utf8, 255, 1}, {',', Charset::bytes, 1, 1},
        {std::nullopt, Charset::utf8, -1, -2}, {'a', Charset::utf8, 0, 3}, {static_cast<char>(0xC3), Charset::bytes, 7, 1},
    };
    // There are nine setups, and quotes come on in odd rounds; nine being odd, each setup is met
    // both with and without quotes, as setup 0 is in rounds 0 and 9.
    for (int round = 0; round < 80; ++round) {
        const Choice& setup = setups[round % std::size(setups)];
        // Small inputs, and some past the Scanner's block of 256 KiB so that refills fall anywhere.
        const bool quotes = round % 2 == 1;
        // Rounds ending in 8 or 9 get at least 700'000 bytes, which runs into a third block; the
        // others get a minimum between 1 and 3000.
        std::string input = random_input(random, round % 10 >= 8 ? 700'000 : 1 + random() % 3000, quotes);
        SCOPED_TRACE("round " + std::to_string(round) + (quotes ? " with quotes" : ""));
        expect_as_plain(input, setup, quotes);
    }
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// A field or a line longer than the Scanner's block of 256 KiB is kept whole across its refills.
TEST(Scanner, AgreesWithThePlainReadingPastItsBlock) {
    // Taken from the library so that the cases keep hitting the edge if the block changes: after
    // block - 1 letters, the CR is the last byte of the first block and its LF the first byte of
    // the second.
    const std::size_t block = lineup::scan_block_size;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"field longer than a block", "a," + std::string(600'000, 'w') + ",b\nc,d\n"},
        {"field of exactly a block", std::string(block, 'w') + "\nx\n"},
        {"fields that make a line longer than a block", repeated("ab,", 200'000) + "\nc\n"},
        {"comment line longer than a block", "#" + std::string(700'000, 'x') + ",y\nz,#\n"},
        {"utf-8 field longer than a block", repeated("\xC3\xA9", 300'000) + ",x\n\xE6\x97\xA5\n"},
        {"cr lf where a block ends", std::string(block - 1, 'q') + "\r\n" + std::string(block, 'r') + "\r\nz\r\n"},
        {"no line break at the end", "y," + std::string(500'000, 'e')},
    };
    const Choice setups[] = {{'#', Charset::utf8, 255, 1}, {std::nullopt, Charset::bytes, 3, 0}, {'\r', Charset::utf8, -1, 1}};
    for (const auto& c : cases) {
        for (const Choice& setup : setups) {
            SCOPED_TRACE(std::string(c.name) + ", maximum " + std::to_string(setup.max_width));
            expect_as_plain(c.text, setup);
            expect_as_plain(c.text, setup, true);
        }
    }
}

// Quoted fields longer than the Scanner's block, with their quotes, doubled quotes and line breaks
// where refills fall, in rows and in comments.
TEST(Scanner, QuotedFieldsPastItsBlock) {
    // The opening quote and block - 2 letters put the next quote on the last byte of the block.
    // Whether it closes the field or begins a pair depends on the byte after it, which lies in the
    // next block.
    const std::size_t block = lineup::scan_block_size;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"quoted field longer than a block", "a,\"" + repeated("w,\n", 300'000) + "\",b\nc,d\n"},
        {"doubled quote where a block ends", "\"" + std::string(block - 2, 'q') + "\"\"" + std::string(block, 'r') + "\"x,y\n"},
        {"closing quote where a block ends", "\"" + std::string(block - 2, 'q') + "\"\r\nz\n"},
        {"quoted comment longer than a block", "#\"" + repeated("x\n,", 300'000) + "\"\"\",y\nz,\"#\"\n"},
        {"comment whose quote comes after a refill", "#" + std::string(block + 10, 'c') + ",\"\n\",still\nnext\n"},
        {"unclosed quote to the end", "y,\"" + repeated("e\r\n", 200'000)},
    };
    // With nullopt the cases that begin with # are read as rows, so the same quotes are followed
    // through fields as well.
    const Choice setups[] = {{'#', Charset::utf8, 255, 1}, {std::nullopt, Charset::bytes, 3, 0}};
    for (const auto& c : cases) {
        for (const Choice& setup : setups) {
            SCOPED_TRACE(std::string(c.name) + ", maximum " + std::to_string(setup.max_width));
            expect_as_plain(c.text, setup, true);
        }
    }
}

}  // namespace
