/*
 * Goes through a text once from left to right and builds a copy fit for the terminal. ASCII bytes
 * are settled one at a time; from 0x80 up, utf8proc decides whether a whole character or a lone
 * byte is taken, so each round moves on by at least one byte.
 */
#include "platform/run_error.hpp"

#include <utf8proc.h>

namespace ringup {

namespace {

// Flipping bit 0x40 gives the sign after the caret: 0x0D becomes ^M, 0x1B becomes ^[ and 0x7F
// becomes ^?.
void add_control(std::string& out, unsigned c) {
    out += '^';
    out += char(c ^ 0x40);
}

}  // namespace

std::string visible(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto u = static_cast<unsigned char>(text[at]);
        if (u < 0x20 || u == 0x7F) {
            add_control(out, u);
            ++at;
            continue;
        }
        if (u < 0x80) {
            out += char(u);
            ++at;
            continue;
        }
        utf8proc_int32_t c = -1;
        const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                        utf8proc_ssize_t(text.size() - at), &c);
        // A byte outside any UTF-8 character stands for itself (a code page 437 name, say).
        const bool character = n > 0;
        const unsigned code = character ? unsigned(c) : u;
        const std::size_t length = character ? std::size_t(n) : 1;
        // U+009B, stored as C2 9B, and a lone byte 9B both have the code 0x9B here, so both come
        // out as M-^[.
        if (code >= 0x80 && code <= 0x9F) {
            out += "M-";
            add_control(out, code - 0x80);
        } else {
            out.append(text, at, length);
        }
        at += length;
    }
    return out;
}

}  // namespace ringup
