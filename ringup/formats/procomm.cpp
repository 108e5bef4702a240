// Procomm 2.4.3: 150-byte header, then 60-byte records of text fields.
#include <array>
#include <cstddef>
#include <string_view>

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/speeds.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::procomm {

namespace {

constexpr Slot dial_command {0, 25};   // "ATDT", then zeros
constexpr Slot reserved     {25, 125};  // five more 25-byte texts, all zero
constexpr std::size_t header_size = 150;
static_assert(tiles({dial_command, reserved}, header_size));

constexpr Slot name      {0, 25};   // no terminator when full
constexpr Slot phone     {25, 15};  // likewise
constexpr Slot speed     {40, 6};   // speed text without its first character, then zeros
constexpr Slot parity    {46, 1};   // 'N' or 'E'
constexpr Slot data_bits {47, 1};   // a digit character
constexpr Slot stop_bits {48, 1};   // a digit character
constexpr Slot fixed_n   {49, 1};   // always 'N'
constexpr Slot script    {50, 10};
constexpr std::size_t record_size = 60;
static_assert(tiles({name, phone, speed, parity, data_bits, stop_bits, fixed_n, script}, record_size));


// The speed text without its first character: 19200 is kept as "9200" and 38400 as "8400".
constexpr auto stored_speed_texts = [] {
    std::array<std::string_view, speed_texts.size()> texts{};
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = speed_texts[i].substr(1);
    return texts;
}();

// Every record gets its speed twice, the blank one and the entry's.
void set_speed(std::span<std::byte> rec, int speed_index) {
    fill(rec, speed, 0);
    set_text(rec, speed, stored_speed_texts[std::size_t(speed_index)]);
}

// The stored forms of 19200 and 115200 begin like those of 9600 and 1200: the whole text tells them
// apart. Text of any other form is read by its first character.
char stored_speed_char(std::string_view stored) {
    return speed_char_of_text(stored, 1).value_or(stored.empty() ? '\0' : stored.front());
}

}  // namespace

void prep_header(Run& run) {
    fill(run.header(), dial_command, 0);
    set_text(run.header(), dial_command, "ATDT");
    fill(run.header(), reserved, 0);
}

void prep_record(Run& run) {
    const std::span<std::byte> rec = run.record();
    fill_ending_in_zero(rec, name, '.');
    fill_ending_in_zero(rec, phone, '.');
    set_speed(rec, run.settings.fixed_speed.value_or(default_speed_index));
    set_char(rec, parity, 'N');
    set_char(rec, data_bits, '8');
    set_char(rec, stop_bits, '1');
    set_char(rec, fixed_n, 'N');
    fill_ending_in_zero(rec, script, ' ');
}

void import_record(Run& run, std::string_view line) {
    const std::span<std::byte> rec = run.record();
    const FieldMap& map = run.field_map;
    get_cstring(bytes_of(rec, name), field_text(line, map['N']), name.width);
    get_phone_number(run.settings.area, run.entry_number(), bytes_of(rec, phone), nullptr, phone.width);
    get_field(map['F'], line, bytes_of(rec, script), nullptr, script.width);

    const FieldSpec p = map['P'];
    if (p.length == 0) return;
    const std::string_view codes = field_text(line, p);
    if (!run.settings.fixed_speed) set_speed(rec, get_speed_index(codes, run.settings.max_speed));
    if (field_has_e(codes)) {
        set_char(rec, parity, 'E');
        set_char(rec, data_bits, '7');
    }
}

void export_record(Run& run, std::span<const std::byte> rec) {
    if (rec.size() < record_size || char_at(rec, name) == '.') return;  // a blank record
    const FieldMap& map = run.field_map;
    Line line = blank_line();
    put_text(line, map['N'], raw_text_at(rec, name), name.width);
    put_phone_number(run.settings.area, line, map['#'], text_at(rec, phone), phone.width);
    put_text(line, map['F'], raw_text_at(rec, script), script.width);

    const FieldSpec p = map['P'];
    if (p.length > 0) {
        put_speed_char(line, std::size_t(p.column), stored_speed_char(text_at(rec, speed)));
        // Kept inside the field: a narrower P field would put the letter into the next column.
        if (char_at(rec, parity) != 'N') put_field_char(line, p, 2, 'E');
    }
    emit_line(run, line);
}

extern constexpr DirFormat row{
    .type_code = 'P',
    .product_name = "Procomm 2.4.3",
    .file_name = "PROCOMM.DIR",
    .record_size = record_size,
    .header_size = header_size,
    .entry_limit = 100,
    .number_width = phone.width,
    .dos_type = true,
    .prep_header = prep_header,
    .prep_record = prep_record,
    .import_record = import_record,
    .export_record = export_record,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::procomm
