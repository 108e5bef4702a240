// Carbon Copy Plus: the configuration block, the three zero-filled texts, the closing record.
#include <gtest/gtest.h>

#include <string>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"

namespace ringup::test {
namespace {

// N at 0 (25 wide), # at 26 (29), W at 57 (25).
constexpr std::string_view format_line = "|N25                      |#29                           |W25";

std::string zeros(std::size_t n) { return std::string(n, '\0'); }

// An appended line: never shorter than the format line's last column, then its line end.
std::string appended(std::string_view text, std::size_t width) {
    return appended_line(text, width);
}

// The record with each text at its offset and zero bytes elsewhere.
std::string record_of(std::string_view name, std::string_view phone, std::string_view w) {
    std::string rec = zeros(72);
    rec.replace(0, name.size(), name);
    rec.replace(20, phone.size(), phone);
    rec.replace(49, w.size(), w);
    return rec;
}

// The configuration block as the file must start, written out from its byte table.
std::string config_block() {
    using namespace std::string_literals;
    return "\x10\xF8\x02\x02\x06\x00\x0E\x03\x48\x09\x00\x05\x00\x0D\x0D\x00"s + zeros(48) + "\x4A\x4A" +
           std::string(1086, '\x89') + zeros(1856);
}

TEST(CarbonCopy, HeaderIsTheConfigurationBlock) {
    FormatFixture f('Y', format_line);
    f.run().row->prep_header(f.run());
    const auto h = f.header();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.data()), h.size()), config_block());
}

TEST(CarbonCopy, BlankRecordIsAllZero) {
    FormatFixture f('Y', format_line);
    f.import_line("Night Owl BBS             404-555-1212                   Sysop Jane");
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), zeros(72));
}

TEST(CarbonCopy, ImportPlacesTheThreeTexts) {
    constexpr struct {
        std::string_view line;
        std::string_view name, phone, w;
    } cases[] = {
        {"Night Owl BBS             404-555-1212                   Sysop Jane", "Night Owl BBS", "404-555-1212",
         "Sysop Jane"},
        // Trailing blanks of a column are dropped; a name of 20 is followed at once by the number.
        {"Exactly Twenty Chars      555-1212                       W     ", "Exactly Twenty Chars", "555-1212", "W"},
        // Wider texts keep their first 20 and 22 characters.
        {"A Name Of Twenty Five Chr 404-555-1212                   A W Text Of Twenty Five", "A Name Of Twenty Fiv",
         "404-555-1212", "A W Text Of Twenty Fiv"},
        // A number of 29 characters fills its field.
        {"Long                      404-555-1212-0000-1111-222233  ", "Long", "404-555-1212-0000-1111-222233", ""},
        // Empty columns, and a line that ends before the W column.
        {"                          555-1212", "", "555-1212", ""},
    };
    FormatFixture f('Y', format_line);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        f.import_line(c.line);
        EXPECT_EQ(f.record_bytes(), record_of(c.name, c.phone, c.w));
    }
}

TEST(CarbonCopy, FieldsMissingFromTheFormatLineStayZero) {
    FormatFixture f('Y', "|#12          |N20");
    f.import_line("555-1212      Night Owl BBS");
    EXPECT_EQ(f.record_bytes(), record_of("Night Owl BBS", "555-1212", ""));
}

TEST(CarbonCopy, ExportWritesTheThreeTexts) {
    FormatFixture f('Y', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(record_of("Night Owl BBS", "404-555-1212", "Sysop Jane"))),
              appended("Night Owl BBS             404-555-1212                   Sysop Jane", 82));
    // No name: the closing record, or an emptied slot, gives no line.
    EXPECT_EQ(f.export_bytes(as_bytes(zeros(72))), "");
    EXPECT_EQ(f.export_bytes(as_bytes(record_of("", "555-1212", "Sysop Jane"))), "");
}

TEST(CarbonCopy, ExportOfAFullRecordStaysInsideItsFields) {
    // No zero byte anywhere: each text is cut at its field, the W text at 22.
    FormatFixture f('Y', format_line);
    EXPECT_EQ(f.export_bytes(as_bytes(std::string(72, '7'))),
              appended(std::string(20, '7') + std::string(6, ' ') + std::string(29, '7') + "  " + std::string(22, '7'), 82));
}

TEST(CarbonCopy, ExportWithoutWColumnWritesNameAndNumber) {
    FormatFixture f('Y', "|#12          |N20");
    EXPECT_EQ(f.export_bytes(as_bytes(record_of("Night Owl BBS", "555-1212", "Sysop Jane"))),
              appended("555-1212      Night Owl BBS", 34));
}

}  // namespace
}  // namespace ringup::test
