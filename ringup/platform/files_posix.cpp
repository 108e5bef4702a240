// The file services on a POSIX system.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/file_calls.hpp"
#include "platform/files.hpp"

namespace ringup::platform {

namespace {

// Set where a file is refused for being something else than an ordinary file, which no system
// error number says in so many words.
thread_local bool refused_not_ordinary = false;

int fd_of(NativeHandle h) { return int(h); }

int open_handle(std::string_view host, int flags) {
    int fd;
    do fd = ::open(std::string(host).c_str(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// All n bytes, a piece at a time: `put` writes the bytes after `done` and says how many it took.
template <class Put>
bool write_pieces(const void* data, std::size_t n, Put put) {
    const char* p = static_cast<const char*>(data);
    for (std::size_t done = 0; done < n;) {
        const ssize_t wrote = put(p + done, n - done, done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = ENOSPC;
            return false;
        }
        done += std::size_t(wrote);
    }
    return true;
}

// The exact name first: the folder is searched for the name in another case only when nothing has
// the exact one, so the usual open costs no look before it.
int open_existing(std::string_view path, int flags, std::string& host) {
    host = host_path(path);
    int fd = open_handle(host, flags);
    if (fd < 0 && errno == ENOENT) {
        const int cause = errno;
        std::string other = find_existing(path);
        if (other != host) {
            host = std::move(other);
            fd = open_handle(host, flags);
        } else {
            errno = cause;  // the lookup's own calls say nothing about this open
        }
    }
    return fd;
}

}  // namespace

namespace calls {

std::filesystem::path to_fs(std::string_view host) { return std::filesystem::path(std::string(host)); }

NativeHandle create_file(std::string_view host, Create how) {
    return open_handle(host, how == Create::always ? O_RDWR | O_CREAT | O_TRUNC : O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
}

// Not blocking: a FIFO without a writer would hold the run at the open, and one opened for update
// would be its own writer, its reads never at an end.
NativeHandle open_ordinary(std::string_view path, bool for_update, std::string& host, std::uint64_t& size) {
    // In append mode from the start, so that lines appended later go through the same handle.
    const int fd = open_existing(path, (for_update ? O_RDWR | O_APPEND : O_RDONLY) | O_NONBLOCK, host);
    if (fd < 0) return no_handle;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) errno = EISDIR;
        else refused_not_ordinary = true;
        return no_handle;
    }
    size = std::uint64_t(st.st_size);
#if !defined(__linux__)
    // Linux reads an ordinary file the same either way; elsewhere the flag goes, to be sure.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#endif
    return fd;
}

NativeHandle open_append(std::string_view host) { return open_handle(host, O_RDWR | O_APPEND); }

std::size_t read_some(NativeHandle h, void* into, std::size_t n) {
    while (true) {
        const ssize_t done = ::read(fd_of(h), into, n);
        if (done >= 0) return std::size_t(done);
        if (errno != EINTR) return read_refused;
    }
}

bool read_at(NativeHandle h, void* into, std::size_t n, std::uint64_t at) {
    return ::pread(fd_of(h), into, n, off_t(at)) == ssize_t(n);
}

bool write_all(NativeHandle h, const void* data, std::size_t n) {
    return write_pieces(data, n, [fd = fd_of(h)](const char* p, std::size_t k, std::size_t) { return ::write(fd, p, k); });
}

bool write_all_at(NativeHandle h, const void* data, std::size_t n, std::uint64_t at) {
    return write_pieces(data, n, [fd = fd_of(h), at](const char* p, std::size_t k, std::size_t done) {
        return ::pwrite(fd, p, k, off_t(at + done));
    });
}

// The file is open in append mode: every write lands at its end, wherever another writer has put it.
bool append_all(NativeHandle h, const void* data, std::size_t n) { return write_all(h, data, n); }

bool seek_to(NativeHandle h, std::uint64_t position) {
    return ::lseek(fd_of(h), off_t(position), SEEK_SET) == off_t(position);
}

bool file_size(NativeHandle h, std::uint64_t& size) {
    struct stat st {};
    if (::fstat(fd_of(h), &st) != 0) return false;
    size = std::uint64_t(st.st_size);
    return true;
}

bool truncate_and_sync(NativeHandle h, std::uint64_t size, std::uint64_t& left) {
    if (::ftruncate(fd_of(h), off_t(size)) == 0 && sync_handle(h)) return true;
    const int cause = errno;
    if (!file_size(h, left)) left = 0;
    errno = cause;
    return false;
}

bool sync_handle(NativeHandle h) {
#if defined(__APPLE__) && defined(F_FULLFSYNC)
    // macOS keeps fsync'd bytes in the drive's cache; only this reaches the platter.
    if (::fcntl(fd_of(h), F_FULLFSYNC) == 0) return true;
#endif
    return ::fsync(fd_of(h)) == 0;
}

bool close_handle(NativeHandle h) { return ::close(fd_of(h)) == 0; }

Locked try_lock(NativeHandle h, bool exclusive) {
    if (::flock(fd_of(h), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return Locked::yes;
    if (errno == EWOULDBLOCK || errno == EINTR) return Locked::busy;
    // A file system without locks: nothing to exclude other runs with, and no reason to refuse this one.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOTSUP) return Locked::yes;
    return Locked::failed;
}

void sleep_for(std::chrono::milliseconds ms) {
    timespec t{time_t(ms.count() / 1000), long(ms.count() % 1000) * 1'000'000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR && interruption().empty()) {
    }
}

}  // namespace calls

char host_separator() { return '/'; }

std::vector<FolderEntry> list_folder(std::string_view folder) {
    const std::string host = folder.empty() ? std::string("./") : host_path(folder);
    std::vector<FolderEntry> out;
    // The names alone, without an entry object for each.
    DIR* d = ::opendir(host.c_str());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::lstat((host + std::string(name)).c_str(), &st) == 0)
                type = S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : 0;
        }
        const Kind kind = type == DT_REG ? Kind::file : type == DT_LNK ? Kind::link : type == DT_DIR ? Kind::folder : Kind::other;
        out.push_back({std::string(name), kind});
    }
    ::closedir(d);
    return out;
}

Renamed rename_no_replace(std::string_view from, std::string_view to) {
    const std::string src = host_path(from);
    const std::string dst = host_path(to);
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return Renamed::done;
    if (errno == EEXIST) return Renamed::target_exists;
    if (errno != EINVAL && errno != ENOSYS) return Renamed::failed;
    if (exists(dst)) return Renamed::target_exists;
#elif defined(__APPLE__) && defined(RENAME_EXCL)
    if (::renamex_np(src.c_str(), dst.c_str(), RENAME_EXCL) == 0) return Renamed::done;
    if (errno == EEXIST) return Renamed::target_exists;
    if (errno != ENOTSUP) return Renamed::failed;
    if (exists(dst)) return Renamed::target_exists;
#else
    if (exists(dst)) return Renamed::target_exists;
#endif
    // A hard link cannot replace anything; file systems without links get the plain rename after the
    // test above. A symbolic link is linked as itself, never what it points to.
    if (::link(src.c_str(), dst.c_str()) == 0) {
        if (::unlink(src.c_str()) == 0) return Renamed::done;
        const int e = errno;
        ::unlink(dst.c_str());
        errno = e;
        return Renamed::failed;
    }
    if (errno == EEXIST) return Renamed::target_exists;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EXDEV) return Renamed::failed;
    if (exists(dst)) return Renamed::target_exists;
    return std::rename(src.c_str(), dst.c_str()) == 0 ? Renamed::done : Renamed::failed;
}

bool remove_file(std::string_view path) { return ::unlink(host_path(path).c_str()) == 0; }

bool sync_folder(std::string_view folder) {
    const int fd = open_handle(folder.empty() ? std::string_view(".") : std::string_view(host_path(folder)),
                               O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    // Some file systems cannot flush a folder and say so; the names are then as safe as they get.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EBADF;
    ::close(fd);
    return ok;
}

std::string last_error_text() {
    if (refused_not_ordinary) {
        refused_not_ordinary = false;
        return "Not an ordinary file";
    }
    return std::strerror(errno);
}

std::uint64_t process_id() {
    static const std::uint64_t id = std::uint64_t(::getpid());
    return id;
}

AppendFile AppendFile::over(const TextFile& file) {
    AppendFile appended(file.handle_);
    appended.owned_ = false;
    appended.path_ = file.path();
    return appended;
}

void NameLock::release() {
    if (handle_ == no_handle) return;
    // Removed while still held: a run that opens the name after this makes a new file, and one that
    // waits on this file sees it is no longer the one under the name.
    ::unlink(lock_path_.c_str());
    ::close(fd_of(handle_));
    handle_ = no_handle;
}

Locked NameLock::try_acquire() {
    const int fd = open_handle(lock_path_, O_RDWR | O_CREAT | O_NOFOLLOW);
    if (fd < 0) return Locked::failed;
    const Locked r = calls::try_lock(fd, true);
    struct stat held {}, named {};
    if (r == Locked::yes && ::fstat(fd, &held) == 0 && ::lstat(lock_path_.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
        handle_ = fd;
        return Locked::yes;
    }
    const int e = errno;
    ::close(fd);
    errno = e;
    // Held by another run, or removed by the run that held it: either way, try again.
    return r == Locked::failed ? Locked::failed : Locked::busy;
}

}  // namespace ringup::platform
