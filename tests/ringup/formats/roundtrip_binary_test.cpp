// A list converted into GT-Power, PC-Talk4, Rcomm, Boyan and both Procomm Plus directories and back
// keeps every field the type stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/columns.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

// Every field any of these types stores, at its column, each wide enough for all of them.
constexpr struct {
    char letter;
    std::size_t column, length;
} fields[] = {
    {'N', 0, 24},   {'#', 25, 16},  {'P', 42, 4},   {'E', 47, 2},   {'F', 51, 8},   {'D', 60, 8},   {'T', 69, 5},
    {'W', 75, 11},  {'O', 87, 11},  {'C', 99, 5},   {'M', 105, 5},  {'H', 111, 5},  {'R', 117, 10}, {'X', 128, 10},
    {'I', 139, 32}, {'Y', 172, 7},  {'G', 180, 9},  {'(', 190, 9},  {'@', 200, 1},
};

std::string format_line() {
    std::string line;
    for (const auto& f : fields)
        line = at_columns({{0, line}, {f.column, "|" + std::string(1, f.letter) + std::to_string(f.length)}});
    return line;
}

// One entry's texts, in the order of `fields`. Numbers stand right-aligned, as export writes them;
// the P field in the form export writes it. Texts that fill a field: the name of 24, the script of 8.
using Entry = std::array<std::string_view, std::size(fields)>;
constexpr Entry entries[] = {
    {"Night Owl BBS", "404-555-1212", "9 EZ", "VT", "NIGHT.SC", "11/02/92", "18:30", "Sysop Jane", "Jane Doe",
     " 1234", "   42", "    7", "    123456", "         9", "Files, mail and games", "Net 1", "YES", "LOGIN", "5"},
    {"Twenty-four characters!!", "555-0100", "2  X", "AN", "DUNGEON", "10/31/91", "23:59", "Open late", "Bob",
     "    0", "    1", "   12", "         0", "2000000000", "A text of exactly thirty-two ch.", "Seven c", "NINECHARS",
     "ABCDEFGHI", "0"},
    {"Harbor Lights", "1-212-555-0199", "1  Y", "TT", "HARBOR", "01/01/93", "00:01", "Eleven char", "Eleven char",
     "12345", "  999", "  300", "2147483647", "      1000", "Ships", "Sevench", "G", "X", "8"},
    {"Modem Pool", "555-0199", "4 EK", "AN", "POOL.SCR", "06/15/92", "21:00", "W", "O", "   42", "    0",
     "    0", "        42", "        42", "I", "Y", "NO", "PAREN", "3"},
    {"Low Speed", "212-555-0123", "3  T", "VT", "X", "12/25/92", "08:30", "Slow lines", "Sam", "    7", "    7",
     "    7", "         7", "         7", "Three hundred baud only", "300", "LOW", "SLOW", "1"},
};

std::string line_of(const Entry& e) {
    std::string line;
    for (std::size_t i = 0; i < std::size(fields); ++i) line = at_columns({{0, line}, {fields[i].column, e[i]}});
    return line;
}

// A field of a line, blanks where the line is shorter; 'p' is the P field without its protocol column.
std::string field_of(std::string_view line, char letter) {
    const char wanted = letter == 'p' ? 'P' : letter;
    for (const auto& f : fields) {
        if (f.letter != wanted) continue;
        const std::size_t length = letter == 'p' ? 3 : f.length;
        std::string text(line.substr(std::min(f.column, line.size()), length));
        return text + std::string(length - text.size(), ' ');
    }
    ADD_FAILURE() << "no column for " << letter;
    return {};
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(RoundTripBinary, StoredFieldsComeBackUnchanged) {
    constexpr struct {
        char type;
        std::string_view product;
        int records;
        std::string_view stored;  // the field letters this type keeps
    } types[] = {
        {'G', "GT-Power 17.00", 6, "N#PFDTWOCMHRXIY("},
        {'C', "PC-Talk4 1.39", 15, "N#p"},
        {'R', "Rcomm 2.1", 15, "N#p"},
        {'B', "Boyan 5.0", 200, "N#PFE"},  // its date keeps only five characters
        {'+', "Procomm + 1.1", 200, "N#PEFDC"},
        {'2', "Procomm + 2.0", 200, "N#PEFDCWG(@"},
    };
    std::string list = "Round trip\n" + format_line() + "\n";
    for (const Entry& e : entries) list += line_of(e) + "\n";

    for (const auto& t : types) {
        SCOPED_TRACE(t.type);
        const std::string type_switch = std::string("/o:") + t.type;
        ScratchDir dir;
        dir.write("LIST.TXT", list);
        Result r = run_ringup(dir, {"LIST.TXT", type_switch, "/k"});
        ASSERT_EQ(r.status, 0) << r.err;
        dir.write("BACK.TXT", format_line() + "\n");
        r = run_ringup(dir, {"BACK.TXT", type_switch, "/x"});
        EXPECT_EQ(r.err, banner() + " " + std::string(t.product) + " to BBS List Export\n  5 entries out of " +
                             std::to_string(t.records) + " records appended.\n Normal completion.\n");

        const std::vector<std::string> back = lines_of(dir.read("BACK.TXT"));
        ASSERT_EQ(back.size(), 1 + std::size(entries));
        for (std::size_t i = 0; i < std::size(entries); ++i) {
            const std::string original = line_of(entries[i]);
            SCOPED_TRACE(original);
            for (const char letter : t.stored) {
                SCOPED_TRACE(letter);
                EXPECT_EQ(field_of(back[i + 1], letter), field_of(original, letter));
            }
        }
    }
}

// A directory file of any bytes gives a line per record or none, never a read outside the record or a
// zero byte in the list.
TEST(RoundTripBinary, ExportOfFilesOfAnyBytes) {
    constexpr struct {
        char type;
        std::string_view product, file;
        std::size_t header, record;
        int lines[4];  // for records all of zero bytes, of 0xFF, of "-", of blanks
    } types[] = {
        {'G', "GT-Power 17.00", "GT.DIR", 128, 288, {0, 3, 3, 3}},
        {'C', "PC-Talk4 1.39", "PC-TALK4.DIR", 512, 128, {3, 3, 3, 0}},
        {'R', "Rcomm 2.1", "PC-TALK.DIR", 512, 128, {3, 3, 3, 0}},
        {'B', "Boyan 5.0", "BOYAN.FON", 0, 70, {0, 3, 3, 3}},
        {'+', "Procomm + 1.1", "PCPLUS.DIR", 250, 74, {3, 3, 3, 0}},
        {'2', "Procomm + 2.0", "PCPLUS.DIR", 250, 114, {3, 3, 3, 0}},
    };
    constexpr char patterns[] = {'\0', '\xFF', '-', ' '};
    for (const auto& t : types) {
        for (std::size_t p = 0; p < std::size(patterns); ++p) {
            SCOPED_TRACE(std::string(1, t.type) + " pattern " + std::to_string(p));
            ScratchDir dir;
            dir.write("LIST.TXT", format_line() + "\n");
            // Three records and a piece of a fourth.
            dir.write(t.file, std::string(t.header + 3 * t.record + t.record / 2, patterns[p]));
            const Result r = run_ringup(dir, {"LIST.TXT", std::string("/o:") + t.type, "/x"});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, banner() + " " + std::string(t.product) + " to BBS List Export\n  " +
                                 std::to_string(t.lines[p]) +
                                 " entries out of 3 records appended.\n Normal completion.\n");
            const std::string list = dir.read("LIST.TXT");
            EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 1 + t.lines[p]);
            EXPECT_EQ(list.find('\0'), std::string::npos);
        }
    }
}

