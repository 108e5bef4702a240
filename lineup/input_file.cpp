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

#include "lineup/run_error.hpp"

namespace lineup {

namespace {

constexpr std::string_view file_open_error = " File Open Error on ";
constexpr std::string_view file_read_error = " File Read Error on ";
// The copy of a pipe goes in blocks of 64 KiB, which stay in the processor's cache: a pipe is
// read into them fastest.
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
    // With no usable temporary folder, the current one is tried.
    if (ec) folder = ".";
#ifdef _WIN32
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = (folder / ("lineup-" + std::to_string(_getpid()) + "-" + std::to_string(attempt) + ".tmp")).string();
        int fd = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY | _O_SHORT_LIVED,
                       _S_IREAD | _S_IWRITE);
        // Just a name already taken is worth another number; any other failure would come again.
        if (fd != -1 || errno != EEXIST) return fd;
    }
    return -1;
#else
    path = folder.string();
    int fd = -1;
#ifdef O_TMPFILE
    // Not every file system supports this, so a failure falls through to a named file.
    fd = ::open(path.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd != -1) return fd;
#endif
    std::string name = (folder / "lineup-input-XXXXXX").string();
    // mkstemp writes the name it chose over the Xs, so it needs a writable array that ends in a
    // null.
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    fd = ::mkstemp(pattern.data());
    path = pattern.data();
    // The data stays reachable through the open descriptor until that is closed.
    if (fd != -1) ::unlink(pattern.data());
    return fd;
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

// The copy of an input into a temporary file, made on two threads of its own while the first pass
// reads it: one reads the input, one writes the file, so that the two overlap, with a ring of
// blocks between them. read fills a block, or gives fewer bytes only at the input's end. The first
// failure, of a read or a write, ends the copy, and every read of the copy that waits throws it.
class Copy {
public:
    Copy(int file, std::string file_name, std::function<std::size_t(char*, std::size_t)> read)
        : file_(file), file_name_(std::move(file_name)), read_(std::move(read)) {
        for (auto& block : ring_) block = std::make_unique_for_overwrite<char[]>(copy_block);
        reader_ = std::thread([this] { read_blocks(); });
        writer_ = std::thread([this] { write_blocks(); });
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;
    // A copy still going stops after the block it reads.
    ~Copy() {
        stop(nullptr);
        reader_.join();
        writer_.join();
    }

    // Waits until the file holds the bytes before end or the copy is over; gives the bytes it holds.
    std::uint64_t wait_for(std::uint64_t end) {
        std::unique_lock<std::mutex> lock(mutex_);
        grown_.wait(lock, [&] { return shown_ >= end || over_; });
        if (failure_) std::rethrow_exception(failure_);
        return shown_;
    }

    bool over() {
        std::lock_guard<std::mutex> lock(mutex_);
        return over_;
    }

private:
    void read_blocks() {
        try {
            for (std::uint64_t block = 0;; ++block) {
                {
                    std::unique_lock<std::mutex> lock(mutex_);
                    ring_changed_.wait(lock, [&] { return block < written_ + ring_size || over_; });
                    if (over_) return;
                }
                std::size_t got = read_(ring_[block % ring_size].get(), copy_block);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    sizes_[block % ring_size] = got;
                    if (got > 0) ++read_count_;
                    at_end_ = got < copy_block;
                }
                ring_changed_.notify_all();
                if (got < copy_block) return;
            }
        } catch (...) {
            stop(std::current_exception());
        }
    }

