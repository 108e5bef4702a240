/*
 * Keeps the names in a folder, each with its kind, so that a name can be found whatever its case
 * without reading the disk again. load fills the set from the folder; after that add, remove and
 * moved only change the set, so the caller reports its own changes through them.
 */
#include "engine/folder_names.hpp"

#include <algorithm>

#include "platform/chars.hpp"

namespace ringup {

namespace {

// Below 0 when a comes first, above when b does, 0 when they differ at most in case.
int compare_folded(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(lower(a[i]));
        const auto y = static_cast<unsigned char>(lower(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

// Case decides only between names that fold alike: README comes before readme, with no other name
// between them, yet both can be held.
bool FolderNames::CaseBlind::operator()(std::string_view a, std::string_view b) const {
    const int folded = compare_folded(a, b);
    return folded != 0 ? folded < 0 : a < b;
}

bool FolderNames::CaseBlind::operator()(Fold a, std::string_view b) const { return compare_folded(a.name, b) < 0; }

bool FolderNames::CaseBlind::operator()(std::string_view a, Fold b) const { return compare_folded(a, b.name) < 0; }

void FolderNames::load(std::string_view folder) {
    names_.clear();
    for (platform::FolderEntry& entry : platform::list_folder(folder)) names_.emplace(std::move(entry.name), entry.kind);
}

std::optional<std::string_view> FolderNames::find(std::string_view name, platform::Kind* kind) const {
    auto found = names_.find(name);
    if (found == names_.end()) {
        // Without an exact match, the first name that folds alike wins: with README and Readme
        // held, readme finds README.
        found = names_.lower_bound(CaseBlind::Fold{name});
        if (found == names_.end() || compare_folded(found->first, name) != 0) return std::nullopt;
    }
    if (kind) *kind = found->second;
    // A view of the held spelling, not the caller's; it ends when that entry is removed or the
    // folder loaded again.
    return found->first;
}

void FolderNames::add(std::string_view name, platform::Kind kind) {
    if (const auto held = names_.find(name); held != names_.end())
        held->second = kind;
    else
        names_.emplace(name, kind);
}

void FolderNames::remove(std::string_view name) {
    if (const auto held = names_.find(name); held != names_.end()) names_.erase(held);
}

void FolderNames::moved(std::string_view from, std::string_view to) {
    const auto held = names_.find(from);
    // A source not held here still records its target, as a plain file.
    add(to, held != names_.end() ? held->second : platform::Kind::file);
    remove(from);  // `from` may be a name held here: removed only after its last use
}

}  // namespace ringup