// /m:, /p:, /k and /b: through the program: the bytes they set in the first entry and in the record
// after it (a blank, filler or closing record).
TEST(RoundTripBinary, SwitchesReachTheRecords) {
    using namespace std::string_literals;
    struct Check {
        std::size_t offset;
        std::string bytes;
    };
    const struct {
        char type;
        std::string_view file;
        std::vector<std::string> args;
        std::vector<Check> checks;
    } cases[] = {
        {'G',
         "GT.DIR",
         {"/m:d", "/p:k", "/k"},
         {{128 + 130, "\x00\x2D"s}, {128 + 137, "C"}, {128 + 115, "11/02/92\0"s}}},
        {'G',
         "GT.DIR",
         {"/b:a"},
         {{128 + 130, "\x00\x4B"s}, {128 + 137, "H"}, {128 + 115, "\0"s}, {416 + 130, "\x00\x4B"s}}},
        {'C', "PC-TALK4.DIR", {"/m:d", "/p:k", "/k"}, {{512 + 62, "9600"}, {640 + 62, "2400"}}},
        {'R', "PC-TALK.DIR", {"/b:a"}, {{512 + 62, "9600"}, {640 + 62, "9600"}}},
        {'B', "BOYAN.FON", {"/m:d", "/p:k", "/k"}, {{57, "\x08"}, {60, "11/02K"}, {127, "\x01"}, {135, " "}}},
        {'B', "BOYAN.FON", {"/b:a"}, {{57, "\x05"}, {60, "\xFA\xFA\xFA\xFA\xFAZ"}, {127, "\x01"}}},
        {'+',
         "PCPLUS.DIR",
         {"/m:d", "/p:k", "/k"},
         {{250 + 46, "\x00\x2D"s}, {250 + 61, "11/02/92\0"s}, {250 + 72, "\x06"}, {324 + 72, "\x06"}}},
        {'+',
         "PCPLUS.DIR",
         {"/b:a"},
         {{250 + 46, "\x00\x4B"s}, {250 + 61, "        \0"s}, {250 + 72, "\x0E"}, {324 + 46, "\x00\x4B"s}}},
        {'2',
         "PCPLUS.DIR",
         {"/m:d", "/p:k", "/k"},
         {{250 + 46, "\x08\x00"s}, {250 + 61, "11/02/92\0"s}, {250 + 72, "\x06"}, {364 + 72, "\x06"}}},
        {'2', "PCPLUS.DIR", {"/b:a"}, {{250 + 46, "\x05\x00"s}, {250 + 72, "\x11"}, {364 + 46, "\x05\x00"s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " " + c.args.front());
        ScratchDir dir;
        Entry e{};
        e[0] = "Switch BBS";
        e[1] = "555-1212";
        e[2] = "D";  // the fastest speed, no protocol letter
        e[5] = "11/02/92";
        dir.write("LIST.TXT", format_line() + "\n" + line_of(e) + "\n");
        std::vector<std::string> args{"LIST.TXT", std::string("/o:") + c.type};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = run_ringup(dir, args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string file = dir.read(c.file);
        for (const Check& check : c.checks) {
            SCOPED_TRACE(check.offset);
            ASSERT_LE(check.offset + check.bytes.size(), file.size());
            EXPECT_EQ(file.substr(check.offset, check.bytes.size()), check.bytes);
        }
    }
}

}  // namespace
}  // namespace ringup::test
