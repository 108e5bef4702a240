// K9 Express: no header; each record is one 79-character text line ended by CR LF, in pages of 38.
#include <algorithm>
#include <array>
#include <cstring>

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::k9_express {
namespace {

// Record: left-aligned blank-filled texts.
constexpr Slot name      {0, 25};   // blanks; 25 "-" in a filler record
constexpr Slot phone     {25, 15};  // blanks; 15 "-" in a filler record
constexpr Slot speed     {40, 5};   // speed text
constexpr Slot parity    {45, 1};   // 'N', or 'E'
constexpr Slot data_bits {46, 1};   // '8', or '7'
constexpr Slot stop_bits {47, 1};   // '1'
constexpr Slot time      {48, 10};  // "  :  :    "
constexpr Slot date      {58, 10};  // "  /  /    "
constexpr Slot script    {68, 8};   // "\" and seven blanks
constexpr Slot protocol  {76, 2};   // protocol number, "23"
constexpr Slot fixed     {78, 1};   // '0'
constexpr Slot line_end  {79, 2};   // CR LF
constexpr std::size_t record_size = 81;
static_assert(tiles({name, phone, speed, parity, data_bits, stop_bits, time, date, script, protocol, fixed,
                     line_end},
                    record_size));

constexpr int entries_per_page = 38;
constexpr int highest_list_speed = 5;  // 19200: faster speeds from the list are stored as this


// Protocol numbers by letter; any other letter is stored as "23".
constexpr struct {
    char letter;
    std::string_view number;
} protocol_numbers[] = {
    {'7', "27"}, {'A', "12"}, {'B', "31"}, {'G', "24"}, {'I', "10"}, {'K', "11"},
    {'S', "21"}, {'T', "28"}, {'W', "18"}, {'X', "2 "}, {'Y', "4 "},
};
constexpr std::string_view protocol_number_other = "23";
static_assert(protocol_number_other.size() == 2 &&
              std::ranges::all_of(protocol_numbers, [](const auto& n) { return n.number.size() == 2; }));

// Letters by protocol number; any other number gives 'Z'.
constexpr struct {
    int number;
    char letter;
} protocol_letters[] = {
    {2, 'X'}, {4, 'Y'}, {10, 'I'}, {11, 'K'}, {12, 'A'}, {18, 'W'},
    {21, 'S'}, {24, 'G'}, {27, '7'}, {28, 'T'}, {31, 'B'},
};
constexpr char protocol_letter_other = 'Z';

// The two tables by letter and by number, for a lookup a record.
constexpr auto number_by_letter = [] {
    std::array<std::string_view, 256> numbers{};
    numbers.fill(protocol_number_other);
    for (const auto& n : protocol_numbers) numbers[static_cast<unsigned char>(n.letter)] = n.number;
    return numbers;
}();
constexpr std::size_t two_digit_numbers = 100;
constexpr auto letter_by_number = [] {
    std::array<char, two_digit_numbers> letters{};
    letters.fill(protocol_letter_other);
    for (const auto& l : protocol_letters) letters[std::size_t(l.number)] = l.letter;
    return letters;
}();

// The two characters as a decimal number: a leading blank is passed over, anything else ends it.
int protocol_number(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == ' ') ++i;
    int n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + (text[i] - '0');
    return n;
}

}  // namespace

namespace {

// The blank record with the default speed, made once: prep_record copies it whole.
const std::array<std::byte, record_size> blank_record = [] {
    std::array<std::byte, record_size> bytes{};
    const std::span<std::byte> rec(bytes);
    fill(rec, Slot{0, fixed.offset}, ' ');
    set_speed_text(rec, speed, default_speed_index);
    set_char(rec, parity, 'N');
    set_char(rec, data_bits, '8');
    set_char(rec, stop_bits, '1');
    set_text(rec, time, "  :  :    ");
    set_text(rec, date, "  /  /    ");
    set_text(rec, script, "\\");
    set_text(rec, protocol, protocol_number_other);
    set_char(rec, fixed, '0');
    set_text(rec, line_end, "\r\n");
    return bytes;
}();

}  // namespace

void prep_record(Run& run) {
    const auto rec = run.record();
    std::memcpy(rec.data(), blank_record.data(), record_size);
    // A speed from /b: is kept as given, above 19200 too.
    if (run.settings.fixed_speed) set_speed_text(rec, speed, *run.settings.fixed_speed);
}

void pad_record(Run& run) {
    const auto rec = run.record();
    fill(rec, name, '-');
    fill(rec, phone, '-');
    // The file ends at the next whole page; a full page still gets a page of filler records.
    run.entry_limit = std::int16_t(next_whole_page(run.entry_count, entries_per_page));
}

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    const FieldMap& map = run.field_map;
    get_text(rec, name, field_text(line, map['N']));
    get_phone_number(run.settings.area, run.entry_number(), bytes_of(rec, phone), LengthDropped{}, phone.width);
    get_field(map['F'], line, bytes_of(rec, script), LengthDropped{}, script.width);
    if (map['P'].length != 0) {
        const std::string_view p = field_text(line, map['P']);
        set_line_settings(rec, speed, parity, data_bits, p, run.settings, highest_list_speed);
        const char letter = get_protocol_code(p, run.settings.default_protocol);
        // Every number has the slot's two characters: one copy of a known size.
        std::memcpy(rec.data() + protocol.offset, number_by_letter[static_cast<unsigned char>(letter)].data(), protocol.width);
    }
    if (run.settings.keep_dates) {
        get_text(rec, time, field_text(line, map['T']));
        get_text(rec, date, field_text(line, map['D']));
    }
}

void export_record(Run& run, std::span<const std::byte> record) {
    // Filler records.
    if (char_at(record, name) == '-') return;
    const FieldMap& map = run.field_map;
    Line out = blank_line();
    put_text(out, map['N'], raw_text_at(record, name), name.width);
    put_phone_number(run.settings.area, out, map['#'], without_trailing_blanks(text_at(record, phone)),
                     phone.width);
    put_text(out, map['F'], raw_text_at(record, script), script.width);
    const int number = protocol_number(raw_text_at(record, protocol));  // two digits at most
    const char letter = std::size_t(number) < two_digit_numbers ? letter_by_number[std::size_t(number)] : protocol_letter_other;
    put_p_field(out, map['P'], speed_text_char(raw_text_at(record, speed)), char_at(record, parity) != 'N', letter);
    put_text(out, map['D'], raw_text_at(record, date), date.width);
    put_text(out, map['T'], raw_text_at(record, time), time.width);
    emit_line(run, out);
}

extern constexpr DirFormat row{
    .type_code = 'K',
    .product_name = "K9 Express 8.8",
    .file_name = "K9X.P",
    .record_size = record_size,
    .entry_limit = 1900,
    .number_width = phone.width,
    .dos_type = true,
    .prep_record = prep_record,
    .pad_record = pad_record,
    .import_record = import_record,
    .export_record = export_record,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::k9_express
