// Runs stopped from outside (SIGKILL, SIGTERM, SIGINT) at many moments, and runs racing each other
// on the same files. After each: every file that was there holds its content at its own name or at
// a backup name, a terminal program's name holds a whole file, and the list holds its old lines
// followed by whole appended lines only. The moments are drawn from a fixed seed, so every run of the
// suite kills at the same writes; the kills after a delay land where the machine's speed puts them,
// and the same checks hold for every one of them.
#if defined(RINGUP_KILL_SHIM)

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "support/scratch.hpp"

namespace ringup::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view unfinished = ".ringup-unfinished-";
constexpr std::string_view lock_suffix = ".ringup-lock";

std::string bbs_list(int entries) {
    return numbered_boards(entries, "Boards for the kill tests\n|N20                |#12         |P4  |W20\n", "note");
}

std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (fs::is_symlink(e.path()) || !e.is_regular_file()) continue;
        std::ifstream f(e.path(), std::ios::binary);
        out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(f), {});
    }
    return out;
}

struct Outcome {
    int status = -1;  // the exit status, or -1 when a signal ended the process
    int signal = 0;
    std::string err;
};

// The built program in `dir`, its standard error to a file outside it; `kill_at` writes, or after
// `delay`, `signal` is sent (nothing when both are unset).
Outcome run(const fs::path& dir, const std::vector<std::string>& args, int signal = 0, long kill_at = -1,
            std::chrono::microseconds delay = std::chrono::microseconds(-1)) {
    const fs::path err_path = dir.parent_path() / (dir.filename().string() + ".err");
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
    if (kill_at >= 0) {
        env_text.push_back("LD_PRELOAD=" RINGUP_KILL_SHIM);
        env_text.push_back("RINGUP_KILL_AFTER_WRITES=" + std::to_string(kill_at));
        env_text.push_back("RINGUP_KILL_SIGNAL=" + std::to_string(signal));
        const char* asan = std::getenv("ASAN_OPTIONS");
        env_text.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0");
    }
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::vector<std::string> argv_text{RINGUP_PROGRAM};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        if (::chdir(dir.c_str()) != 0) ::_exit(120);
        ::execve(argv[0], argv.data(), env.data());
        ::_exit(121);
    }
    if (delay.count() >= 0) {
        timespec t{time_t(delay.count() / 1'000'000), long(delay.count() % 1'000'000) * 1000L};
        ::nanosleep(&t, nullptr);
        ::kill(pid, signal);
    }
    int status = 0;
    // Bounded: a run that hangs is itself a fault.
    for (int waited = 0; ::waitpid(pid, &status, WNOHANG) == 0; ++waited) {
        if (waited == 60'000) ::kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Outcome o;
    if (WIFEXITED(status)) o.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
    std::ifstream f(err_path, std::ios::binary);
    o.err = std::string(std::istreambuf_iterator<char>(f), {});
    return o;
}

const char* signal_name(int s) { return s == SIGKILL ? "SIGKILL" : s == SIGTERM ? "SIGTERM" : "SIGINT"; }

// The folder after an import that may have been stopped: `before` is what it held, `whole` every
// file an uninterrupted run makes.
void expect_import_kept(const fs::path& dir, const std::map<std::string, std::string>& before,
                        const std::set<std::string>& whole, const Outcome& o, int signal) {
    const auto after = contents(dir);
    std::multiset<std::string> held;
    for (const auto& [name, bytes] : after) held.insert(bytes);
    for (const auto& [name, bytes] : before) {
        const bool leftover = name.find(unfinished) != std::string::npos || name.ends_with(lock_suffix);
        EXPECT_TRUE(leftover || held.count(bytes)) << "the content of " << name << " is lost";
    }
    for (const auto& [name, bytes] : after) {
        if (name.find(unfinished) != std::string::npos || name.ends_with(lock_suffix)) {
            // Only a run that nothing could stop in time leaves these, and their names say what they are.
            EXPECT_EQ(signal, SIGKILL) << name << " left by a run that could clean up";
            continue;
        }
        bool known = whole.count(bytes) > 0;
        for (const auto& [old_name, old_bytes] : before) known = known || old_bytes == bytes;
        EXPECT_TRUE(known) << name << " holds a part of a file (" << bytes.size() << " bytes)";
    }
    // A summary line never ends without the name of the file it counts.
    EXPECT_EQ(o.err.find("records for \n"), std::string::npos) << o.err;
    if (signal != SIGKILL && o.status == 1) {
        EXPECT_NE(o.err.find(std::string(" ERROR : Interrupted by ") + signal_name(signal) + "\n"), std::string::npos)
            << o.err;
    }
}

// The list after an export that may have been stopped: its old lines, then whole appended lines.
void expect_list_kept(const std::string& after, const std::string& before, const std::string& all_appended,
                      const Outcome& o, int signal) {
    ASSERT_GE(after.size(), before.size());
    ASSERT_TRUE(after.starts_with(before)) << "a line the list held has changed";
    const std::string tail = after.substr(before.size());
    ASSERT_TRUE(all_appended.starts_with(tail)) << "the appended lines are not the export's";
    if (signal != SIGKILL) {
        if (o.status == 0) {
            EXPECT_EQ(tail.size(), all_appended.size()) << "a run that ended well appended less";
        } else {
            EXPECT_EQ(tail.size(), 0u) << "an interrupted export was not taken back";
        }
        return;
    }
    // The kernel may cut one write at a page boundary when SIGKILL lands inside it; anywhere else the
    // list ends with a whole line.
    EXPECT_TRUE(tail.empty() || tail.back() == '\n' || after.size() % 4096 == 0)
        << "cut inside a line at " << after.size();
}

class Interruptions : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root.path() / "ref");
    }
    // A folder of its own for each attempt, beside the others.
    fs::path fresh(const std::string& name) {
        const fs::path p = root.path() / name;
        fs::create_directories(p);
        return p;
    }
    static void write(const fs::path& p, std::string_view bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    ScratchDir root;
    std::mt19937 random{20261224};
};

