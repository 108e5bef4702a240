// The two format-neutral runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/run.hpp"

namespace ringup {

void run_import(Run& run);
void run_export(Run& run);

// Replaces the part of a table file name before its first "." with the export name.
void apply_export_name(std::string& name, std::string_view export_name);

// A directory file that cannot be opened for reading.
constexpr std::string_view msg_read_open = " ERROR : File read-open on  ";

// How long a run waits for another that holds the list or the directory file's name.
constexpr std::chrono::milliseconds lock_wait{5000};

// Ends the run unless the lock is held: busy, or refused (then with `open_message` and the cause).
void lock_or_stop(platform::Locked locked, const std::string& path, std::string_view open_message);
[[noreturn]] void interrupted_error(std::string_view by);

// The steps of the import run, for the runs and their tests.
void make_backup(Run& run);                              // the existing files to the next free backup name
void open_directory(Run& run);                           // begun under a temporary name, header written
[[noreturn]] void directory_write_failed(const Run& run);  // ends the run: the directory file could not be written
inline void write_record(Run& run) {                     // record_size bytes of the record buffer
    if (run.directory.write(run.record()) < run.record().size()) directory_write_failed(run);
}
void finish_directory(Run& run, std::uint64_t records);  // finish_file, the file whole, to take its name at the end
bool writes_secondary(const Run& run);                   // a secondary name and an I field in the list
void print_left_out(const Run& run);                     // the count of entries left out, when there are any

}  // namespace ringup
