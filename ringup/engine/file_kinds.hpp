// What a file seems to be, from its first bytes: a file of one kind given for another is refused with
// a word on what it is and on what reads it, never read as if it were the kind asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dir_format.hpp"

namespace ringup {

// The first bytes of a file that tell what it is.
constexpr std::size_t head_size = 4096;

struct Seeming {
    std::string what;     // as a message names it: "a MagiTerm INI", "a Telix 3.15 directory"
    std::string readers;  // the switches that read it, "/o:S /x"; empty when no type does
    char type_code = 0;   // of the one type that reads it; 0 for none, or for several
};

// What a file seems to be by its head (its first head_size bytes), its size and its name; none when
// it looks like nothing known. Each row's recognise hook is asked first (a text type knows its own
// files), then the kinds no type reads yet, then a BBS list (a format line with `format_key`), then a
// DOS directory: bytes no text holds, and a size of the type's header and whole records (the name of
// a type's file first, where several types fit).
std::optional<Seeming> seems_to_be(std::string_view head, std::uint64_t size, std::string_view name,
                                   TypeTable rows, char format_key);

// " ERROR : Seems to be a MagiTerm INI, not a SyncTERM list (no type reads it) on " and the path: a
// file refused for what it seems to be.
[[noreturn]] void refuse_as(const Seeming& seeming, std::string_view expected, const std::string& path);
std::string expected_of(const DirFormat& row);  // "a SyncTERM list": the row's product, as refuse_as names it

struct Run;
// Ends the run when the list, whose format line could not be read, seems to be a directory file.
void refuse_list_of_another_kind(Run& run);
// Ends the run when the file of the run's type, of which `head` are the first bytes (and `size` all of
// them where they are no text), seems to be of another kind: an export of a text type reads none.
void refuse_other_kind(Run& run, std::string_view head, std::uint64_t size, const std::string& path);

// The lines of a file's head that hold anything, each without its line end and the blanks around it,
// a byte-order mark dropped: for the hooks that tell a text type's own files.
std::vector<std::string_view> head_lines(std::string_view head);
// Bytes that no text file holds: a zero, or a control character but tab, line ends, form feed and
// the DOS end of file.
bool holds_no_text(std::string_view head);
// An INI section's head, "[Name]", and the key of a line "key = value" (empty when it has none).
bool is_section_line(std::string_view line);
std::string_view key_of(std::string_view line);

}  // namespace ringup
