// GT-Power: a 128-byte header block, then 288-byte records of zero-terminated texts and numbers.
#include <array>
#include <cstdint>

#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/speeds.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::gt_power {
namespace {

// The header block is the same in every file: all zero, the most neutral header a reader can meet.
constexpr std::size_t header_size = 128;
constexpr Slot header_block {0, header_size};

// A slot is an offset and a width, and each one starts where the one before it ends. The width of
// a text slot counts its closing zero, which is why 30 characters of name take 31 bytes.
constexpr Slot kind       {0, 1};     // 0 an entry, 1 the closing record
constexpr Slot blank      {1, 1};     // always 0x20
constexpr Slot name       {2, 31};    // up to 30 characters
constexpr Slot o_text     {33, 12};   // up to 11
constexpr Slot w_text     {45, 24};   // up to 23
constexpr Slot reserved_a {69, 7};    // zero
constexpr Slot c_number   {76, 2};    // signed 16-bit
constexpr Slot m_number   {78, 2};
constexpr Slot h_number   {80, 2};
constexpr Slot r_number   {82, 4};    // signed 32-bit
constexpr Slot x_number   {86, 4};
constexpr Slot phone      {90, 25};   // up to 24
constexpr Slot date       {115, 9};   // up to 8
constexpr Slot time       {124, 6};   // up to 5
constexpr Slot speed      {130, 2};   // a speed_values entry
constexpr Slot reserved_b {132, 2};
constexpr Slot parity     {134, 1};   // 0 none, 1 even
constexpr Slot data_bits  {135, 1};
constexpr Slot stop_bits  {136, 1};
constexpr Slot protocol   {137, 1};   // a code letter, see protocol_codes
constexpr Slot script     {138, 13};  // up to 12
constexpr Slot reserved_c {151, 3};
constexpr Slot i_text     {154, 33};  // up to 32
constexpr Slot reserved_d {187, 1};   // zero
constexpr Slot reserved_e {188, 43};
constexpr Slot reserved_f {231, 1};   // zero
constexpr Slot y_text     {232, 8};   // up to 7
constexpr Slot paren_text {240, 13};  // the ( word, up to 12
constexpr Slot reserved_g {253, 35};  // zero
constexpr std::size_t record_size = 288;
// The list has to follow the order of the offsets and name the reserved slots too. Widening one
// slot means moving all that come after it: name ends at 2 + 31 = 33, where o_text starts, and
// reserved_g ends at 253 + 35 = 288, the record size.
static_assert(tiles({kind,       blank,      name,       o_text,     w_text,    reserved_a, c_number, m_number,
                     h_number,   r_number,   x_number,   phone,      date,      time,       speed,
                     reserved_b, parity,     data_bits,  stop_bits,  protocol,  script,     reserved_c,
                     i_text,     reserved_d, reserved_e, reserved_f, y_text,    paren_text, reserved_g},
                    record_size));

constexpr unsigned char blank_data_bits = 8;
constexpr unsigned char blank_stop_bits = 1;
constexpr std::uint16_t blank_speed = speed_values[default_speed_index];

// The BBS list's protocol letter and the code letter the record stores for it. Every code from 'A'
// to 'L' has its letter, so export finds each one here.
constexpr struct {
    // The two columns are different alphabets that share characters, so a letter must never be
    // stored as it stands: protocol B is stored as 'G', while protocol G is stored as 'L'.
    char letter;
    char code;
} protocol_codes[] = {
    {'1', 'B'}, {'B', 'G'}, {'C', 'J'}, {'G', 'L'}, {'K', 'C'}, {'M', 'K'},
    {'S', 'I'}, {'T', 'A'}, {'W', 'E'}, {'X', 'D'}, {'Y', 'F'}, {'Z', 'H'},
};
// No pair in the table has this code, so a record that carries it is exported with
// unknown_export_letter.
constexpr char unknown_import_code = '@';
// This is also the code of protocol Y, so a blank record made with an unknown default is exported
// as 'Y'.
constexpr char unknown_blank_code = 'F';
constexpr char unknown_export_letter = 'Y';

// Both directions by table, 0 for none: every record looks a code up, a blank one too.
constexpr auto table_of = [](auto key, auto value) {
    // There is one place for each value of an unsigned char. The casts below matter because a
    // plain char may be signed, and a byte from 0x80 up would then give a negative index.
    std::array<char, 256> table{};
    // The first pair with a given key wins, so a second pair for the same letter or code would
    // have no effect in that direction.
    for (const auto& p : protocol_codes)
        if (table[static_cast<unsigned char>(key(p))] == 0) table[static_cast<unsigned char>(key(p))] = value(p);
    return table;
};
constexpr auto codes_of_letters = table_of([](auto p) { return p.letter; }, [](auto p) { return p.code; });
constexpr auto letters_of_codes = table_of([](auto p) { return p.code; }, [](auto p) { return p.letter; });

// The caller picks the fallback, because a blank record and an imported one store different codes
// for a letter without a pair. 'Z' gives 'H' either way; 'Q' gives whatever was passed as
// `unknown`.
char code_for(char letter, char unknown) {
    const char code = codes_of_letters[static_cast<unsigned char>(letter)];
    return code != 0 ? code : unknown;
}

// 'H' gives 'Z'; a code outside 'A' to 'L', such as '@' or a zero byte, gives 'Y'.
char letter_for(char code) {
    const char letter = letters_of_codes[static_cast<unsigned char>(code)];
    return letter != 0 ? letter : unknown_export_letter;
}

}  // namespace

