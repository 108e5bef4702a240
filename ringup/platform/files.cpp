#include "platform/files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/chars.hpp"
#include "platform/interrupts.hpp"
#include "platform/run_error.hpp"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace ringup::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t buffer_size = file_buffer_size;
constexpr auto lock_poll = std::chrono::milliseconds(20);

// What read_some gives for a read the system refused: never a count of bytes.
constexpr std::size_t read_failed = ~std::size_t(0);

// Set where a file is refused for being something else than an ordinary file, which no system
// error number says in so many words.
thread_local bool refused_not_ordinary = false;

void sleep_for(std::chrono::milliseconds ms) {
#if defined(_WIN32)
    Sleep(DWORD(ms.count()));
#else
    timespec t{time_t(ms.count() / 1000), long(ms.count() % 1000) * 1'000'000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR && interruption().empty()) {
    }
#endif
}

// Tries `attempt` until it gives something other than busy, the wait is over or the run is interrupted.
template <class F>
Locked wait_for_lock(std::chrono::milliseconds wait, F attempt) {
    for (auto waited = std::chrono::milliseconds(0);; waited += lock_poll) {
        const Locked r = attempt();
        if (r != Locked::busy || waited >= wait || !interruption().empty()) return r;
        sleep_for(lock_poll);
    }
}

#if defined(_WIN32)
std::wstring wide(std::string_view s) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
    return w;
}

void* const invalid = INVALID_HANDLE_VALUE;

