// Everything one run reads or changes; the driver makes it, the runs and the hooks work on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>
#include <string_view>

#include "bbslist/bbs_list.hpp"
#include "bbslist/format_line.hpp"
#include "bbslist/list_text.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/settings.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/folder_names.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/interrupts.hpp"

namespace ringup {

struct Run {
    Run(const DirFormat& format, Settings s, std::ostream& error_stream, platform::RunDate date)
        : settings(std::move(s)), row(&format), file_name(format.file_name),
          secondary_name(format.secondary_name), entry_limit(format.entry_limit), err(&error_stream),
          run_date(date) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    Settings settings;
    FieldMap field_map;
    BbsList list;

    const DirFormat* row;
    // Every row of the type table, for naming what a file of another type seems to be; empty in a
    // run made without it, which then names none.
    TypeTable type_table;
    std::string file_name;       // after /x:name
    std::string secondary_name;  // likewise
    std::int16_t entry_limit;    // pad_record hooks may move it while the last file is filled

    std::array<std::byte, max_header_size> header_buffer{};
    std::array<std::byte, max_record_size> record_buffer{};
    std::span<std::byte> header() { return {header_buffer.data(), row->header_size}; }
    std::span<std::byte> record() { return {record_buffer.data(), row->record_size}; }

    // Counted without wrapping: a directory file for export may hold any number of records.
    std::uint64_t entry_count = 0;   // import: entries in the current file; export: lines appended
    std::uint64_t record_count = 0;  // records written to (import) or read from (export) the file

    std::string phone_text;  // the entry's area code and number, or its address without a scheme (import)
    bool phone_is_address = false;  // is_address(phone_text), as the import run found it
    EntryNumber entry_number() const { return {phone_text, phone_is_address}; }
    ConnectionKind entry_kind = ConnectionKind::phone;  // of the entry's # field, as the import run found it
    std::uint64_t substituted = 0;  // import: characters of the entries' fields written as "?"
    std::string area_code;   // three characters and "-", or empty
    // Entries left out with a warning, counted by why, in the order the reasons first came.
    struct LeftOut {
        std::string reason;
        std::uint64_t count = 0;
    };
    std::vector<LeftOut> left_out;

    // Export of a record type: the line its export gives for the record its own import makes of an
    // entry with nothing but a name and a number. Its fields hold the type's defaults, which the list
    // gets blank (emit_line); learning_defaults while the export learns them.
    struct TypeDefaults {
        Line line;
        struct Field {
            std::size_t begin, end;
            bool by_place;  // the P field: each place on its own
        };
        std::vector<Field> fields;  // those the line does not leave blank: no other can hold a default
    };
    std::optional<TypeDefaults> type_defaults;
    bool learning_defaults = false;

    bool memo_ready = false;       // export: memo_text is this record's
    std::string memo_text;         // the memo line after its first ":", line end included
    std::int64_t memo_number = 0;  // the record number of the memo line read last; 0 when there is none

    std::ostream* err;
    platform::RunDate run_date;

    // make_backup: the backup marks before this one were not free at the run's last backup, and
    // the run frees none of those names, so the next backup starts here.
    std::size_t next_backup_mark = 0;

    // The summary of a full file, waiting for its name: the next file's backup message completes it.
    std::string open_summary;

    // Kept by the runs. An import writes each file under a temporary name and moves it to its own
    // name only when it is whole and on the disk.
    platform::NameLock directory_lock;
    FolderNames folder_names;  // the /s: folder, read once at the start of an import
    platform::BinaryFile directory;
    std::string directory_temp;
    platform::BinaryFile secondary_out;  // import: the memo file being written
    std::string secondary_temp;
    // Import: the full files, whole on the disk under their temporary names, that take their own
    // names only once the whole list has been read: a run that fails before then changes nothing.
    struct FinishedFile {
        std::string directory_temp;
        std::string secondary_temp;
        std::string summary;  // its summary line but for the name
    };
    std::vector<FinishedFile> finished;
    std::uint64_t unfinished_made = 0;  // the files this run has begun, for their temporary names
    ListText secondary_file;             // export: the memo file being read

    // Export of a text type: the file, and its bytes read but not yet handed out as lines.
    platform::BinaryFile text_directory;
    std::string text_pending;
    std::size_t text_at = 0;
    // What a type keeps for itself from record to record (the names a text type has given out); the
    // run owns it, the type alone knows what it is.
    struct TypeState {
        virtual ~TypeState() = default;
    };
    std::unique_ptr<TypeState> type_state;
};

// The warning for an entry whose address is longer than the number field it goes into, and its
// reason in the count of entries left out.
constexpr std::string_view msg_address_too_long =
    " Only a WARNING : Address too long for the number field, entry left out : ";
constexpr std::string_view reason_address_too_long = "address too long for the number field";
// The same for an entry of an export with no address or number that the list can dial.
constexpr std::string_view msg_cannot_dial = " Only a WARNING : No address or number to dial, entry left out : ";
constexpr std::string_view reason_cannot_dial = "no address or number to dial";

// Engine services the hooks may call.
void rewrite_header(Run& run);                                 // header written again at the file's start
void write_secondary_line(Run& run, std::string_view text);    // one line of the secondary file, CR LF ended
void emit_line(Run& run, Line& line);  // appends a composed line to the list, the type's defaults in it blanked first
void write_text(Run& run, std::string_view text);              // a text type's import: bytes of the file
// A text type's line is read up to this many characters; the rest of a longer one is passed over.
constexpr std::size_t text_line_limit = 4096;
bool read_directory_line(Run& run, std::string& text);         // a text type's export: the next line, LF or CR LF dropped
// An entry not written: the warning and what it names (the board: "[name] number", as board_named
// gives it), and a count by its reason, which the run's last lines give ("  3 entries left out: " and
// the reason).
void leave_out(Run& run, std::string_view warning, std::string_view reason, std::string_view what);
// "[name] number", or the number alone for an entry without a name, in the messages' character set:
// a board as the warnings name it.
std::string board_named(Run& run, std::string_view name, std::string_view number);
[[noreturn]] void stop_interrupted();                          // ends the run: it was interrupted
inline void check_interrupted() {                              // ends the run once it is interrupted
    if (platform::interrupted()) stop_interrupted();
}

}  // namespace ringup
