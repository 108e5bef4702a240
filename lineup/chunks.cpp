#include "lineup/chunks.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lineup {

namespace {

// More threads than this only wait for the memory.
constexpr unsigned most_threads = 8;
// The output of a chunk mostly stays in its writer until the chunk's turn comes.
constexpr std::size_t chunk_flush_size = 512 * 1024;

struct Chunk {
    std::uint64_t begin, end;   // end is to_the_end for the last chunk, which reads as long as the file goes
};

// The Scanner's source for one chunk. Past the chunk the reads start small and grow: its last
// line mostly ends soon after it.
class ChunkSource {
public:
    ChunkSource(RandomAccess& input, std::uint64_t at, std::uint64_t end) : input_(input), at_(at), end_(end) {}
    std::size_t read(char* to, std::size_t most) {
        if (end_ != to_the_end) {
            std::uint64_t past = at_ < end_ ? end_ - at_ + little : std::max<std::uint64_t>(little, at_ - end_);
            most = static_cast<std::size_t>(std::min<std::uint64_t>(most, past));
        }
        std::size_t got = input_.read_at(at_, to, most);
        at_ += got;
        return got;
    }

private:
    static constexpr std::uint64_t little = 4096;
    RandomAccess& input_;
    std::uint64_t at_, end_;
};

// Where the chunk's first line starts: past the line that holds the byte before the chunk.
// Nothing when that line also holds the chunk's last byte.
std::optional<std::uint64_t> first_line(RandomAccess& input, const Chunk& chunk) {
    if (chunk.begin == 0) return 0;
    char block[4096];
    for (std::uint64_t at = chunk.begin - 1; chunk.end == to_the_end || at < chunk.end - 1;) {
        std::size_t most = sizeof block;
        if (chunk.end != to_the_end) most = static_cast<std::size_t>(std::min<std::uint64_t>(most, chunk.end - 1 - at));
        std::size_t got = input.read_at(at, block, most);
        if (got == 0) break;
        if (auto lf = static_cast<const char*>(std::memchr(block, '\n', got))) return at + static_cast<std::uint64_t>(lf - block) + 1;
        at += got;
    }
    return std::nullopt;
}

template <class Sink>
void scan_chunk(RandomAccess& input, const Chunk& chunk, std::optional<char> comment, Charset charset, Sink& sink,
                std::vector<char>& buffer) {
    std::optional<std::uint64_t> start = first_line(input, chunk);
    if (!start) return;
    std::uint64_t last_line_at = chunk.end == to_the_end ? to_the_end : chunk.end - 1 - *start;
    Scanner<Sink, ChunkSource>(ChunkSource(input, *start, chunk.end), comment, charset, sink, last_line_at, &buffer).run();
}

// Thrown into the threads that wait for a turn once another has failed.
struct Stopped {};

class Turns;

// A writer's blocks go out only in its chunk's turn.
class TurnOutput final : public BlockOutput {
public:
    TurnOutput(Turns& turns, BlockOutput& out) : turns_(turns), out_(out) {}
    void write(const char* data, std::size_t size) override;
    std::uint64_t chunk = 0;

private:
    Turns& turns_;
    BlockOutput& out_;
};

// A chunk's cells on their way out.
struct Slot {
    Slot(Turns& turns, BlockOutput& out, const ColumnWidths& widths, int max_width, int divider, Charset charset)
        : output(turns, out), writer(output, widths, max_width, divider, charset, chunk_flush_size) {}
    TurnOutput output;
    CellWriter writer;
};

// The chunks' turns at the output, one after the other in chunk order. A chunk done before its
// turn leaves its slot to be written when the turn comes, and its thread goes on with a free one.
class Turns {
public:
    void add(Slot& slot) { free_.push_back(&slot); }

    void wait_for(std::uint64_t chunk) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return turn_ == chunk || stopped_; });
        if (stopped_) throw Stopped{};
    }

    // Gives the slot for the thread's next chunk.
    Slot& done(Slot& slot) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (turn_ != slot.output.chunk) {
            parked_.emplace(slot.output.chunk, &slot);
            return take(lock);
        }
        // Every chunk before this one is out, and those after it that are done go out now.
        for (Slot* ready = &slot;;) {
            lock.unlock();
            ready->writer.flush();
            lock.lock();
            ++turn_;
            if (ready != &slot) free_.push_back(ready);
            auto next = parked_.find(turn_);
            if (next == parked_.end()) break;
            ready = next->second;
            parked_.erase(next);
        }
        lock.unlock();
        changed_.notify_all();
        return slot;
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

