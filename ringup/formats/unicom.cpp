// Unicom: no header; each record is one 170-character text line ended by CR LF.
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"
#include "platform/chars.hpp"

namespace ringup::formats::unicom {
namespace {

// Record: left-aligned blank-filled texts, except the right-aligned phone number.
constexpr Slot name       {0, 22};    // blanks
constexpr Slot gap1       {22, 1};
constexpr Slot phone      {23, 15};   // right-aligned: its last character at 37
constexpr Slot gap2       {38, 2};
constexpr Slot duplex     {40, 4};    // "FULL"
constexpr Slot gap3       {44, 1};
constexpr Slot speed      {45, 5};    // speed text
constexpr Slot gap4       {50, 2};
constexpr Slot parity     {52, 1};    // 'N', or 'E'
constexpr Slot gap5       {53, 1};
constexpr Slot data_bits  {54, 1};    // '8', or '7'
constexpr Slot gap6       {55, 1};
constexpr Slot stop_bits  {56, 1};    // '1'
constexpr Slot gap7       {57, 2};
constexpr Slot script     {59, 12};   // blanks
constexpr Slot gap8       {71, 26};
constexpr Slot w_text     {97, 16};   // blanks
constexpr Slot gap9       {113, 1};
constexpr Slot emulation  {114, 8};   // "ANSI-BBS"
constexpr Slot gap10      {122, 1};
constexpr Slot protocol   {123, 9};   // name of the default protocol, or blanks
constexpr Slot gap11      {132, 21};
constexpr Slot count_text {153, 5};   // the C field, kept as text
constexpr Slot gap12      {158, 12};
constexpr Slot line_end   {170, 2};   // CR LF
constexpr std::size_t record_size = 172;
static_assert(tiles({name, gap1, phone, gap2, duplex, gap3, speed, gap4, parity, gap5, data_bits, gap6,
                     stop_bits, gap7, script, gap8, w_text, gap9, emulation, gap10, protocol, gap11,
                     count_text, gap12, line_end},
                    record_size));

// A name replaces its whole field, blanks after it: each name is kept as the field's bytes, for one
// copy of a known size.
template <std::size_t width>
using FieldBytes = std::array<char, width>;

template <std::size_t width>
constexpr FieldBytes<width> field_bytes(std::string_view text) {
    if (text.size() > width) throw "name wider than its field";
    FieldBytes<width> bytes{};
    bytes.fill(' ');
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
}

template <std::size_t width>
void set_name(std::span<std::byte> rec, Slot s, const FieldBytes<width>& name) {
    std::memcpy(rec.data() + s.offset, name.data(), width);
}


constexpr struct {
    char letter;
    std::string_view name;
} protocol_names[] = {
    {'Z', "zmodem"}, {'G', "ymodemg"}, {'K', "kermit"}, {'X', "xmodemcrc"}, {'Y', "ymodembat"},
};

// The table's row for each letter, -1 for none, for a lookup a record.
constexpr auto row_by_letter = [] {
    std::array<signed char, 256> rows{};
    rows.fill(-1);
    for (std::size_t i = 0; i < std::size(protocol_names); ++i)
        rows[static_cast<unsigned char>(protocol_names[i].letter)] = static_cast<signed char>(i);
    return rows;
}();

constexpr auto protocol_fields = [] {
    std::array<FieldBytes<protocol.width>, std::size(protocol_names)> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = field_bytes<protocol.width>(protocol_names[i].name);
    return fields;
}();

// A letter outside the table leaves the field as it is.
void set_protocol(std::span<std::byte> rec, char letter) {
    if (const int row = row_by_letter[static_cast<unsigned char>(letter)]; row >= 0)
        set_name(rec, protocol, protocol_fields[std::size_t(row)]);
}

constexpr auto vt_field = field_bytes<emulation.width>("VT102"), tty_field = field_bytes<emulation.width>("TTY"),
               ansi_field = field_bytes<emulation.width>("ANSI-BBS");

const FieldBytes<emulation.width>& emulation_name(int code) {
    switch (code) {
        case emulation::vt: return vt_field;
        case emulation::tty: return tty_field;
        default: return ansi_field;
    }
}

// The letter of a name of the table, so that "ymodemg" comes back as G, not as the Y of "ymodembat";
// a name of another origin gives its first character in upper case.
// `stored` is the whole field: the name with its blanks after it is the name's field bytes.
char protocol_letter(std::string_view stored) {
    for (std::size_t i = 0; i < protocol_fields.size(); ++i)
        if (std::memcmp(stored.data(), protocol_fields[i].data(), protocol.width) == 0) return protocol_names[i].letter;
    return upper(stored.front());
}

}  // namespace

void prep_record(Run& run);  // after_header begins with the blank record

void after_header(Run& run) {
    // The buffer holds a blank record from the file's start; prep_record sets every byte again anyway.
    prep_record(run);
}

namespace {

// The blank record with the default speed and no protocol, made once: prep_record copies it whole.
const std::array<std::byte, record_size> blank_record = [] {
    std::array<std::byte, record_size> bytes{};
    const std::span<std::byte> rec(bytes);
    fill(rec, Slot{0, line_end.offset}, ' ');
    set_text(rec, line_end, "\r\n");
    set_text(rec, duplex, "FULL");
    set_speed_text(rec, speed, default_speed_index);
    set_char(rec, parity, 'N');
    set_char(rec, data_bits, '8');
    set_char(rec, stop_bits, '1');
    set_name(rec, emulation, ansi_field);
    return bytes;
}();

}  // namespace

void prep_record(Run& run) {
    const auto rec = run.record();
    std::memcpy(rec.data(), blank_record.data(), record_size);
    set_protocol(rec, run.settings.default_protocol);
    if (run.settings.fixed_speed) set_speed_text(rec, speed, *run.settings.fixed_speed);
}

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    const FieldMap& map = run.field_map;
    get_text(rec, name, field_text(line, map['N']));
    {
        // As dialing_number composes it, in a zeroed buffer one byte wider, without a string.
        std::array<std::byte, phone.width + 1> number;
        number.front() = std::byte{0};
        number.back() = std::byte{0};
        get_phone_number(run.settings.area, run.entry_number(), std::span(number).first(phone.width), nullptr,
                         phone.width);
        set_text_right(rec, phone, text_at(number, Slot{0, number.size()}));
    }
    get_field(map['F'], line, bytes_of(rec, script), LengthDropped{}, script.width);
    // Without a P field the line settings, the emulation and the protocol keep their blank values.
    if (map['P'].length != 0) {
        const std::string_view p = field_text(line, map['P']);
        set_line_settings(rec, speed, parity, data_bits, p, run.settings);
        set_name(rec, emulation, emulation_name(get_emulation_code(field_text(line, map['E']))));
        set_protocol(rec, get_protocol_code(p, run.settings.default_protocol));
    }
    get_text(rec, w_text, field_text(line, map['W']));
    get_text(rec, count_text, field_text(line, map['C']));
}

