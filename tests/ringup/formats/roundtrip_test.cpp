// Every directory type, through the program: a list imported and exported again gives back the fields the
// type stores (blank where they held the type's own default), a directory file of any bytes exports
// without harm, and the switches reach the records.
// The tests walk the type table: a row with an entry in `types` below is held to it, any other row to
// the default entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/dir_formats.hpp"
#include "support/columns.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

using namespace std::string_literals;

struct Column {
    char letter;
    std::size_t column, width;
};

// A list to import: a title line (passed over), the format line its columns make, entries of texts in
// column order.
struct Sample {
    std::vector<Column> columns;
    std::vector<std::vector<std::string_view>> entries;
    std::string_view eol = "\n";

    std::string format_line() const {
        std::string line;
        for (const Column& c : columns)
            line = at_columns({{0, line}, {c.column, "|" + std::string(1, c.letter) + std::to_string(c.width)}});
        return line;
    }
    // Where the last field ends: an exported line is never shorter.
    std::size_t width() const { return columns.back().column + columns.back().width; }

    std::string line_of(const std::vector<std::string_view>& texts) const {
        std::string line;
        for (std::size_t i = 0; i < texts.size(); ++i) line = at_columns({{0, line}, {columns[i].column, texts[i]}});
        return line;
    }
    std::string line_of(std::initializer_list<std::pair<char, std::string_view>> texts) const {
        std::string line;
        for (const auto& [letter, text] : texts) line = at_columns({{0, line}, {column(letter).column, text}});
        return line;
    }
    std::string list() const {
        std::string text = "Boards to call" + std::string(eol) + format_line() + std::string(eol);
        for (const auto& e : entries) text += line_of(e) + std::string(eol);
        return text;
    }

    const Column& column(char letter) const {
        const auto c =
            std::find_if(columns.begin(), columns.end(), [&](const Column& c) { return c.letter == letter; });
        if (c == columns.end()) throw std::logic_error("no column for " + std::string(1, letter));
        return *c;
    }
};

// Every field any of the binary types stores, each wide enough for all of them. Numbers stand
// right-aligned, as export writes them; the P field in the form export writes it. Texts that fill a
// field: the name of 24, the script of 8.
const Sample wide{
    {{'N', 0, 24}, {'#', 25, 16}, {'P', 42, 4}, {'E', 47, 2}, {'F', 51, 8}, {'D', 60, 8}, {'T', 69, 5},
     {'W', 75, 11}, {'O', 87, 11}, {'C', 99, 5}, {'M', 105, 5}, {'H', 111, 5}, {'R', 117, 10}, {'X', 128, 10},
     {'I', 139, 32}, {'Y', 172, 7}, {'G', 180, 9}, {'(', 190, 9}, {'@', 200, 1}},
    {
        {"Night Owl BBS", "404-555-1212", "9 EZ", "VT", "NIGHT.SC", "11/02/92", "18:30", "Sysop Jane", "Jane Doe",
         " 1234", "   42", "    7", "    123456", "         9", "Files, mail and games", "Net 1", "YES", "LOGIN", "5"},
        {"Twenty-four characters!!", "555-0100", "2  X", "AN", "DUNGEON", "10/31/91", "23:59", "Open late", "Bob",
         "    0", "    1", "   12", "         0", "2000000000", "A text of exactly thirty-two ch.", "Seven c",
         "NINECHARS", "ABCDEFGHI", "0"},
        {"Harbor Lights", "1-212-555-0199", "1  Y", "TT", "HARBOR", "01/01/93", "00:01", "Eleven char", "Eleven char",
         "12345", "  999", "  300", "2147483647", "      1000", "Ships", "Sevench", "G", "X", "8"},
        {"Modem Pool", "555-0199", "4 EK", "AN", "POOL.SCR", "06/15/92", "21:00", "W", "O", "   42", "    0", "    0",
         "        42", "        42", "I", "Y", "NO", "PAREN", "3"},
        {"Low Speed", "212-555-0123", "3  T", "VT", "X", "12/25/92", "08:30", "Slow lines", "Sam", "    7", "    7",
         "    7", "         7", "         7", "Three hundred baud only", "300", "LOW", "SLOW", "1"},
    }};

