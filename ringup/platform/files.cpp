#include "platform/files.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <sys/types.h>
#endif
#endif

namespace ringup::platform {

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
std::wstring wide(std::string_view s) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
    return w;
}
#endif

fs::path to_fs(std::string_view host) {
#if defined(_WIN32)
    return fs::path(wide(host));
#else
    return fs::path(std::string(host));
#endif
}

std::FILE* open_file(std::string_view host, const char* mode) {
#if defined(_WIN32)
    std::wstring m;
    for (const char* p = mode; *p; ++p) m.push_back(wchar_t(*p));
    return _wfopen(wide(host).c_str(), m.c_str());
#else
    return std::fopen(std::string(host).c_str(), mode);
#endif
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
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

std::string find_existing(std::string_view path) {
    std::string host = host_path(path);
    const fs::path exact = to_fs(host);
    if (any_entry(exact) || host.empty() || host.back() == host_separator()) return host;

    const std::size_t cut = host.find_last_of(host_separator());
    const std::string folder = cut == std::string::npos ? std::string(".") : host.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? host : host.substr(cut + 1);

    std::vector<std::string> matches;
#if defined(_WIN32)
    std::error_code ec;
    for (fs::directory_iterator it(to_fs(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::u8string u = it->path().filename().u8string();
        const std::string candidate(u.begin(), u.end());
        if (same_ignoring_case(candidate, name)) matches.push_back(candidate);
    }
#else
    // The names alone, without an entry object for each: every further file of an import looks
    // through a folder that holds all the backups made before it.
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string_view candidate = e->d_name;
            if (candidate != "." && candidate != ".." && same_ignoring_case(candidate, name))
                matches.emplace_back(candidate);
        }
        ::closedir(d);
    }
#endif
    if (matches.empty()) return host;
    std::sort(matches.begin(), matches.end());  // the same choice on every run
    return (cut == std::string::npos ? std::string() : host.substr(0, cut + 1)) + matches.front();
}

bool is_ordinary_file(std::string_view path) {
    std::error_code ec;
    return fs::is_regular_file(to_fs(find_existing(path)), ec);
}

bool is_folder(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(to_fs(find_existing(path)), ec);
}

bool exists(std::string_view path) { return any_entry(to_fs(host_path(path))); }

Renamed rename_no_replace(std::string_view from, std::string_view to) {
    const std::string src = host_path(from);
    const std::string dst = host_path(to);
    if (exists(dst)) return Renamed::target_exists;
#if defined(_WIN32)
    if (MoveFileExW(wide(src).c_str(), wide(dst).c_str(), 0)) return Renamed::done;
    const DWORD e = GetLastError();
    return e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS ? Renamed::target_exists : Renamed::failed;
#else
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return Renamed::done;
    if (errno == EEXIST) return Renamed::target_exists;
    if (errno != EINVAL && errno != ENOSYS) return Renamed::failed;
#elif defined(__APPLE__) && defined(RENAME_EXCL)
    if (::renamex_np(src.c_str(), dst.c_str(), RENAME_EXCL) == 0) return Renamed::done;
    if (errno == EEXIST) return Renamed::target_exists;
    if (errno != ENOTSUP) return Renamed::failed;
#endif
    // A hard link cannot replace anything; file systems without links get the plain rename after the test above.
    if (::link(src.c_str(), dst.c_str()) == 0) {
        if (::unlink(src.c_str()) == 0) return Renamed::done;
        ::unlink(dst.c_str());
        return Renamed::failed;
    }
    if (errno == EEXIST) return Renamed::target_exists;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EXDEV) return Renamed::failed;
    if (exists(dst)) return Renamed::target_exists;
    return std::rename(src.c_str(), dst.c_str()) == 0 ? Renamed::done : Renamed::failed;
#endif
}

// ---- BinaryFile

namespace {
constexpr std::size_t binary_buffer_size = 64 * 1024;
}