HANDLE open_handle(std::string_view host, DWORD access, DWORD disposition) {
    return CreateFileW(wide(host).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// All n bytes, a piece at a time; `where` gives the place of the piece after `done` bytes, or null
// for the file's own position.
template <class Where>
bool write_pieces(HANDLE h, const void* data, std::size_t n, Where where) {
    const char* p = static_cast<const char*>(data);
    for (std::size_t done = 0; done < n;) {
        OVERLAPPED place{};
        DWORD wrote = 0;
        const DWORD piece = DWORD(std::min<std::size_t>(n - done, 1u << 30));
        if (!WriteFile(h, p + done, piece, &wrote, where(done, place)) || wrote == 0) return false;
        done += wrote;
    }
    return true;
}

bool write_all(HANDLE h, const void* data, std::size_t n) {
    return write_pieces(h, data, n, [](std::size_t, OVERLAPPED&) -> OVERLAPPED* { return nullptr; });
}

bool write_all_at(HANDLE h, const void* data, std::size_t n, std::uint64_t at) {
    return write_pieces(h, data, n, [at](std::size_t done, OVERLAPPED& place) {
        place.Offset = DWORD((at + done) & 0xFFFFFFFF);
        place.OffsetHigh = DWORD((at + done) >> 32);
        return &place;
    });
}

// At the end of the file, wherever another writer has put it meanwhile.
bool append_all(HANDLE h, const void* data, std::size_t n) {
    return write_pieces(h, data, n, [](std::size_t, OVERLAPPED& place) {
        place.Offset = place.OffsetHigh = 0xFFFFFFFF;
        return &place;
    });
}

std::size_t read_some(HANDLE h, void* into, std::size_t n) {
    DWORD done = 0;
    if (!ReadFile(h, into, DWORD(std::min<std::size_t>(n, 1u << 30)), &done, nullptr)) return read_failed;
    return done;
}

bool seek_to(HANDLE h, std::uint64_t position) {
    LARGE_INTEGER to;
    to.QuadPart = LONGLONG(position);
    return SetFilePointerEx(h, to, nullptr, FILE_BEGIN) != 0;
}

void close_handle(HANDLE h) { CloseHandle(h); }

// Far past any byte the file holds: Windows locks are mandatory, so the bytes themselves stay readable.
Locked try_lock(HANDLE h, bool exclusive) {
    OVERLAPPED range{};
    range.OffsetHigh = 0x40000000;
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(h, flags, 0, 1, 0, &range)) return Locked::yes;
    return GetLastError() == ERROR_LOCK_VIOLATION ? Locked::busy : Locked::failed;
}
#else
constexpr int invalid = -1;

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

bool write_all(int fd, const void* data, std::size_t n) {
    return write_pieces(data, n, [fd](const char* p, std::size_t k, std::size_t) { return ::write(fd, p, k); });
}

bool write_all_at(int fd, const void* data, std::size_t n, std::uint64_t at) {
    return write_pieces(data, n, [fd, at](const char* p, std::size_t k, std::size_t done) {
        return ::pwrite(fd, p, k, off_t(at + done));
    });
}

// The file is open in append mode: every write lands at its end, wherever another writer has put it.
bool append_all(int fd, const void* data, std::size_t n) { return write_all(fd, data, n); }

std::size_t read_some(int fd, void* into, std::size_t n) {
    while (true) {
        const ssize_t done = ::read(fd, into, n);
        if (done >= 0) return std::size_t(done);
        if (errno != EINTR) return read_failed;
    }
}

bool seek_to(int fd, std::uint64_t position) { return ::lseek(fd, off_t(position), SEEK_SET) == off_t(position); }

void close_handle(int fd) { ::close(fd); }

bool sync_handle(int fd) {
#if defined(__APPLE__) && defined(F_FULLFSYNC)
    // macOS keeps fsync'd bytes in the drive's cache; only this reaches the platter.
    if (::fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
    return ::fsync(fd) == 0;
}

Locked try_lock(int fd, bool exclusive) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return Locked::yes;
    if (errno == EWOULDBLOCK || errno == EINTR) return Locked::busy;
    // A file system without locks: nothing to exclude other runs with, and no reason to refuse this one.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOTSUP) return Locked::yes;
    return Locked::failed;
}
#endif

fs::path to_fs(std::string_view host) {
#if defined(_WIN32)
    return fs::path(wide(host));
#else
    return fs::path(std::string(host));
#endif
}

bool any_entry(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

char host_separator() {
#if defined(_WIN32)
    return '\\';
#else
    return '/';
#endif
}

std::string host_path(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\' || c == '/') c = host_separator();
    return out;
}

namespace {

// Every name in the folder (a host path ending in a separator, or "."), with its kind where the
// listing tells it without a further call.
template <class F>
void for_each_name(const std::string& folder, F&& take) {
#if defined(_WIN32)
    std::error_code ec;
    for (fs::directory_iterator it(to_fs(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::u8string u = it->path().filename().u8string();
        const fs::file_type t = it->symlink_status(ec).type();
        take(std::string_view(reinterpret_cast<const char*>(u.data()), u.size()),
             t == fs::file_type::regular ? Kind::file
             : t == fs::file_type::symlink ? Kind::link
             : t == fs::file_type::directory ? Kind::folder : Kind::other);
    }
#else
    // The names alone, without an entry object for each.
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        Kind kind = Kind::other;
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::lstat((folder + std::string(name)).c_str(), &st) == 0)
                type = S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : 0;
        }
        if (type == DT_REG) kind = Kind::file;
        else if (type == DT_LNK) kind = Kind::link;
        else if (type == DT_DIR) kind = Kind::folder;
        take(name, kind);
    }
    ::closedir(d);
#endif
}

}  // namespace

namespace {

constexpr std::size_t first_slots = 64;
constexpr std::size_t longest_name = 0xFFFF;       // what a record's length holds; a folder's are far shorter
constexpr std::size_t largest_arena = 0xFFFFFFFE;  // what a slot's place reaches
constexpr std::size_t kind_byte = 2;               // in a record, after the length

// Names that differ only in letter case hash alike.
std::uint32_t folded_hash(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = lower(c);
    return std::uint32_t(std::hash<std::string>{}(folded));
}

std::size_t length_at(const char* record) {
    std::uint16_t n;
    std::memcpy(&n, record, 2);
    return n;
}

}  // namespace

std::string_view FolderNames::name_of(const Slot& s) const {
    const char* r = record(s);
    return {r + record_head, length_at(r)};
}

void FolderNames::load(std::string_view folder) {
    *this = FolderNames();
    const std::string host = folder.empty() ? std::string{'.', host_separator()} : host_path(folder);
    for_each_name(host, [&](std::string_view name, Kind kind) { add(name, kind); });
}

std::size_t FolderNames::slot_of(std::string_view name, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask; slots_[at].place != 0; at = (at + 1) & mask) {
        if (slots_[at].hash != hash) continue;
        const std::string_view held = name_of(slots_[at]);
        if (held == name) return at;
    }
    return slots_.size();
}

bool FolderNames::holds(std::string_view text) const {
    const std::less_equal<const char*> before;
    return !text.empty() && before(arena_.data(), text.data()) && before(text.data() + text.size(), arena_.data() + arena_.size());
}

