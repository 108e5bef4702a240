// Test support: directory records built from their blank value with a few bytes laid over it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ringup::test {

// Bytes at an offset of a record.
struct Part {
    std::size_t offset;
    std::string_view bytes;
};

// The record with the parts laid over it, in order.
inline std::string overlay(std::string rec, std::initializer_list<Part> parts) {
    for (const Part& p : parts) rec.replace(p.offset, p.bytes.size(), p.bytes);
    return rec;
}

}  // namespace ringup::test
