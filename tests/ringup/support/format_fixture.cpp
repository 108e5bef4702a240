/*
 * Sets up the row of one directory type with a small list file, so that a test can call its hooks
 * directly. The constructor writes the format line and has it read into the field map, which
 * import_line then uses to find the phone field. export_bytes returns what the list file has
 * gained since the last look.
 */
#include "support/format_fixture.hpp"

#include <iostream>

#include "bbslist/address.hpp"
#include "bbslist/format_line.hpp"
#include "bbslist/readers.hpp"
#include "formats/dir_formats.hpp"

namespace ringup::test {

FormatFixture::FormatFixture(char type_code, std::string_view format_line, Settings settings,
                             platform::LocalTime date) {
    const int row = row_for_type_code(type_code);
    EXPECT_GE(row, 0) << "no row for " << type_code;
    const std::string list_text = std::string(format_line) + "\n";
    dir_.write("LIST.TXT", list_text);
    list_size_ = list_text.size();
    // The failed expectation above does not leave the constructor, so an unknown code takes row 0
    // to keep the index in range.
    run_ = std::make_unique<Run>(dir_formats()[std::size_t(row < 0 ? 0 : row)], std::move(settings), std::cerr, date);
    run_->list = BbsList(platform::TextFile::open_update((dir_ / "LIST.TXT").string()), "LIST.TXT", true);
    read_format_line(run_->list, run_->settings.format_key, !run_->settings.filter_mask.empty(), run_->field_map);
}

void FormatFixture::import_line(std::string_view line) {
    run_->phone_text = run_->area_code + std::string(field_text(line, run_->field_map['#']));
    run_->phone_is_address = is_address(run_->phone_text);
    run_->row->prep_record(*run_);
    run_->row->import_record(*run_, line);
}

void FormatFixture::blank_record() { run_->row->prep_record(*run_); }

std::string FormatFixture::export_bytes(std::span<const std::byte> record) {
    run_->row->export_record(*run_, record);
    // The file is read back by name, so the appended lines must have reached it first.
    EXPECT_TRUE(run_->list.flush());
    const std::string all = dir_.read("LIST.TXT");
    const std::string added = all.substr(list_size_);
    // Moving the mark makes the next call return its own lines only: when the file grows from 30
    // to 50 bytes, the last 20.
    list_size_ = all.size();
    return added;
}

std::string FormatFixture::record_bytes() const {
    const auto rec = run_->record();
    return {reinterpret_cast<const char*>(rec.data()), rec.size()};
}

std::span<const std::byte> as_bytes(std::string_view s) {
    return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}

}  // namespace ringup::test
