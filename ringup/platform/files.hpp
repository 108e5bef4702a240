// Stands in for the DOS file services and path rules on today's systems.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ringup::platform {

// The separator this system uses between folders.
char host_separator();

// Reads both '\' and '/' as separators and writes the host's own.
std::string host_path(std::string_view path);

// DOS names are case-insensitive: when no file has the exact name, one in the same folder whose name
// differs only in case stands in for it. Returns the host path to open (the exact one when none fits).
std::string find_existing(std::string_view path);

bool is_folder(std::string_view path);
bool exists(std::string_view path);            // anything at all under the exact name, a dangling link too

// What a backup moves out of the way, found as find_existing finds it: an ordinary file, or a
// symbolic link whatever it points to (the link moves, never what it names).
bool is_file_or_link(std::string_view path);

enum class Renamed { done, target_exists, failed };

// Never replaces the target, as the DOS rename did not: an older backup survives.
Renamed rename_no_replace(std::string_view from, std::string_view to);

bool remove_file(std::string_view path);

// The folder's entries (names created, renamed or removed) made durable. `folder` is empty for the
// current one, or ends in a separator.
bool sync_folder(std::string_view folder);

// The system's own words for why the last call that failed did.
std::string last_error_text();

// A process-wide number that tells this run's files apart from another run's.
std::uint64_t process_id();

enum class Locked { yes, busy, failed };

// What the system hands out for an open file, held as a number whatever its type there: each
// system's own file turns it back.
using NativeHandle = std::intptr_t;
constexpr NativeHandle no_handle = -1;

enum class Kind { file, link, folder, other };

struct FolderEntry {
    std::string name;
    Kind kind;
};

// Every name in the folder, with its kind, in no set order; none for a folder that cannot be read.
// `folder` is empty for the current one, or ends in a separator.
std::vector<FolderEntry> list_folder(std::string_view folder);

// The size of the buffer each open file has.
inline constexpr std::size_t file_buffer_size = 64 * 1024;
// A file read to the size it had when opened costs no last read to find its end.
inline constexpr std::uint64_t unknown_size = ~std::uint64_t(0);

// A file of untranslated bytes, read or written through a buffer of its own: a record costs a copy,
// not a system call. Bytes written reach the file when the buffer is full, at a seek, at sync and
// at close; a file dropped without close loses what its buffer held.
class BinaryFile {
public:
    BinaryFile() = default;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&& other) noexcept;
    ~BinaryFile();

    static BinaryFile create(std::string_view path);      // read and write, truncated to 0
    static BinaryFile create_new(std::string_view path);  // read and write; fails if anything, a link too, has the name
    static BinaryFile open_read(std::string_view path);   // read only; an ordinary file, nothing else

    bool is_open() const { return handle_ != no_handle; }
    const std::string& path() const { return path_; }  // the host path opened
    // A read the system refused: that read and every later one give nothing, and whoever reads the
    // file ends the run with its read error. Never the end of the file.
    bool read_failed() const { return read_failed_; }
    const std::string& read_failure() const { return read_failure_; }  // the system's words, taken then

    // Inline for what a record mostly costs: a copy to or from the buffer. The rest goes through
    // read_through and write_through.
    std::size_t read(std::span<std::byte> into) {
        if (handle_ != no_handle && !writing_ && !into.empty() && into.size() <= end_ - begin_) {
            std::memcpy(into.data(), buffer_.get() + begin_, into.size());
            begin_ += into.size();
            position_ += into.size();
            return into.size();
        }
        return read_through(into);
    }
    // As read, but the bytes are handed out where the buffer holds them when it holds them all (valid
    // until the next read or seek), and only otherwise copied into `into`: what came back.
    std::span<const std::byte> read_view(std::span<std::byte> into) {
        if (handle_ != no_handle && !writing_ && !into.empty() && into.size() <= end_ - begin_) {
            const std::span<const std::byte> held(buffer_.get() + begin_, into.size());
            begin_ += into.size();
            position_ += into.size();
            return held;
        }
        return into.first(read_through(into));
    }
    std::size_t write(std::span<const std::byte> from) {  // fewer than asked: the disk is full
        if (handle_ != no_handle && writing_ && !from.empty() && from.size() < file_buffer_size - end_) {
            std::memcpy(buffer_.get() + end_, from.data(), from.size());
            end_ += from.size();
            position_ += from.size();
            return from.size();
        }
        return write_through(from);
    }
    bool seek(std::uint64_t position);                   // to where the file already is: no system call
    bool sync();   // buffered bytes written and the whole file flushed to the disk
    bool close();  // false when buffered bytes could not be written

