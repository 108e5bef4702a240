// The reading of a file in chunks, on several threads: chunk k holds the lines that start in its
// stretch of bytes [k * size, (k + 1) * size). A line is scanned the same wherever it starts, so
// the chunks measure what one scan would, and print it in the same bytes, handed on in chunk order.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "lineup/columns.hpp"
#include "lineup/input_file.hpp"
#include "lineup/scanner.hpp"

namespace lineup {

struct ChunkPlan {
    // A chunk and the little past it that ends its last line fit in one read of the Scanner.
    std::uint64_t size = scan_block_size - 16 * 1024;
    unsigned threads = default_threads();

    static unsigned default_threads();
};

// The first pass: widths as one scan would find them; false when a field held a byte that is no
// UTF-8 (only looked for when check_utf8 is set).
bool measure_in_chunks(RandomAccess& input, std::optional<char> comment, Charset charset, bool check_utf8,
                       ColumnWidths& widths, const ChunkPlan& plan = {});

// The second pass, into out in the order of the file. A write that fails ends it with its RunError.
void print_in_chunks(RandomAccess& input, std::optional<char> comment, Charset charset, const ColumnWidths& widths,
                     int max_width, int divider, BlockOutput& out, const ChunkPlan& plan = {});

// With /q a line feed may stand inside quotes, so a chunk's first row need not start past its first
// line feed. The first pass tells the second where it starts in the chunks where it does not
// (nothing for a chunk in which no row starts), and how many chunks it read.
struct FirstRows {
    std::map<std::uint64_t, std::optional<std::uint64_t>> starts;
    std::uint64_t chunks = 0;
};

// Where the first row starts if the line feed before from stands inside quotes; nothing when no
// row starts before end. Exposed for its test.
std::optional<std::uint64_t> first_row_in_quotes(RandomAccess& input, std::uint64_t from, std::uint64_t end);

// The two passes with /q, as one scan of the rows would measure and print.
bool measure_rows_in_chunks(RandomAccess& input, std::optional<char> comment, Charset charset, bool check_utf8,
                            ColumnWidths& widths, FirstRows& first_rows, const ChunkPlan& plan = {});
void print_rows_in_chunks(RandomAccess& input, const FirstRows& first_rows, std::optional<char> comment, Charset charset,
                          const ColumnWidths& widths, int max_width, int divider, BlockOutput& out, const ChunkPlan& plan = {});

}  // namespace lineup
