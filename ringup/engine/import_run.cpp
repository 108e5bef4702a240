// The import run: the BBS list, line by line, into one or more directory files of the chosen type.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bbslist/address.hpp"
#include "bbslist/charset.hpp"
#include "bbslist/connections.hpp"
#include "bbslist/readers.hpp"
#include "engine/runs.hpp"
#include "platform/chars.hpp"
#include "platform/interrupts.hpp"
#include "platform/run_error.hpp"

namespace ringup {

namespace {

constexpr std::string_view msg_import_begin = " BBS List to ";
constexpr std::string_view msg_import_end = " Import";
constexpr std::string_view msg_open = " ERROR : Disk (protected or full) Open on ";
constexpr std::string_view msg_entries_in = " entries in ";
constexpr std::string_view msg_records_for = " records for ";
constexpr std::string_view msg_substituted = " Only a WARNING : ";
constexpr std::string_view msg_substituted_many = " characters not in code page 437 were written as ?.";
constexpr std::string_view msg_substituted_one = " character not in code page 437 was written as ?.";
constexpr std::string_view msg_left_out = " entries left out: ";
constexpr std::string_view msg_warning = " Only a WARNING : ";
constexpr std::string_view msg_board_which = " board, which ";
constexpr std::string_view msg_not_dialed = " does not dial, entry left out : ";
constexpr std::string_view msg_boards_which = " boards, which ";
constexpr std::string_view msg_does_not_dial = " does not dial";
constexpr std::string_view msg_no_entries = "  No entries to write: ";
constexpr std::string_view msg_left_as_it_is = " left as it is";
constexpr std::string_view msg_removed = "  Removed ";
constexpr std::string_view msg_unfinished_one = " unfinished file of an earlier run";
constexpr std::string_view msg_unfinished_many = " unfinished files of an earlier run";

// What a file being written is called until it is whole: never a name a terminal program or a
// backup has, and it says what it is to whoever finds one left by a run that was killed.
constexpr std::string_view unfinished_mark = ".ringup-unfinished-";

bool all_digits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), is_digit); }

// `<base>.ringup-unfinished-<digits>-<digits>`, the base in any letter case, as create_unfinished
// names the files of a run.
bool is_unfinished_of(std::string_view name, std::string_view base) {
    if (name.size() <= base.size() + unfinished_mark.size() ||
        !same_ignoring_case(name.substr(0, base.size()), base) ||
        name.substr(base.size(), unfinished_mark.size()) != unfinished_mark)
        return false;
    const std::string_view numbers = name.substr(base.size() + unfinished_mark.size());
    const std::size_t dash = numbers.find('-');
    return dash != std::string_view::npos && all_digits(numbers.substr(0, dash)) && all_digits(numbers.substr(dash + 1));
}

// What a run that was killed left. Every run that writes these names holds the directory file's
// name lock, which this run holds now: whoever made them is gone.
void remove_leftovers(Run& run) {
    std::vector<std::string> leftovers;
    run.folder_names.for_each([&](std::string_view name, platform::Kind kind) {
        if (kind == platform::Kind::file &&
            (is_unfinished_of(name, run.file_name) ||
             (!run.secondary_name.empty() && is_unfinished_of(name, run.secondary_name))))
            leftovers.emplace_back(name);
    });
    std::size_t removed = 0;
    for (const std::string& name : leftovers) {
        if (!platform::remove_file(run.settings.support_path + name)) continue;  // tried again by the next run
        run.folder_names.remove(name);
        ++removed;
    }
    if (removed > 0)
        *run.err << std::string(msg_removed) + std::to_string(removed) +
                        std::string(removed == 1 ? msg_unfinished_one : msg_unfinished_many) + '\n';
}

[[noreturn]] void write_failed(const std::string& name) { file_error(std::string(msg_write), name); }

// A file of the name under another case is the user's own: the new file takes its name, and its
// backup takes its case (syncterm.lst stays syncterm.lst, its backup is syncter1.lst).
void keep_existing_case(Run& run) {
    for (std::string* name : {&run.file_name, &run.secondary_name}) {
        platform::Kind kind{};
        if (name->empty()) continue;
        if (const auto found = run.folder_names.find(*name, &kind); found && (kind == platform::Kind::file || kind == platform::Kind::link))
            *name = std::string(*found);
    }
}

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

// The board of a list line as the warnings name it.
std::string board_of(Run& run, std::string_view line, std::string_view number) {
    const std::string_view name = field_text(line, run.field_map['N']);
    return board_named(run, name.substr(0, name.find_last_not_of(' ') + 1), number.substr(0, number.find_last_not_of(' ') + 1));
}

