// An input held in a string, read at any offset as the reading in chunks does.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "lineup/input_file.hpp"

namespace lineup_test {

class TextInput final : public lineup::RandomAccess {
public:
    explicit TextInput(std::string text) : text_(std::move(text)) {}
    std::size_t read_at(std::uint64_t offset, char* to, std::size_t most) override {
        if (offset >= text_.size()) return 0;
        std::size_t got = std::min<std::size_t>(most, text_.size() - offset);
        std::memcpy(to, text_.data() + offset, got);
        return got;
    }
    std::uint64_t size() override { return text_.size(); }

private:
    std::string text_;
};

}  // namespace lineup_test
