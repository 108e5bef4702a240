// Carbon Copy Plus: the terminal program's configuration block, then 72-byte records of three
// zero-filled texts.
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "platform/bytes.hpp"

namespace ringup::formats::carbon_copy {
namespace {

// The configuration block is written the same in every file and never read back.
struct ByteRun {
    std::size_t count;
    unsigned char value;
};
constexpr ByteRun config_block[] = {
    {1, 0x10},
    {1, 0xF8}, {1, 0x02},                          // 0x02F8, little-endian
    {1, 0x02}, {1, 0x06}, {1, 0x00}, {1, 0x0E},
    {1, 0x03},
    {1, 0x48}, {1, 0x09}, {1, 0x00}, {1, 0x05}, {1, 0x00}, {2, 0x0D}, {1, 0x00},
    {48, 0x00},
    {2, 0x4A},
    {1086, 0x89},
    {1856, 0x00},
};

constexpr std::size_t block_size() {
    std::size_t n = 0;
    for (const ByteRun& r : config_block) n += r.count;
    return n;
}
constexpr std::size_t header_size = 3008;
static_assert(block_size() == header_size);

// Record: every byte's blank value is zero.
constexpr Slot name   {0, 20};   // no terminator when full
constexpr Slot phone  {20, 29};
constexpr Slot w_text {49, 23};  // at most 22 characters, so it always ends in a zero byte
constexpr std::size_t record_size = 72;
static_assert(tiles({name, phone, w_text}, record_size));

constexpr std::size_t w_text_max = 22;

}  // namespace

void prep_header(Run& run) {
    const auto header = run.header();
    std::size_t at = 0;
    for (const ByteRun& r : config_block) {
        fill(header, Slot{at, r.count}, r.value);
        at += r.count;
    }
}

void prep_record(Run& run) {
    const auto rec = run.record();
    fill(rec, name, 0);
    fill(rec, phone, 0);
    fill(rec, w_text, 0);
}

void import_record(Run& run, std::string_view line) {
    const auto rec = run.record();
    get_cstring(bytes_of(rec, name), field_text(line, run.field_map['N']), name.width);
    get_phone_number(run.settings.area, run.entry_number(), bytes_of(rec, phone), nullptr, phone.width);
    get_cstring(bytes_of(rec, w_text), field_text(line, run.field_map['W']), w_text_max);
}

void export_record(Run& run, std::span<const std::byte> record) {
    // No name: the closing record, or an empty slot.
    if (byte_at(record, name) == 0) return;
    Line out = blank_line();
    put_text(out, run.field_map['N'], raw_text_at(record, name), name.width);
    put_phone_number(run.settings.area, out, run.field_map['#'], text_at(record, phone), phone.width);
    put_text(out, run.field_map['W'], raw_text_at(record, w_text), w_text_max);
    emit_line(run, out);
}

extern constexpr DirFormat row{
    .type_code = 'Y',
    .product_name = "Carbon Copy Plus 4.01",
    .file_name = "CC30.CFG",
    .record_size = record_size,
    .header_size = header_size,
    .entry_limit = 100,
    .number_width = phone.width,
    .dos_type = true,
    .prep_header = prep_header,
    .prep_record = prep_record,
    .pad_record = stop_filling,
    .import_record = import_record,
    .export_record = export_record,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::carbon_copy