std::optional<std::string_view> FolderNames::find(std::string_view name, Kind* kind) const {
    if (count_ == 0) return std::nullopt;
    const std::uint32_t hash = folded_hash(name);
    const std::size_t mask = slots_.size() - 1;
    const Slot* pick = nullptr;
    for (std::size_t at = hash & mask; slots_[at].place != 0; at = (at + 1) & mask) {
        const Slot& s = slots_[at];
        if (s.hash != hash) continue;
        const std::string_view held = name_of(s);
        if (!same_ignoring_case(held, name)) continue;
        if (held == name) {
            pick = &s;
            break;
        }
        if (!pick || held < name_of(*pick)) pick = &s;
    }
    if (!pick) return std::nullopt;
    if (kind) *kind = Kind(record(*pick)[kind_byte]);
    return name_of(*pick);
}

void FolderNames::add(std::string_view name, Kind kind) {
    // A name handed out by find lies in the arena, which moves as it grows.
    if (holds(name)) return add(std::string(name), kind);
    const std::uint32_t hash = folded_hash(name);
    if (slots_.size() == 0) slots_.zeroed(first_slots);
    if (const std::size_t at = slot_of(name, hash); at != slots_.size()) {
        arena_[slots_[at].place - 1 + kind_byte] = char(kind);
        return;
    }
    const std::size_t size = record_head + name.size();
    if (name.size() > longest_name) throw std::length_error("a name longer than a folder holds");
    std::size_t offset = hole_;
    if (size <= hole_size_) {
        hole_ += size;
        hole_size_ -= size;
        dead_bytes_ -= size;
    } else {
        if (arena_.size() + size > largest_arena) compact();
        if (arena_.size() + size > largest_arena) throw std::length_error("more names than a folder holds");
        offset = arena_.size();
        arena_.extend(size);
    }
    char* const r = arena_.data() + offset;
    const auto length = std::uint16_t(name.size());
    std::memcpy(r, &length, 2);
    r[kind_byte] = char(kind);
    std::memcpy(r + record_head, name.data(), name.size());

    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].place != 0) at = (at + 1) & mask;
    slots_[at] = Slot{hash, std::uint32_t(offset + 1)};
    if (++count_ * 4 > slots_.size() * 3) rehash(slots_.size() * 2);
}

void FolderNames::moved(std::string_view from, std::string_view to) {
    if (holds(from) || holds(to)) return moved(std::string(from), std::string(to));
    Kind kind = Kind::file;
    if (const auto name = find(from, &kind); !name || *name != from) kind = Kind::file;
    add(to, kind);
    remove(from);
}

void FolderNames::remove(std::string_view name) {
    if (count_ == 0) return;
    std::size_t hole = slot_of(name, folded_hash(name));
    if (hole == slots_.size()) return;
    hole_ = slots_[hole].place - 1;
    hole_size_ = record_head + name.size();
    dead_bytes_ += hole_size_;
    --count_;
    // Each later slot of the run that a probe from its home would reach only across the hole moves
    // into it: no probe meets a free slot before the name it looks for, and no slot is ever marked dead.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = (hole + 1) & mask; slots_[at].place != 0; at = (at + 1) & mask) {
        const std::size_t home = slots_[at].hash & mask;
        if (((at - home) & mask) < ((at - hole) & mask)) continue;  // its home lies past the hole
        slots_[hole] = slots_[at];
        hole = at;
    }
    slots_[hole] = Slot{};
    // The arena's dead bytes stay fewer than the live ones; the bound on the table's size keeps a
    // folder emptied of most of its names from compacting at every few removals.
    if (dead_bytes_ > arena_.size() - dead_bytes_ && dead_bytes_ >= slots_.size()) compact();
}

void FolderNames::rehash(std::size_t slots) {
    Grown<Slot> to;
    to.zeroed(slots);
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].place == 0) continue;
        std::size_t at = slots_[i].hash & mask;
        while (to[at].place != 0) at = (at + 1) & mask;
        to[at] = slots_[i];
    }
    slots_.swap(to);
}

void FolderNames::compact() {
    Grown<char> to;
    char* const live = to.extend(arena_.size() - dead_bytes_);
    std::size_t end = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.place == 0) continue;
        const std::size_t size = record_head + length_at(record(s));
        std::memcpy(live + end, record(s), size);
        s.place = std::uint32_t(end + 1);
        end += size;
    }
    arena_.swap(to);
    dead_bytes_ = hole_ = hole_size_ = 0;
}

