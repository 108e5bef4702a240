#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "lineup/input_file.hpp"
#include "lineup/text_width.hpp"

namespace lineup {

struct Settings {
    std::int16_t max_width = 255;
    std::int16_t divider = 1;
    // A byte ordinary text does not hold, so by default no line is a comment.
    std::optional<char> comment = static_cast<char>(0xFD);
    bool quotes = false;               // /q: fields in double quotes as RFC 4180 has them
    std::optional<Charset> charset;    // /u:; without it, UTF-8 when the whole input is
    std::optional<InputFile> input;    // the last file named, opened as it was met
};

// Leading blanks and tabs, an optional sign, then digits; no digits gives 0.
// Values beyond 16 bits stop at the nearest end of the range.
std::int16_t decimal_value(std::string_view text);

// Whether the text holds a number as decimal_value reads one: a digit after the blanks and the sign.
bool holds_number(std::string_view text);

// Handles the arguments in order; the first that fails throws a RunError.
Settings parse_switches(std::span<const std::string_view> args);

}  // namespace lineup
