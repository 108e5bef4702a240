#include "lineup/input_file.hpp"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#endif

#include "lineup/run_error.hpp"

namespace lineup {

namespace {

constexpr std::string_view file_open_error = " File Open Error on ";
constexpr std::string_view file_read_error = " File Read Error on ";
// How a write to the copy in memory names it: as Linux lists it among a process's open files.
constexpr std::string_view memory_file_name = "memfd:lineup-input";
constexpr std::size_t copy_block = 64 * 1024;
constexpr int pipe_size = 1 << 20;

#ifdef _WIN32
using Offset = long long;
using Stat = struct _stat64;
int stat_of(int fd, Stat& st) { return _fstat64(fd, &st); }
Offset seek_to(int fd, Offset at) { return _lseeki64(fd, at, SEEK_SET); }
Offset position_of(int fd) { return _lseeki64(fd, 0, SEEK_CUR); }
int read_some(int fd, char* to, std::size_t n) { return _read(fd, to, static_cast<unsigned>(n)); }
// No read at an offset that leaves the file position alone: a seek and a read, one thread at a time.
std::mutex positioned_reads;
int read_some_at(int fd, char* to, std::size_t n, Offset at) {
    std::lock_guard<std::mutex> lock(positioned_reads);
    if (seek_to(fd, at) == -1) return -1;
    return read_some(fd, to, n);
}
int write_some(int fd, const char* from, std::size_t n) { return _write(fd, from, static_cast<unsigned>(n)); }
int close_fd(int fd) { return _close(fd); }
bool is_regular(const Stat& st) { return (st.st_mode & _S_IFMT) == _S_IFREG; }
bool is_folder(const Stat& st) { return (st.st_mode & _S_IFMT) == _S_IFDIR; }
int open_for_reading(const std::string& path) { return _open(path.c_str(), _O_RDONLY | _O_BINARY); }
#else
using Offset = off_t;
using Stat = struct stat;
int stat_of(int fd, Stat& st) { return ::fstat(fd, &st); }
Offset position_of(int fd) { return ::lseek(fd, 0, SEEK_CUR); }
ssize_t read_some(int fd, char* to, std::size_t n) { return ::read(fd, to, n); }
ssize_t read_some_at(int fd, char* to, std::size_t n, Offset at) { return ::pread(fd, to, n, at); }
ssize_t write_some(int fd, const char* from, std::size_t n) { return ::write(fd, from, n); }
int close_fd(int fd) { return ::close(fd); }
bool is_regular(const Stat& st) { return S_ISREG(st.st_mode); }
bool is_folder(const Stat& st) { return S_ISDIR(st.st_mode); }
int open_for_reading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }
#endif

// A file in the temporary folder ($TMPDIR, TEMP or /tmp) that no folder lists: on Linux it never
// has a name, elsewhere its name goes at once (or, on Windows, when it is closed, also by a kill).
// Gives the descriptor, or -1 with errno set and the name tried in path.
int create_temporary(std::string& path) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) folder = ".";
#ifdef _WIN32
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = (folder / ("lineup-" + std::to_string(_getpid()) + "-" + std::to_string(attempt) + ".tmp")).string();
        int fd = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY | _O_SHORT_LIVED,
                       _S_IREAD | _S_IWRITE);
        if (fd != -1 || errno != EEXIST) return fd;
    }
    return -1;
#else
    path = folder.string();
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(path.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd != -1) return fd;
#endif
    std::string name = (folder / "lineup-input-XXXXXX").string();
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    fd = ::mkstemp(pattern.data());
    path = pattern.data();
    if (fd != -1) ::unlink(pattern.data());
    return fd;
#endif
}

// Memory the system keeps for files, with no name in any folder: Linux's memfd. -1 elsewhere.
int create_memory_file() {
#if defined(__linux__) && defined(MFD_CLOEXEC)
    return ::memfd_create(memory_file_name.substr(memory_file_name.find(':') + 1).data(), MFD_CLOEXEC);
#else
    return -1;
#endif
}

// Writes of a few MiB at most, as every system takes them whole. Gives the bytes written: fewer
// than size only when a write failed, errno telling why.
std::size_t write_all(int fd, const char* from, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        auto put = write_some(fd, from + done, std::min<std::size_t>(size - done, 1 << 24));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = ENOSPC;   // took nothing and told no reason: no room
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    return done;
}

}  // namespace

