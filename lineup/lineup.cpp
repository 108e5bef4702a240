#include "lineup/lineup.hpp"

#include <string>

#include "lineup/chunks.hpp"
#include "lineup/columns.hpp"
#include "lineup/run_error.hpp"
#include "lineup/switches.hpp"

namespace lineup {

namespace {

constexpr std::string_view banner =
    " LINEUP 1.0 - Comma Separated to Column Text, free to use and to pass on.\n"
    " Portable edition for any system with a C++ compiler.\n";

constexpr std::string_view usage_text =
    "\n"
    " format : LINEUP comma-filename [/m:15 /s:1]\n"
    "\n"
    " Converts a comma separated file to a columnar text.\n"
    "  /m:nn option for maximum column width. /s:n  for column divider spaces.\n"
    "  /c:c  comment character to ignore when first.\n"
    " Output is to STDOUT, which may be redirected.\n"
    " Example :   lineup list.txt > newlist.txt\n"
    "\n"
    " Questions and reports go to the LINEUP maintainers.\n";

constexpr std::string_view normal_completion = " Normal completion.";

// The first pass; false when the input turned out to hold a byte that is no UTF-8.
bool measure(Settings& settings, Charset charset, bool check_utf8, ColumnWidths& widths, FirstRows& first_rows) {
    RandomAccess& input = settings.input->random_access();
    if (settings.quotes) return measure_rows_in_chunks(input, settings.comment, charset, check_utf8, widths, first_rows);
    return measure_in_chunks(input, settings.comment, charset, check_utf8, widths);
}

void convert(Settings& settings, std::ostream& out, std::ostream& err) {
    InputFile& input = *settings.input;
    input.make_rereadable();
    // Without /u: the input is UTF-8 until a byte says otherwise; then it is measured again in bytes.
    Charset charset = settings.charset.value_or(Charset::utf8);
    ColumnWidths widths;
    FirstRows first_rows;
    if (!measure(settings, charset, !settings.charset, widths, first_rows)) {
        charset = Charset::bytes;
        widths.clear();
        first_rows = {};
        measure(settings, charset, false, widths, first_rows);
    }

    // Each message composed first: standard error writes each piece at once, and a line written in
    // pieces can be cut by another program's output.
    err << " There are " + std::to_string(widths.size()) + " fields.\n";
    long long total = clamp_widths(widths, settings.max_width, settings.divider);
    err << " The maximum line length is " + std::to_string(total) + " characters.\n";

    // The second pass reads as the first did, so the two agree on every line.
    StreamOutput stream(out);
    if (settings.quotes) {
        print_rows_in_chunks(input.random_access(), first_rows, settings.comment, charset, widths, settings.max_width,
                             settings.divider, stream);
    } else {
        print_in_chunks(input.random_access(), settings.comment, charset, widths, settings.max_width, settings.divider, stream);
    }
    stream.finish();
}

}  // namespace

int lineup_main(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    err << banner;
    int status = 0;
    try {
        Settings settings = parse_switches(args);
        convert(settings, out, err);
        err << std::string(normal_completion) + '\n';
    } catch (const RunError& e) {
        std::string text = e.message + e.argument;
        if (!e.reason.empty()) text += "\n " + e.reason;
        if (e.usage_after) text += usage_text;
        // A closed pipe ends the run with nothing to say.
        if (!text.empty()) err << text + '\n';
        status = e.status;
    }
    return status;
}

}  // namespace lineup
