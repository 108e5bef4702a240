#include "formats/k9_express.hpp"

#include "engine/run.hpp"

namespace ringup::formats::k9_express {

void prep_record(Run&) {}

void pad_record(Run&) {}

void import_record(Run&, std::string_view) {}

void export_record(Run&, std::span<const std::byte>) {}

}  // namespace ringup::formats::k9_express