std::string find_existing(std::string_view path) {
    std::string host = host_path(path);
    const fs::path exact = to_fs(host);
    if (any_entry(exact) || host.empty() || host.back() == host_separator()) return host;

    const std::size_t cut = host.find_last_of(host_separator());
    const std::string folder = cut == std::string::npos ? std::string{'.', host_separator()} : host.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? host : host.substr(cut + 1);

    std::vector<std::string> matches;
    for_each_name(folder, [&](std::string_view candidate, Kind) {
        if (same_ignoring_case(candidate, name)) matches.emplace_back(candidate);
    });
    if (matches.empty()) return host;
    std::sort(matches.begin(), matches.end());  // the same choice on every run
    return (cut == std::string::npos ? std::string() : host.substr(0, cut + 1)) + matches.front();
}

bool is_folder(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(to_fs(find_existing(path)), ec);
}

bool exists(std::string_view path) { return any_entry(to_fs(host_path(path))); }

bool is_file_or_link(std::string_view path) {
    std::error_code ec;
    const fs::file_type t = fs::symlink_status(to_fs(find_existing(path)), ec).type();
    return !ec && (t == fs::file_type::regular || t == fs::file_type::symlink);
}

Renamed rename_no_replace(std::string_view from, std::string_view to) {
    const std::string src = host_path(from);
    const std::string dst = host_path(to);
#if defined(_WIN32)
    if (MoveFileExW(wide(src).c_str(), wide(dst).c_str(), 0)) return Renamed::done;
    const DWORD e = GetLastError();
    return e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS ? Renamed::target_exists : Renamed::failed;
#else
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
#endif
}

bool remove_file(std::string_view path) {
#if defined(_WIN32)
    return DeleteFileW(wide(host_path(path)).c_str()) != 0;
#else
    return ::unlink(host_path(path).c_str()) == 0;
#endif
}

bool sync_folder(std::string_view folder) {
#if defined(_WIN32)
    (void)folder;
    return true;  // NTFS journals its names; there is no handle of a folder to flush
#else
    const int fd = open_handle(folder.empty() ? std::string_view(".") : std::string_view(host_path(folder)),
                               O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    // Some file systems cannot flush a folder and say so; the names are then as safe as they get.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EBADF;
    ::close(fd);
    return ok;
#endif
}

std::string last_error_text() {
    if (refused_not_ordinary) {
        refused_not_ordinary = false;
        return "Not an ordinary file";
    }
#if defined(_WIN32)
    const DWORD e = GetLastError();
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, e, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out = n > 0 && text ? std::string(text, n) : "Error " + std::to_string(e);
    if (text) LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out;
#else
    return std::strerror(errno);
#endif
}

std::uint64_t process_id() {
#if defined(_WIN32)
    static const std::uint64_t id = GetCurrentProcessId();
#else
    static const std::uint64_t id = std::uint64_t(::getpid());
#endif
    return id;
}

// ---- BinaryFile

BinaryFile::BinaryFile(NativeHandle h) : handle_(h) {
    if (handle_ != no_handle) buffer_ = std::make_unique_for_overwrite<std::byte[]>(buffer_size);
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept { *this = std::move(other); }

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    if (this != &other) {
        release();
        handle_ = std::exchange(other.handle_, no_handle);
        buffer_ = std::move(other.buffer_);
        begin_ = std::exchange(other.begin_, 0);
        end_ = std::exchange(other.end_, 0);
        writing_ = std::exchange(other.writing_, false);
        position_ = std::exchange(other.position_, 0);
        system_position_ = std::exchange(other.system_position_, 0);
        size_at_open_ = std::exchange(other.size_at_open_, unknown_size);
    }
    return *this;
}

// What was written stays, also when a run ends on an error and never closes the file.
BinaryFile::~BinaryFile() { release(); }

void BinaryFile::release() {
    if (handle_ == no_handle) return;
    if (writing_) write_pending();
    close_handle(handle_);
    handle_ = no_handle;
    begin_ = end_ = 0;
    writing_ = false;
}

bool BinaryFile::write_pending() {
    if (end_ == 0) return true;
    const std::size_t n = std::exchange(end_, 0);
    const std::uint64_t at = position_ - n;
    // Elsewhere than the system's position (a header written again): one positioned write, no seek.
    if (system_position_ != at) return write_all_at(handle_, buffer_.get(), n, at);
    if (!write_all(handle_, buffer_.get(), n)) return false;
    system_position_ += n;
    return true;
}

BinaryFile BinaryFile::create(std::string_view path) {
    std::string host = host_path(path);
#if defined(_WIN32)
    BinaryFile file(open_handle(host, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS));
#else
    BinaryFile file(open_handle(host, O_RDWR | O_CREAT | O_TRUNC));
#endif
    file.path_ = std::move(host);
    return file;
}

BinaryFile BinaryFile::create_new(std::string_view path) {
    std::string host = host_path(path);
#if defined(_WIN32)
    BinaryFile file(open_handle(host, GENERIC_READ | GENERIC_WRITE, CREATE_NEW));
#else
    BinaryFile file(open_handle(host, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW));
#endif
    file.path_ = std::move(host);
    return file;
}

#if !defined(_WIN32)
namespace {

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

// Every file a run reads is an ordinary one. Not blocking: a FIFO without a writer would hold the run
// at the open, and one opened for update would be its own writer, its reads never at an end.
int open_ordinary(std::string_view path, int flags, std::string& host, std::uint64_t* size = nullptr) {
    const int fd = open_existing(path, flags | O_NONBLOCK, host);
    if (fd < 0) return fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) errno = EISDIR;
        else refused_not_ordinary = true;
        return invalid;
    }
    if (size != nullptr) *size = std::uint64_t(st.st_size);
#if !defined(__linux__)
    // Linux reads an ordinary file the same either way; elsewhere the flag goes, to be sure.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#endif
    return fd;
}

}  // namespace
#else
namespace {

// Every file a run reads is an ordinary one: a pipe or a device would hold the run or never end.
HANDLE open_ordinary(std::string_view path, DWORD access, std::string& host) {
    host = find_existing(path);
    HANDLE h = open_handle(host, access, OPEN_EXISTING);
    if (h != invalid && GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        refused_not_ordinary = true;
        return invalid;
    }
    return h;
}

}  // namespace
#endif

