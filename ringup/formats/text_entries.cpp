/*
 * Helpers that clean, convert and parse short texts; each returns its result, and only older_lines
 * loops over the run's input, until read_directory_line has no more.
 */
#include "formats/text_entries.hpp"

#include "bbslist/charset.hpp"
#include "engine/run.hpp"

namespace ringup::formats {

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Without this exit, text of blanks alone would make substr throw, since npos is past its end.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

std::string in_file_charset(Run& run, std::string_view list_text) {
    if (is_ascii(list_text) || !run.list.utf8()) return std::string(list_text);
    std::string utf8;
    append_cp437_as_utf8(list_text, utf8);
    return utf8;
}

std::string older_lines(Run& run) {
    std::string older, line;
    while (read_directory_line(run, line)) {
        older += line;
        older += '\n';
    }
    return older;
}

std::string named_board(std::string_view name, std::string_view what) {
    std::string out = "[";
    out += name;
    out += ']';
    if (!what.empty()) {
        out += ' ';
        out += what;
    }
    return out;
}

std::optional<std::uint16_t> port_number(std::string_view text) {
    // Five digits at most keep value within 99999, so it cannot overflow; leading zeros count, so
    // 00080 gives 80 and 000080 nothing.
    if (text.empty() || text.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + unsigned(c - '0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
    return std::uint16_t(value);
}

}  // namespace ringup::formats
