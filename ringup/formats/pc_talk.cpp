// PC-Talk4 and Rcomm: a 512-byte header of four blocks, then 128-byte blank-filled records in pages
// of 15. Both rows share these hooks; only their file names differ.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/speeds.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::pc_talk {
namespace {

// Each of the four header blocks has the same shape; the blanks and zeros are the block fill.
constexpr Slot block_text    {0, 60};    // "INITIALIII" in block 0, "ATDT" at 56 in block 1
constexpr Slot block_number  {60, 2};    // records in block 0, 4 in block 1, zero in blocks 2 and 3
constexpr Slot block_blanks  {62, 9};
constexpr Slot block_zero    {71, 2};
constexpr Slot block_more    {73, 26};   // blanks
constexpr Slot block_pages   {99, 2};    // pages of 15 records; two blanks until finish_file
constexpr Slot block_blank   {101, 1};
constexpr Slot block_fill    {102, 26};  // zero bytes
constexpr std::size_t block_size = 128;
static_assert(tiles({block_text, block_number, block_blanks, block_zero, block_more, block_pages,
                     block_blank, block_fill},
                    block_size));
constexpr std::size_t blocks = 4;
constexpr std::size_t header_size = 512;
static_assert(blocks * block_size == header_size);

constexpr Slot init_text {0, 10};
constexpr Slot dial_text {block_size + 56, 4};
constexpr std::string_view init_value = "INITIALIII";
constexpr std::string_view dial_value = "ATDT";
constexpr std::uint16_t dial_number_value = 4;

constexpr Slot in_block(std::size_t block, Slot s) { return {block * block_size + s.offset, s.width}; }

constexpr Slot name         {0, 24};    // left-aligned
constexpr Slot phone        {24, 36};   // right-aligned, its last character at 59
constexpr Slot len_phone    {60, 2};    // characters of the number
constexpr Slot speed        {62, 4};    // " 300" to "9600"
constexpr Slot parity       {66, 1};    // 'N' or 'E'
constexpr Slot data_bits    {67, 1};    // '8' or '7'
constexpr Slot stop_bits    {68, 1};
constexpr Slot fixed_a      {69, 1};
constexpr Slot fixed_b      {70, 1};
constexpr Slot reserved_a   {71, 2};
constexpr Slot slashes      {73, 26};
constexpr Slot fixed_c      {99, 1};
constexpr Slot blanks       {100, 2};   // set once
constexpr Slot entry_flag   {102, 1};   // 1 an entry, 0 a filler; set once
constexpr Slot reserved_b   {103, 25};  // set once
constexpr std::size_t record_size = 128;
static_assert(tiles({name, phone, len_phone, speed, parity, data_bits, stop_bits, fixed_a, fixed_b,
                     reserved_a, slashes, fixed_c, blanks, entry_flag, reserved_b},
                    record_size));

constexpr std::uint16_t blank_len_phone = 14;
constexpr std::size_t page_records = 15;

// The four characters after the first of the speed's text: " 300", "1200" and so on.
std::string_view speed_text(int index) { return speed_texts[std::size_t(std::min(index, speed_index_9600))].substr(1, 4); }

}  // namespace

void prep_header(Run& run) {
    const auto header = run.header();
    for (std::size_t b = 0; b < blocks; ++b) {
        // Blanks up to the zero fill at the block's end.
        fill(header, Slot{b * block_size, block_fill.offset}, ' ');
        fill(header, in_block(b, block_fill), 0);
        set_le16(header, in_block(b, block_zero), 0);
        set_le16(header, in_block(b, block_number), 0);
    }
    set_text(header, init_text, init_value);
    set_text(header, dial_text, dial_value);
    set_le16(header, in_block(1, block_number), dial_number_value);
}

void after_header(Run& run) {
    const auto rec = run.record();
    fill(rec, blanks, ' ');
    set_byte(rec, entry_flag, 1);
    fill(rec, reserved_b, 0);
}

