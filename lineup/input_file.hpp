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
    // its RunError. Bytes of a copy still on its way are waited for.
    virtual std::size_t read_at(std::uint64_t offset, char* to, std::size_t most) = 0;
    // The size as it is now: the input may still grow.
    virtual std::uint64_t size() = 0;
    // Whether the input holds a byte at offset; for a copy still on its way, once that is known.
    virtual bool reaches(std::uint64_t offset) { return offset < size(); }
    // Whether the input is a copy still on its way, whose size says nothing yet.
    virtual bool arriving() { return false; }

protected:
    ~RandomAccess() = default;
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
    // terminal) is copied into a temporary file that has no name left in any folder: it is gone
    // whichever way the run ends. The copy is made on threads of its own while the first pass
    // reads it.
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
