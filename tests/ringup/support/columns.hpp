// Test support: BBS list lines written by column, so a format line and its entries line up by construction.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace ringup::test {

// Each text at its column, spaces in between; a later text may overwrite an earlier one.
inline std::string at_columns(std::initializer_list<std::pair<std::size_t, std::string_view>> parts) {
    std::string line;
    for (const auto& [column, text] : parts) {
        if (line.size() < column + text.size()) line.resize(column + text.size(), ' ');
        line.replace(column, text.size(), text);
    }
    return line;
}

// A line as an export appends it: the text, blanks up to `width` characters, the line end.
inline std::string appended_line(std::string_view text, std::size_t width) {
    std::string line(text);
    if (line.size() < width) line.resize(width, ' ');
    return line + "\n";
}

}  // namespace ringup::test
