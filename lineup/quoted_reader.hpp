#pragma once

#include <cstddef>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "lineup/line_reader.hpp"

namespace lineup {

// One line read with /q, its fields as the cells show them: without their quotes, a doubled quote
// as one, a line break inside quotes as one blank.
struct Row {
    std::vector<std::string_view> fields;   // at least one
    std::string_view line_break;            // "", "\n" or "\r\n", exactly as in the file
    std::optional<char> first;              // the line's first character as in the file, for comments
};

// Reads RFC 4180 fields: a field that begins with a double quote runs to the quote that closes it,
// commas and line breaks included. What follows a closing quote up to the comma is kept as text,
// and a quote inside a field that does not begin with one is an ordinary character. A line ends at
// a line break outside quotes, however long it is.
class QuotedReader {
public:
    explicit QuotedReader(std::streambuf& source);
    bool next(Row& row);   // the row stays valid until the next call

private:
    int peek(std::size_t ahead);   // -1 past the end
    void skip(std::size_t count);

    enum class State { field_start, plain, quoted };

    std::streambuf& source_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool at_end_ = false;
    std::string values_;
    std::vector<std::size_t> ends_;   // where each field ends in values_
};

}  // namespace lineup
