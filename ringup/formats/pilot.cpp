// Pilot: a 16-bit record count, then 55-byte records of zero-terminated texts and 16-bit codes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::pilot {

namespace {

constexpr Slot num_records {0, 2};  // records in the file plus 1; 1 until the file is finished
constexpr std::size_t header_size = 2;
static_assert(tiles({num_records}, header_size));

constexpr Slot name               {0, 15};   // a zero byte, 14 blanks; at most 14 characters
constexpr Slot phone              {15, 17};  // a zero byte, 16 blanks; at most 16 characters
constexpr Slot script             {32, 9};   // a zero byte, 8 blanks; at most 8 characters
constexpr Slot at_digit           {41, 2};   // 0
constexpr Slot speed_code         {43, 2};   // 5 (2400), or the /b: speed's code
constexpr Slot parity             {45, 2};   // 0 none, 2 even
constexpr Slot data_bits          {47, 2};   // 1 for 8 bits, 0 for 7 bits
constexpr Slot fixed_zero         {49, 2};   // 0
constexpr Slot fixed_thirty_three {51, 2};   // 33: set once per file
constexpr Slot fixed_seven        {53, 2};   // 7: set once per file
constexpr std::size_t record_size = 55;
static_assert(tiles({name, phone, script, at_digit, speed_code, parity, data_bits, fixed_zero, fixed_thirty_three,
                     fixed_seven}, record_size));

constexpr std::uint16_t no_parity = 0, even_parity = 2;
constexpr std::uint16_t eight_data_bits = 1, seven_data_bits = 0;

// By speed index.
constexpr std::array<std::uint16_t, 9> speed_codes{2, 4, 5, 6, 7, 8, 9, 10, 11};

void set_blank_text(std::span<std::byte> rec, Slot s) {
    set_byte(rec, Slot{s.offset, 1}, 0);
    fill(rec, Slot{s.offset + 1, s.width - 1}, ' ');
}

// Pilot reads a text up to its zero byte: one that fills its field still gets one, as the field's
// last byte, or it would run on into the next field.
void end_full_text(std::span<std::byte> rec, Slot s) {
    if (text_at(rec, s).size() == s.width) set_byte(rec, Slot{s.end() - 1, 1}, 0);
}

}  // namespace

void prep_header(Run& run) { set_le16(run.header(), num_records, 1); }

// No other hook writes these, so every record of the file carries them.
void after_header(Run& run) {
    set_le16(run.record(), fixed_thirty_three, 33);
    set_le16(run.record(), fixed_seven, 7);
}

namespace {

// The bytes prep_record writes, with the default speed, made once and copied whole.
const std::array<std::byte, fixed_thirty_three.offset> blank_fields = [] {
    std::array<std::byte, fixed_thirty_three.offset> bytes{};
    const std::span<std::byte> rec(bytes);
    set_blank_text(rec, name);
    set_blank_text(rec, phone);
    set_blank_text(rec, script);
    set_le16(rec, at_digit, 0);
    set_le16(rec, speed_code, speed_codes[std::size_t(default_speed_index)]);
    set_le16(rec, parity, no_parity);
    set_le16(rec, data_bits, eight_data_bits);
    set_le16(rec, fixed_zero, 0);
    return bytes;
}();

}  // namespace

void prep_record(Run& run) {
    const auto rec = run.record();
    std::memcpy(rec.data(), blank_fields.data(), blank_fields.size());
    if (run.settings.fixed_speed) set_le16(rec, speed_code, speed_codes[std::size_t(*run.settings.fixed_speed)]);
}

// The count includes the closing blank record.
void finish_file(Run& run) {
    set_le16(run.header(), num_records, std::uint16_t(run.record_count + 1));
    rewrite_header(run);
}

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    const FieldMap& map = run.field_map;
    get_cstring(bytes_of(rec, name), field_text(line, map['N']), name.width - 1);
    end_full_text(rec, name);
    get_phone_number(run.settings.area, run.entry_number(), bytes_of(rec, phone), nullptr, phone.width - 1);
    end_full_text(rec, phone);
    get_field(map['F'], line, bytes_of(rec, script), nullptr, script.width - 1);
    end_full_text(rec, script);
    const std::string_view at = field_text(line, map['@']);
    if (!at.empty() && at[0] >= '0' && at[0] <= '8') set_le16(rec, at_digit, std::uint16_t(at[0] - '0'));
    if (map['P'].length != 0) {
        const std::string_view p = field_text(line, map['P']);
        if (!run.settings.fixed_speed)
            set_le16(rec, speed_code, speed_codes[std::size_t(get_speed_index(p, run.settings.max_speed))]);
        if (field_has_e(p)) {
            set_le16(rec, parity, even_parity);
            set_le16(rec, data_bits, seven_data_bits);
        }
    }
}

namespace {

// Lower case, as 19200 and 38400 are written; 57600 and 115200 (codes 10 and 11) too, so that no
// stored speed comes back as 2400.
constexpr struct {
    std::uint16_t code;
    char digit;
} speed_digits[] = {{2, '3'}, {4, '1'}, {5, '2'}, {6, '4'}, {7, '9'}, {8, 'a'}, {9, 'b'}, {10, 'c'}, {11, 'd'}};

char speed_digit(std::uint16_t code) {
    for (const auto& s : speed_digits)
        if (s.code == code) return s.digit;
    return '2';
}

// '0' plus the stored value, while that is a visible character: a stray byte of a damaged record could
// otherwise put a control character, even a line end, into the list.
void put_at_digit(Line& line, FieldSpec field, unsigned value) {
    const unsigned c = '0' + value;
    if (c < 0x7F) put_field_char(line, field, 0, char(c));
}

}  // namespace

void export_record(Run& run, std::span<const std::byte> rec) {
    // Records past the count are not entries, nor is one without a name (the closing blank record).
    if (run.record_count + 1 > le16_at(run.header(), num_records)) return;
    if (byte_at(rec, name) == 0) return;
    const FieldMap& map = run.field_map;
    Line line = blank_line();
    put_text(line, map['N'], raw_text_at(rec, name), name.width - 1);
    put_phone_number(run.settings.area, line, map['#'], text_at(rec, phone).substr(0, phone.width - 1),
                     phone.width - 1);
    put_text(line, map['F'], raw_text_at(rec, script), script.width - 1);
    put_at_digit(line, map['@'], byte_at(rec, at_digit));
    if (map['P'].length != 0) {
        put_field_char(line, map['P'], 0, speed_digit(le16_at(rec, speed_code)));
        if (le16_at(rec, parity) == even_parity) put_field_char(line, map['P'], 2, 'E');
    }
    emit_line(run, line);
}

extern constexpr DirFormat row{
    .type_code = 'E',
    .product_name = "Pilot 2.0",
    .file_name = "PILOT.DAT",
    .record_size = record_size,
    .header_size = header_size,
    .entry_limit = 108,
    .number_width = phone.width - 1,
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

}  // namespace ringup::formats::pilot