// An entry of a kind the type does not hold.
void leave_out_kind(Run& run, std::string_view line, std::string_view number) {
    const std::string kind(kind_name(run.entry_kind)), product(run.row->product_name);
    leave_out(run, std::string(msg_warning) + kind + std::string(msg_board_which) + product + std::string(msg_not_dialed),
              kind + std::string(msg_boards_which) + product + std::string(msg_does_not_dial), board_of(run, line, number));
}

// The file the import will replace, for a type that keeps some of it: read before the first entry.
void read_older_file(Run& run) {
    platform::Kind kind{};
    const auto found = run.row->read_older ? run.folder_names.find(run.file_name, &kind) : std::nullopt;
    if (!found || (kind != platform::Kind::file && kind != platform::Kind::link)) return;
    const std::string path = run.settings.support_path + std::string(*found);
    run.text_directory = platform::BinaryFile::open_read(path);
    if (!run.text_directory.is_open()) {
        if (kind == platform::Kind::link) return;  // a link to nothing holds nothing to keep
        file_error(std::string(msg_read_open), path);
    }
    run.text_pending.clear();
    run.text_at = 0;
    run.row->read_older(run);
    run.text_directory.close();
    run.text_pending.clear();
    run.text_at = 0;
}

// A digit at the # column, as a phone number begins, or an internet address in the # field.
bool is_entry(const Run& run, std::string_view text) {
    const FieldSpec phone = run.field_map['#'];
    if (phone.column < 0 || std::size_t(phone.column) >= text.size()) return false;
    if (!is_digit(text[std::size_t(phone.column)]) && !is_address(field_text(text, phone))) return false;
    return run.settings.filter_mask.empty() || passes_filter(text, run.field_map['K'], run.settings.filter_mask);
}

// A new file under a name of its own in the same folder, so that the rename to the real name is one step.
platform::BinaryFile create_unfinished(Run& run, const std::string& path, std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + std::string(unfinished_mark) + std::to_string(platform::process_id()) + "-" +
               std::to_string(run.unfinished_made++);
        platform::BinaryFile f = platform::BinaryFile::create_new(temp);
        if (f.is_open()) return f;
        std::string cause = platform::last_error_text();
        if (!platform::exists(temp) || attempt == 99) {  // refused for another reason than the name
            temp.clear();
            throw RunError{std::string(msg_open), path, false, 1, std::move(cause), {}};
        }
    }
    return {};
}

// The file under its own name, once the older one has gone to its backup name. Another program
// may have put a file there since: that one is backed up too.
void move_into_place(Run& run, const std::string& temp, const std::string& name) {
    const std::string path = run.settings.support_path + name;
    for (int attempt = 0;; ++attempt) {
        switch (platform::rename_no_replace(temp, path)) {
        case platform::Renamed::done: run.folder_names.add(name, platform::Kind::file); return;
        case platform::Renamed::target_exists:
            if (attempt < 3 && platform::is_file_or_link(path)) {
                run.folder_names.add(name, platform::Kind::file);
                make_backup(run);
                continue;
            }
            [[fallthrough]];
        case platform::Renamed::failed: file_error(std::string(msg_open), path);
        }
    }
}

// The current file whole on the disk, still under its temporary name.
void close_directory(Run& run) {
    if (!run.directory.sync() || !run.directory.close()) write_failed(run.file_name);
    if (run.secondary_out.is_open() && (!run.secondary_out.sync() || !run.secondary_out.close()))
        write_failed(run.secondary_name);
}

// The finished files in their order, each older one at its backup name and the new one under its
// own: at no moment does a terminal program's name hold a partial file.
void commit_finished(Run& run) {
    for (Run::FinishedFile& file : run.finished) {
        make_backup(run);
        move_into_place(run, file.directory_temp, run.file_name);
        file.directory_temp.clear();
        if (!file.secondary_temp.empty()) {
            move_into_place(run, file.secondary_temp, run.secondary_name);
            file.secondary_temp.clear();
        }
        // A full file whose summary no backup message completed (someone took the file away meanwhile).
        if (!run.open_summary.empty()) *run.err << std::exchange(run.open_summary, {}) + '\n';
        run.open_summary = std::move(file.summary);
    }
    run.finished.clear();
}

