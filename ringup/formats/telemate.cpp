// Telemate: 131-byte records that read as fixed-width text lines; memo texts go beside them.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::telemate {

namespace {

// Every field is text, left-aligned and blank-filled; no zero byte ever lands in a record.
constexpr Slot name             {0, 30};
constexpr Slot w_text           {30, 15};
constexpr Slot sep_after_w_text {45, 1};
constexpr Slot script           {46, 8};
constexpr Slot sep_after_script {54, 1};
constexpr Slot g_word           {55, 8};
constexpr Slot sep_after_g_word {63, 1};
constexpr Slot phone            {64, 20};
constexpr Slot sep_after_phone  {84, 2};
constexpr Slot speed            {86, 5};   // " 2400", or fixed_speed's text
constexpr Slot parity           {91, 1};   // "N" or "E"
constexpr Slot data_bits        {92, 1};   // "8" or "7"
constexpr Slot stop_bits        {93, 1};   // "1"
constexpr Slot at_text          {94, 1};   // "0"
constexpr Slot count            {95, 6};   // "     0", right-aligned
constexpr Slot sep_after_count  {101, 2};
constexpr Slot date             {103, 8};  // "..-..-.."
constexpr Slot sep_after_date   {111, 1};
constexpr Slot emulation        {112, 1};  // "A", "1" or "T"
constexpr Slot fixed_letters    {113, 6};  // "MNYNYY"
constexpr Slot g_flag           {119, 1};  // "Y" when the list has a G field, else "N"
constexpr Slot sep_after_g_flag {120, 6};
constexpr Slot fixed_digits     {126, 2};  // "21"
constexpr Slot protocol         {128, 1};  // default_protocol
constexpr Slot line_end         {129, 2};  // CR LF
constexpr std::size_t record_size = 131;
static_assert(tiles({name, w_text, sep_after_w_text, script, sep_after_script, g_word, sep_after_g_word, phone,
                     sep_after_phone, speed, parity, data_bits, stop_bits, at_text, count, sep_after_count, date,
                     sep_after_date, emulation, fixed_letters, g_flag, sep_after_g_flag, fixed_digits, protocol,
                     line_end}, record_size));

constexpr std::string_view blank_count = "     0";
constexpr std::string_view blank_date = "..-..-..";
constexpr std::string_view line_end_bytes = "\r\n";
constexpr std::size_t date_dash_1 = 2;  // the list's mm/dd/yy is kept as mm-dd-yy
constexpr std::size_t date_dash_2 = 5;
constexpr std::size_t memo_width = 30;  // the memo takes the line from the I column on, whatever follows
constexpr std::size_t number_digits = std::numeric_limits<std::uint64_t>::digits10 + 1;  // of a record count
constexpr int filler_step = 100;        // files are filled up to the next hundred records

constexpr struct {
    int number;   // get_emulation_code's
    char letter;  // the record's
} emulation_letters[] = {
    {emulation::tty, 'T'},
    {emulation::vt, '1'},
};
constexpr char default_emulation = 'A';

// Both looked up for every record: tables by number and by letter.
constexpr auto emulation_letter_of = [] {
    std::array<char, emulation::tty + 1> letters{};
    letters.fill(default_emulation);
    for (const auto& e : emulation_letters) letters[std::size_t(e.number)] = e.letter;
    return letters;
}();

char emulation_letter(int number) {
    return number >= 0 && std::size_t(number) < emulation_letter_of.size() ? emulation_letter_of[std::size_t(number)]
                                                                             : default_emulation;
}

constexpr struct {
    char letter;
    std::string_view field;  // what the list's E field gets
} emulation_fields[] = {
    {'T', "TT"},
    {'1', "VT"},
    {'5', "VT"},
};
constexpr std::string_view default_emulation_field = "AN";

constexpr auto emulation_field_of = [] {
    std::array<std::string_view, 256> fields{};
    fields.fill(default_emulation_field);
    for (const auto& e : emulation_fields) fields[static_cast<unsigned char>(e.letter)] = e.field;
    return fields;
}();

std::string_view emulation_field(char letter) { return emulation_field_of[static_cast<unsigned char>(letter)]; }

std::string_view trimmed(std::string_view text) {
    const std::string_view t = without_leading_blanks(text);
    return t.empty() ? t : without_trailing_blanks(t);
}

}  // namespace

void after_header(Run& run) {
    const auto rec = run.record();
    for (const Slot s : {sep_after_w_text, sep_after_script, sep_after_g_word, sep_after_phone, sep_after_count,
                         sep_after_date, sep_after_g_flag})
        fill(rec, s, ' ');
}

void prep_record(Run& run) {
    const auto rec = run.record();
    fill(rec, name, ' ');
    fill(rec, w_text, ' ');
    fill(rec, sep_after_w_text, ' ');
    fill(rec, script, ' ');
    fill(rec, sep_after_script, ' ');
    fill(rec, g_word, ' ');
    fill(rec, sep_after_g_word, ' ');
    fill(rec, phone, ' ');
    fill(rec, sep_after_phone, ' ');
    set_speed_text(rec, speed, run.settings.fixed_speed.value_or(default_speed_index));  // 115200 is kept as "11520"
    set_char(rec, parity, 'N');
    set_char(rec, data_bits, '8');
    set_char(rec, stop_bits, '1');
    set_char(rec, at_text, '0');
    set_text(rec, count, blank_count);
    fill(rec, sep_after_count, ' ');
    set_text(rec, date, blank_date);
    fill(rec, sep_after_date, ' ');
    set_char(rec, emulation, default_emulation);
    set_text(rec, fixed_letters, "MNYNYY");
    set_char(rec, g_flag, 'N');
    fill(rec, sep_after_g_flag, ' ');
    set_text(rec, fixed_digits, "21");
    set_char(rec, protocol, run.settings.default_protocol);
    set_text(rec, line_end, line_end_bytes);
}

