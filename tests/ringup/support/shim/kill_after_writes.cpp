// Preloaded into a run under test: the Nth write-like system call of the process raises a signal
// just before it is made, so a test can stop a run at a chosen moment, the same moment every time.
//   RINGUP_KILL_AFTER_WRITES=N   the count (0 is the first write)
//   RINGUP_KILL_SIGNAL=S         the signal number, 9 when not given
#include <dlfcn.h>
#include <csignal>
#include <cstdlib>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

long remaining = -1;
int signal_number = SIGKILL;

__attribute__((constructor)) void read_settings() {
    const char* n = std::getenv("RINGUP_KILL_AFTER_WRITES");
    const char* s = std::getenv("RINGUP_KILL_SIGNAL");
    if (n) remaining = std::atol(n);
    if (s) signal_number = std::atoi(s);
}

void count_one() {
    if (remaining >= 0 && remaining-- == 0) std::raise(signal_number);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    count_one();
    return real(fd, buf, n);
}

extern "C" ssize_t writev(int fd, const iovec* iov, int count) {
    static ssize_t (*real)(int, const iovec*, int);
    if (!real) real = reinterpret_cast<ssize_t (*)(int, const iovec*, int)>(dlsym(RTLD_NEXT, "writev"));
    count_one();
    return real(fd, iov, count);
}
