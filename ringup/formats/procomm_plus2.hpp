// The hooks of the Procomm directory type for the type table.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace ringup {
struct Run;
}

namespace ringup::formats::procomm_plus2 {

void prep_header(Run& run);
void prep_record(Run& run);
void import_record(Run& run, std::string_view line);
void export_record(Run& run, std::span<const std::byte> record);

}  // namespace ringup::formats::procomm_plus2
