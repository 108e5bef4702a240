// Mirror III, Adial, Commo, Ultiterm and Pilot: a list imported and exported again keeps every field
// that the directory type stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/columns.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

// Every field that one of the five types keeps; the values below fit the narrowest of their record fields.
struct Column {
    char letter;
    std::size_t column, width;
};
constexpr Column columns[] = {{'N', 0, 15},  {'#', 15, 14}, {'P', 30, 4},   {'E', 35, 2},   {'F', 39, 8},
                              {'D', 48, 8},  {'T', 57, 8},  {'C', 66, 5},   {'W', 72, 6},   {'I', 79, 20},
                              {'@', 100, 1}, {'Y', 104, 5}, {'H', 110, 8},  {'$', 119, 8}};

std::string make_format_line() {
    std::string line;
    for (const Column& c : columns)
        line = at_columns({{0, line}, {c.column, std::string("|") + c.letter + std::to_string(c.width)}});
    return line;
}
const std::string format_line = make_format_line();

std::string entry(std::initializer_list<std::pair<char, std::string_view>> fields) {
    std::string line;
    for (const auto& [letter, text] : fields)
        for (const Column& c : columns)
            if (c.letter == letter) line = at_columns({{0, line}, {c.column, text}});
    return line;
}

const std::vector<std::string> entries = {
    entry({{'N', "Night Owl BBS"}, {'#', "212-555-0199"}, {'P', "9 EK"}, {'E', "VT"}, {'F', "OWL"},
           {'D', "11/02/92"}, {'T', "21:30:00"}, {'C', "42"}, {'W', "Jane"}, {'I', "Sysop Jane Doe"}, {'@', "7"},
           {'Y', "HST"}, {'H', "01:30:00"}, {'$', "12:00:00"}}),
    entry({{'N', "The Dungeon"}, {'#', "404-555-0100"}, {'P', "1  X"}, {'E', "AN"}, {'F', "DUN"},
           {'D', "01/15/93"}, {'T', "08:05:00"}, {'C', "7"}, {'W', "Bob"}, {'I', "Games and files"}, {'@', "3"},
           {'Y', "V32"}, {'H', "00:45:00"}, {'$', "00:30:00"}}),
    entry({{'N', "Harbor Lights"}, {'#', "555-0123"}, {'P', "2  Z"}, {'E', "AN"}, {'F', "HL"}, {'D', "12/31/99"},
           {'T', "23:59:59"}, {'C', "1234"}, {'W', "Sam"}, {'I', "Ham radio"}, {'@', "0"}, {'Y', "PEP"},
           {'H', "10:00:00"}, {'$', "99:99:99"}}),
};

// A field as a type keeps it: its first `kept` characters, blanks at either end not counted (numbers
// come back right-aligned).
struct Kept {
    char letter;
    std::size_t kept;
};

std::string field(std::string_view line, char letter, std::size_t kept) {
    for (const Column& c : columns) {
        if (c.letter != letter) continue;
        std::string text(line.size() > c.column ? line.substr(c.column, std::min(c.width, kept)) : "");
        const std::size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos) return "";
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }
    return "?";
}

struct Type {
    const char* code;
    const char* file;
    std::vector<Kept> kept;
};

const Type types[] = {
    // Speed digit and parity only: no protocol.
    {"/o:O", "DIALDIR.DAT",
     {{'N', 15}, {'#', 14}, {'P', 3}, {'E', 2}, {'F', 8}, {'D', 8}, {'T', 8}, {'C', 5}, {'I', 20}, {'H', 8}, {'$', 8}}},
    // The date as month and day.
    {"/o:D", "BBS.DAT", {{'N', 15}, {'#', 14}, {'D', 5}, {'Y', 5}, {'F', 8}, {'W', 6}}},
    {"/o:F", "COMMO.FON", {{'N', 15}, {'#', 14}, {'W', 6}, {'F', 3}, {'D', 8}}},
    {"/o:L", "ULTITERM.NUM", {{'N', 15}, {'#', 14}, {'W', 6}, {'P', 4}, {'E', 2}, {'F', 8}, {'D', 8}, {'C', 5}}},
    {"/o:E", "PILOT.DAT", {{'N', 15}, {'#', 14}, {'F', 8}, {'@', 1}, {'P', 3}}},
};

