// The file services on Windows.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/file_calls.hpp"
#include "platform/files.hpp"

namespace ringup::platform {

namespace {

// Set where a file is refused for being something else than an ordinary file, which no system
// error number says in so many words.
thread_local bool refused_not_ordinary = false;

HANDLE handle_of(NativeHandle h) { return reinterpret_cast<HANDLE>(h); }
NativeHandle native(HANDLE h) { return reinterpret_cast<NativeHandle>(h); }

// Converts UTF-8 to UTF-16 in two passes: the first, without a buffer, only counts the units. The
// length is passed explicitly, so no terminator is counted. Empty input returns early because the
// system call refuses a length of zero.
std::wstring wide(std::string_view s) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
    return w;
}

// Sharing all three ways lets others read, write, rename or delete the file while this handle is
// open. Failure gives INVALID_HANDLE_VALUE, not null.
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
        // WriteFile counts in 32 bits, so a piece is at most 1 GiB: 2.5 GiB goes out as 1, 1 and
        // 0.5.
        const DWORD piece = DWORD(std::min<std::size_t>(n - done, 1u << 30));
        // A write that succeeds but takes nothing counts as a failure; otherwise the loop would
        // never end.
        if (!WriteFile(h, p + done, piece, &wrote, where(done, place)) || wrote == 0) return false;
        done += wrote;
    }
    return true;
}

// A folder is no ordinary file, though the system calls it one on a disk.
bool refuse_folder(HANDLE h) {
    // If the query itself fails, the handle passes as no folder.
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_DIRECTORY);
        return true;
    }
    return false;
}

}  // namespace

namespace calls {

std::filesystem::path to_fs(std::string_view host) { return std::filesystem::path(wide(host)); }

NativeHandle create_file(std::string_view host, Create how) {
    return native(open_handle(host, GENERIC_READ | GENERIC_WRITE, how == Create::always ? CREATE_ALWAYS : CREATE_NEW));
}

// A pipe or a device would hold the run or never end.
NativeHandle open_ordinary(std::string_view path, bool for_update, std::string& host, std::uint64_t& size) {
    host = find_existing(path);
    // The size is not looked up here, so a caller that needs it has to ask file_size.
    size = unknown_size;
    HANDLE h = open_handle(host, GENERIC_READ | (for_update ? GENERIC_WRITE : 0), OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) return no_handle;
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        // No system error fits, so the flag carries the reason to last_error_text, which looks at
        // it before the error number.
        refused_not_ordinary = true;
        return no_handle;
    }
    if (refuse_folder(h)) {
        CloseHandle(h);
        return no_handle;
    }
    return native(h);
}

// Nothing in the handle itself makes it append; append_all asks for the end of the file with each
// write.
NativeHandle open_append(std::string_view host) {
    return native(open_handle(host, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
}

// One call reads at most 1 GiB and may give less than n; 0 means the end of the file, read_refused
// a failure.
std::size_t read_some(NativeHandle h, void* into, std::size_t n) {
    DWORD done = 0;
    if (!ReadFile(handle_of(h), into, DWORD(std::min<std::size_t>(n, 1u << 30)), &done, nullptr)) return read_refused;
    return done;
}

bool read_at(NativeHandle h, void* into, std::size_t n, std::uint64_t at) {
    OVERLAPPED place{};
    // The offset travels in two halves: 0x100000005 becomes Offset 5 and OffsetHigh 1. On a handle
    // opened without overlapped mode, as here, the read also moves the file's own position.
    place.Offset = DWORD(at & 0xFFFFFFFF);
    place.OffsetHigh = DWORD(at >> 32);
    DWORD got = 0;
    // A short read, as at the end of the file, is a failure too.
    return ReadFile(handle_of(h), into, DWORD(n), &got, &place) && got == n;
}

bool write_all(NativeHandle h, const void* data, std::size_t n) {
    return write_pieces(handle_of(h), data, n, [](std::size_t, OVERLAPPED&) -> OVERLAPPED* { return nullptr; });
}

bool write_all_at(NativeHandle h, const void* data, std::size_t n, std::uint64_t at) {
    return write_pieces(handle_of(h), data, n, [at](std::size_t done, OVERLAPPED& place) {
        place.Offset = DWORD((at + done) & 0xFFFFFFFF);
        place.OffsetHigh = DWORD((at + done) >> 32);
        return &place;
    });
}

bool append_all(NativeHandle h, const void* data, std::size_t n) {
    return write_pieces(handle_of(h), data, n, [](std::size_t, OVERLAPPED& place) {
        // All ones in both halves is the system's sign for the end of the file, found anew for
        // each piece, so bytes another writer has added meanwhile are not overwritten.
        place.Offset = place.OffsetHigh = 0xFFFFFFFF;
        return &place;
    });
}

bool seek_to(NativeHandle h, std::uint64_t position) {
    LARGE_INTEGER to;
    to.QuadPart = LONGLONG(position);
    return SetFilePointerEx(handle_of(h), to, nullptr, FILE_BEGIN) != 0;
}

bool file_size(NativeHandle h, std::uint64_t& size) {
    LARGE_INTEGER got{};
    if (!GetFileSizeEx(handle_of(h), &got)) return false;
    size = std::uint64_t(got.QuadPart);
    return true;
}

bool truncate_and_sync(NativeHandle h, std::uint64_t size, std::uint64_t& left) {
    // SetEndOfFile cuts at the current position, so the seek has to come first. It also leaves the
    // position at the new end.
    if (seek_to(h, size) && SetEndOfFile(handle_of(h)) && sync_handle(h)) return true;
    // Kept because file_size may change the last error, and the caller should see why the cut or
    // flush failed. `left` is set only on failure: the size the file has now, or 0 if that cannot
    // be read.
    const DWORD cause = GetLastError();
    if (!file_size(h, left)) left = 0;
    SetLastError(cause);
    return false;
}

bool sync_handle(NativeHandle h) { return FlushFileBuffers(handle_of(h)) != 0; }

bool close_handle(NativeHandle h) { return CloseHandle(handle_of(h)) != 0; }

// Far past any byte the file holds: Windows locks are mandatory, so the bytes themselves stay readable.
Locked try_lock(NativeHandle h, bool exclusive) {
    OVERLAPPED range{};
    // The high half alone puts the lock at byte 0x40000000 * 2^32 = 2^62. Runs exclude each other
    // only if they lock this same byte; locking past the end does not grow the file.
    range.OffsetHigh = 0x40000000;
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(handle_of(h), flags, 0, 1, 0, &range)) return Locked::yes;
    return GetLastError() == ERROR_LOCK_VIOLATION ? Locked::busy : Locked::failed;
}

// Sleeps the full time: an interruption does not cut it short.
void sleep_for(std::chrono::milliseconds ms) { Sleep(DWORD(ms.count())); }

}  // namespace calls