// Times with seconds. Texts that fill their fields, numbers with and without area code, every speed and
// protocol the types share, both parities, the emulations with a code of their own.
const Sample timed{
    {{'N', 0, 20}, {'#', 21, 15}, {'P', 37, 4}, {'E', 42, 2}, {'F', 46, 8}, {'W', 55, 16}, {'C', 72, 5},
     {'G', 78, 1}, {'D', 82, 8}, {'T', 91, 8}},
    {
        {"Night Owl BBS", "404-555-1212", "9 EK", "VT", "NIGHT.SC", "Sysop Jane", "123", "Y", "11/02/92", "13:45:00"},
        {"The Dungeon", "555-0100", "2  Z", "AN", "DUNGEON", "Open all night", "7", "", "10/31/91", "23:59:59"},
        {"Harbor Lights", "1-212-555-0199", "1  Y", "TT", "HARBOR", "Sixteen chars ok", "12345", "Y", "01/01/93",
         "00:00:01"},
        {"Twenty Chars Exactly", "212-555-0123", "3 EX", "VT", "X", "W", "0", "", "12/25/92", "08:30:00"},
        {"Modem Pool", "555-0199", "4  K", "AN", "POOL.SCR", "Dial late", "42", "Y", "06/15/92", "21:00:00"},
    }};

// Values that fit the narrowest record fields of the types that use it; numbers right-aligned, as export
// writes them.
const Sample narrow{
    {{'N', 0, 15}, {'#', 15, 14}, {'P', 30, 4}, {'E', 35, 2}, {'F', 39, 8}, {'D', 48, 8}, {'T', 57, 8},
     {'C', 66, 5}, {'W', 72, 6}, {'I', 79, 20}, {'@', 100, 1}, {'Y', 104, 5}, {'H', 110, 8}, {'$', 119, 8}},
    {
        {"Night Owl BBS", "212-555-0199", "9 EK", "VT", "OWL", "11/02/92", "21:30:00", "   42", "Jane",
         "Sysop Jane Doe", "7", "HST", "01:30:00", "12:00:00"},
        {"The Dungeon", "404-555-0100", "1  X", "AN", "DUN", "01/15/93", "08:05:00", "    7", "Bob",
         "Games and files", "3", "V32", "00:45:00", "00:30:00"},
        {"Harbor Lights", "555-0123", "2  Z", "AN", "HL", "12/31/99", "23:59:59", " 1234", "Sam", "Ham radio", "0",
         "PEP", "10:00:00", "99:99:99"},
    }};

// The dated types each with a list of their own widths, in DOS line ends: the exported lines must end as
// the format line does.
const Sample telix{
    {{'N', 0, 25}, {'#', 25, 14}, {'P', 40, 4}, {'F', 45, 12}, {'D', 58, 8}, {'C', 67, 5}, {'W', 73, 14}},
    {
        {"Alpha Centauri BBS", "404-555-1212", "9 EX", "ALPHA.SLT", "11/02/92", "   42", "Sysop Joe"},
        {"Twenty-five characters ok", "212-555-0100", "A  Z", "ABCDEFGH.SLT", "12/25/91", "32767", "Fourteen chars"},
        {"Gamma", "770-555-0199", "D EY", "", "01/01/00", "    0", ""},
        {"Delta", "404-555-0123", "3  K", "D", "  /  /", " 9999", "x"},
    },
    "\r\n"};

const std::vector<Column> qmodem_columns{{'N', 0, 27}, {'#', 27, 14}, {'P', 42, 4}, {'F', 47, 12},
                                         {'D', 60, 9}, {'C', 70, 8},  {'W', 79, 14}};

const Sample qmodem5{
    qmodem_columns,
    {
        {"Alpha Centauri BBS", "404-555-1212", "9 EX", "ALPHA", " 11/02/92", "      42", "Sysop Joe"},
        {"Twenty-seven characters, ok", "212-555-0100", "A  Z", "ABCDEFGH", " 12/25/91", "  123456", "Fourteen chars"},
        {"Gamma", "770-555-0199", "D EY", "", "06/28/179", "99999999", ""},
        {"Delta", "404-555-0123", "4  G", "", " 09/19/89", "       0", ""},
    },
    "\r\n"};

