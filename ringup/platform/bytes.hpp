// Fixed-width record fields and little-endian numbers, written once for every directory type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>

namespace ringup {

// One field of a directory record or header: where it starts and how many bytes it has.
struct Slot {
    std::size_t offset;
    std::size_t width;
    constexpr std::size_t end() const { return offset + width; }
};

// True when the slots follow each other without gap or overlap and cover exactly `size` bytes.
constexpr bool tiles(std::initializer_list<Slot> slots, std::size_t size) {
    std::size_t at = 0;
    for (const Slot& s : slots) {
        if (s.offset != at) return false;
        at = s.end();
    }
    return at == size;
}

inline std::span<std::byte> bytes_of(std::span<std::byte> rec, Slot s) { return rec.subspan(s.offset, s.width); }
inline std::span<const std::byte> bytes_of(std::span<const std::byte> rec, Slot s) {
    return rec.subspan(s.offset, s.width);
}

inline void set_le16(std::span<std::byte> rec, Slot s, std::uint16_t v) {
    rec[s.offset] = std::byte(v & 0xFF);
    rec[s.offset + 1] = std::byte(v >> 8);
}

inline std::uint16_t le16_at(std::span<const std::byte> rec, Slot s) {
    return std::uint16_t(std::to_integer<unsigned>(rec[s.offset]) | std::to_integer<unsigned>(rec[s.offset + 1]) << 8);
}

inline void set_le32(std::span<std::byte> rec, Slot s, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) rec[s.offset + i] = std::byte((v >> (8 * i)) & 0xFF);
}

inline std::uint32_t le32_at(std::span<const std::byte> rec, Slot s) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= std::uint32_t(std::to_integer<unsigned>(rec[s.offset + i])) << (8 * i);
    return v;
}

inline void set_byte(std::span<std::byte> rec, Slot s, unsigned char v) { rec[s.offset] = std::byte(v); }
inline unsigned char byte_at(std::span<const std::byte> rec, Slot s) {
    return std::to_integer<unsigned char>(rec[s.offset]);
}
inline void set_char(std::span<std::byte> rec, Slot s, char c) { rec[s.offset] = std::byte(static_cast<unsigned char>(c)); }
inline char char_at(std::span<const std::byte> rec, Slot s) { return static_cast<char>(rec[s.offset]); }

// The slot's bytes as text, up to its first zero byte (all of them when there is none).
inline std::string_view text_at(std::span<const std::byte> rec, Slot s) {
    const char* p = reinterpret_cast<const char*>(rec.data() + s.offset);
    const void* zero = std::memchr(p, '\0', s.width);
    return {p, zero ? std::size_t(static_cast<const char*>(zero) - p) : s.width};
}

// The slot's bytes as they stand, zeros included.
inline std::string_view raw_text_at(std::span<const std::byte> rec, Slot s) {
    return {reinterpret_cast<const char*>(rec.data() + s.offset), s.width};
}

// Copies at most the slot's width; the bytes behind a shorter text keep their blank value.
inline void set_text(std::span<std::byte> rec, Slot s, std::string_view text) {
    const std::size_t n = text.size() < s.width ? text.size() : s.width;
    if (n > 0) std::memcpy(rec.data() + s.offset, text.data(), n);
}

inline void fill(std::span<std::byte> rec, Slot s, unsigned char v) { std::memset(rec.data() + s.offset, v, s.width); }

}  // namespace ringup
