// Pibterm: no header; each record is one 79-character text line ended by CR LF, and every file is
// filled up to its 200 lines.
#include <array>
#include <span>

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::pibterm {
namespace {

// Record: left-aligned blank-filled texts, except the right-aligned phone number.
constexpr Slot name       {0, 25};   // blanks; 25 "-" in a filler record
constexpr Slot phone      {25, 15};  // right-aligned: its last character at 39
constexpr Slot speed      {40, 5};   // speed text; export reads its second character
constexpr Slot parity     {45, 1};   // 'N', or 'E'
constexpr Slot data_bits  {46, 1};   // '8', or '7'
constexpr Slot stop_bits  {47, 1};   // '1'
constexpr Slot fixed1     {48, 1};   // 'N'
constexpr Slot fixed2     {49, 1};   // 'B'
constexpr Slot fixed3     {50, 1};   // 'N'
constexpr Slot emulation  {51, 1};   // digit, '2'
constexpr Slot protocol   {52, 1};   // the protocol letter, the default one in a blank record
constexpr Slot protocol2  {53, 1};   // the code's second character
constexpr Slot script     {54, 9};   // blanks
constexpr Slot date       {63, 8};   // blanks
constexpr Slot time       {71, 8};   // blanks
constexpr Slot line_end   {79, 2};   // CR LF
constexpr std::size_t record_size = 81;
static_assert(tiles({name, phone, speed, parity, data_bits, stop_bits, fixed1, fixed2, fixed3, emulation,
                     protocol, protocol2, script, date, time, line_end},
                    record_size));

struct CodePair {
    char from;
    char to;
};

// The second protocol character of a blank record, by the default protocol letter.
constexpr CodePair blank_protocol2[] = {
    {'A', 'S'}, {'K', 'E'}, {'T', 'E'}, {'M', '7'}, {'N', 'O'},
    {'R', 'L'}, {'S', 'L'}, {'W', 'X'}, {'Y', 'B'},
};
constexpr char blank_protocol2_other = 'M';

// The second protocol character of an entry, by the letter of its P field; other letters keep the
// blank record's.
constexpr CodePair entry_protocol2[] = {
    {'Z', 'M'}, {'M', '7'}, {'S', 'L'}, {'T', 'E'}, {'W', 'X'}, {'X', 'M'},
    {'Y', 'M'}, {'1', 'T'}, {'B', 'X'}, {'C', 'B'}, {'G', 'M'}, {'K', 'E'},
};

// Both pair tables as looked up for every record: by letter, the second character of the last pair
// that names it, 0 where none does.
constexpr auto by_letter = [](std::span<const CodePair> pairs) {
    std::array<char, 256> table{};
    for (const CodePair& c : pairs) table[static_cast<unsigned char>(c.from)] = c.to;
    return table;
};
constexpr auto blank_protocol2_of = by_letter(blank_protocol2);
constexpr auto entry_protocol2_of = by_letter(entry_protocol2);

// Emulation digits by emulation number; any other number is stored as '2'.
constexpr struct {
    int code;
    char digit;
} emulation_digits[] = {
    {emulation::vt, '3'}, {emulation::ibm3101, '5'}, {emulation::adm, '7'}, {emulation::tvi, '8'},
    {emulation::tty, '0'},
};
constexpr char emulation_digit_other = '2';
// The same by number, for every entry.
constexpr auto emulation_digit_of = [] {
    std::array<char, emulation::tty + 1> digits{};
    digits.fill(emulation_digit_other);
    for (const auto& e : emulation_digits) digits[std::size_t(e.code)] = e.digit;
    return digits;
}();

// The two letters the list gets back for a digit; any other character gives "AN".
constexpr struct {
    char digit;
    std::string_view letters;
} emulation_letters[] = {
    {'0', "TT"}, {'1', "VT"}, {'2', "AN"}, {'3', "VT"}, {'4', "AN"},
    {'5', "31"}, {'6', "TV"}, {'7', "AD"}, {'8', "TV"},
};
constexpr std::string_view emulation_letters_other = "AN";
// The same by digit, for every record.
constexpr auto emulation_letters_of = [] {
    std::array<std::string_view, 256> letters{};
    letters.fill(emulation_letters_other);
    for (const auto& e : emulation_letters) letters[static_cast<unsigned char>(e.digit)] = e.letters;
    return letters;
}();


}  // namespace

void prep_record(Run& run) {
    const auto rec = run.record();
    fill(rec, Slot{0, line_end.offset}, ' ');
    set_speed_text(rec, speed, run.settings.fixed_speed.value_or(default_speed_index));
    set_char(rec, parity, 'N');
    set_char(rec, data_bits, '8');
    set_char(rec, stop_bits, '1');
    set_char(rec, fixed1, 'N');
    set_char(rec, fixed2, 'B');
    set_char(rec, fixed3, 'N');
    set_char(rec, emulation, '2');
    const char letter = run.settings.default_protocol;
    set_char(rec, protocol, letter);
    const char second = blank_protocol2_of[static_cast<unsigned char>(letter)];
    set_char(rec, protocol2, second != 0 ? second : blank_protocol2_other);
    set_text(rec, line_end, "\r\n");
}

void pad_record(Run& run) {
    // A row of "-" marks an empty slot; entry_limit stays, so every file is filled to 200.
    fill(run.record(), name, '-');
}

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    const FieldMap& map = run.field_map;
    get_text(rec, name, field_text(line, map['N']));
    // The number as dialed, built in a field one byte wider whose last zero ends a full-width number,
    // then right-aligned: no string to hold it.
    std::array<std::byte, phone.width + 1> number;
    number.front() = number.back() = std::byte{0};
    get_phone_number(run.settings.area, run.entry_number(), std::span(number).first(phone.width), nullptr, phone.width);
    set_text_right(rec, phone, text_at(number, Slot{0, number.size()}));
    get_field(map['F'], line, bytes_of(rec, script), LengthDropped{}, script.width);
    if (map['P'].length != 0) {
        const std::string_view p = field_text(line, map['P']);
        set_line_settings(rec, speed, parity, data_bits, p, run.settings);
        const char letter = get_protocol_code(p, run.settings.default_protocol);
        set_char(rec, protocol, letter);
        if (const char second = entry_protocol2_of[static_cast<unsigned char>(letter)]; second != 0)
            set_char(rec, protocol2, second);
    }
    if (map['E'].length != 0) {
        const int code = get_emulation_code(field_text(line, map['E']));
        set_char(rec, emulation,
                 code >= 0 && std::size_t(code) < emulation_digit_of.size() ? emulation_digit_of[std::size_t(code)]
                                                                            : emulation_digit_other);
    }
    if (run.settings.keep_dates) {
        get_text(rec, date, field_text(line, map['D']));
        get_text(rec, time, field_text(line, map['T']));
    }
}