const Sample qmodem45{
    qmodem_columns,
    {
        {"Alpha Centauri BBS", "404-555-1212", "9 EX", "ALPHA.SLT", " 11/02/92", "      42", "Sysop Joe"},
        {"Twenty-seven characters, ok", "212-555-0100", "A  Z", "ABCDEFGH.SCR", " 12/25/91", "  123456",
         "Fourteen chars"},
        {"Gamma", "770-555-0199", "D EY", "", "01/10/100", "       7", ""},
    },
    "\r\n"};

const Sample telemate{
    {{'N', 0, 30}, {'#', 30, 14}, {'P', 45, 4}, {'E', 50, 2}, {'F', 54, 8}, {'G', 63, 8}, {'@', 72, 1},
     {'C', 76, 6}, {'D', 83, 8}, {'W', 92, 15}, {'I', 108, 30}},
    {
        {"Alpha Centauri BBS", "404-555-1212", "9 EX", "VT", "ALPHA", "GROUP1", "5", "    42", "11-02-92",
         "Sysop Joe", "first memo"},
        {"Thirty characters exactly, ok.", "212-555-0100", "B  Z", "TT", "ABCDEFGH", "GROUPNAM", "0", "999999",
         "..-..-..", "Fifteen chars!!", "thirty characters of memo text"},
        {"Gamma", "770-555-0199", "C EG", "AN", "", "", "X", "     0", "01-01-93", "", ""},
    },
    "\r\n"};

// Boards of today, on telnet and SSH, with the fields the directories of today's terminal programs
// keep; each kind of address the list names, and a telnet board on the port that would say SSH.
const std::vector<Column> today_columns{{'N', 0, 25}, {'#', 26, 34}, {'E', 61, 8}, {'U', 70, 8}, {'S', 79, 8}};

const Sample today{
    today_columns,
    {
        {"Cypress Creek Online", "cypress.example.org", "ANSI", "", ""},
        {"Gridlock Gazette", "grid.example.net:2323", "VT100", "", ""},
        {"Dragon Keep", "ssh://dragon.example.org", "ANSI", "guest", "secret"},
        {"Harbor Lights", "ssh://harbor.example.net:2222", "xterm", "sailor", ""},
        {"Odd Port Relay", "telnet://odd.example.org:22", "ANSI", "", ""},
        {"Northern Star Node", "[2001:db8::4e]:2323", "ANSI", "", ""},
    }};

// The same kinds and a board on a phone line, which the Guide's table holds as well.
const Sample guide{
    today_columns,
    {
        {"Cypress Creek Online", "cypress.example.org"},
        {"Gridlock Gazette", "grid.example.net:2323"},
        {"Dragon Keep", "ssh://dragon.example.org"},
        {"Harbor Lights", "ssh://harbor.example.net:2222"},
        {"Odd Port Relay", "telnet://odd.example.org:22"},
        {"Northern Star Node", "[2001:db8::4e]:2323"},
        {"Peachtree Exchange", "404-555-0107"},
    }};

// A field the type keeps: its first `length` characters.
struct Kept {
    constexpr Kept(char letter, std::size_t length = std::string::npos) : letter(letter), length(length) {}
    char letter;
    std::size_t length;
};

// What a type holds for a field the list leaves blank, as its export would give it: a field that
// holds it comes back blank. A P field is a row of codes, each at its place: "2  Z" is 2400 bit/s and
// protocol Z, each of which comes back blank on its own.
struct Blank {
    char letter;
    std::string_view text;
};

// Bytes an import with these switches writes at these offsets of the directory file.
struct SwitchCase {
    std::vector<std::string> switches;
    std::vector<std::pair<std::size_t, std::string>> bytes;
};

// What a type is held to: the list it is given, what comes back of it, what it makes of files of any bytes.
struct TypeCase {
    char type;
    const Sample& sample;
    std::vector<Kept> kept = {};      // empty: every exported line is its entry as it stood
    std::optional<int> records = {};  // that the import of the sample writes; unset: not checked
    // For records all of zero bytes, of 0xFF, of "-", of blanks, of "7"; empty: at most one a record.
    std::vector<int> lines_of_any_bytes = {};
    std::vector<std::string> import_switches = {"/k"};
    std::vector<std::string> export_switches = {};
    std::vector<SwitchCase> switch_cases = {};
    std::vector<Blank> defaults = {};
    bool dated_by_calls = false;  // a date comes back only for a board with calls counted
};

