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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Scratch scratch;
    scratch.clear();
    FuzzedDataProvider in(data, size);

    std::vector<std::string> args;   // lineup_main takes the arguments without the program name
    const auto count = in.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < count; ++i) {
        switch (in.ConsumeIntegralInRange<int>(0, 4)) {
            case 0: args.push_back("/m:" + std::to_string(in.ConsumeIntegralInRange<int>(-5, 400))); break;
            case 1: args.push_back("/s:" + std::to_string(in.ConsumeIntegralInRange<int>(-5, 300))); break;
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
    scratch.write("IN.TXT", text);

    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    lineup::lineup_main(views, out, err);

    // The Scanner must measure and print as the plain reading piece by piece does.
    lineup::ColumnWidths plain, scanned;
    std::stringbuf plain_in(text), scanned_in(text);
    lineup::for_each_piece(plain_in, comment, charset,
                           [&](const lineup::Piece& piece) { lineup::measure_piece(plain, piece, charset); });
    lineup::WidthMeter meter(scanned, charset, false);
    lineup::scan_pieces(scanned_in, comment, charset, meter);
    if (plain != scanned) __builtin_trap();
    lineup::clamp_widths(scanned, max_width, 1);
    std::ostringstream plain_out, scanned_out;
    {
        lineup::StreamOutput plain_out_stream(plain_out);
        lineup::CellWriter writer(plain_out_stream, scanned, max_width, 1, charset);
        std::stringbuf again(text);
        lineup::for_each_piece(again, comment, charset, [&](const lineup::Piece& piece) { writer.write_piece(piece); });
        writer.finish();
    }
    {
        lineup::StreamOutput scanned_out_stream(scanned_out);
        lineup::CellWriter writer(scanned_out_stream, scanned, max_width, 1, charset);
        std::stringbuf again(text);
        lineup::scan_pieces(again, comment, charset, writer);
        writer.finish();
    }
    if (plain_out.str() != scanned_out.str()) __builtin_trap();

    // And so must the reading in chunks, their ends anywhere.
    lineup_test::TextInput input(text);
    lineup::ChunkPlan plan{1 + (text.size() * 7 + static_cast<std::size_t>(max_width + 1)) % 40, 2};
    lineup::ColumnWidths chunked;
    lineup::measure_in_chunks(input, comment, charset, false, chunked, plan);
    lineup::clamp_widths(chunked, max_width, 1);
    if (chunked != scanned) __builtin_trap();
    std::ostringstream chunked_out;
    lineup::StreamOutput chunked_stream(chunked_out);
    lineup::print_in_chunks(input, comment, charset, chunked, max_width, 1, chunked_stream, plan);
    if (chunked_out.str() != scanned_out.str()) __builtin_trap();

    // With quotes, the Scanner must read the rows as the plain reading row by row does, and the
    // chunks as one scan.
    lineup::ColumnWidths plain_rows, scanned_rows;
    std::stringbuf plain_rows_in(text), scanned_rows_in(text);
    lineup::for_each_row(plain_rows_in, comment, [&](const lineup::Row& row) { lineup::measure_row(plain_rows, row, charset); });
    lineup::WidthMeter row_meter(scanned_rows, charset, false);
    lineup::scan_rows(scanned_rows_in, comment, charset, row_meter);
    if (plain_rows != scanned_rows) __builtin_trap();
    lineup::clamp_widths(scanned_rows, max_width, 1);
    std::ostringstream plain_rows_out, scanned_rows_out;
    {
        lineup::StreamOutput plain_rows_stream(plain_rows_out);
        lineup::CellWriter writer(plain_rows_stream, scanned_rows, max_width, 1, charset);
        std::stringbuf again(text);
        lineup::for_each_row(again, comment, [&](const lineup::Row& row) { writer.write_row(row); });
        writer.finish();
    }
    {
        lineup::StreamOutput scanned_rows_stream(scanned_rows_out);
        lineup::CellWriter writer(scanned_rows_stream, scanned_rows, max_width, 1, charset);
        std::stringbuf again(text);
        lineup::scan_rows(again, comment, charset, writer);
        writer.finish();
    }
    if (plain_rows_out.str() != scanned_rows_out.str()) __builtin_trap();
    lineup::ColumnWidths chunked_rows;
    lineup::FirstRows first_rows;
    lineup::measure_rows_in_chunks(input, comment, charset, false, chunked_rows, first_rows, plan);
    lineup::clamp_widths(chunked_rows, max_width, 1);
    if (chunked_rows != scanned_rows) __builtin_trap();
    std::ostringstream chunked_rows_out;
    lineup::StreamOutput chunked_rows_stream(chunked_rows_out);
    lineup::print_rows_in_chunks(input, first_rows, comment, charset, chunked_rows, max_width, 1, chunked_rows_stream, plan);
    if (chunked_rows_out.str() != scanned_rows_out.str()) __builtin_trap();
    return 0;
}
