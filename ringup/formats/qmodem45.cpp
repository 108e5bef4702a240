// Qmodem 4.5: no header, 118-byte records; the fields and dates of the newer layout, moved.
#include "bbslist/speeds.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "formats/qmodem5.hpp"
#include "formats/qmodem_dates.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::qmodem45 {

namespace {

// Texts have a length byte and no terminator; the bytes behind them are zero.
constexpr Slot len_name              {0, 1};
constexpr Slot name                  {1, 27};
constexpr Slot set_once_after_name   {28, 2};   // zero, written by after_header alone
constexpr Slot len_phone             {30, 1};
constexpr Slot phone                 {31, 19};
constexpr Slot set_once_after_phone  {50, 2};
// Two bytes here, one in the 5.0 layout. This and stop_bits need set_le16: a single byte would
// leave the high half as it was.
constexpr Slot data_bits             {52, 2};   // 16-bit, 8
constexpr Slot stop_bits             {54, 2};   // 16-bit, 1
constexpr Slot parity                {56, 1};   // 'N' or 'E'
constexpr Slot len_script            {57, 1};
constexpr Slot script                {58, 12};
constexpr Slot date                  {70, 2};   // day number: the run date's
constexpr Slot set_once_after_date   {72, 7};
constexpr Slot count                 {79, 4};   // signed 32-bit, 0
constexpr Slot set_once_after_count  {83, 2};
constexpr Slot protocol              {85, 1};   // default_protocol
constexpr Slot fixed_f               {86, 1};   // 'F'
constexpr Slot len_w                 {87, 1};
constexpr Slot w_text                {88, 14};
constexpr Slot set_once_after_w_text {102, 2};
constexpr Slot zero_before_number    {104, 3};
constexpr Slot record_number         {107, 2};  // from 1 in every file, blank records included
constexpr Slot zero_after_number     {109, 2};
// Sixteen bits end at 65535, so speed_values keeps 115200 as 11520.
constexpr Slot speed                 {111, 2};  // speed_values: fixed_speed's, else 2400
constexpr Slot zero_after_speed      {113, 2};
constexpr Slot set_once_at_end       {115, 3};
constexpr std::size_t record_size = 118;
// The slots follow one another without a gap: script's 58 + 12 is the 70 where date begins.
// Widening one means moving every slot behind it.
static_assert(tiles({len_name, name, set_once_after_name, len_phone, phone, set_once_after_phone, data_bits, stop_bits,
                     parity, len_script, script, date, set_once_after_date, count, set_once_after_count, protocol,
                     fixed_f, len_w, w_text, set_once_after_w_text, zero_before_number, record_number,
                     zero_after_number, speed, zero_after_speed, set_once_at_end}, record_size));

// This layout has no emulation byte: the E field is not read.
constexpr qmodem5::Fields fields{len_name, name, len_phone, phone, len_script, script, len_w, w_text,
                                 speed, data_bits, parity, date, count, protocol, Slot{0, 0}};


}  // namespace

void prep_record(Run& run);  // after_header begins with the blank record

// Sets up the record buffer for a new file. The buffer then carries two things from record to
// record: the running number and the bytes prep_record leaves alone.
void after_header(Run& run) {
    prep_record(run);
    const auto rec = run.record();
    // This must follow the prep_record call, which adds 1 to the number it finds. From 0 the next
    // call makes 1, then 2; with the reset before the call, the first record would be 2.
    set_le16(rec, record_number, 0);
    // prep_record skips these six slots, so without this loop they would keep what the buffer held
    // before.
    for (const Slot s : {set_once_after_name, set_once_after_phone, set_once_after_date, set_once_after_count,
                         set_once_after_w_text, set_once_at_end})
        fill(rec, s, 0);
}

// Resets the fields but counts on the buffer still holding the previous record's number, so a
// second call for the same record would skip a number.
void prep_record(Run& run) {
    const auto rec = run.record();
    set_byte(rec, len_name, 0);
    fill(rec, name, 0);
    set_byte(rec, len_phone, 0);
    fill(rec, phone, 0);
    set_le16(rec, data_bits, 8);
    set_le16(rec, stop_bits, 1);
    set_char(rec, parity, 'N');
    set_byte(rec, len_script, 0);
    fill(rec, script, 0);
    set_le16(rec, date, qmodem::day_number_of(run.run_date));
    set_le32(rec, count, 0);
    set_char(rec, protocol, run.settings.default_protocol);
    set_char(rec, fixed_f, 'F');
    set_byte(rec, len_w, 0);
    fill(rec, w_text, 0);
    fill(rec, zero_before_number, 0);
    // The sum is an int and is narrowed to 16 bits again: 65535 would be followed by 0.
    set_le16(rec, record_number, std::uint16_t(le16_at(rec, record_number) + 1));
    fill(rec, zero_after_number, 0);
    set_le16(rec, speed, speed_values[std::size_t(run.settings.fixed_speed.value_or(default_speed_index))]);
    fill(rec, zero_after_speed, 0);
}

// The slot map is a template argument, so the code shared with 5.0 is built for this layout's
// offsets, with phone at 31 rather than 29.
void import_record(Run& run, std::string_view line) { qmodem5::import_fields<fields>(run, line); }

void export_record(Run& run, std::span<const std::byte> record) { qmodem5::export_fields<fields>(run, record); }

// extern gives the constant external linkage, which a constexpr variable at namespace scope lacks
// by default. header_size and prep_header are left at their defaults, as there is no header to
// write.
extern constexpr DirFormat row{
    .type_code = '4',
    .product_name = "Qmodem 4.5",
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
static_assert(valid_row(row));

}  // namespace ringup::formats::qmodem45
