// The export run: every record of a directory file appended to the BBS list as one line.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>
#include <cstdint>
#include <span>
#include <string>

#include "engine/file_kinds.hpp"
#include "engine/runs.hpp"
#include "platform/chars.hpp"
#include "platform/interrupts.hpp"
#include "platform/messages.hpp"
#include "platform/run_error.hpp"

namespace ringup {

namespace {

constexpr std::string_view msg_export_end = " to BBS List Export";
constexpr std::string_view msg_file_size = "  ERROR : File size on ";
constexpr std::string_view msg_entries_out_of = " entries out of ";
constexpr std::string_view msg_records_appended = " records appended.";

// Past any record number a file can hold, so a long run of digits can never overflow.
constexpr std::int64_t memo_number_ceiling = 1'000'000'000'000'000;

// Leading white space and a sign allowed; reading stops at the first character that is not a digit.
std::int64_t memo_number_of(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    std::int64_t number = 0;
    for (; at < text.size() && is_digit(text[at]); ++at) {
        number = number * 10 + (text[at] - '0');
        if (number > memo_number_ceiling) number = memo_number_ceiling;
    }
    return negative ? -number : number;
}

// The next memo line, one ahead of the records; none left gives memo_number 0.
void read_memo_line(Run& run) {
    std::string text;
    platform::LineEnd end{};
    if (!run.secondary_file.is_open() || !run.secondary_file.read_line(text, end)) {
        check_read(run.secondary_file.file());
        run.memo_number = 0;
        run.memo_text.clear();
        return;
    }
    const std::size_t colon = text.find(':');
    run.memo_number = memo_number_of(text.substr(0, colon));
    // A line without a colon has a number at most, and no text.
    run.memo_text.clear();
    if (colon == std::string::npos) return;
    run.memo_text = text.substr(colon + 1);
    // As DOS text mode gives it: one line feed, whatever the line ended in.
    if (end != platform::LineEnd::none) run.memo_text += '\n';
}

constexpr std::size_t text_chunk = 65536;

// The next piece of a text type's file behind the bytes not yet handed out; false at its end.
bool read_more_text(Run& run) {
    run.text_pending.erase(0, run.text_at);
    run.text_at = 0;
    const std::size_t had = run.text_pending.size();
    run.text_pending.resize(had + text_chunk);
    const std::size_t got =
        run.text_directory.read(std::as_writable_bytes(std::span(run.text_pending).subspan(had)));
    run.text_pending.resize(had + got);
    check_read(run.text_directory);
    return got > 0;
}

// The fields of the line of defaults that are not blank: a field that holds such a text holds the
// type's default. The name and the number are the entry itself, and stay.
std::vector<Run::TypeDefaults::Field> fields_of_defaults(const Line& defaults, const FieldMap& map) {
    const FieldSpec name = map['N'], number = map['#'];
    const auto overlaps = [](FieldSpec a, FieldSpec b) {
        return b.length > 0 && a.column < b.column + b.length && b.column < a.column + a.length;
    };
    std::vector<Run::TypeDefaults::Field> fields;
    for (const char letter : field_letters) {
        const FieldSpec f = map[letter];
        if (f.length <= 0 || f.column < 0 || letter == 'N' || letter == '#' || overlaps(f, name) || overlaps(f, number))
            continue;
        const std::size_t begin = std::min(std::size_t(f.column), defaults.size());
        const std::size_t end = std::min(begin + std::size_t(f.length), defaults.size());
        if (std::any_of(defaults.begin() + std::ptrdiff_t(begin), defaults.begin() + std::ptrdiff_t(end), [](char c) { return c != ' '; }))
            fields.push_back({begin, end, letter == 'P'});
    }
    return fields;
}

// A field whose text is the type's default goes to the list blank: no such value ever comes back as
// if the user had set it. The P field is a row of codes, each at its place.
void blank_type_defaults(Line& line, const Run::TypeDefaults& defaults) {
    for (const Run::TypeDefaults::Field& f : defaults.fields) {
        if (f.by_place) {
            for (std::size_t i = f.begin; i < f.end; ++i)
                if (line[i] == defaults.line[i]) line[i] = ' ';
        } else if (line[f.begin] == defaults.line[f.begin] &&  // most fields that differ do in their first place
                   std::memcmp(line.data() + f.begin, defaults.line.data() + f.begin, f.end - f.begin) == 0) {
            std::memset(line.data() + f.begin, ' ', f.end - f.begin);
        }
    }
}

// What the type's own import makes of an entry that gives it nothing but a name and a number, and
// its export gives back: a speed of 2400, a count of 0, its usual emulation, a blank date. Learned
// without the switches that only an import heeds, so that the defaults are the type's own.
void learn_type_defaults(Run& run) {
    const Settings settings = run.settings;
    run.settings.fixed_speed.reset();
    run.settings.max_speed = Settings{}.max_speed;
    run.settings.default_protocol = Settings{}.default_protocol;
    run.settings.keep_dates = false;
    const FieldSpec name = run.field_map['N'], number = run.field_map['#'];
    std::string line(std::size_t(std::max(run.field_map.line_extent + 1, 0)), ' ');
    if (name.length > 0 && name.column >= 0 && std::size_t(name.column) < line.size()) line[std::size_t(name.column)] = 'X';
    if (std::size_t(number.column) < line.size()) line[std::size_t(number.column)] = '1';
    run.phone_text.assign(1, '1');
    run.phone_is_address = false;
    run.entry_kind = ConnectionKind::phone;

    run.learning_defaults = true;
    run.row->prep_header(run);
    run.row->after_header(run);
    run.row->prep_record(run);
    run.row->import_record(run, line);
    run.row->export_record(run, run.record());
    run.learning_defaults = false;
    run.settings = settings;
    run.entry_count = 0;
    if (run.type_defaults) run.type_defaults->fields = fields_of_defaults(run.type_defaults->line, run.field_map);
}

// The records of a binary type: one record_size piece after another behind the header.
void export_records(Run& run, const std::string& path) {
    platform::BinaryFile directory = platform::BinaryFile::open_read(path);
    if (!directory.is_open()) file_error(std::string(msg_read_open), path);
    learn_type_defaults(run);

    run.memo_number = 0;
    run.memo_ready = false;
    if (writes_secondary(run)) {
        run.secondary_file = ListText(platform::TextFile::open_read(run.settings.support_path + run.secondary_name));
        // Its own character set: the terminal program wrote it in code page 437, an editor may not have.
        run.secondary_file.choose_charset(Charset::detect);
        read_memo_line(run);
    }

    const std::size_t header = directory.read(run.header());
    check_read(directory);
    if (header < run.header().size()) plain_error(std::string(msg_file_size), run.file_name);

    // A shorter piece at the end of the file is not a record. Past the header the records follow one
    // another: each whole one read leaves the file where the next begins.
    const bool at_records = directory.seek(run.row->header_size);
    while (at_records) {
        check_interrupted();
        // Read where the file's buffer holds it: no copy for each record.
        const std::span<const std::byte> record = directory.read_view(run.record());
        if (record.size() < run.record().size()) {
            check_read(directory);
            break;
        }
        ++run.record_count;
        const bool paired = run.memo_number > 0 && run.record_count == std::uint64_t(run.memo_number);
        if (paired) run.memo_ready = true;
        run.row->export_record(run, record);
        if (paired) {
            run.memo_ready = false;  // a memo belongs to its own record, never to a later one
            read_memo_line(run);
        }
    }
    directory.close();
}

// A text type: its hook reads the lines. Opened as every directory file is, so that a FIFO or a
// device is refused rather than waited on.
void export_text_file(Run& run, const std::string& path) {
    run.text_directory = platform::BinaryFile::open_read(path);
    if (!run.text_directory.is_open()) file_error(std::string(msg_read_open), path);
    run.text_pending.clear();
    run.text_at = 0;
    // A file of another kind is refused for what it seems to be. Its first piece stays to be read; a
    // file of bytes no text holds is read to its end, for its size.
    read_more_text(run);
    if (!run.type_table.empty()) {
        if (holds_no_text(std::string_view(run.text_pending).substr(0, head_size)))
            while (read_more_text(run)) {}
        refuse_other_kind(run, std::string_view(run.text_pending).substr(0, head_size), run.text_pending.size(), path);
    }
    run.row->export_text(run);
    run.text_directory.close();
}

}  // namespace

void emit_line(Run& run, Line& line) {
    if (run.learning_defaults) {
        run.type_defaults = Run::TypeDefaults{line, {}};
        return;
    }
    if (run.type_defaults) blank_type_defaults(line, *run.type_defaults);
    ringup::emit_line(line, run.field_map.line_extent, run.field_map.line_end, run.list, run.entry_count);
}

void apply_export_name(std::string& name, std::string_view export_name) {
    const std::size_t dot = name.find('.');
    name.replace(0, dot == std::string::npos ? name.size() : dot, export_name);
}

bool read_directory_line(Run& run, std::string& text) {
    check_interrupted();
    text.clear();
    bool any = false;
    for (;;) {
        if (run.text_at >= run.text_pending.size() && !read_more_text(run)) break;
        const std::size_t lf = run.text_pending.find('\n', run.text_at);
        const std::size_t n = (lf == std::string::npos ? run.text_pending.size() : lf) - run.text_at;
        if (text.size() < text_line_limit)
            text.append(run.text_pending, run.text_at, std::min(n, text_line_limit - text.size()));
        any = true;
        run.text_at += n;
        if (lf != std::string::npos) {
            ++run.text_at;
            break;
        }
    }
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return any;
}

void run_export(Run& run) {
    *run.err << ' ' + std::string(run.row->product_name) + std::string(msg_export_end) + '\n';
    // Held to the end: a second export into the same list waits, and its lines never mix with these.
    lock_or_stop(run.list.begin_append(lock_wait), run.list.argument(), msg_write);

    const std::string path = run.settings.support_path + run.file_name;
    run.record_count = 0;
    run.entry_count = 0;
    // Until close_appended a failure or an interruption takes the list back to what it was; one
    // that cannot is told after the failure itself.
    try {
        if (run.row->export_text != nullptr)
            export_text_file(run, path);
        else
            export_records(run, path);
        run.list.close_appended();
    } catch (RunError& e) {
        std::string lost = run.list.take_back();
        if (!lost.empty()) e.after += lost;
        throw;
    } catch (...) {
        std::string lost = run.list.take_back();
        if (!lost.empty()) throw RunError{std::move(lost), {}, false, 1, {}, {}};
        throw;
    }

    // The run's last lines follow at once: they go out together.
    platform::write_with_next(*run.err, "  " + std::to_string(run.entry_count) + std::string(msg_entries_out_of) +
                                            std::to_string(run.record_count) + std::string(msg_records_appended) + '\n');
    print_left_out(run);
}

}  // namespace ringup
