// The Scanner against the plain reading piece by piece, which says the same in a few lines: both
// must measure and print every input alike, refills, long lines, comments and UTF-8 included.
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

TEST(BlockMasks, PortableAndProcessorOwnAgree) {
    std::mt19937 random(1989);
    std::vector<char> block(64);
    // 0x7F and 0x80 lie on either side of the bound for high bytes, and a zero byte must not end
    // the scan of a block.
    const std::string alphabet = std::string(",\n\r a\x7F\x80\xFF\xC3\xA9", 11) + std::string(1, '\0');
    for (int round = 0; round < 20'000; ++round) {
        for (char& c : block) c = alphabet[random() % alphabet.size()];
        lineup::BlockMasks portable = lineup::block_masks_portable(block.data());
        lineup::BlockMasks own = lineup::block_masks(block.data());
        std::uint64_t marks = 0, high = 0;
        for (int i = 0; i < 64; ++i) {
            // Bit i stands for byte i: a block that begins with a comma, an a and a line feed has
            // 5 in its lowest three bits. The cast to 64 bits comes before the shift, since an int
            // is too narrow for it.
            marks |= std::uint64_t(block[i] == ',' || block[i] == '\n') << i;
            // Where plain char is signed, 0xC3 would compare as a negative number and never reach
            // 0x80, hence the cast.
            high |= std::uint64_t(static_cast<unsigned char>(block[i]) >= 0x80) << i;
        }
        ASSERT_EQ(portable.marks, marks);
        ASSERT_EQ(portable.high, high);
        ASSERT_EQ(own.marks, marks);
        ASSERT_EQ(own.high, high);
    }
}

// Draws pieces until the text holds at least size bytes, so the last one may carry it past. The
// generator comes by reference, so each call goes on in its sequence and gives new text.
std::string random_input(std::mt19937& random, std::size_t size) {
    static const std::vector<std::string> pieces = {
        "a", "bb", "xyz", ",", ",", ",", "\n", "\r\n", "\r", " ", "#", ";",
        "\xC3\xA9", "\xE6\x97\xA5", "e\xCC\x81", "\xE9", "\xF0\x9F\x98\x80",
    };
    std::string text;
    while (text.size() < size) {
        // Now and then a line far past 255 characters, with or without commas.
        if (random() % 200 == 0) text += std::string(200 + random() % 1200, random() % 2 ? 'w' : '\xC3');
        text += pieces[random() % pieces.size()];
    }
    return text;
}

struct Choice {
    std::optional<char> comment;
    Charset charset;
    int max_width, divider;
};

TEST(Scanner, AgreesWithThePlainReading) {
    std::mt19937 random(20261224);
    // The comment characters include CR, LF and the comma, which have a meaning of their own in
    // the input, and 0xC3, the first byte of a two-byte character. 0xFD never occurs in the input,
    // so that setup meets no comment.
    const Choice setups[] = {
        {static_cast<char>(0xFD), Charset::utf8, 255, 1}, {'#', Charset::bytes, 255, 1}, {';', Charset::utf8, 3, 0},
        {'\r', Charset::bytes, 40, 2}, {'\n', Charset::utf8, 255, 1}, {',', Charset::bytes, 1, 1},
        {std::nullopt, Charset::utf8, -1, -2}, {'a', Charset::utf8, 0, 3}, {static_cast<char>(0xC3), Charset::bytes, 7, 1},
    };
    for (int round = 0; round < 40; ++round) {
        // Nine setups against a large input every fifth round: the eight large ones, rounds 4, 9,
        // 14 and so on to 39, fall on eight different setups.
        const Choice& setup = setups[round % std::size(setups)];
        // Small inputs, and some past the Scanner's block of 256 KiB so that refills fall anywhere.
        std::string input = random_input(random, round % 5 == 4 ? 700'000 : 1 + random() % 3000);
        SCOPED_TRACE("round " + std::to_string(round));

        ColumnWidths expected_widths, widths;
        std::stringbuf plain(input), scanned(input);
        lineup::for_each_piece(plain, setup.comment, setup.charset,
                               [&](const lineup::Piece& piece) { measure_piece(expected_widths, piece, setup.charset); });
        lineup::WidthMeter meter(widths, setup.charset, false);
        lineup::scan_pieces(scanned, setup.comment, setup.charset, meter);
        // Both writers below use widths, so it must be proved right first; a difference in the
        // output then cannot come from the measuring.
        ASSERT_EQ(widths, expected_widths);

        lineup::clamp_widths(widths, setup.max_width, setup.divider);
        std::ostringstream expected_out, out;
        {
            // The writer and its output end with this block, before the string is compared; the
            // writer, declared later, goes first.
            lineup::StreamOutput expected_out_stream(expected_out);
            lineup::CellWriter writer(expected_out_stream, widths, setup.max_width, setup.divider, setup.charset);
            std::stringbuf again(input);
            lineup::for_each_piece(again, setup.comment, setup.charset,
                                   [&](const lineup::Piece& piece) { writer.write_piece(piece); });
            writer.finish();
        }
        {
            lineup::StreamOutput out_stream(out);
            lineup::CellWriter writer(out_stream, widths, setup.max_width, setup.divider, setup.charset);
            std::stringbuf again(input);
            // Here the writer itself receives the scan, where the plain reading hands it whole
            // pieces through write_piece.
            lineup::scan_pieces(again, setup.comment, setup.charset, writer);
            writer.finish();
        }
        ASSERT_EQ(out.str(), expected_out.str());
    }
}

}  // namespace
