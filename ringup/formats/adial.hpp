// The hooks of the Adial directory type for the type table.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace ringup {
struct Run;
}

namespace ringup::formats::adial {

void prep_header(Run& run);
void prep_record(Run& run);
void finish_file(Run& run);
void import_record(Run& run, std::string_view line);
void export_record(Run& run, std::span<const std::byte> record);

}  // namespace ringup::formats::adial
