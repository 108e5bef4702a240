// Carbon Copy Plus: the configuration block, the three zero-filled texts, the closing record.
#include <gtest/gtest.h>

#include <string>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"
#include "support/scratch.hpp"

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

// Through the built program.

constexpr std::string_view list_text =
    "My boards\n"
    "|N25                      |#29                           |W25\n"
    "Night Owl BBS             404-555-1212                   Sysop Jane\n"
    "a note, not an entry\n"
    "The Dungeon               555-0100\n"
    "Harbor Lights             212-555-0199                   Two lines\n";

TEST(CarbonCopyFile, ThreeEntriesAndTheClosingRecord) {
    ScratchDir dir;
    dir.write("LIST.TXT", list_text);
    Result r = run_ringup(dir, {"LIST.TXT", "/o:Y"});
    EXPECT_EQ(r.err, banner() +
                         " BBS List to Carbon Copy Plus 4.01 Import\n"
                         "  3 entries in 4 records for CC30.CFG\n"
                         " Normal completion.\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("CC30.CFG"), config_block() + record_of("Night Owl BBS", "404-555-1212", "Sysop Jane") +
                                        record_of("The Dungeon", "555-0100", "") +
                                        record_of("Harbor Lights", "212-555-0199", "Two lines") + zeros(72));

    r = run_ringup(dir, {"LIST.TXT", "/o:Y", "/x"});
    EXPECT_EQ(r.err, banner() +
                         " Carbon Copy Plus 4.01 to BBS List Export\n"
                         "  3 entries out of 4 records appended.\n"
                         " Normal completion.\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("LIST.TXT"), std::string(list_text) +
                                        appended("Night Owl BBS             404-555-1212                   Sysop Jane", 82) +
                                        appended("The Dungeon               555-0100", 82) +
                                        appended("Harbor Lights             212-555-0199                   Two lines", 82));
}

TEST(CarbonCopyFile, HundredAndOneEntriesGoOnInAFurtherFile) {
    std::string list = "|N25                      |#29\n";
    for (int i = 1000; i < 1101; ++i) {
        const std::string n = std::to_string(i);
        list += "Board " + n + std::string(16, ' ') + "555-" + n + "\n";  // the number at column 26
    }
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:Y"});
    EXPECT_EQ(r.err, banner() +
                         " BBS List to Carbon Copy Plus 4.01 Import\n"
                         "  100 entries in 100 records for  CC30.CFG, renamed to CC31.CFG\n"
                         "  1 entries in 2 records for CC30.CFG\n"
                         " Normal completion.\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.listing(), (std::map<std::string, std::uintmax_t>{
                                 {"CC30.CFG", 3008 + 2 * 72}, {"CC31.CFG", 3008 + 100 * 72}, {"LIST.TXT", list.size()}}));
    // A full file has no closing record: its last record is the hundredth entry.
    EXPECT_EQ(dir.read("CC31.CFG").substr(3008 + 99 * 72), record_of("Board 1099", "555-1099", ""));
    EXPECT_EQ(dir.read("CC30.CFG"), config_block() + record_of("Board 1100", "555-1100", "") + zeros(72));
}

}  // namespace
}  // namespace ringup::test
