// Procomm Plus 1.1: a 250-byte zero header, then 74-byte records: the record start both Procomm Plus
// types share, with the speed in bit/s and the emulation number kept as the readers give it.
#include <array>

#include "bbslist/readers.hpp"
#include "bbslist/speeds.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "formats/procomm_plus_common.hpp"

namespace ringup::formats::procomm_plus1 {
namespace {

using namespace procomm_plus;

constexpr std::size_t record_size = 74;
static_assert(common_size == record_size);

constexpr unsigned char blank_emulation = emulation::ansi;

constexpr Protocol protocol_letters[] = {
    {'7', 1, 1},   {'Y', 2, 2},   {'T', 3, 3},   {'X', 4, 4},   {'B', 5, 2},
    {'K', 6, 6},   {'A', 7, 2},   {'C', 8, 2},   {'W', 9, 9},   {'G', 10, 10},
    {'I', 12, 12}, {'S', 13, 13}, {'Z', 14, 14}, {'M', 15, 15},
};
// By code from 0: 11 is another B and 16 an E.
constexpr ProtocolTable protocols = protocol_table(protocol_letters, 2, " 7YTXBKACWGBISZME");

// By emulation number from 0; a blank text writes nothing.
constexpr std::array<std::string_view, 16> emulation_texts{
    "VT", "VT", "AN", "", "31", "AD", "AD", "TV", "TV", "TV", "TV", "TV", "WY", "WY", "32", "TT",
};

}  // namespace

void prep_header(Run& run) { procomm_plus::prep_header(run); }

void prep_record(Run& run) { prep_common(run, speed_values, protocols, blank_emulation); }

void import_record(Run& run, std::string_view line) {
    import_common(run, line, speed_values, protocols);
    if (const FieldSpec e = run.field_map['E']; e.length > 0)
        set_byte(run.record(), emulation_code, static_cast<unsigned char>(get_emulation_code(field_text(line, e))));
}

void export_record(Run& run, std::span<const std::byte> rec) {
    if (!is_entry(rec, record_size)) return;
    Line line = blank_line();
    export_front(run, line, rec, protocols);
    if (const std::size_t number = byte_at(rec, emulation_code); number < emulation_texts.size())
        put_text(line, run.field_map['E'], emulation_texts[number], 2);
    export_date(run, line, rec);
    export_count(run, line, rec);
    emit_line(run, line);
}

extern constexpr DirFormat row{
    .type_code = '+',
    .product_name = "Procomm + 1.1",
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

}  // namespace ringup::formats::procomm_plus1