// Numbers of area code 404 lose it on import and get it back on export; there is no exchange code file.
const std::vector<std::string> with_area_code = {"/l:404", "/a:1-"};
constexpr std::string_view no_exchange_file = " Only a WARNING : Exchange code file not found for : 404.\n";
const std::vector<std::string> dated_switches = {"/l:404", "/a:1-", "/k", "/m:d"};

const TypeCase types[] = {
    {.type = 'B',
     .sample = wide,
     .kept = {'N', '#', 'P', 'F', 'E'},  // its date keeps only five characters
     .records = 200,
     .lines_of_any_bytes = {0, 3, 3, 3, 3},
     .switch_cases = {{{"/m:d", "/p:k", "/k"}, {{57, "\x08"}, {60, "11/02K"}, {127, "\x01"}, {135, " "}}},
                      {{"/b:a"}, {{57, "\x05"}, {60, "\xFA\xFA\xFA\xFA\xFAZ"}, {127, "\x01"}}}},
     .defaults = {{'P', "2  Z"}, {'E', "AN"}}},
    // The speed digit and parity only: no protocol.
    {.type = 'P',
     .sample = wide,
     .kept = {'N', '#', {'P', 3}, 'F'},
     .records = 100,
     .lines_of_any_bytes = {3, 3, 3, 3, 3},
     .defaults = {{'P', "2"}}},
    {.type = '+',
     .sample = wide,
     .kept = {'N', '#', 'P', 'E', 'F', 'D', 'C'},
     .records = 200,
     .lines_of_any_bytes = {3, 3, 3, 0, 3},
     .switch_cases =
         {{{"/m:d", "/p:k", "/k"},
           {{250 + 46, "\x00\x2D"s}, {250 + 61, "11/02/92\0"s}, {250 + 72, "\x06"}, {324 + 72, "\x06"}}},
          {{"/b:a"},
           {{250 + 46, "\x00\x4B"s}, {250 + 61, "        \0"s}, {250 + 72, "\x0E"}, {324 + 46, "\x00\x4B"s}}}},
     .defaults = {{'P', "2  Z"}, {'E', "AN"}, {'C', "0"}}},
    {.type = '2',
     .sample = wide,
     .kept = {'N', '#', 'P', 'E', 'F', 'D', 'C', 'W', 'G', '(', '@'},
     .records = 200,
     .lines_of_any_bytes = {3, 3, 3, 0, 3},
     .switch_cases = {{{"/m:d", "/p:k", "/k"},
                       {{250 + 46, "\x08\x00"s}, {250 + 61, "11/02/92\0"s}, {250 + 72, "\x06"}, {364 + 72, "\x06"}}},
                      {{"/b:a"}, {{250 + 46, "\x05\x00"s}, {250 + 72, "\x11"}, {364 + 46, "\x05\x00"s}}}},
     .defaults = {{'P', "2  Z"}, {'E', "AN"}, {'C', "0"}, {'@', "0"}}},
    {.type = 'Q',
     .sample = qmodem5,
     .records = 200,
     .lines_of_any_bytes = {0, 3, 3, 3, 3},
     .import_switches = dated_switches,
     .export_switches = with_area_code,
     .defaults = {{'P', "2  Z"}, {'C', "0"}},
     .dated_by_calls = true},
    {.type = '4',
     .sample = qmodem45,
     .records = 200,
     .lines_of_any_bytes = {0, 3, 3, 3, 3},
     .import_switches = dated_switches,
     .export_switches = with_area_code,
     .defaults = {{'P', "2  Z"}, {'C', "0"}},
     .dated_by_calls = true},
    {.type = 'G',
     .sample = wide,
     .kept = {'N', '#', 'P', 'F', 'D', 'T', 'W', 'O', 'C', 'M', 'H', 'R', 'X', 'I', 'Y', '('},
     .records = 6,
     .lines_of_any_bytes = {0, 3, 3, 3, 3},
     .switch_cases = {{{"/m:d", "/p:k", "/k"},
                       {{128 + 130, "\x00\x2D"s}, {128 + 137, "C"}, {128 + 115, "11/02/92\0"s}}},
                      {{"/b:a"},
                       {{128 + 130, "\x00\x4B"s}, {128 + 137, "H"}, {128 + 115, "\0"s}, {416 + 130, "\x00\x4B"s}}}},
     .defaults = {{'P', "2  Z"}, {'C', "0"}, {'M', "0"}, {'H', "0"}, {'R', "0"}, {'X', "0"}}},
    {.type = 'T',
     .sample = telix,
     .records = 5,
     .lines_of_any_bytes = {0, 3, 3, 3, 3},
     .import_switches = dated_switches,
     .export_switches = with_area_code,
     .defaults = {{'P', "2  Z"}, {'C', "0"}, {'D', "  /  /"}}},
    {.type = 'I',
     .sample = timed,
     .kept = {'N', '#', 'P', 'E', 'F', 'D', 'T'},
     .records = 200,
     .lines_of_any_bytes = {3, 3, 0, 3, 3},
     .defaults = {{'P', "2  Z"}, {'E', "AN"}}},
    {.type = 'M',
     .sample = telemate,
     .records = 100,
     .lines_of_any_bytes = {3, 3, 3, 0, 3},
     .import_switches = {"/l:404", "/a:1-", "/m:c"},
     .export_switches = with_area_code,
     .defaults = {{'P', "2  Z"}, {'E', "AN"}, {'C', "0"}, {'@', "0"}, {'D', "..-..-.."}}},
    {.type = 'C',
     .sample = wide,
     .kept = {'N', '#', {'P', 3}},
     .records = 15,
     .lines_of_any_bytes = {3, 3, 3, 0, 3},
     .switch_cases = {{{"/m:d", "/p:k", "/k"}, {{512 + 62, "9600"}, {640 + 62, "2400"}}}},
     .defaults = {{'P', "2"}}},
    {.type = 'R',
     .sample = wide,
     .kept = {'N', '#', {'P', 3}},
     .records = 15,
     .lines_of_any_bytes = {3, 3, 3, 0, 3},
     .switch_cases = {{{"/b:a"}, {{512 + 62, "9600"}, {640 + 62, "9600"}}}},
     .defaults = {{'P', "2"}}},
    {.type = 'K',
     .sample = timed,
     .kept = {'N', '#', 'P', 'F', 'D', 'T'},
     .records = 38,
     .lines_of_any_bytes = {3, 3, 0, 3, 3},
     .defaults = {{'P', "2  Z"}}},
    // The speed digit and parity only: no protocol.
    {.type = 'O',
     .sample = narrow,
     .kept = {'N', '#', {'P', 3}, 'E', 'F', 'D', 'T', 'C', 'I', 'H', '$'},
     .records = 4,
     .lines_of_any_bytes = {3, 3, 3, 0, 3},
     .defaults = {{'P', "2"}, {'E', "AN"}}},
    // The header's count is the byte too.
    {.type = 'A', .sample = timed, .kept = {'N', '#', 'G'}, .records = 6, .lines_of_any_bytes = {0, 3, 3, 3, 3}},
    {.type = 'Y', .sample = timed, .kept = {'N', '#', 'W'}, .records = 6, .lines_of_any_bytes = {0, 3, 3, 3, 3}},
    // The date as month and day; only digits in the header count.
    {.type = 'D',
     .sample = narrow,
     .kept = {'N', '#', {'D', 5}, 'Y', 'F', 'W'},
     .records = 4,
     .lines_of_any_bytes = {0, 0, 0, 0, 3}},
    {.type = 'F',
     .sample = narrow,
     .kept = {'N', '#', 'W', {'F', 3}, 'D'},
     .records = 4,
     .lines_of_any_bytes = {3, 3, 3, 0, 3}},
    {.type = 'U',
     .sample = timed,
     .kept = {'N', '#', 'P', 'E', 'F', 'W', 'C'},
     .records = 6,
     .lines_of_any_bytes = {3, 3, 3, 0, 3},
     .defaults = {{'P', "2  Z"}, {'E', "AN"}}},
    // Bit 10 of 0x2D2D is set, of 0x2020 not.
    {.type = 'L',
     .sample = narrow,
     .kept = {'N', '#', 'W', 'P', 'E', 'F', 'D', 'C'},
     .records = 200,
     .lines_of_any_bytes = {0, 3, 3, 0, 3},
     .defaults = {{'P', "2  Z"}, {'E', "AN"}}},
    // A count of 0 admits no record.
    {.type = 'E',
     .sample = narrow,
     .kept = {'N', '#', 'F', '@', {'P', 3}},
     .records = 4,
     .lines_of_any_bytes = {0, 3, 3, 3, 3},
     .defaults = {{'P', "2"}, {'@', "0"}}},
    // Every field of the sample, as it stood.
    {.type = 'X', .sample = today, .records = 6},
    {.type = 'V', .sample = guide, .kept = {'N', '#'}, .records = 7},
};

