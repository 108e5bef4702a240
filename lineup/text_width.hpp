// How wide a text shows: one column a byte in code page 437, display columns in UTF-8.
#pragma once

#include <cstddef>
#include <string_view>

namespace lineup {

enum class Charset { bytes, utf8 };

bool is_ascii(std::string_view text);

// Whole characters only: false for a byte that starts no character, a character cut short, an
// overlong form or a surrogate.
bool is_valid_utf8(std::string_view text);

// A character one column, an East Asian wide character two, a combining mark none. A byte that
// starts no valid character counts as one column, as it would in bytes.
std::size_t display_width(std::string_view text, Charset charset);

struct Cut {
    std::size_t bytes;     // how much of the text is kept
    std::size_t columns;   // how wide that shows
};

// The longest start of the text that shows in at most max_columns, never ending inside a
// character nor before the combining marks of its last character.
Cut cut_to_width(std::string_view text, std::size_t max_columns, Charset charset);

}  // namespace lineup
