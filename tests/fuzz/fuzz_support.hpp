// What the harnesses share: a scratch folder made empty before every input.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace fuzz {

// The harness works in a folder of its own, emptied before every input so no backup accumulates,
// and removed when the program ends.
class Scratch {
public:
    Scratch() {
        home_ = std::filesystem::current_path();
        path_ = base() / ("ringup-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::current_path(home_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    void clear() const {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path_, ec)) std::filesystem::remove_all(e.path(), ec);
    }
    void write(const std::string& name, std::string_view bytes) const {
        std::ofstream f(path_ / name, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), std::streamsize(bytes.size()));
    }

private:
    // Every import flushes its files to the disk: in memory that costs nothing, so the fuzzer works
    // there unless a temporary folder is named.
    static std::filesystem::path base() {
        std::error_code ec;
        if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path home_;
    std::filesystem::path path_;
};

}  // namespace fuzz
