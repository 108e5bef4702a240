// Preloaded into a run under test: the Nth read of an ordinary file fails with EIO, as a disk that
// cannot give back a sector does. Reads of pipes and terminals are not counted.
//   RINGUP_FAIL_READ=N       the count (0 is the first read of a file)
//   RINGUP_FAIL_TRUNCATE=1   every ftruncate fails with EIO too: a file cannot be taken back
#include <dlfcn.h>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

long remaining = -1;
bool truncate_fails = false;

__attribute__((constructor)) void read_settings() {
    if (const char* n = std::getenv("RINGUP_FAIL_READ")) remaining = std::atol(n);
    truncate_fails = std::getenv("RINGUP_FAIL_TRUNCATE") != nullptr;
}

bool fails_now(int fd) {
    struct stat st {};
    if (remaining < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (remaining-- != 0) return false;
    errno = EIO;
    return true;
}

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t n) {
    static auto next = real<ssize_t (*)(int, void*, size_t)>("read");
    return fails_now(fd) ? -1 : next(fd, buf, n);
}

extern "C" ssize_t pread(int fd, void* buf, size_t n, off_t at) {
    static auto next = real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    return fails_now(fd) ? -1 : next(fd, buf, n, at);
}

extern "C" ssize_t pread64(int fd, void* buf, size_t n, off_t at) {
    static auto next = real<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    return fails_now(fd) ? -1 : next(fd, buf, n, at);
}

extern "C" ssize_t readv(int fd, const iovec* iov, int count) {
    static auto next = real<ssize_t (*)(int, const iovec*, int)>("readv");
    return fails_now(fd) ? -1 : next(fd, iov, count);
}

extern "C" int ftruncate(int fd, off_t length) {
    static auto next = real<int (*)(int, off_t)>("ftruncate");
    if (!truncate_fails) return next(fd, length);
    errno = EIO;
    return -1;
}

extern "C" int ftruncate64(int fd, off_t length) {
    static auto next = real<int (*)(int, off_t)>("ftruncate64");
    if (!truncate_fails) return next(fd, length);
    errno = EIO;
    return -1;
}
