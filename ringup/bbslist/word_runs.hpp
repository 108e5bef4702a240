// Field texts trimmed and copied, and text lines tested, eight bytes a step, the byte where a run ends
// found from the word's bits rather than by a loop of a branch a byte: every field of every entry
// goes through these, and a run of plain loops takes a tenth longer or more (bench/README.md,
// "Speed-ups kept"). Each is held to its plain loop at every length and alignment in
// word_runs_test.cpp.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ringup::word_runs {

inline constexpr std::uint64_t ones = 0x0101010101010101u;
inline constexpr std::uint64_t highs = 0x8080808080808080u;
inline constexpr std::uint64_t spaces = ones * ' ';

// The eight bytes from p as one number, the first byte the lowest: the programs are built for
// little-endian processors alone.
static_assert(std::endian::native == std::endian::little);
inline std::uint64_t load8(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline void store8(char* p, std::uint64_t v) { std::memcpy(p, &v, 8); }

// The high bit of each zero byte of the word. Exact for the lowest one: a byte above a zero byte may
// be marked by the borrow, a byte below never is, so the lowest mark is always the first zero.
inline std::uint64_t zero_marks(std::uint64_t v) { return (v - ones) & ~v & highs; }

// n less the spaces at the end of p[0, n).
inline std::size_t without_trailing_spaces(const char* p, std::size_t n) {
    for (; n >= 8; n -= 8) {
        // The last byte of the word that is no space is its highest byte that differs from one.
        if (const std::uint64_t other = load8(p + n - 8) ^ spaces) return n - std::size_t(std::countl_zero(other)) / 8;
    }
    while (n > 0 && p[n - 1] == ' ') --n;
    return n;
}

// Copies src[0, k) to dest and gives k back, k being where the first zero byte of src[0, n) lies (n
// when there is none); dest[k, n) keeps what it held.
inline std::size_t copy_until_zero(char* dest, const char* src, std::size_t n) {
    if (n < 8) {
        std::size_t i = 0;
        for (; i < n && src[i] != '\0'; ++i) dest[i] = src[i];
        return i;
    }
    for (std::size_t i = 0;; i += 8) {
        // The last word overlaps bytes already copied, which hold no zero.
        const std::size_t at = i + 8 <= n ? i : n - 8;
        const std::uint64_t v = load8(src + at);
        if (const std::uint64_t marks = zero_marks(v)) {
            // The word's bytes before the zero over what dest holds.
            const std::size_t k = std::size_t(std::countr_zero(marks)) / 8;
            const std::uint64_t before = k == 0 ? 0 : ~std::uint64_t(0) >> (64 - 8 * k);
            store8(dest + at, (v & before) | (load8(dest + at) & ~before));
            return at + k;
        }
        store8(dest + at, v);
        if (at + 8 == n) return n;
    }
}

// What a text line holds: whether it is plain text (no control character but the tab, no DEL),
// whether it is ASCII, and where its last tab ends.
struct LineBytes {
    bool plain = true, ascii = true;
    std::size_t tabs_end = 0;  // one past the last tab; 0 for none
};

inline LineBytes line_bytes(std::string_view line) {
    // Each mark below is exact for its byte: no carry crosses from one byte to the next.
    const auto zero_bytes = [](std::uint64_t x) { return ~(((x & ~highs) + ~highs) | x) & highs; };
    std::uint64_t control = 0, high = 0;
    std::size_t tabs_end = 0, i = 0;
    const auto add = [&](std::size_t at) {
        const std::uint64_t v = load8(line.data() + at);
        const std::uint64_t below_blank = ~((v & ~highs) + ones * (0x80 - 0x20)) & ~v & highs;
        const std::uint64_t tabs = zero_bytes(v ^ ones * '\t');
        control |= (below_blank & ~tabs) | zero_bytes(v ^ ones * 0x7F);
        high |= v & highs;
        if (tabs != 0) tabs_end = at + 8 - std::size_t(std::countl_zero(tabs)) / 8;
    };
    for (; i + 8 <= line.size(); i += 8) add(i);
    // The last word overlaps bytes already seen, which changes nothing.
    if (i > 0 && i < line.size()) {
        add(line.size() - 8);
        i = line.size();
    }
    LineBytes bytes{control == 0, high == 0, tabs_end};
    for (; i < line.size(); ++i) {
        const auto u = static_cast<unsigned char>(line[i]);
        if ((u < 0x20 && u != '\t') || u == 0x7F) bytes.plain = false;
        if (u >= 0x80) bytes.ascii = false;
        if (u == '\t') bytes.tabs_end = i + 1;
    }
    return bytes;
}

}  // namespace ringup::word_runs
