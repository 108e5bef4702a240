// Stands in for the DOS file services and path rules on today's systems.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace ringup::platform {

// The separator this system uses between folders.
char host_separator();

// Reads both '\' and '/' as separators and writes the host's own.
std::string host_path(std::string_view path);

// DOS names are case-insensitive: when no file has the exact name, one in the same folder whose name
// differs only in case stands in for it. Returns the host path to open (the exact one when none fits).
std::string find_existing(std::string_view path);

bool is_ordinary_file(std::string_view path);  // a regular file, found as find_existing finds it
bool is_folder(std::string_view path);
bool exists(std::string_view path);            // anything at all under the exact name

enum class Renamed { done, target_exists, failed };

// Never replaces the target, as the DOS rename did not: an older backup survives.
Renamed rename_no_replace(std::string_view from, std::string_view to);

// A file of untranslated bytes, read or written through a buffer of its own: a record costs a copy,
// not a call into the C library. Bytes written reach the file when the buffer is full, at a seek, at
// close and when the object goes.
class BinaryFile {
public:
    BinaryFile() = default;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&& other) noexcept;
    ~BinaryFile();

    static BinaryFile create(std::string_view path);     // read and write, truncated to 0
    static BinaryFile open_read(std::string_view path);  // read only

    bool is_open() const { return file_ != nullptr; }
    std::size_t read(std::span<std::byte> into);
    std::size_t write(std::span<const std::byte> from);  // fewer than asked: the disk is full
    bool seek(std::uint64_t position);                   // to where the file already is: no system call
    bool close();  // false when buffered bytes could not be written

private:
    explicit BinaryFile(std::FILE* f);
    bool write_pending();  // the buffered bytes to the stream; false when they could not be written
    void release();        // buffered bytes written, the stream closed, without a verdict

    std::FILE* file_ = nullptr;
    // Import only writes and export only reads, so the buffer holds bytes read ahead or bytes to
    // write, never both.
    std::unique_ptr<std::byte[]> buffer_;
    std::size_t begin_ = 0;  // read ahead: the next byte to hand out
    std::size_t end_ = 0;    // read ahead: the end of the bytes read; writing: of the bytes pending
    bool writing_ = false;
    std::uint64_t position_ = 0;  // where the next read or write takes place, as the caller sees it
};

enum class LineEnd { none, lf, crlf };

// A text file read in lines with its own buffer, and written or appended to as bytes.
class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    ~TextFile();

    static TextFile open_read(std::string_view path);
    static TextFile open_update(std::string_view path);  // read and write, the file kept as it is
    static TextFile create(std::string_view path);       // read and write, truncated to 0

    bool is_open() const { return file_ != nullptr; }

    // One line of at most `limit` characters, its line end included: a longer line comes in pieces.
    // A CR LF counts as one character, as DOS text mode reads it. `text` gets the line without its end.
    // False at the end of the file.
    bool read_line(std::string& text, LineEnd& end, std::size_t limit = 255);

    // Whether the file's last byte is a line feed (true for an empty file).
    bool ends_with_line_end();
    bool append(std::string_view bytes);  // at the end of the file
    bool flush();                         // buffered bytes to the disk, the file kept open
    bool write(std::string_view bytes);   // at the current write position of a file being written
    bool close();

private:
    explicit TextFile(std::FILE* f);
    bool fill();
    bool write_pending();  // the lines appended so far to the stream
    void release();
    std::FILE* file_ = nullptr;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool eof_ = false;
    bool at_end_ = false;  // positioned for appending: seeking again would flush every line
    std::size_t pending_ = 0;  // bytes appended at the start of the buffer, not yet written
};

}  // namespace ringup::platform
