/*
 * Fills, reads and writes back the 74 bytes with which the records of two directory types begin.
 * prep_common lays down the blank values, import_common writes a list line's fields over them, and
 * the export functions turn stored bytes back into list text once is_entry has let the record
 * through. The caller hands in the speed and protocol tables; the buffer, settings and field map
 * come from Run.
 */
#include "formats/procomm_plus_common.hpp"

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "engine/run.hpp"

namespace ringup::formats::procomm_plus {

void prep_header(Run& run) { fill(run.header(), Slot{0, header_size}, 0); }

void prep_common(Run& run, const StoredSpeeds& speeds, const ProtocolTable& protocols, unsigned char blank_emulation) {
    const auto rec = run.record();
    const Settings& s = run.settings;
    // The cast keeps the index within 0 to 255, as a plain char may be negative. A letter without
    // a row gets the table's other_blank_code.
    const int blank_protocol = protocols.blank_codes[static_cast<unsigned char>(s.default_protocol)];

    fill_ending_in_zero(rec, name, ' ');
    fill_ending_in_zero(rec, phone, ' ');
    set_le16(rec, speed, speeds[std::size_t(s.fixed_speed.value_or(default_speed_index))]);
    set_byte(rec, parity, 0);
    set_byte(rec, data_bits, blank_data_bits);
    set_byte(rec, stop_bits, blank_stop_bits);
    set_byte(rec, reserved, 0);
    fill_ending_in_zero(rec, script, ' ');
    fill_ending_in_zero(rec, date, ' ');
    set_le16(rec, count, 0);
    set_byte(rec, protocol, static_cast<unsigned char>(blank_protocol));
    set_byte(rec, emulation_code, blank_emulation);
}

void import_common(Run& run, std::string_view line, const StoredSpeeds& speeds, const ProtocolTable& protocols) {
    const auto rec = run.record();
    const Settings& s = run.settings;
    const FieldMap& map = run.field_map;

    get_cstring(bytes_of(rec, name), field_text(line, map['N']), name.width);
    get_phone_number(s.area, run.entry_number(), bytes_of(rec, phone), nullptr, phone.width);
    get_field(map['F'], line, bytes_of(rec, script), nullptr, script.width);
    if (map['P'].length > 0) {
        const std::string_view p = field_text(line, map['P']);
        // prep_common has already stored a fixed speed, so the line's own must not replace it.
        if (!s.fixed_speed) set_le16(rec, speed, speeds[std::size_t(get_speed_index(p, s.max_speed))]);
        if (field_has_e(p)) {
            set_byte(rec, parity, 2);
            set_byte(rec, data_bits, 7);
        }
        // With keep, prep_common's byte stays: in 2.0, /p:+ puts 8 into the blank record, and a P
        // field giving '+' leaves that 8.
        const int code = protocols.import_codes[static_cast<unsigned char>(get_protocol_code(p, s.default_protocol))];
        if (code != keep) set_byte(rec, protocol, static_cast<unsigned char>(code));
    }
    if (s.keep_dates) get_cstring(bytes_of(rec, date), field_text(line, map['D']), date.width);
    add_int16_at(rec, count, field_text(line, map['C']));
}

void export_front(Run& run, Line& line, std::span<const std::byte> rec, const ProtocolTable& protocols) {
    const FieldMap& map = run.field_map;
    put_text(line, map['N'], raw_text_at(rec, name), name.width);
    put_phone_number(run.settings.area, line, map['#'], text_at(rec, phone), phone.width);
    put_text(line, map['F'], raw_text_at(rec, script), script.width);
    // A code past the end of export_letters, or one that stands at a blank, gives no letter: in
    // 2.0, whose text covers codes 0 to 17, both 10 and 18 end as '\0'.
    const std::size_t code = byte_at(rec, protocol);
    const char letter = code < protocols.export_letters.size() && protocols.export_letters[code] != ' '
                            ? protocols.export_letters[code]
                            : '\0';
    put_p_field_digit(line, map['P'], le16_at(rec, speed), byte_at(rec, parity) != 0, letter);
}

void export_date(Run& run, Line& line, std::span<const std::byte> rec) {
    put_text(line, run.field_map['D'], raw_text_at(rec, date), date.width);
}

void export_count(Run& run, Line& line, std::span<const std::byte> rec) {
    // The cast brings the sign back: a stored 0xFFFF is written as -1, not as 65535.
    put_int16(line, run.field_map['C'], std::int16_t(le16_at(rec, count)));
}

bool is_entry(std::span<const std::byte> rec, std::size_t record_size) {
    // The size test comes first, so the name of a short record is not read. The blank is the one
    // prep_common puts at the name's start.
    return rec.size() >= record_size && char_at(rec, name) != ' ';
}

}  // namespace ringup::formats::procomm_plus
