// Ultiterm: a fixed table of 130-byte records, zero-filled texts and 16-bit numbers.
#include <cstdint>

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/speeds.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::ultiterm {

namespace {

constexpr Slot name                {0, 29};    // zeros; at most 28 characters
constexpr Slot phone               {29, 21};   // zeros; at most 20 characters
constexpr Slot w_text              {50, 21};   // zeros; no terminator when full
constexpr Slot baud                {71, 2};    // bit/s: 2400, or the /b: speed
constexpr Slot zero_after_baud     {73, 2};    // zero, never written
constexpr Slot script              {75, 9};    // zeros; at most 8 characters
constexpr Slot date                {84, 9};    // zeros; at most 8 characters
constexpr Slot num_calls           {93, 2};    // 0
constexpr Slot protocol            {95, 1};    // the /p: letter
constexpr Slot fixed_thirty        {96, 2};    // 30
constexpr Slot flags               {98, 2};    // 0x03F0
constexpr Slot terminal            {100, 1};   // 'A'
constexpr Slot zero_after_terminal {101, 1};   // zero
constexpr Slot na_text             {102, 21};  // "N/A", zeros: set once per file
constexpr Slot zero_after_na_text  {123, 1};   // zero
constexpr Slot set_once_at_end     {124, 6};   // zeros: set once per file
// Each slot starts where the one before it ends, the last at 124 + 6 = 130, so a changed width
// moves the offsets of the slots after it.
constexpr std::size_t record_size = 130;
static_assert(tiles({name, phone, w_text, baud, zero_after_baud, script, date, num_calls, protocol, fixed_thirty, flags,
                     terminal, zero_after_terminal, na_text, zero_after_na_text, set_once_at_end}, record_size));

// The flag word: parity code in bits 0-2, data-bits code in bits 4-5, bits 6-9 always set, bit 10 in use.
constexpr std::uint16_t blank_flags = 0x03F0;
constexpr std::uint16_t parity_mask = 0x0007, data_bits_mask = 0x0030;
constexpr std::uint16_t even_parity = 0x0002, seven_data_bits = 0x0020;
constexpr std::uint16_t in_use = 0x0400;

}  // namespace

// No other hook writes these bytes, so every record of the file carries them.
void after_header(Run& run) {
    // The fill comes before the text, since after it the zeros would wipe out N/A.
    const auto rec = run.record();
    fill(rec, na_text, 0);
    set_text(rec, na_text, "N/A");
    fill(rec, set_once_at_end, 0);
}

// Gives the record its blank values, which import_record overwrites only where the line or the
// settings call for it: with no P column the speed and protocol set here stay, and without
// keep_dates the date stays zeros. The flag word starts without in_use, and import_record reads it
// back, so this has to run first.
void prep_record(Run& run) {
    const auto rec = run.record();
    fill(rec, name, 0);
    fill(rec, phone, 0);
    fill(rec, w_text, 0);
    set_le16(rec, baud, speed_values[std::size_t(run.settings.fixed_speed.value_or(default_speed_index))]);
    fill(rec, script, 0);
    fill(rec, date, 0);
    set_le16(rec, num_calls, 0);
    set_char(rec, protocol, run.settings.default_protocol);
    set_le16(rec, fixed_thirty, 30);
    set_le16(rec, flags, blank_flags);
    set_char(rec, terminal, 'A');
    fill(rec, zero_after_terminal, 0);
    fill(rec, zero_after_na_text, 0);
}

namespace {

// Both directions go through this table: import looks up the number for its letter, export the
// letter for its field. What has no row becomes A on import and AN on export, so its own emulation
// is not recovered from the file.
constexpr struct {
    int number;
    char letter;
    std::string_view field;  // what export writes back
} emulations[] = {
    {emulation::vt, 'V', "VT"},
    {emulation::tty, 'T', "TT"},
};
constexpr char other_emulation = 'A';
constexpr std::string_view other_field = "AN";

char emulation_letter(int number) {
    for (const auto& e : emulations)
        if (e.number == number) return e.letter;
    return other_emulation;
}

std::string_view emulation_field(char letter) {
    for (const auto& e : emulations)
        if (e.letter == letter) return e.field;
    return other_field;
}

}  // namespace

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    const FieldMap& map = run.field_map;
    // The limit of 28 leaves the slot's last byte at the zero prep_record put there; w_text below
    // has no such limit and may fill all its 21 bytes.
    get_text(bytes_of(rec, name), field_text(line, map['N']), name.width - 1);
    get_phone_number(run.settings.area, run.entry_number(), bytes_of(rec, phone), LengthDropped{},
                     phone.width - 1);
    get_text(rec, w_text, field_text(line, map['W']));
    get_field(map['F'], line, bytes_of(rec, script), LengthDropped{}, script.width - 1);
    std::uint16_t flag_word = le16_at(rec, flags);
    if (map['P'].length != 0) {
        const std::string_view p = field_text(line, map['P']);
        // A fixed speed wins over the line's: prep_record has already stored it.
        if (!run.settings.fixed_speed)
            set_le16(rec, baud, speed_values[std::size_t(get_speed_index(p, run.settings.max_speed))]);
        // Both codes are cleared before the new ones go in: 0x03F0 becomes 0x03C0, then 0x03E2,
        // and 0x07E2 once in_use is added below. Without an E the word ends as 0x07F0.
        if (field_has_e(p))
            flag_word = std::uint16_t((flag_word & ~(parity_mask | data_bits_mask)) | even_parity | seven_data_bits);
        set_char(rec, protocol, get_protocol_code(p, run.settings.default_protocol));
    }
    set_char(rec, terminal, emulation_letter(get_emulation_code(field_text(line, map['E']))));
    if (run.settings.keep_dates)
        get_text(bytes_of(rec, date), field_text(line, map['D']), date.width - 1);
    add_int16_at(rec, num_calls, field_text(line, map['C']));
    // Outside the P block, so that a list without that column still marks its records in use;
    // export_record skips those without the bit.
    set_le16(rec, flags, std::uint16_t(flag_word | in_use));
}

