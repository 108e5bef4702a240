// The Telnet BBS Guide's table (a text type, comma-separated values with a header line, one board a
// row): what the recogniser and the keeping of an older table's columns need of it. Its row is in
// its source.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/text_entries.hpp"

namespace ringup::formats::telnet_bbs_guide {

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

}  // namespace ringup::formats::telnet_bbs_guide
