// What the directory files of today's terminal programs that are text (EtherTerm's XML, the Telnet
// BBS Guide's table) share: a list field as such a file keeps it, and a port as it reads one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ringup {
struct Run;
}

namespace ringup::formats {

// Blanks and tabs at both ends dropped.
std::string_view trimmed(std::string_view text);

// A text of the list's line (code page 437 bytes, one a column) as the file keeps it: in UTF-8 for a
// UTF-8 list, else the bytes as they stand, the list's own character set either way.
std::string in_file_charset(Run& run, std::string_view list_text);

// Digits alone, 1 to 65535: a port. None for anything else, 0 and an empty text among them.
std::optional<std::uint16_t> port_number(std::string_view text);

}  // namespace ringup::formats
