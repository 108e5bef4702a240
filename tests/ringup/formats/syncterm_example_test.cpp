// The example SyncTERM list of the repository: exported into a BBS list, that list imported into every
// DOS type and back, and into a SyncTERM list again.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/dir_formats.hpp"
#include "support/columns.hpp"
#include "support/scratch.hpp"
#include "support/widths.hpp"

namespace ringup::test {
namespace {

// Runs the example list through the program and compares both its messages and the files it
// leaves. A SyncTERM list is exported under a fixed heading into a BBS list, and that list is then
// imported into other types and exported again, each run working on files an earlier one left in a
// scratch folder. The expected results come from tables that share one index per board, so their
// order has to follow the order of entries in the example file. Small parsers cut the number
// column out of a list line, or turn INI text into maps, so that results can be compared without
// regard to padding or key order.
std::string example_file() {
    std::ifstream f(std::string(RINGUP_EXAMPLES) + "/syncterm.lst", std::ios::binary);
    // An ASSERT cannot stand in a function that returns a value, so a missing file only marks the
    // test failed and the run goes on with an empty text.
    EXPECT_TRUE(f.good()) << "no examples/syncterm.lst";
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The heading the README gives for it.
const std::string heading =
    "Boards from a SyncTERM list\n" +
    at_columns({{0, "|N25"}, {25, "|#34"}, {60, "|P4"}, {65, "|E9"}, {75, "|D8"}, {84, "|T8"}, {93, "|C5"},
                {99, "|U8"}, {108, "|S11"}, {120, "|W30"}}) + "\n";
// These must agree with the "|#34" at column 25 of the heading above. If the heading moves,
// number_of cuts the wrong characters.
constexpr std::size_t number_column = 25, number_length = 34;

// What a modem dials for each entry the list gets: the addresses without their schemes.
const std::vector<std::string> dialed = {
    "cypress.example.org", "grid.example.net:2323", "dragon.example.org", "harbor.example.net:2222",
    "ironhorse.example.org", "lakeside.example.net", "192.0.2.44:6400", "[2001:db8::4e]", "1-404-555-0107",
    "the-long-lost-archive.example.org"};
// In the same order as dialed, counted from 0: index 2 is Dragon Keep at dragon.example.org, which
// not_dialed gives as SSH.
const std::vector<std::string> names = {
    "Cypress Creek Online", "Gridlock Gazette", "Dragon Keep", "Harbor Lights", "Iron Horse Relay",
    "Lakeside Lounge", "Red Clay Archives", "Northern Star Node", "Peachtree Data Exchange", "Long Lost Archive"};
// The kind of each that no DOS type dials: those are left out of every one, as the warning names them.
const std::map<std::size_t, std::string> not_dialed = {{2, "SSH"}, {3, "SSH"}, {4, "RLogin"}, {5, "TelnetS"}};


// Skips the heading by its length, so the list has to begin with exactly that text. A list shorter
// than the heading makes substr throw.
std::vector<std::string> lines_after_heading(const std::string& list) {
    std::vector<std::string> out;
    std::istringstream in(list.substr(heading.size()));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Drops the padding after the number. In a blank field find_last_not_of gives npos, and npos + 1
// wraps to 0, which yields an empty string. A line that ends before column 25 makes substr throw.
std::string number_of(const std::string& line) {
    std::string n = line.substr(number_column, number_length);
    return n.substr(0, n.find_last_not_of(' ') + 1);
}

// An INI file as the list's readers take it: sections by name, keys in lower case, the defaults before
// the first section applied to each.
using Sections = std::map<std::string, std::map<std::string, std::string>>;
Sections sections_of(const std::string& text) {
    // Blank input ends up empty: both searches then give npos, and npos + 1 is 0, so the second
    // erase clears whatever is left. The "\r" is taken off the end for files with DOS line ends.
    const auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(" \t"));
        s.erase(s.find_last_not_of(" \t\r") + 1);
        return s;
    };
    std::map<std::string, std::string> defaults;
    Sections out;
    // Keys go to the defaults until the first section line moves this pointer. Pointing into the
    // map is sound because std::map does not move its elements when others are added.
    std::map<std::string, std::string>* current = &defaults;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line = trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // The last ']' ends the name, so a name may hold brackets itself. In "[Dragon Keep]"
            // it is at 12, and 12 - 1 = 11 characters are taken from position 1. A name that comes
            // twice gathers its keys in one section.
            current = &out[line.substr(1, line.rfind(']') - 1)];
            continue;
        }
        std::string key = trim(line.substr(0, line.find('=')));
        // Without the cast a byte above 127 could reach tolower as a negative number, for which
        // its behaviour is undefined.
        for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
        (*current)[key] = trim(line.substr(line.find('=') + 1));
    }
    // Done after the whole text is read, when all sections are known. emplace leaves a key that is
    // already there, so a section's own value wins over the default.
    for (auto& [name, keys] : out)
        for (const auto& [k, v] : defaults) keys.emplace(k, v);
    return out;
}

