// What the directory files of today's terminal programs that are text (EtherTerm's XML, the Telnet
// BBS Guide's table) share: a list field as such a file keeps it, and a port as it reads one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ringup {
struct Run;
}

namespace ringup::formats {

// Blanks and tabs at both ends dropped.
std::string_view trimmed(std::string_view text);

// A text of the list's line (code page 437 bytes, one a column) as the file keeps it: in UTF-8 for a
// UTF-8 list, else the bytes as they stand, the list's own character set either way.
std::string in_file_charset(Run& run, std::string_view list_text);

// In a read_older hook: the older file's lines, each with an LF after it.
std::string older_lines(Run& run);

// A board as a warning names it: "[name]", and what is said of it after a blank when there is that.
std::string named_board(std::string_view name, std::string_view what);

// Digits alone, 1 to 65535: a port. None for anything else, 0 and an empty text among them.
std::optional<std::uint16_t> port_number(std::string_view text);

// What an older directory's boards keep for the boards written in their place, matched by name in
// turn: the n-th board written of a name takes what the n-th older board of that name kept.
template <class Kept>
class NamesInTurn {
public:
    // Every older board in its order; only what it keeps is held.
    void add(const std::string& name, std::optional<Kept> kept) {
        const std::size_t occurrence = seen_[name]++;
        if (kept) kept_[name].push_back({occurrence, std::move(*kept)});
    }
    // The older boards all added: their names are no longer needed for the count.
    void added() { seen_.clear(); }
    // What the older board of the name in this one's turn kept; none when it kept nothing.
    std::optional<Kept> take(std::string_view name) {
        const auto found = kept_.find(std::string(name));
        if (found == kept_.end()) return std::nullopt;
        const std::size_t occurrence = written_[found->first]++;
        std::deque<Turn>& older = found->second;
        if (older.empty() || older.front().occurrence != occurrence) return std::nullopt;
        Kept kept = std::move(older.front().kept);
        older.pop_front();
        return kept;
    }

private:
    struct Turn {
        std::size_t occurrence;  // of the board among the older boards of its name, from 0
        Kept kept;
    };
    std::unordered_map<std::string, std::size_t> seen_;  // the older boards of each name so far
    std::unordered_map<std::string, std::deque<Turn>> kept_;
    std::unordered_map<std::string, std::size_t> written_;  // the boards written so far of each kept name
};

}  // namespace ringup::formats