private:
    Slot& take(std::unique_lock<std::mutex>& lock) {
        changed_.wait(lock, [&] { return !free_.empty() || stopped_; });
        if (stopped_) throw Stopped{};
        Slot* slot = free_.back();
        free_.pop_back();
        return *slot;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t turn_ = 0;
    std::map<std::uint64_t, Slot*> parked_;
    std::vector<Slot*> free_;
    bool stopped_ = false;
};

void TurnOutput::write(const char* data, std::size_t size) {
    turns_.wait_for(chunk);
    out_.write(data, size);
}

std::vector<Chunk> chunks_of(RandomAccess& input, const ChunkPlan& plan) {
    std::uint64_t size = std::max<std::uint64_t>(plan.size, 1);
    std::uint64_t count = std::max<std::uint64_t>(1, (input.size() + size - 1) / size);
    std::vector<Chunk> chunks;
    for (std::uint64_t k = 0; k < count; ++k) chunks.push_back({k * size, k + 1 == count ? to_the_end : (k + 1) * size});
    return chunks;
}

// Runs work(worker, chunk) for every chunk, each taken by the next worker free, the calling
// thread one of them. The first failure stops the rest (through stop) and is thrown again here.
template <class Work, class Stop>
void share_chunks(unsigned workers, std::size_t count, Work&& work, Stop&& stop) {
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> failed = false;
    std::exception_ptr failure;
    std::mutex failure_mutex;
    auto take = [&](unsigned worker) {
        try {
            for (std::size_t chunk; !failed && (chunk = next++) < count;) work(worker, chunk);
        } catch (const Stopped&) {
        } catch (...) {
            {
                std::lock_guard<std::mutex> lock(failure_mutex);
                if (!failure) failure = std::current_exception();
            }
            failed = true;
            stop();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned worker = 1; worker < workers; ++worker) threads.emplace_back(take, worker);
    take(0);
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}

unsigned workers_for(const ChunkPlan& plan, std::size_t chunks) {
    return static_cast<unsigned>(std::clamp<std::size_t>(chunks, 1, std::max(plan.threads, 1u)));
}

}  // namespace

unsigned ChunkPlan::default_threads() { return std::clamp(std::thread::hardware_concurrency(), 1u, most_threads); }

bool measure_in_chunks(RandomAccess& input, std::optional<char> comment, Charset charset, bool check_utf8,
                       ColumnWidths& widths, const ChunkPlan& plan) {
    std::vector<Chunk> chunks = chunks_of(input, plan);
    unsigned workers = workers_for(plan, chunks.size());
    struct Worker {
        ColumnWidths widths;
        std::optional<WidthMeter> meter;
        std::vector<char> buffer;
    };
    std::vector<Worker> state(workers);
    for (Worker& worker : state) worker.meter.emplace(worker.widths, charset, check_utf8);
    share_chunks(
        workers, chunks.size(),
        [&](unsigned worker, std::size_t chunk) {
            scan_chunk(input, chunks[chunk], comment, charset, *state[worker].meter, state[worker].buffer);
        },
        [] {});
    bool utf8 = true;
    for (Worker& worker : state) {
        if (worker.widths.size() > widths.size()) widths.resize(worker.widths.size(), 0);
        for (std::size_t field = 0; field < worker.widths.size(); ++field) widths[field] = std::max(widths[field], worker.widths[field]);
        utf8 = utf8 && worker.meter->utf8_so_far();
    }
    return utf8;
}

void print_in_chunks(RandomAccess& input, std::optional<char> comment, Charset charset, const ColumnWidths& widths,
                     int max_width, int divider, BlockOutput& out, const ChunkPlan& plan) {
    std::vector<Chunk> chunks = chunks_of(input, plan);
    unsigned workers = workers_for(plan, chunks.size());
    Turns turns;
    // Two slots a thread: one filling, one waiting for its turn. A thread has one before it takes
    // a chunk, so the chunk whose turn it is never waits for a slot.
    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<Slot*> filling;
    for (unsigned slot = 0; slot < 2 * workers; ++slot) {
        slots.push_back(std::make_unique<Slot>(turns, out, widths, max_width, divider, charset));
        if (slot < workers) filling.push_back(slots.back().get());
        else turns.add(*slots.back());
    }
    std::vector<std::vector<char>> buffers(workers);
    share_chunks(
        workers, chunks.size(),
        [&](unsigned worker, std::size_t chunk) {
            Slot& slot = *filling[worker];
            slot.output.chunk = chunk;
            scan_chunk(input, chunks[chunk], comment, charset, slot.writer, buffers[worker]);
            filling[worker] = &turns.done(slot);
        },
        [&] { turns.stop(); });
}

}  // namespace lineup
