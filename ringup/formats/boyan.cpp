// Boyan: no header, 70-byte records of length-prefixed texts; every file holds 200 records, each
// carrying its position and a stamp that grows from record to record.
#include <array>
#include <cstdint>

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::boyan {
namespace {

constexpr Slot position         {0, 1};    // from 1 in each file
constexpr Slot len_name         {1, 1};    // 0 to 29
constexpr Slot name             {2, 29};
constexpr Slot len_phone        {31, 1};   // 0 to 16
constexpr Slot phone            {32, 16};
constexpr Slot len_script       {48, 1};   // 0 to 8
constexpr Slot script           {49, 8};
constexpr Slot speed            {57, 1};   // speed index
constexpr Slot parity           {58, 1};   // 1 even
constexpr Slot emulation_letter {59, 1};   // 'A' ANSI, '1' VT100, 'D' TTY
constexpr Slot date             {60, 5};   // as the list writes it, no length byte
constexpr Slot protocol         {65, 1};   // the list's letter
constexpr Slot even_mark        {66, 1};   // 8 at an even position
constexpr Slot reserved         {67, 1};
constexpr Slot stamp            {68, 2};
constexpr std::size_t record_size = 70;
static_assert(tiles({position, len_name, name, len_phone, phone, len_script, script, speed, parity,
                     emulation_letter, date, protocol, even_mark, reserved, stamp},
                    record_size));

constexpr unsigned char blank_speed = default_speed_index;
constexpr unsigned char blank_emulation = ' ';
constexpr unsigned char blank_date = 0xFA;
constexpr unsigned char no_date = 0xFF;  // a date the program that wrote the file left unset
constexpr std::uint16_t first_stamp = 10406;  // the first record of a file gets 10411

constexpr unsigned char filler_speed = 1;
constexpr char filler_protocol = ' ';

// The emulation letters and the two characters the list keeps for each.
constexpr struct {
    int number;
    char letter;
    std::string_view text;
} emulations[] = {
    {emulation::tty, 'D', "TT"},
    {emulation::vt, '1', "VT"},
    {emulation::ansi, 'A', "AN"},  // also every emulation the record has no letter for
};

// Both looked up for every record: tables by number and by letter.
constexpr auto letter_of_number = [] {
    std::array<char, emulation::tty + 1> letters{};
    letters.fill('A');
    for (const auto& e : emulations) letters[std::size_t(e.number)] = e.letter;
    return letters;
}();
constexpr auto text_of_letter = [] {
    std::array<std::string_view, 256> texts{};
    for (const auto& e : emulations) texts[static_cast<unsigned char>(e.letter)] = e.text;
    return texts;
}();

char letter_for(int number) {
    return number >= 0 && std::size_t(number) < letter_of_number.size() ? letter_of_number[std::size_t(number)] : 'A';
}

std::string_view text_for(char letter) { return text_of_letter[static_cast<unsigned char>(letter)]; }

}  // namespace

void prep_record(Run& run);  // after_header begins with the blank record

void after_header(Run& run) {
    prep_record(run);
    set_byte(run.record(), position, 0);
    set_le16(run.record(), stamp, first_stamp);
}

void prep_record(Run& run) {
    const auto rec = run.record();
    const auto at = static_cast<unsigned char>(byte_at(rec, position) + 1);
    const bool even = at % 2 == 0;
    set_byte(rec, position, at);
    set_byte(rec, len_name, 0);
    fill(rec, name, 0);
    set_byte(rec, len_phone, 0);
    fill(rec, phone, 0);
    set_byte(rec, len_script, 0);
    fill(rec, script, 0);
    set_byte(rec, speed, static_cast<unsigned char>(run.settings.fixed_speed.value_or(blank_speed)));
    set_byte(rec, parity, 0);
    set_byte(rec, emulation_letter, blank_emulation);
    fill(rec, date, blank_date);
    set_char(rec, protocol, run.settings.default_protocol);
    set_byte(rec, even_mark, even ? 8 : 0);
    set_byte(rec, reserved, 0);
    set_le16(rec, stamp, std::uint16_t(le16_at(rec, stamp) + (even ? 4 : 5)));
}

// Filler records keep counting their positions; their marks and stamps are cleared.
void pad_record(Run& run) {
    const auto rec = run.record();
    set_byte(rec, speed, filler_speed);
    set_char(rec, protocol, filler_protocol);
    set_byte(rec, even_mark, 0);
    set_le16(rec, stamp, 0);
}

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    const Settings& s = run.settings;
    const FieldMap& map = run.field_map;

    get_pstring(bytes_of(rec, name), rec[len_name.offset], field_text(line, map['N']), name.width);
    get_phone_number(s.area, run.entry_number(), bytes_of(rec, phone), &rec[len_phone.offset], phone.width);
    get_field(map['F'], line, bytes_of(rec, script), &rec[len_script.offset], script.width);
    if (map['P'].length > 0) {
        const std::string_view p = field_text(line, map['P']);
        if (!s.fixed_speed) set_byte(rec, speed, static_cast<unsigned char>(get_speed_index(p, s.max_speed)));
        set_byte(rec, parity, static_cast<unsigned char>(field_has_e(p)));
        set_char(rec, protocol, get_protocol_code(p, s.default_protocol));
    }
    if (map['E'].length > 0)
        set_char(rec, emulation_letter, letter_for(get_emulation_code(field_text(line, map['E']))));
    if (s.keep_dates) {
        // The date has no length byte: the 0xFA bytes after it stay.
        get_text(rec, date, field_text(line, map['D']));
    }
}

void export_record(Run& run, std::span<const std::byte> rec) {
    if (rec.size() < record_size || byte_at(rec, name) == 0) return;  // filler records have no name
    const FieldMap& map = run.field_map;
    Line line = blank_line();

    put_text(line, map['N'], counted_text_at(rec, len_name, name), name.width);
    const std::string_view number = counted_text_at(rec, len_phone, phone);
    put_phone_number(run.settings.area, line, map['#'], number, number.size());
    put_text(line, map['F'], counted_text_at(rec, len_script, script), script.width);
    if (const FieldSpec d = map['D']; d.length > 0 && byte_at(rec, date) != no_date) {
        const std::string_view text = text_at(rec, date);
        put_text(line, d, text, date.width);
        // ' 1/ 5' goes back as '01/05'; only the date's own characters are fixed.
        for (const std::size_t i : {std::size_t(0), std::size_t(3)})
            if (i < text.size() && text[i] == ' ') put_field_char(line, d, i, '0');
    }
    put_p_field_digit(line, map['P'], byte_at(rec, speed), byte_at(rec, parity) != 0, char_at(rec, protocol));
    put_text(line, map['E'], text_for(char_at(rec, emulation_letter)), 2);
    emit_line(run, line);
}

extern constexpr DirFormat row{
    .type_code = 'B',
    .product_name = "Boyan 5.0",
    .file_name = "BOYAN.FON",
    .record_size = record_size,
    .entry_limit = 200,
    .number_width = phone.width,
    .dos_type = true,
    .after_header = after_header,
    .prep_record = prep_record,
    .pad_record = pad_record,
    .import_record = import_record,
    .export_record = export_record,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::boyan
