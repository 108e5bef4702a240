#include "formats/procomm_plus2.hpp"

#include "engine/run.hpp"

namespace ringup::formats::procomm_plus2 {

void prep_header(Run&) {}

void prep_record(Run&) {}

void import_record(Run&, std::string_view) {}

void export_record(Run&, std::span<const std::byte>) {}

}  // namespace ringup::formats::procomm_plus2