TEST(SyncTermExample, ExportedIntoAListAndImportedAgain) {
    ScratchDir dir;
    dir.write("SYNCTERM.LST", example_file());
    dir.write("boards.txt", heading);
    Result r = run_ringup(dir, {"boards.txt", "/o:S", "/x"});
    EXPECT_EQ(r.err, banner() + " SyncTERM list to BBS List Export\n"
                                " Only a WARNING : No address or number to dial, entry left out : [Sysop Console] "
                                "/usr/local/bin/bbs\n"
                                "  1 sections without Address passed over.\n"
                                "  10 entries out of 12 records appended.\n"
                                "  1 entries left out: no address or number to dial.\n"
                                " Normal completion.\n");
    EXPECT_EQ(r.status, 0);
    const std::string list = dir.read("boards.txt");
    std::vector<std::string> numbers;
    for (const std::string& line : lines_after_heading(list)) numbers.push_back(number_of(line));
    std::vector<std::string> expected_numbers = dialed;
    for (const auto& [index, scheme] : std::map<std::size_t, std::string>{
             {2, "ssh://"}, {3, "ssh://"}, {4, "rlogin://"}, {5, "telnets://"}})
        expected_numbers[index] = scheme + expected_numbers[index];
    EXPECT_EQ(numbers, expected_numbers);

    // Back into a SyncTERM list: every entry that went out, with the same keys and values.
    std::filesystem::rename(dir / "SYNCTERM.LST", dir / "ORIGINAL.LST");
    // With the first list renamed, the import has nothing to replace, so no line about renaming is
    // expected and no key can be carried over from the old file.
    r = run_ringup(dir, {"boards.txt", "/o:S", "/k"});
    EXPECT_EQ(r.err, banner() + " BBS List to SyncTERM list Import\n  10 entries in 10 records for syncterm.lst\n"
                                " Normal completion.\n");
    Sections original = sections_of(dir.read("ORIGINAL.LST"));
    // These sections have no entry in the BBS list, so they cannot come back and must go before
    // the comparison.
    for (const char* gone : {"Sysop Console", "Quiet Hours BBS", "syncterm-system-cache"}) original.erase(gone);
    constexpr std::string_view kept[] = {"address", "connectiontype", "port", "bpsrate", "databits", "parity",
                                         "terminaltype", "lastconnected", "totalcalls", "username", "password",
                                         "comment"};
    // Cuts each original section down to the keys expected back. A value of "Never" is dropped
    // too, since the new list is expected to have no such key.
    for (auto& [name, keys] : original) {
        std::map<std::string, std::string> only_kept;
        for (const std::string_view k : kept)
            if (const auto at = keys.find(std::string(k)); at != keys.end() && at->second != "Never") only_kept[at->first] = at->second;
        if (only_kept["connectiontype"] == "ssh") only_kept["connectiontype"] = "SSH";  // written in its own case
        keys = only_kept;
    }
    // The one entry that gave no port: the service's own.
    original["Long Lost Archive"]["port"] = "23";
    // Both sides are maps, so a missing, extra or changed key fails here, but the order of
    // sections and the spacing do not count.
    EXPECT_EQ(sections_of(dir.read("syncterm.lst")), original);
}