    // What is written is shown to the passes a MiB at a time: each showing wakes every thread that waits.
    void write_blocks() {
        std::uint64_t bytes = 0;
        for (std::uint64_t block = 0;; ++block) {
            std::size_t size;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ring_changed_.wait(lock, [&] { return block < read_count_ || at_end_ || over_; });
                if (over_) return;
                if (block == read_count_) break;
                size = sizes_[block % ring_size];
            }
            if (write_all(file_, ring_[block % ring_size].get(), size) != size) {
                stop(std::make_exception_ptr(RunError{std::string(write_error), file_name_, 1, false, system_reason(errno)}));
                return;
            }
            bytes += size;
            bool show;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++written_;
                show = bytes - shown_ >= show_every;
                if (show) shown_ = bytes;
            }
            ring_changed_.notify_all();
            if (show) grown_.notify_all();
        }
        {
            // The input's end, and all of it written.
            std::lock_guard<std::mutex> lock(mutex_);
            shown_ = bytes;
            over_ = true;
        }
        grown_.notify_all();
    }

    void stop(std::exception_ptr failure) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (over_) return;
            over_ = true;
            failure_ = failure;
        }
        ring_changed_.notify_all();
        grown_.notify_all();
    }

    static constexpr std::size_t ring_size = 8;
    static constexpr std::uint64_t show_every = 1 << 20;
    int file_;
    std::string file_name_;
    std::function<std::size_t(char*, std::size_t)> read_;
    std::unique_ptr<char[]> ring_[ring_size];
    std::size_t sizes_[ring_size] = {};
    std::mutex mutex_;
    std::condition_variable ring_changed_, grown_;
    std::uint64_t read_count_ = 0, written_ = 0;   // blocks
    std::uint64_t shown_ = 0;                      // bytes the passes may read
    bool at_end_ = false, over_ = false;
    std::exception_ptr failure_;
    std::thread reader_, writer_;
};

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
    // With an error code given, a failed lookup answers false instead of throwing.
    return std::filesystem::exists(std::filesystem::path(std::string(name)), ec);
}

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
        copy_.reset();   // its threads use both files
        if (owned_) close_fd(fd_);
        if (copied_ != -1) close_fd(copied_);
    }

    void make_rereadable() {
        if (regular_ || copy_) return;
        std::string temporary;
        copied_ = create_temporary(temporary);
        if (copied_ == -1) throw RunError{std::string(file_open_error), temporary, 1, false, system_reason(errno)};
#ifdef F_SETPIPE_SZ
        // A larger pipe, where the system allows it, takes the writer fewer turns.
        ::fcntl(fd_, F_SETPIPE_SZ, pipe_size);
#endif
        copy_ = std::make_unique<Copy>(copied_, temporary, [this](char* to, std::size_t size) { return read_block(to, size); });
    }

    std::size_t read_at(std::uint64_t offset, char* to, std::size_t most) override {
        int from = fd_;
        Offset start = start_;
        if (copy_) {
            std::uint64_t held = copy_->wait_for(offset + most);
            most = static_cast<std::size_t>(std::min<std::uint64_t>(most, held > offset ? held - offset : 0));
            from = copied_;
            start = 0;
        }
        std::size_t done = 0;
        // Reads of a few MiB at most, as every system takes them whole.
        while (done < most) {
            std::size_t part = std::min<std::size_t>(most - done, 1 << 24);
            auto got = read_some_at(from, to + done, part, start + static_cast<Offset>(offset + done));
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
        if (copy_) return copy_->wait_for(0);
        Stat st;
        if (stat_of(fd_, st) != 0 || st.st_size <= start_) return 0;
        return static_cast<std::uint64_t>(st.st_size - start_);
    }

    bool reaches(std::uint64_t offset) override { return copy_ ? copy_->wait_for(offset + 1) > offset : offset < size(); }
    bool arriving() override { return copy_ && !copy_->over(); }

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
    int copied_ = -1;   // the copy of an input that cannot be read twice
    std::unique_ptr<Copy> copy_;
};

InputFile::InputFile(std::unique_ptr<Buffer> buffer) : buffer_(std::move(buffer)) {}
// Defined here, where Buffer is complete: the unique_ptr could not destroy it from the header.
InputFile::InputFile(InputFile&&) noexcept = default;
InputFile& InputFile::operator=(InputFile&&) noexcept = default;
InputFile::~InputFile() = default;

InputFile InputFile::open(std::string_view name) {
    std::string path(name);
    int fd = open_for_reading(path);
    if (fd == -1) throw RunError{std::string(file_open_error), path, 1, true, system_reason(errno)};
    Stat st;
    // POSIX systems open a folder for reading without complaint, and the failure would come only
    // at the first read.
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
