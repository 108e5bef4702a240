// The reading in chunks against one scan of the whole input: chunk ends anywhere (inside a
// character, between a CR and its LF, in a line longer than a chunk, with quotes inside a quoted
// field, between two quotes of a pair) must change no width and no byte of the output.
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

struct Choice {
    std::optional<char> comment;
    Charset charset;
    int max_width;
};

struct Scanned {
    ColumnWidths widths;
    std::string out;
    bool utf8;
};

// What one scan of the whole input measures and prints (with quotes, of its rows).
Scanned one_scan(const std::string& text, const Choice& setup, bool quotes = false) {
    auto scan = [&](std::streambuf& source, auto& sink) {
        if (quotes) lineup::scan_rows(source, setup.comment, setup.charset, sink);
        else lineup::scan_pieces(source, setup.comment, setup.charset, sink);
    };
    Scanned expected;
    std::stringbuf whole(text);
    lineup::WidthMeter meter(expected.widths, setup.charset, true);
    scan(whole, meter);
    expected.utf8 = meter.utf8_so_far();
    lineup::clamp_widths(expected.widths, setup.max_width, 1);
    std::ostringstream out;
    lineup::StreamOutput stream(out);
    lineup::CellWriter writer(stream, expected.widths, setup.max_width, 1, setup.charset);
    std::stringbuf again(text);
    scan(again, writer);
    writer.finish();
    expected.out = out.str();
    return expected;
}

// The same in chunks.
void expect_as_one_scan(const std::string& text, const Choice& setup, const Scanned& expected, const lineup::ChunkPlan& plan,
                        bool quotes = false) {
    TextInput input(text);
    ColumnWidths widths;
    lineup::FirstRows first_rows;
    bool utf8 = quotes ? lineup::measure_rows_in_chunks(input, setup.comment, setup.charset, true, widths, first_rows, plan)
                       : lineup::measure_in_chunks(input, setup.comment, setup.charset, true, widths, plan);
    EXPECT_EQ(utf8, expected.utf8);
    lineup::clamp_widths(widths, setup.max_width, 1);
    ASSERT_EQ(widths, expected.widths);
    StringOutput out;
    if (quotes) lineup::print_rows_in_chunks(input, first_rows, setup.comment, setup.charset, widths, setup.max_width, 1, out, plan);
    else lineup::print_in_chunks(input, setup.comment, setup.charset, widths, setup.max_width, 1, out, plan);
    ASSERT_EQ(out.text, expected.out);
}