void export_record(Run& run, std::span<const std::byte> rec) {
    const std::uint16_t flag_word = le16_at(rec, flags);
    if ((flag_word & in_use) == 0) return;
    const FieldMap& map = run.field_map;
    Line line = blank_line();
    put_text(line, map['N'], raw_text_at(rec, name), name.width - 1);
    // The cut keeps the slot's 21st byte out of the number even when no zero ends the text.
    put_phone_number(run.settings.area, line, map['#'], text_at(rec, phone).substr(0, phone.width - 1),
                     phone.width - 1);
    put_text(line, map['W'], raw_text_at(rec, w_text), w_text.width);
    put_text(line, map['F'], raw_text_at(rec, script), script.width - 1);
    if (map['P'].length != 0) {
        put_speed_digit(line, std::size_t(map['P'].column), le16_at(rec, baud));
        // Parity codes other than 0 all show as E, not just the 2 that import_record writes; the
        // data bits are not looked at.
        if ((flag_word & parity_mask) != 0) put_field_char(line, map['P'], 2, 'E');
        put_protocol_char(line, map['P'], char_at(rec, protocol));
    }
    put_text(line, map['E'], emulation_field(char_at(rec, terminal)), 2);
    put_text(line, map['D'], raw_text_at(rec, date), date.width - 1);
    // The stored word is taken as signed: 0xFFFF gives -1, and counts from 0x8000 up are negative.
    put_int16(line, map['C'], std::int16_t(le16_at(rec, num_calls)));
    emit_line(run, line);
}

extern constexpr DirFormat row{
    .type_code = 'L',
    .product_name = "Ultiterm 2.0",
    .file_name = "ULTITERM.NUM",
    .record_size = record_size,
    .entry_limit = 200,
    .number_width = phone.width - 1,
    .dos_type = true,
    .after_header = after_header,
    .prep_record = prep_record,
    .import_record = import_record,
    .export_record = export_record,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::ultiterm
