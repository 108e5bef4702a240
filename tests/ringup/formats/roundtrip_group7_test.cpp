// A list converted into each of these directory types and back keeps every field the type stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch.hpp"

namespace ringup::test {
namespace {

constexpr std::string_view format_line =
    "|N20                 |#15            |P4  |E2 |F8      |W16             |C5   |G1 |D8      |T8";

// Texts that fill their fields, numbers with and without area code, every speed and protocol the
// types share, both parities, the emulations with a code of their own.
constexpr std::string_view entries[] = {
    "Night Owl BBS        404-555-1212    9 EK VT  NIGHT.SC Sysop Jane       123   Y   11/02/92 13:45:00",
    "The Dungeon          555-0100        2  Z AN  DUNGEON  Open all night   7         10/31/91 23:59:59",
    "Harbor Lights        1-212-555-0199  1  Y TT  HARBOR   Sixteen chars ok 12345 Y   01/01/93 00:00:01",
    "Twenty Chars Exactly 212-555-0123    3 EX VT  X        W                0         12/25/92 08:30:00",
    "Modem Pool           555-0199        4  K AN  POOL.SCR Dial late        42    Y   06/15/92 21:00:00",
};

// The columns of the format line above.
constexpr struct {
    char letter;
    std::size_t column, length;
} fields[] = {
    {'N', 0, 20}, {'#', 21, 15}, {'P', 37, 4}, {'E', 42, 2}, {'F', 46, 8},
    {'W', 55, 16}, {'C', 72, 5}, {'G', 78, 1}, {'D', 82, 8}, {'T', 91, 8},
};

std::string field_of(std::string_view line, char letter) {
    for (const auto& f : fields)
        if (f.letter == letter) return std::string(line.substr(std::min(f.column, line.size()), f.length));
    ADD_FAILURE() << "no column for " << letter;
    return {};
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

TEST(RoundTripGroup7, StoredFieldsComeBackUnchanged) {
    constexpr struct {
        char type;
        std::string_view stored;  // the field letters this type keeps
    } types[] = {
        {'Y', "N#W"}, {'A', "N#G"}, {'U', "N#PEFWC"}, {'I', "N#PEFDT"}, {'K', "N#PFDT"},
    };
    std::string list = std::string(format_line) + "\n";
    for (std::string_view e : entries) list += std::string(e) + "\n";

    for (const auto& t : types) {
        SCOPED_TRACE(t.type);
        const std::string type_switch = std::string("/o:") + t.type;
        ScratchDir dir;
        dir.write("LIST.TXT", list);
        Result r = run_ringup(dir, {"LIST.TXT", type_switch, "/k"});
        ASSERT_EQ(r.status, 0) << r.err;
        dir.write("BACK.TXT", std::string(format_line) + "\n");
        r = run_ringup(dir, {"BACK.TXT", type_switch, "/x"});
        ASSERT_EQ(r.status, 0) << r.err;

        const std::vector<std::string> back = lines_of(dir.read("BACK.TXT"));
        ASSERT_EQ(back.size(), 1 + std::size(entries));
        for (std::size_t i = 0; i < std::size(entries); ++i) {
            SCOPED_TRACE(entries[i]);
            for (char letter : t.stored) {
                SCOPED_TRACE(letter);
                EXPECT_EQ(field_of(back[i + 1], letter), field_of(entries[i], letter));
            }
        }
    }
}

// A directory file of any bytes gives a line per record or none, never a read outside the record or a
// zero byte in the list.
TEST(Group7Files, ExportOfFilesOfAnyBytes) {
    constexpr struct {
        char type;
        std::string_view product, file;
        std::size_t header, record;
        int lines[4];  // for records all of zero bytes, of 0xFF, of "-", of blanks
    } types[] = {
        {'Y', "Carbon Copy Plus 4.01", "CC30.CFG", 3008, 72, {0, 3, 3, 3}},
        {'A', "PC Anywhere III 3.11", "DIALDIR.PRM", 2, 76, {0, 3, 3, 3}},  // the header's count is the byte too
        {'U', "Unicom 3.0", "UNICOM.DIR", 0, 172, {3, 3, 3, 0}},
        {'I', "Pibterm 4.1", "PIBTERM.FON", 0, 81, {3, 3, 0, 3}},
        {'K', "K9 Express 8.8", "K9X.P", 0, 81, {3, 3, 0, 3}},
    };
    constexpr char patterns[] = {'\0', '\xFF', '-', ' '};
    for (const auto& t : types) {
        for (std::size_t p = 0; p < std::size(patterns); ++p) {
            SCOPED_TRACE(std::string(1, t.type) + " pattern " + std::to_string(p));
            ScratchDir dir;
            dir.write("LIST.TXT", std::string(format_line) + "\n");
            // Three records and a piece of a fourth.
            dir.write(t.file, std::string(t.header + 3 * t.record + t.record / 2, patterns[p]));
            const Result r = run_ringup(dir, {"LIST.TXT", std::string("/o:") + t.type, "/x"});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, banner() + " " + std::string(t.product) + " to BBS List Export\n  " +
                                 std::to_string(t.lines[p]) +
                                 " entries out of 3 records appended.\n Normal completion.\n");
            const std::string list = dir.read("LIST.TXT");
            EXPECT_EQ(lines_of(list).size(), 1u + t.lines[p]);
            EXPECT_EQ(list.find('\0'), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace ringup::test