// For a row without an entry: what every type keeps, the first 14 characters of the name and the number.
const TypeCase default_case{.type = '?', .sample = wide, .kept = {{'N', 14}, {'#', 14}}};

struct RowCase {
    const DirFormat& row;
    const TypeCase& t;
    std::string trace;
};

std::vector<RowCase> rows_with_cases() {
    std::vector<RowCase> out;
    for (const DirFormat& row : dir_formats()) {
        const auto t = std::find_if(std::begin(types), std::end(types),
                                    [&](const TypeCase& c) { return c.type == row.type_code; });
        if (t != std::end(types))
            out.push_back({row, *t, "type " + std::string(1, row.type_code)});
        else
            out.push_back({row, default_case,
                           "type " + std::string(1, row.type_code) +
                               " by the default entry: it may need one of its own in the table of types"});
    }
    return out;
}

TEST(RoundTrip, EveryEntryNamesARow) {
    for (const TypeCase& t : types) {
        const auto rows = dir_formats();
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const DirFormat& row) {
            return row.type_code == t.type;
        })) << t.type;
    }
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The lines of a text, each ended by `eol`.
std::vector<std::string> lines_of(std::string_view text, std::string_view eol) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find(eol, at);
        if (end == std::string_view::npos) {
            ADD_FAILURE() << "a line not ended by the list's line end: " << text.substr(at);
            break;
        }
        out.emplace_back(text.substr(at, end - at));
        at = end + eol.size();
    }
    return out;
}

