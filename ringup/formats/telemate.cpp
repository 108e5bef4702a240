#include "formats/telemate.hpp"

#include "engine/run.hpp"

namespace ringup::formats::telemate {

void after_header(Run&) {}

void prep_record(Run&) {}

void pad_record(Run&) {}

void import_record(Run&, std::string_view) {}

void export_record(Run&, std::span<const std::byte>) {}

}  // namespace ringup::formats::telemate
