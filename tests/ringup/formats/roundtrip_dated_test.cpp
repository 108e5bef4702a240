// Telix, both Qmodem types and Telemate: a list imported and exported again gives back every field
// the type stores, unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/columns.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

// A line as wide as the format line, so that the exported line, which never ends before the format
// line's last column, can be compared with it as it stands.
std::string padded(std::string line, std::size_t width) {
    // The resize would also cut a longer line without a word, so an entry's last text must fit its
    // field.
    line.resize(width, ' ');
    return line;
}

// One directory type's case. `type` completes the /o: switch, `directory` is the file the import
// must leave behind, and `entries` are whole lines without their line end.
struct RoundTrip {
    const char* type;
    const char* directory;
    // For the import only; the export below has a fixed set of its own.
    std::vector<std::string> switches;
    std::string format;
    std::vector<std::string> entries;
};

std::vector<RoundTrip> round_trips() {
    // The number after each letter is the field's width: |N25 at column 0 covers 0 to 24, so |#14
    // can start at 25 with no gap.
    const std::string telix = at_columns(
        {{0, "|N25"}, {25, "|#14"}, {40, "|P4"}, {45, "|F12"}, {58, "|D8"}, {67, "|C5"}, {73, "|W14"}});
    const auto telix_entry = [](const char* n, const char* p, const char* codes, const char* f, const char* d,
                                const char* c, const char* w) {
        // The columns repeat those of the format line and must move with them. 87 is where the
        // last field ends: 73 + 14.
        return padded(at_columns({{0, n}, {25, p}, {40, codes}, {45, f}, {58, d}, {67, c}, {73, w}}), 87);
    };
    const std::string qmodem = at_columns(
        {{0, "|N27"}, {27, "|#14"}, {42, "|P4"}, {47, "|F12"}, {60, "|D9"}, {70, "|C8"}, {79, "|W14"}});
    // D is nine wide here, so a date of eight characters carries a leading blank, while 06/28/179
    // fills the field.
    const auto qmodem_entry = [](const char* n, const char* p, const char* codes, const char* f, const char* d,
                                 const char* c, const char* w) {
        return padded(at_columns({{0, n}, {27, p}, {42, codes}, {47, f}, {60, d}, {70, c}, {79, w}}), 93);
    };
    // A mark can be wider than its field: |@1 takes columns 72 to 74 for one character, which is
    // why C starts only at 76.
    const std::string telemate =
        at_columns({{0, "|N30"}, {30, "|#14"}, {45, "|P4"}, {50, "|E2"}, {54, "|F8"}, {63, "|G8"}, {72, "|@1"},
                    {76, "|C6"}, {83, "|D8"}, {92, "|W15"}, {108, "|I30"}});
    // Filled by position, so the texts below must keep this order; `at` holds the @ field.
    struct TelemateFields {
        const char *n, *p, *codes, *e, *f, *g, *at, *c, *d, *w, *i;
    };
    const auto telemate_entry = [](const TelemateFields& t) {
        return padded(at_columns({{0, t.n}, {30, t.p}, {45, t.codes}, {50, t.e}, {54, t.f}, {63, t.g}, {72, t.at},
                                  {76, t.c}, {83, t.d}, {92, t.w}, {108, t.i}}),
                      138);
    };
    // Lines are compared byte for byte, so numbers stand right-aligned as they come back, such as
    // 42 in a C field of five as three blanks and 42. Q and 4 share a format line but differ in F:
    // names of up to eight characters against twelve with the extension.
    return {
        {"T", "TELIX.FON", {"/l:404", "/a:1-", "/k", "/m:d"}, telix,
         {telix_entry("Alpha Centauri BBS", "404-555-1212", "9 EX", "ALPHA.SLT", "11/02/92", "   42", "Sysop Joe"),
          telix_entry("Twenty-five characters ok", "212-555-0100", "A  Z", "ABCDEFGH.SLT", "12/25/91", "32767",
                      "Fourteen chars"),
          telix_entry("Gamma", "770-555-0199", "D EY", "", "01/01/00", "    0", ""),
          telix_entry("Delta", "404-555-0123", "3  K", "D", "  /  /", " 9999", "x")}},
        {"Q", "QMODEM.FON", {"/l:404", "/a:1-", "/k", "/m:d"}, qmodem,
         {qmodem_entry("Alpha Centauri BBS", "404-555-1212", "9 EX", "ALPHA", " 11/02/92", "      42", "Sysop Joe"),
          qmodem_entry("Twenty-seven characters, ok", "212-555-0100", "A  Z", "ABCDEFGH", " 12/25/91", "  123456",
                       "Fourteen chars"),
          qmodem_entry("Gamma", "770-555-0199", "D EY", "", "06/28/179", "99999999", ""),
          qmodem_entry("Delta", "404-555-0123", "4  G", "", " 09/19/89", "       0", "")}},
        {"4", "QMODEM.FON", {"/l:404", "/a:1-", "/k", "/m:d"}, qmodem,
         {qmodem_entry("Alpha Centauri BBS", "404-555-1212", "9 EX", "ALPHA.SLT", " 11/02/92", "      42", "Sysop Joe"),
          qmodem_entry("Twenty-seven characters, ok", "212-555-0100", "A  Z", "ABCDEFGH.SCR", " 12/25/91",
                       "  123456", "Fourteen chars"),
          qmodem_entry("Gamma", "770-555-0199", "D EY", "", "01/10/100", "       7", "")}},
        {"M", "TM.FON", {"/l:404", "/a:1-", "/m:c"}, telemate,
         {telemate_entry({"Alpha Centauri BBS", "404-555-1212", "9 EX", "VT", "ALPHA", "GROUP1", "5", "    42",
                          "11-02-92", "Sysop Joe", "first memo"}),
          telemate_entry({"Thirty characters exactly, ok.", "212-555-0100", "B  Z", "TT", "ABCDEFGH", "GROUPNAM", "0",
                          "999999", "..-..-..", "Fifteen chars!!", "thirty characters of memo text"}),
          telemate_entry({"Gamma", "770-555-0199", "C EG", "AN", "", "", "X", "     0", "01-01-93", "", ""})}},
    };
}