BinaryFile BinaryFile::open_read(std::string_view path) {
    std::string host;
#if defined(_WIN32)
    HANDLE h = open_ordinary(path, GENERIC_READ, host);
    if (h == invalid) return BinaryFile();
    BinaryFile file(h);
#else
    std::uint64_t size = 0;
    const int fd = open_ordinary(path, O_RDONLY, host, &size);
    if (fd < 0) return BinaryFile();
    BinaryFile file(fd);
    file.size_at_open_ = size;
#endif
    file.path_ = std::move(host);
    return file;
}

std::size_t BinaryFile::read_through(std::span<std::byte> into) {
    if (handle_ == no_handle || into.empty()) return 0;
    if (writing_) {
        if (!write_pending()) return 0;
        writing_ = false;
        begin_ = end_ = 0;
    }
    std::size_t done = 0;
    while (done < into.size()) {
        if (begin_ == end_) {
            if (system_position_ != position_ + done) {
                if (!seek_to(handle_, position_ + done)) read_error(path_);
                system_position_ = position_ + done;
            }
            begin_ = 0;
            // At the end the file had when opened, no read is needed to learn it.
            end_ = system_position_ >= size_at_open_ ? 0 : read_some(handle_, buffer_.get(), buffer_size);
            if (end_ == read_failed) {
                end_ = 0;
                read_error(path_);
            }
            system_position_ += end_;
            if (end_ == 0) break;
        }
        const std::size_t n = std::min(into.size() - done, end_ - begin_);
        std::memcpy(into.data() + done, buffer_.get() + begin_, n);
        begin_ += n;
        done += n;
    }
    position_ += done;
    return done;
}

std::size_t BinaryFile::write_through(std::span<const std::byte> from) {
    if (handle_ == no_handle || from.empty()) return 0;
    if (!writing_) {
        begin_ = end_ = 0;  // bytes read ahead are no longer what the file holds there
        writing_ = true;
    }
    if (end_ + from.size() > buffer_size && !write_pending()) return 0;
    if (from.size() >= buffer_size) {
        if (system_position_ != position_ && !seek_to(handle_, position_)) return 0;
        system_position_ = position_;
        if (!write_all(handle_, from.data(), from.size())) return 0;
        system_position_ = position_ += from.size();
        return from.size();
    }
    std::memcpy(buffer_.get() + end_, from.data(), from.size());
    end_ += from.size();
    position_ += from.size();
    return from.size();
}

bool BinaryFile::seek(std::uint64_t position) {
    if (handle_ == no_handle || position > std::uint64_t(INT64_MAX)) return false;
    // Records read or written in turn: the file is already there.
    if (position == position_) return true;
    if (writing_ && !write_pending()) return false;
    begin_ = end_ = 0;
    position_ = position;  // the system's position follows at the next read or write
    return true;
}