private:
    explicit BinaryFile(NativeHandle h);
    std::size_t read_through(std::span<std::byte> into);
    std::size_t write_through(std::span<const std::byte> from);
    bool write_pending();  // the buffered bytes to the file; false when they could not be written
    void release();        // closed; whatever the buffer held is dropped
    void fail_read();

    NativeHandle handle_ = no_handle;
    // Import only writes and export only reads, so the buffer holds bytes read ahead or bytes to
    // write, never both.
    std::unique_ptr<std::byte[]> buffer_;
    std::size_t begin_ = 0;  // read ahead: the next byte to hand out
    std::size_t end_ = 0;    // read ahead: the end of the bytes read; writing: of the bytes pending
    bool writing_ = false;
    std::uint64_t position_ = 0;  // where the next read or write takes place, as the caller sees it
    std::uint64_t system_position_ = 0;  // where the system's file position is
    std::uint64_t size_at_open_ = unknown_size;  // for a file opened to be read
    std::string path_;
    bool read_failed_ = false;
    std::string read_failure_;
};

enum class LineEnd { none, lf, crlf };

// The most of one line that a DOS program read in text mode got: 255 characters.
constexpr std::size_t dos_line_limit = 255;

// A text file read in lines through its own buffer.
class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    ~TextFile();

    static TextFile open_read(std::string_view path);
    static TextFile open_update(std::string_view path);  // read only, but only where this user may write

    bool is_open() const { return handle_ != no_handle; }
    const std::string& path() const { return path_; }  // the host path opened
    // As BinaryFile's: a refused read, and every one after it, reads nothing.
    bool read_failed() const { return read_failed_; }
    const std::string& read_failure() const { return read_failure_; }

    // One line, however long: `text` gets its first `limit` characters, without the line end; the
    // rest of the line is passed over. A CR LF counts as one line end. False at the end of the file,
    // and at a refused read, which hands out no part of a line.
    bool read_line(std::string& text, LineEnd& end, std::size_t limit = dos_line_limit);
    // The same, without a copy: `text` is valid until the next read. It lies in the file's buffer
    // when the whole line does, and in `spill` when not. Inline for the usual line, whole in the
    // buffer: one memchr and no call besides.
    bool read_line(std::string_view& text, LineEnd& end, std::string& spill, std::size_t limit = dos_line_limit) {
        return take_whole_line(text, end, limit) || read_line_through(text, end, spill, limit);
    }

    // The bytes from here on as they are read, a piece at a time (valid until the next call); false
    // at the end of the file or a refused read. For a pass over the whole file before its lines are read.
    bool read_piece(std::string_view& piece);
    bool rewind();  // reading begins again at the start of the file; a refused seek is a refused read

    // Other runs that lock the same file for writing are kept out while this one reads it.
    Locked lock_shared(std::chrono::milliseconds wait);

private:
    TextFile(NativeHandle h, std::string path);
    static TextFile open_text(std::string_view path, bool for_update);
    bool read_line_through(std::string_view& text, LineEnd& end, std::string& spill, std::size_t limit);
    // The next line when it lies whole in the buffer, handed out where it is; false when it does not.
    // The scan for the line feed is most of the cost of reading a list: one memchr a line.
    bool take_whole_line(std::string_view& text, LineEnd& end, std::size_t limit) {
        if (pos_ >= len_) return false;
        const char* from = buffer_.get() + pos_;
        const void* lf = std::memchr(from, '\n', len_ - pos_);
        if (lf == nullptr) return false;
        std::size_t n = std::size_t(static_cast<const char*>(lf) - from);
        pos_ += n + 1;
        end = n > 0 && from[n - 1] == '\r' ? LineEnd::crlf : LineEnd::lf;
        if (end == LineEnd::crlf) --n;
        text = std::string_view(from, n < limit ? n : limit);
        return true;
    }
    bool fill();
    void release();
    void fail_read();
    NativeHandle handle_ = no_handle;
    std::string path_;
    bool read_failed_ = false;
    std::string read_failure_;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool eof_ = false;
    bool from_start_ = true;  // the buffer's first byte is the file's first
    std::uint64_t read_so_far_ = 0;  // from the file's start
    std::uint64_t size_at_open_ = unknown_size;  // for a file opened to be read
    friend class AppendFile;  // appends through the handle of a list opened for update
};

