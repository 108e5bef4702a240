#include "lineup/switches.hpp"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>

#include "lineup/run_error.hpp"

namespace lineup {

namespace {

constexpr std::string_view invalid_parameters = " Invalid number of parameters.";
constexpr std::string_view invalid_switch = " Invalid Switch, as in ";
constexpr std::string_view file_open_error = " File Open Error on ";
constexpr std::string_view no_text_file = " No Text File Specified.";

// Both passes read from the start, so the input must be a file that can be rewound.
std::ifstream open_input(std::string_view name) {
    std::string path(name);
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        std::ifstream input(path, std::ios::in | std::ios::binary);
        if (input.is_open() && input.rdbuf()->pubseekoff(0, std::ios::beg, std::ios::in) != -1) return input;
    }
    throw RunError{std::string(file_open_error), path};
}

}  // namespace

std::int16_t decimal_value(std::string_view text) {
    constexpr long lowest = std::numeric_limits<std::int16_t>::min();
    constexpr long highest = std::numeric_limits<std::int16_t>::max();
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos) return 0;
    bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+') ++at;
    long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = std::min(value * 10 + (text[at] - '0'), highest + 1);
    }
    value = negative ? -value : value;
    return static_cast<std::int16_t>(std::clamp(value, lowest, highest));
}

Settings parse_switches(std::span<const std::string_view> args) {
    if (args.empty()) throw RunError{std::string(invalid_parameters), ""};
    Settings settings;
    bool file_named = false;
    for (std::string_view arg : args) {
        if (!arg.starts_with('/')) {
            settings.input = open_input(arg);
            file_named = true;
            continue;
        }
        // The character after the letter is skipped unseen: /m=20 acts as /m:20.
        std::string_view value = arg.size() > 3 ? arg.substr(3) : std::string_view{};
        char letter = arg.size() > 1 ? arg[1] : '\0';
        switch (letter) {
        case 'm': case 'M': settings.max_width = decimal_value(value); break;
        case 's': case 'S': settings.divider = decimal_value(value); break;
        case 'c': case 'C':
            if (value.empty()) settings.comment.reset();
            else settings.comment = value.front();
            break;
        case '?': case 'h': case 'H': throw RunError{"", "", 0};
        default: throw RunError{std::string(invalid_switch), std::string(arg)};
        }
    }
    if (!file_named) throw RunError{std::string(no_text_file), ""};
    return settings;
}

}  // namespace lineup
