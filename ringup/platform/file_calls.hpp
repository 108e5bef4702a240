// What files.cpp asks of the system: the calls on an open file's handle and the ways a file is
// opened, given by files_posix.cpp or files_windows.cpp, whichever the build is for. Only the
// platform layer's files include this.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.hpp"
#include "platform/interrupts.hpp"

namespace ringup::platform::calls {

// What read_some gives for a read the system refused: never a count of bytes.
constexpr std::size_t read_refused = ~std::size_t(0);

std::filesystem::path to_fs(std::string_view host);

enum class Create { always, only_new };  // only_new: fails if anything, a link too, has the name
NativeHandle create_file(std::string_view host, Create how);  // read and write, truncated to 0
// An ordinary file, nothing else, found as find_existing finds it; `host` gets the path opened and
// `size` the file's size where the open tells it (unknown_size where not). For update: read and
// write, every write at the file's end.
NativeHandle open_ordinary(std::string_view path, bool for_update, std::string& host, std::uint64_t& size);
NativeHandle open_append(std::string_view host);  // read and write, every write at the file's end

std::size_t read_some(NativeHandle h, void* into, std::size_t n);  // 0 at the end, or read_refused
bool read_at(NativeHandle h, void* into, std::size_t n, std::uint64_t at);  // all n bytes
bool write_all(NativeHandle h, const void* data, std::size_t n);
bool write_all_at(NativeHandle h, const void* data, std::size_t n, std::uint64_t at);
bool append_all(NativeHandle h, const void* data, std::size_t n);  // wherever another writer put the end
bool seek_to(NativeHandle h, std::uint64_t position);
bool file_size(NativeHandle h, std::uint64_t& size);
// Cut back to `size` and flushed to the disk. When that fails, `left` gets the size the file still
// has (0 when the system cannot tell), and the system's reason stays that of the failure.
bool truncate_and_sync(NativeHandle h, std::uint64_t size, std::uint64_t& left);
bool sync_handle(NativeHandle h);  // the whole file flushed to the disk
bool close_handle(NativeHandle h);
Locked try_lock(NativeHandle h, bool exclusive);  // never waits

void sleep_for(std::chrono::milliseconds ms);  // cut short by an interruption where the system can

inline constexpr auto lock_poll = std::chrono::milliseconds(20);

// Tries `attempt` until it gives something other than busy, the wait is over or the run is interrupted.
template <class F>
Locked wait_for_lock(std::chrono::milliseconds wait, F attempt) {
    for (auto waited = std::chrono::milliseconds(0);; waited += lock_poll) {
        const Locked r = attempt();
        if (r != Locked::busy || waited >= wait || !interruption().empty()) return r;
        sleep_for(lock_poll);
    }
}

}  // namespace ringup::platform::calls
