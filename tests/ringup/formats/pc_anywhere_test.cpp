// PC Anywhere III: the counting header, blank-filled records with their yes flag, the export limited
// by the count.
#include <gtest/gtest.h>

#include <string>

#include "support/columns.hpp"
#include "support/format_fixture.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

// N at 0 (30 wide), # at 31 (35), G at 67 (5).
constexpr std::string_view format_line = "|N30                           |#35                                |G5";

// The record with each text at its offset and blanks elsewhere.
std::string record_of(std::string_view name, char flag, std::string_view phone) {
    // The name takes 0 to 23, the flag 24 and the number 33 to 67; 25 to 32 and 68 to 75 stay
    // blank. Texts must fit their fields: the flag would overwrite a 25th name character.
    std::string rec(76, ' ');
    rec.replace(0, name.size(), name);
    rec[24] = flag;
    rec.replace(33, phone.size(), phone);
    return rec;
}

// The width is where the format line's last column ends: 67 + 5 = 72 with G, 31 + 35 = 66 without
// it.
std::string appended(std::string_view text, std::size_t width) {
    return appended_line(text, width);
}

// The length comes from the span, because a zero count byte would end a C string at once.
std::string header_bytes(std::span<std::byte> h) { return {reinterpret_cast<const char*>(h.data()), h.size()}; }

TEST(PcAnywhere, HeaderAndBlankRecord) {
    FormatFixture f('A', format_line);
    f.run().row->prep_header(f.run());
    // The explicit 2 is needed: built from the bare literal, the string would stop at the leading
    // zero byte and be empty.
    EXPECT_EQ(header_bytes(f.header()), std::string("\x00\x80", 2));
    // A full line goes in first, so that a name, number or flag left over by blank_record would
    // show.
    f.import_line("Night Owl BBS                  404-555-1212                        x");
    f.blank_record();
    EXPECT_EQ(f.record_bytes(), record_of("", 'N', ""));
}

// A lower-case x at column 67 gives Y as well as a capital Y does, while an x at 68 gives N. The
// cases share one fixture, so leftovers would show too: the 12-character number of the last case
// follows one of 35.
TEST(PcAnywhere, ImportPlacesNameNumberAndFlag) {
    constexpr struct {
        std::string_view line;
        std::string_view name;
        char flag;
        std::string_view phone;
    } cases[] = {
        {"Night Owl BBS                  404-555-1212                        x", "Night Owl BBS", 'Y', "404-555-1212"},
        // Only the G column's first character counts.
        {"The Dungeon                    555-0100                             x", "The Dungeon", 'N', "555-0100"},
        // The name keeps its first 24 characters; a 35-character number fills its field.
        {"A Name Of Twenty Five Chr Plus 1-800-555-1212-0000-1111-2222-33333 Y", "A Name Of Twenty Five Ch", 'Y',
         "1-800-555-1212-0000-1111-2222-33333"},
        // A line that ends before the G column.
        {"Harbor Lights                  212-555-0199", "Harbor Lights", 'N', "212-555-0199"},
    };
    FormatFixture f('A', format_line);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        f.import_line(c.line);
        EXPECT_EQ(f.record_bytes(), record_of(c.name, c.flag, c.phone));
    }
}

// The x still stands at column 67, but no column of the list claims it.
TEST(PcAnywhere, WithoutGColumnEveryFlagIsNo) {
    FormatFixture f('A', "|N30                           |#35");
    f.import_line("Night Owl BBS                  404-555-1212                        x");
    EXPECT_EQ(f.record_bytes(), record_of("Night Owl BBS", 'N', "404-555-1212"));
}

// The header's first byte is the count, and record_count is the number of the record at hand,
// starting from 1. With a count of 2, record 2 is written and record 3 gives nothing, although its
// bytes are the same.
TEST(PcAnywhere, ExportStopsAtTheCountedEntries) {
    FormatFixture f('A', format_line);
    f.header()[0] = std::byte{2};
    const std::string rec = record_of("Night Owl BBS", 'Y', "404-555-1212");
    f.run().record_count = 2;
    EXPECT_EQ(f.export_bytes(as_bytes(rec)), appended("Night Owl BBS                  404-555-1212                        Y", 72));
    f.run().record_count = 3;
    EXPECT_EQ(f.export_bytes(as_bytes(rec)), "");
}

TEST(PcAnywhere, ExportWritesTheFlagOnlyWhenYes) {
    Settings s;
    s.area.local_code = "404-";
    FormatFixture f('A', format_line, s);
    // The highest count a byte can hold keeps the limit out of the way of both exports.
    f.header()[0] = std::byte{255};
    f.run().record_count = 1;
    // The number loses its trailing blanks before the area-code rules see it: 8 characters get the
    // local code.
    EXPECT_EQ(f.export_bytes(as_bytes(record_of("The Dungeon", 'N', "555-0100"))),
              appended("The Dungeon                    404-555-0100", 72));
    // This number fills its field and goes out unchanged, in spite of the local code.
    EXPECT_EQ(f.export_bytes(as_bytes(record_of("A Name Of Twenty Five Ch", 'Y', "1-800-555-1212-0000-1111-2222-33333"))),
              appended("A Name Of Twenty Five Ch       1-800-555-1212-0000-1111-2222-33333 Y", 72));

    // Without a G column the line ends at 66 and the Y is dropped.
    FormatFixture no_g('A', "|N30                           |#35", s);
    no_g.header()[0] = std::byte{1};
    no_g.run().record_count = 1;
    EXPECT_EQ(no_g.export_bytes(as_bytes(record_of("Night Owl BBS", 'Y', "404-555-1212"))),
              appended("Night Owl BBS                  404-555-1212", 66));
}

// Through the built program.

TEST(PcAnywhereFile, ExportReadsNoMoreRecordsThanTheHeaderCounts) {
    ScratchDir dir;
    dir.write("LIST.TXT", "|N30                           |#35\n");
    // Two records present, one counted; then a count larger than the records present.
    dir.write("DIALDIR.PRM", std::string("\x01\x80", 2) + record_of("Counted", 'N', "555-0001") +
                                 record_of("Not counted", 'N', "555-0002"));
    // The record past the count still figures in the message's 2 records, but not in its entries.
    Result r = run_ringup(dir, {"LIST.TXT", "/o:A", "/x"});
    EXPECT_EQ(r.err, banner() +
                         " PC Anywhere III 3.11 to BBS List Export\n"
                         "  1 entries out of 2 records appended.\n"
                         " Normal completion.\n");
    // The count byte C8 is 200, but the data ends first. The 13 characters behind the record are
    // too few for another 76 bytes and are not counted as a record.
    dir.write("DIALDIR.PRM", std::string("\xC8\x80", 2) + record_of("Only one", 'N', "555-0003") + "half a record");
    r = run_ringup(dir, {"LIST.TXT", "/o:A", "/x"});
    EXPECT_EQ(r.err, banner() +
                         " PC Anywhere III 3.11 to BBS List Export\n"
                         "  1 entries out of 1 records appended.\n"
                         " Normal completion.\n");
    // Both runs append to the same list, so the first run's line must still be there, ahead of the
    // second's.
    EXPECT_EQ(dir.read("LIST.TXT"), "|N30                           |#35\n" +
                                        appended("Counted                        555-0001", 66) +
                                        appended("Only one                       555-0003", 66));
}

}  // namespace
}  // namespace ringup::test
