// Preloaded into a run under test: each write to standard output or standard error is refused
// with EINTR, as when a signal comes before any byte is taken, and the one after it takes only
// half, as when a signal comes in the middle; the third goes through. Nothing may be lost.
#include <dlfcn.h>
#include <atomic>
#include <cerrno>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

std::atomic<unsigned> turn = 0;

enum class Turn { refused, half, whole };

Turn next_turn(int fd) {
    if (fd != 1 && fd != 2) return Turn::whole;
    return static_cast<Turn>(turn++ % 3);
}

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

ssize_t real_write(int fd, const void* buf, size_t n) {
    static auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    return next(fd, buf, n);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
    switch (next_turn(fd)) {
    case Turn::refused: errno = EINTR; return -1;
    case Turn::half: return real_write(fd, buf, n > 1 ? n / 2 : n);
    default: return real_write(fd, buf, n);
    }
}

extern "C" ssize_t writev(int fd, const iovec* iov, int count) {
    static auto next = real<ssize_t (*)(int, const iovec*, int)>("writev");
    switch (next_turn(fd)) {
    case Turn::refused: errno = EINTR; return -1;
    case Turn::half:
        if (count > 0 && iov[0].iov_len > 1) return real_write(fd, iov[0].iov_base, iov[0].iov_len / 2);
        return next(fd, iov, count);
    default: return next(fd, iov, count);
    }
}
