// The import run: the BBS list, line by line, into one or more directory files of the chosen type.
#include <string>

#include "bbslist/readers.hpp"
#include "engine/runs.hpp"
#include "platform/run_error.hpp"

namespace ringup {

namespace {

constexpr std::string_view msg_import_begin = " BBS List to ";
constexpr std::string_view msg_import_end = " Import";
constexpr std::string_view msg_format_specifier = " ERROR : Format specifier error ";
constexpr std::string_view msg_open = " ERROR : Disk (protected or full) Open on ";
constexpr std::string_view msg_write = " ERROR : Disk (full) Write on ";
constexpr std::string_view msg_entries_in = " entries in ";
constexpr std::string_view msg_records_for = " records for ";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void write_failed(const std::string& name) { plain_error(std::string(msg_write), name); }

// A line that begins with the format key can only set the area code for the entries after it.
void read_area_code(Run& run, std::string_view text) {
    if (text.size() < 2 || (text[1] != 'L' && text[1] != 'l'))
        error_exit(std::string(msg_format_specifier), std::string(text));
    std::size_t at = 2;
    while (at < text.size() && !is_digit(text[at])) ++at;
    if (at == text.size()) {
        run.area_code.clear();
        return;
    }
    run.area_code = std::string(text.substr(at, 3)) + "-";
}

bool is_entry(const Run& run, std::string_view text) {
    const FieldSpec phone = run.field_map['#'];
    if (phone.column < 0 || std::size_t(phone.column) >= text.size() || !is_digit(text[std::size_t(phone.column)]))
        return false;
    return run.settings.filter_mask.empty() || passes_filter(text, run.field_map['K'], run.settings.filter_mask);
}

// Buffered bytes reach the disk only here, so a full disk may first show at the close.
void close_files(Run& run) {
    if (!run.directory.close()) write_failed(run.file_name);
    if (run.secondary_file.is_open() && !run.secondary_file.close()) write_failed(run.secondary_name);
}

}  // namespace

void no_hook(Run&) {}

void stop_filling(Run& run) { run.entry_limit = std::int16_t(run.entry_count); }

void open_directory(Run& run) {
    make_backup(run);
    const std::string path = run.settings.support_path + run.file_name;
    run.directory = platform::BinaryFile::create(path);
    if (!run.directory.is_open()) plain_error(std::string(msg_open), path);

    run.row->prep_header(run);
    if (!run.header().empty() && run.directory.write(run.header()) < run.header().size()) write_failed(run.file_name);
    run.row->after_header(run);

    if (writes_secondary(run)) {
        const std::string secondary = run.settings.support_path + run.secondary_name;
        run.secondary_file = platform::TextFile::create(secondary);
        if (!run.secondary_file.is_open()) plain_error(std::string(msg_open), secondary);
        run.memo_ready = true;
    }
}

void write_record(Run& run) {
    if (run.directory.write(run.record()) < run.record().size()) write_failed(run.file_name);
}

void rewrite_header(Run& run) {
    if (!run.directory.seek(0)) write_failed(run.file_name);
    if (!run.header().empty() && run.directory.write(run.header()) < run.header().size()) write_failed(run.file_name);
}

void write_secondary_line(Run& run, std::string_view text) {
    if (!run.secondary_file.is_open()) return;  // no I field in the list: the file is not written at all
    std::string line(text);
    line += "\r\n";  // the terminal program reads it as a DOS text file
    if (!run.secondary_file.write(line)) write_failed(run.secondary_name);
}

void finish_directory(Run& run, std::uint16_t records) {
    run.row->finish_file(run);
    close_files(run);
    *run.err << "  " << run.entry_count << msg_entries_in << records << msg_records_for;
}

void run_import(Run& run) {
    *run.err << msg_import_begin << run.row->product_name << msg_import_end << '\n';
    open_directory(run);
    run.record_count = 0;

    std::string text;
    platform::LineEnd end{};
    while (run.list.read_line(text, end)) {
        if (!text.empty() && text[0] == run.settings.format_key) {
            read_area_code(run, text);
            continue;
        }
        if (!is_entry(run, text)) continue;

        // Built in place: the text keeps its room from line to line, so no entry allocates.
        run.phone_text.assign(run.area_code).append(field_text(text, run.field_map['#']));
        // The hooks get the text alone: a last line without a line end, or a piece of a longer
        // line, keeps its last character.
        run.row->prep_record(run);
        run.row->import_record(run, text);
        write_record(run);
        ++run.record_count;

        if (run.record_count >= run.entry_limit) {
            run.entry_count = run.record_count;
            finish_directory(run, run.record_count);
            open_directory(run);
            run.record_count = 0;
        }
    }

    if (run.record_count == 0) {
        // The file keeps its header alone, and gets no summary.
        close_files(run);
        return;
    }
    run.entry_count = run.record_count;
    // pad_record may move the limit, so it is read again before every record.
    while (run.record_count < run.entry_limit) {
        run.row->prep_record(run);
        run.row->pad_record(run);
        write_record(run);
        ++run.record_count;
    }
    finish_directory(run, run.record_count);
    *run.err << run.file_name << '\n';
}

}  // namespace ringup