bool BinaryFile::sync() {
    if (handle_ == no_handle) return false;
    if (writing_ && !write_pending()) return false;
#if defined(_WIN32)
    return FlushFileBuffers(handle_) != 0;
#else
    return sync_handle(handle_);
#endif
}

bool BinaryFile::close() {
    if (handle_ == no_handle) return true;
    const bool written = !writing_ || write_pending();
    writing_ = false;
#if defined(_WIN32)
    const bool closed = CloseHandle(handle_) != 0;
#else
    const bool closed = ::close(handle_) == 0;
#endif
    handle_ = no_handle;
    begin_ = end_ = 0;
    return written && closed;
}

// ---- TextFile

TextFile::TextFile(NativeHandle h, std::string path) : handle_(h), path_(std::move(path)) {
    if (handle_ != no_handle) buffer_ = std::make_unique_for_overwrite<char[]>(buffer_size);
}

TextFile::TextFile(TextFile&& other) noexcept { *this = std::move(other); }

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        release();
        handle_ = std::exchange(other.handle_, no_handle);
        path_ = std::move(other.path_);
        buffer_ = std::move(other.buffer_);
        pos_ = std::exchange(other.pos_, 0);
        len_ = std::exchange(other.len_, 0);
        eof_ = std::exchange(other.eof_, false);
        from_start_ = std::exchange(other.from_start_, true);
        read_so_far_ = std::exchange(other.read_so_far_, 0);
        size_at_open_ = std::exchange(other.size_at_open_, unknown_size);
    }
    return *this;
}

TextFile::~TextFile() { release(); }

void TextFile::release() {
    if (handle_ == no_handle) return;
    close_handle(handle_);
    handle_ = no_handle;
}

#if defined(_WIN32)
namespace {
// A folder is no ordinary file, though the system calls it one on a disk.
bool refuse_folder(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_DIRECTORY);
        return true;
    }
    return false;
}
}  // namespace
#endif

TextFile TextFile::open_text(std::string_view path, bool for_update) {
    std::string host;
#if defined(_WIN32)
    HANDLE h = open_ordinary(path, GENERIC_READ | (for_update ? GENERIC_WRITE : 0), host);
#else
    std::uint64_t size = 0;
    // In append mode from the start, so that lines appended later go through the same handle.
    const int h = open_ordinary(path, for_update ? O_RDWR | O_APPEND : O_RDONLY, host, &size);
#endif
    if (h == invalid) return TextFile();
#if defined(_WIN32)
    if (refuse_folder(h)) {
        close_handle(h);
        return TextFile();
    }
#endif
    TextFile file(h, std::move(host));
#if !defined(_WIN32)
    // A file the run only reads ends where it ended when opened. The list is read under a lock
    // taken after the open, and so to its end whatever it has grown to.
    if (!for_update) file.size_at_open_ = size;
#endif
    return file;
}

TextFile TextFile::open_read(std::string_view path) { return open_text(path, false); }

TextFile TextFile::open_update(std::string_view path) { return open_text(path, true); }

bool TextFile::fill() {
    if (eof_ || handle_ == no_handle) return false;
    // The bytes from the file's start stay while the buffer has room behind them: a file that fits
    // is read once, however often it is rewound.
    if (!from_start_ || len_ == buffer_size) {
        if (pos_ < len_) {
            std::memmove(buffer_.get(), buffer_.get() + pos_, len_ - pos_);
            len_ -= pos_;
        } else {
            len_ = 0;
        }
        if (pos_ > 0) from_start_ = false;
        pos_ = 0;
    }
    const std::size_t got = read_so_far_ >= size_at_open_ ? 0 : read_some(handle_, buffer_.get() + len_, buffer_size - len_);
    if (got == read_failed) read_error(path_);
    if (got == 0) eof_ = true;
    len_ += got;
    read_so_far_ += got;
    return got > 0;
}

bool TextFile::read_line(std::string& text, LineEnd& end, std::size_t limit) {
    std::string_view view;
    if (!read_line(view, end, text, limit)) {
        text.clear();
        return false;
    }
    if (view.data() != text.data()) text.assign(view);
    return true;
}

