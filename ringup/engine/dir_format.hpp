// One row of the type table: what the format-neutral runs need to know of a directory type.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ringup {

struct Run;

void no_hook(Run& run);       // the hook that does nothing
void stop_filling(Run& run);  // a pad_record hook: one blank record after the last entry ends the file

struct DirFormat {
    char type_code;
    std::string_view product_name;
    std::string_view file_name;
    std::string_view secondary_name;
    std::uint16_t record_size;
    std::uint16_t header_size = 0;  // 0: the file has no header
    std::int16_t entry_limit;
    void (*prep_header)(Run&) = no_hook;
    void (*after_header)(Run&) = no_hook;
    void (*prep_record)(Run&) = no_hook;
    void (*pad_record)(Run&) = no_hook;
    void (*finish_file)(Run&) = no_hook;
    void (*import_record)(Run&, std::string_view line) = nullptr;
    void (*export_record)(Run&, std::span<const std::byte> record) = nullptr;
};

// The largest header and record of any row.
constexpr std::size_t max_header_size = 3008;
constexpr std::size_t max_record_size = 288;

}  // namespace ringup