void pad_record(Run& run) {
    fill(run.record(), name, ' ');
    run.entry_limit = std::int16_t(next_whole_page(run.entry_count, filler_step));
}

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    const FieldMap& map = run.field_map;

    get_text(rec, name, field_text(line, map['N']));
    get_phone_number(run.settings.area, run.entry_number(), bytes_of(rec, phone), LengthDropped{}, phone.width);
    get_field(map['F'], line, bytes_of(rec, script), LengthDropped{}, script.width);

    if (map['P'].length > 0) {
        const std::string_view p = field_text(line, map['P']);
        set_line_settings(rec, speed, parity, data_bits, p, run.settings);
        set_char(rec, protocol, get_protocol_code(p, run.settings.default_protocol));
    }

    if (map['E'].length > 0) set_char(rec, emulation, emulation_letter(get_emulation_code(field_text(line, map['E']))));

    get_text(rec, at_text, field_text(line, map['@']));
    // Right-aligned as the blank "     0" is: a count laid over it from the left would keep its 0.
    // Trimmed before it is cut to the slot, so that a count right-aligned in a wider column keeps its
    // digits, and again after.
    const std::string_view count_text = trimmed(trimmed(field_text(line, map['C'])).substr(0, count.width));
    if (!count_text.empty()) {
        fill(rec, count, ' ');
        set_text_right(rec, count, count_text);
    }

    // Taken with or without /k: the blank "..-..-.." is no date worth keeping.
    if (map['D'].length > 0) {
        get_text(rec, date, field_text(line, map['D']));
        set_char(rec, Slot{date.offset + date_dash_1, 1}, '-');
        set_char(rec, Slot{date.offset + date_dash_2, 1}, '-');
    }

    get_text(rec, w_text, field_text(line, map['W']));
    if (map['G'].length > 0) {
        get_field(map['G'], line, bytes_of(rec, g_word), LengthDropped{}, g_word.width);
        set_char(rec, g_flag, 'Y');
    }

    if (map['I'].length > 0) {
        const FieldSpec memo{map['I'].column, int(memo_width)};
        // The record's number, ":" and the memo, put together in place: a memo line for every entry.
        std::array<char, number_digits + 1 + memo_width> text;
        char* end = std::to_chars(text.data(), text.data() + number_digits, run.record_count + 1).ptr;
        *end++ = ':';
        const std::string_view memo_text = field_text(line, memo);
        end = std::copy(memo_text.begin(), memo_text.end(), end);
        write_secondary_line(run, std::string_view(text.data(), std::size_t(end - text.data())));
    }
}

void export_record(Run& run, std::span<const std::byte> rec) {
    // A memo belongs to its own record: it is spent even when the record gives no line.
    const bool has_memo = run.memo_ready;
    run.memo_ready = false;
    if (char_at(rec, name) == ' ') return;

    const FieldMap& map = run.field_map;
    Line line = blank_line();
    put_text(line, map['N'], raw_text_at(rec, name), name.width);
    put_phone_number(run.settings.area, line, map['#'], without_trailing_blanks(text_at(rec, phone)), phone.width);
    put_text(line, map['F'], raw_text_at(rec, script), script.width);

    // The whole speed text, so that 19200 and 115200 come back as themselves, not as 9600 and 1200.
    put_p_field(line, map['P'], speed_text_char(raw_text_at(rec, speed)), char_at(rec, parity) != 'N',
                char_at(rec, protocol));

    const std::string_view e = emulation_field(char_at(rec, emulation));
    put_text(line, map['E'], e, e.size());
    put_text(line, map['G'], raw_text_at(rec, g_word), g_word.width);
    put_text(line, map['@'], raw_text_at(rec, at_text), at_text.width);
    put_text_right(line, map['C'], trimmed(text_at(rec, count)));
    put_text(line, map['D'], raw_text_at(rec, date), date.width);
    put_text(line, map['W'], raw_text_at(rec, w_text), w_text.width);

    if (has_memo) {
        std::string_view memo = run.memo_text;
        while (!memo.empty() && (memo.back() == '\n' || memo.back() == '\r')) memo.remove_suffix(1);
        put_text(line, map['I'], memo, memo.size());
    }
    emit_line(run, line);
}

extern constexpr DirFormat row{
    .type_code = 'M',
    .product_name = "Telemate 3.01",
    .file_name = "TM.FON",
    .secondary_name = "TM.MEM",
    .record_size = record_size,
    .entry_limit = 1000,
    .number_width = phone.width,
    .dos_type = true,
    .after_header = after_header,
    .prep_record = prep_record,
    .pad_record = pad_record,
    .import_record = import_record,
    .export_record = export_record,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::telemate
