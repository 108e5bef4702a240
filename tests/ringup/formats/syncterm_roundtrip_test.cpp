// A SyncTERM list through every DOS type and back, key by key: SyncTERM list -> BBS list -> DOS
// type -> BBS list -> SyncTERM list. Every board the type can hold (a telnet board whose address fits
// its number field, or a phone number) comes back with the same name, address, port and kind of
// connection, and with no key whose value the first list did not have; the others stay out with a
// warning and a count by kind. Replacing the first list, each board gets back what the BBS list has no
// column for. On a made-up list of thirty boards, and on a published one where it is at hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "formats/dir_formats.hpp"
#include "support/columns.hpp"
#include "support/ini.hpp"
#include "support/scratch.hpp"
#include "support/widths.hpp"

namespace ringup::test {
namespace {

std::string file_at(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

const std::string heading =
    "Boards from a SyncTERM list\n" + at_columns({{0, "|N50"}, {51, "|#45"}, {97, "|P4"}, {102, "|E9"}, {112, "|D8"},
                                                 {121, "|T8"}, {130, "|C5"}, {136, "|U10"}, {147, "|S12"}, {160, "|W30"}}) + "\n";

// The keys the BBS list has a field for in the heading above: all the others are SyncTERM's own.
const std::set<std::string> list_keys = {"address", "connectiontype", "port", "bpsrate", "databits", "parity",
                                         "terminaltype", "lastconnected", "totalcalls", "comment", "username",
                                         "password"};

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string value_of(const IniSection& s, const std::string& key) {
    const auto at = s.keys.find(key);
    return at == s.keys.end() ? std::string() : at->second;
}

// What the list's readers make of a board: its kind, and its port where it has one.
struct Board {
    const IniSection* section;
    std::string kind;  // "telnet", "modem", or the name the warning gives another: "SSH", "RLogin" ...
    unsigned port = 0;
    std::string dialed;  // what a modem dials: the address, its port unless 23, no scheme
};

Board board_of(const IniSection& s) {
    const std::string type = lower(value_of(s, "connectiontype").empty() ? "ssh" : value_of(s, "connectiontype"));
    const std::string address = value_of(s, "address");
    const std::string port_text = value_of(s, "port");
    Board b{&s, type, 0, address};
    if (type == "modem") {
        b.kind = "modem";
        return b;
    }
    const std::map<std::string, std::pair<std::string, unsigned>> kinds = {
        {"telnet", {"telnet", 23}}, {"ssh", {"SSH", 22}},         {"sshna", {"SSH", 22}},
        {"rlogin", {"RLogin", 513}}, {"rloginreversed", {"RLogin", 513}}, {"telnets", {"TelnetS", 992}},
        {"raw", {"Raw TCP", 0}}};
    const auto k = kinds.at(type);
    b.kind = k.first;
    b.port = port_text.empty() || port_text == "0" ? k.second : unsigned(std::stoul(port_text));
    const std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
    b.dialed = host + (b.port == 23 ? "" : ":" + std::to_string(b.port));
    return b;
}

// The types that know no speed above 9600 bit/s.
const std::map<char, unsigned long> fastest_speeds = {{'C', 9600}, {'R', 9600}};

struct Trip {
    std::string to_list, into_dos, back_from_dos;  // the messages of each run
    std::string exported;                           // the BBS list the first list gave
    std::vector<IniSection> came_back;              // into a folder of its own
    std::vector<IniSection> replacing;              // into the folder of the first list, replacing it
};

Trip through(const DirFormat& row, const std::string& original) {
    Trip t;
    const std::string type = std::string("/o:") + row.type_code;
    ScratchDir first;
    first.write("syncterm.lst", original);
    first.write("LIST.TXT", heading);
    t.to_list = run_ringup(first, {"LIST.TXT", "/o:S", "/x"}).err;
    t.exported = first.read("LIST.TXT");
    ScratchDir dos;
    dos.write("LIST.TXT", t.exported);
    t.into_dos = run_ringup(dos, {"LIST.TXT", type, "/k"}).err;
    // A list longer than the type's entry limit fills further files: the full ones, in the order the
    // import renamed them, then the last under the type's own name.
    std::vector<std::string> files;
    for (std::size_t at = 0; (at = t.into_dos.find(", renamed to ", at)) != std::string::npos;) {
        at += 13;
        files.push_back(t.into_dos.substr(at, t.into_dos.find('\n', at) - at));
    }
    files.emplace_back(row.file_name);
    dos.write("BACK.TXT", heading);
    for (const std::string& file : files) {
        const Result r = run_ringup(dos, {"BACK.TXT", type, "/x:" + file.substr(0, file.find('.'))});
        EXPECT_EQ(r.status, 0) << r.err;
        t.back_from_dos += r.err;
    }
    const std::string back = dos.read("BACK.TXT");
    ScratchDir last;
    last.write("BACK.TXT", back);
    EXPECT_EQ(run_ringup(last, {"BACK.TXT", "/o:S", "/k"}).status, 0);
    t.came_back = ini_sections(last.read("syncterm.lst"));
    first.write("BACK.TXT", back);
    EXPECT_EQ(run_ringup(first, {"BACK.TXT", "/o:S", "/k"}).status, 0);
    t.replacing = ini_sections(first.read("syncterm.lst"));
    return t;
}

// A section's name as it comes back: its first characters (a DOS type keeps what its field holds),
// and " (n)" after one that came before.
bool same_name(const std::string& back, const std::string& original) {
    if (back == original) return true;
    std::string base = back;
    if (const std::size_t open = base.rfind(" ("); open != std::string::npos && base.back() == ')') base.erase(open);
    return !base.empty() && original.starts_with(base);
}

struct Counts {
    std::size_t held = 0, back = 0;
    std::map<std::string, std::size_t> left_out;  // by the reason the count line gives
};

// The whole trip through one type, checked board by board; what it kept and left out, counted.
Counts check_trip(const DirFormat& row, const std::string& original, bool names_whole) {
    Counts counts;
    const std::vector<IniSection> sections = ini_sections(original);
    const Trip t = through(row, original);
    const std::string product(row.product_name);
    const std::size_t width = number_widths.at(row.type_code);

    // The boards the first export gave the list: every one with an address or number to dial.
    std::vector<Board> listed;
    for (const IniSection& s : sections) {
        if (lower(s.name) == "syncterm-system-cache" || value_of(s, "address").empty()) continue;
        if (t.to_list.find("entry left out : [" + s.name + "] ") != std::string::npos) continue;
        listed.push_back(board_of(s));
    }
    std::vector<const Board*> held;
    std::vector<std::string> reasons;  // in the order they first came
    for (const Board& b : listed) {
        std::string reason;
        if (b.kind != "telnet" && b.kind != "modem")
            reason = b.kind + " boards, which " + product + " does not dial";
        else if (b.kind == "telnet" && b.dialed.size() > width)
            reason = "address too long for the number field";
        if (reason.empty()) {
            held.push_back(&b);
            continue;
        }
        if (counts.left_out[reason]++ == 0) reasons.push_back(reason);
    }
    counts.held = held.size();
    // Each file's summary line counts its entries.
    std::size_t written = 0;
    for (std::size_t at = 0; (at = t.into_dos.find(" entries in ", at)) != std::string::npos; ++at)
        written += std::stoul(t.into_dos.substr(t.into_dos.rfind("  ", at) + 2, at));
    EXPECT_EQ(written, held.size()) << t.into_dos;
    std::string count_lines;
    for (const std::string& r : reasons) count_lines += "  " + std::to_string(counts.left_out[r]) + " entries left out: " + r + ".\n";
    EXPECT_TRUE(t.into_dos.ends_with(count_lines + " Normal completion.\n")) << t.into_dos;

    EXPECT_EQ(t.came_back.size(), held.size());
    for (std::size_t i = 0; i < std::min(held.size(), t.came_back.size()); ++i) {
        const IniSection& first = *held[i]->section;
        const IniSection& back = t.came_back[i];
        SCOPED_TRACE(first.name);
        bool whole = names_whole ? back.name == first.name : same_name(back.name, first.name);
        EXPECT_TRUE(whole) << back.name;
        whole = whole && value_of(back, "address") == value_of(first, "address");
        EXPECT_EQ(value_of(back, "address"), value_of(first, "address"));
        if (held[i]->kind == "modem") {
            EXPECT_EQ(value_of(back, "connectiontype"), "Modem");
        } else {
            EXPECT_EQ(value_of(back, "connectiontype"), "Telnet");
            EXPECT_EQ(value_of(back, "port"), std::to_string(held[i]->port));
            whole = whole && value_of(back, "port") == std::to_string(held[i]->port);
        }
        // Nothing made up: every key has a value the first list gave, a text at most cut to its field,
        // a date without its time or its seconds where the type keeps none, a speed no faster than
        // the type knows.
        for (const auto& [k, v] : back.keys) {
            if (k == "port" && held[i]->kind == "telnet") continue;
            SCOPED_TRACE(k);
            const std::string had = value_of(first, k);
            const bool same = k == "connectiontype" ? lower(v) == lower(had) : v == had;
            const bool cut = ((k == "comment" || k == "lastconnected") && !v.empty() && had.starts_with(v)) ||
                             (k == "lastconnected" && v.ends_with(":00") && had.size() == v.size() &&
                              had.starts_with(v.substr(0, v.size() - 2))) ||
                             (k == "bpsrate" && fastest_speeds.contains(row.type_code) &&
                              v == std::to_string(fastest_speeds.at(row.type_code)) && std::stoul(had) > fastest_speeds.at(row.type_code));
            EXPECT_TRUE(first.keys.contains(k) && (same || cut)) << "back: " << v << ", first: " << had;
            whole = whole && first.keys.contains(k) && (same || cut);
        }
        counts.back += whole;
    }

    // Replacing the first list, the same boards, each with what the BBS list has no column for.
    EXPECT_EQ(t.replacing.size(), t.came_back.size());
    for (std::size_t i = 0; i < std::min(t.replacing.size(), std::min(held.size(), t.came_back.size())); ++i) {
        const IniSection& first = *held[i]->section;
        SCOPED_TRACE(first.name);
        std::map<std::string, std::string> expected = t.came_back[i].keys;
        for (const auto& [k, v] : first.keys)
            if (!list_keys.contains(k)) expected.emplace(k, v);
        EXPECT_EQ(t.replacing[i].name, t.came_back[i].name);
        EXPECT_EQ(t.replacing[i].keys, expected);
    }
    return counts;
}

TEST(SyncTermRoundTrip, ThirtyMadeUpBoardsThroughEveryDosType) {
    const std::string original = file_at(std::string(RINGUP_FIXTURES) + "/syncterm-thirty-boards.lst");
    ASSERT_FALSE(original.empty());
    std::size_t types = 0;
    for (const DirFormat& row : dir_formats()) {
        if (!row.dos_type) continue;
        ++types;
        SCOPED_TRACE(row.product_name);
        const Counts c = check_trip(row, original, true);
        EXPECT_EQ(c.back, c.held);
        // Nine boards of other kinds stay out of every type: five SSH (one of them SSHNA, one of a
        // section without a ConnectionType), two RLogin (one of them RLoginReversed), TelnetS and raw TCP.
        EXPECT_EQ(c.left_out.at("SSH boards, which " + std::string(row.product_name) + " does not dial"), 5u);
        EXPECT_EQ(c.left_out.at("RLogin boards, which " + std::string(row.product_name) + " does not dial"), 2u);
    }
    EXPECT_EQ(types, 21u);
}

// The Telnet BBS Guide's SyncTERM list of March 2021, 984 boards, where the published lists are at hand.
TEST(SyncTermRoundTrip, APublishedListThroughEveryDosType) {
    const std::string path = std::string(RINGUP_REALWORLD) + "/2021/syncterm.lst";
    if (std::string(RINGUP_REALWORLD).empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "no " << path;
    const std::string original = file_at(path);
    for (const DirFormat& row : dir_formats()) {
        if (!row.dos_type) continue;
        SCOPED_TRACE(row.product_name);
        const Counts c = check_trip(row, original, false);
        EXPECT_EQ(c.back, c.held);
        std::string counted;
        for (const auto& [reason, n] : c.left_out) counted += ", " + std::to_string(n) + " " + reason;
        RecordProperty(std::string(1, row.type_code), std::to_string(c.held) + " kept and brought back" + counted);
    }
}

}  // namespace
}  // namespace ringup::test
