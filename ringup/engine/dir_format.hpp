// One row of the type table: what the format-neutral runs need to know of a directory type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "bbslist/address.hpp"

namespace ringup {

struct Run;

void no_hook(Run& run);       // the hook that does nothing
void stop_filling(Run& run);  // a pad_record hook: one blank record after the last entry ends the file

// The entry_limit of a type whose one file takes the whole list.
constexpr std::int16_t no_entry_limit = 0;

// The hooks run in this order for each directory file of an import: prep_header, after_header, then
// prep_record and import_record per entry, prep_record and pad_record per filler record, finish_file.
// An export calls export_record alone, or export_text for a text type.
//
// A text type (a list of sections rather than records) has no header and records of size 0: its
// import_record writes the entry's text with write_text, and its export_text reads the file with
// read_directory_line.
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
    // For every entry of the list, before anything is built of it: the warning for an entry of a kind
    // the type has no place for (a phone number in a directory of telnet boards), which the import
    // then leaves out and counts as it does an address too long for the number field; empty for an
    // entry it takes. `address` is the # field read as an internet address, none for a phone number.
    // nullptr: the type takes every entry.
    std::string_view (*no_place_for)(const std::optional<Address>& address) = nullptr;
    // For every entry of the list, after prep_record: fills run.record() from the line (and may write
    // the second file).
    void (*import_record)(Run&, std::string_view line) = nullptr;
    // For every record read back: appends at most one line to run.list; changes nothing else but
    // run.entry_count and run.memo_ready.
    void (*export_record)(Run&, std::span<const std::byte> record) = nullptr;
    // A text type's export in place of export_record: reads the whole file and appends its entries;
    // sets run.record_count to the entries it read.
    void (*export_text)(Run&) = nullptr;
};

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
