// One row of the type table: what the format-neutral runs need to know of a directory type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "bbslist/connections.hpp"

namespace ringup {

struct Run;

void no_hook(Run& run);       // the hook that does nothing
void stop_filling(Run& run);  // a pad_record hook: one blank record after the last entry ends the file

// The entry_limit of a type whose one file takes the whole list.
constexpr std::int16_t no_entry_limit = 0;

// The hooks run in this order for each directory file of an import: prep_header, after_header, then
// prep_record and import_record per entry, prep_record and pad_record per filler record, finish_file.
// An export calls export_record for each record, or export_text for a text type. Before the records,
// an export of a record type makes the record its own import makes of an entry with a name and a
// number alone (prep_header, after_header, prep_record, import_record, with run.learning_defaults set
// and the switches that only an import heeds at their defaults) and exports it: the fields of that
// line are the type's defaults, which emit_line leaves blank in every line after, so that a default of
// the type never comes back as a value the user set.
//
// A text type (a list of sections rather than records) has no header and records of size 0: its
// import_record writes the entry's text with write_text, and its export_text reads the file with
// read_directory_line. A text type of today's terminal programs takes three further members, each
// one to set and no more to write: `kinds` (the connections it holds, each entry's in
// run.entry_kind, an address written back with address_field so that the list keeps its kind),
// `read_older` (what it keeps of the file it replaces, for each board of the same name) and
// `recognise` (its own files, so that a file of another kind is refused, and named, never read).
// Its warnings for an entry it does not write go through leave_out, which names the board and
// counts it by its reason.
struct DirFormat {
    char type_code;
    std::string_view product_name;
    std::string_view file_name;
    std::string_view secondary_name = {};  // empty: the type has no second file
    std::uint16_t record_size;
    std::uint16_t header_size = 0;  // 0: the file has no header
    std::int16_t entry_limit;
    // The most characters of a number the type's number field holds: an address that does not fit is
    // left out of the import with a warning, never cut. 0: no limit.
    std::uint16_t number_width = 0;
    // One of the DOS program's types, which its /? help screen lists (a new type never is).
    bool dos_type = false;
    // The kinds of connection the type holds. The import leaves an entry of any other kind out, with a
    // warning naming the board and a count per kind after the summary (leave_out); the hooks never see
    // it. A DOS type holds phone numbers and telnet boards, what its modem (or a modem emulator)
    // dials: the default. A type that holds others says which (every_kind, or its own set), gets each
    // entry's kind in run.entry_kind, and writes it back into the # field with address_field
    // (bbslist/connections.hpp), so that the list keeps it.
    ConnectionKinds kinds = dialed_by_modem;
    // Before the header is written, once per file: builds run.header().
    void (*prep_header)(Run&) = no_hook;
    // After the header is written, once per file: sets the record bytes no later hook changes.
    void (*after_header)(Run&) = no_hook;
    // Before every record, entry or filler: sets run.record() to the blank record. Bytes it leaves
    // keep what the hooks gave them before.
    void (*prep_record)(Run&) = no_hook;
    // Before every filler record, after prep_record: may change the record and lower or raise run.entry_limit.
    void (*pad_record)(Run&) = no_hook;
    // After the last record of a file: may change run.header() and write it again (rewrite_header).
    void (*finish_file)(Run&) = no_hook;
    // For every entry of the list, after prep_record: fills run.record() from the line (and may write
    // the second file).
    void (*import_record)(Run&, std::string_view line) = nullptr;
    // For every record read back: appends at most one line to run.list; changes nothing else but
    // run.entry_count and run.memo_ready.
    void (*export_record)(Run&, std::span<const std::byte> record) = nullptr;
    // A text type's export in place of export_record: reads the whole file and appends its entries;
    // sets run.record_count to the entries it read.
    void (*export_text)(Run&) = nullptr;
    // A text type that keeps what the BBS list cannot say when it replaces an older file: before the
    // first entry of an import, when a file of the run's name is there (in any case), the engine opens
    // it and calls this, which reads its lines with read_directory_line and keeps in run.type_state
    // what the new file takes over: for each board of the same name, every key the list has no column
    // for (no field in the format line). prep_header and import_record then write it; the older file
    // goes to its backup name as ever. None: the new file is the list's alone.
    void (*read_older)(Run&) = nullptr;
    // A text type's own files, told by their first bytes (at most head_size, engine/file_kinds.hpp):
    // whether the head looks like one. A file that seems to be of another kind is refused with a
    // message naming it and the switch that reads it (seems_to_be, refuse_as), so the hook says yes to
    // its own kind alone: no other type's file, nor a file no type reads yet, may pass it.
    bool (*recognise)(std::string_view head) = nullptr;
};

// The rows of the type table, as the driver hands them to a run that names other types.
using TypeTable = std::span<const std::reference_wrapper<const DirFormat>>;

// The largest header and record of any row.
constexpr std::size_t max_header_size = 3008;
constexpr std::size_t max_record_size = 288;

// What every row holds, checked by its type's source after the hooks (g++'s UndefinedBehaviorSanitizer
// compares a function's address as a constant only after the function's definition): it converts both
// ways; a record names the width of its number field, so an address is never cut to it; the run's one
// header and one record buffer hold its own.
constexpr bool valid_row(const DirFormat& row) {
    const bool converts = row.import_record != nullptr && (row.export_record == nullptr) != (row.export_text == nullptr);
    const bool names_its_number_width = row.record_size == 0 || row.number_width > 0;
    const bool fits = row.record_size <= max_record_size && row.header_size <= max_header_size;
    return converts && names_its_number_width && fits;
}

}  // namespace ringup