// What a run that ends early leaves: nothing under a temporary name, no summary line left open.
void discard_unfinished(Run& run) {
    run.directory.close();
    run.secondary_out.close();
    for (std::string* temp : {&run.directory_temp, &run.secondary_temp}) {
        if (!temp->empty()) platform::remove_file(*temp);
        temp->clear();
    }
    for (const Run::FinishedFile& file : run.finished)
        for (const std::string& temp : {file.directory_temp, file.secondary_temp})
            if (!temp.empty()) platform::remove_file(temp);
    run.finished.clear();
    // The full file the open summary speaks of is under its name: the line ends with it.
    if (!run.open_summary.empty()) *run.err << std::exchange(run.open_summary, {}) + run.file_name + '\n';
}

void import_lines(Run& run) {
    open_directory(run);
    run.record_count = 0;

    std::string_view text;  // in the list's buffer where it can be: a line costs no copy
    platform::LineEnd end{};
    while (run.list.read_line(text, end)) {
        check_interrupted();
        if (!text.empty() && text[0] == run.settings.format_key) {
            read_area_code(run, text);
            continue;
        }
        if (!is_entry(run, text)) continue;
        if (!run.list.substitutes().empty()) run.substituted += substitutes_in_fields(run.list.substitutes(), run.field_map);

        const std::string_view number = field_text(text, run.field_map['#']);
        const bool number_may_be_address = may_be_address(number);
        if (const std::optional<Address> address = number_may_be_address ? parse_address(number) : std::nullopt) {
            run.entry_kind = kind_of(*address);
            if (!holds(run.row->kinds, run.entry_kind)) {
                leave_out_kind(run, text, number);
                continue;
            }
            // No area code for an address, and no cut: one too long for the type's field stays out.
            if (run.row->number_width > 0 && address->dialed.size() > run.row->number_width) {
                leave_out(run, msg_address_too_long, reason_address_too_long, board_of(run, text, number));
                continue;
            }
            run.phone_text.assign(address->dialed);
            run.phone_is_address = is_address(run.phone_text);
        } else {
            run.entry_kind = ConnectionKind::phone;
            if (!holds(run.row->kinds, run.entry_kind)) {
                leave_out_kind(run, text, number);
                continue;
            }
            run.phone_text.assign(run.area_code);
            run.phone_text.append(number);
            // Every address has a dot or a bracket: with neither in either piece the whole is none.
            run.phone_is_address = (number_may_be_address || may_be_address(run.area_code)) && is_address(run.phone_text);
        }
        // A further file only for an entry that goes into it: the last full file keeps the name.
        if (!run.directory.is_open()) {
            open_directory(run);
            run.record_count = 0;
        }
        // The hooks get the text alone: a last line without a line end keeps its last character.
        run.row->prep_record(run);
        run.row->import_record(run, text);
        write_record(run);
        ++run.record_count;

        if (run.row->entry_limit != no_entry_limit && run.record_count >= std::uint64_t(run.entry_limit)) {
            run.entry_count = run.record_count;
            finish_directory(run, run.record_count);
        }
    }
    check_read(run.list.file());

    if (!run.directory.is_open()) {  // the last file is full
        commit_finished(run);
        *run.err << std::exchange(run.open_summary, {}) + run.file_name + '\n';
        return;
    }
    if (run.record_count == 0) {
        // A file of no entries would only push the one there to its backup name.
        discard_unfinished(run);
        *run.err << std::string(msg_no_entries) + run.file_name + std::string(msg_left_as_it_is) + '\n';
        return;
    }
    run.entry_count = run.record_count;
    // pad_record may move the limit, so it is read again before every record.
    while (run.record_count < std::uint64_t(std::max<std::int16_t>(run.entry_limit, 0))) {
        check_interrupted();
        run.row->prep_record(run);
        run.row->pad_record(run);
        write_record(run);
        ++run.record_count;
    }
    finish_directory(run, run.record_count);
    commit_finished(run);
    *run.err << std::exchange(run.open_summary, {}) + run.file_name + '\n';
}

}  // namespace

void no_hook(Run&) {}

void stop_interrupted() { interrupted_error(platform::interruption()); }

void leave_out(Run& run, std::string_view warning, std::string_view reason, std::string_view what) {
    *run.err << std::string(warning) + visible(what) + '\n';
    auto counted = std::find_if(run.left_out.begin(), run.left_out.end(), [&](const Run::LeftOut& l) { return l.reason == reason; });
    if (counted == run.left_out.end()) counted = run.left_out.insert(counted, {std::string(reason), 0});
    ++counted->count;
}

std::string board_named(Run& run, std::string_view name, std::string_view number) {
    // Appended piece by piece: MinGW's g++ 12 takes a literal joined to a string for an overlapping copy.
    std::string named;
    if (!name.empty()) named.append("[").append(name).append("] ");
    named.append(number);
    // The list's lines come as code page 437; a UTF-8 list's names go out as it has them.
    if (!run.list.utf8() || is_ascii(named)) return named;
    std::string utf8;
    append_cp437_as_utf8(named, utf8);
    return utf8;
}

