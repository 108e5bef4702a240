// Standard error as another program sees it: each write the run makes is one message of a
// packet socket, so a line cut between two writes shows as a packet that does not end a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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
#endif

}  // namespace
}  // namespace ringup::test
