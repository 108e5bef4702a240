// The names of the folder an import writes to, as the run keeps them.
#include "engine/folder_names.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/chars.hpp"

#include "support/scratch.hpp"

namespace ringup {
namespace {

using platform::Kind;
using test::ScratchDir;

// What FolderNames must answer, kept the plain way: the names by their folded form, so that the
// exact name is found, else the first in order that differs only in case.
struct NamesModel {
    std::map<std::string, std::map<std::string, Kind>> by_fold;
    static std::string fold(std::string_view name) {
        std::string out(name);
        for (char& c : out) c = lower(c);
        return out;
    }
    std::optional<std::pair<std::string, Kind>> find(std::string_view name) const {
        const auto same = by_fold.find(fold(name));
        if (same == by_fold.end() || same->second.empty()) return std::nullopt;
        const auto exact = same->second.find(std::string(name));
        return exact != same->second.end() ? *exact : *same->second.begin();
    }
    std::optional<Kind> kind_of(const std::string& name) const {
        const auto same = by_fold.find(fold(name));
        if (same == by_fold.end() || !same->second.contains(name)) return std::nullopt;
        return same->second.at(name);
    }
    void add(const std::string& name, Kind kind) { by_fold[fold(name)][name] = kind; }
    void remove(const std::string& name) { by_fold[fold(name)].erase(name); }
    std::vector<std::string> all() const {
        std::vector<std::string> out;
        for (const auto& [f, same] : by_fold)
            for (const auto& [name, kind] : same) out.push_back(name);
        return out;
    }
};

void expect_same(const FolderNames& names, const NamesModel& model, std::string_view name) {
    Kind kind{};
    const std::optional<std::string_view> got = names.find(name, &kind);
    const auto want = model.find(name);
    ASSERT_EQ(got.has_value(), want.has_value()) << name;
    if (want) {
        EXPECT_EQ(std::string(*got), want->first) << name;
        EXPECT_EQ(kind, want->second) << name;
    }
}

TEST(FolderNames, SeveralNamesOfOneFoldFoundInOrder) {
    const struct {
        std::vector<std::string> held;
        std::string removed;  // after the names are added
        std::string asked;
        std::optional<std::string> found;
    } cases[] = {
        {{"b.fon", "B.FON", "b.Fon"}, "", "b.Fon", "b.Fon"},  // the exact one before any in order
        {{"b.fon", "B.FON", "b.Fon"}, "", "B.fon", "B.FON"},  // else the first in order
        {{"b.fon", "B.FON", "b.Fon"}, "B.FON", "B.fon", "b.Fon"},
        {{"b.fon", "B.FON", "b.Fon"}, "B.FON", "B.FON", "b.Fon"},
        {{"b.fon"}, "b.fon", "b.fon", std::nullopt},
        {{"b.fon"}, "B.FON", "B.FON", "b.fon"},  // a removal takes the exact name only
        {{"b.fon", "bb.fon"}, "", "B.FO", std::nullopt},
        {{"\xC4.FON", "\xE4.fon"}, "", "\xE4.FON", "\xE4.fon"},  // only A to Z have a case
        {{}, "", "A.FON", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked + " without " + c.removed);
        FolderNames names;
        for (const std::string& n : c.held) names.add(n, Kind::file);
        if (!c.removed.empty()) names.remove(c.removed);
        const std::optional<std::string_view> found = names.find(c.asked);
        EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, c.found);
    }
}

TEST(FolderNames, ARenameKeepsTheKindOfTheExactName) {
    FolderNames names;
    names.add("OLD.FON", Kind::link);
    names.add("old.fon", Kind::folder);
    // The name handed out lies in the table itself, which the rename changes.
    names.moved(*names.find("OLD.FON"), "NEW1.FON");
    Kind kind{};
    ASSERT_TRUE(names.find("new1.fon", &kind));
    EXPECT_EQ(kind, Kind::link);
    EXPECT_EQ(*names.find("OLD.FON"), "old.fon");
    names.moved("Old.Fon", "NEW2.FON");  // not the exact name: taken as a file, nothing removed
    ASSERT_TRUE(names.find("NEW2.FON", &kind));
    EXPECT_EQ(kind, Kind::file);
    ASSERT_TRUE(names.find("old.fon", &kind));
    EXPECT_EQ(kind, Kind::folder);
    names.moved("NONE.FON", "NEW3.FON");
    EXPECT_TRUE(names.find("NEW3.FON"));
    names.add(*names.find("NEW3.FON"), Kind::other);
    ASSERT_TRUE(names.find("NEW3.FON", &kind));
    EXPECT_EQ(kind, Kind::other);
}

TEST(FolderNames, ReadFromTheFolderOnce) {
    ScratchDir dir;
    dir.write("TELIX.FON", "x");
    std::filesystem::create_directory(dir / "Sub");
    FolderNames names;
    names.load(dir.path().string() + "/");
    Kind kind{};
    ASSERT_TRUE(names.find("telix.fon", &kind));
    EXPECT_EQ(kind, Kind::file);
    ASSERT_TRUE(names.find("SUB", &kind));
    EXPECT_EQ(kind, Kind::folder);
    EXPECT_FALSE(names.find("."));
    dir.write("LATER.FON", "x");
    EXPECT_FALSE(names.find("LATER.FON"));
    names.load((dir / "none").string() + "/");
    EXPECT_FALSE(names.find("TELIX.FON"));
}

// Many names in folds of several, added, removed and renamed at random against the plain model, as
// the folder fills and then mostly empties.
TEST(FolderNames, ManyChangesAnswerAsThePlainModel) {
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        const auto some_name = [&] {
            // Now and then a long one, whose room a removal leaves for two short ones.
            std::string name = "n" + std::to_string(rng() % 1500) + (rng() % 8 ? "" : ".long.name.of.a.board") + ".fon";
            for (char& c : name)
                if (rng() % 2) c = char(std::toupper(static_cast<unsigned char>(c)));
            return name;
        };
        FolderNames names;
        NamesModel model;
        std::vector<std::string> held;  // the model's names, now and then taken afresh
        const auto some_held = [&] { return held.empty() ? some_name() : held[rng() % held.size()]; };
        for (int step = 0; step < 20000; ++step) {
            if (step % 500 == 0) held = model.all();
            const std::string name = some_name();
            const Kind kind = Kind(rng() % 4);
            // Adding first and removing more often later: the folder fills, then mostly empties.
            const unsigned add_share = step < 10000 ? 70 : 10;
            if (const unsigned roll = rng() % 100; roll < add_share) {
                names.add(name, kind);
                model.add(name, kind);
            } else if (roll < add_share + 10) {
                const std::string from = rng() % 4 ? some_held() : some_name();
                names.moved(from, name);
                const Kind kept = model.kind_of(from).value_or(Kind::file);
                model.add(name, kept);
                model.remove(from);
                ASSERT_NO_FATAL_FAILURE(expect_same(names, model, from));
            } else {
                const std::string gone = rng() % 4 ? some_held() : name;
                names.remove(gone);
                model.remove(gone);
                ASSERT_NO_FATAL_FAILURE(expect_same(names, model, gone));
                if (rng() % 2) {  // into the room the removal left
                    const std::string next = some_name();
                    names.add(next, kind);
                    model.add(next, kind);
                    ASSERT_NO_FATAL_FAILURE(expect_same(names, model, next));
                }
            }
            ASSERT_NO_FATAL_FAILURE(expect_same(names, model, name));
            if (step % 2500 == 0) {
                for (int i = 0; i < 1500; ++i) ASSERT_NO_FATAL_FAILURE(expect_same(names, model, "N" + std::to_string(i) + ".FON"));
            }
        }
        for (const std::string& n : model.all()) ASSERT_NO_FATAL_FAILURE(expect_same(names, model, n));
    }
}

// A folder emptied name by name, a shorter name taking each one's place: no name added finds or
// hides one removed.
TEST(FolderNames, NamesAddedWhereOthersWereRemoved) {
    FolderNames names;
    NamesModel model;
    constexpr int count = 3000;
    const auto long_name = [](int i) { return "BOARD.NUMBER." + std::to_string(i) + ".FON"; };
    for (int i = 0; i < count; ++i) {
        names.add(long_name(i), Kind::file);
        model.add(long_name(i), Kind::file);
    }
    for (int i = 0; i < count; ++i) {
        names.remove(long_name(i));
        model.remove(long_name(i));
        const std::string short_name = "B" + std::to_string(i);
        names.add(short_name, Kind::link);
        model.add(short_name, Kind::link);
        ASSERT_NO_FATAL_FAILURE(expect_same(names, model, short_name));
        if (i + 1 < count) {
            ASSERT_NO_FATAL_FAILURE(expect_same(names, model, long_name(i + 1)));
        }
    }
    for (const std::string& n : model.all()) ASSERT_NO_FATAL_FAILURE(expect_same(names, model, n));
}

}  // namespace
}  // namespace ringup
