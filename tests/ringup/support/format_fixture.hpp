// Test support for the hooks of one directory type: a Run on a small list, lines in, records out.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "bbslist/settings.hpp"
#include "engine/run.hpp"
#include "support/scratch.hpp"

namespace ringup::test {

class FormatFixture {
public:
    // The list holds only `format_line` (give it without its line end); the row is the one of `type_code`.
    FormatFixture(char type_code, std::string_view format_line, Settings settings = {},
                  platform::LocalTime date = {1992, 11, 2, 13, 45, 0});

    Run& run() { return *run_; }
    std::span<std::byte> record() { return run_->record(); }
    std::span<std::byte> header() { return run_->header(); }
    const ScratchDir& dir() const { return dir_; }

    // As the import run does it: phone_text from the area code and the # field, prep_record, import_record.
    void import_line(std::string_view line);
    // prep_record alone: the blank record.
    void blank_record();
    // export_record on the given bytes (a record of the row's size); returns the lines it appended.
    std::string export_bytes(std::span<const std::byte> record);
    // The record as a string of bytes, for comparing whole records.
    std::string record_bytes() const;

private:
    ScratchDir dir_;
    std::unique_ptr<Run> run_;
    std::size_t list_size_ = 0;
};

// Bytes of a string literal, for building records in tests.
std::span<const std::byte> as_bytes(std::string_view s);

}  // namespace ringup::test
