#include "engine/runs.hpp"

namespace ringup {

void no_hook(Run&) {}
void stop_filling(Run& run) { run.entry_limit = std::int16_t(run.entry_count); }
void rewrite_header(Run&) {}
void write_secondary_line(Run&, std::string_view) {}
void run_import(Run&) {}

}  // namespace ringup
