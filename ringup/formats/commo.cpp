// Commo: one 80-character text line per record, ended by CR LF, items set in braces.
#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::commo {

namespace {

// Turns list lines into fixed-width text lines and back, with the slots below as the one layout
// that both directions share. The blank record supplies the braces, gaps and line end; import then
// overwrites just the five slots that carry list fields, and export reads the same five back into
// a list line. The two line-end bytes count in the record size, so 80 visible characters make 82
// bytes.
constexpr Slot lead          {0, 1};    // blank
constexpr Slot name          {1, 21};   // blanks
constexpr Slot gap_name      {22, 2};   // blanks
constexpr Slot open_phone    {24, 1};   // '{'
constexpr Slot pad_phone     {25, 1};   // blank
constexpr Slot phone         {26, 14};  // blanks
constexpr Slot pad_phone_end {40, 1};   // blank
constexpr Slot close_phone   {41, 1};   // '}'
constexpr Slot gap_phone     {42, 2};   // blanks
constexpr Slot open_w        {44, 1};   // '{'
constexpr Slot w_text        {45, 6};   // blanks
constexpr Slot close_w       {51, 1};   // '}'
constexpr Slot gap_w         {52, 3};   // blanks
constexpr Slot open_script   {55, 1};   // '{'
constexpr Slot script        {56, 3};   // blanks: the first word of the F field
constexpr Slot close_script  {59, 1};   // '}'
constexpr Slot gap_script    {60, 2};   // blanks
constexpr Slot open_empty    {62, 1};   // '{'
constexpr Slot empty_item    {63, 2};   // blanks, never filled
constexpr Slot close_empty   {65, 1};   // '}'
constexpr Slot gap_empty     {66, 2};   // blanks
constexpr Slot date          {68, 8};   // blanks
constexpr Slot tail          {76, 4};   // blanks
constexpr Slot line_cr       {80, 1};   // 0x0D
constexpr Slot line_lf       {81, 1};   // 0x0A
constexpr std::size_t record_size = 82;
static_assert(tiles({lead, name, gap_name, open_phone, pad_phone, phone, pad_phone_end, close_phone, gap_phone,
                     open_w, w_text, close_w, gap_w, open_script, script, close_script, gap_script, open_empty,
                     empty_item, close_empty, gap_empty, date, tail, line_cr, line_lf},
                    record_size));

}  // namespace

// Writes each slot of the record, so nothing of an earlier entry survives in it. import_record
// relies on this: it never sets a brace, a gap or the CR LF itself, and a slot it leaves alone
// stays blank.
void prep_record(Run& run) {
    const auto rec = run.record();
    fill(rec, lead, ' ');
    fill(rec, name, ' ');
    fill(rec, gap_name, ' ');
    set_char(rec, open_phone, '{');
    fill(rec, pad_phone, ' ');
    fill(rec, phone, ' ');
    fill(rec, pad_phone_end, ' ');
    set_char(rec, close_phone, '}');
    fill(rec, gap_phone, ' ');
    set_char(rec, open_w, '{');
    fill(rec, w_text, ' ');
    set_char(rec, close_w, '}');
    fill(rec, gap_w, ' ');
    set_char(rec, open_script, '{');
    fill(rec, script, ' ');
    set_char(rec, close_script, '}');
    fill(rec, gap_script, ' ');
    set_char(rec, open_empty, '{');
    fill(rec, empty_item, ' ');
    set_char(rec, close_empty, '}');
    fill(rec, gap_empty, ' ');
    fill(rec, date, ' ');
    fill(rec, tail, ' ');
    set_char(rec, line_cr, '\r');
    set_char(rec, line_lf, '\n');
}

// The number comes from the run's current entry, not from the line. LengthDropped stands where
// Boyan passes the address of a length byte: these slots are padded with blanks and the record has
// no place for a length.
void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    const FieldMap& map = run.field_map;
    get_text(rec, name, field_text(line, map['N']));
    get_phone_number(run.settings.area, run.entry_number(), bytes_of(rec, phone), LengthDropped{}, phone.width);
    // Without keep_dates the eight blanks from prep_record remain as the date.
    if (run.settings.keep_dates)
        get_text(rec, date, field_text(line, map['D']));
    get_text(rec, w_text, field_text(line, map['W']));
    get_field(map['F'], line, bytes_of(rec, script), LengthDropped{}, script.width);
}

void export_record(Run& run, std::span<const std::byte> rec) {
    // Looks at the first character of the name alone, which is enough to recognise a record that
    // prep_record left blank.
    if (char_at(rec, name) == ' ') return;  // no name: the closing blank line
    const FieldMap& map = run.field_map;
    Line line = blank_line();
    put_text(line, map['N'], raw_text_at(rec, name), name.width);
    put_text(line, map['D'], raw_text_at(rec, date), date.width);
    // The slot's padding has to go before the number is converted: an 8-character number in the
    // 14-character slot is followed by six blanks that are no part of it.
    put_phone_number(run.settings.area, line, map['#'], without_trailing_blanks(text_at(rec, phone)),
                     phone.width);
    put_text(line, map['F'], raw_text_at(rec, script), script.width);
    put_text(line, map['W'], raw_text_at(rec, w_text), w_text.width);
    emit_line(run, line);
}

// A constexpr object has internal linkage by default; extern lets the type table in
// dir_formats.cpp link to this one. The designators must keep the order in which DirFormat
// declares its members.
extern constexpr DirFormat row{
    .type_code = 'F',
    .product_name = "Commo 5.0",
    .file_name = "COMMO.FON",
    .record_size = record_size,
    .entry_limit = 9999,
    .number_width = phone.width,
    .dos_type = true,
    .prep_record = prep_record,
    .pad_record = stop_filling,
    .import_record = import_record,
    .export_record = export_record,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::commo