// The way back the README shows: through GT-Power into a list of the heading alone, and into the
// SyncTERM list again, replacing the first one.
TEST(SyncTermExample, BackThroughGtPowerReplacingTheFirstList) {
    ScratchDir dir;
    dir.write("syncterm.lst", example_file());
    dir.write("boards.txt", heading);
    // ASSERT, because the later steps read what this run and the next one write.
    ASSERT_EQ(run_ringup(dir, {"boards.txt", "/o:S", "/x:syncterm"}).status, 0);
    ASSERT_EQ(run_ringup(dir, {"boards.txt", "/o:G", "/k"}).status, 0);
    dir.write("back.txt", heading);
    Result r = run_ringup(dir, {"back.txt", "/o:G", "/x"});
    // Five of the ten entries remain: four are of kinds that are not dialed, and Long Lost Archive
    // has a 33-character address, too long for this type's number field.
    EXPECT_EQ(r.err, banner() + " GT-Power 17.00 to BBS List Export\n  5 entries out of 6 records appended.\n"
                                " Normal completion.\n");
    const auto line = [](std::string_view name, std::string_view number, std::string_view p, std::string_view date,
                         std::string_view time, std::string_view calls, std::string_view comment) {
        // The columns are those of the heading. The ones not given here, such as 65, 99 and 108,
        // are expected blank. 150 is where the last field ends, 120 + 30.
        return appended_line(at_columns({{0, name}, {25, number}, {60, p}, {75, date}, {84, time}, {93, calls},
                                         {120, comment}}), 150);
    };
    EXPECT_EQ(dir.read("back.txt"),
              heading + line("Cypress Creek Online", "cypress.example.org", "", "12/24/25", "10:36", "   12", "Nights and weekends") +
                  line("Gridlock Gazette", "grid.example.net:2323", "", "01/03/26", "", "    3", "News and weather") +
                  line("Red Clay Archives", "192.0.2.44:6400", "9", "", "", "", "Genealogy, at 9600 bit/") +
                  line("Northern Star Node", "[2001:db8::4e]", "", "", "", "", "Ham radio, over IPv6") +
                  line("Peachtree Data Exchange", "1-404-555-0107", "  E", "", "", "", "Still on a phone line"));
    // The first list is still in this folder, so this import replaces it, and the old file is kept
    // under a new name.
    r = run_ringup(dir, {"back.txt", "/o:S", "/k"});
    EXPECT_EQ(r.err, banner() + " BBS List to SyncTERM list Import\n syncterm.lst, renamed to syncter1.lst\n"
                                "  5 entries in 5 records for syncterm.lst\n Normal completion.\n");
    const auto key = [](std::string_view k, std::string_view v) {
        // Pads the key to 15 characters, so "Address" gets 8 spaces and "ConnectionType" one. A
        // longer key would make the unsigned subtraction wrap.
        return "\t" + std::string(k) + std::string(15 - k.size(), ' ') + "=" + std::string(v) + "\n";
    };
    const std::string text = dir.read("syncterm.lst");
    // Takes the first section up to the blank line, with the + 1 keeping the line end of its last
    // key. "Added" has no column in the BBS list, so it can only come from the list being
    // replaced.
    EXPECT_EQ(text.substr(0, text.find("\n\n") + 1),
              "[Cypress Creek Online]\n" + key("Address", "cypress.example.org") + key("ConnectionType", "Telnet") +
                  key("Port", "23") + key("LastConnected", "Dec 24 2025 10:36:00") + key("TotalCalls", "12") +
                  key("Comment", "Nights and weekends") + key("Added", "Mar 14 2024 18:02:11"));
    // The renamed file must still be the first list, byte for byte.
    EXPECT_EQ(dir.read("syncter1.lst"), example_file());
}

