/*
 * Runs the built program in a child process and hands back what it printed and how it ended. The
 * public functions differ only in the limit and environment they pass to one shared routine. That
 * routine prepares the child between fork and exec, while the parent drains both output pipes to
 * their end before it waits for the exit status.
 */
#include "support/file_limit.hpp"

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace ringup::test {

namespace {

// `resource` -1 sets no limit; `env` is added to the program's environment.
Result run_ringup_with_limit(const ScratchDir& dir, const std::vector<std::string>& args, int resource,
                             std::uint64_t value, const std::vector<std::string>& env = {}) {
    // Pipes, not files: the limit holds for every file the program writes, its own output included.
    int out_pipe[2];
    int err_pipe[2];
    if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        // _exit, unlike exit, leaves the test process's copied stdio buffers unflushed and its
        // exit handlers unrun.
        if (::chdir(dir.path().c_str()) != 0) _exit(127);
        ::dup2(out_pipe[1], STDOUT_FILENO);
        ::dup2(err_pipe[1], STDERR_FILENO);
        for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) ::close(fd);
        // SIGXFSZ keeps its default action: the program itself must keep a full file from killing it.
        std::signal(SIGXFSZ, SIG_DFL);
        // Soft and hard limit are equal, so an unprivileged program cannot raise its own limit
        // again; exec keeps both.
        const rlimit limit{rlim_t(value), rlim_t(value)};
        if (resource >= 0 && ::setrlimit(resource, &limit) != 0) _exit(126);
        // putenv stores the pointer itself, so the strings must live until execv copies them.
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        std::string prog = RINGUP_PROGRAM;
        argv.push_back(prog.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(prog.c_str(), argv.data());
        _exit(127);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);

    Result r;
    // Both pipes are polled together: reading one to its end first could leave the child blocked
    // on the other, full one.
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* into[2] = {&r.out, &r.err};
    int open_pipes = 2;
    while (open_pipes > 0 && ::poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[i]->append(buffer, std::size_t(got));
            } else {
                ::close(fds[i].fd);
                // poll passes over a negative descriptor, so the finished pipe is not reported
                // again.
                fds[i].fd = -1;
                --open_pipes;
            }
        }
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    // An end by signal is told as a shell does: SIGKILL, 9, gives 137.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return r;
}

}  // namespace

Result run_ringup_with_file_limit(const ScratchDir& dir, const std::vector<std::string>& args,
                                  std::uint64_t max_file_bytes) {
    return run_ringup_with_limit(dir, args, RLIMIT_FSIZE, max_file_bytes);
}

Result run_ringup_with_env(const ScratchDir& dir, const std::vector<std::string>& args,
                           const std::vector<std::string>& env, std::uint64_t max_file_bytes) {
    // Zero bytes means no limit here, not a limit of zero.
    return run_ringup_with_limit(dir, args, max_file_bytes == 0 ? -1 : RLIMIT_FSIZE, max_file_bytes, env);
}

Result run_ringup_with_memory_limit(const ScratchDir& dir, const std::vector<std::string>& args,
                                    std::uint64_t max_bytes) {
    return run_ringup_with_limit(dir, args, RLIMIT_AS, max_bytes);
}

}  // namespace ringup::test
