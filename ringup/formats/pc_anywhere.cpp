// PC Anywhere III: a 2-byte header counting the entries, then 76-byte records of blank-filled text.
#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::pc_anywhere {
namespace {

// Header.
constexpr Slot num_entries {0, 1};  // 0 until the file's entries are known; the closing record not counted
constexpr Slot marker      {1, 1};  // always 0x80
constexpr std::size_t header_size = 2;
static_assert(tiles({num_entries, marker}, header_size));

// Record; a text is written without terminator or length byte.
constexpr Slot name      {0, 24};   // blanks
constexpr Slot flag      {24, 1};   // 'N', or 'Y' from the G field
constexpr Slot reserved1 {25, 8};   // blanks
constexpr Slot phone     {33, 35};  // blanks
constexpr Slot reserved2 {68, 8};   // blanks
constexpr std::size_t record_size = 76;
static_assert(tiles({name, flag, reserved1, phone, reserved2}, record_size));

}  // namespace

void prep_header(Run& run) {
    const auto header = run.header();
    set_byte(header, num_entries, 0);
    set_byte(header, marker, 0x80);
}

void prep_record(Run& run) {
    const auto rec = run.record();
    fill(rec, name, ' ');
    set_char(rec, flag, 'N');
    fill(rec, reserved1, ' ');
    fill(rec, phone, ' ');
    fill(rec, reserved2, ' ');
}

void finish_file(Run& run) {
    // The limit of 255 entries keeps the count within the byte.
    set_byte(run.header(), num_entries, static_cast<unsigned char>(run.entry_count & 0xFF));
    rewrite_header(run);
}

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    get_text(rec, name, field_text(line, run.field_map['N']));
    get_phone_number(run.settings.area, run.entry_number(), bytes_of(rec, phone), LengthDropped{}, phone.width);
    // Only the G column's first character counts: anything but a blank there says yes.
    const std::string_view g = field_text(line, run.field_map['G']);
    if (!g.empty() && g.front() != ' ') set_char(rec, flag, 'Y');
}

void export_record(Run& run, std::span<const std::byte> record) {
    // Records past the counted entries are the closing record or left-overs.
    if (run.record_count > byte_at(run.header(), num_entries)) return;
    Line out = blank_line();
    put_text(out, run.field_map['N'], raw_text_at(record, name), name.width);
    put_phone_number(run.settings.area, out, run.field_map['#'], without_trailing_blanks(text_at(record, phone)),
                     phone.width);
    if (char_at(record, flag) == 'Y') put_field_char(out, run.field_map['G'], 0, 'Y');
    emit_line(run, out);
}

extern constexpr DirFormat row{
    .type_code = 'A',
    .product_name = "PC Anywhere III 3.11",
    .file_name = "DIALDIR.PRM",
    .record_size = record_size,
    .header_size = header_size,
    .entry_limit = 255,
    .number_width = phone.width,
    .dos_type = true,
    .prep_header = prep_header,
    .prep_record = prep_record,
    .pad_record = stop_filling,
    .finish_file = finish_file,
    .import_record = import_record,
    .export_record = export_record,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::pc_anywhere
