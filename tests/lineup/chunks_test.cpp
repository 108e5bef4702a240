// The reading in chunks against one scan of the whole input: chunk ends anywhere (inside a
// character, between a CR and its LF, in a line longer than a chunk) must change no width and
// no byte of the output.
#include "lineup/chunks.hpp"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "lineup/run_error.hpp"
#include "tests/lineup/text_input.hpp"

namespace {

using lineup::Charset;
using lineup::ColumnWidths;

using lineup_test::TextInput;

// Collects the output in memory and can be told to fail after a given number of writes.
class StringOutput final : public lineup::BlockOutput {
public:
    void write(const char* data, std::size_t size) override {
        // The count is checked before the append, so a write that fails leaves no bytes in text.
        if (writes_left_ == 0) throw lineup::RunError{"failed", ""};
        --writes_left_;
        text.append(data, size);
    }
    std::string text;
    // The default is too large to run out, so only a test that lowers it sees a failure.
    std::size_t writes_left_ = SIZE_MAX;
};

struct Case {
    const char* name;
    std::string text;
};

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// For each text and setup, one scan of the whole input gives the expected widths and output; every
// chunk size is then run with one thread and with four against them.
TEST(Chunks, MeasureAndPrintAsOneScan) {
    // The fixed seed gives the same text on every run, so a failure can be repeated.
    std::mt19937 random(1224);
    std::string mixed;
    const std::string pieces[] = {"a", "bb", ",", ",", "\n", "\r\n", "\r", "#", "\xC3\xA9", "\xE6\x97\xA5", "\xFF", " "};
    while (mixed.size() < 6000) {
        // About one round in 300 adds a run of 300 to 999 equal characters, longer than a piece of
        // 255 and than the smaller chunks. A run of commas makes as many empty fields.
        if (random() % 300 == 0) mixed += std::string(300 + random() % 700, random() % 2 ? 'w' : ',');
        mixed += pieces[random() % std::size(pieces)];
    }
    const Case cases[] = {
        {"crlf lines", repeated("ab,c\r\n", 40)},
        {"wide characters", repeated("\xE6\x97\xA5\xE6\x9C\xAC,\xC3\xA9\n", 30)},
        {"invalid utf-8 late", repeated("x,\xC3\xA9\n", 30) + "\xC3,\n"},
        {"no final line break", repeated("a,b\n", 20) + "tail,end"},
        {"long lines", std::string(700, 'q') + "\n" + repeated("a,", 300) + "\n" + std::string(600, '\xC3') + "\r\nz\n"},
        {"comments and empty lines", repeated("#c,d\n\na,b\n\r\n#\n", 15)},
        {"line feeds only", std::string(50, '\n')},
        {"mixed", mixed},
    };
    // The limits 255, 3 and 1 go from hardly any cutting to cutting nearly every field.
    const struct {
        std::optional<char> comment;
        Charset charset;
        int max_width;
    } setups[] = {{'#', Charset::utf8, 255}, {std::nullopt, Charset::bytes, 3}, {'\n', Charset::utf8, 1}};
    for (const Case& c : cases) {
        for (const auto& setup : setups) {
            SCOPED_TRACE(std::string(c.name) + (setup.charset == Charset::utf8 ? " utf-8" : " bytes"));
            ColumnWidths expected;
            std::stringbuf whole(c.text);
            lineup::WidthMeter meter(expected, setup.charset, true);
            lineup::scan_pieces(whole, setup.comment, setup.charset, meter);
            lineup::clamp_widths(expected, setup.max_width, 1);
            std::ostringstream expected_out;
            {
                lineup::StreamOutput stream(expected_out);
                lineup::CellWriter writer(stream, expected, setup.max_width, 1, setup.charset);
                std::stringbuf again(c.text);
                lineup::scan_pieces(again, setup.comment, setup.charset, writer);
                writer.finish();
            }
            // Size 1 puts a chunk end after every byte, so inside each multibyte character and
            // each CR LF. At 4096 only the mixed text, of at least 6000 bytes, still needs more
            // than one chunk.
            for (std::uint64_t chunk_size : {1, 2, 7, 64, 4096}) {
                for (unsigned threads : {1u, 4u}) {
                    SCOPED_TRACE("chunks of " + std::to_string(chunk_size) + ", threads " + std::to_string(threads));
                    TextInput input(c.text);
                    lineup::ChunkPlan plan{chunk_size, threads};
                    ColumnWidths widths;
                    bool utf8 = lineup::measure_in_chunks(input, setup.comment, setup.charset, true, widths, plan);
                    EXPECT_EQ(utf8, meter.utf8_so_far());
                    lineup::clamp_widths(widths, setup.max_width, 1);
                    // Stops here on a difference, since the widths are an input to the printing
                    // below and its output would differ as well.
                    ASSERT_EQ(widths, expected);
                    StringOutput out;
                    lineup::print_in_chunks(input, setup.comment, setup.charset, widths, setup.max_width, 1, out, plan);
                    ASSERT_EQ(out.text, expected_out.str());
                }
            }
        }
    }
}

// Three writes succeed and the next throws. The error must reach the caller as a RunError although
// four threads share the work, and the call must return instead of waiting for them forever.
TEST(Chunks, AFailedWriteStopsEveryThread) {
    TextInput input(repeated("abc,de,f\n", 2000));
    StringOutput out;
    out.writes_left_ = 3;
    // The widths that measuring would give: the last is 2 because the line break after f counts as
    // a character.
    ColumnWidths widths{3, 2, 2};
    EXPECT_THROW(lineup::print_in_chunks(input, std::nullopt, Charset::bytes, widths, 255, 1, out, {16, 4}), lineup::RunError);
    // What was written before the failure must begin with the first line, so the blocks come out
    // in input order.
    EXPECT_EQ(out.text.find("abc  de  f\n"), 0u);
}

}  // namespace