void prep_record(Run& run) {
    const auto rec = run.record();
    fill(rec, name, ' ');
    fill(rec, phone, ' ');
    set_le16(rec, len_phone, blank_len_phone);
    set_text(rec, speed, speed_text(run.settings.fixed_speed.value_or(default_speed_index)));
    set_char(rec, parity, 'N');
    set_char(rec, data_bits, '8');
    set_char(rec, stop_bits, '1');
    set_char(rec, fixed_a, 'N');
    set_char(rec, fixed_b, 'N');
    fill(rec, reserved_a, 0);
    fill(rec, slashes, '/');
    set_char(rec, fixed_c, 'N');
}

// Filler records run up to the next whole page above the entries: 20 entries get 10, 15 get 15.
void pad_record(Run& run) {
    set_byte(run.record(), entry_flag, 0);
    run.entry_limit = std::int16_t(next_whole_page(run.entry_count, int(page_records)));
}

void finish_file(Run& run) {
    const auto header = run.header();
    const auto records = std::uint16_t(run.entry_limit);
    set_le16(header, in_block(0, block_number), records);
    for (std::size_t b = 0; b < blocks; ++b)
        set_le16(header, in_block(b, block_pages), std::uint16_t(records / page_records));
    rewrite_header(run);
}

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    const Settings& s = run.settings;
    const FieldMap& map = run.field_map;

    get_text(rec, name, field_text(line, map['N']));
    const std::string number = dialing_number(s.area, run.entry_number(), phone.width);
    set_text_right(rec, phone, number);
    set_le16(rec, len_phone, std::uint16_t(number.size()));
    if (map['P'].length > 0) {
        const std::string_view p = field_text(line, map['P']);
        if (!s.fixed_speed) set_text(rec, speed, speed_text(get_speed_index(p, s.max_speed)));
        if (field_has_e(p)) {
            set_char(rec, parity, 'E');
            set_char(rec, data_bits, '7');
        }
    }
}

void export_record(Run& run, std::span<const std::byte> rec) {
    if (rec.size() < record_size || char_at(rec, name) == ' ') return;
    const FieldMap& map = run.field_map;
    Line line = blank_line();

    put_text(line, map['N'], raw_text_at(rec, name), name.width);
    // The field's last characters by the length word, blanks among them as stored. A word past the
    // field (a file of other origin) takes the whole field without the blanks that fill it.
    const std::size_t stored = le16_at(rec, len_phone);
    const std::string_view field = raw_text_at(rec, phone);
    const std::string_view number =
        stored > phone.width ? without_leading_blanks(field) : field.substr(phone.width - stored);
    put_phone_number(run.settings.area, line, map['#'], number, number.size());
    put_p_field(line, map['P'], char_at(rec, speed), char_at(rec, parity) != 'N', '\0');
    emit_line(run, line);
}

namespace {

// The two rows differ in their names alone.
constexpr DirFormat row_named(char type_code, std::string_view product_name, std::string_view file_name) {
    return {
        .type_code = type_code,
        .product_name = product_name,
        .file_name = file_name,
        .record_size = record_size,
        .header_size = header_size,
        .entry_limit = 990,
        .number_width = phone.width,
        .dos_type = true,
        .prep_header = prep_header,
        .after_header = after_header,
        .prep_record = prep_record,
        .pad_record = pad_record,
        .finish_file = finish_file,
        .import_record = import_record,
        .export_record = export_record,
    };
}

}  // namespace

extern constexpr DirFormat pc_talk_row = row_named('C', "PC-Talk4 1.39", "PC-TALK4.DIR");
extern constexpr DirFormat rcomm_row = row_named('R', "Rcomm 2.1", "PC-TALK.DIR");
static_assert(valid_row(pc_talk_row) && valid_row(rcomm_row));

}  // namespace ringup::formats::pc_talk