bool TextFile::read_line_through(std::string_view& text, LineEnd& end, std::string& spill, std::size_t limit) {
    text = {};
    end = LineEnd::none;
    if (handle_ == no_handle) return false;
    if (pos_ >= len_ && !fill()) return false;
    if (take_whole_line(text, end, limit)) return true;
    // A line that runs past the buffer, or the last line without a line end: gathered in `spill`.
    spill.clear();
    bool ends_in_cr = false;    // the last character of the line so far is a CR
    std::size_t length = 0;     // characters of the line so far, kept or not
    while (true) {
        if (pos_ >= len_ && !fill()) {
            text = spill;
            return true;  // something was read before the end of the file
        }
        const char* from = buffer_.get() + pos_;
        const std::size_t avail = len_ - pos_;
        const void* lf = std::memchr(from, '\n', avail);
        const std::size_t n = lf ? std::size_t(static_cast<const char*>(lf) - from) : avail;
        if (spill.size() < limit) spill.append(from, std::min(n, limit - spill.size()));
        if (n > 0) ends_in_cr = from[n - 1] == '\r';
        length += n;
        pos_ += n;
        if (!lf) continue;
        ++pos_;
        if (ends_in_cr) {
            end = LineEnd::crlf;
            if (length <= limit) spill.pop_back();  // the CR was kept
        } else {
            end = LineEnd::lf;
        }
        text = spill;
        return true;
    }
}

bool TextFile::read_piece(std::string_view& piece) {
    if (handle_ == no_handle || (pos_ >= len_ && !fill())) return false;
    piece = std::string_view(buffer_.get() + pos_, len_ - pos_);
    pos_ = len_;
    return true;
}

bool TextFile::rewind() {
    if (handle_ == no_handle) return false;
    if (from_start_ && eof_) {  // the whole file is in the buffer
        pos_ = 0;
        return true;
    }
    pos_ = len_ = 0;
    eof_ = false;
    from_start_ = true;
    read_so_far_ = 0;
    return seek_to(handle_, 0);
}

Locked TextFile::lock_shared(std::chrono::milliseconds wait) {
    if (handle_ == no_handle) return Locked::failed;
    return wait_for_lock(wait, [&] { return try_lock(handle_, false); });
}

// ---- AppendFile

AppendFile::AppendFile(NativeHandle h) : handle_(h) {
    if (handle_ != no_handle) buffer_ = std::make_unique_for_overwrite<char[]>(buffer_size);
}

AppendFile::AppendFile(AppendFile&& other) noexcept { *this = std::move(other); }

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
    if (this != &other) {
        if (handle_ != no_handle) roll_back();
        handle_ = std::exchange(other.handle_, no_handle);
        buffer_ = std::move(other.buffer_);
        pending_ = std::exchange(other.pending_, 0);
        locked_size_ = other.locked_size_;
        ends_with_line_end_ = other.ends_with_line_end_;
        changed_ = std::exchange(other.changed_, false);
        owned_ = other.owned_;
        kept_ = other.kept_;
        path_ = std::move(other.path_);
    }
    return *this;
}

AppendFile::~AppendFile() {
    if (handle_ != no_handle) roll_back();
}

AppendFile AppendFile::open(std::string_view host) {
#if defined(_WIN32)
    AppendFile appended(open_handle(host, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
#else
    AppendFile appended(open_handle(host, O_RDWR | O_APPEND));
#endif
    appended.path_ = host;
    return appended;
}

AppendFile AppendFile::over(const TextFile& file) {
#if defined(_WIN32)
    AppendFile appended = open(file.path());
#else
    AppendFile appended(file.handle_);
    appended.owned_ = false;
#endif
    appended.path_ = file.path();
    return appended;
}

Locked AppendFile::lock(std::chrono::milliseconds wait) {
    if (handle_ == no_handle) return Locked::failed;
    const Locked locked = wait_for_lock(wait, [&] { return try_lock(handle_, true); });
    if (locked != Locked::yes) return locked;
    char last = '\n';
#if defined(_WIN32)
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_, &size)) return Locked::failed;
    locked_size_ = std::uint64_t(size.QuadPart);
    if (locked_size_ > 0) {
        OVERLAPPED at{};
        at.Offset = DWORD((locked_size_ - 1) & 0xFFFFFFFF);
        at.OffsetHigh = DWORD((locked_size_ - 1) >> 32);
        DWORD got = 0;
        if (!ReadFile(handle_, &last, 1, &got, &at) || got != 1) read_error(path_);
    }
#else
    struct stat st {};
    if (::fstat(handle_, &st) != 0) return Locked::failed;
    locked_size_ = std::uint64_t(st.st_size);
    if (locked_size_ > 0 && ::pread(handle_, &last, 1, off_t(locked_size_ - 1)) != 1) read_error(path_);
#endif
    ends_with_line_end_ = last == '\n';
    return Locked::yes;
}

