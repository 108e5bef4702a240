// Procomm Plus 2.0: a 250-byte zero header, then 114-byte records: the record start both Procomm Plus
// types share, with the speed as its index and codes of its own, then the W, G, ( and @ fields.
#include <array>

#include "bbslist/conversions.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "formats/procomm_plus_common.hpp"

namespace ringup::formats::procomm_plus2 {
namespace {

using namespace procomm_plus;

constexpr Slot reserved_a {74, 1};
constexpr Slot w_text     {75, 11};
constexpr Slot g_word     {86, 9};
constexpr Slot paren_word {95, 9};   // the ( word
constexpr Slot at_value   {104, 1};  // 0 to 8
constexpr Slot reserved_b {105, 9};
constexpr std::size_t record_size = 114;
static_assert(tiles({Slot{0, common_size}, reserved_a, w_text, g_word, paren_word, at_value, reserved_b},
                    record_size));

constexpr StoredSpeeds speed_indexes{0, 1, 2, 3, 4, 5, 6, 7, 8};

constexpr unsigned char blank_emulation = 6;

// '+' comes only from /p:, and a P field then keeps the blank record's code.
constexpr Protocol protocol_letters[] = {
    {'7', 1, 1},   {'T', 3, 3},   {'X', 4, 4},   {'Y', 5, 5},     {'K', 6, 6},   {'+', keep, 8},
    {'W', 9, 9},   {'G', 11, 11}, {'I', 12, 12}, {'S', 13, 13},   {'Z', 17, 17},
};
constexpr ProtocolTable protocols = protocol_table(protocol_letters, 4, " 7 TXYK +W GIS   Z");

// The emulation number of the readers and the code the record stores for it.
constexpr struct {
    int number;
    unsigned char code;
} emulation_codes[] = {
    {emulation::vt, 2},    {emulation::ansi, 6},  {emulation::heath, 12}, {emulation::ibm3101, 13},
    {emulation::adm, 22},  {emulation::tvi, 28},  {emulation::wyse, 31},  {13, 32},
    {emulation::ibm3270, 25}, {emulation::tty, 0},
};

// The same by number, for every entry; -1: the number has no code, the blank record's stays.
constexpr auto emulation_code_of = [] {
    std::array<int, emulation::tty + 1> codes{};
    codes.fill(-1);
    for (const auto& e : emulation_codes) codes[std::size_t(e.number)] = e.code;
    return codes;
}();

// By stored code from 0; a blank text writes nothing. The codes that import stores for HE and 32 give
// those texts back, so a list exported and imported again keeps its emulation.
constexpr std::array<std::string_view, 33> emulation_texts{
    "TT", "VT", "VT", "VT", "VT", "VT", "AN", "AN", "WY", "",   "",   "",   "HE", "31", "31", "",  "",
    "",   "",   "",   "AD", "AD", "AD", "",   "32", "32", "TV", "TV", "TV", "TV", "TV", "WY", "WY",
};

}  // namespace

void prep_header(Run& run) { procomm_plus::prep_header(run); }

void prep_record(Run& run) {
    prep_common(run, speed_indexes, protocols, blank_emulation);
    const auto rec = run.record();
    fill(rec, reserved_a, 0);
    fill(rec, w_text, 0);
    fill(rec, g_word, 0);
    fill(rec, paren_word, 0);
    set_byte(rec, at_value, 0);
    fill(rec, reserved_b, 0);
}

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    const FieldMap& map = run.field_map;
    import_common(run, line, speed_indexes, protocols);
    if (map['E'].length > 0) {
        const int number = get_emulation_code(field_text(line, map['E']));
        if (number >= 0 && std::size_t(number) < emulation_code_of.size() && emulation_code_of[std::size_t(number)] >= 0)
            set_byte(rec, emulation_code, static_cast<unsigned char>(emulation_code_of[std::size_t(number)]));
    }
    get_cstring(bytes_of(rec, w_text), field_text(line, map['W']), w_text.width);
    if (const std::string_view at = field_text(line, map['@']); !at.empty() && at[0] >= '0' && at[0] <= '8')
        set_byte(rec, at_value, static_cast<unsigned char>(at[0] - '0'));
    // Most lists have neither word: a field the list has not costs no call.
    if (map['G'].length > 0) get_field(map['G'], line, bytes_of(rec, g_word), nullptr, g_word.width);
    if (map['('].length > 0) get_field(map['('], line, bytes_of(rec, paren_word), nullptr, paren_word.width);
}

void export_record(Run& run, std::span<const std::byte> rec) {
    if (!is_entry(rec, record_size)) return;
    const FieldMap& map = run.field_map;
    Line line = blank_line();
    export_front(run, line, rec, protocols);
    if (const std::size_t code = byte_at(rec, emulation_code); code < emulation_texts.size())
        put_text(line, map['E'], emulation_texts[code], 2);
    export_date(run, line, rec);
    put_text(line, map['W'], raw_text_at(rec, w_text), w_text.width);
    // Only a digit goes back: a byte past 9, from a file of other origin, would be no character of the list.
    if (const unsigned value = byte_at(rec, at_value); value <= 9)
        put_field_char(line, map['@'], 0, static_cast<char>('0' + value));
    put_text(line, map['G'], raw_text_at(rec, g_word), g_word.width);
    put_text(line, map['('], raw_text_at(rec, paren_word), paren_word.width);
    export_count(run, line, rec);
    emit_line(run, line);
}

extern constexpr DirFormat row{
    .type_code = '2',
    .product_name = "Procomm + 2.0",
    .file_name = "PCPLUS.DIR",
    .record_size = record_size,
    .header_size = header_size,
    .entry_limit = 200,
    .number_width = phone.width,
    .dos_type = true,
    .prep_header = prep_header,
    .prep_record = prep_record,
    .import_record = import_record,
    .export_record = export_record,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::procomm_plus2
