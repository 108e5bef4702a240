#include "lineup/switches.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "lineup/run_error.hpp"

namespace lineup {

namespace {

constexpr std::string_view invalid_parameters = " Invalid number of parameters.";
constexpr std::string_view invalid_switch = " Invalid Switch, as in ";
constexpr std::string_view no_text_file = " No Text File Specified.";
// How the messages name standard input when no argument names it.
constexpr std::string_view standard_input_name = "STDIN";

std::size_t number_start(std::string_view text) {
    // Empty or all-blank text makes the search return npos; the minimum turns that into the text's
    // size, so callers can compare and index with it.
    std::size_t at = std::min(text.find_first_not_of(" \t"), text.size());
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    return at;
}

// Today's paths begin with "/" too: one that exists is a file, whatever switch it looks like, and so
// is one with a second "/" before any ":", which no switch has: a mistyped /home/... must get the
// open message, not pass for a switch.
bool names_a_path(std::string_view arg) {
#ifdef _WIN32
    (void)arg;
    return false;
#else
    std::size_t slash = arg.find('/', 1);
    return (slash != std::string_view::npos && slash < arg.find(':')) || path_exists(arg);
#endif
}

[[noreturn]] void invalid(std::string_view arg) { throw RunError{std::string(invalid_switch), std::string(arg)}; }

}  // namespace

std::int16_t decimal_value(std::string_view text) {
    constexpr long lowest = std::numeric_limits<std::int16_t>::min();
    constexpr long highest = std::numeric_limits<std::int16_t>::max();
    std::size_t at = number_start(text);
    // number_start has already stepped over a sign, so the sign is the character just before the
    // digits: in " -5" the digits start at 2 and text[1] is '-'.
    bool negative = at > 0 && text[at - 1] == '-';
    long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // The cap keeps a long row of digits from overflowing. It lies one above the highest value
        // so that -32768 can still be reached: "99999" stops at 32768 and is clamped to 32767,
        // "-99999" gives -32768.
        value = std::min(value * 10 + (text[at] - '0'), highest + 1);
    }
    value = negative ? -value : value;
    return static_cast<std::int16_t>(std::clamp(value, lowest, highest));
}

bool holds_number(std::string_view text) {
    std::size_t at = number_start(text);
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

Settings parse_switches(std::span<const std::string_view> args) {
    if (args.empty() && standard_input_is_terminal()) throw RunError{std::string(invalid_parameters), ""};
    Settings settings;
    bool names_only = false;   // after "--"
    for (std::string_view arg : args) {
        if (!names_only) {
            if (arg == "--") {
                names_only = true;
                continue;
            }
            if (arg == "-") {
                settings.input = InputFile::standard_input(arg);
                continue;
            }
            // --help and its kind are answered before the run; every other such option is unknown.
            if (arg.starts_with('-')) invalid(arg);
        }
        if (names_only || !arg.starts_with('/') || names_a_path(arg)) {
            settings.input = InputFile::open(arg);
            continue;
        }
        // The character after the letter is skipped unseen: /m=20 acts as /m:20.
        std::string_view value = arg.size() > 3 ? arg.substr(3) : std::string_view{};
        char letter = arg.size() > 1 ? arg[1] : '\0';
        switch (letter) {
        case 'm': case 'M':
            if (!holds_number(value) || decimal_value(value) < 1) invalid(arg);
            settings.max_width = decimal_value(value);
            break;
        case 's': case 'S':
            if (!holds_number(value) || decimal_value(value) < 0) invalid(arg);
            settings.divider = decimal_value(value);
            break;
        case 'c': case 'C':
            if (value.empty()) settings.comment.reset();
            else settings.comment = value.front();
            break;
        case 'q': case 'Q':
            if (arg.size() > 2) invalid(arg);
            settings.quotes = true;
            break;
        case 'u': case 'U':
            if (value == "8") settings.charset = Charset::utf8;
            else if (value == "437") settings.charset = Charset::bytes;
            else invalid(arg);
            break;
        case '?': case 'h': case 'H': throw RunError{"", "", 0};
        default: invalid(arg);
        }
    }
    if (!settings.input) {
        // A pipe or a redirected file with nothing named: the input is standard input.
        if (standard_input_is_terminal()) throw RunError{std::string(no_text_file), ""};
        settings.input = InputFile::standard_input(standard_input_name);
    }
    return settings;
}

}  // namespace lineup
