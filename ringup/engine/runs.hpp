// The two format-neutral runs.
#pragma once

#include <string>
#include <string_view>

#include "engine/run.hpp"

namespace ringup {

void run_import(Run& run);
void run_export(Run& run);

// Replaces the part of a table file name before its first "." with the export name.
void apply_export_name(std::string& name, std::string_view export_name);

}  // namespace ringup