void export_record(Run& run, std::span<const std::byte> record) {
    // Filler records.
    if (char_at(record, name) == '-') return;
    const FieldMap& map = run.field_map;
    Line out = blank_line();
    put_text(out, map['N'], raw_text_at(record, name), name.width);
    put_phone_number(run.settings.area, out, map['#'], without_leading_blanks(text_at(record, phone)),
                     phone.width);
    put_text(out, map['F'], raw_text_at(record, script), script.width);
    // The whole speed text, so that 19200 and 115200 come back as themselves, not as 9600 and 1200.
    put_p_field(out, map['P'], speed_text_char(raw_text_at(record, speed)), char_at(record, parity) != 'N',
                char_at(record, protocol));
    if (map['E'].length != 0) {
        const std::string_view letters = emulation_letters_of[static_cast<unsigned char>(char_at(record, emulation))];
        put_text(out, map['E'], letters, letters.size());
    }
    put_text(out, map['D'], raw_text_at(record, date), date.width);
    put_text(out, map['T'], raw_text_at(record, time), time.width);
    emit_line(run, out);
}

extern constexpr DirFormat row{
    .type_code = 'I',
    .product_name = "Pibterm 4.1",
    .file_name = "PIBTERM.FON",
    .record_size = record_size,
    .entry_limit = 200,
    .number_width = phone.width,
    .dos_type = true,
    .prep_record = prep_record,
    .pad_record = pad_record,
    .import_record = import_record,
    .export_record = export_record,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::pibterm
