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
// line mostly ends soon after it. A source with a reach ends there, and tells it was cut.
class ChunkSource {
public:
    ChunkSource(RandomAccess& input, std::uint64_t at, std::uint64_t end, std::uint64_t reach = to_the_end)
        : input_(input), at_(at), end_(end), reach_(reach) {}
    std::size_t read(char* to, std::size_t most) {
        if (at_ >= reach_) {
            cut_ = true;
            return 0;
        }
        most = static_cast<std::size_t>(std::min<std::uint64_t>(most, reach_ - at_));
        if (end_ != to_the_end) {
            std::uint64_t past = at_ < end_ ? end_ - at_ + little : std::max<std::uint64_t>(little, at_ - end_);
            most = static_cast<std::size_t>(std::min<std::uint64_t>(most, past));
        }
        std::size_t got = input_.read_at(at_, to, most);
        at_ += got;
        return got;
    }
    bool cut() const { return cut_; }

private:
    static constexpr std::uint64_t little = 4096;
    RandomAccess& input_;
    std::uint64_t at_, end_, reach_;
    bool cut_ = false;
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

// The lines (with quotes, the rows) from start that start before the chunk's end. Gives where the
// next one starts, and whether the reach cut the scan short.
template <bool quotes, class Sink>
std::pair<std::uint64_t, bool> scan_from(RandomAccess& input, std::uint64_t start, std::uint64_t end, std::optional<char> comment,
                                         Charset charset, Sink& sink, std::vector<char>& buffer, std::uint64_t reach = to_the_end) {
    std::uint64_t last_line_at = end == to_the_end ? to_the_end : end - 1 - start;
    Scanner<Sink, ChunkSource, quotes> scanner(ChunkSource(input, start, end, reach), comment, charset, sink, last_line_at, &buffer);
    scanner.run();
    return {start + scanner.stopped_at(), scanner.source().cut()};
}

template <class Sink>
void scan_chunk(RandomAccess& input, const Chunk& chunk, std::optional<char> comment, Charset charset, Sink& sink,
                std::vector<char>& buffer) {
    if (std::optional<std::uint64_t> start = first_line(input, chunk)) {
        scan_from<false>(input, *start, chunk.end, comment, charset, sink, buffer);
    }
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

// The chunks, known as far as the input is: a file's at once, those of a copy still on its way
// as it grows. Chunk k is there when the input reaches its first byte (the first always is), and
// the last one reads on to the input's end; a pass may also be held to the count of an earlier one.
class ChunkList {
public:
    ChunkList(RandomAccess& input, const ChunkPlan& plan, std::optional<std::uint64_t> count = std::nullopt)
        : input_(input), size_(std::max<std::uint64_t>(plan.size, 1)), seen_(input.size()), count_(count) {}

    std::optional<Chunk> at(std::uint64_t k) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Whether the next chunk is there tells where this one ends.
        while (!count_ && known_ <= k + 1) {
            if (seen_ > known_ * size_ || input_.reaches(known_ * size_)) ++known_;
            else count_ = known_;
        }
        if (count_ && k >= *count_) return std::nullopt;
        return Chunk{k * size_, count_ && k + 1 == *count_ ? to_the_end : (k + 1) * size_};
    }

    // As many threads as chunks, up to the plan's; for a copy on its way, the plan's.
    unsigned workers(const ChunkPlan& plan) {
        std::uint64_t known = input_.arriving() ? plan.threads : count_ ? *count_ : (seen_ + size_ - 1) / size_;
        return static_cast<unsigned>(std::clamp<std::uint64_t>(known, 1, std::max(plan.threads, 1u)));
    }

    // Once a pass has taken every chunk.
    std::uint64_t count() const { return *count_; }

private:
    RandomAccess& input_;
    std::uint64_t size_, seen_;
    std::mutex mutex_;
    std::uint64_t known_ = 1;   // chunks known to be there
    std::optional<std::uint64_t> count_;
};

// Runs work(worker, k, chunk) for every chunk, each taken by the next worker free, the calling
// thread one of them. The first failure stops the rest (through stop) and is thrown again here.
template <class Work, class Stop>
void share_chunks(const ChunkPlan& plan, ChunkList& chunks, Work&& work, Stop&& stop) {
    unsigned workers = chunks.workers(plan);
    std::atomic<std::uint64_t> next = 0;
    std::atomic<bool> failed = false;
    std::exception_ptr failure;
    std::mutex failure_mutex;
    auto take = [&](unsigned worker) {
        try {
            for (std::uint64_t k = next++; !failed; k = next++) {
                std::optional<Chunk> chunk = chunks.at(k);
                if (!chunk) break;
                work(worker, k, *chunk);
            }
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

// The second pass of either reading: each chunk's lines from start_of(chunk) (nothing: none start in it).
template <bool quotes, class StartOf>
void print_chunks(RandomAccess& input, ChunkList& chunks, StartOf&& start_of, std::optional<char> comment, Charset charset,
                  const ColumnWidths& widths, int max_width, int divider, BlockOutput& out, const ChunkPlan& plan) {
    unsigned workers = chunks.workers(plan);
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
        plan, chunks,
        [&](unsigned worker, std::uint64_t k, const Chunk& chunk) {
            Slot& slot = *filling[worker];
            slot.output.chunk = k;
            if (std::optional<std::uint64_t> start = start_of(k, chunk)) {
                scan_from<quotes>(input, *start, chunk.end, comment, charset, slot.writer, buffers[worker]);
            }
            filling[worker] = &turns.done(slot);
        },
        [&] { turns.stop(); });
}

// What the rows of a stretch measure.
struct Measured {
    ColumnWidths widths;
    bool utf8 = true;

    void add(const Measured& more) {
        if (more.widths.size() > widths.size()) widths.resize(more.widths.size(), 0);
        for (std::size_t field = 0; field < more.widths.size(); ++field) widths[field] = std::max(widths[field], more.widths[field]);
        utf8 = utf8 && more.utf8;
    }
};

// The rows from start that start before end, measured; stop is where the next row starts. A reading
// that its reach cut short tells nothing.
struct Reading {
    std::uint64_t start = 0, stop = 0;
    Measured rows;
    bool cut = false;

    void add(const Reading& next) {
        rows.add(next.rows);
        stop = next.stop;
        cut = cut || next.cut;
    }
};

struct RowReader {
    RandomAccess& input;
    std::optional<char> comment;
    Charset charset;
    bool check_utf8;

    Reading read(std::uint64_t start, std::uint64_t end, std::vector<char>& buffer, std::uint64_t reach = to_the_end) const {
        Reading reading{start, start, {}, false};
        WidthMeter meter(reading.rows.widths, charset, check_utf8);
        std::tie(reading.stop, reading.cut) = scan_from<true>(input, start, end, comment, charset, meter, buffer, reach);
        reading.rows.utf8 = meter.utf8_so_far();
        return reading;
    }
};

// A chunk's rows read both ways: as if the line feed before its first line ended a row, and as if
// it stood inside quotes. Which was right is known once the chunk before has been taken.
struct BothWays {
    Chunk chunk;
    std::optional<Reading> row_start, in_quotes;
};

BothWays read_both_ways(const RowReader& reader, const Chunk& chunk, std::uint64_t reach, std::vector<char>& buffer) {
    BothWays ways{chunk, {}, {}};
    std::optional<std::uint64_t> start = first_line(reader.input, chunk);
    if (!start) return ways;
    std::optional<std::uint64_t> second = chunk.begin == 0 ? std::nullopt : first_row_in_quotes(reader.input, *start, chunk.end);
    if (!second) {
        ways.row_start = reader.read(*start, chunk.end, buffer, reach);
        return ways;
    }
    // The two mostly agree from the row that starts the second way: that part is read once.
    ways.row_start = reader.read(*start, *second, buffer, reach);
    if (ways.row_start->stop == *second) {
        ways.in_quotes = reader.read(*second, chunk.end, buffer, reach);
        ways.row_start->add(*ways.in_quotes);
        return ways;
    }
    ways.in_quotes = reader.read(*second, chunk.end, buffer, reach);
    if (ways.row_start->stop < chunk.end && !ways.row_start->cut) {
        ways.row_start->add(reader.read(ways.row_start->stop, chunk.end, buffer, reach));
    }
    return ways;
}

// Hands each chunk's result on in chunk order to a fold that takes one at a time. A chunk far
// ahead of the fold waits before it is read, so only a few results are ever kept.
template <class Result>
class InOrder {
public:
    explicit InOrder(std::size_t window) : window_(window) {}

    void wait_for_room(std::uint64_t chunk) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return chunk < next_ + window_ || stopped_; });
        if (stopped_) throw Stopped{};
    }

