#include "bbslist/format_line.hpp"

#include <algorithm>

#include "bbslist/bbs_list.hpp"
#include "platform/chars.hpp"
#include "platform/run_error.hpp"

namespace ringup {

namespace {

constexpr std::string_view msg_length = " ERROR : Format length error |x";
constexpr std::string_view msg_no_phone_key =
    " ERROR : BBS File error, or no phone number key available in text file.";

// Columns and lengths are 16-bit signed numbers in the list's terms; a longer run of digits stops here
// rather than wrapping to a negative length.
constexpr int largest_number = 32767;

// A space or a bar closes a specifier; the end of the text does too.
bool closes_specifier(std::string_view line, std::size_t at) {
    return at >= line.size() || line[at] == ' ' || line[at] == '|';
}

}  // namespace

FieldSpec& FieldMap::at(char letter) { return specs.at(std::size_t(field_index(letter))); }

bool scan_format_line(std::string_view text, char format_key, FieldMap& map) {
    // A zero byte ends the text, as it did for the line buffer of the original.
    std::string line(text.substr(0, std::min(text.find('\0'), text.size())));
    bool found = false;
    FieldSpec last;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != format_key) {
            ++i;
            continue;
        }
        const std::size_t key = i;
        const int slot = key + 1 < line.size() ? field_index(line[key + 1]) : -1;
        if (slot < 0) error_exit(std::string(msg_format_specifier), line.substr(key));

        std::size_t at = key + 2;
        if (at >= line.size() || !is_digit(line[at])) error_exit(std::string(msg_length), line.substr(std::min(at, line.size())));
        int length = 0;
        for (; at < line.size() && is_digit(line[at]); ++at) length = std::min(length * 10 + (line[at] - '0'), largest_number);

        FieldSpec& spec = map.specs[std::size_t(slot)];
        spec = {int(std::min(key, std::size_t(largest_number))), length};
        last = spec;
        found = true;

        if (closes_specifier(line, at)) {
            // Passed over unseen: a key right after the digits starts no specifier.
            i = at + 1;
            continue;
        }
        // A chained specifier shares the column: its run is moved over the letter and digits just read,
        // and the key is read again.
        std::size_t end = at;
        while (!closes_specifier(line, end)) ++end;
        const std::size_t run = end - at;
        std::copy(line.begin() + std::ptrdiff_t(at), line.begin() + std::ptrdiff_t(end),
                  line.begin() + std::ptrdiff_t(key + 1));
        std::fill(line.begin() + std::ptrdiff_t(key + 1 + run), line.begin() + std::ptrdiff_t(end), ' ');
        i = key;
    }
    if (found) map.line_extent = last.column + last.length - 1;
    return found;
}

void read_format_line(BbsList& list, char format_key, bool has_filter_mask, FieldMap& map) {
    std::string text;
    platform::LineEnd end = platform::LineEnd::none;
    while (list.read_line(text, end)) {
        if (scan_format_line(text, format_key, map)) {
            // Appended lines end as this one did; a format line without its own end gets the plain one.
            map.line_end = end == platform::LineEnd::crlf ? platform::LineEnd::crlf : platform::LineEnd::lf;
            break;
        }
    }
    check_read(list.file());
    if (map['#'].length == 0) error_exit(std::string(msg_no_phone_key), "");
    if (has_filter_mask && map['K'].length == 0) map.at('K') = map['P'];
}

bool passes_filter(std::string_view line, FieldSpec key, std::string_view filter_mask) {
    std::string_view word;
    if (key.column >= 0 && std::size_t(key.column) < line.size()) {
        word = line.substr(std::size_t(key.column));
        word = word.substr(0, std::min(word.find_first_of(std::string_view(" \t\n\v\f\r\0", 7)), word.size()));
    }
    std::size_t found = 0;
    for (const char c : filter_mask)
        if (word.find(c) != std::string_view::npos) ++found;
    return found == filter_mask.size();
}

}  // namespace ringup