// The first `kept.length` characters of a field of a line, blanks where the line is shorter.
std::string field_of(const Sample& s, std::string_view line, Kept kept) {
    const Column& c = s.column(kept.letter);
    const std::size_t length = std::min(c.width, kept.length);
    std::string text(line.substr(std::min(c.column, line.size()), length));
    return text + std::string(length - text.size(), ' ');
}

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
}

// The line as it comes back: the entry's own line, blank where it held the type's defaults.
std::string expected_back(const Sample& s, const TypeCase& t, std::string line) {
    line.resize(s.width(), ' ');
    for (const Blank& b : t.defaults) {
        const Column& c = s.column(b.letter);
        if (b.letter == 'P') {
            for (std::size_t i = 0; i < b.text.size() && i < c.width; ++i)
                if (b.text[i] != ' ' && line[c.column + i] == b.text[i]) line[c.column + i] = ' ';
        } else if (trimmed(std::string_view(line).substr(c.column, c.width)) == trimmed(b.text)) {
            line.replace(c.column, c.width, c.width, ' ');
        }
    }
    if (t.dated_by_calls && trimmed(std::string_view(line).substr(s.column('C').column, s.column('C').width)).empty())
        line.replace(s.column('D').column, s.column('D').width, s.column('D').width, ' ');
    return line;
}

std::string export_message(const DirFormat& row, int lines, int records, std::string_view notes = "") {
    return banner() + std::string(notes) + " " + std::string(row.product_name) + " to BBS List Export\n  " +
           std::to_string(lines) + " entries out of " + std::to_string(records) +
           " records appended.\n Normal completion.\n";
}

