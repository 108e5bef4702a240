// Moving an existing directory file (and its secondary file) out of the way before a new one takes
// its name.
#include <optional>
#include <string>
#include <string_view>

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

// After the single characters come numbers of two digits and more, ending where the single
// character stood (TEL10.FON, TE100.FON, T1000.FON): a list of a million boards still finds names.
constexpr std::size_t backup_marks = backup_characters.size() + 9'999'990;

std::string backup_mark(std::size_t i) {
    if (i < backup_characters.size()) return std::string(1, backup_characters[i]);
    return std::to_string(i - backup_characters.size() + 10);
}

// The file name with the mark put in so that it ends at position `at`. A mark longer than the
// characters up to `at` takes all of them, so the name grows; the folder and the characters after
// `at` (the extension among them) are never touched.
std::string with_mark(std::string_view name, std::size_t at, std::string_view mark) {
    std::string out(name);
    if (mark.size() <= at + 1) out.replace(at + 1 - mark.size(), mark.size(), mark);
    else out.replace(0, at + 1, mark);
    return out;
}

// A link, whatever it points to, is moved as itself: the new file is never written through it.
bool movable(platform::Kind kind) { return kind == platform::Kind::file || kind == platform::Kind::link; }

}  // namespace

bool writes_secondary(const Run& run) { return !run.secondary_name.empty() && run.field_map['I'].length != 0; }

void make_backup(Run& run) {
    FolderNames& names = run.folder_names;
    const std::string& folder = run.settings.support_path;
    const bool pair = !run.secondary_name.empty();
    platform::Kind kind{};
    std::optional<std::string_view> found = names.find(run.file_name, &kind);
    const std::string old_directory = found && movable(kind) ? std::string(*found) : std::string();
    found = pair ? names.find(run.secondary_name, &kind) : std::nullopt;
    const std::string old_secondary = found && movable(kind) ? std::string(*found) : std::string();
    if (old_directory.empty() && old_secondary.empty()) return;
    const bool move_directory = !old_directory.empty();

    // The fifth character from the end of the name: the last of the base name in an 8.3 name with
    // an extension.
    const std::size_t at = run.file_name.size() >= 5 ? run.file_name.size() - 5 : 0;
    for (std::size_t i = run.next_backup_mark; i < backup_marks; ++i) {
        const std::string mark = backup_mark(i);
        const std::string backup = with_mark(run.file_name, at, mark);
        const std::string backup_secondary = pair ? with_mark(run.secondary_name, at, mark) : std::string();
        // Taken also when a file differs from it only in case: on a system that tells them apart, the
        // user would otherwise find two backups that DOS would have seen as one. One mark free for
        // both names, whichever of them is moved: backups that share a mark are always a directory
        // file and its own secondary file.
        if (names.find(backup) || (pair && names.find(backup_secondary))) continue;

        if (move_directory) {
            switch (platform::rename_no_replace(folder + old_directory, folder + backup)) {
            case platform::Renamed::done: break;
            case platform::Renamed::target_exists:  // made by someone else since the folder was read
                names.add(backup, platform::Kind::other);
                continue;
            case platform::Renamed::failed: file_error(std::string(msg_rename_failed), folder + run.file_name);
            }
            names.moved(old_directory, backup);
        }
        // A secondary file left behind would pair the old memos with the new directory.
        if (!old_secondary.empty()) {
            if (platform::rename_no_replace(folder + old_secondary, folder + backup_secondary) != platform::Renamed::done) {
                std::string cause = platform::last_error_text();
                // The directory file goes back to its memos: a pair is never split.
                if (move_directory && platform::rename_no_replace(folder + backup, folder + old_directory) == platform::Renamed::done)
                    names.moved(backup, old_directory);
                throw RunError{std::string(msg_rename_failed), folder + run.secondary_name, false, 1, std::move(cause), {}};
            }
            names.moved(old_secondary, backup_secondary);
        }
        const std::string line = run.open_summary + ' ' + visible(folder + (move_directory ? run.file_name : run.secondary_name)) +
                                 std::string(msg_renamed) + visible(folder + (move_directory ? backup : backup_secondary)) + '\n';
        run.open_summary.clear();
        *run.err << line;
        run.next_backup_mark = i + 1;
        return;
    }
    plain_error(std::string(msg_no_backup), folder + (move_directory ? run.file_name : run.secondary_name));
}

}  // namespace ringup