BinaryFile::BinaryFile(std::FILE* f) : file_(f) {
    if (file_) buffer_ = std::make_unique_for_overwrite<std::byte[]>(binary_buffer_size);
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : file_(other.file_), buffer_(std::move(other.buffer_)), begin_(other.begin_), end_(other.end_),
      writing_(other.writing_), position_(other.position_) {
    other.file_ = nullptr;
    other.begin_ = other.end_ = 0;
    other.writing_ = false;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    if (this != &other) {
        release();
        file_ = other.file_;
        buffer_ = std::move(other.buffer_);
        begin_ = other.begin_;
        end_ = other.end_;
        writing_ = other.writing_;
        position_ = other.position_;
        other.file_ = nullptr;
        other.begin_ = other.end_ = 0;
        other.writing_ = false;
    }
    return *this;
}

// What was written stays, also when a run ends on an error and never closes the file.
BinaryFile::~BinaryFile() { release(); }

void BinaryFile::release() {
    if (!file_) return;
    if (writing_) write_pending();
    std::fclose(file_);
    file_ = nullptr;
    begin_ = end_ = 0;
    writing_ = false;
}

bool BinaryFile::write_pending() {
    const std::size_t n = end_ == 0 ? 0 : std::fwrite(buffer_.get(), 1, end_, file_);
    const bool ok = n == end_ && !std::ferror(file_);
    end_ = 0;
    return ok;
}

BinaryFile BinaryFile::create(std::string_view path) { return BinaryFile(open_file(host_path(path), "w+b")); }

BinaryFile BinaryFile::open_read(std::string_view path) {
    const std::string host = find_existing(path);
    std::error_code ec;
    if (fs::is_directory(to_fs(host), ec)) return BinaryFile();  // some systems open folders for reading
    return BinaryFile(open_file(host, "rb"));
}

std::size_t BinaryFile::read(std::span<std::byte> into) {
    if (!file_ || into.empty()) return 0;
    if (writing_) {
        // The C library wants the bytes written and a seek between writing and reading.
        const bool written = write_pending();
        writing_ = false;
        if (!written || std::fseek(file_, long(position_), SEEK_SET) != 0) return 0;
    }
    std::size_t done = 0;
    while (done < into.size()) {
        if (begin_ == end_) {
            begin_ = 0;
            end_ = std::fread(buffer_.get(), 1, binary_buffer_size, file_);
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

std::size_t BinaryFile::write(std::span<const std::byte> from) {
    if (!file_ || from.empty()) return 0;
    if (!writing_) {
        // Bytes read ahead put the stream past the place of this write, and the C library wants a
        // seek between reading and writing in any case.
        if (std::fseek(file_, long(position_), SEEK_SET) != 0) return 0;
        begin_ = end_ = 0;
        writing_ = true;
    }
    if (end_ + from.size() > binary_buffer_size && !write_pending()) return 0;
    if (from.size() >= binary_buffer_size) {
        const std::size_t n = std::fwrite(from.data(), 1, from.size(), file_);
        position_ += n;
        return std::ferror(file_) ? 0 : n;
    }
    std::memcpy(buffer_.get() + end_, from.data(), from.size());
    end_ += from.size();
    position_ += from.size();
    return from.size();
}

bool BinaryFile::seek(std::uint64_t position) {
    if (!file_ || position > std::uint64_t(0x7FFFFFFF)) return false;
    // Records read or written in turn: the file is already there.
    if (position == position_) return true;
    const bool written = !writing_ || write_pending();
    begin_ = end_ = 0;
    writing_ = false;
    if (!written || std::fseek(file_, long(position), SEEK_SET) != 0) return false;
    position_ = position;
    return true;
}

bool BinaryFile::close() {
    if (!file_) return true;
    const bool written = !writing_ || write_pending();
    writing_ = false;
    const bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    begin_ = end_ = 0;
    return written && ok && closed;
}

// ---- TextFile

namespace {
constexpr std::size_t text_buffer_size = 64 * 1024;
}

TextFile::TextFile(std::FILE* f) : file_(f) {
    if (file_) buffer_.resize(text_buffer_size);
}

TextFile::TextFile(TextFile&& other) noexcept
    : file_(other.file_), buffer_(std::move(other.buffer_)), pos_(other.pos_), len_(other.len_), eof_(other.eof_),
      at_end_(other.at_end_), pending_(other.pending_) {
    other.file_ = nullptr;
    other.pending_ = 0;
}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        release();
        file_ = other.file_;
        buffer_ = std::move(other.buffer_);
        pos_ = other.pos_;
        len_ = other.len_;
        eof_ = other.eof_;
        at_end_ = other.at_end_;
        pending_ = other.pending_;
        other.file_ = nullptr;
        other.pending_ = 0;
    }
    return *this;
}

// Lines appended stay, also when a run ends on an error and never closes the list.
TextFile::~TextFile() { release(); }

void TextFile::release() {
    if (!file_) return;
    write_pending();
    std::fclose(file_);
    file_ = nullptr;
}

bool TextFile::write_pending() {
    const std::size_t n = pending_;
    pending_ = 0;
    return n == 0 || (std::fwrite(buffer_.data(), 1, n, file_) == n && !std::ferror(file_));
}

TextFile TextFile::open_read(std::string_view path) {
    const std::string host = find_existing(path);
    std::error_code ec;
    if (fs::is_directory(to_fs(host), ec)) return TextFile();
    return TextFile(open_file(host, "rb"));
}

TextFile TextFile::open_update(std::string_view path) {
    const std::string host = find_existing(path);
    std::error_code ec;
    if (fs::is_directory(to_fs(host), ec)) return TextFile();
    return TextFile(open_file(host, "r+b"));
}

TextFile TextFile::create(std::string_view path) { return TextFile(open_file(host_path(path), "w+b")); }

bool TextFile::fill() {
    if (eof_ || !file_) return false;
    if (pos_ < len_) {
        std::copy(buffer_.begin() + std::ptrdiff_t(pos_), buffer_.begin() + std::ptrdiff_t(len_), buffer_.begin());
        len_ -= pos_;
    } else {
        len_ = 0;
    }
    pos_ = 0;
    const std::size_t got = std::fread(buffer_.data() + len_, 1, buffer_.size() - len_, file_);
    if (got == 0) eof_ = true;
    len_ += got;
    return got > 0;
}

bool TextFile::read_line(std::string& text, LineEnd& end, std::size_t limit) {
    text.clear();
    end = LineEnd::none;
    if (!file_ || limit == 0) return false;
    bool any = false;
    while (true) {
        if (pos_ >= len_ && !fill()) return any;
        // A CR needs the byte after it before it can be told from a CR LF.
        if (buffer_[pos_] == '\r' && pos_ + 1 >= len_) fill();
        const char c = buffer_[pos_];
        if (c == '\n') {
            ++pos_;
            end = LineEnd::lf;
            return true;
        }
        if (c == '\r' && pos_ + 1 < len_ && buffer_[pos_ + 1] == '\n') {
            pos_ += 2;
            end = LineEnd::crlf;
            return true;
        }
        if (text.size() + 1 >= limit) {
            // The line end would not fit: the piece ends here and the rest comes as the next line.
            if (text.size() + 1 == limit) {
                text.push_back(c);
                ++pos_;
            }
            return true;
        }
        // Copy a run of characters at once, up to the first LF, found with memchr: the scan is most
        // of the cost of reading a list. A lone CR is an ordinary character; one that may begin a
        // CR LF is left for the tests above.
        const char* from = buffer_.data() + pos_;
        std::size_t run = std::min(len_ - pos_, limit - 1 - text.size());
        if (const void* lf = std::memchr(from, '\n', run)) run = std::size_t(static_cast<const char*>(lf) - from);
        if (run > 0 && from[run - 1] == '\r') --run;
        const std::size_t stop = pos_ + run;
        if (stop == pos_) {  // a lone CR
            text.push_back(c);
            ++pos_;
        } else {
            text.append(buffer_.data() + pos_, stop - pos_);
            pos_ = stop;
        }
        any = true;
    }
}

bool TextFile::ends_with_line_end() {
    if (!file_) return true;
    if (pending_ > 0) return buffer_[pending_ - 1] == '\n';
    if (std::fseek(file_, 0, SEEK_END) != 0) return true;
    const long size = std::ftell(file_);
    if (size <= 0) return true;
    if (std::fseek(file_, -1, SEEK_END) != 0) return true;
    const int last = std::fgetc(file_);
    pos_ = len_ = 0;
    eof_ = true;
    at_end_ = false;
    return last == '\n';
}

bool TextFile::append(std::string_view bytes) {
    if (!file_) return false;
    if (!at_end_) {
        pos_ = len_ = 0;
        eof_ = true;  // reading is over once the list is appended to
        if (std::fseek(file_, 0, SEEK_END) != 0) return false;
        at_end_ = true;
    }
    // The lines wait in the read buffer, which reading no longer needs, and go to the file together:
    // a line costs a copy, not a call into the C library.
    if (pending_ + bytes.size() > buffer_.size() && !write_pending()) return false;
    if (bytes.size() > buffer_.size())
        return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() && !std::ferror(file_);
    std::copy(bytes.begin(), bytes.end(), buffer_.begin() + std::ptrdiff_t(pending_));
    pending_ += bytes.size();
    return true;
}

bool TextFile::write(std::string_view bytes) {
    if (!file_ || !write_pending()) return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() && !std::ferror(file_);
}

bool TextFile::flush() { return !file_ || (write_pending() && std::fflush(file_) == 0 && !std::ferror(file_)); }

bool TextFile::close() {
    if (!file_) return true;
    const bool written = write_pending();
    const bool ok = written && std::fflush(file_) == 0 && !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok && closed;
}

}  // namespace ringup::platform
