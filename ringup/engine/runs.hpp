// The two format-neutral runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/run.hpp"

namespace ringup {

void run_import(Run& run);
void run_export(Run& run);

// Replaces the part of a table file name before its first "." with the export name.
void apply_export_name(std::string& name, std::string_view export_name);

// The steps of the import run, for the runs and their tests.
void make_backup(Run& run);                              // the existing files to a numbered name
void open_directory(Run& run);                           // backed up, created, header written
void write_record(Run& run);                             // record_size bytes of the record buffer
void finish_directory(Run& run, std::uint16_t records);  // finish_file, files closed, summary begun
bool writes_secondary(const Run& run);                   // a secondary name and an I field in the list

}  // namespace ringup
