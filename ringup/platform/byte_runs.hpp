// Runs of bytes searched, copied, filled and trimmed eight at a time: every field of every entry goes
// through these, and a library call per field costs more than the field's bytes do.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Inlined wherever they are used, whatever the compiler would weigh: a call costs more than a field.
#if defined(__GNUC__)
#define RINGUP_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define RINGUP_ALWAYS_INLINE inline
#endif
// Kept out of line: a rare path whose frame (a buffer, its guard, the registers it saves) the
// usual path should not pay for.
#if defined(__GNUC__)
#define RINGUP_NEVER_INLINE [[gnu::noinline]]
#elif defined(_MSC_VER)
#define RINGUP_NEVER_INLINE __declspec(noinline)
#else
#define RINGUP_NEVER_INLINE
#endif

namespace ringup::byte_runs {

inline constexpr std::uint64_t ones = 0x0101010101010101u;
inline constexpr std::uint64_t highs = 0x8080808080808080u;
inline constexpr std::uint64_t spaces = ones * ' ';
inline constexpr bool by_word = std::endian::native == std::endian::little;

inline std::uint64_t load8(const void* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline std::uint32_t load4(const void* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The high bit of each zero byte of the word. Exact for the lowest one: a byte above a zero byte may
// be marked by the borrow, a byte below never is, so the lowest mark is always the first zero.
inline std::uint64_t zero_marks(std::uint64_t v) { return (v - ones) & ~v & highs; }

// The marks of the bytes equal to 0, CR or LF: what ends a text on its way into a list line.
struct TextEnd {
    static bool is(char c) { return c == '\0' || c == '\r' || c == '\n'; }
    static std::uint64_t marks(std::uint64_t v) {
        // All three lie below 14: a word without such a byte, the usual one, is passed in one test.
        if (((v - ones * 14) & ~v & highs) == 0) return 0;
        return zero_marks(v) | zero_marks(v ^ (ones * '\r')) | zero_marks(v ^ (ones * '\n'));
    }
#if defined(__SSE2__)
    static unsigned block_marks(__m128i v) {  // a bit for each of the 16 bytes
        const __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_setzero_si128()), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                                       _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
        return unsigned(_mm_movemask_epi8(m));
    }
#endif
};
struct Zero {
    static bool is(char c) { return c == '\0'; }
    static std::uint64_t marks(std::uint64_t v) { return zero_marks(v); }
#if defined(__SSE2__)
    static unsigned block_marks(__m128i v) { return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))); }
#endif
};

// Where the first byte that Match stands for lies in p[0, n), or n when there is none.
template <class Match>
RINGUP_ALWAYS_INLINE std::size_t find(const char* p, std::size_t n) {
    if constexpr (by_word) {
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8)
            if (const std::uint64_t m = Match::marks(load8(p + i))) return i + std::size_t(std::countr_zero(m)) / 8;
        if (i == n) return n;
        // The last eight bytes overlap those already searched, which hold no mark.
        if (n >= 8) {
            const std::uint64_t m = Match::marks(load8(p + n - 8));
            return m ? n - 8 + std::size_t(std::countr_zero(m)) / 8 : n;
        }
        if (n >= 4) {
            if (const std::uint64_t m = Match::marks(load4(p)) & 0x80808080u) return std::size_t(std::countr_zero(m)) / 8;
            const std::uint64_t m = Match::marks(load4(p + n - 4)) & 0x80808080u;
            return m ? n - 4 + std::size_t(std::countr_zero(m)) / 8 : n;
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (Match::is(p[i])) return i;
    return n;
}

// As find, for a Match with block_marks: a run of 8 to 16 bytes, the usual field, in one test of
// its first and last eight bytes.
template <class Match>
RINGUP_ALWAYS_INLINE std::size_t find_short(const char* p, std::size_t n) {
#if defined(__SSE2__)
    if (n >= 8 && n <= 16) {
        const unsigned m = Match::block_marks(_mm_set_epi64x(std::int64_t(load8(p + n - 8)), std::int64_t(load8(p))));
        if (m & 0xFFu) return std::size_t(std::countr_zero(m));
        // The last eight overlap the first eight, which hold no mark.
        return m ? n - 8 + std::size_t(std::countr_zero(m >> 8)) : n;
    }
#endif
    return find<Match>(p, n);
}

// n bytes from src to dest (the two apart), whole words and one overlapping word at the end.
RINGUP_ALWAYS_INLINE void copy(void* dest, const void* src, std::size_t n) {
    auto* d = static_cast<unsigned char*>(dest);
    const auto* s = static_cast<const unsigned char*>(src);
    if (n >= 8) {
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) std::memcpy(d + i, s + i, 8);
        if (i < n) std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) d[i] = s[i];
    }
}