// Lines appended to a text file as one change: until commit, a failure or an interruption takes the
// file back to the size it had when it was locked. The file is opened in append mode, so nothing
// another program appends is overwritten.
class AppendFile {
public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    AppendFile(AppendFile&& other) noexcept;
    AppendFile& operator=(AppendFile&& other) noexcept;
    ~AppendFile();  // not committed: truncated back, then closed

    static AppendFile open(std::string_view host_path);
    // Through the handle of a text file opened for update, which must outlive this; its lock is
    // the text file's and lasts until that closes.
    static AppendFile over(const TextFile& file);

    bool is_open() const { return handle_ != no_handle; }
    const std::string& path() const { return path_; }

    // The lock every other run that appends or reads waits for; the size to go back to is taken
    // once it is held, and the last byte read. A refused read gives failed, and read_failed says so.
    Locked lock(std::chrono::milliseconds wait);
    bool ends_with_line_end() const { return ends_with_line_end_; }  // true for an empty file

    // Whole lines only: the file is written in pieces that end where a call's bytes end, so a run
    // stopped between two writes leaves whole lines.
    bool append(std::string_view bytes);
    // A line and its line end as one piece, with no string to join them in first. Inline for the
    // usual line, which fits behind what the buffer holds.
    bool append(std::string_view text, std::string_view line_end) {
        const std::size_t n = text.size() + line_end.size();
        if (char* at = room(n)) {
            std::memcpy(at, text.data(), text.size());
            at += text.size();
            for (const char c : line_end) *at++ = c;  // a byte or two: no call
            appended(n);
            return true;
        }
        return append_through(text, line_end);
    }
    // Where n bytes can be placed behind what the buffer holds, or nullptr when they do not fit;
    // appended() then takes as many of them as make the line.
    char* room(std::size_t n) {
        return handle_ != no_handle && pending_ + n <= file_buffer_size ? buffer_.get() + pending_ : nullptr;
    }
    void appended(std::size_t n) { pending_ += n; }
    bool flush();   // buffered bytes written, still to be taken back without a commit
    bool commit();  // buffered bytes written, flushed to the disk, closed
    bool roll_back();  // truncated back to the locked size and closed
    // After a roll_back that failed: the bytes of this run's lines the file still holds, as far as
    // the system could tell.
    std::uint64_t kept_after_roll_back() const { return kept_; }
    bool read_failed() const { return read_failed_; }
    const std::string& read_failure() const { return read_failure_; }

private:
    explicit AppendFile(NativeHandle h);
    bool append_through(std::string_view text, std::string_view line_end);
    bool write_pending();
    NativeHandle handle_ = no_handle;
    std::unique_ptr<char[]> buffer_;
    std::size_t pending_ = 0;
    std::uint64_t locked_size_ = 0;
    bool ends_with_line_end_ = true;
    bool changed_ = false;  // something may have reached the file since the lock
    bool owned_ = true;
    std::uint64_t kept_ = 0;
    std::string path_;
    bool read_failed_ = false;
    std::string read_failure_;
};

// A name in a folder held by one run at a time: a lock file beside it, removed when the run lets go.
class NameLock {
public:
    NameLock() = default;
    NameLock(const NameLock&) = delete;
    NameLock& operator=(const NameLock&) = delete;
    NameLock(NameLock&& other) noexcept;
    NameLock& operator=(NameLock&& other) noexcept;
    ~NameLock();

    static constexpr std::string_view suffix = ".ringup-lock";
    Locked acquire(std::string_view path, std::chrono::milliseconds wait);
    void release();

private:
    Locked try_acquire();  // once, without waiting
    NativeHandle handle_ = no_handle;
    std::string lock_path_;
};

}  // namespace ringup::platform
