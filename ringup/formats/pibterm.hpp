// The Pibterm directory type: its sizes and its hooks for the type table.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace ringup {
struct Run;
}

namespace ringup::formats::pibterm {

inline constexpr std::size_t record_size = 81;
inline constexpr std::size_t header_size = 0;  // no header
inline constexpr int entry_limit = 200;
inline constexpr std::size_t number_width = 15;  // characters of the number field

void prep_record(Run& run);
void pad_record(Run& run);
void import_record(Run& run, std::string_view line);
void export_record(Run& run, std::span<const std::byte> record);

}  // namespace ringup::formats::pibterm
