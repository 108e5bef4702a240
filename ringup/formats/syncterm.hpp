// The SyncTERM list: a text type, one INI section per entry, in one file of any length.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/dir_format.hpp"

namespace ringup {
struct Run;
}

namespace ringup::formats::syncterm {

inline constexpr std::size_t record_size = 0;  // text: no records
inline constexpr std::size_t header_size = 0;
inline constexpr int entry_limit = no_entry_limit;
inline constexpr std::size_t number_width = 0;  // an address of any length

void prep_header(Run& run);
void import_record(Run& run, std::string_view line);
void export_text(Run& run);
void read_older(Run& run);
bool recognise(std::string_view head);

}  // namespace ringup::formats::syncterm
