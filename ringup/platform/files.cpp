// What the file services do alike on every system; the calls they make are each system's own
// (file_calls.hpp).
#include "platform/files.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/chars.hpp"
#include "platform/file_calls.hpp"

namespace ringup::platform {

namespace fs = std::filesystem;
using namespace calls;

namespace {

// The inline reads and writes in files.hpp test against file_buffer_size, so the buffers allocated
// here must have that same size.
constexpr std::size_t buffer_size = file_buffer_size;


// A link is looked at itself and not followed, so one that points nowhere still counts. A status
// the system refuses to give counts as no entry.
bool any_entry(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

std::string host_path(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\' || c == '/') c = host_separator();
    return out;
}

// An exact match wins without the folder being listed. An empty path, or one ending in a
// separator, has no last name to match and comes back as converted.
std::string find_existing(std::string_view path) {
    std::string host = host_path(path);
    const fs::path exact = to_fs(host);
    if (any_entry(exact) || host.empty() || host.back() == host_separator()) return host;

    const std::size_t cut = host.find_last_of(host_separator());
    // The separator stays with the folder, since list_folder wants it there and the result is
    // joined without adding one: "data/List.txt" splits into "data/" and "List.txt". Case is
    // matched in the last part alone; the folders before it must be spelled exactly.
    const std::string folder = cut == std::string::npos ? std::string() : host.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? host : host.substr(cut + 1);

    std::vector<std::string> matches;
    for (FolderEntry& entry : list_folder(folder))
        if (same_ignoring_case(entry.name, name)) matches.push_back(std::move(entry.name));
    if (matches.empty()) return host;
    std::sort(matches.begin(), matches.end());  // the same choice on every run
    return folder + matches.front();
}

bool is_folder(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(to_fs(find_existing(path)), ec);
}

// Skips find_existing on purpose: a name that differs in case does not count here, though
// is_folder and is_file_or_link accept it.
bool exists(std::string_view path) { return any_entry(to_fs(host_path(path))); }

bool is_file_or_link(std::string_view path) {
    std::error_code ec;
    const fs::file_type t = fs::symlink_status(to_fs(find_existing(path)), ec).type();
    return !ec && (t == fs::file_type::regular || t == fs::file_type::symlink);
}

// ---- BinaryFile

BinaryFile::BinaryFile(NativeHandle h) : handle_(h) {
    if (handle_ != no_handle) buffer_ = std::make_unique_for_overwrite<std::byte[]>(buffer_size);
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept { *this = std::move(other); }

// The file held so far is released first, its pending bytes written. The source is left without a
// handle, so its destructor closes nothing; the self-check keeps a file from closing itself.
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
        path_ = std::move(other.path_);
        read_failed_ = std::exchange(other.read_failed_, false);
        read_failure_ = std::move(other.read_failure_);
    }
    return *this;
}

// What was written stays, also when a run ends on an error and never closes the file.
BinaryFile::~BinaryFile() { release(); }

// The result of the last write is dropped here. A caller that must know whether its bytes arrived
// has to call close, which reports it.
void BinaryFile::release() {
    if (handle_ == no_handle) return;
    if (writing_) write_pending();
    close_handle(handle_);
    handle_ = no_handle;
    begin_ = end_ = 0;
    writing_ = false;
}

// The reason first, before any other call can change what the system says. The bytes read ahead go:
// the inline reads come here, and give nothing.
void BinaryFile::fail_read() {
    read_failure_ = last_error_text();
    read_failed_ = true;
    begin_ = end_ = 0;
}

// position_ already counts the buffered bytes, so they belong at position_ less their number: with
// position_ at 1000 and 200 pending, they go to 800. The buffer is emptied before the write, so a
// failed write is not tried again with the same bytes.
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
    BinaryFile file(create_file(host, Create::always));
    file.path_ = std::move(host);
    return file;
}

BinaryFile BinaryFile::create_new(std::string_view path) {
    std::string host = host_path(path);
    BinaryFile file(create_file(host, Create::only_new));
    file.path_ = std::move(host);
    return file;
}

// A failed open gives an empty file without a path, whereas create and create_new keep the path
// they tried.
BinaryFile BinaryFile::open_read(std::string_view path) {
    std::string host;
    std::uint64_t size = unknown_size;
    BinaryFile file(open_ordinary(path, false, host, size));
    if (!file.is_open()) return BinaryFile();
    file.size_at_open_ = size;
    file.path_ = std::move(host);
    return file;
}

// Empties the read-ahead first, then refills until the request is met or the file ends. With 30
// bytes held and 100 asked for, 30 are copied, the buffer is filled again and 70 more follow. A
// count short of the request means the end of the file, unless read_failed says otherwise.
std::size_t BinaryFile::read_through(std::span<std::byte> into) {
    if (handle_ == no_handle || into.empty() || read_failed_) return 0;
    if (writing_) {
        // Pending bytes share the buffer with the read-ahead, so they must be out before a read
        // may fill it.
        if (!write_pending()) return 0;
        writing_ = false;
        begin_ = end_ = 0;
    }
    std::size_t done = 0;
    while (done < into.size()) {
        if (begin_ == end_) {
            // position_ does not move until the loop is over, so the next byte wanted is at
            // position_ + done. The system's position differs from that after a seek, which moves
            // position_ alone.
            if (system_position_ != position_ + done) {
                if (!seek_to(handle_, position_ + done)) {
                    fail_read();
                    return 0;
                }
                system_position_ = position_ + done;
            }
            begin_ = 0;
            // At the end the file had when opened, no read is needed to learn it.
            end_ = system_position_ >= size_at_open_ ? 0 : read_some(handle_, buffer_.get(), buffer_size);
            // Tested before end_ is added to anything: read_refused is the largest size_t, not a
            // count. Pieces already copied are not reported either, and position_ stays where the
            // read began.
            if (end_ == read_refused) {
                fail_read();
                return 0;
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

// Gives the full size or 0, never a part. Bytes that are merely buffered count as written, so a
// full disk may show at a later write, seek, sync or close.
std::size_t BinaryFile::write_through(std::span<const std::byte> from) {
    if (handle_ == no_handle || from.empty()) return 0;
    if (!writing_) {
        // position_ is where the caller stopped reading, not where the read-ahead ended. If 10 of
        // 65,536 bytes read were used, the new bytes go to offset 10, and write_pending sees that
        // the system's position is elsewhere.
        begin_ = end_ = 0;  // bytes read ahead are no longer what the file holds there
        writing_ = true;
    }
    if (end_ + from.size() > buffer_size && !write_pending()) return 0;
    // Nothing is pending at this point: with so many new bytes, anything buffered made the sum
    // exceed the buffer and was written just above. Writing straight from the caller's memory
    // therefore keeps the order.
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

// Leaves the system's position alone and does not check against the file's size. Positions above
// INT64_MAX are refused. Any real move drops the read-ahead, even when the target lies inside it.
bool BinaryFile::seek(std::uint64_t position) {
    if (handle_ == no_handle || position > std::uint64_t(INT64_MAX)) return false;
    // Records read or written in turn: the file is already there.
    if (position == position_) return true;
    if (writing_ && !write_pending()) return false;
    begin_ = end_ = 0;
    position_ = position;  // the system's position follows at the next read or write
    return true;
}

// Pending bytes go first, since the system can flush only what it has been given.
bool BinaryFile::sync() {
    if (handle_ == no_handle) return false;
    if (writing_ && !write_pending()) return false;
    return sync_handle(handle_);
}

// The handle is closed even when the last write failed, so false does not mean that close can be
// tried again. Closing a file that is not open succeeds.
bool BinaryFile::close() {
    if (handle_ == no_handle) return true;
    const bool written = !writing_ || write_pending();
    writing_ = false;
    const bool closed = close_handle(handle_);
    handle_ = no_handle;
    begin_ = end_ = 0;
    return written && closed;
}

// ---- TextFile

TextFile::TextFile(NativeHandle h, std::string path) : handle_(h), path_(std::move(path)) {
    if (handle_ != no_handle) buffer_ = std::make_unique_for_overwrite<char[]>(buffer_size);
}

TextFile::TextFile(TextFile&& other) noexcept { *this = std::move(other); }

// The members taken from the source go back to their defaults there, from_start_ to true among
// them, so it is again like a file never opened.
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
        read_failed_ = std::exchange(other.read_failed_, false);
        read_failure_ = std::move(other.read_failure_);
    }
    return *this;
}

TextFile::~TextFile() { release(); }

// Nothing is written here, since this class only reads. An AppendFile made over this file uses the
// same handle, which is why it must not outlive it.
void TextFile::release() {
    if (handle_ == no_handle) return;
    close_handle(handle_);
    handle_ = no_handle;
}

// As BinaryFile's: the reason first, and the buffer emptied, so that the inline reads give nothing.
void TextFile::fail_read() {
    read_failure_ = last_error_text();
    read_failed_ = true;
    pos_ = len_ = 0;
}

TextFile TextFile::open_text(std::string_view path, bool for_update) {
    std::string host;
    std::uint64_t size = unknown_size;
    const NativeHandle h = open_ordinary(path, for_update, host, size);
    if (h == no_handle) return TextFile();
    TextFile file(h, std::move(host));
    // A file the run only reads ends where it ended when opened. The list is read under a lock
    // taken after the open, and so to its end whatever it has grown to.
    if (!for_update) file.size_at_open_ = size;
    return file;
}

TextFile TextFile::open_read(std::string_view path) { return open_text(path, false); }

TextFile TextFile::open_update(std::string_view path) { return open_text(path, true); }

// Adds bytes behind len_ and returns true only if some came. A 40,960-byte file is read once; the
// next call finds the size reached, sets eof_ and leaves the whole file in the buffer. A file of
// exactly 65,536 bytes fills the buffer, so the call that finds its end discards the start, and a
// rewind has to read again.
bool TextFile::fill() {
    if (eof_ || handle_ == no_handle || read_failed_) return false;
    // The bytes from the file's start stay while the buffer has room behind them: a file that fits
    // is read once, however often it is rewound.
    if (!from_start_ || len_ == buffer_size) {
        if (pos_ < len_) {
            std::memmove(buffer_.get(), buffer_.get() + pos_, len_ - pos_);
            len_ -= pos_;
        } else {
            len_ = 0;
        }
        // With pos_ at 0 no byte was dropped, and the buffer still begins with the file's first
        // byte.
        if (pos_ > 0) from_start_ = false;
        pos_ = 0;
    }
    const std::size_t got = read_so_far_ >= size_at_open_ ? 0 : read_some(handle_, buffer_.get() + len_, buffer_size - len_);
    if (got == read_refused) {
        fail_read();
        return false;
    }
    if (got == 0) eof_ = true;
    len_ += got;
    read_so_far_ += got;
    return got > 0;
}

// The caller's string serves as the spill too. When the line was gathered there, the view already
// points into it and no copy is needed.
bool TextFile::read_line(std::string& text, LineEnd& end, std::size_t limit) {
    std::string_view view;
    if (!read_line(view, end, text, limit)) {
        text.clear();
        return false;
    }
    if (view.data() != text.data()) text.assign(view);
    return true;
}

// Reached when the buffer is used up or holds no line feed from pos_ on. After a refill the quick
// way is tried again, so a line that lies whole in the new bytes is still handed out without a
// copy.
bool TextFile::read_line_through(std::string_view& text, LineEnd& end, std::string& spill, std::size_t limit) {
    text = {};
    end = LineEnd::none;
    if (handle_ == no_handle) return false;
    if (pos_ >= len_ && !fill()) return false;
    if (take_whole_line(text, end, limit)) return true;
    // A line that runs past the buffer, or the last line without a line end: gathered in `spill`.
    spill.clear();
    // Kept across pieces, because a CR can be the last byte of one buffer and its LF the first of
    // the next. "ab\r" then "\n": the second piece has n = 0 and leaves the flag set, so the line
    // ends in CR LF.
    bool ends_in_cr = false;    // the last character of the line so far is a CR
    std::size_t length = 0;     // characters of the line so far, kept or not
    while (true) {
        if (pos_ >= len_ && !fill()) {
            if (read_failed_) return false;  // the line is not whole: not a last line without its end
            text = spill;
            return true;  // something was read before the end of the file
        }
        const char* from = buffer_.get() + pos_;
        const std::size_t avail = len_ - pos_;
        const void* lf = std::memchr(from, '\n', avail);
        const std::size_t n = lf ? std::size_t(static_cast<const char*>(lf) - from) : avail;
        // Past the limit, characters are counted in length but not kept, so a very long line does
        // not make the string grow.
        if (spill.size() < limit) spill.append(from, std::min(n, limit - spill.size()));
        if (n > 0) ends_in_cr = from[n - 1] == '\r';
        length += n;
        pos_ += n;
        if (!lf) continue;
        ++pos_;
        if (ends_in_cr) {
            end = LineEnd::crlf;
            // With limit 2, "ab\r" keeps "ab" and length is 3: the CR was never stored, and
            // removing a character would take the b.
            if (length <= limit) spill.pop_back();  // the CR was kept
        } else {
            end = LineEnd::lf;
        }
        text = spill;
        return true;
    }
}

// Hands out what is unread in the buffer and marks it as read, so the next call has to fill. For a
// file that fits the buffer with room to spare, a rewind after this pass costs no system call.
bool TextFile::read_piece(std::string_view& piece) {
    if (handle_ == no_handle || (pos_ >= len_ && !fill())) return false;
    piece = std::string_view(buffer_.get() + pos_, len_ - pos_);
    pos_ = len_;
    return true;
}

bool TextFile::rewind() {
    if (handle_ == no_handle || read_failed_) return false;
    // eof_ stays set, so when the lines run out again fill gives false at once.
    if (from_start_ && eof_) {  // the whole file is in the buffer
        pos_ = 0;
        return true;
    }
    pos_ = len_ = 0;
    eof_ = false;
    from_start_ = true;
    // Left as it was, this count would meet size_at_open_ and the file would seem to end at its
    // start.
    read_so_far_ = 0;
    if (seek_to(handle_, 0)) return true;
    fail_read();
    return false;
}

// One try comes first, then one after each pause of 20 ms. A wait of 50 ms gives up to four tries,
// at about 0, 20, 40 and 60 ms; a wait of 0 gives one. An interruption ends the wait with busy.
Locked TextFile::lock_shared(std::chrono::milliseconds wait) {
    if (handle_ == no_handle) return Locked::failed;
    return wait_for_lock(wait, [&] { return try_lock(handle_, false); });
}

// ---- AppendFile

AppendFile::AppendFile(NativeHandle h) : handle_(h) {
    if (handle_ != no_handle) buffer_ = std::make_unique_for_overwrite<char[]>(buffer_size);
}

AppendFile::AppendFile(AppendFile&& other) noexcept { *this = std::move(other); }

// Lines this object held without a commit are taken back before it takes over the other file.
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
        read_failed_ = std::exchange(other.read_failed_, false);
        read_failure_ = std::move(other.read_failure_);
    }
    return *this;
}

AppendFile::~AppendFile() {
    if (handle_ != no_handle) roll_back();
}

AppendFile AppendFile::open(std::string_view host) {
    AppendFile appended(open_append(host));
    appended.path_ = host;
    return appended;
}

// The size is read after the lock is held, because another run may have appended during the wait.
// It must be known before anything is appended, since roll_back cuts the file to it.
Locked AppendFile::lock(std::chrono::milliseconds wait) {
    if (handle_ == no_handle) return Locked::failed;
    const Locked locked = wait_for_lock(wait, [&] { return try_lock(handle_, true); });
    if (locked != Locked::yes) return locked;
    // An empty file has no last byte to read; this start value makes it count as ending with a
    // line end.
    char last = '\n';
    if (!file_size(handle_, locked_size_)) return Locked::failed;
    if (locked_size_ > 0 && !read_at(handle_, &last, 1, locked_size_ - 1)) {
        read_failure_ = last_error_text();
        read_failed_ = true;
        return Locked::failed;
    }
    ends_with_line_end_ = last == '\n';
    return Locked::yes;
}

bool AppendFile::write_pending() {
    if (pending_ == 0) return true;
    // Set before the write, because an append that fails may still have put some bytes in the
    // file, and roll_back truncates only when this is set.
    changed_ = true;
    const bool ok = append_all(handle_, buffer_.get(), pending_);
    pending_ = 0;
    return ok;
}

// With 65,000 bytes pending and 1,000 more, the sum passes 65,536, so the 65,000 are written first
// and the new bytes start an empty buffer. A call's bytes are thus never split between two
// buffers.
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
    // A line too long for the buffer is joined with its line end first, so that both go to the
    // file in one call.
    if (handle_ == no_handle || size > buffer_size) return append(std::string(text) += line_end);
    if (pending_ + size > buffer_size && !write_pending()) return false;
    return append(text, line_end);  // the buffer has room now
}

bool AppendFile::flush() { return handle_ != no_handle && write_pending(); }

// On failure the handle stays open and the lines can still be taken back, by roll_back or the
// destructor. The disk flush is skipped when nothing was written.
bool AppendFile::commit() {
    if (handle_ == no_handle) return false;
    if (!write_pending()) return false;
    if (changed_ && !sync_handle(handle_)) return false;
    // A handle borrowed from a TextFile is not closed here; that file still uses it and closes it.
    if (owned_) close_handle(handle_);
    handle_ = no_handle;
    return true;
}

// Pending bytes are dropped without being written. After a commit there is no handle, so this does
// nothing and the destructor cannot undo committed lines.
bool AppendFile::roll_back() {
    if (handle_ == no_handle) return true;
    pending_ = 0;
    bool ok = true;
    std::uint64_t left = 0;
    if (changed_ && !truncate_and_sync(handle_, locked_size_, left)) {
        ok = false;
        // Locked at 1,000 bytes and left at 1,300, the file keeps 300. When the system cannot
        // tell, left is 0 and kept_ does not change.
        if (left > locked_size_) kept_ = left - locked_size_;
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
        handle_ = std::exchange(other.handle_, no_handle);
        lock_path_ = std::move(other.lock_path_);
    }
    return *this;
}

NameLock::~NameLock() { release(); }

// Lets go of the name held so far, even if it is the same one, before trying for the new. For
// "LIST.TXT" the lock file is "LIST.TXT.ringup-lock"; the path is set before the first try because
// try_acquire takes no argument.
Locked NameLock::acquire(std::string_view path, std::chrono::milliseconds wait) {
    release();
    lock_path_ = host_path(path);
    lock_path_ += suffix;
    return wait_for_lock(wait, [&] { return try_acquire(); });
}

}  // namespace ringup::platform
