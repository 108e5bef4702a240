// Qmodem 5.0: no header, 119-byte records of length-prefixed texts, numbered in each file.
#include "formats/qmodem5.hpp"

#include <array>

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/speeds.hpp"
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
static_assert(tiles({len_name, name, len_phone, phone, len_w, w_text, speed, zero_after_speed, data_bits, stop_bits,
                     parity, fixed_c, len_script, script, len_second, second, date, count, protocol, fixed_f,
                     set_once_after_f, zero_before_emulation, emulation, zero_after_emulation, record_number,
                     zero_after_number, set_once_at_end}, record_size));

constexpr Fields fields{len_name, name, len_phone, phone, len_script, script, len_w, w_text,
                        speed, data_bits, parity, date, count, protocol, emulation};

constexpr unsigned char default_emulation = 1;

constexpr struct {
    int number;          // get_emulation_code's
    unsigned char code;  // the record's
} emulation_codes[] = {
    {emulation::tty, 0},
    {emulation::vt, 2},
    {emulation::tvi, 3},
};

// The same by number, for every entry.
constexpr auto emulation_code_of = [] {
    std::array<unsigned char, emulation::tty + 1> codes{};
    codes.fill(default_emulation);
    for (const auto& e : emulation_codes) codes[std::size_t(e.number)] = e.code;
    return codes;
}();

unsigned char emulation_code(int number) {
    return number >= 0 && std::size_t(number) < emulation_code_of.size() ? emulation_code_of[std::size_t(number)]
                                                                           : default_emulation;
}

std::byte& length_byte(std::span<std::byte> rec, Slot s) { return bytes_of(rec, s)[0]; }

// Data bits are one byte in one layout and a 16-bit number in the other.
void set_number(std::span<std::byte> rec, Slot s, std::uint16_t v) {
    if (s.width == 2)
        set_le16(rec, s, v);
    else
        set_byte(rec, s, static_cast<unsigned char>(v));
}

}  // namespace

void after_header(Run& run) {
    prep_record(run);
    const auto rec = run.record();
    set_le16(rec, record_number, 0);
    fill(rec, set_once_after_f, 0);
    fill(rec, set_once_at_end, 0);
}

void prep_record(Run& run) {
    const auto rec = run.record();
    set_byte(rec, len_name, 0);
    fill(rec, name, 0);
    set_byte(rec, len_phone, 0);
    fill(rec, phone, 0);
    set_byte(rec, len_w, 0);
    fill(rec, w_text, 0);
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
    set_le16(rec, date, qmodem::day_number_of(run.run_date));
    set_le32(rec, count, 0);
    set_char(rec, protocol, run.settings.default_protocol);
    set_char(rec, fixed_f, 'F');
    fill(rec, zero_before_emulation, 0);
    set_byte(rec, emulation, default_emulation);
    fill(rec, zero_after_emulation, 0);
    set_le16(rec, record_number, std::uint16_t(le16_at(rec, record_number) + 1));
    fill(rec, zero_after_number, 0);
}

void import_record(Run& run, std::string_view line) { import_fields(run, line, fields); }

void export_record(Run& run, std::span<const std::byte> record) { export_fields(run, record, fields); }

void import_fields(Run& run, std::string_view line, const Fields& at) {
    const auto rec = run.record();
    const FieldMap& map = run.field_map;

    get_pstring(bytes_of(rec, at.name), length_byte(rec, at.len_name), field_text(line, map['N']), at.name.width);
    get_phone_number(run.settings.area, run.entry_number(), bytes_of(rec, at.phone), &length_byte(rec, at.len_phone),
                     at.phone.width);
    get_field(map['F'], line, bytes_of(rec, at.script), &length_byte(rec, at.len_script), at.script.width);

    if (map['P'].length > 0) {
        const std::string_view p = field_text(line, map['P']);
        if (!run.settings.fixed_speed)
            set_le16(rec, at.speed, speed_values[std::size_t(get_speed_index(p, run.settings.max_speed))]);
        if (field_has_e(p)) {
            set_number(rec, at.data_bits, 7);
            set_char(rec, at.parity, 'E');
        }
        set_char(rec, at.protocol, get_protocol_code(p, run.settings.default_protocol));
    }

    if (at.emulation.width > 0 && map['E'].length > 0)
        set_byte(rec, at.emulation, emulation_code(get_emulation_code(field_text(line, map['E']))));

    if (run.settings.keep_dates && map['D'].length > 0) {
        std::uint16_t day_number = le16_at(rec, at.date);
        qmodem::get_day_number(day_number, field_text(line, map['D']), run.run_date);
        set_le16(rec, at.date, day_number);
    }

    get_pstring(bytes_of(rec, at.w_text), length_byte(rec, at.len_w), field_text(line, map['W']), at.w_text.width);
    // The blank record's count is 0: the digits need not be added onto what it holds.
    if (const std::string_view c = field_text(line, map['C']); !c.empty()) {
        std::uint32_t number = 0;
        get_int32(number, c);
        set_le32(rec, at.count, number);
    }
}

void export_fields(Run& run, std::span<const std::byte> rec, const Fields& at) {
    if (byte_at(rec, at.len_name) == 0) return;

    const FieldMap& map = run.field_map;
    Line line = blank_line();
    const std::string_view name_text = counted_text_at(rec, at.len_name, at.name);
    put_text(line, map['N'], name_text, name_text.size());
    const std::string_view number = counted_text_at(rec, at.len_phone, at.phone);
    put_phone_number(run.settings.area, line, map['#'], number, number.size());
    const std::string_view script_text = counted_text_at(rec, at.len_script, at.script);
    put_text(line, map['F'], script_text, script_text.size());
    qmodem::put_day_number(line, map['D'], le16_at(rec, at.date));
    const std::string_view w = counted_text_at(rec, at.len_w, at.w_text);
    put_text(line, map['W'], w, w.size());
    put_int32(line, map['C'], std::int32_t(le32_at(rec, at.count)));
    put_p_field_digit(line, map['P'], le16_at(rec, at.speed), char_at(rec, at.parity) != 'N',
                      char_at(rec, at.protocol));
    emit_line(run, line);
}

}  // namespace ringup::formats::qmodem5
