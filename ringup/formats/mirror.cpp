// Mirror III: 240-byte records of blank-padded text, no header, no line ends.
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

namespace ringup::formats::mirror {

namespace {

constexpr Slot name       {0, 35};     // blanks
constexpr Slot phone      {35, 15};    // blanks
constexpr Slot speed      {50, 4};     // "2400", or the /b: speed
constexpr Slot gap_speed  {54, 2};     // blanks
constexpr Slot data_bits  {56, 1};     // '8'
constexpr Slot dash_1     {57, 1};     // '-'
constexpr Slot parity     {58, 1};     // 'N'
constexpr Slot dash_2     {59, 1};     // '-'
constexpr Slot stop_bits  {60, 1};     // '1'
constexpr Slot gap_stop   {61, 1};     // blank
constexpr Slot mark_f     {62, 1};     // 'F'
constexpr Slot gap_mark   {63, 2};     // blanks
constexpr Slot script     {65, 8};     // blanks
constexpr Slot terminal   {73, 10};    // "ANSI" and six blanks
constexpr Slot i_text     {83, 40};    // blanks
constexpr Slot reserved   {123, 80};   // blanks
constexpr Slot date       {203, 8};    // "  /  /  "
constexpr Slot time_of_day{211, 8};    // "  :  :  "
constexpr Slot c_text     {219, 5};    // blanks
constexpr Slot h_text     {224, 8};    // "  :  :  "
constexpr Slot dollar_text{232, 8};    // "  :  :  "
constexpr std::size_t record_size = 240;
static_assert(tiles({name, phone, speed, gap_speed, data_bits, dash_1, parity, dash_2, stop_bits, gap_stop,
                     mark_f, gap_mark, script, terminal, i_text, reserved, date, time_of_day, c_text, h_text,
                     dollar_text},
                    record_size));

constexpr std::string_view date_template = "  /  /  ";
constexpr std::string_view time_template = "  :  :  ";

// By speed index. 19200 and above have no four-digit form: they keep their speed index, which export
// reads back as the same speed digit.
constexpr std::array<std::string_view, 9> speed_forms{" 300", "1200", "2400", "4800", "9600",
                                                      "   5", "   6", "   7", "   8"};

void set_speed(std::span<std::byte> rec, int index) { set_text(rec, speed, speed_forms[std::size_t(index)]); }

// The blank record with the default speed, made once: prep_record copies it whole.
const std::array<std::byte, record_size> blank_record = [] {
    std::array<std::byte, record_size> bytes{};
    const std::span<std::byte> rec(bytes);
    fill(rec, Slot{0, record_size}, ' ');
    set_speed(rec, default_speed_index);
    set_char(rec, data_bits, '8');
    set_char(rec, dash_1, '-');
    set_char(rec, parity, 'N');
    set_char(rec, dash_2, '-');
    set_char(rec, stop_bits, '1');
    set_char(rec, mark_f, 'F');
    set_text(rec, terminal, "ANSI");
    set_text(rec, date, date_template);
    set_text(rec, time_of_day, time_template);
    set_text(rec, h_text, time_template);
    set_text(rec, dollar_text, time_template);
    return bytes;
}();

}  // namespace

void prep_record(Run& run) {
    const auto rec = run.record();
    std::memcpy(rec.data(), blank_record.data(), record_size);
    if (run.settings.fixed_speed) set_speed(rec, *run.settings.fixed_speed);
}

namespace {

// With the two letters export writes for each name: those that import reads as its emulation again.
constexpr struct {
    int number;
    std::string_view name;
    std::string_view list_code;
} emulation_names[] = {
    {emulation::vt, "VT100", "VT"},       {emulation::ansi, "ANSI", "AN"},  {emulation::ibm3101, "IBM3101", "31"},
    {emulation::adm, "ADM3A", "AD"},      {emulation::tvi, "TV925", "TV"},  {emulation::wyse, "WYSE50", "WY"},
};

// Each name as the field holds it, blanks after it: set and matched in one copy or comparison.
using TerminalBytes = std::array<char, terminal.width>;
constexpr auto terminal_fields = [] {
    std::array<TerminalBytes, std::size(emulation_names)> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (emulation_names[i].name.size() > terminal.width) throw "name wider than its field";
        fields[i].fill(' ');
        std::copy(emulation_names[i].name.begin(), emulation_names[i].name.end(), fields[i].begin());
    }
    return fields;
}();
static_assert(std::ranges::all_of(emulation_names, [](const auto& e) { return e.name.size() >= std::string_view("ANSI").size(); }));
constexpr std::size_t ansi_row = 1;
static_assert(emulation_names[ansi_row].number == emulation::ansi);

const TerminalBytes& terminal_field(int number) {
    for (std::size_t i = 0; i < std::size(emulation_names); ++i)
        if (emulation_names[i].number == number) return terminal_fields[i];
    return terminal_fields[ansi_row];
}

// "IBM3101" would give IB, which import takes for ANSI; a name of another origin gives its first two
// letters. A field that holds a name and blanks alone is matched whole.
std::string_view emulation_code(std::span<const std::byte> rec) {
    const std::byte* field = rec.data() + terminal.offset;
    for (std::size_t i = 0; i < terminal_fields.size(); ++i)
        if (std::memcmp(field, terminal_fields[i].data(), terminal.width) == 0) return emulation_names[i].list_code;
    const std::string_view stored = text_at(rec, terminal);
    const std::string_view text = without_trailing_blanks(stored);
    for (const auto& e : emulation_names)
        if (e.name == text) return e.list_code;
    return stored;
}

// The speed digit of each form the speed field is written in, found once by the reader and the
// writer themselves; a field of other bytes takes them on the way.
const std::array<char, speed_forms.size()> digit_of_form = [] {
    std::array<char, speed_forms.size()> digits{};
    for (std::size_t i = 0; i < speed_forms.size(); ++i) {
        std::uint16_t value = 0;
        get_int16(value, speed_forms[i]);
        Line line = blank_line();
        put_speed_digit(line, 0, value);
        digits[i] = line[0];
    }
    return digits;
}();
static_assert(std::ranges::all_of(speed_forms, [](std::string_view f) { return f.size() == speed.width; }));

void put_speed(Line& line, std::size_t place, std::span<const std::byte> rec) {
    const std::byte* field = rec.data() + speed.offset;
    for (std::size_t i = 0; i < speed_forms.size(); ++i) {
        if (std::memcmp(field, speed_forms[i].data(), speed.width) == 0) {
            put_char(line, place, digit_of_form[i]);
            return;
        }
    }
    std::uint16_t value = 0;
    get_int16(value, raw_text_at(rec, speed));
    put_speed_digit(line, place, value);
}

}  // namespace

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    const FieldMap& map = run.field_map;
    get_text(rec, name, field_text(line, map['N']));
    get_phone_number(run.settings.area, run.entry_number(), bytes_of(rec, phone), LengthDropped{}, phone.width);
    get_field(map['F'], line, bytes_of(rec, script), LengthDropped{}, script.width);
    // Without a P field the line says nothing of the connection, so the emulation keeps its default too.
    if (map['P'].length != 0) {
        const std::string_view p = field_text(line, map['P']);
        if (!run.settings.fixed_speed) set_speed(rec, get_speed_index(p, run.settings.max_speed));
        if (field_has_e(p)) {
            set_char(rec, data_bits, '7');
            set_char(rec, parity, '1');
        }
        // No name is shorter than the blank record's "ANSI": the field is the name's bytes.
        const TerminalBytes& field = terminal_field(get_emulation_code(field_text(line, map['E'])));
        std::memcpy(rec.data() + terminal.offset, field.data(), terminal.width);
    }
    if (run.settings.keep_dates) {
        get_text(rec, date, field_text(line, map['D']));
        get_text(rec, time_of_day, field_text(line, map['T']));
    }
    get_text(rec, c_text, field_text(line, map['C']));
    get_text(rec, h_text, field_text(line, map['H']));
    get_text(rec, dollar_text, field_text(line, map['$']));
    get_text(rec, i_text, field_text(line, map['I']));
}

