// The copy of an input that cannot be read twice against the bytes put into it: in memory, and
// past what memory may take in a temporary file.
#include "lineup/input_file.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

using lineup::Spool;

std::string random_text(std::size_t size) {
    std::mt19937 random(1989);
    std::string text(size, '\0');
    for (char& c : text) c = static_cast<char>(random());
    return text;
}

// An empty value takes the variable away.
void set_variable(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    if (value.empty()) ::unsetenv(name);
    else ::setenv(name, value.c_str(), 1);
#endif
}

std::string read_back(Spool& spool, std::uint64_t offset, std::size_t most) {
    std::string got(most, '\0');
    got.resize(spool.read_at(offset, got.data(), most));
    return got;
}

TEST(Spool, ReadsBackWhatWasAppendedWhereverItLies) {
    // A folder of its own for the part past the memory: it lists nothing while the copy is open.
    const fs::path folder = fs::temp_directory_path() / ("lineup-spool-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
#ifdef _WIN32
    constexpr const char* variable = "TMP";
#else
    constexpr const char* variable = "TMPDIR";
#endif
    const char* before = std::getenv(variable);
    const std::string kept = before ? before : "";
    set_variable(variable, folder.string());
    const std::string text = random_text(100'000);
    for (std::uint64_t room : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{4096}, std::uint64_t{65'537}, std::uint64_t{1} << 30}) {
        SCOPED_TRACE("memory for " + std::to_string(room));
        Spool spool("IN", room);
        for (std::size_t at = 0, part = 1; at < text.size(); at += part, part = part * 3 % 10'007 + 1) {
            part = std::min(part, text.size() - at);
            spool.append(text.data() + at, part);
        }
        EXPECT_TRUE(fs::is_empty(folder));
        ASSERT_EQ(spool.size(), text.size());
        for (std::uint64_t offset : {std::uint64_t{0}, room - 1, room, room + 1, std::uint64_t{54'321}, text.size() - 1,
                                     std::uint64_t{text.size()}}) {
            if (offset > text.size()) continue;
            for (std::size_t most : {std::size_t{1}, std::size_t{4096}, text.size()}) {
                SCOPED_TRACE("at " + std::to_string(offset) + ", " + std::to_string(most) + " bytes");
                EXPECT_EQ(read_back(spool, offset, most), text.substr(offset, most));
            }
        }
    }
    if (before) set_variable(variable, kept);
    else set_variable(variable, "");
    fs::remove_all(folder);
}

}  // namespace