TEST_F(Interruptions, ImportsStoppedAtAnyMomentKeepEveryFile) {
    for (const int entries : {1'500, 20'000, 100'000}) {
        SCOPED_TRACE(entries);
        const std::string list = bbs_list(entries);
        // The reference: what an uninterrupted run makes, and how long it takes.
        const fs::path ref = fresh("ref" + std::to_string(entries));
        write(ref / "LIST.TXT", list);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(run(ref, {"LIST.TXT", "/o:T"}).status, 0);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        std::set<std::string> whole;
        for (const auto& [name, bytes] : contents(ref)) whole.insert(bytes);
        const long files = long(whole.size());

        const int attempts = entries == 100'000 ? 6 : 12;
        for (int i = 0; i < attempts; ++i) {
            const int signal = std::array{SIGKILL, SIGTERM, SIGINT}[std::size_t(i % 3)];
            const bool by_writes = (i / 3) % 2 == 0;
            const long kill_at = by_writes ? long(random() % std::uint32_t(files * 3 + 8)) : -1;
            const auto delay = by_writes ? std::chrono::microseconds(-1)
                                         : std::chrono::microseconds(random() % std::uint32_t(took.count() + 1));
            SCOPED_TRACE(testing::Message() << signal_name(signal) << (by_writes ? " at write " : " after us ")
                                            << (by_writes ? kill_at : long(delay.count())));
            const fs::path dir = fresh("import" + std::to_string(entries) + "-" + std::to_string(i));
            write(dir / "LIST.TXT", list);
            write(dir / "TELIX.FON", "the directory of last year");
            write(dir / "TELI1.FON", "the one before");
            const auto before = contents(dir);
            const Outcome o = run(dir, {"LIST.TXT", "/o:T"}, signal, kill_at, delay);
            expect_import_kept(dir, before, whole, o, signal);
            // Whatever a killed run left, the next run goes through and keeps it all.
            const auto left = contents(dir);
            ASSERT_EQ(run(dir, {"LIST.TXT", "/o:T"}).status, 0);
            expect_import_kept(dir, left, whole, Outcome{0, 0, ""}, SIGKILL);
            EXPECT_TRUE(contents(dir).at("TELIX.FON") == contents(ref).at("TELIX.FON"));
        }
    }
}

TEST_F(Interruptions, ExportsStoppedAtAnyMomentLeaveWholeLines) {
    for (const int entries : {1'500, 100'000}) {
        SCOPED_TRACE(entries);
        // A Commo file of every entry, and the lines its export appends.
        const fs::path ref = fresh("xref" + std::to_string(entries));
        write(ref / "LIST.TXT", bbs_list(entries));
        ASSERT_EQ(run(ref, {"LIST.TXT", "/o:F"}).status, 0);
        // Commo files have no header: all of them end to end are one file of every entry.
        std::string commo;
        for (const auto& [name, bytes] : contents(ref))
            if (name.starts_with("COMM")) commo += bytes;
        write(ref / "COMMO.FON", commo);
        const std::string head = "Exported\n|N20                |#12         |P4  |W20\n";
        write(ref / "BACK.TXT", head);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(run(ref, {"BACK.TXT", "/o:F", "/x"}).status, 0);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        const std::string appended = contents(ref).at("BACK.TXT").substr(head.size());
        const long writes = long(appended.size() / 65536 + 4);

        for (int i = 0; i < 12; ++i) {
            const int signal = std::array{SIGKILL, SIGTERM, SIGINT}[std::size_t(i % 3)];
            const bool by_writes = (i / 3) % 2 == 0;
            const long kill_at = by_writes ? long(random() % std::uint32_t(writes + 4)) : -1;
            const auto delay = by_writes ? std::chrono::microseconds(-1)
                                         : std::chrono::microseconds(random() % std::uint32_t(took.count() + 1));
            SCOPED_TRACE(testing::Message() << signal_name(signal) << (by_writes ? " at write " : " after us ")
                                            << (by_writes ? kill_at : long(delay.count())));
            const fs::path dir = fresh("export" + std::to_string(entries) + "-" + std::to_string(i));
            write(dir / "COMMO.FON", commo);
            write(dir / "BACK.TXT", head);
            const Outcome o = run(dir, {"BACK.TXT", "/o:F", "/x"}, signal, kill_at, delay);
            expect_list_kept(contents(dir).at("BACK.TXT"), head, appended, o, signal);
            EXPECT_TRUE(contents(dir).at("COMMO.FON") == commo);
        }
    }
}

// Pairs of runs started together: one export with /x, one with /x:OLD, into one list; two imports
// into one folder. Each waits for the other, and nothing of either is lost or mixed.
TEST_F(Interruptions, RunsStartedTogetherExcludeEachOther) {
    const fs::path ref = fresh("pairs");
    write(ref / "LIST.TXT", bbs_list(7'000));
    ASSERT_EQ(run(ref, {"LIST.TXT", "/o:F"}).status, 0);
    const std::string commo = contents(ref).at("COMMO.FON");
    const std::string head = "Exported\n|N20                |#12         |P4  |W20\n";
    write(ref / "BACK.TXT", head);
    ASSERT_EQ(run(ref, {"BACK.TXT", "/o:F", "/x"}).status, 0);
    const std::string lines = contents(ref).at("BACK.TXT").substr(head.size());
    ASSERT_EQ(run(ref, {"LIST.TXT", "/o:T"}).status, 0);
    std::set<std::string> telix;
    for (const auto& [name, bytes] : contents(ref))
        if (name.starts_with("TEL")) telix.insert(bytes);

    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const fs::path dir = fresh("pair" + std::to_string(i));
        write(dir / "LIST.TXT", bbs_list(7'000));
        write(dir / "COMMO.FON", commo);
        write(dir / "OLD.FON", commo);
        write(dir / "BACK.TXT", head);
        write(dir / "TELIX.FON", "the directory of last year");

        Outcome a, b;
        std::thread first([&] { a = run(dir, {"BACK.TXT", "/o:F", "/x"}); });
        std::thread second([&] { b = run(dir, {"BACK.TXT", "/o:F", "/x:OLD"}); });
        first.join();
        second.join();
        EXPECT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(b.status, 0) << b.err;
        EXPECT_TRUE(contents(dir).at("BACK.TXT") == head + lines + lines) << "lines lost or mixed";

        const auto before = contents(dir);
        std::thread third([&] { a = run(dir, {"LIST.TXT", "/o:T"}); });
        std::thread fourth([&] { b = run(dir, {"LIST.TXT", "/o:T"}); });
        third.join();
        fourth.join();
        EXPECT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(b.status, 0) << b.err;
        expect_import_kept(dir, before, telix, Outcome{0, 0, ""}, 0);
        // Both runs' files are there, each whole.
        std::size_t made = 0;
        for (const auto& [name, bytes] : contents(dir)) made += telix.count(bytes);
        EXPECT_EQ(made, 2 * telix.size());
    }
}

}  // namespace
}  // namespace ringup::test

#endif
