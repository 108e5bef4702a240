// LINEUP on arbitrary input with arbitrary switches.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "lineup/chunks.hpp"
#include "lineup/columns.hpp"
#include "lineup/lineup.hpp"
#include "lineup/scanner.hpp"
#include "tests/lineup/text_input.hpp"

namespace {

// The Scanner must measure and print as the plain reading does, piece by piece (with quotes, row by
// row), and so must the reading in chunks, their ends anywhere.
template <bool quotes>
void check_readings(const std::string& text, char comment, lineup::Charset charset, int max_width, const lineup::ChunkPlan& plan) {
    // Serves both passes of the plain reading: with widths given it measures and never touches
    // writer, which may then be null; with widths null it prints, and writer must be set.
    auto plain_reading = [&](std::streambuf& source, lineup::ColumnWidths* widths, lineup::CellWriter* writer) {
        if constexpr (quotes) {
            lineup::for_each_row(source, comment, [&](const lineup::Row& row) {
                if (widths) lineup::measure_row(*widths, row, charset);
                else writer->write_row(row);
            });
        } else {
            lineup::for_each_piece(source, comment, charset, [&](const lineup::Piece& piece) {
                if (widths) lineup::measure_piece(*widths, piece, charset);
                else writer->write_piece(piece);
            });
        }
    };
    // The sink decides what a scan does: a WidthMeter collects widths, a CellWriter prints. Both
    // passes thus go through the same scanning call.
    auto scan = [&](std::streambuf& source, auto& sink) {
        if constexpr (quotes) lineup::scan_rows(source, comment, charset, sink);
        else lineup::scan_pieces(source, comment, charset, sink);
    };
    lineup::ColumnWidths plain, scanned;
    std::stringbuf plain_in(text), scanned_in(text);
    plain_reading(plain_in, &plain, nullptr);
    lineup::WidthMeter meter(scanned, charset, false);
    scan(scanned_in, meter);
    // A trap kills the process in every build, unlike an assert, so the fuzzer keeps the input as
    // a crash. The widths are compared before clamping, since a difference above max_width would
    // vanish once both are cut.
    if (plain != scanned) __builtin_trap();
    // From here on both writers use this one set of clamped widths, so a difference in the printed
    // text can come only from the reading or the writing.
    lineup::clamp_widths(scanned, max_width, 1);
    std::ostringstream plain_out, scanned_out;
    {
        lineup::StreamOutput plain_out_stream(plain_out);
        lineup::CellWriter writer(plain_out_stream, scanned, max_width, 1, charset);
        // Measuring has used up the first buffer, so printing needs a new one that starts at the
        // beginning of the text.
        std::stringbuf again(text);
        plain_reading(again, nullptr, &writer);
        writer.finish();
    }
    {
        lineup::StreamOutput scanned_out_stream(scanned_out);
        lineup::CellWriter writer(scanned_out_stream, scanned, max_width, 1, charset);
        std::stringbuf again(text);
        scan(again, writer);
        // Each writer is finished before its text is compared.
        writer.finish();
    }
    if (plain_out.str() != scanned_out.str()) __builtin_trap();

    lineup_test::TextInput input(text);
    lineup::ColumnWidths chunked;
    lineup::FirstRows first_rows;
    // With quotes, measuring also fills first_rows, which the printing below takes back. Both
    // calls therefore get the same input, comment character, charset and plan.
    if constexpr (quotes) lineup::measure_rows_in_chunks(input, comment, charset, false, chunked, first_rows, plan);
    else lineup::measure_in_chunks(input, comment, charset, false, chunked, plan);
    lineup::clamp_widths(chunked, max_width, 1);
    // The scanned results already agree with the plain reading at this point, so they serve as the
    // reference for the chunks.
    if (chunked != scanned) __builtin_trap();
    std::ostringstream chunked_out;
    lineup::StreamOutput chunked_stream(chunked_out);
    if constexpr (quotes) lineup::print_rows_in_chunks(input, first_rows, comment, charset, chunked, max_width, 1, chunked_stream, plan);
    else lineup::print_in_chunks(input, comment, charset, chunked, max_width, 1, chunked_stream, plan);
    if (chunked_out.str() != scanned_out.str()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Scratch scratch;
    scratch.clear();
    // The order of the draws below is the format of the saved inputs: a draw added, removed or
    // moved gives every existing input another meaning. Numbers are taken from the end of the data
    // and strings from its front.
    FuzzedDataProvider in(data, size);

    std::vector<std::string> args;   // lineup_main takes the arguments without the program name
    const auto count = in.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < count; ++i) {
        switch (in.ConsumeIntegralInRange<int>(0, 4)) {
            // The range runs past both ends of what is sensible, so zero, negative and very large
            // widths reach the switch parsing too.
            case 0: args.push_back("/m:" + std::to_string(in.ConsumeIntegralInRange<int>(-5, 400))); break;
            case 1: args.push_back("/s:" + std::to_string(in.ConsumeIntegralInRange<int>(-5, 300))); break;
            // When the data has run out this yields no byte, and the switch is a bare "/c:".
            case 2: args.push_back("/c:" + in.ConsumeBytesAsString(1)); break;
            case 3: args.push_back("/q"); break;
            default: args.push_back(in.ConsumeRandomLengthString(6)); break;
        }
    }
    // For the check of the Scanner below.
    const auto comment = in.ConsumeIntegral<char>();
    const auto charset = in.ConsumeBool() ? lineup::Charset::utf8 : lineup::Charset::bytes;
    const auto max_width = in.ConsumeIntegralInRange<int>(-1, 260);
    args.push_back("IN.TXT");
    const std::string text = in.ConsumeRemainingBytesAsString();
    // The bare name in the arguments finds this file because Scratch has made its folder the
    // current one.
    scratch.write("IN.TXT", text);

    // The views point into the strings of args, so args must not change from here until
    // lineup_main returns.
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    // Neither the result nor the two texts are looked at; this call is there to bring out crashes.
    lineup::lineup_main(views, out, err);

    // The chunk size is derived from values already drawn, so it costs no input bytes, and lies
    // between 1 and 40 to put chunk ends nearly anywhere. Adding 1 keeps a max_width of -1 from
    // turning into a huge unsigned number. With 10 bytes of text and max_width 3 the sum is 74, 74
    // % 40 is 34, and the chunks are 35 bytes long; the 2 is the number of threads.
    const lineup::ChunkPlan plan{1 + (text.size() * 7 + static_cast<std::size_t>(max_width + 1)) % 40, 2};
    check_readings<false>(text, comment, charset, max_width, plan);
    check_readings<true>(text, comment, charset, max_width, plan);
    return 0;
}