// Copies src[0, k) to dest, where k is where the first byte that Match stands for lies in src[0, n)
// (n when there is none), and gives k back; dest from k on is left as it was. One pass: each word is
// searched and written as it is read.
// Inlined where n is only known to be at most a slot's size, g++ 12 takes the block stores for writes
// past the slot: they are never reached with n below 16.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
template <class Match>
RINGUP_ALWAYS_INLINE std::size_t copy_until(void* dest, const char* src, std::size_t n) {
    auto* d = static_cast<char*>(dest);
    const auto upto = [&](std::size_t from, std::size_t k) {
        for (std::size_t i = from; i < k; ++i) d[i] = src[i];
        return k;
    };
#if defined(__SSE2__)
    if (n >= 16) {
        const auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        const auto store = [](char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
        // The block that holds the first mark: its bytes before the mark over what dest holds, all 16
        // written back, so that no byte from the mark on changes.
        const auto blend = [&](std::size_t at, __m128i v, unsigned marks) {
            const unsigned k = unsigned(std::countr_zero(marks));
            const __m128i place = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            const __m128i before = _mm_cmpgt_epi8(_mm_set1_epi8(char(k)), place);
            store(d + at, _mm_or_si128(_mm_and_si128(before, v), _mm_andnot_si128(before, load(d + at))));
            return at + k;
        };
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            const __m128i v = load(src + i);
            if (const unsigned m = Match::block_marks(v)) return blend(i, v, m);
            store(d + i, v);
        }
        if (i == n) return n;
        // The last block overlaps bytes already searched, which hold no mark.
        const __m128i v = load(src + n - 16);
        if (const unsigned m = Match::block_marks(v)) return blend(n - 16, v, m);
        store(d + n - 16, v);
        return n;
    }
#endif
    if constexpr (by_word) {
        // The word that holds the first mark: its bytes before the mark over what dest holds.
        const auto blend_word = [&](std::size_t at, std::uint64_t v, std::uint64_t marks) {
            const unsigned k = unsigned(std::countr_zero(marks)) / 8;
            const std::uint64_t before = k == 0 ? 0 : ~std::uint64_t(0) >> (64 - 8 * k);
            const std::uint64_t merged = (v & before) | (load8(d + at) & ~before);
            std::memcpy(d + at, &merged, 8);
            return at + k;
        };
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            const std::uint64_t v = load8(src + i);
            if (const std::uint64_t m = Match::marks(v)) return blend_word(i, v, m);
            std::memcpy(d + i, &v, 8);
        }
        if (i == n) return n;
        // The last word overlaps bytes already searched, which hold no mark.
        if (n >= 8) {
            const std::uint64_t v = load8(src + n - 8);
            if (const std::uint64_t m = Match::marks(v)) return blend_word(n - 8, v, m);
            std::memcpy(d + n - 8, &v, 8);
            return n;
        }
        if (n >= 4) {
            const std::uint32_t head = load4(src), tail = load4(src + n - 4);
            if (const std::uint64_t m = Match::marks(head) & 0x80808080u) return upto(0, std::size_t(std::countr_zero(m)) / 8);
            if (const std::uint64_t m = Match::marks(tail) & 0x80808080u) return upto(0, n - 4 + std::size_t(std::countr_zero(m)) / 8);
            std::memcpy(d, &head, 4);
            std::memcpy(d + n - 4, &tail, 4);
            return n;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (Match::is(src[i])) return i;
        d[i] = src[i];
    }
    return n;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// n bytes of `value`, as copy writes them.
// Inlined where n is only known to be at most a record's size, g++ 12 at -O3 takes the last word's
// copy for a write before the record's start: it is never reached with n below 8.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
RINGUP_ALWAYS_INLINE void fill(void* dest, unsigned char value, std::size_t n) {
    auto* d = static_cast<unsigned char*>(dest);
    const std::uint64_t v = ones * value;
    if (n >= 8) {
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) std::memcpy(d + i, &v, 8);
        if (i < n) std::memcpy(d + n - 8, &v, 8);
    } else if (n >= 4) {
        std::memcpy(d, &v, 4);
        std::memcpy(d + n - 4, &v, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) d[i] = value;
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// n less the spaces at the end of p[0, n).
RINGUP_ALWAYS_INLINE std::size_t without_trailing_spaces(const char* p, std::size_t n) {
    if constexpr (by_word) {
        // A composed line is mostly blanks: 32 at a time first.
#if defined(__SSE2__)
        // Sixteen bytes a test, and the last other byte's place read from the test's mask.
        if (n >= 16) {
            const __m128i blanks = _mm_set1_epi8(' ');
            const auto blank_bits = [&](std::size_t end) {
                return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + end - 16)), blanks)));
            };
            while (n >= 32 && (blank_bits(n) & blank_bits(n - 16)) == 0xFFFF) n -= 32;
            while (n >= 16) {
                if (const unsigned other = ~blank_bits(n) & 0xFFFFu) return n - 16 + std::size_t(std::bit_width(other));
                n -= 16;
            }
        }
