#include "lineup/text_width.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <utf8proc.h>

namespace lineup {

namespace {

// One character at the start of a non-empty text: its length in bytes and its width. A byte that
// starts no valid character stands for itself, one byte and one column wide.
struct Character {
    std::size_t bytes;
    int columns;
    bool valid;
};

Character first_character(std::string_view text) {
    auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80) return {1, 1, true};
    utf8proc_int32_t code_point = 0;
    auto used = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                 static_cast<utf8proc_ssize_t>(std::min<std::size_t>(text.size(), 4)), &code_point);
    if (used <= 0) return {1, 1, false};
    return {static_cast<std::size_t>(used), utf8proc_charwidth(code_point), true};
}

}  // namespace

bool is_ascii(std::string_view text) {
    // Eight bytes a step: any high bit in the word means a byte above 0x7F.
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; at < text.size(); ++at) {
        if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
    }
    return true;
}

bool is_valid_utf8(std::string_view text) {
    if (is_ascii(text)) return true;
    while (!text.empty()) {
        Character c = first_character(text);
        if (!c.valid) return false;
        text.remove_prefix(c.bytes);
    }
    return true;
}

std::size_t display_width(std::string_view text, Charset charset) {
    if (charset == Charset::bytes || is_ascii(text)) return text.size();
    std::size_t columns = 0;
    while (!text.empty()) {
        Character c = first_character(text);
        columns += static_cast<std::size_t>(c.columns);
        text.remove_prefix(c.bytes);
    }
    return columns;
}

Cut cut_to_width(std::string_view text, std::size_t max_columns, Charset charset) {
    if (charset == Charset::bytes || is_ascii(text)) {
        std::size_t kept = std::min(text.size(), max_columns);
        return {kept, kept};
    }
    Cut cut{0, 0};
    while (cut.bytes < text.size()) {
        // A combining mark is no wider than nothing, so it stays with the character before it.
        Character c = first_character(text.substr(cut.bytes));
        if (cut.columns + static_cast<std::size_t>(c.columns) > max_columns) break;
        cut.bytes += c.bytes;
        cut.columns += static_cast<std::size_t>(c.columns);
    }
    return cut;
}

}  // namespace lineup
