// The directories the Telnet BBS Guide published in March 2021, as they are: its EtherTerm
// directory and its own table, each read by its type with every board counted, and written back by
// the same type with every board it can hold. The files lie beside the checkout, not in it: without
// them the tests are skipped.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/columns.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

constexpr std::string_view published_folder = RINGUP_PUBLISHED_2021;

std::string published(std::string_view name) {
    std::ifstream f(std::string(published_folder) + "/" + std::string(name), std::ios::binary);
    EXPECT_TRUE(f.good()) << "no " << name << " in " << published_folder;
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Wide enough for every name and address of the published files.
const std::string heading = at_columns({{0, "|N50"}, {51, "|#50"}, {102, "|E9"}, {112, "|U8"}, {121, "|S8"}, {130, "|W70"}}) + "\n";

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// The # field of each line the export appended.
std::vector<std::string> numbers_appended(const std::string& list) {
    std::vector<std::string> out;
    for (const std::string& line : lines_of(std::string_view(list).substr(heading.size()))) {
        std::string n = line.substr(51, 50);
        out.push_back(n.substr(0, n.find_last_not_of(' ') + 1));
    }
    return out;
}

// ---- EtherTerm's directory

using Attributes = std::map<std::string, std::string>;

// The boards of a file written one element a line, as both the published file and the import's are.
std::vector<Attributes> boards_of(const std::string& xml) {
    static const std::regex attribute(R"re(([A-Za-z]+)="([^"]*)")re");
    std::vector<Attributes> out;
    for (const std::string& line : lines_of(xml)) {
        if (line.find("<BBS ") == std::string::npos) continue;
        Attributes a;
        for (auto m = std::sregex_iterator(line.begin(), line.end(), attribute); m != std::sregex_iterator(); ++m)
            a[(*m)[1]] = (*m)[2];
        out.push_back(a);
    }
    return out;
}

TEST(Published2021, EtherTermDirectoryReadAndWrittenBack) {
    if (published_folder.empty()) GTEST_SKIP() << "the published files of 2021 are not beside the checkout";
    const std::string original = published("dialdirectory.xml");
    ScratchDir dir;
    dir.write("dialdirectory.xml", original);
    dir.write("LIST.TXT", heading);
    Result r = run_ringup(dir, {"LIST.TXT", "/o:X", "/x"});
    // 984 boards: 927 on telnet, 57 on SSH; one of those has a port where its host should be.
    EXPECT_EQ(r.err, banner() + " EtherTerm directory to BBS List Export\n"
                                " Only a WARNING : No address or number to dial, entry left out : "
                                "[Undercurrents BBS (Enigma) (ssh)] 8086\n"
                                "  983 entries out of 984 records appended.\n"
                                "  1 entries left out: no address or number to dial.\n"
                                " Normal completion.\n");
    const std::string list = dir.read("LIST.TXT");
    const std::vector<std::string> numbers = numbers_appended(list);
    ASSERT_EQ(numbers.size(), 983u);
    EXPECT_EQ(std::count_if(numbers.begin(), numbers.end(), [](const std::string& n) { return n.starts_with("ssh://"); }), 56);
    // Eight names with a bare "&", kept as the names they are.
    std::size_t with_ampersand = 0;
    for (const std::string& line : lines_of(std::string_view(list).substr(heading.size())))
        with_ampersand += line.substr(0, 50).find(" & ") != std::string::npos || line.starts_with("Santronics R&D");
    EXPECT_EQ(with_ampersand, 8u);

    // Written back over it: every board the list took, as both eras of EtherTerm read it.
    r = run_ringup(dir, {"LIST.TXT", "/o:X"});
    EXPECT_EQ(r.err, banner() + " BBS List to EtherTerm directory Import\n"
                                " dialdirectory.xml, renamed to dialdirector1.xml\n"
                                "  983 entries in 983 records for dialdirectory.xml\n"
                                " Normal completion.\n");
    const std::map<std::string, std::string> names = {
        {"ArcticZone Demo & Test System", "ArcticZone Demo and Test System"},
        {"Bits & Bytes BBS", "Bits and Bytes BBS"},
        {"BZ & BZ BBS", "BZ and BZ BBS"},
        {"BZ & BZ BBS (ssh)", "BZ and BZ BBS (ssh)"},
        {"Captain's Quarters BBS & AE Line", "Captain's Quarters BBS and AE Line"},
        {"Dank Domain: The Return of Hack & Slash", "Dank Domain: The Return of Hack and Slash"},
        {"Piss, Shit & Cum BBS", "Piss, Shit and Cum BBS"},
        {"Santronics R&D Beta Site", "Santronics R and D Beta Site"},
    };
    // The hosts with a blank or a stray ":" after them, and the SSH login in front of one.
    const std::map<std::string, std::string> hosts = {
        {"babesonfire.nl ", "babesonfire.nl"},     {"bbs.eggy.cc:", "bbs.eggy.cc"},
        {"121.99.249.4 ", "121.99.249.4"},         {"188.166.9.190 ", "188.166.9.190"},
        {"telnet.stormbbs.com ", "telnet.stormbbs.com"}, {"81.231.15.95 ", "81.231.15.95"},
        {"new@wintermute.spdns.eu", "wintermute.spdns.eu"},
    };
    std::vector<Attributes> expected;
    for (Attributes a : boards_of(original)) {
        if (a["ip"] == "8086") continue;
        if (names.contains(a["name"])) a["name"] = names.at(a["name"]);
        if (a["ip"] == "new@wintermute.spdns.eu") a["login"] = "new";
        if (hosts.contains(a["ip"])) a["ip"] = hosts.at(a["ip"]);
        if (a["protocol"] == "ssh") a["protocol"] = "SSH";
        a["termType"] = "ANSI";
        a["termSize"] = "80x25";
        expected.push_back(a);
    }
    EXPECT_EQ(boards_of(dir.read("dialdirectory.xml")), expected);
}

// ---- the Guide's table

// A line of the table as a CSV reader reads it, quotes and all.
std::vector<std::string> csv_fields(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            out.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    for (std::string& f : out) {
        f.erase(0, f.find_first_not_of(' '));
        f.erase(f.find_last_not_of(' ') + 1);
    }
    return out;
}

TEST(Published2021, TheGuidesTableReadAndWrittenBack) {
    if (published_folder.empty()) GTEST_SKIP() << "the published files of 2021 are not beside the checkout";
    const std::string original = published("bbslist.csv");
    ScratchDir dir;
    dir.write("bbslist.csv", original);
    dir.write("LIST.TXT", heading);
    Result r = run_ringup(dir, {"LIST.TXT", "/o:V", "/x"});
    // 927 rows: 927 telnet entries, 59 SSH ones (and two SSH ports that are host names), 27 dial-up
    // numbers of which 5 do not begin with a digit.
    const std::string not_dialable = " Only a WARNING : Dial-up number not in the list's form, entry left out : ";
    EXPECT_EQ(r.err, banner() + " Telnet BBS Guide to BBS List Export\n" + not_dialable +
                         "[Big Time BBS] +44 1484 320007\n" + not_dialable +
                         "[BlackICE] +49 1577 / 327 49 55 (GSM-Modem)\n" + not_dialable +
                         "[Delta City BBS] +46-8-6058800\n" + not_dialable +
                         "[Magnum BBS] +44-1484-320007 (Huddersfield UK) / +44-207-096-2030 (London Central UK) / "
                         "+1-415-839-5099 (San Francisco Central DA USA)\n"
                         " Only a WARNING : Commas in an unquoted name, its fields joined : Piss, Shit & Cum BBS\n" +
                         not_dialable +
                         "[Xibalba] Salt Lake City: 385-248-568 / Miami : 305-749-5008 / San Francisco: 415-231-1260\n"
                         "  2 ports that are not numbers read as empty.\n"
                         "  1008 entries out of 1013 records appended.\n"
                         "  5 entries left out: dial-up numbers not in the list's form.\n"
                         " Normal completion.\n");
    const std::vector<std::string> numbers = numbers_appended(dir.read("LIST.TXT"));
    ASSERT_EQ(numbers.size(), 1008u);
    const auto count = [&](auto test) { return std::count_if(numbers.begin(), numbers.end(), test); };
    EXPECT_EQ(count([](const std::string& n) { return n.starts_with("ssh://"); }), 59);
    EXPECT_EQ(count([](const std::string& n) { return n[0] >= '0' && n[0] <= '9' && n.find('.') == std::string::npos; }), 22);

    // Written back over it: every row, the columns the list has no place for kept from the table.
    r = run_ringup(dir, {"LIST.TXT", "/o:V"});
    EXPECT_EQ(r.err, banner() + " BBS List to Telnet BBS Guide Import\n"
                                " bbslist.csv, renamed to bbslis1.csv\n"
                                "  1008 entries in 1008 records for bbslist.csv\n"
                                " Normal completion.\n");
    // What the rows lose: the dial-up numbers the list cannot dial, what follows a first number, the
    // SSH ports that are host names, the stray ":"; an empty bbsPort is written as the 23 it means.
    const std::map<std::string, std::string> modems = {
        {"+44 1484 320007", ""},
        {"+49 1577 / 327 49 55 (GSM-Modem)", ""},
        {"+46-8-6058800", ""},
        {"540-370-9140 (dmine/dmine)", "540-370-9140"},
        {"800-258-4660 or 520-303-7894", "800-258-4660"},
        {"+44-1484-320007 (Huddersfield UK) / +44-207-096-2030 (London Central UK) / +1-415-839-5099 (San "
         "Francisco Central DA USA)",
         ""},
        {"416-548-4117 or +33 (0)1.75.85.02.97", "416-548-4117"},
        {"406-957-1741/346-385-5656", "406-957-1741"},
        {"Salt Lake City: 385-248-568 / Miami : 305-749-5008 / San Francisco: 415-231-1260", ""},
    };
    std::vector<std::vector<std::string>> expected;
    for (const std::string& line : lines_of(original)) {
        std::vector<std::string> f = csv_fields(line);
        if (f.size() == 11) {  // the name with an unquoted comma
            f[0] += ", " + f[1];
            f.erase(f.begin() + 1);
        }
        if (!expected.empty()) {
            if (f[3] == "bbs.eggy.cc:") f[3] = "bbs.eggy.cc";
            if (f[4].empty()) f[4] = "23";
            if (f[5] == "necrobbs.strangled.net") f[5].clear();
            if (modems.contains(f[8])) f[8] = modems.at(f[8]);
        }
        expected.push_back(f);
    }
    ASSERT_EQ(expected.size(), 928u);
    std::vector<std::vector<std::string>> written;
    for (const std::string& line : lines_of(dir.read("bbslist.csv"))) written.push_back(csv_fields(line));
    EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace ringup::test