std::string system_reason(int error_number) { return std::strerror(error_number); }

bool standard_input_is_terminal() {
    Stat st;
    if (stat_of(0, st) != 0) return true;
#ifdef _WIN32
    return _isatty(0) != 0;
#else
    return ::isatty(0) != 0;
#endif
}

bool path_exists(std::string_view name) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(std::string(name)), ec);
}

Spool::Spool(std::string name, std::uint64_t memory_room) : name_(std::move(name)), memory_room_(memory_room) {
    if (memory_room_ > 0) memory_ = create_memory_file();
    if (memory_ == -1) memory_room_ = 0;
}

Spool::~Spool() {
    if (memory_ != -1) close_fd(memory_);
    if (disk_ != -1) close_fd(disk_);
}

std::uint64_t Spool::spare_memory() {
#if defined(_SC_AVPHYS_PAGES) && defined(_SC_PAGESIZE)
    long pages = ::sysconf(_SC_AVPHYS_PAGES), page_size = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && page_size > 0) return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size) / 2;
#endif
    return 0;
}

void Spool::append(const char* from, std::size_t size) {
    if (memory_size_ < memory_room_) {
        std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(size, memory_room_ - memory_size_));
        if (write_all(memory_, from, part) != part) {
            throw RunError{std::string(write_error), std::string(memory_file_name), 1, false, system_reason(errno)};
        }
        memory_size_ += part;
        size_ += part;
        from += part;
        size -= part;
    }
    if (size == 0) return;
    if (disk_ == -1) {
        disk_ = create_temporary(disk_name_);
        if (disk_ == -1) throw RunError{std::string(file_open_error), disk_name_, 1, false, system_reason(errno)};
    }
    if (write_all(disk_, from, size) != size) throw RunError{std::string(write_error), disk_name_, 1, false, system_reason(errno)};
    size_ += size;
}

std::size_t Spool::read_at(std::uint64_t offset, char* to, std::size_t most) {
    std::size_t done = 0;
    while (done < most && offset + done < size_) {
        std::uint64_t at = offset + done;
        bool in_memory = at < memory_size_;
        std::uint64_t part_end = in_memory ? memory_size_ : size_;
        std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>({most - done, part_end - at, 1 << 24}));
        auto got = read_some_at(in_memory ? memory_ : disk_, to + done, part, static_cast<Offset>(in_memory ? at : at - memory_size_));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw RunError{std::string(file_read_error), name_, 1, false, system_reason(got < 0 ? errno : EIO)};
        done += static_cast<std::size_t>(got);
    }
    return done;
}

namespace {

// Copies an input to its end into the spool, the writes on a thread of their own so that they
// overlap the reads, with a ring of small blocks between them: a block that stays in the
// processor's cache is read from a pipe fastest. read fills a block, or gives fewer bytes only at
// the input's end. The first failure, of a read or a write, ends the copy and is thrown here.
void copy_into(Spool& spool, const std::function<std::size_t(char*, std::size_t)>& read) {
    constexpr std::size_t ring_size = 8;
    std::unique_ptr<char[]> ring[ring_size];
    std::size_t sizes[ring_size] = {};
    for (auto& block : ring) block = std::make_unique_for_overwrite<char[]>(copy_block);
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t read_count = 0, written = 0;   // blocks
    bool at_end = false, stopped = false;
    std::exception_ptr failure;
    auto fail = [&](std::exception_ptr what) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!failure) failure = what;
            stopped = true;
        }
        changed.notify_all();
    };
    std::thread writer([&] {
        for (std::uint64_t block = 0;; ++block) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return block < read_count || at_end || stopped; });
                if (block == read_count || stopped) return;
            }
            try {
                spool.append(ring[block % ring_size].get(), sizes[block % ring_size]);
            } catch (...) {
                fail(std::current_exception());
                return;
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++written;
            }
            changed.notify_all();
        }
    });
    try {
        for (std::uint64_t block = 0; !at_end; ++block) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return block < written + ring_size || stopped; });
                if (stopped) break;
            }
            std::size_t got = read(ring[block % ring_size].get(), copy_block);
            {
                std::lock_guard<std::mutex> lock(mutex);
                sizes[block % ring_size] = got;
                if (got > 0) ++read_count;
                at_end = got < copy_block;
            }
            changed.notify_all();
        }
    } catch (...) {
        fail(std::current_exception());
    }
    writer.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

