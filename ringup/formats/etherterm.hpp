// EtherTerm's dialing directory: a text type, an XML file of one <BBS .../> element a line, in one
// file of any length.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bbslist/address.hpp"
#include "bbslist/format_line.hpp"
#include "engine/dir_format.hpp"
#include "formats/text_entries.hpp"

namespace ringup {
struct Run;
}

namespace ringup::formats::etherterm {

inline constexpr std::size_t record_size = 0;  // text: no records
inline constexpr std::size_t header_size = 0;
inline constexpr int entry_limit = no_entry_limit;
inline constexpr std::size_t number_width = 0;  // an address of any length

void prep_header(Run& run);
void after_header(Run& run);
void finish_file(Run& run);
std::string_view no_place_for(const std::optional<Address>& address);
void import_record(Run& run, std::string_view line);
void export_text(Run& run);

// For the recogniser: whether a file's first bytes look like an EtherTerm dialing directory (after a
// byte-order mark, blanks, the XML declaration and comments, the root EtherTerm, or a Phonebook
// element among the bytes).
bool looks_like(std::string_view first_bytes);

struct Attribute {
    std::string name, value;
};
using Attributes = std::vector<Attribute>;

// The merge, for an import that replaces an older directory: the attributes of the older file's
// boards that the list has no column for (those of no field letter, and those whose field `map`
// lacks), by board name as written; the n-th board written of a name takes those of the n-th older
// board of that name.
class OlderBoards {
public:
    OlderBoards() = default;
    OlderBoards(std::string_view older_text, const FieldMap& map);
    // Into a board being written, its attributes as the list gives them: each kept attribute takes
    // the place of the one of its name, or follows them.
    void keep_into(Attributes& board);

private:
    NamesInTurn<Attributes> kept_;
};

// Today's telnet and SSH boards: not one of the DOS program's types.
inline constexpr DirFormat row{.type_code = 'X',
                               .product_name = "EtherTerm directory",
                               .file_name = "dialdirectory.xml",
                               .secondary_name = "",
                               .record_size = record_size,
                               .header_size = header_size,
                               .entry_limit = entry_limit,
                               .number_width = number_width,
                               .dos_type = false,
                               .prep_header = prep_header,
                               .after_header = after_header,
                               .finish_file = finish_file,
                               .no_place_for = no_place_for,
                               .import_record = import_record,
                               .export_text = export_text};

}  // namespace ringup::formats::etherterm
