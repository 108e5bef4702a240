// The Qmodem directory type: its sizes and its hooks for the type table.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/bytes.hpp"

namespace ringup {
struct Run;
}

namespace ringup::formats::qmodem5 {

inline constexpr std::size_t record_size = 119;
inline constexpr std::size_t header_size = 0;  // no header
inline constexpr int entry_limit = 200;
inline constexpr std::size_t number_width = 19;  // characters of the number field

void after_header(Run& run);
void prep_record(Run& run);
void import_record(Run& run, std::string_view line);
void export_record(Run& run, std::span<const std::byte> record);

// Both Qmodem layouts hold the same fields in different places: import and export are written once,
// for the places each layout gives.
struct Fields {
    Slot len_name, name, len_phone, phone, len_script, script, len_w, w_text;
    Slot speed, data_bits, parity, date, count, protocol;  // data_bits: one byte, or a 16-bit number
    Slot emulation;                                        // width 0: the layout has none
};
void import_fields(Run& run, std::string_view line, const Fields& at);
void export_fields(Run& run, std::span<const std::byte> record, const Fields& at);

}  // namespace ringup::formats::qmodem5
