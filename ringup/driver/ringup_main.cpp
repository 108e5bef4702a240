#include "driver/ringup_main.hpp"

#include <exception>
#include <new>

#include "driver/help_screen.hpp"
#include "driver/switches.hpp"
#include "formats/dir_formats.hpp"
#include "engine/file_kinds.hpp"
#include "engine/runs.hpp"
#include "platform/run_error.hpp"

namespace ringup {

namespace {

constexpr std::string_view msg_no_parms = " No parms Help Screen for ";
constexpr std::string_view msg_no_type = " ERROR : No Output Type Specified, must use /o: parameter.";
constexpr std::string_view msg_no_list = " ERROR : No BBS List File Specified, must specify file name.";
constexpr std::string_view msg_normal = " Normal completion.";
constexpr std::string_view msg_no_memory = " ERROR : Not enough memory";

void convert(std::span<const std::string_view> args, std::ostream& err, platform::RunDate run_date) {
    if (args.size() < 2) error_exit(std::string(msg_no_parms), std::string(args.empty() ? "" : args[0]));
    CommandLine cl = parse_switches(args.subspan(1), err);
    if (cl.dir_type < 0) error_exit(std::string(msg_no_type), "");
    if (!cl.list_named) error_exit(std::string(msg_no_list), "");
    // The list was opened for reading alone because it may not be written; an export must write it.
    if (cl.settings.export_run && !cl.list.appendable())
        throw RunError{std::string(msg_file_open), cl.list.argument(), true, 1, cl.list.write_refusal(), {}};

    // An import reads the whole list anyway; an export reads its format line alone.
    if (cl.settings.export_run)
        cl.list.choose_charset_when_needed(cl.settings.charset);
    else
        cl.list.choose_charset(cl.settings.charset);
    Run run(dir_formats()[std::size_t(cl.dir_type)], std::move(cl.settings), err, run_date);
    run.type_table = dir_formats();
    run.list = std::move(cl.list);
    try {
        read_format_line(run.list, run.settings.format_key, !run.settings.filter_mask.empty(), run.field_map);
    } catch (const RunError& e) {
        // A list whose text has no format line, that is a directory file of some kind, is refused for
        // what it is; a read the system refused stays that.
        if (e.help_first) refuse_list_of_another_kind(run);
        throw;
    }

    if (run.settings.export_run) {
        if (!run.settings.export_name.empty()) {
            apply_export_name(run.file_name, run.settings.export_name);
            if (!run.secondary_name.empty()) apply_export_name(run.secondary_name, run.settings.export_name);
        }
        run_export(run);
    } else {
        run_import(run);
    }
}

}  // namespace

int ringup_main(std::span<const std::string_view> args, std::ostream& err, platform::RunDate run_date) {
    print_banner(err);
    int status = 0;
    std::string last;
    try {
        convert(args, err, run_date);
        last = msg_normal;
    } catch (const RunError& e) {
        if (e.help_first) print_help(err);
        last = e.message + visible(e.argument);
        // The system's reason on a line of its own, so the message keeps its own words.
        if (!e.cause.empty()) last += "\n " + visible(e.cause);
        if (!e.after.empty()) last += "\n" + e.after;
        status = e.status;
    } catch (const std::bad_alloc&) {
        // Caught, not left to end the process: the unwinding takes back what the run had begun.
        last = std::string(msg_no_memory);
        status = 1;
    } catch (const std::exception& e) {
        last = " ERROR : " + visible(e.what());
        status = 1;
    }
    err << last + '\n';  // end_run: the line end
    err.flush();
    return status;
}

}  // namespace ringup
