#include "formats/pilot.hpp"

#include "engine/run.hpp"

namespace ringup::formats::pilot {

void prep_header(Run&) {}

void after_header(Run&) {}

void prep_record(Run&) {}

void finish_file(Run&) {}

void import_record(Run&, std::string_view) {}

void export_record(Run&, std::span<const std::byte>) {}

}  // namespace ringup::formats::pilot