void prep_header(Run& run) { fill(run.header(), header_block, 0); }

// Writes every slot, so nothing the buffer held before gets into the file. import_record depends
// on this: it leaves the reserved slots and the stop bits alone, and sets others only when the
// list or the settings call for it.
void prep_record(Run& run) {
    const auto rec = run.record();
    const Settings& s = run.settings;
    set_byte(rec, kind, 0);
    set_byte(rec, blank, 0x20);
    fill(rec, name, 0);
    fill(rec, o_text, 0);
    fill(rec, w_text, 0);
    fill(rec, reserved_a, 0);
    set_le16(rec, c_number, 0);
    set_le16(rec, m_number, 0);
    set_le16(rec, h_number, 0);
    set_le32(rec, r_number, 0);
    set_le32(rec, x_number, 0);
    fill(rec, phone, 0);
    fill(rec, date, 0);
    fill(rec, time, 0);
    // The slot holds the speed value itself, not its index in speed_values. A fixed speed is
    // written here once and for all, since import_record then leaves the slot alone.
    set_le16(rec, speed, s.fixed_speed ? speed_values[std::size_t(*s.fixed_speed)] : blank_speed);
    fill(rec, reserved_b, 0);
    set_byte(rec, parity, 0);
    set_byte(rec, data_bits, blank_data_bits);
    set_byte(rec, stop_bits, blank_stop_bits);
    set_char(rec, protocol, code_for(s.default_protocol, unknown_blank_code));
    fill(rec, script, 0);
    fill(rec, reserved_c, 0);
    fill(rec, i_text, 0);
    fill(rec, reserved_d, 0);
    fill(rec, reserved_e, 0);
    fill(rec, reserved_f, 0);
    fill(rec, y_text, 0);
    fill(rec, paren_text, 0);
    fill(rec, reserved_g, 0);
}

// The closing record: the last file ends with one of them after its entries.
void pad_record(Run& run) {
    // Only this byte is written. The other slots keep what they held, so the name must already be
    // empty for export_record to pass the record over.
    set_byte(run.record(), kind, 1);
    stop_filling(run);
}

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    const Settings& s = run.settings;
    const FieldMap& map = run.field_map;
    const auto text = [&](char letter) { return field_text(line, map[letter]); };

    // Here and in the texts below, the limit of width - 1 keeps the slot's last byte for the
    // closing zero.
    get_cstring(bytes_of(rec, name), text('N'), name.width - 1);
    get_phone_number(s.area, run.entry_number(), bytes_of(rec, phone), nullptr, phone.width - 1);
    get_field(map['F'], line, bytes_of(rec, script), nullptr, script.width - 1);
    // With no P field in the list, the speed, data bits, parity and protocol from prep_record
    // stand.
    if (map['P'].length > 0) {
        const std::string_view p = text('P');
        if (!s.fixed_speed) set_le16(rec, speed, speed_values[std::size_t(get_speed_index(p, s.max_speed))]);
        // An E means 7 data bits with even parity, so the two slots change together. Without it,
        // the 8 bits and no parity of the blank record remain.
        if (field_has_e(p)) {
            set_byte(rec, data_bits, 7);
            set_byte(rec, parity, 1);
        }
        // A letter without a pair becomes '@' here, not the 'F' that prep_record would store.
        set_char(rec, protocol, code_for(get_protocol_code(p, s.default_protocol), unknown_import_code));
    }
    // Otherwise both slots stay zero, which reads back as empty texts.
    if (s.keep_dates) {
        get_cstring(bytes_of(rec, date), text('D'), date.width - 1);
        get_cstring(bytes_of(rec, time), text('T'), time.width - 1);
    }
    get_cstring(bytes_of(rec, w_text), text('W'), w_text.width - 1);
    get_cstring(bytes_of(rec, o_text), text('O'), o_text.width - 1);
    add_int16_at(rec, c_number, text('C'));
    add_int16_at(rec, m_number, text('M'));
    add_int16_at(rec, h_number, text('H'));
    add_int32_at(rec, r_number, text('R'));
    add_int32_at(rec, x_number, text('X'));
    get_cstring(bytes_of(rec, i_text), text('I'), i_text.width - 1);
    get_cstring(bytes_of(rec, y_text), text('Y'), y_text.width - 1);
    if (map['('].length > 0) get_field(map['('], line, bytes_of(rec, paren_text), nullptr, paren_text.width - 1);
}