    // The thread that hands on the result the fold waits for folds it, and every one after it that is there.
    template <class Fold>
    void done(std::uint64_t chunk, Result result, Fold&& fold) {
        std::unique_lock<std::mutex> lock(mutex_);
        waiting_.emplace(chunk, std::move(result));
        if (folding_) return;
        folding_ = true;
        for (auto next = waiting_.find(next_); next != waiting_.end(); next = waiting_.find(next_)) {
            Result ready = std::move(next->second);
            waiting_.erase(next);
            lock.unlock();
            fold(next_, ready);
            lock.lock();
            ++next_;
            changed_.notify_all();
        }
        folding_ = false;
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

private:
    std::size_t window_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t next_ = 0;
    std::map<std::uint64_t, Result> waiting_;
    bool folding_ = false, stopped_ = false;
};

}  // namespace

unsigned ChunkPlan::default_threads() { return std::clamp(std::thread::hardware_concurrency(), 1u, most_threads); }

bool measure_in_chunks(RandomAccess& input, std::optional<char> comment, Charset charset, bool check_utf8,
                       ColumnWidths& widths, const ChunkPlan& plan) {
    ChunkList chunks(input, plan);
    unsigned workers = chunks.workers(plan);
    struct Worker {
        Measured lines;
        std::optional<WidthMeter> meter;
        std::vector<char> buffer;
    };
    std::vector<Worker> state(workers);
    for (Worker& worker : state) worker.meter.emplace(worker.lines.widths, charset, check_utf8);
    share_chunks(
        plan, chunks,
        [&](unsigned worker, std::uint64_t, const Chunk& chunk) {
            scan_chunk(input, chunk, comment, charset, *state[worker].meter, state[worker].buffer);
        },
        [] {});
    Measured total{std::move(widths)};
    for (Worker& worker : state) {
        worker.lines.utf8 = worker.meter->utf8_so_far();
        total.add(worker.lines);
    }
    widths = std::move(total.widths);
    return total.utf8;
}