#else
        while (n >= 32 && ((load8(p + n - 8) ^ spaces) | (load8(p + n - 16) ^ spaces) | (load8(p + n - 24) ^ spaces) |
                           (load8(p + n - 32) ^ spaces)) == 0)
            n -= 32;
#endif
        while (n >= 8) {
            const std::uint64_t other = load8(p + n - 8) ^ spaces;
            if (other != 0) return n - std::size_t(std::countl_zero(other)) / 8;
            n -= 8;
        }
        if (n >= 4) {
            const std::uint32_t other = load4(p + n - 4) ^ std::uint32_t(spaces);
            if (other != 0) return n - std::size_t(std::countl_zero(other)) / 8;
            n -= 4;
        }
    }
    while (n > 0 && p[n - 1] == ' ') --n;
    return n;
}

// The length of the run of bytes below 0x80 at the start: most of a list is ASCII, so whole blocks first.
RINGUP_ALWAYS_INLINE std::size_t ascii_prefix(const char* p, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // The high bits of 16 bytes in one instruction; a whole file's pass takes 64 at a time.
    const auto at = [p](std::size_t k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)); };
    while (i + 64 <= n &&
           _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(at(i), at(i + 16)), _mm_or_si128(at(i + 32), at(i + 48)))) == 0)
        i += 64;
    while (i + 32 <= n && _mm_movemask_epi8(_mm_or_si128(at(i), at(i + 16))) == 0) i += 32;
    if (i + 16 <= n && _mm_movemask_epi8(at(i)) == 0) i += 16;
    // The rest in one look at the last 16 bytes, which overlap those already passed.
    if (i < n && n >= 16 && n - i <= 16 && _mm_movemask_epi8(at(n - 16)) == 0) return n;
#endif
    if constexpr (by_word) {
        while (i + 32 <= n && ((load8(p + i) | load8(p + i + 8) | load8(p + i + 16) | load8(p + i + 24)) & highs) == 0) i += 32;
        while (i + 8 <= n && (load8(p + i) & highs) == 0) i += 8;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
    return i;
}

