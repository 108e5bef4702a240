// Adial: a 3-digit entry count, then 74-byte records of blank-padded text.
#include <cstdint>

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::adial {

namespace {

constexpr Slot num_entries{0, 3};  // decimal digits, leading zeros; "000" until the file is finished
constexpr std::size_t header_size = 3;
static_assert(tiles({num_entries}, header_size));

constexpr Slot mark    {0, 1};    // '!'
constexpr Slot name    {1, 24};   // blanks
constexpr Slot date    {25, 5};   // "  /  ", month and day
constexpr Slot y_text  {30, 5};   // blanks
constexpr Slot phone   {35, 15};  // blanks
constexpr Slot script  {50, 12};  // blanks
constexpr Slot w_text  {62, 12};  // blanks
constexpr std::size_t record_size = 74;
static_assert(tiles({mark, name, date, y_text, phone, script, w_text}, record_size));

void set_count(std::span<std::byte> header, unsigned count) {
    // The entry limit of 999 keeps the count within the three digits.
    const char digits[] = {char('0' + count / 100 % 10), char('0' + count / 10 % 10), char('0' + count % 10)};
    set_text(header, num_entries, {digits, sizeof digits});
}

}  // namespace

void prep_header(Run& run) { set_count(run.header(), 0); }

void prep_record(Run& run) {
    const auto rec = run.record();
    set_char(rec, mark, '!');
    fill(rec, name, ' ');
    set_text(rec, date, "  /  ");
    fill(rec, y_text, ' ');
    fill(rec, phone, ' ');
    fill(rec, script, ' ');
    fill(rec, w_text, ' ');
}

// The count leaves out the closing blank record.
void finish_file(Run& run) {
    set_count(run.header(), run.entry_count);
    rewrite_header(run);
}

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    const FieldMap& map = run.field_map;
    get_text(rec, name, field_text(line, map['N']));
    get_phone_number(run.settings.area, run.entry_number(), bytes_of(rec, phone), LengthDropped{}, phone.width);
    // A date written 11/02/92 keeps its month and day.
    if (run.settings.keep_dates)
        get_text(rec, date, field_text(line, map['D']));
    get_text(rec, y_text, field_text(line, map['Y']));
    get_field(map['F'], line, bytes_of(rec, script), LengthDropped{}, script.width);
    get_text(rec, w_text, field_text(line, map['W']));
}

void export_record(Run& run, std::span<const std::byte> rec) {
    // Only the counted records are entries, whatever their names say; no digits count as none.
    std::uint16_t count = 0;
    get_int16(count, raw_text_at(run.header(), num_entries));
    if (run.record_count > count) return;
    const FieldMap& map = run.field_map;
    Line line = blank_line();
    put_text(line, map['N'], raw_text_at(rec, name), name.width);
    put_text(line, map['D'], raw_text_at(rec, date), date.width);
    put_text(line, map['Y'], raw_text_at(rec, y_text), y_text.width);
    put_phone_number(run.settings.area, line, map['#'], without_trailing_blanks(text_at(rec, phone)),
                     phone.width);
    put_text(line, map['F'], raw_text_at(rec, script), script.width);
    put_text(line, map['W'], raw_text_at(rec, w_text), w_text.width);
    emit_line(run, line);
}

extern constexpr DirFormat row{
    .type_code = 'D',
    .product_name = "Adial 2.0",
    .file_name = "BBS.DAT",
    .record_size = record_size,
    .header_size = header_size,
    .entry_limit = 999,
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

}  // namespace ringup::formats::adial
