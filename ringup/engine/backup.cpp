// Moving an existing directory file (and its secondary file) out of the way before a new one is made.
#include <string>

#include "engine/runs.hpp"
#include "platform/run_error.hpp"

namespace ringup {

namespace {

constexpr std::string_view msg_renamed = ", renamed to ";
constexpr std::string_view msg_no_backup = " ERROR : No free backup name for ";
constexpr std::string_view msg_rename_failed = " ERROR : Rename to backup failed on ";

// The characters a backup name may get, in the order DOS tried them: the codes from "1" on that an
// 8.3 name may hold, up to the last printable one. Every system takes these in a file name.
constexpr std::string_view backup_characters = "123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`{}~";

// A list too long for 42 files goes on with two digits, then three, ending where the single character
// stood (TEL10.FON, TE100.FON): a merged list of a hundred thousand boards fills a hundred Telix files.
constexpr std::size_t backup_marks = backup_characters.size() + 90 + 900;

std::string backup_mark(std::size_t i) {
    if (i < backup_characters.size()) return std::string(1, backup_characters[i]);
    i -= backup_characters.size();
    return std::to_string(i < 90 ? 10 + i : 100 + (i - 90));
}

// A name with the mark put in so that it ends at position `at`; empty when the name is too short.
std::string with_mark(std::string_view name, std::size_t at, std::string_view mark) {
    if (at >= name.size() || at + 1 < mark.size()) return {};
    std::string out(name);
    out.replace(at + 1 - mark.size(), mark.size(), mark);
    return out;
}

// Taken also when a file differs from it only in case: on a system that tells them apart, the user
// would otherwise find two backups that DOS would have seen as one.
bool taken(std::string_view path) { return platform::exists(platform::find_existing(path)); }

void announce(Run& run, std::string_view old_name, std::string_view backup) {
    *run.err << ' ' << old_name << msg_renamed << backup << '\n';
}

}  // namespace

bool writes_secondary(const Run& run) { return !run.secondary_name.empty() && run.field_map['I'].length != 0; }

void make_backup(Run& run) {
    const std::string old_name = run.settings.support_path + run.file_name;
    const std::string old_secondary = run.settings.support_path + run.secondary_name;
    const bool pair = writes_secondary(run);
    const bool move_directory = platform::is_ordinary_file(old_name);
    const bool move_secondary = pair && platform::is_ordinary_file(old_secondary);
    if (!move_directory && !move_secondary) return;

    // The fifth character from the end: the last of the base name in an 8.3 name with an extension.
    const std::size_t at = old_name.size() >= 5 ? old_name.size() - 5 : 0;
    for (std::size_t i = run.next_backup_mark; i < backup_marks; ++i) {
        const std::string mark = backup_mark(i);
        const std::string backup = with_mark(old_name, at, mark);
        const std::string backup_secondary = with_mark(old_secondary, at, mark);
        if (backup.empty() || (pair && backup_secondary.empty())) continue;
        // One mark free for both names, whichever of them is moved: backups that share a mark are
        // always a directory file and its own secondary file.
        if (taken(backup) || (pair && taken(backup_secondary))) continue;

        if (move_directory) {
            switch (platform::rename_no_replace(platform::find_existing(old_name), backup)) {
            case platform::Renamed::done: break;
            case platform::Renamed::target_exists: continue;  // made by someone else since the test
            case platform::Renamed::failed: plain_error(std::string(msg_rename_failed), old_name);
            }
            announce(run, old_name, backup);
        }
        // A secondary file left behind would be truncated by the next create: better to stop here.
        if (move_secondary) {
            if (platform::rename_no_replace(platform::find_existing(old_secondary), backup_secondary) !=
                platform::Renamed::done)
                plain_error(std::string(msg_rename_failed), old_secondary);
            if (!move_directory) announce(run, old_secondary, backup_secondary);
        }
        run.next_backup_mark = i + 1;
        return;
    }
    plain_error(std::string(msg_no_backup), move_directory ? old_name : old_secondary);
}

}  // namespace ringup
