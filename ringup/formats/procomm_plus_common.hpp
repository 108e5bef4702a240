// What the Procomm Plus 1.1 and 2.0 directory types share: the zero header, the first 74 bytes of
// the record and the conversions of their fields. Each type brings its own speed form and code tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "bbslist/writers.hpp"
#include "platform/bytes.hpp"

namespace ringup {
struct Run;
}

namespace ringup::formats::procomm_plus {

constexpr Slot name           {0, 25};   // texts end in a zero byte unless they fill their field
constexpr Slot phone          {25, 21};
constexpr Slot speed          {46, 2};   // 1.1: bit/s (11520 for 115200); 2.0: speed index
constexpr Slot parity         {48, 1};   // 0 none, 2 even
constexpr Slot data_bits      {49, 1};
constexpr Slot stop_bits      {50, 1};
constexpr Slot reserved       {51, 1};
constexpr Slot script         {52, 9};
constexpr Slot date           {61, 9};
constexpr Slot count          {70, 2};   // signed
constexpr Slot protocol       {72, 1};   // a code of the type's protocol table
constexpr Slot emulation_code {73, 1};   // a code of the type's emulation table
constexpr std::size_t common_size = 74;
static_assert(tiles({name, phone, speed, parity, data_bits, stop_bits, reserved, script, date, count,
                     protocol, emulation_code},
                    common_size));

constexpr std::size_t header_size = 250;

constexpr unsigned char blank_data_bits = 8;
constexpr unsigned char blank_stop_bits = 1;

// One protocol letter: the code its P field stores (keep: the blank record's code stays) and the
// code the blank record gets when /p: names it.
constexpr int keep = -1;
struct Protocol {
    char letter;
    int import_code;
    int blank_code;
};

// Both codes by letter, looked up for every record: where two rows name one letter, the later one's.
struct ProtocolTable {
    std::array<std::int16_t, 256> import_codes;  // keep: the letter stores no code of its own
    std::array<std::int16_t, 256> blank_codes;   // the blank record's code for /p:'s letter
    std::string_view export_letters;             // by code; a blank: the code has no letter
};

// The table of the letters; other_blank_code is the blank record's code for a letter they lack.
constexpr ProtocolTable protocol_table(std::span<const Protocol> letters, int other_blank_code,
                                       std::string_view export_letters) {
    ProtocolTable table{};
    table.import_codes.fill(keep);
    table.blank_codes.fill(std::int16_t(other_blank_code));
    for (const Protocol& p : letters) {
        const auto at = static_cast<unsigned char>(p.letter);
        if (p.import_code != keep) table.import_codes[at] = std::int16_t(p.import_code);
        table.blank_codes[at] = std::int16_t(p.blank_code);
    }
    table.export_letters = export_letters;
    return table;
}

// The speed each speed index is stored as.
using StoredSpeeds = std::array<std::uint16_t, 9>;

void prep_header(Run& run);

// Writes the blank values of offsets 0 to 73, the speed from /b: when given.
void prep_common(Run& run, const StoredSpeeds& speeds, const ProtocolTable& protocols, unsigned char blank_emulation);

// Name, number, script, the P field's codes, the date with /k, and the count.
void import_common(Run& run, std::string_view line, const StoredSpeeds& speeds, const ProtocolTable& protocols);

// Name, number, script and the P field's codes, in the order the line gets them.
void export_front(Run& run, Line& line, std::span<const std::byte> rec, const ProtocolTable& protocols);
void export_date(Run& run, Line& line, std::span<const std::byte> rec);
void export_count(Run& run, Line& line, std::span<const std::byte> rec);

// A record whose name begins with a blank is not an entry.
bool is_entry(std::span<const std::byte> rec, std::size_t record_size);

}  // namespace ringup::formats::procomm_plus