void print_left_out(const Run& run) {
    std::string lines;
    for (const Run::LeftOut& l : run.left_out)
        lines += "  " + std::to_string(l.count) + std::string(msg_left_out) + l.reason + ".\n";
    if (!lines.empty()) *run.err << lines;
}

void stop_filling(Run& run) { run.entry_limit = std::int16_t(run.entry_count); }

[[noreturn]] void interrupted_error(std::string_view by) {
    plain_error(" ERROR : Interrupted by ", std::string(by));
}

void lock_or_stop(platform::Locked locked, const std::string& path, std::string_view open_message) {
    switch (locked) {
    case platform::Locked::yes: return;
    case platform::Locked::busy:
        check_interrupted();  // a wait cut short by Ctrl-C is an interruption, not a busy file
        plain_error(" ERROR : File in use by another run on ", path);
    case platform::Locked::failed: file_error(std::string(open_message), path);
    }
}

void open_directory(Run& run) {
    const std::string path = run.settings.support_path + run.file_name;
    platform::Kind kind{};
    if (run.folder_names.find(run.file_name, &kind) && kind == platform::Kind::folder)
        throw RunError{std::string(msg_open), path, false, 1, "Is a directory", {}};
    run.directory = create_unfinished(run, path, run.directory_temp);

    run.row->prep_header(run);
    if (!run.header().empty() && run.directory.write(run.header()) < run.header().size()) write_failed(run.file_name);
    run.row->after_header(run);

    if (writes_secondary(run)) {
        const std::string secondary = run.settings.support_path + run.secondary_name;
        if (run.folder_names.find(run.secondary_name, &kind) && kind == platform::Kind::folder)
            throw RunError{std::string(msg_open), secondary, false, 1, "Is a directory", {}};
        run.secondary_out = create_unfinished(run, run.settings.support_path + run.secondary_name, run.secondary_temp);
    }
}

void directory_write_failed(const Run& run) { write_failed(run.file_name); }

void rewrite_header(Run& run) {
    if (!run.directory.seek(0)) write_failed(run.file_name);
    if (!run.header().empty() && run.directory.write(run.header()) < run.header().size()) write_failed(run.file_name);
}

void write_text(Run& run, std::string_view text) {
    if (run.directory.write(std::as_bytes(std::span(text))) < text.size()) write_failed(run.file_name);
}

void write_secondary_line(Run& run, std::string_view text) {
    if (!run.secondary_out.is_open()) return;  // no I field in the list: the file is not written at all
    std::string line(text);
    line += "\r\n";  // the terminal program reads it as a DOS text file
    if (run.secondary_out.write(std::as_bytes(std::span(line))) < line.size()) write_failed(run.secondary_name);
}

void finish_directory(Run& run, std::uint64_t records) {
    run.row->finish_file(run);
    close_directory(run);
    run.finished.push_back({std::exchange(run.directory_temp, {}), std::exchange(run.secondary_temp, {}),
                            "  " + std::to_string(run.entry_count) + std::string(msg_entries_in) +
                                std::to_string(records) + std::string(msg_records_for)});
}

void run_import(Run& run) {
    *run.err << std::string(msg_import_begin) + std::string(run.row->product_name) + std::string(msg_import_end) + '\n';
    lock_or_stop(run.list.lock_for_reading(lock_wait), run.list.argument(), msg_file_open);
    const std::string path = run.settings.support_path + run.file_name;
    lock_or_stop(run.directory_lock.acquire(path, lock_wait), path, msg_open);
    // Read once, under the lock: the run itself keeps it current as it renames and creates.
    run.folder_names.load(run.settings.support_path);
    remove_leftovers(run);
    keep_existing_case(run);
    try {
        read_older_file(run);
        import_lines(run);
        // The renames on the disk: each file was flushed before its rename, so any earlier moment
        // already held whole files only; this makes the last state the lasting one.
        if (!platform::sync_folder(run.settings.support_path)) write_failed(run.file_name);
        if (run.substituted > 0)
            *run.err << std::string(msg_substituted) + std::to_string(run.substituted) +
                            std::string(run.substituted == 1 ? msg_substituted_one : msg_substituted_many) + '\n';
    } catch (...) {
        discard_unfinished(run);
        run.directory_lock.release();
        throw;
    }
    run.directory_lock.release();
    print_left_out(run);
}

}  // namespace ringup
