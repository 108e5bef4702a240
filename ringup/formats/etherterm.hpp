// EtherTerm's dialing directory (a text type, an XML file of one <BBS .../> element a line): what
// the recogniser and the keeping of an older file's attributes need of it. Its row is in its source.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bbslist/format_line.hpp"
#include "formats/text_entries.hpp"

namespace ringup::formats::etherterm {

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

}  // namespace ringup::formats::etherterm
