#include "formats/mirror.hpp"

#include "engine/run.hpp"

namespace ringup::formats::mirror {

void prep_record(Run&) {}

void import_record(Run&, std::string_view) {}

void export_record(Run&, std::span<const std::byte>) {}

}  // namespace ringup::formats::mirror
