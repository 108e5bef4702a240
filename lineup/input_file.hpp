// The input, read twice from its start, and the writes to standard output and standard error: the
// only code of LINEUP, besides main, that calls the system.
#pragma once

#include <cstdint>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

namespace lineup {

// What the system said about the last call that failed, in its own words.
std::string system_reason(int error_number);

// True unless standard input is a pipe, a file or a device other than a terminal. A closed
// standard input counts as a terminal: there is nothing to read.
bool standard_input_is_terminal();

// Whether the name, as typed, names anything that exists (a file, a folder, a device).
bool path_exists(std::string_view name);

// The input read at any offset, by several threads at once.
class RandomAccess {
public:
    // Up to most bytes from offset, fewer only at the end of the input. A read that fails throws
    // its RunError.
    virtual std::size_t read_at(std::uint64_t offset, char* to, std::size_t most) = 0;
    // The size as it is now: the input may still grow.
    virtual std::uint64_t size() = 0;

protected:
    ~RandomAccess() = default;
};

// The copy of an input that cannot be read twice. Its first bytes, as many as memory_room, go to
// memory the system keeps for files (a memfd on Linux), the rest to a temporary file in $TMPDIR,
// made only when needed; neither has a name in any folder, so nothing is left however the run ends.
class Spool final : public RandomAccess {
public:
    // name: the input's, for the message of a read that fails.
    explicit Spool(std::string name, std::uint64_t memory_room = spare_memory());
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;
    ~Spool();

    // Adds the bytes at the end; a write that fails throws its RunError.
    void append(const char* from, std::size_t size);
    std::size_t read_at(std::uint64_t offset, char* to, std::size_t most) override;
    std::uint64_t size() override { return size_; }

    // Half the memory free now: what the memory part takes at most.
    static std::uint64_t spare_memory();

private:
    int memory_ = -1, disk_ = -1;
    std::string name_, disk_name_;
    std::uint64_t memory_room_, memory_size_ = 0, size_ = 0;
};

class InputFile {
public:
    // Opens a file by name; a folder or a name that cannot be opened throws the open message.
    static InputFile open(std::string_view name);
    // Standard input, named as the messages call it.
    static InputFile standard_input(std::string_view name);

    InputFile(InputFile&&) noexcept;
    InputFile& operator=(InputFile&&) noexcept;
    ~InputFile();

    // Both passes start from the beginning, so what cannot be read twice (a pipe, a FIFO, a
    // terminal) is first copied into a Spool.
    void make_rereadable();

    // The input at any offset from its start, once it is rereadable. A read that fails throws its
    // RunError at once, so no pass takes what was read before it for the whole input.
    RandomAccess& random_access();

private:
    class Buffer;
    explicit InputFile(std::unique_ptr<Buffer> buffer);
    std::unique_ptr<Buffer> buffer_;
};

// Writes straight to a descriptor (1 or 2), unbuffered: a write that a signal interrupts, or that
// the system takes only in part, goes on with the rest. A write that fails leaves errno set and
// writes fewer bytes than asked.
class DescriptorOutput final : public std::streambuf {
public:
    explicit DescriptorOutput(int fd) : fd_(fd) {}

protected:
    std::streamsize xsputn(const char* from, std::streamsize n) override;
    int_type overflow(int_type c) override;

private:
    int fd_;
};

}  // namespace lineup