TEST(RoundTripGroup8, EveryStoredFieldComesBack) {
    std::string list = "Boards\n" + format_line + "\n";
    for (const std::string& e : entries) list += e + "\n";
    for (const Type& t : types) {
        SCOPED_TRACE(t.code);
        ScratchDir dir;
        dir.write("LIST.TXT", list);
        ASSERT_EQ(run_ringup(dir, {"LIST.TXT", t.code, "/k"}).status, 0);
        ASSERT_TRUE(dir.has(t.file));
        const Result r = run_ringup(dir, {"LIST.TXT", t.code, "/x"});
        ASSERT_EQ(r.status, 0) << r.err;

        const std::string after = dir.read("LIST.TXT");
        ASSERT_EQ(after.substr(0, list.size()), list);
        std::vector<std::string> lines;
        for (std::size_t at = list.size(), end; at < after.size(); at = end + 1) {
            end = after.find('\n', at);
            if (end == std::string::npos) end = after.size();
            lines.push_back(after.substr(at, end - at));
        }
        ASSERT_EQ(lines.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(entries[i]);
            for (const Kept& k : t.kept) {
                SCOPED_TRACE(k.letter);
                EXPECT_EQ(field(lines[i], k.letter, k.kept), field(entries[i], k.letter, k.kept));
            }
        }
    }
}

// A directory file of any bytes gives a line per record or none: never a read outside the record or
// the header, never a zero byte in the list.
TEST(Group8Files, ExportOfFilesOfAnyBytes) {
    constexpr struct {
        const char* code;
        std::string_view product, file;
        std::size_t header, record;
        std::size_t lines[5];  // for files all of zero bytes, of 0xFF, of "-", of blanks, of "7"
    } kinds[] = {
        {"/o:O", "Mirror III 1.01", "DIALDIR.DAT", 0, 240, {3, 3, 3, 0, 3}},
        {"/o:D", "Adial 2.0", "BBS.DAT", 3, 74, {0, 0, 0, 0, 3}},  // only digits in the header count
        {"/o:F", "Commo 5.0", "COMMO.FON", 0, 82, {3, 3, 3, 0, 3}},
        {"/o:L", "Ultiterm 2.0", "ULTITERM.NUM", 0, 130, {0, 3, 3, 0, 3}},  // bit 10 of 0x2D2D is set, of 0x2020 not
        {"/o:E", "Pilot 2.0", "PILOT.DAT", 2, 55, {0, 3, 3, 3, 3}},  // a count of 0 admits no record
    };
    constexpr char patterns[] = {'\0', '\xFF', '-', ' ', '7'};
    for (const auto& k : kinds) {
        for (std::size_t p = 0; p < std::size(patterns); ++p) {
            SCOPED_TRACE(std::string(k.code) + " pattern " + std::to_string(p));
            ScratchDir dir;
            const std::string list = format_line + "\n";
            dir.write("LIST.TXT", list);
            // Three records and half of a fourth.
            dir.write(k.file, std::string(k.header + 3 * k.record + k.record / 2, patterns[p]));
            const Result r = run_ringup(dir, {"LIST.TXT", k.code, "/x"});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, banner() + " " + std::string(k.product) + " to BBS List Export\n  " +
                                 std::to_string(k.lines[p]) + " entries out of 3 records appended.\n" +
                                 " Normal completion.\n");
            const std::string after = dir.read("LIST.TXT");
            EXPECT_EQ(std::size_t(std::count(after.begin(), after.end(), '\n')), 1 + k.lines[p]);
            EXPECT_EQ(after.find('\0'), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace ringup::test
