// The area-code rules: numbers as dialed on import, in full on export; the exchange code files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>

#include "bbslist/readers.hpp"
#include "bbslist/settings.hpp"
#include "bbslist/writers.hpp"
#include "platform/byte_runs.hpp"

namespace ringup {

enum class ExchangeFile { ldarea, metro };

// Fills the list from support_path + "LDAREA." or "METRO." + the first three characters of the value;
// a missing file only warns on err.
void load_exchange_codes(ExchangeFile which, ExchangeList& list, std::string_view value,
                         std::string_view support_path, std::ostream& err);

// Writes the number to be dialed for phone_text, once, as get_pstring (with `length`) or get_cstring.
// An internet address (bbslist/address.hpp) is written as it stands.
void get_phone_number(const AreaRules& rules, std::string_view phone_text, std::span<std::byte> dest,
                      std::byte* length, std::size_t maximum);

// The same for an entry's number whose address test is already done: the import run knows it from
// its own look at the # field, and the test is a good part of the cost of a number.
struct EntryNumber {
    std::string_view text;
    bool is_address;
};
namespace phone_detail {

constexpr std::size_t max_composed = 79;  // the original's work buffer; the rest is cut off
constexpr std::size_t code_width = 3;

// What get_pstring or get_cstring leaves in the field: at most `room` characters, trailing spaces dropped.
RINGUP_ALWAYS_INLINE std::string_view as_written(std::string_view source, std::size_t room) {
    return source.substr(0, byte_runs::without_trailing_spaces(source.data(), std::min(source.size(), room)));
}

// The text up to its last digit: a dialed number ends there.
RINGUP_ALWAYS_INLINE std::size_t digits_kept(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] < '0' || text[n - 1] > '9')) --n;
    return n;
}

// Every number get_phone_number does not write straight into the field: addresses, the local area,
// the metro list, a number cut short or with a zero byte in it.
void dial_by_rules(const AreaRules& rules, EntryNumber number, std::span<std::byte> dest, std::byte* length,
                   std::size_t maximum);

}  // namespace phone_detail

// Inline for the usual entry, a long-distance number with no metro list: the prefix and the number up
// to its last digit go straight into the field.
RINGUP_ALWAYS_INLINE void get_phone_number(const AreaRules& rules, EntryNumber number, std::span<std::byte> dest,
                                           std::byte* length, std::size_t maximum) {
    using namespace phone_detail;
    const std::string_view text = number.text;
    const std::string_view local = rules.local_code;
    const bool in_local_area = local.size() >= code_width && text.substr(0, code_width) == local.substr(0, code_width);
    if (!number.is_address && !in_local_area && rules.metro_exchanges.empty()) {
        const std::size_t room = std::min(std::min(maximum, dest.size()), length ? max_counted_length : SIZE_MAX);
        const std::string_view prefix = rules.ld_prefix;
        const std::string_view written = as_written(text, room);
        const std::size_t digits = digits_kept(written);
        const std::size_t n = prefix.size() + digits;
        // The whole number ends in a digit, so nothing is trimmed, and only a zero byte would end it early.
        auto* out = reinterpret_cast<char*>(dest.data());
        if (digits > 0 && prefix.size() + written.size() <= max_composed && n <= room &&
            byte_runs::copy_until<byte_runs::Zero>(out, prefix.data(), prefix.size()) == prefix.size() &&
            byte_runs::copy_until<byte_runs::Zero>(out + prefix.size(), written.data(), digits) == digits) {
            if (length)
                *length = std::byte(static_cast<unsigned char>(n));
            else if (n < room)
                dest[n] = std::byte{0};
            return;
        }
    }
    dial_by_rules(rules, number, dest, length, maximum);
}

// Writes the number (up to its first zero byte) as the BBS list keeps it into the # field: the local
// area code in front of a number of eight characters or fewer, the long-distance prefix taken off.
// `limit` is the most characters to take from the number. An internet address is written as it stands.
void put_phone_number(const AreaRules& rules, Line& line, FieldSpec field, std::string_view number,
                      std::size_t limit);

}  // namespace ringup
