// Qmodem 5.0: no header, 119-byte records of length-prefixed texts, numbered in each file.
#include "formats/qmodem5.hpp"

#include "bbslist/speeds.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "formats/qmodem_dates.hpp"

namespace ringup::formats::qmodem5 {

namespace {

// Texts have a length byte and no terminator; the bytes behind them are zero.
constexpr Slot len_name              {0, 1};
constexpr Slot name                  {1, 27};
constexpr Slot len_phone             {28, 1};
constexpr Slot phone                 {29, 19};
constexpr Slot len_w                 {48, 1};
constexpr Slot w_text                {49, 14};
constexpr Slot speed                 {63, 2};    // speed_values: fixed_speed's, else 2400
constexpr Slot zero_after_speed      {65, 2};
constexpr Slot data_bits             {67, 1};    // 8
constexpr Slot stop_bits             {68, 1};    // 1
constexpr Slot parity                {69, 1};    // 'N' or 'E'
constexpr Slot fixed_c               {70, 1};    // 'C'
constexpr Slot len_script            {71, 1};
constexpr Slot script                {72, 8};
// Neither this slot nor second is in fields, so import and export are given no place for the text
// and prep_record's zeros stand.
constexpr Slot len_second            {80, 1};    // a second text, always empty
constexpr Slot second                {81, 8};
constexpr Slot date                  {89, 2};    // day number: the run date's
constexpr Slot count                 {91, 4};    // signed 32-bit, 0
constexpr Slot protocol              {95, 1};    // default_protocol
constexpr Slot fixed_f               {96, 1};    // 'F'
constexpr Slot set_once_after_f      {97, 2};    // zero, written by after_header alone
constexpr Slot zero_before_emulation {99, 1};
constexpr Slot emulation             {100, 1};   // 1, ANSI
constexpr Slot zero_after_emulation  {101, 1};
constexpr Slot record_number         {102, 2};   // from 1 in every file, blank records included
constexpr Slot zero_after_number     {104, 3};
constexpr Slot set_once_at_end       {107, 12};  // zero, written by after_header alone
constexpr std::size_t record_size = 119;
static_assert(tiles({len_name, name, len_phone, phone, len_w, w_text, speed, zero_after_speed, data_bits, stop_bits,
                     parity, fixed_c, len_script, script, len_second, second, date, count, protocol, fixed_f,
                     set_once_after_f, zero_before_emulation, emulation, zero_after_emulation, record_number,
                     zero_after_number, set_once_at_end}, record_size));

// The order is that of Fields, not of the record: script at 72 comes before w_text at 49. Each
// value is a Slot, so two swapped ones would still compile and send text to the wrong bytes.
constexpr Fields fields{len_name, name, len_phone, phone, len_script, script, len_w, w_text,
                        speed, data_bits, parity, date, count, protocol, emulation};

using fields_detail::default_emulation;

}  // namespace

void prep_record(Run& run);  // after_header begins with the blank record

// Makes the buffer ready for a new file: blank values, number 0, and zeros in the two slots
// prep_record does not write.
void after_header(Run& run) {
    prep_record(run);
    const auto rec = run.record();
    set_le16(rec, record_number, 0);
    fill(rec, set_once_after_f, 0);
    fill(rec, set_once_at_end, 0);
}

// Works on what the record before left in the buffer. Clearing the whole buffer between calls
// would give every record the number 1.
void prep_record(Run& run) {
    const auto rec = run.record();
    set_byte(rec, len_name, 0);
    // Resetting the length alone would not do: after a name of 20 characters, one of 5 could leave
    // 15 old bytes behind it.
    fill(rec, name, 0);
    set_byte(rec, len_phone, 0);
    fill(rec, phone, 0);
    set_byte(rec, len_w, 0);
    fill(rec, w_text, 0);
    // A fixed speed wins over default_speed_index. The value taken from the table must fit the
    // slot's 16 bits.
    set_le16(rec, speed, speed_values[std::size_t(run.settings.fixed_speed.value_or(default_speed_index))]);
    fill(rec, zero_after_speed, 0);
    set_byte(rec, data_bits, 8);
    set_byte(rec, stop_bits, 1);
    set_char(rec, parity, 'N');
    set_char(rec, fixed_c, 'C');
    set_byte(rec, len_script, 0);
    fill(rec, script, 0);
    set_byte(rec, len_second, 0);
    fill(rec, second, 0);
    // The day comes from the run, so all records prepared with the same run_date start with the
    // same number.
    set_le16(rec, date, qmodem::day_number_of(run.run_date));
    set_le32(rec, count, 0);
    set_char(rec, protocol, run.settings.default_protocol);
    set_char(rec, fixed_f, 'F');
    fill(rec, zero_before_emulation, 0);
    // Written again for each record, so that the emulation of the entry before does not carry
    // over.
    set_byte(rec, emulation, default_emulation);
    fill(rec, zero_after_emulation, 0);
    set_le16(rec, record_number, std::uint16_t(le16_at(rec, record_number) + 1));
    fill(rec, zero_after_number, 0);
}

// Import and export take the same slot map, so a slot changed in fields changes for both.
void import_record(Run& run, std::string_view line) { import_fields<fields>(run, line); }

void export_record(Run& run, std::span<const std::byte> record) { export_fields<fields>(run, record); }

// Both Qmodem types name their file QMODEM.FON; they differ in type_code, 'Q' against '4', and in
// record_size, 119 against 118.
extern constexpr DirFormat row{
    .type_code = 'Q',
    .product_name = "Qmodem 5.0",
    .file_name = "QMODEM.FON",
    .record_size = record_size,
    .entry_limit = 200,
    .number_width = phone.width,
    .dos_type = true,
    .after_header = after_header,
    .prep_record = prep_record,
    .import_record = import_record,
    .export_record = export_record,
};
// Evaluated at compile time: a row that valid_row turns down stops the build.
static_assert(valid_row(row));

}  // namespace ringup::formats::qmodem5
