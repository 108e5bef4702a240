#include "engine/runs.hpp"

namespace ringup {

void emit_line(Run& run, const Line& line) {
    ringup::emit_line(line, run.field_map.line_extent, run.field_map.line_end, run.list, run.entry_count);
}
void apply_export_name(std::string&, std::string_view) {}
void run_export(Run&) {}

}  // namespace ringup
