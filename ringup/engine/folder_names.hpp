// The names in the folder an import writes to, read once and then kept current by the run that
// renames and creates in it, so that looking up a name costs no folder read however many files the
// run makes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.hpp"

namespace ringup {

// A name is looked up as DOS did, whatever its case: the exact one, else the first in byte order of
// those that differ from it only in case, as platform::find_existing chooses.
class FolderNames {
public:
    void load(std::string_view folder);  // empty for the current one; a folder that cannot be read holds nothing
    // None when no name fits; the name found is valid until it is removed.
    std::optional<std::string_view> find(std::string_view name, platform::Kind* kind = nullptr) const;
    void add(std::string_view name, platform::Kind kind);
    void remove(std::string_view name);  // the exact name only
    void moved(std::string_view from, std::string_view to);  // a rename: the new name keeps the kind
    // Every name held, with its kind; valid until the name is removed.
    template <class F>
    void for_each(F&& f) const {
        for (const auto& [name, kind] : names_) f(std::string_view(name), kind);
    }

private:
    // The names that differ only in case side by side, in byte order among themselves.
    struct CaseBlind {
        using is_transparent = void;
        struct Fold {
            std::string_view name;  // stands for every name of its fold, in any case
        };
        bool operator()(std::string_view a, std::string_view b) const;
        bool operator()(Fold a, std::string_view b) const;
        bool operator()(std::string_view a, Fold b) const;
    };
    std::map<std::string, platform::Kind, CaseBlind> names_;
};

}  // namespace ringup
