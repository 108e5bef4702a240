// Test support: the characters of each DOS type's number field, from its layout.
#pragma once

#include <cstddef>
#include <map>

namespace ringup::test {

inline const std::map<char, std::size_t> number_widths = {
    {'B', 16}, {'P', 15}, {'+', 21}, {'2', 21}, {'Q', 19}, {'4', 19}, {'G', 24}, {'T', 17}, {'I', 15}, {'M', 20}, {'C', 36},
    {'R', 36}, {'K', 15}, {'O', 15}, {'A', 35}, {'Y', 29}, {'D', 15}, {'F', 14}, {'U', 15}, {'L', 20}, {'E', 16}};

}  // namespace ringup::test