class InputFile::Buffer : public RandomAccess {
public:
    Buffer(int fd, std::string name, bool owned) : fd_(fd), owned_(owned), name_(std::move(name)) {
        Stat st;
        regular_ = stat_of(fd_, st) == 0 && is_regular(st);
        // Standard input may come positioned inside a file: its input starts there.
        if (regular_) {
            start_ = position_of(fd_);
            regular_ = start_ != -1;
        }
    }
    ~Buffer() {
        if (owned_) close_fd(fd_);
    }

    void make_rereadable() {
        if (regular_ || spool_) return;
        spool_ = std::make_unique<Spool>(name_);
#ifdef F_SETPIPE_SZ
        // A larger pipe, where the system allows it, takes the writer fewer turns.
        ::fcntl(fd_, F_SETPIPE_SZ, pipe_size);
#endif
        copy_into(*spool_, [this](char* to, std::size_t size) { return read_block(to, size); });
    }

    std::size_t read_at(std::uint64_t offset, char* to, std::size_t most) override {
        if (spool_) return spool_->read_at(offset, to, most);
        std::size_t done = 0;
        // Reads of a few MiB at most, as every system takes them whole.
        while (done < most) {
            std::size_t part = std::min<std::size_t>(most - done, 1 << 24);
            auto got = read_some_at(fd_, to + done, part, start_ + static_cast<Offset>(offset + done));
            if (got == 0) break;
            if (got < 0) {
                if (errno != EINTR) read_failed(errno);
                continue;
            }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    std::uint64_t size() override {
        if (spool_) return spool_->size();
        Stat st;
        if (stat_of(fd_, st) != 0 || st.st_size <= start_) return 0;
        return static_cast<std::uint64_t>(st.st_size - start_);
    }


private:
    // A block of the copy: full, or short at the input's end, read in the pieces a pipe gives.
    std::size_t read_block(char* to, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            auto got = read_some(fd_, to + done, size - done);
            if (got == 0) break;
            if (got < 0) {
                if (errno != EINTR) read_failed(errno);
                continue;
            }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    // Whatever a pass has read so far is no whole input: it must not go on as if at the end.
    [[noreturn]] void read_failed(int error) const {
        throw RunError{std::string(file_read_error), name_, 1, false, system_reason(error)};
    }

    int fd_;
    bool owned_;
    bool regular_ = false;
    Offset start_ = 0;
    std::string name_;
    std::unique_ptr<Spool> spool_;
};

InputFile::InputFile(std::unique_ptr<Buffer> buffer) : buffer_(std::move(buffer)) {}
InputFile::InputFile(InputFile&&) noexcept = default;
InputFile& InputFile::operator=(InputFile&&) noexcept = default;
InputFile::~InputFile() = default;

InputFile InputFile::open(std::string_view name) {
    std::string path(name);
    int fd = open_for_reading(path);
    if (fd == -1) throw RunError{std::string(file_open_error), path, 1, true, system_reason(errno)};
    Stat st;
    if (stat_of(fd, st) == 0 && is_folder(st)) {
        close_fd(fd);
        throw RunError{std::string(file_open_error), path, 1, true, system_reason(EISDIR)};
    }
    return InputFile(std::make_unique<Buffer>(fd, path, true));
}

InputFile InputFile::standard_input(std::string_view name) {
#ifdef _WIN32
    _setmode(0, _O_BINARY);
#endif
    return InputFile(std::make_unique<Buffer>(0, std::string(name), false));
}

void InputFile::make_rereadable() { buffer_->make_rereadable(); }

RandomAccess& InputFile::random_access() { return *buffer_; }

std::streamsize DescriptorOutput::xsputn(const char* from, std::streamsize n) {
    return static_cast<std::streamsize>(write_all(fd_, from, static_cast<std::size_t>(n)));
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char one = traits_type::to_char_type(c);
    return xsputn(&one, 1) == 1 ? c : traits_type::eof();
}

}  // namespace lineup