// The bytes copied in whole blocks: round_up(n) of them, where round_up takes n to the next multiple
// of copy_block. For a caller whose source and destination both hold that many bytes.
inline constexpr std::size_t copy_block = 16;
inline constexpr std::size_t round_up(std::size_t n) { return (n + copy_block - 1) & ~(copy_block - 1); }

// Copies round_up(n) bytes from src to dest and tells whether the first n of them are all below 0x80:
// a composed line goes into the output buffer and is tested for its character set in one pass.
RINGUP_ALWAYS_INLINE bool copy_blocks_ascii(char* dest, const char* src, std::size_t n) {
    if (n == 0) return true;
#if defined(__SSE2__)
    __m128i high = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 < n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), v);
        high = _mm_or_si128(high, v);
    }
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), v);
    // Of the last block only the bytes before n count.
    const unsigned last = unsigned(_mm_movemask_epi8(v)) & (0xFFFFu >> (16 - (n - i)));
    return (unsigned(_mm_movemask_epi8(high)) | last) == 0;
#else
    std::uint64_t high = 0;
    const std::size_t whole = n & ~std::size_t(7);
    for (std::size_t i = 0; i < whole; i += 8) high |= load8(src + i);
    bool ascii = (high & highs) == 0;
    for (std::size_t k = whole; k < n; ++k) ascii = ascii && static_cast<unsigned char>(src[k]) < 0x80;
    std::memcpy(dest, src, round_up(n));
    return ascii;
#endif
}

// A-Z alone, as tolower does in the C locale the programs keep, without a library call a byte; bytes
// above 0x7F as they are.
inline char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

inline bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// lower() over each byte of a word at once: each byte's high bit says whether it is a capital. No
// carry crosses from one byte to the next.
inline std::uint64_t lower_word(std::uint64_t v) {
    const std::uint64_t low7 = v & ~highs;
    const std::uint64_t capitals = (low7 + ones * (0x80 - 'A')) ^ (low7 + ones * (0x7F - 'Z'));
    return v | ((capitals & ~v & highs) >> 2);
}

// lower() over a text in place, eight bytes at a time.
inline void lower_in_place(char* text, std::size_t n) {
    std::size_t i = 0;
    if constexpr (by_word) {
        for (; i + 8 <= n; i += 8) {
            const std::uint64_t lowered = lower_word(load8(text + i));
            std::memcpy(text + i, &lowered, 8);
        }
    }
    for (; i < n; ++i) text[i] = lower(text[i]);
}

// Names are short: a word at a time, the last one where the run ends, no library call.
inline bool same_bytes(const char* a, const char* b, std::size_t n) {
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (load8(a + i) != load8(b + i)) return false;
        return load8(a + n - 8) == load8(b + n - 8);
    }
    if (n >= 4) return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// A hash of a name for a table of names: eight bytes a step, the last word read where it ends (over
// bytes already taken when the name is longer than a word), the length mixed in first. With
// `folded`, of the name as lower() gives it, so that names differing only in case hash alike.
template <bool folded = false>
inline std::uint32_t hash(std::string_view key) {
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15u;
    const char* p = key.data();
    const std::size_t n = key.size();
    std::uint64_t h = n * k;
    const auto mix = [&h](std::uint64_t word) {
        if constexpr (folded) word = lower_word(word);
        h = std::rotl((h ^ word) * k, 29);
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) mix(load8(p + i));
        mix(load8(p + n - 8));
    } else if (n >= 4) {
        mix(std::uint64_t(load4(p)) << 32 | load4(p + n - 4));
    } else {
        std::uint64_t last = 0;
        for (std::size_t i = 0; i < n; ++i) last = last << 8 | static_cast<unsigned char>(p[i]);
        mix(last);
    }
    h ^= h >> 32;
    return std::uint32_t(h * k >> 32);
}

}  // namespace ringup::byte_runs