bool AppendFile::write_pending() {
    if (pending_ == 0) return true;
    changed_ = true;
    const bool ok = append_all(handle_, buffer_.get(), pending_);
    pending_ = 0;
    return ok;
}

bool AppendFile::append(std::string_view bytes) {
    if (handle_ == no_handle) return false;
    if (pending_ + bytes.size() > buffer_size && !write_pending()) return false;
    if (bytes.size() > buffer_size) {
        changed_ = true;
        return append_all(handle_, bytes.data(), bytes.size());
    }
    std::memcpy(buffer_.get() + pending_, bytes.data(), bytes.size());
    pending_ += bytes.size();
    return true;
}

bool AppendFile::append_through(std::string_view text, std::string_view line_end) {
    const std::size_t size = text.size() + line_end.size();
    if (handle_ == no_handle || size > buffer_size) return append(std::string(text) += line_end);
    if (pending_ + size > buffer_size && !write_pending()) return false;
    return append(text, line_end);  // the buffer has room now
}

bool AppendFile::flush() { return handle_ != no_handle && write_pending(); }

bool AppendFile::commit() {
    if (handle_ == no_handle) return false;
    if (!write_pending()) return false;
#if defined(_WIN32)
    if (changed_ && !FlushFileBuffers(handle_)) return false;
    CloseHandle(handle_);
#else
    if (changed_ && !sync_handle(handle_)) return false;
    if (owned_) ::close(handle_);
#endif
    handle_ = no_handle;
    return true;
}

bool AppendFile::roll_back() {
    if (handle_ == no_handle) return true;
    pending_ = 0;
    bool ok = true;
    if (changed_) {
#if defined(_WIN32)
        LARGE_INTEGER to;
        to.QuadPart = LONGLONG(locked_size_);
        ok = SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN) && SetEndOfFile(handle_) && FlushFileBuffers(handle_);
        if (!ok) {
            const DWORD cause = GetLastError();
            if (GetFileSizeEx(handle_, &to) && std::uint64_t(to.QuadPart) > locked_size_)
                kept_ = std::uint64_t(to.QuadPart) - locked_size_;
            SetLastError(cause);
        }
#else
        ok = ::ftruncate(handle_, off_t(locked_size_)) == 0 && sync_handle(handle_);
        struct stat st {};
        if (!ok) {
            const int cause = errno;
            if (::fstat(handle_, &st) == 0 && std::uint64_t(st.st_size) > locked_size_)
                kept_ = std::uint64_t(st.st_size) - locked_size_;
            errno = cause;
        }
#endif
    }
    if (owned_) close_handle(handle_);
    handle_ = no_handle;
    return ok;
}

// ---- NameLock

NameLock::NameLock(NameLock&& other) noexcept { *this = std::move(other); }

NameLock& NameLock::operator=(NameLock&& other) noexcept {
    if (this != &other) {
        release();
        handle_ = std::exchange(other.handle_, decltype(handle_)(invalid));
        lock_path_ = std::move(other.lock_path_);
    }
    return *this;
}

NameLock::~NameLock() { release(); }

void NameLock::release() {
    if (handle_ == decltype(handle_)(invalid)) return;
#if defined(_WIN32)
    CloseHandle(handle_);  // opened to be deleted on close
#else
    // Removed while still held: a run that opens the name after this makes a new file, and one that
    // waits on this file sees it is no longer the one under the name.
    ::unlink(lock_path_.c_str());
    ::close(handle_);
#endif
    handle_ = decltype(handle_)(invalid);
}

Locked NameLock::acquire(std::string_view path, std::chrono::milliseconds wait) {
    release();
    lock_path_ = host_path(path);
    lock_path_ += suffix;
    return wait_for_lock(wait, [&]() -> Locked {
#if defined(_WIN32)
        HANDLE h = CreateFileW(wide(lock_path_).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_ACCESS_DENIED ? Locked::busy
                                                                                                      : Locked::failed;
        handle_ = h;
        return Locked::yes;
#else
        const int fd = open_handle(lock_path_, O_RDWR | O_CREAT | O_NOFOLLOW);
        if (fd < 0) return Locked::failed;
        const Locked r = try_lock(fd, true);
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
#endif
    });
}

}  // namespace ringup::platform
