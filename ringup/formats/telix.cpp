// Telix: 64-byte header that counts the entries, 86-byte records, one blank record last.
#include <array>
#include <cstring>

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::telix {

namespace {

// Header: written blank first, then again by finish_file once the entries are counted.
constexpr Slot ident       {0, 4};    // 0x1A 0x29 0x2B 0x2E
constexpr Slot version     {4, 2};    // always 1
constexpr Slot num_entries {6, 2};    // the closing blank record is not counted
constexpr Slot reserved_8  {8, 56};   // zeros
constexpr std::size_t header_size = 64;
static_assert(tiles({ident, version, num_entries, reserved_8}, header_size));

constexpr std::array<unsigned char, 4> ident_bytes{0x1A, 0x29, 0x2B, 0x2E};

// Record: zero-filled texts without terminator when full, except the blank-filled date pieces.
constexpr Slot name        {0, 25};   // zeros
constexpr Slot phone       {25, 17};  // zeros
constexpr Slot speed       {42, 1};   // speed index 0 to 8: fixed_speed, else 2
constexpr Slot parity      {43, 1};   // 0 none, 1 even
constexpr Slot data_bits   {44, 1};   // 8
constexpr Slot stop_bits   {45, 1};   // 1
constexpr Slot script      {46, 12};  // zeros
constexpr Slot date_month  {58, 2};   // two blanks
constexpr Slot date_day    {60, 2};   // two blanks
constexpr Slot date_year   {62, 2};   // two blanks
constexpr Slot count       {64, 2};   // signed 16-bit, 0
constexpr Slot fixed_one_a {66, 1};   // 1
constexpr Slot protocol    {67, 1};   // default_protocol
constexpr Slot fixed_zero  {68, 1};   // 0
constexpr Slot zeros_set_once {69, 2};  // written by after_header alone
constexpr Slot fixed_one_b {71, 1};   // 1
constexpr Slot w_text      {72, 14};  // zeros
constexpr std::size_t record_size = 86;
static_assert(tiles({name, phone, speed, parity, data_bits, stop_bits, script, date_month, date_day, date_year,
                     count, fixed_one_a, protocol, fixed_zero, zeros_set_once, fixed_one_b, w_text},
                    record_size));


// The list date mm/dd/yy: each piece sits at its own place in the D field.
constexpr std::size_t day_place = 3;
constexpr std::size_t year_place = 6;

// The part of the D field from `place` on, as a field of its own; none when the field is narrower.
FieldSpec date_piece(FieldSpec date, std::size_t place) {
    if (date.length <= int(place)) return {};
    return {date.column + int(place), date.length - int(place)};
}

void get_date_piece(std::span<std::byte> rec, Slot s, std::string_view line, FieldSpec piece) {
    get_text(rec, s, field_text(line, piece));
}

}  // namespace

void prep_header(Run& run) {
    const auto head = run.header();
    for (std::size_t i = 0; i < ident_bytes.size(); ++i) set_byte(head, Slot{ident.offset + i, 1}, ident_bytes[i]);
    set_le16(head, version, 1);
    set_le16(head, num_entries, 0);
    fill(head, reserved_8, 0);
}

void after_header(Run& run) { fill(run.record(), zeros_set_once, 0); }

namespace {

// What prep_record writes but the speed and the protocol, made once and copied whole.
const std::array<std::byte, record_size> blank_record = [] {
    std::array<std::byte, record_size> bytes{};
    const std::span<std::byte> rec(bytes);
    set_byte(rec, data_bits, 8);
    set_byte(rec, stop_bits, 1);
    fill(rec, date_month, ' ');
    fill(rec, date_day, ' ');
    fill(rec, date_year, ' ');
    set_byte(rec, fixed_one_a, 1);
    set_byte(rec, fixed_one_b, 1);
    return bytes;
}();

}  // namespace

void prep_record(Run& run) {
    const auto rec = run.record();
    // Around the bytes that after_header alone writes.
    std::memcpy(rec.data(), blank_record.data(), zeros_set_once.offset);
    std::memcpy(rec.data() + zeros_set_once.end(), blank_record.data() + zeros_set_once.end(),
                record_size - zeros_set_once.end());
    set_byte(rec, speed, static_cast<unsigned char>(run.settings.fixed_speed.value_or(default_speed_index)));
    set_char(rec, protocol, run.settings.default_protocol);
}

void finish_file(Run& run) {
    set_le16(run.header(), num_entries, run.entry_count);
    rewrite_header(run);
}

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    const FieldMap& map = run.field_map;

    get_text(rec, name, field_text(line, map['N']));
    get_phone_number(run.settings.area, run.entry_number(), bytes_of(rec, phone), LengthDropped{}, phone.width);
    get_field(map['F'], line, bytes_of(rec, script), nullptr, script.width);

    if (map['P'].length > 0) {
        const std::string_view p = field_text(line, map['P']);
        if (!run.settings.fixed_speed)
            set_byte(rec, speed, static_cast<unsigned char>(get_speed_index(p, run.settings.max_speed)));
        if (field_has_e(p)) {
            set_byte(rec, parity, 1);
            set_byte(rec, data_bits, 7);
        }
        set_char(rec, protocol, get_protocol_code(p, run.settings.default_protocol));
    }

    if (run.settings.keep_dates && map['D'].length > 0) {
        get_date_piece(rec, date_month, line, map['D']);
        get_date_piece(rec, date_day, line, date_piece(map['D'], day_place));
        get_date_piece(rec, date_year, line, date_piece(map['D'], year_place));
    }

    get_text(rec, w_text, field_text(line, map['W']));
    add_int16_at(rec, count, field_text(line, map['C']));
}

void export_record(Run& run, std::span<const std::byte> rec) {
    // Only the counted records are entries: this drops the closing blank record and anything behind it.
    if (run.record_count > le16_at(run.header(), num_entries)) return;

    const FieldMap& map = run.field_map;
    Line line = blank_line();
    put_text(line, map['N'], raw_text_at(rec, name), name.width);
    put_phone_number(run.settings.area, line, map['#'], text_at(rec, phone), phone.width);
    put_text(line, map['F'], raw_text_at(rec, script), script.width);

    put_p_field_digit(line, map['P'], byte_at(rec, speed), byte_at(rec, parity) != 0, char_at(rec, protocol));

    const FieldSpec date = map['D'];
    if (date.length > 0) {
        put_text(line, date, raw_text_at(rec, date_month), date_month.width);
        put_field_char(line, date, day_place - 1, '/');
        put_text(line, date_piece(date, day_place), raw_text_at(rec, date_day), date_day.width);
        put_field_char(line, date, year_place - 1, '/');
        put_text(line, date_piece(date, year_place), raw_text_at(rec, date_year), date_year.width);
    }

    put_text(line, map['W'], raw_text_at(rec, w_text), w_text.width);
    put_int16(line, map['C'], std::int16_t(le16_at(rec, count)));
    emit_line(run, line);
}

extern constexpr DirFormat row{
    .type_code = 'T',
    .product_name = "Telix 3.15",
    .file_name = "TELIX.FON",
    .record_size = record_size,
    .header_size = header_size,
    .entry_limit = 1000,
    .number_width = phone.width,
    .dos_type = true,
    .prep_header = prep_header,
    .after_header = after_header,
    .prep_record = prep_record,
    .pad_record = stop_filling,
    .finish_file = finish_file,
    .import_record = import_record,
    .export_record = export_record,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::telix
