// The area-code rules: numbers as dialed on import, in full on export; the exchange code files.
#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <string_view>

#include "bbslist/settings.hpp"
#include "bbslist/writers.hpp"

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
void get_phone_number(const AreaRules& rules, EntryNumber number, std::span<std::byte> dest, std::byte* length,
                      std::size_t maximum);

// Writes the number (up to its first zero byte) as the BBS list keeps it into the # field: the local
// area code in front of a number of eight characters or fewer, the long-distance prefix taken off.
// `limit` is the most characters to take from the number. An internet address is written as it stands.
void put_phone_number(const AreaRules& rules, Line& line, FieldSpec field, std::string_view number,
                      std::size_t limit);

}  // namespace ringup