void export_record(Run& run, std::span<const std::byte> rec) {
    if (char_at(rec, name) == ' ') return;  // no name: the closing blank record
    const FieldMap& map = run.field_map;
    Line line = blank_line();
    put_text(line, map['N'], raw_text_at(rec, name), name.width);
    put_phone_number(run.settings.area, line, map['#'], without_trailing_blanks(text_at(rec, phone)),
                     phone.width);
    put_text(line, map['F'], raw_text_at(rec, script), script.width);
    if (map['P'].length != 0) {
        put_speed(line, std::size_t(map['P'].column), rec);
        if (char_at(rec, parity) != 'N') put_field_char(line, map['P'], 2, 'E');
    }
    put_text(line, map['E'], emulation_code(rec), 2);
    put_text(line, map['D'], raw_text_at(rec, date), date.width);
    put_text(line, map['T'], raw_text_at(rec, time_of_day), time_of_day.width);
    put_text(line, map['C'], raw_text_at(rec, c_text), c_text.width);
    put_text(line, map['H'], raw_text_at(rec, h_text), h_text.width);
    put_text(line, map['$'], raw_text_at(rec, dollar_text), dollar_text.width);
    put_text(line, map['I'], raw_text_at(rec, i_text), i_text.width);
    emit_line(run, line);
}

extern constexpr DirFormat row{
    .type_code = 'O',
    .product_name = "Mirror III 1.01",
    .file_name = "DIALDIR.DAT",
    .record_size = record_size,
    .entry_limit = 1000,
    .number_width = phone.width,
    .dos_type = true,
    .prep_record = prep_record,
    .pad_record = stop_filling,
    .import_record = import_record,
    .export_record = export_record,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::mirror