TEST(DatedRoundTrip, EachTypeGivesBackTheFieldsItStores) {
    for (const RoundTrip& t : round_trips()) {
        SCOPED_TRACE(t.type);
        // A fresh directory for each type: Q and 4 both use QMODEM.FON, and one must not find the
        // other's file.
        ScratchDir dir;
        // DOS line ends: the exported lines must end as the format line does.
        std::string list = "A list of boards\r\n" + t.format + "\r\n";
        for (const std::string& e : t.entries) list += e + "\r\n";
        dir.write("LIST.TXT", list);

        std::vector<std::string> args{"LIST.TXT", std::string("/o:") + t.type};
        args.insert(args.end(), t.switches.begin(), t.switches.end());
        const Result import = run_ringup(dir, args);
        // A failed ASSERT ends the whole test, so the types after this one are not run.
        ASSERT_EQ(import.status, 0) << import.err;
        ASSERT_TRUE(dir.has(t.directory));

        // With /x the same list is the target, and its format line lays out the appended entries.
        // The area code switches are repeated so that 404 numbers come back in full.
        const Result export_run = run_ringup(dir, {"LIST.TXT", std::string("/o:") + t.type, "/x", "/l:404", "/a:1-"});
        ASSERT_EQ(export_run.status, 0) << export_run.err;
        // The list stays as it was and its entries follow a second time: for T, two heading lines,
        // four entries and the same four again. Comparing the whole file also catches a stray line
        // from an unused record.
        std::string expected = list;
        for (const std::string& e : t.entries) expected += e + "\r\n";
        EXPECT_EQ(dir.read("LIST.TXT"), expected);
    }
}

}  // namespace
}  // namespace ringup::test
