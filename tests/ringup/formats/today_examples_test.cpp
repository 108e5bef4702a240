// The example directories of today's terminal programs in the repository (EtherTerm's and the
// Telnet BBS Guide's): exported into a BBS list, and that list through every other type and back
// into the example's own type. Each board keeps its name, address, port and kind wherever the other
// type can hold them.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "formats/dir_formats.hpp"
#include "support/columns.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

std::string example_file(std::string_view name) {
    std::ifstream f(std::string(RINGUP_EXAMPLES) + "/" + std::string(name), std::ios::binary);
    EXPECT_TRUE(f.good()) << "no examples/" << name;
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The heading the README gives for a list of today's boards.
const std::string heading =
    "Boards from a directory of today\n" +
    at_columns({{0, "|N30"}, {31, "|#40"}, {72, "|E9"}, {82, "|U8"}, {91, "|S11"}, {103, "|W40"}}) + "\n";
constexpr std::size_t name_column = 0, name_length = 30, number_column = 31, number_length = 40;

struct Listed {
    std::string name, number;
    bool operator==(const Listed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Listed& l) { return out << "[" << l.name << "] " << l.number; }

// A field of a UTF-8 line by its columns: every character of these lists takes one.
std::string field(const std::string& line, std::size_t column, std::size_t length) {
    std::size_t at = 0, columns = 0, begin = line.size();
    for (; at < line.size() && columns < column + length; ++at) {
        if ((static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) continue;
        if (columns == column) begin = at;
        ++columns;
    }
    while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
    std::string f = begin < at ? line.substr(begin, at - begin) : std::string();
    return f.substr(0, f.find_last_not_of(' ') + 1);
}

std::vector<Listed> listed_after_heading(const std::string& list) {
    std::vector<Listed> out;
    std::istringstream in(list.substr(heading.size()));
    for (std::string line; std::getline(in, line);)
        out.push_back({field(line, name_column, name_length), field(line, number_column, number_length)});
    return out;
}

// What a board of an example is, and what the types that cannot hold all of it make of it.
struct Board {
    std::string_view name, number;
    std::string_view written_by_etherterm;  // the name as EtherTerm's directory writes it
    // The # field after a DOS type, which keeps phone numbers and telnet boards, what a modem (or a
    // modem emulator) dials; empty for a board it leaves out.
    std::string_view after_dos;
    bool dial_up = false;
};

const Board etherterm_boards[] = {
    {"Cypress Creek Online", "cypress.example.org", "Cypress Creek Online", "cypress.example.org"},
    {"Gridlock Gazette", "grid.example.net:2323", "Gridlock Gazette", "grid.example.net:2323"},
    {"Dragon Keep", "ssh://dragon.example.org", "Dragon Keep", ""},
    {"Harbor Lights", "ssh://harbor.example.net:2222", "Harbor Lights", ""},
    {"Bits & Pieces", "bits.example.org:6400", "Bits and Pieces", "bits.example.org:6400"},
    {"Rock & Roll Relay", "rock.example.com", "Rock and Roll Relay", "rock.example.com"},
    {"Red Clay Archives", "192.0.2.44:6400", "Red Clay Archives", "192.0.2.44:6400"},
    {"Northern Star Node", "[2001:db8::4e]:2323", "Northern Star Node", "[2001:db8::4e]:2323"},
    // The scheme stays: without it, port 22 would say SSH.
    {"Odd Port Relay", "telnet://odd.example.org:22", "Odd Port Relay", "telnet://odd.example.org:22"},
    {"Lakeside Lounge", "lakeside.example.net", "Lakeside Lounge", "lakeside.example.net"},
};

const Board guide_boards[] = {
    {"Cypress Creek Online", "cypress.example.org", "Cypress Creek Online", "cypress.example.org"},
    {"Gridlock Gazette", "grid.example.net:2323", "Gridlock Gazette", "grid.example.net:2323"},
    {"Dragon Keep", "dragon.example.org", "Dragon Keep", "dragon.example.org"},
    {"Dragon Keep", "ssh://dragon.example.org", "Dragon Keep", ""},
    {"Harbor Lights", "harbor.example.net", "Harbor Lights", "harbor.example.net"},
    {"Harbor Lights", "ssh://harbor.example.net:2222", "Harbor Lights", ""},
    {"Bits, Bytes & Pieces", "bits.example.org:6400", "Bits, Bytes and Pieces", "bits.example.org:6400"},
    {"Peachtree Data Exchange", "peach.example.com", "Peachtree Data Exchange", "peach.example.com"},
    {"Peachtree Data Exchange", "404-555-0107", "Peachtree Data Exchange", "404-555-0107", true},
    {"Northern Star Node", "northstar.example.net:8023", "Northern Star Node", "northstar.example.net:8023"},
    {"Fjord Line BBS", "fjord.example.no", "Fjord Line BBS", "fjord.example.no"},
    {"Caf\u00e9 Chez Nous", "cafe.example.fr", "Caf\u00e9 Chez Nous", "cafe.example.fr"},
};

struct Example {
    char type;
    std::string_view file;
    std::span<const Board> boards;
    std::string export_messages;
};

const Example examples[] = {
    {'X', "dialdirectory.xml", etherterm_boards,
     " EtherTerm directory to BBS List Export\n"
     " Only a WARNING : Not a telnet or SSH board, entry left out : [Chat Central] IRC irc.example.org\n"
     " Only a WARNING : No address or number to dial, entry left out : [Quiet Hours BBS]\n"
     "  10 entries out of 12 records appended.\n"
     "  1 entries left out: not telnet or SSH boards.\n"
     "  1 entries left out: no address or number to dial.\n"},
    {'V', "bbslist.csv", guide_boards,
     " Telnet BBS Guide to BBS List Export\n"
     " Only a WARNING : Commas in an unquoted name, its fields joined : Bits, Bytes & Pieces\n"
     " Only a WARNING : Dial-up number not in the list's form, entry left out : [Fjord Line BBS] +47 55 55 01 00\n"
     "  1 ports that are not numbers read as empty.\n"
     "  12 entries out of 13 records appended.\n"
     "  1 entries left out: dial-up numbers not in the list's form.\n"},
};

const DirFormat& row_of(char type) { return dir_formats()[std::size_t(row_for_type_code(type))]; }

std::string exported_example(const Example& example) {
    ScratchDir dir;
    dir.write(row_of(example.type).file_name, example_file(example.file));
    dir.write("boards.txt", heading);
    const Result r = run_ringup(dir, {"boards.txt", std::string("/o:") + example.type, "/x"});
    EXPECT_EQ(r.err, banner() + example.export_messages + " Normal completion.\n");
    return dir.read("boards.txt");
}

TEST(TodayExamples, ExportedIntoAList) {
    for (const Example& example : examples) {
        SCOPED_TRACE(example.file);
        std::vector<Listed> expected;
        for (const Board& b : example.boards) expected.push_back({std::string(b.name), std::string(b.number)});
        EXPECT_EQ(listed_after_heading(exported_example(example)), expected);
    }
}

// The SyncTERM list keeps section names apart without regard to case: a name that comes again gets
// " (2)", " (3)" ...
std::vector<std::string> as_sections(const std::vector<std::string>& names) {
    std::map<std::string, int> seen;
    std::vector<std::string> out;
    for (const std::string& n : names) {
        std::string folded = n;
        for (char& c : folded) c = char(std::tolower(static_cast<unsigned char>(c)));
        const int count = ++seen[folded];
        out.push_back(count == 1 ? n : n + " (" + std::to_string(count) + ")");
    }
    return out;
}

// What comes back of an example's boards through `other` and the example's own type: the name in
// full, or at least its first 14 characters where a DOS type cuts it (`cut`).
struct Expected {
    Listed board;
    bool cut = false;
};

std::vector<Expected> expected_through(const DirFormat& other, const Example& example) {
    std::vector<std::string> names;
    std::vector<Expected> out;
    for (const Board& b : example.boards) {
        const bool etherterm_on_the_way = other.type_code == 'X' || example.type == 'X';
        if (b.dial_up && etherterm_on_the_way) continue;  // EtherTerm dials no modem
        std::string number(b.number);
        if (other.dos_type) {
            if (b.after_dos.empty()) continue;  // an SSH board: no DOS type holds one
            // Left out where the address does not fit the type's number field.
            const std::string dialed = number.substr(number.find("://") == std::string::npos ? 0 : number.find("://") + 3);
            if (dialed.size() > other.number_width) continue;
            number = b.after_dos;
        }
        names.emplace_back(etherterm_on_the_way ? b.written_by_etherterm : b.name);
        out.push_back({{"", number}, other.dos_type});
    }
    if (other.type_code == 'S') names = as_sections(names);
    for (std::size_t i = 0; i < out.size(); ++i) out[i].board.name = names[i];
    return out;
}

TEST(TodayExamples, ThroughEveryOtherTypeAndBack) {
    for (const Example& example : examples) {
        const std::string list = exported_example(example);
        const DirFormat& home = row_of(example.type);
        const std::string home_switch = std::string("/o:") + example.type;
        for (const DirFormat& other : dir_formats()) {
            if (other.type_code == example.type) continue;
            SCOPED_TRACE(std::string(example.file) + " through " + std::string(other.product_name));
            const std::string other_switch = std::string("/o:") + other.type_code;
            const std::vector<Expected> expected = expected_through(other, example);
            ScratchDir dir;
            dir.write("boards.txt", list);
            dir.write("through.txt", heading);
            dir.write("back.txt", heading);
            ASSERT_EQ(run_ringup(dir, {"boards.txt", other_switch}).status, 0);
            if (expected.empty()) {  // no address fits the type's number field
                EXPECT_FALSE(dir.has(other.file_name));
                continue;
            }
            ASSERT_EQ(run_ringup(dir, {"through.txt", other_switch, "/x"}).status, 0);
            ASSERT_EQ(run_ringup(dir, {"through.txt", home_switch}).status, 0);
            ASSERT_TRUE(dir.has(home.file_name));
            const Result r = run_ringup(dir, {"back.txt", home_switch, "/x"});
            ASSERT_EQ(r.status, 0) << r.err;

            const std::vector<Listed> back = listed_after_heading(dir.read("back.txt"));
            ASSERT_EQ(back.size(), expected.size());
            for (std::size_t i = 0; i < back.size(); ++i) {
                const Listed& want = expected[i].board;
                SCOPED_TRACE(testing::Message() << want);
                EXPECT_EQ(back[i].number, want.number);
                if (expected[i].cut) {
                    EXPECT_TRUE(want.name.starts_with(back[i].name)) << back[i].name;
                    EXPECT_GE(back[i].name.size(), std::min<std::size_t>(want.name.size(), 14));
                } else {
                    EXPECT_EQ(back[i].name, want.name);
                }
            }
        }
    }
}

}  // namespace
}  // namespace ringup::test