TEST(Chunks, MeasureAndPrintAsOneScan) {
    std::mt19937 random(1224);
    std::string mixed;
    const std::string pieces[] = {"a", "bb", ",", ",", "\n", "\r\n", "\r", "#", "\xC3\xA9", "\xE6\x97\xA5", "\xFF", " "};
    while (mixed.size() < 6000) {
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
    const Choice setups[] = {{'#', Charset::utf8, 255}, {std::nullopt, Charset::bytes, 3}, {'\n', Charset::utf8, 1}};
    for (const Case& c : cases) {
        for (const auto& setup : setups) {
            SCOPED_TRACE(std::string(c.name) + (setup.charset == Charset::utf8 ? " utf-8" : " bytes"));
            const Scanned expected = one_scan(c.text, setup);
            for (std::uint64_t chunk_size : {1, 2, 7, 64, 4096}) {
                for (unsigned threads : {1u, 4u}) {
                    SCOPED_TRACE("chunks of " + std::to_string(chunk_size) + ", threads " + std::to_string(threads));
                    expect_as_one_scan(c.text, setup, expected, {chunk_size, threads});
                }
            }
        }
    }
}

// Lines longer than a chunk and than a read of the Scanner: the chunks that start inside one hold
// no line, and the chunk it starts in reads on to its end.
TEST(Chunks, LinesLongerThanAChunkAndARead) {
    const std::string text = "a," + std::string(600'000, 'w') + ",b\n" + repeated("c,d\n", 100'000) +
                             std::string(300'000, '\xC3') + "\r\n#" + std::string(400'000, 'x') + "\nlast,e";
    const Choice setups[] = {{'#', Charset::utf8, 255}, {std::nullopt, Charset::bytes, 3}};
    for (const auto& setup : setups) {
        SCOPED_TRACE(setup.charset == Charset::utf8 ? "utf-8" : "bytes");
        const Scanned expected = one_scan(text, setup);
        for (std::uint64_t chunk_size : {std::uint64_t{4096}, lineup::ChunkPlan{}.size}) {
            SCOPED_TRACE("chunks of " + std::to_string(chunk_size));
            expect_as_one_scan(text, setup, expected, {chunk_size, 4});
        }
    }
}

// Rows with quotes, whose chunks may start inside a quoted field: every chunk end, each chunk's
// both ways of reading and the ones read again when the first way ran past its reach.
TEST(Chunks, RowsMeasureAndPrintAsOneScan) {
    std::mt19937 random(4180);
    std::string mixed;
    const std::string pieces[] = {"a", "bb", ",", ",", "\n", "\r\n", "\r", "#", "\xC3\xA9", "\xFF", " ",
                                  "\"", "\"", "\"\"", "\",\"", "\"\n", "\n\""};
    while (mixed.size() < 6000) mixed += pieces[random() % std::size(pieces)];
    // Rows as a program writes them, a quoted line break in one of them now and then.
    std::string rows;
    for (int row = 0; row < 300; ++row) {
        rows += std::to_string(row) + ",\"name, " + std::string(random() % 20, 'n') + "\"";
        if (random() % 3 == 0) rows += ",\"said \"\"so\"\"\n" + std::string(random() % 30, 't') + "\"";
        rows += random() % 2 ? "\n" : "\r\n";
    }
    const Case cases[] = {
        {"mixed", mixed},
        {"rows", rows},
        {"quoted fields longer than a chunk", "a,\"" + repeated("w\n,", 3000) + "\",b\n" + repeated("c,\"d\"\n", 500)},
        {"a quote that the first way takes for an opening one", "\"x\n\",y\n" + repeated("plain,row\n", 2000)},
        {"quoted comments", repeated("#\"c\n\",d\n\"e\n#\"\n", 100)},
        {"unclosed quote", repeated("p,q\n", 100) + "\"" + repeated("r\n", 1000)},
    };
    const Choice setups[] = {{'#', Charset::utf8, 255}, {std::nullopt, Charset::bytes, 3}, {'"', Charset::utf8, 2}};
    for (const Case& c : cases) {
        for (const auto& setup : setups) {
            SCOPED_TRACE(std::string(c.name) + (setup.charset == Charset::utf8 ? " utf-8" : " bytes"));
            const Scanned expected = one_scan(c.text, setup, true);
            for (std::uint64_t chunk_size : {1, 2, 3, 7, 64, 700, 4096}) {
                for (unsigned threads : {1u, 4u}) {
                    SCOPED_TRACE("chunks of " + std::to_string(chunk_size) + ", threads " + std::to_string(threads));
                    expect_as_one_scan(c.text, setup, expected, {chunk_size, threads}, true);
                }
            }
        }
    }
}

// The reading from inside quotes against the Scanner's: from every line feed that stands inside
// quotes, the next row starts where the Scanner's row that holds that line feed ends.
TEST(Chunks, FirstRowInQuotesWhereTheScannerEndsTheRow) {
    std::mt19937 random(1224);
    const std::string pieces[] = {"a", ",", ",", "\n", "\r\n", "\"", "\"", "\"\"", "\",\"", " \"", "x\"y"};
    for (int round = 0; round < 30; ++round) {
        std::string text;
        while (text.size() < 2000) text += pieces[random() % std::size(pieces)];
        TextInput input(text);
        std::size_t inside = 0;
        for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', lf + 1)) {
            struct Nothing {
                void cell(std::size_t, std::string_view, bool) {}
                void last(std::size_t, std::string_view, bool, std::string_view) {}
            } sink;
            std::stringbuf source(text);
            lineup::Scanner<Nothing, lineup::StreamSource, true> scanner({source}, std::nullopt, Charset::bytes, sink, lf);
            scanner.run();
            const std::uint64_t row_end = scanner.stopped_at();
            if (row_end == lf + 1) continue;   // the line feed ended a row
            ++inside;
            for (std::uint64_t end : {std::uint64_t(text.size()), lf + 1 + random() % 50, lineup::to_the_end}) {
                SCOPED_TRACE("round " + std::to_string(round) + ", line feed at " + std::to_string(lf) + ", end " + std::to_string(end));
                std::optional<std::uint64_t> got = lineup::first_row_in_quotes(input, lf + 1, end);
                // At the end of the input a row that starts there and one that never ends are alike.
                if (row_end == text.size() && got == row_end) continue;
                std::optional<std::uint64_t> expected;
                if (row_end < std::min<std::uint64_t>(end, text.size())) expected = row_end;
                ASSERT_EQ(got, expected);
            }
        }
        EXPECT_GT(inside, 0u);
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
