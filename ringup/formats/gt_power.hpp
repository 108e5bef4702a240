// The GT-Power directory type: its sizes and its hooks for the type table.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace ringup {
struct Run;
}

namespace ringup::formats::gt_power {

inline constexpr std::size_t record_size = 288;
inline constexpr std::size_t header_size = 128;
inline constexpr int entry_limit = 999;
inline constexpr std::size_t number_width = 24;  // characters of the number field

void prep_header(Run& run);
void prep_record(Run& run);
void pad_record(Run& run);
void import_record(Run& run, std::string_view line);
void export_record(Run& run, std::span<const std::byte> record);

}  // namespace ringup::formats::gt_power