TEST(RoundTrip, StoredFieldsComeBackUnchanged) {
    for (const auto& [row, t, trace] : rows_with_cases()) {
        SCOPED_TRACE(trace);
        const Sample& s = t.sample;
        const std::string type_switch = std::string("/o:") + row.type_code;
        ScratchDir dir;
        const std::string list = s.list();
        dir.write("LIST.TXT", list);
        Result r = run_ringup(dir, with({"LIST.TXT", type_switch}, t.import_switches));
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(dir.has(row.file_name));
        r = run_ringup(dir, with({"LIST.TXT", type_switch, "/x"}, t.export_switches));
        const std::string_view notes = t.export_switches == with_area_code ? no_exchange_file : "";
        if (t.records) {
            EXPECT_EQ(r.err, export_message(row, int(s.entries.size()), *t.records, notes));
        } else {
            EXPECT_TRUE(r.err.starts_with(banner() + std::string(notes) + " " + std::string(row.product_name) +
                                          " to BBS List Export\n  " + std::to_string(s.entries.size()) +
                                          " entries out of "))
                << r.err;
        }

        const std::string after = dir.read("LIST.TXT");
        ASSERT_EQ(after.substr(0, list.size()), list);
        const std::vector<std::string> back = lines_of(std::string_view(after).substr(list.size()), s.eol);
        ASSERT_EQ(back.size(), s.entries.size());
        for (std::size_t i = 0; i < s.entries.size(); ++i) {
            const std::string original = s.line_of(s.entries[i]);
            SCOPED_TRACE(original);
            const std::string expected = expected_back(s, t, original);
            if (t.kept.empty()) {
                EXPECT_EQ(back[i], expected);
            }
            for (const Kept k : t.kept) {
                SCOPED_TRACE(k.letter);
                EXPECT_EQ(field_of(s, back[i], k), field_of(s, expected, k));
            }
        }
    }
}

// A directory file of any bytes gives a line per record or none, never a read outside the record or the
// header, never a zero byte in the list.
TEST(RoundTrip, ExportOfFilesOfAnyBytes) {
    constexpr char patterns[] = {'\0', '\xFF', '-', ' ', '7'};
    for (const auto& [row, t, trace] : rows_with_cases()) {
        // A text type has no records: its own tests and the fuzzers give it bytes of every kind.
        if (row.record_size == 0) continue;
        for (std::size_t p = 0; p < std::size(patterns); ++p) {
            SCOPED_TRACE(trace + ", pattern " + std::to_string(p));
            ScratchDir dir;
            const std::string list = t.sample.format_line() + "\n";
            dir.write("LIST.TXT", list);
            // Three records and half of a fourth.
            dir.write(row.file_name,
                      std::string(row.header_size + 3 * row.record_size + row.record_size / 2, patterns[p]));
            const Result r = run_ringup(dir, {"LIST.TXT", std::string("/o:") + row.type_code, "/x"});
            EXPECT_EQ(r.status, 0);
            const std::string after = dir.read("LIST.TXT");
            const int lines = int(std::count(after.begin(), after.end(), '\n')) - 1;
            if (!t.lines_of_any_bytes.empty()) {
                ASSERT_EQ(t.lines_of_any_bytes.size(), std::size(patterns));
                EXPECT_EQ(lines, t.lines_of_any_bytes[p]);
            } else {
                EXPECT_LE(lines, 3);
            }
            EXPECT_EQ(r.err, export_message(row, lines, 3));
            EXPECT_EQ(after.find('\0'), std::string::npos);
        }
    }
}

// /m:, /p:, /k and /b: through the program: the bytes they set in the first entry and in the record after
// it (a blank, filler or closing record).
TEST(RoundTrip, SwitchesReachTheRecords) {
    for (const auto& [row, t, trace] : rows_with_cases()) {
        for (const SwitchCase& c : t.switch_cases) {
            SCOPED_TRACE(trace + ", " + c.switches.front());
            ScratchDir dir;
            const Sample& s = t.sample;
            // The fastest speed, no protocol letter.
            const std::string entry =
                s.line_of({{'N', "Switch BBS"}, {'#', "555-1212"}, {'P', "D"}, {'D', "11/02/92"}});
            dir.write("LIST.TXT", s.format_line() + "\n" + entry + "\n");
            const Result r = run_ringup(dir, with({"LIST.TXT", std::string("/o:") + row.type_code}, c.switches));
            ASSERT_EQ(r.status, 0) << r.err;
            const std::string file = dir.read(row.file_name);
            for (const auto& [offset, bytes] : c.bytes) {
                SCOPED_TRACE(offset);
                ASSERT_LE(offset + bytes.size(), file.size());
                EXPECT_EQ(file.substr(offset, bytes.size()), bytes);
            }
        }
    }
}

}  // namespace
}  // namespace ringup::test