void print_in_chunks(RandomAccess& input, std::optional<char> comment, Charset charset, const ColumnWidths& widths,
                     int max_width, int divider, BlockOutput& out, const ChunkPlan& plan) {
    ChunkList chunks(input, plan);
    print_chunks<false>(
        input, chunks, [&](std::uint64_t, const Chunk& chunk) { return first_line(input, chunk); }, comment, charset, widths,
        max_width, divider, out, plan);
}

// The reading from inside a field's quotes, by the rules of the Scanner, as far as the first line
// feed outside them.
std::optional<std::uint64_t> first_row_in_quotes(RandomAccess& input, std::uint64_t from, std::uint64_t end) {
    enum class State { field_start, plain, quoted, closing } state = State::quoted;
    char block[4096];
    for (std::uint64_t at = from; at < end;) {
        std::size_t most = sizeof block;
        if (end != to_the_end) most = static_cast<std::size_t>(std::min<std::uint64_t>(most, end - at));
        std::size_t got = input.read_at(at, block, most);
        if (got == 0) break;
        for (std::size_t i = 0; i < got; ++i) {
            char c = block[i];
            if (state == State::quoted) {
                // Only a quote matters inside quotes.
                auto quote = static_cast<const char*>(std::memchr(block + i, '"', got - i));
                if (!quote) break;
                i = static_cast<std::size_t>(quote - block);
                state = State::closing;
                continue;
            }
            if (state == State::closing && c == '"') {
                state = State::quoted;
                continue;
            }
            if (c == '\n') {
                if (at + i + 1 < end) return at + i + 1;
                return std::nullopt;
            }
            if (c == ',') state = State::field_start;
            else if (c == '"' && state == State::field_start) state = State::quoted;
            else state = State::plain;
        }
        at += got;
    }
    return std::nullopt;
}

