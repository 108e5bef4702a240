// The Telnet BBS Guide's table: a text type, comma-separated values with a header line, one board a
// row, in one file of any length.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bbslist/address.hpp"
#include "engine/dir_format.hpp"
#include "formats/text_entries.hpp"

namespace ringup {
struct Run;
}

namespace ringup::formats::telnet_bbs_guide {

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

// For the recogniser: whether a file's first bytes look like the Guide's table (after a byte-order
// mark, a header line that names the columns bbsName and TelnetAddress).
bool looks_like(std::string_view first_bytes);

// The merge, for an import that replaces an older table: the columns of its rows that the list has
// no column for (bbsSysop, newLogin, WebAddress, location, software, and any column the table does
// not know of), by board name; the n-th row written of a name takes those of the n-th older row of
// that name.
class OlderRows {
public:
    OlderRows() = default;
    explicit OlderRows(std::string_view older_text);
    // The older table's columns beyond the ten of the Guide's, in its order: the new one has them too.
    const std::vector<std::string>& more_columns() const { return more_columns_; }
    // The kept values of the next row written of this name: bbsSysop, newLogin, WebAddress, location
    // and software, then one for each of more_columns(); all empty when the older table has none.
    std::vector<std::string> take(std::string_view name);

private:
    std::vector<std::string> more_columns_;
    NamesInTurn<std::vector<std::string>> kept_;
};

// Today's telnet and SSH boards as a published directory lists them: not one of the DOS program's types.
inline constexpr DirFormat row{.type_code = 'V',
                               .product_name = "Telnet BBS Guide",
                               .file_name = "bbslist.csv",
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

}  // namespace ringup::formats::telnet_bbs_guide