char host_separator() { return '\\'; }

std::vector<FolderEntry> list_folder(std::string_view folder) {
    namespace fs = std::filesystem;
    const std::string host = folder.empty() ? std::string(".\\") : host_path(folder);
    std::vector<FolderEntry> out;
    std::error_code ec;
    // An error opening or advancing ends the listing with the names found so far, so a missing
    // folder looks like an empty one.
    for (fs::directory_iterator it(calls::to_fs(host), ec), end; !ec && it != end; it.increment(ec)) {
        const std::u8string u = it->path().filename().u8string();
        // Looks at the link itself, not its target. A failure here makes the entry Kind::other and
        // does not end the loop, since the increment sets ec afresh.
        const fs::file_type t = it->symlink_status(ec).type();
        out.push_back({std::string(reinterpret_cast<const char*>(u.data()), u.size()),
                       t == fs::file_type::regular ? Kind::file
                       : t == fs::file_type::symlink ? Kind::link
                       : t == fs::file_type::directory ? Kind::folder : Kind::other});
    }
    return out;
}

Renamed rename_no_replace(std::string_view from, std::string_view to) {
    // With no flags the move refuses an existing target in the same step, so no separate test is
    // needed. It also refuses to copy to another volume, which comes back as failed.
    if (MoveFileExW(wide(host_path(from)).c_str(), wide(host_path(to)).c_str(), 0)) return Renamed::done;
    const DWORD e = GetLastError();
    return e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS ? Renamed::target_exists : Renamed::failed;
}

bool remove_file(std::string_view path) { return DeleteFileW(wide(host_path(path)).c_str()) != 0; }

bool sync_folder(std::string_view) {
    return true;  // NTFS journals its names; there is no handle of a folder to flush
}

// Call it right after the failure and on the same thread: later system calls may replace the error
// number. The flag is cleared when read, so it explains one refusal only.
std::string last_error_text() {
    if (refused_not_ordinary) {
        refused_not_ordinary = false;
        return "Not an ordinary file";
    }
    const DWORD e = GetLastError();
    char* text = nullptr;
    // With ALLOCATE_BUFFER the system stores the address of its own buffer in `text`, hence the
    // cast and the LocalFree below.
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, e, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out = n > 0 && text ? std::string(text, n) : "Error " + std::to_string(e);
    if (text) LocalFree(text);
    // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
    // is denied".
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out;
}

std::uint64_t process_id() {
    static const std::uint64_t id = GetCurrentProcessId();
    return id;
}

AppendFile AppendFile::over(const TextFile& file) {
    // Opens the file again by its path instead of borrowing the handle of `file`, so the path must
    // still lead to the same file.
    AppendFile appended = open(file.path());
    appended.path_ = file.path();
    return appended;
}

void NameLock::release() {
    if (handle_ == no_handle) return;
    CloseHandle(handle_of(handle_));  // opened to be deleted on close
    handle_ = no_handle;
}

Locked NameLock::try_acquire() {
    // Share mode 0 makes the open itself the lock: while this handle lives, another open fails.
    // The system closes the handle when the process ends, however it ends, and the file goes with
    // it.
    HANDLE h = CreateFileW(wide(lock_path_).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_ACCESS_DENIED ? Locked::busy
                                                                                                  : Locked::failed;
    handle_ = native(h);
    return Locked::yes;
}

}  // namespace ringup::platform