bool measure_rows_in_chunks(RandomAccess& input, std::optional<char> comment, Charset charset, bool check_utf8,
                            ColumnWidths& widths, FirstRows& first_rows, const ChunkPlan& plan) {
    ChunkList chunks(input, plan);
    unsigned workers = chunks.workers(plan);
    const RowReader reader{input, comment, charset, check_utf8};
    std::vector<std::vector<char>> buffers(workers);
    // A reading that runs this far past its chunk mostly went the wrong way into a quoted field
    // that never ends; one that was right is read again when it is folded, without a reach.
    const std::uint64_t past_end = 4 * std::max<std::uint64_t>(plan.size, 1);
    Measured total;
    std::uint64_t next_row = 0;   // where the next chunk's first row starts, as the chunks before it found
    auto fold = [&](std::uint64_t k, BothWays& ways, std::vector<char>& buffer) {
        const Chunk& chunk = ways.chunk;
        if (next_row >= chunk.end) {
            if (ways.row_start) first_rows.starts[k] = std::nullopt;
            return;
        }
        Reading* right = nullptr;
        for (std::optional<Reading>* way : {&ways.row_start, &ways.in_quotes}) {
            if (*way && (*way)->start == next_row && !(*way)->cut) right = &**way;
        }
        Reading again;
        if (!right) {
            again = reader.read(next_row, chunk.end, buffer);
            right = &again;
        }
        if (!ways.row_start || ways.row_start->start != next_row) first_rows.starts[k] = next_row;
        total.add(right->rows);
        next_row = right->stop;
    };
    InOrder<BothWays> in_order(4 * workers);
    share_chunks(
        plan, chunks,
        [&](unsigned worker, std::uint64_t k, const Chunk& chunk) {
            in_order.wait_for_room(k);
            std::uint64_t reach = chunk.end == to_the_end ? to_the_end : chunk.end + past_end;
            BothWays ways = read_both_ways(reader, chunk, reach, buffers[worker]);
            in_order.done(k, std::move(ways), [&](std::uint64_t done, BothWays& ready) { fold(done, ready, buffers[worker]); });
        },
        [&] { in_order.stop(); });
    first_rows.chunks = chunks.count();
    widths = std::move(total.widths);
    return total.utf8;
}

void print_rows_in_chunks(RandomAccess& input, const FirstRows& first_rows, std::optional<char> comment, Charset charset,
                          const ColumnWidths& widths, int max_width, int divider, BlockOutput& out, const ChunkPlan& plan) {
    // Held to the first pass's chunks: a file grown since is read on in its last.
    ChunkList chunks(input, plan, first_rows.chunks);
    auto start_of = [&](std::uint64_t k, const Chunk& chunk) {
        auto known = first_rows.starts.find(k);
        return known != first_rows.starts.end() ? known->second : first_line(input, chunk);
    };
    print_chunks<true>(input, chunks, start_of, comment, charset, widths, max_width, divider, out, plan);
}

}  // namespace lineup
