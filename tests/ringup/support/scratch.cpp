/*
 * Gives each test its own folder on disk and runs ringup there, either as a child process or by
 * calling its main function directly. A test writes input through ScratchDir, passes the same
 * object to a runner, then compares the returned Result and the files left behind. The child
 * process route captures both output streams through temporary files; the in-process route fills
 * only the status and the error text. The last functions build input and expected text.
 */
#include "support/scratch.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "driver/help_screen.hpp"
#include "driver/ringup_main.hpp"

namespace ringup::test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    // The permission tests run the program as another user, who must be able to read what a test writes,
    // whatever mask the suite was started with.
    ::umask(022);
    static std::atomic<unsigned> counter{0};
    // Null when no test is running, and the folder is then named "scratch".
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scratch";
    // Parameterised tests have slashes in their names. Left in, "Sizes/3" would make nested
    // folders, and removing path_ would leave the outer one behind.
    for (char& c : name)
        if (c == '/') c = '_';
    std::random_device rd;
    // The process id keeps apart test programs running at once, and the counter keeps apart
    // several folders within one test.
    path_ = fs::temp_directory_path() /
            ("ringup-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd() % 100000));
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info && info->result()->Failed()) {
        std::fprintf(stderr, "kept test folder %s\n", path_.string().c_str());
        return;
    }
    std::error_code ec;
    // The top folder comes first, since the walk below cannot open it without permission. Each
    // subfolder is likewise opened up before the iterator steps into it.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void ScratchDir::write(std::string_view name, std::string_view bytes) const {
    std::ofstream f(path_ / std::string(name), std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(f.good()) << "cannot write " << name;
}

std::string ScratchDir::read(std::string_view name) const {
    std::ifstream f(path_ / std::string(name), std::ios::binary);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // a string.
    EXPECT_TRUE(f.good()) << "no file " << name;
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool ScratchDir::has(std::string_view name) const { return fs::exists(path_ / std::string(name)); }

std::map<std::string, std::uintmax_t> ScratchDir::listing() const {
    std::map<std::string, std::uintmax_t> out;
    for (const auto& e : fs::directory_iterator(path_))
        out[e.path().filename().string()] = e.is_regular_file() ? e.file_size() : 0;
    return out;
}

namespace {

// A missing file gives an empty string and does not fail the test, unlike ScratchDir::read.
std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace

Result run_program(const fs::path& program, const fs::path& dir, const std::vector<std::string>& args,
                   bool unprivileged) {
    Result r;
    // The captures lie beside the folder, not in it, so they do not show up in listing().
    const fs::path out = dir.parent_path() / (dir.filename().string() + ".stdout");
    const fs::path err = dir.parent_path() / (dir.filename().string() + ".stderr");
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) _exit(127);
        // Opened before the change of user, which may not be allowed to create files here; the
        // open streams stay usable afterwards.
        if (!std::freopen(out.c_str(), "wb", stdout) || !std::freopen(err.c_str(), "wb", stderr)) _exit(127);
        constexpr uid_t nobody = 65534;
        // The user id goes last: once it is given up, the process may no longer change its groups.
        if (unprivileged && ::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            _exit(126);
        std::vector<char*> argv;
        std::string prog = program.string();
        argv.push_back(prog.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(prog.c_str(), argv.data());
        // _exit skips the exit handlers and stream buffers copied from the test program.
        _exit(127);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    // A run killed by signal 9 reports 137, as a shell would.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.out = slurp(out);
    r.err = slurp(err);
    std::error_code ec;
    fs::remove(out, ec);
    fs::remove(err, ec);
    return r;
}

Result run_ringup(const ScratchDir& dir, const std::vector<std::string>& args) {
    return run_program(RINGUP_PROGRAM, dir.path(), args);
}

Result run_ringup_unprivileged(const ScratchDir& dir, const std::vector<std::string>& args) {
    return run_program(RINGUP_PROGRAM, dir.path(), args, true);
}

Result run_in_process(const ScratchDir& dir, const std::vector<std::string>& args, platform::LocalTime date) {
    const fs::path here = fs::current_path();
    fs::current_path(dir.path());
    std::vector<std::string_view> views{"RINGUP"};
    for (const std::string& a : args) views.emplace_back(a);
    std::ostringstream err;
    Result r;
    r.status = ringup_main(views, err, date);
    r.err = err.str();
    // The working folder is shared by the whole process, so later tests need the old one back.
    fs::current_path(here);
    return r;
}

std::string numbered_boards(int entries, std::string_view head, std::string_view note) {
    std::string out(head);
    for (int i = 0; i < entries; ++i) {
        std::string name = "Board " + std::to_string(i);
        name.resize(20, ' ');
        // Entry 701 gets 201-555-1701, twelve characters padded to 13.
        std::string number = std::to_string(200 + i % 700) + "-555-" + std::to_string(1000 + i % 9000);
        number.resize(13, ' ');
        out += name + number + (i % 3 ? "9 EZ " : "2    ") + std::string(note) + " " + std::to_string(i * 7) + "\n";
    }
    return out;
}

std::string banner() {
    return std::string(banner_line) + "\n" + std::string(publisher_line) + "\n\n";
}

std::string help() {
    std::string out;
    for (std::string_view line : help_screen) (out += line) += '\n';
    return out;
}

}  // namespace ringup::test
