// What both Qmodem layouts share: the import and export of their fields, made for each layout's places.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/speeds.hpp"
#include "engine/run.hpp"
#include "formats/qmodem_dates.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::qmodem5 {

// Both Qmodem layouts hold the same fields in different places: import and export are written once
// and made for each layout with its places as constants, which spares every entry the arithmetic of
// places held in a table.
struct Fields {
    Slot len_name, name, len_phone, phone, len_script, script, len_w, w_text;
    Slot speed, data_bits, parity, date, count, protocol;  // data_bits: one byte, or a 16-bit number
    Slot emulation;                                        // width 0: the layout has none
};
template <Fields at>
void import_fields(Run& run, std::string_view line);
template <Fields at>
void export_fields(Run& run, std::span<const std::byte> record);

namespace fields_detail {

inline constexpr unsigned char default_emulation = 1;  // ANSI

inline constexpr struct {
    int number;          // get_emulation_code's
    unsigned char code;  // the record's
} emulation_codes[] = {
    {emulation::tty, 0},
    {emulation::vt, 2},
    {emulation::tvi, 3},
};

// The same by number, for every entry.
inline constexpr auto emulation_code_of = [] {
    std::array<unsigned char, emulation::tty + 1> codes{};
    codes.fill(default_emulation);
    for (const auto& e : emulation_codes) codes[std::size_t(e.number)] = e.code;
    return codes;
}();

inline unsigned char emulation_code(int number) {
    return number >= 0 && std::size_t(number) < emulation_code_of.size() ? emulation_code_of[std::size_t(number)]
                                                                           : default_emulation;
}

inline std::byte& length_byte(std::span<std::byte> rec, Slot s) { return bytes_of(rec, s)[0]; }

}  // namespace fields_detail

// The bodies of the two templates, in the header so that each layout makes its own.
template <Fields at>
void import_fields(Run& run, std::string_view line) {
    using fields_detail::length_byte;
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
            if constexpr (at.data_bits.width == 2)
                set_le16(rec, at.data_bits, 7);
            else
                set_byte(rec, at.data_bits, 7);
            set_char(rec, at.parity, 'E');
        }
        set_char(rec, at.protocol, get_protocol_code(p, run.settings.default_protocol));
    }

    if constexpr (at.emulation.width > 0)
        if (map['E'].length > 0)
            set_byte(rec, at.emulation, fields_detail::emulation_code(get_emulation_code(field_text(line, map['E']))));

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

template <Fields at>
void export_fields(Run& run, std::span<const std::byte> rec) {
    if (byte_at(rec, at.len_name) == 0) return;

    const FieldMap& map = run.field_map;
    Line line = blank_line();
    const std::string_view name_text = counted_text_at(rec, at.len_name, at.name);
    put_text(line, map['N'], name_text, name_text.size());
    const std::string_view number = counted_text_at(rec, at.len_phone, at.phone);
    put_phone_number(run.settings.area, line, map['#'], number, number.size());
    const std::string_view script_text = counted_text_at(rec, at.len_script, at.script);
    put_text(line, map['F'], script_text, script_text.size());
    // A board with no call counted has no last call: the date Qmodem keeps for it is the day it was
    // put in, the import's run date for a board the list gave none.
    if (le32_at(rec, at.count) != 0) qmodem::put_day_number(line, map['D'], le16_at(rec, at.date));
    const std::string_view w = counted_text_at(rec, at.len_w, at.w_text);
    put_text(line, map['W'], w, w.size());
    put_int32(line, map['C'], std::int32_t(le32_at(rec, at.count)));
    put_p_field_digit(line, map['P'], le16_at(rec, at.speed), char_at(rec, at.parity) != 'N',
                      char_at(rec, at.protocol));
    emit_line(run, line);
}

}  // namespace ringup::formats::qmodem5