void export_record(Run& run, std::span<const std::byte> record) {
    // No name: the closing record.
    if (char_at(record, name) == ' ') return;
    const FieldMap& map = run.field_map;
    Line out = blank_line();
    put_text(out, map['N'], raw_text_at(record, name), name.width);
    put_phone_number(run.settings.area, out, map['#'], without_leading_blanks(text_at(record, phone)),
                     phone.width);
    put_text(out, map['F'], raw_text_at(record, script), script.width);
    put_p_field(out, map['P'], speed_text_char(raw_text_at(record, speed)), char_at(record, parity) != 'N',
                protocol_letter(raw_text_at(record, protocol)));
    put_text(out, map['E'], raw_text_at(record, emulation), emulation.width);
    put_text(out, map['W'], raw_text_at(record, w_text), w_text.width);
    put_text(out, map['C'], raw_text_at(record, count_text), count_text.width);
    emit_line(run, out);
}

extern constexpr DirFormat row{
    .type_code = 'U',
    .product_name = "Unicom 3.0",
    .file_name = "UNICOM.DIR",
    .record_size = record_size,
    .entry_limit = 999,
    .number_width = phone.width,
    .dos_type = true,
    .after_header = after_header,
    .prep_record = prep_record,
    .pad_record = stop_filling,
    .import_record = import_record,
    .export_record = export_record,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::unicom
