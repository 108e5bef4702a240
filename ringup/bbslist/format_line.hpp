// The format line of a BBS list and the field map it gives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.hpp"

namespace ringup {

class BbsList;

struct FieldSpec {
    int column = 0;  // 0-based character position in a BBS list line
    int length = 0;  // 0: the list has no such field, and every reader and writer leaves it alone
};

// The 23 field letters, in the order of their slots in FieldMap. U (a user name) and S (a password)
// came last, for today's terminal programs: no DOS type reads them, so no DOS field of another
// meaning ever fills them.
constexpr std::string_view field_letters = "#NPEFDTCWI@G(YH$MORXKUS";

struct FieldMap {
    std::array<FieldSpec, field_letters.size()> specs{};
    int line_extent = 0;  // column + length - 1 of the format line's last specifier
    platform::LineEnd line_end = platform::LineEnd::lf;  // how the format line ended

    // A letter's field; lower case counts as upper case. Only field letters may be asked for.
    FieldSpec operator[](char letter) const;
    FieldSpec& at(char letter);
};

// Each character's slot, lower case as upper case. In the header: every field of every entry is
// looked up through it, and a call for each lookup would cost more than the lookup.
inline constexpr std::array<signed char, 256> field_slots = [] {
    std::array<signed char, 256> slots{};
    slots.fill(-1);
    for (std::size_t i = 0; i < field_letters.size(); ++i) {
        const char c = field_letters[i];
        slots[static_cast<unsigned char>(c)] = static_cast<signed char>(i);
        if (c >= 'A' && c <= 'Z') slots[static_cast<unsigned char>(c - 'A' + 'a')] = static_cast<signed char>(i);
    }
    return slots;
}();

// The slot of a field letter (lower case counts as upper case), or -1 for a character that is not one.
inline int field_index(char letter) { return field_slots[static_cast<unsigned char>(letter)]; }

inline FieldSpec FieldMap::operator[](char letter) const {
    const int i = field_index(letter);
    return i < 0 ? FieldSpec{} : specs[std::size_t(i)];
}

// The message for a key character followed by no field letter, in the format line or in a line of the
// list; the import run gives it too.
constexpr std::string_view msg_format_specifier = " ERROR : Format specifier error ";

// Scans one line of the list as a possible format line; false when it holds no specifier (the line is
// then passed over). Ends the run on a malformed specifier. A length of many digits stops at 32767.
bool scan_format_line(std::string_view line, char format_key, FieldMap& map);

// Reads the list up to and including its format line and fills the map; ends the run when the list has
// no phone number field. With a filter mask and no K field, K takes the P field's place.
void read_format_line(BbsList& list, char format_key, bool has_filter_mask, FieldMap& map);

// Whether the line's key word holds every character of the mask.
bool passes_filter(std::string_view line, FieldSpec key, std::string_view filter_mask);

}  // namespace ringup