void export_record(Run& run, std::span<const std::byte> rec) {
    // The size test has to come first, since the name is read at offset 2 and a last piece of the
    // file may be shorter than a record. The kind byte is not looked at, so an ordinary entry
    // without a name is left out as well.
    if (rec.size() < record_size || byte_at(rec, name) == 0) return;  // the closing record has no name
    const FieldMap& map = run.field_map;
    Line line = blank_line();

    put_text(line, map['N'], raw_text_at(rec, name), name.width - 1);
    // The cut holds the number to 24 characters even if the slot has no closing zero.
    put_phone_number(run.settings.area, line, map['#'], text_at(rec, phone).substr(0, phone.width - 1),
                     phone.width - 1);
    put_text(line, map['F'], raw_text_at(rec, script), script.width - 1);
    // Parity alone decides the E, and any value but 0 counts. The data bits are not read, as
    // import_record sets 7 bits only along with parity.
    put_p_field_digit(line, map['P'], le16_at(rec, speed), byte_at(rec, parity) != 0,
                      letter_for(char_at(rec, protocol)));
    put_text(line, map['D'], raw_text_at(rec, date), date.width - 1);
    put_text(line, map['T'], raw_text_at(rec, time), time.width - 1);
    put_text(line, map['W'], raw_text_at(rec, w_text), w_text.width - 1);
    put_text(line, map['O'], raw_text_at(rec, o_text), o_text.width - 1);
    // Most lists lack most of the numbers: a field the list has not costs no call.
    const auto number16 = [&](char letter, Slot s) {
        // The cast brings back the sign: stored bytes FF FF read as 65535 and become -1.
        if (const FieldSpec f = map[letter]; f.length > 0) put_int16(line, f, std::int16_t(le16_at(rec, s)));
    };
    const auto number32 = [&](char letter, Slot s) {
        if (const FieldSpec f = map[letter]; f.length > 0) put_int32(line, f, std::int32_t(le32_at(rec, s)));
    };
    number16('C', c_number);
    number16('M', m_number);
    number16('H', h_number);
    number32('R', r_number);
    number32('X', x_number);
    put_text(line, map['I'], raw_text_at(rec, i_text), i_text.width);
    put_text(line, map['Y'], raw_text_at(rec, y_text), y_text.width - 1);
    put_text(line, map['('], raw_text_at(rec, paren_text), paren_text.width - 1);
    emit_line(run, line);
}

// A constexpr object at namespace scope is private to its source file by default; `extern` lets
// the row be named from other files. The initialisers must keep the order in which DirFormat
// declares its members.
extern constexpr DirFormat row{
    .type_code = 'G',
    .product_name = "GT-Power 17.00",
    .file_name = "GT.DIR",
    .record_size = record_size,
    .header_size = header_size,
    .entry_limit = 999,
    .number_width = phone.width - 1,
    .dos_type = true,
    .prep_header = prep_header,
    .prep_record = prep_record,
    .pad_record = pad_record,
    .import_record = import_record,
    .export_record = export_record,
};
// Checked during the build, so a row that valid_row turns down does not compile.
static_assert(valid_row(row));

}  // namespace ringup::formats::gt_power
