// Standard error as another program sees it: each write the run makes is one message of a
// packet socket, so a line cut between two writes shows as a packet that does not end a line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/run_error.hpp"

#include "support/scratch.hpp"

namespace ringup::test {
namespace {

#if defined(__linux__)
// The program's writes to standard error, one string each.
std::vector<std::string> writes_of(const ScratchDir& dir, std::vector<std::string> args) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pair[0]);
        if (::chdir(dir.path().c_str()) != 0 || ::dup2(pair[1], 2) < 0) _exit(127);
        std::string prog = RINGUP_PROGRAM;
        std::vector<char*> argv{prog.data()};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(prog.c_str(), argv.data());
        _exit(127);
    }
    ::close(pair[1]);
    std::vector<std::string> writes;
    std::string packet(1 << 16, '\0');
    for (ssize_t n; (n = ::recv(pair[0], packet.data(), packet.size(), 0)) > 0;) writes.emplace_back(packet, 0, std::size_t(n));
    ::close(pair[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return writes;
}

const std::string list =
    "Boards\n"
    "|N20                |#12         |P4\n"
    "Alpha BBS           555-0101     9 EZ\n"
    "Beta Board          555-0102     2\n";

TEST(StandardError, EveryWriteEndsALine) {
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    ASSERT_EQ(run_ringup(dir, {"LIST.TXT", "/o:T"}).status, 0);
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* line;  // a line that must come whole
    } cases[] = {
        {"an exchange code file that is missing", {"LIST.TXT", "/o:F", "/l:404"},
         " Only a WARNING : Exchange code file not found for : 404.\n"},
        {"an export", {"LIST.TXT", "/o:T", "/x"}, " Normal completion.\n"},
        {"a switch that does not exist", {"LIST.TXT", "/o:T", "/n"}, " ERROR : Invalid Switch, as in /n\n"},
        {"a list that is missing", {"NONE.TXT", "/o:T"}, " ERROR : File Open on NONE.TXT\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> writes = writes_of(dir, c.args);
        ASSERT_FALSE(writes.empty());
        std::string all;
        for (const std::string& w : writes) {
            EXPECT_EQ(w.back(), '\n') << "a write ends inside a line: " << w;
            all += w;
        }
        EXPECT_EQ(all.rfind(banner(), 0), 0u) << all;
        EXPECT_NE(all.find(c.line), std::string::npos) << all;
        // The banner waits for the run's first message: a run that says anything says it at once.
        EXPECT_GT(writes.front().size(), banner().size());
    }
}

// The process waits in a write to a pipe, as the kernel tells ("pipe_write", "anon_pipe_write").
bool waits_in_pipe_write(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/wchan");
    std::string text;
    std::getline(f, text);
    return text.ends_with("pipe_write");
}

// Standard error a full pipe, as under `ringup ... 2>&1 | less`: the signal comes while the run waits
// in a write, and once the reader reads, the interruption's message still goes out.
TEST(StandardError, TheInterruptionIsToldWhileStandardErrorIsBlocked) {
    ScratchDir dir;
    std::string many = "|N20                |#12\n";
    for (int i = 0; i < 2'000; ++i) many += "Board               555-0101\n";
    dir.write("LIST.TXT", many);
    ASSERT_EQ(run_ringup(dir, {"LIST.TXT", "/o:P"}).status, 0);
    for (const bool export_run : {false, true}) {
        SCOPED_TRACE(export_run ? "export" : "import");
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        // Full before the run begins: its first write waits.
        ::fcntl(pipe_fds[1], F_SETPIPE_SZ, 4096);
        ::fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK);
        const std::string filler(4096, 'x');
        while (::write(pipe_fds[1], filler.data(), filler.size()) > 0) {
        }
        ::fcntl(pipe_fds[1], F_SETFL, 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipe_fds[0]);
            if (::chdir(dir.path().c_str()) != 0 || ::dup2(pipe_fds[1], 2) < 0) _exit(127);
            std::string prog = RINGUP_PROGRAM;
            std::vector<std::string> args{prog, "LIST.TXT", "/o:P"};
            if (export_run) args.push_back("/x");
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(prog.c_str(), argv.data());
            _exit(127);
        }
        ::close(pipe_fds[1]);
        // Bounded: the run is in its write within a few seconds, or the test goes on without it.
        for (int waited = 0; !waits_in_pipe_write(pid) && waited < 5'000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(waits_in_pipe_write(pid));
        ::kill(pid, SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::string all;
        std::string piece(1 << 16, '\0');
        for (ssize_t n; (n = ::read(pipe_fds[0], piece.data(), piece.size())) > 0;) all.append(piece, 0, std::size_t(n));
        ::close(pipe_fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(all.find(" ERROR : Interrupted by SIGTERM\n"), std::string::npos) << all.substr(all.find_first_not_of('x'));
    }
}
#endif

// Names, paths and arguments in a message never drive the terminal: C0 and C1 controls are shown,
// the characters of a UTF-8 or a code page 437 name are kept.
TEST(Visible, ShowsEveryControlAndKeepsEveryCharacter) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"plain name", "plain name"},
        {"\x1b[2J\a\r\x7f", "^[[2J^G^M^?"},
        {"\x1b]0;title\x07", "^[]0;title^G"},
        {"a\x9b" "2Jb", "aM-^[2Jb"},           // a lone CSI byte
        {"a\xc2\x9b" "2Jb", "aM-^[2Jb"},      // U+009B, the same in UTF-8
        {"\xc2\x85", "M-^E"},                  // NEL
        {"K\xc3\xa4se \xc4\x80 \xe2\x82\xac", "K\xc3\xa4se \xc4\x80 \xe2\x82\xac"},  // 0x80 as a continuation byte stays
        {"\xa0\xe9\xff", "\xa0\xe9\xff"},        // bytes of no UTF-8 character, above the controls
    };
    for (const auto& c : cases) EXPECT_EQ(visible(c.text), c.shown) << c.text;
}

// A /s: folder whose name holds controls is echoed in the backup line as its visible form.
TEST(Visible, BackupLineShowsTheFolderVisibly) {
    ScratchDir dir;
    const std::string folder = "x\x1b[2J\x1b]0;t\x07\r\xc2\x9b";
    std::filesystem::create_directory(dir / folder);
    dir.write("LIST.TXT", list);
    dir.write(folder + "/TELIX.FON", "the older directory");
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:T", "/s:" + folder + "/"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(" x^[[2J^[]0;t^G^MM-^[/TELIX.FON, renamed to x^[[2J^[]0;t^G^MM-^[/TELI1.FON\n"), std::string::npos)
        << r.err;
    for (const char c : std::string("\x1b\x07\r")) EXPECT_EQ(r.err.find(c), std::string::npos);
    EXPECT_EQ(r.err.find("\xc2\x9b"), std::string::npos);
}

}  // namespace
}  // namespace ringup::test
