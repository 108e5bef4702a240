// A directory type made for the engine's tests: tiny records, and hooks that note every call, so the runs
// can be checked on their own, whatever the real formats do.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bbslist/bbs_list.hpp"
#include "bbslist/format_line.hpp"
#include "engine/run.hpp"
#include "engine/runs.hpp"
#include "platform/run_error.hpp"
#include "support/scratch.hpp"

namespace ringup::test {

// The Run the hooks see, with a log of what they were called with.
struct TraceRun : Run {
    using Run::Run;
    std::vector<std::string> calls;
};

inline TraceRun& traced(Run& run) { return static_cast<TraceRun&>(run); }

// A hook's call, noted; not those of the blank entry an export makes to learn the type's defaults,
// which the tests of the defaults look at on their own.
inline void note(Run& run, std::string call) {
    if (!run.learning_defaults) traced(run).calls.push_back(std::move(call));
}

inline std::string text_of(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

namespace test_hooks {

inline void prep_header(Run& run) {
    note(run, "prep_header");
    const std::string_view head = "HEAD";
    for (std::size_t i = 0; i < run.header().size(); ++i) run.header()[i] = std::byte(head[i % 4]);
}
inline void after_header(Run& run) { note(run, "after_header"); }
inline void prep_record(Run& run) {
    note(run, "prep_record");
    for (std::byte& b : run.record()) b = std::byte('.');
}
// Marks the filler record, and reports the counts it saw.
inline void pad_record(Run& run) {
    note(run, "pad_record " + std::to_string(run.entry_count) + " " +
                                std::to_string(run.record_count));
    run.record()[0] = std::byte('~');
}
inline void finish_file(Run& run) {
    note(run, "finish_file " + std::to_string(run.entry_count) + " " +
                                std::to_string(run.record_count));
}
// The record gets the start of phone_text; the secondary file, when open, the record number and the line.
inline void import_record(Run& run, std::string_view line) {
    note(run, "import " + run.phone_text + " [" + std::string(line) + "]");
    const std::span<std::byte> rec = run.record();
    for (std::size_t i = 0; i < rec.size() && i < run.phone_text.size(); ++i) rec[i] = std::byte(run.phone_text[i]);
    write_secondary_line(run, std::to_string(run.record_count + 1) + ":" + std::string(line.substr(0, 8)));
}
// Notes each record it is given, and the memo when one belongs to it.
inline void export_record(Run& run, std::span<const std::byte> rec) {
    std::string call = "export " + std::to_string(run.record_count) + " " + text_of(rec);
    if (run.memo_ready) call += " memo [" + run.memo_text + "]";
    note(run, call);
}

}  // namespace test_hooks

// 4-byte records after a 4-byte header, at most 5 a file, as TEST.DIR; the secondary file is TEST.MEM.
inline DirFormat test_row() {
    return {.type_code = 'Z',
            .product_name = "Test 1.0",
            .file_name = "TEST.DIR",
            .secondary_name = "",
            .record_size = 4,
            .header_size = 4,
            .entry_limit = 5,
            .prep_header = test_hooks::prep_header,
            .after_header = test_hooks::after_header,
            .prep_record = test_hooks::prep_record,
            .pad_record = test_hooks::pad_record,
            .finish_file = test_hooks::finish_file,
            .import_record = test_hooks::import_record,
            .export_record = test_hooks::export_record};
}

inline DirFormat test_row_with_secondary() {
    DirFormat row = test_row();
    row.secondary_name = "TEST.MEM";
    return row;
}

// One run of the test row on a list in a fresh folder, which is the support path.
class EngineRun {
public:
    EngineRun(const DirFormat& row, std::string_view list_text, Settings settings = {}) : row_(row) {
        dir.write("LIST.TXT", list_text);
        settings.support_path = prefix();
        run = std::make_unique<TraceRun>(row_, std::move(settings), err, platform::LocalTime{1992, 11, 2, 13, 45, 0});
        run->list = BbsList(platform::TextFile::open_update((dir / "LIST.TXT").string()), "LIST.TXT", true);
        read_format_line(run->list, run->settings.format_key, !run->settings.filter_mask.empty(), run->field_map);
    }

    // The folder as the messages print it.
    std::string prefix() const { return dir.path().string() + "/"; }

    // Runs one direction; the error the run ended with, message and argument, or "" when it ended well.
    std::string import() { return ended(run_import); }
    std::string export_() { return ended(run_export); }

    ScratchDir dir;
    std::ostringstream err;
    std::unique_ptr<TraceRun> run;

private:
    std::string ended(void (*run_one)(Run&)) {
        try {
            run_one(*run);
        } catch (const RunError& e) {
            return (e.help_first ? "[help]" : "") + e.message + e.argument;
        }
        return "";
    }
    DirFormat row_;
};

}  // namespace ringup::test