TEST(SyncTermExample, IntoEveryDosTypeAndBack) {
    ScratchDir source;
    source.write("SYNCTERM.LST", example_file());
    source.write("boards.txt", heading);
    ASSERT_EQ(run_ringup(source, {"boards.txt", "/o:S", "/x"}).status, 0);
    const std::string list = source.read("boards.txt");

    std::size_t types = 0;
    for (const DirFormat& row : dir_formats()) {
        if (!row.dos_type) continue;
        ++types;
        SCOPED_TRACE(row.product_name);
        const std::size_t width = number_widths.at(row.type_code);
        // A new folder for each type, so that no file of one type can be found by the run for the
        // next.
        ScratchDir dir;
        dir.write("boards.txt", list);
        dir.write("BACK.TXT", heading);
        const std::string type = std::string("/o:") + row.type_code;
        const Result in = run_ringup(dir, {"boards.txt", type, "/k"});
        EXPECT_EQ(in.status, 0);
        std::string warnings;
        std::vector<std::string> fitting;
        std::map<std::string, int> counts;
        std::vector<std::string> reasons;  // in the order they first came
        const std::string product(row.product_name);
        for (std::size_t at = 0; at < dialed.size(); ++at) {
            const std::string& d = dialed[at];
            // Named as the list has it, scheme and all.
            const std::string board = "[" + names[at] + "] " + number_of(lines_after_heading(list)[at]);
            std::string reason;
            // The kind is tested before the length, so a board that fails on both counts is
            // expected under its kind only.
            if (const auto kind = not_dialed.find(at); kind != not_dialed.end()) {
                warnings += " Only a WARNING : " + kind->second + " board, which " + product +
                            " does not dial, entry left out : " + board + "\n";
                reason = kind->second + " boards, which " + product + " does not dial";
            } else if (d.size() > width) {
                warnings += " Only a WARNING : Address too long for the number field, entry left out : " + board + "\n";
                reason = "address too long for the number field";
            } else {
                fitting.push_back(d);
                continue;
            }
            // Only the first board with a reason adds it to the list. The map alone would give the
            // reasons in alphabetical order.
            if (counts[reason]++ == 0) reasons.push_back(reason);
        }
        // Compares just the start of the messages. The 21 is the fixed text around the product
        // name: 13 characters for " BBS List to " and 8 for " Import" with its line end.
        EXPECT_EQ(in.err.substr(0, banner().size() + warnings.size() + row.product_name.size() + 21),
                  banner() + " BBS List to " + std::string(row.product_name) + " Import\n" + warnings);
        // Counted after the summary by why, the first kind first.
        std::string ending;
        for (const std::string& reason : reasons)
            ending += "  " + std::to_string(counts[reason]) + " entries left out: " + reason + ".\n";
        ending += " Normal completion.\n";
        // The min keeps the subtraction from going below zero when the messages are shorter than
        // the expected ending.
        EXPECT_EQ(in.err.substr(in.err.size() - std::min(in.err.size(), ending.size())), ending);
        // The two leading spaces keep a count of 5 from being found inside 15.
        EXPECT_NE(in.err.find("  " + std::to_string(fitting.size()) + " entries in "), std::string::npos) << in.err;

        const Result out = run_ringup(dir, {"BACK.TXT", type, "/x"});
        EXPECT_EQ(out.status, 0) << out.err;
        std::vector<std::string> back;
        for (const std::string& line : lines_after_heading(dir.read("BACK.TXT"))) back.push_back(number_of(line));
        // Compares order and number as well as text, so an entry that was left out must not turn
        // up and none may come back cut.
        EXPECT_EQ(back, fitting);
    }
    // Fails when a DOS type is added or lost, and also if the loop skipped every row.
    EXPECT_EQ(types, 21u);
}

// At the edge of each type's field: an address as long as the field goes in whole, one longer stays out.
TEST(SyncTermExample, AnAddressAsLongAsTheNumberFieldAndOneLonger) {
    for (const DirFormat& row : dir_formats()) {
        if (!row.dos_type) continue;
        SCOPED_TRACE(row.product_name);
        const std::size_t width = number_widths.at(row.type_code);
        // ".example.org" is 12 characters, so the address comes to exactly the width: for a field
        // of 20, 8 letters and 12 make 20, and the longer one is 21.
        const std::string fits = std::string(width - 12, 'a') + ".example.org";
        const std::string longer = "b" + fits;
        ScratchDir dir;
        const std::string wide = "|N10      |#40\n";  // wider than any type's field
        dir.write("LIST.TXT", wide + at_columns({{0, "Fits"}, {10, fits}}) + "\n" +
                                  at_columns({{0, "Longer"}, {10, longer}}) + "\n");
        dir.write("BACK.TXT", wide);
        const std::string type = std::string("/o:") + row.type_code;
        const Result in = run_in_process(dir, {"LIST.TXT", type});
        EXPECT_NE(in.err.find(" Only a WARNING : Address too long for the number field, entry left out : [Longer] " +
                              longer + "\n"),
                  std::string::npos)
            << in.err;
        ASSERT_EQ(run_in_process(dir, {"BACK.TXT", type, "/x", "/l:404"}).status, 0);
        // The whole file is compared, so the longer address must not appear even in part. 50 is
        // the end of the number field, 10 + 40.
        EXPECT_EQ(dir.read("BACK.TXT"), wide + appended_line(at_columns({{0, "Fits"}, {10, fits}}), 50));
        // Checks the program's own table against the widths kept for the tests, from which the two
        // addresses were built.
        EXPECT_EQ(row.number_width, width);
    }
}

}  // namespace
}  // namespace ringup::test
