// The SyncTERM list: the sections an import writes, and the lines an export reads out of a list.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "support/columns.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

const std::string format_line = at_columns({{0, "|N20"}, {21, "|#30"}, {52, "|P4"}, {57, "|E9"}, {67, "|D8"},
                                            {76, "|T8"}, {85, "|C5"}, {91, "|U8"}, {100, "|S8"}, {109, "|W20"}});
constexpr std::size_t line_width = 129;  // the W field, the format line's last, ends at column 128

// Filled by position, so the order of the members counts, and a test can stop after the last field
// it needs; the rest stay blank. The views own nothing: the text behind them has to live until
// line_of() has built the line.
struct Entry {
    std::string_view name, number, p = {}, e = {}, date = {}, time = {}, calls = {}, user = {}, password = {}, comment = {};
};

std::string line_of(const Entry& e) {
    return at_columns({{0, e.name}, {21, e.number}, {52, e.p}, {57, e.e}, {67, e.date}, {76, e.time},
                       {85, e.calls}, {91, e.user}, {100, e.password}, {109, e.comment}});
}

// An export appends the line blank-filled to the format line's extent, numbers right-aligned.
std::string appended(const Entry& e) { return appended_line(line_of(e), line_width); }

// Keys are padded to 15 columns before the "=": "Port" gets 11 blanks, "ConnectionType" one. A key
// longer than 15 would make the subtraction wrap.
std::string key(std::string_view k, std::string_view v) {
    return "\t" + std::string(k) + std::string(15 - k.size(), ' ') + "=" + std::string(v) + "\n";
}

// For runs that end well. A run that stops on an error has no completion line, and its test puts
// the expected text together itself.
std::string banner_and(std::string_view lines) { return banner() + std::string(lines) + " Normal completion.\n"; }

TEST(SyncTermImport, OneSectionPerEntryWithTheKeysItsFieldsGive) {
    ScratchDir dir;
    dir.write("LIST.TXT", "Boards\n" + format_line + "\n" +
                              line_of({"Cypress Creek", "770-555-0142", "9 EZ", "AN", "03/14/92", "21:30", "12",
                                       "", "", "Nights"}) + "\n" +
                              line_of({"Dragon Keep", "ssh://dragon.example.org", "", "xterm", "12/24/26",
                                       "10:36:15", "", "guest", "secret", "Door games"}) + "\n" +
                              line_of({"dragon keep", "bbs.example.net:2323", "", "", "", "", "", "", "", ""}) + "\n" +
                              "|L404 Atlanta\n" +
                              line_of({"", "555-0107", "B", "vt", "1/2/93", "", "0", "", "", ""}) + "\n" +
                              "Old Mill BBS         Closed\n");
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:S", "/k", "/a:1-"});
    EXPECT_EQ(r.err, banner_and(" BBS List to SyncTERM list Import\n  4 entries in 4 records for syncterm.lst\n"));
    EXPECT_EQ(r.status, 0);
    // A phone number as dialed (here with the long-distance prefix); an address as it stands, the
    // port the service's own unless given; names unique without regard to case; with /k the date
    // and time, a date the list cannot read left out.
    EXPECT_EQ(dir.read("syncterm.lst"),
              "[Cypress Creek]\n" + key("Address", "1-770-555-0142") + key("ConnectionType", "Modem") +
                  key("BPSRate", "9600") + key("DataBits", "7") + key("Parity", "Even") +
                  key("TerminalType", "ansi-bbs") + key("LastConnected", "Mar 14 1992 21:30:00") +
                  key("TotalCalls", "12") + key("Comment", "Nights") +
                  "\n[Dragon Keep]\n" + key("Address", "dragon.example.org") + key("ConnectionType", "SSH") +
                  key("Port", "22") + key("TerminalType", "xterm") + key("LastConnected", "Dec 24 2026 10:36:15") +
                  key("Comment", "Door games") + key("UserName", "guest") + key("Password", "secret") +
                  "\n[dragon keep (2)]\n" + key("Address", "bbs.example.net") + key("ConnectionType", "Telnet") +
                  key("Port", "2323") +
                  "\n[555-0107]\n" + key("Address", "1-404-555-0107") + key("ConnectionType", "Modem") +
                  key("BPSRate", "38400") + key("TerminalType", "vt102") + key("TotalCalls", "0"));
}

// A name taken, in any case, gets the first " (n)" from 2 on that is free, and a name that comes
// again goes on after the number it had last. Only A to Z fold: the characters beside them, and
// those above 0x7F, keep names apart.
TEST(SyncTermImport, SectionNamesUniqueWithoutRegardToCase) {
    constexpr struct {
        std::string_view name, section;
    } cases[] = {
        {"Owl Express", "Owl Express"},
        {"OWL EXPRESS", "OWL EXPRESS (2)"},
        {"Owl Express (2)", "Owl Express (2) (2)"},
        {"owl express", "owl express (3)"},
        {"Owl Express (4)", "Owl Express (4)"},
        {"owl EXPRESS", "owl EXPRESS (5)"},
        {"Gate [One] @ Ten^", "Gate [One] @ Ten^"},
        {"gate {one} ` ten~", "gate {one} ` ten~"},
        {"GATE [ONE] @ TEN^", "GATE [ONE] @ TEN^ (2)"},
        {"\u2554\u2550\u2550 Cosmic Gate", "\u2554\u2550\u2550 Cosmic Gate"},  // code page 437 0xC9 ...
        {"\u0398\u2550\u2550 cosmic gate", "\u0398\u2550\u2550 cosmic gate"},  // ... and 0xE9
        {"\u2554\u2550\u2550 COSMIC GATE", "\u2554\u2550\u2550 COSMIC GATE (2)"},
    };
    std::string list = format_line + "\n", expected;
    for (const auto& c : cases) {
        std::size_t columns = 0;  // of the UTF-8 name: the number goes in its column all the same
        for (const char ch : c.name) columns += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        list += std::string(c.name) + line_of({"", "bbs.example.org"}).substr(columns) + "\n";
        expected += std::string(expected.empty() ? "[" : "\n[") + std::string(c.section) + "]\n" +
                    key("Address", "bbs.example.org") + key("ConnectionType", "Telnet") + key("Port", "23");
    }
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:S"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("syncterm.lst"), expected);
}

TEST(SyncTermImport, ConnectionTypeAndPortFromTheAddress) {
    constexpr struct {
        std::string_view number, address, type, port;
    } cases[] = {
        {"bbs.example.org", "bbs.example.org", "Telnet", "23"},
        {"bbs.example.org:22", "bbs.example.org", "SSH", "22"},      // a port that names the service
        {"bbs.example.org:513", "bbs.example.org", "RLogin", "513"},
        {"bbs.example.org:992", "bbs.example.org", "TelnetS", "992"},
        {"bbs.example.org:8023", "bbs.example.org", "Telnet", "8023"},
        {"telnet://bbs.example.org:22", "bbs.example.org", "Telnet", "22"},  // the scheme says it
        {"ssh://bbs.example.org", "bbs.example.org", "SSH", "22"},
        {"rlogin://bbs.example.org", "bbs.example.org", "RLogin", "513"},
        {"telnets://bbs.example.org", "bbs.example.org", "TelnetS", "992"},
        {"TELNETS://bbs.example.org:9920/", "bbs.example.org", "TelnetS", "9920"},
        {"1.2.3.4:23", "1.2.3.4", "Telnet", "23"},  // digits first: an address, no area code
        {"[2001:db8::1]:2222", "2001:db8::1", "Telnet", "2222"},
        {"telnet://bbs.example.org:513", "bbs.example.org", "Telnet", "513"},  // as an export writes them
        {"ssh://bbs.example.org:2222", "bbs.example.org", "SSH", "2222"},
        {"rlogin://bbs.example.org:23", "bbs.example.org", "RLogin", "23"},
        {"raw://bbs.example.org:6400", "bbs.example.org", "Raw", "6400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        ScratchDir dir;
        dir.write("LIST.TXT", format_line + "\n|L404\n" + line_of({"Board", c.number}) + "\n");
        const Result r = run_in_process(dir, {"LIST.TXT", "/o:S", "/l:404"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(dir.read("syncterm.lst"),
                  "[Board]\n" + key("Address", c.address) + key("ConnectionType", c.type) + key("Port", c.port));
    }
}

TEST(SyncTermImport, BackupAndExportNameAsEveryType) {
    ScratchDir dir;
    dir.write("LIST.TXT", format_line + "\n" + line_of({"Board", "bbs.example.org"}) + "\n");
    dir.write("SYNCTERM.LST", "old");  // the user's file, under its own name and case
    Result r = run_in_process(dir, {"LIST.TXT", "/o:s"});
    EXPECT_EQ(r.err, banner_and(" BBS List to SyncTERM list Import\n SYNCTERM.LST, renamed to SYNCTER1.LST\n"
                                "  1 entries in 1 records for SYNCTERM.LST\n"));
    EXPECT_EQ(dir.read("SYNCTER1.LST"), "old");

    dir.write("HOME.LST", "[Home]\n\tAddress=home.example.org\n");
    r = run_in_process(dir, {"LIST.TXT", "/o:S", "/x:HOME"});
    EXPECT_EQ(r.err, banner_and(" SyncTERM list to BBS List Export\n  1 entries out of 1 records appended.\n"));
    EXPECT_EQ(dir.read("LIST.TXT"), format_line + "\n" + line_of({"Board", "bbs.example.org"}) + "\n" +
                                        appended({"Home", "ssh://home.example.org"}));
}

// The older list a new one replaces: each board of the same name (letters in either case alike) keeps
// every key the BBS list has no field for, after the list's own; the keys before the first section
// too. Here the list has no S field, so the password stays; without /k its dates stay out, so the date
// of the last call stays; SSHNA is SSH to the list, and stays while the list says SSH.
TEST(SyncTermImport, KeepsOfTheOlderListWhatTheBbsListCannotSay) {
    const std::string format = at_columns({{0, "|N20"}, {21, "|#30"}, {52, "|D8"}, {61, "|W10"}});
    ScratchDir dir;
    dir.write("LIST.TXT", format + "\n" + at_columns({{0, "DRAGON KEEP"}, {21, "ssh://dragon.example.org"}, {52, "01/02/93"}, {61, "new"}}) +
                              "\n" + at_columns({{0, "Owl"}, {21, "owl.example.org:2323"}}) + "\n" +
                              at_columns({{0, "Dragon Keep"}, {21, "bbs.example.net"}}) + "\n");
    const std::string older = "; kept by SyncTERM\n"
                              "\tFont           =Topaz\n"
                              "\tPort           =23\n"
                              "\n"
                              "[Dragon Keep]\n"
                              "\tAddress        =dragon.example.org\n"
                              "\tConnectionType =SSHNA\n"
                              "\tPort           =22\n"
                              "\tScreenMode     =80x50\n"
                              "\tcomment        =old comment\n"
                              "\tLastConnected  =Dec 24 2025 10:36:15\n"
                              "\tPassword       =opensesame\n"
                              "[dragon keep]\n"
                              "Hidden=true\n"
                              "[Gone]\n"
                              "ScreenMode=C64\n"
                              "[dragon keep (2)]\n"
                              "  NoStatus = true \n"
                              "[syncterm-system-cache]\n"
                              "Cached=yes\n";
    dir.write("syncterm.lst", older);
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:S"});
    EXPECT_EQ(r.err, banner_and(" BBS List to SyncTERM list Import\n syncterm.lst, renamed to syncter1.lst\n"
                                "  3 entries in 3 records for syncterm.lst\n"));
    EXPECT_EQ(dir.read("syncter1.lst"), older);
    EXPECT_EQ(dir.read("syncterm.lst"),
              key("Font", "Topaz") + "\n[DRAGON KEEP]\n" + key("Address", "dragon.example.org") +
                  key("ConnectionType", "SSHNA") + key("Port", "22") + key("Comment", "new") +
                  key("ScreenMode", "80x50") + key("LastConnected", "Dec 24 2025 10:36:15") +
                  key("Password", "opensesame") +
                  "\n[Owl]\n" + key("Address", "owl.example.org") + key("ConnectionType", "Telnet") + key("Port", "2323") +
                  "\n[Dragon Keep (2)]\n" + key("Address", "bbs.example.net") + key("ConnectionType", "Telnet") +
                  key("Port", "23") + key("NoStatus", "true"));

    // With /k the list gives the date; an S field gives the password, empty here: neither stays.
    const std::string with_s = at_columns({{0, "|N20"}, {21, "|#30"}, {52, "|D8"}, {61, "|S10"}});
    dir.write("LIST.TXT", with_s + "\n" + at_columns({{0, "Dragon Keep"}, {21, "ssh://dragon.example.org"}}) + "\n");
    dir.write("syncterm.lst", older);
    ASSERT_EQ(run_in_process(dir, {"LIST.TXT", "/o:S", "/k"}).status, 0);
    EXPECT_EQ(dir.read("syncterm.lst"), key("Font", "Topaz") + "\n[Dragon Keep]\n" + key("Address", "dragon.example.org") +
                                            key("ConnectionType", "SSHNA") + key("Port", "22") +
                                            key("ScreenMode", "80x50") + key("comment", "old comment"));
}

// An older file that is no plain text (an encrypted list) gives nothing to keep, and says so.
TEST(SyncTermImport, NothingKeptOfAnOlderFileThatIsNoText) {
    ScratchDir dir;
    dir.write("LIST.TXT", format_line + "\n" + line_of({"Board", "bbs.example.org"}) + "\n");
    dir.write("syncterm.lst", "[Board]\nScreenMode=80x50\n\x01\x02\x03\n");
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:S"});
    EXPECT_EQ(r.err, banner_and(" BBS List to SyncTERM list Import\n"
                                " Only a WARNING : Not a plain text list (encrypted?), nothing kept from it : syncterm.lst\n"
                                " syncterm.lst, renamed to syncter1.lst\n  1 entries in 1 records for syncterm.lst\n"));
    EXPECT_EQ(dir.read("syncterm.lst"), "[Board]\n" + key("Address", "bbs.example.org") + key("ConnectionType", "Telnet") +
                                            key("Port", "23"));
}

// No limit: a list of any length goes into one file.
TEST(SyncTermImport, NoEntryLimit) {
    ScratchDir dir;
    std::string list = format_line + "\n";
    for (int i = 0; i < 40000; ++i) list += line_of({"B" + std::to_string(i), "bbs.example.org"}) + "\n";
    dir.write("LIST.TXT", list);
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:S"});
    EXPECT_EQ(r.err, banner_and(" BBS List to SyncTERM list Import\n  40000 entries in 40000 records for syncterm.lst\n"));
    EXPECT_EQ(dir.listing().size(), 2u);
}

// The file's name table against the plain form of the rule, a map of folded names to the number to
// try next: thousands of names of every length up to the field's, many of them again in another case
// or with a " (n)" of their own, so that the table grows several times with names it already holds.
TEST(SyncTermImport, SectionNamesAsAMapOfFoldedNamesGivesThem) {
    std::unordered_map<std::string, int> next;  // the plain form
    const auto plain_section = [&](const std::string& name) {
        std::string folded = name;
        for (char& c : folded) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        const auto [at, added] = next.try_emplace(folded, 2);
        if (added) return name;
        for (;;) {
            const std::string number = " (" + std::to_string(at->second++) + ")";
            if (next.try_emplace(folded + number, 2).second) return name + number;
        }
    };
    std::mt19937 rng(7);
    std::string list = format_line + "\n", expected;
    for (int i = 0; i < 6000; ++i) {
        const std::size_t length = 1 + rng() % 20;
        std::string name;
        for (std::size_t k = 0; k < length; ++k) name += "aAbB (2)"[rng() % 8];
        if (name.front() == ' ') name.front() = 'x';  // a field's blanks before a name are no part of it
        while (name.back() == ' ') name.back() = 'y';
        list += line_of({name, "bbs.example.org"}) + "\n";
        expected += std::string(expected.empty() ? "[" : "\n[") + plain_section(name) + "]\n" +
                    key("Address", "bbs.example.org") + key("ConnectionType", "Telnet") + key("Port", "23");
    }
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:S"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("syncterm.lst"), expected);
}

struct Exported {
    Result result;
    std::string lines;  // what the export appended
};

// Runs an export in a directory of its own, which lasts only for this call; the outcome is handed
// back as text. The extra switches follow the fixed ones.
Exported export_list(std::string_view syncterm, const std::vector<std::string>& switches = {}) {
    ScratchDir dir;
    const std::string heading = "Boards\n" + format_line + "\n";
    dir.write("LIST.TXT", heading);
    dir.write("SYNCTERM.LST", syncterm);
    std::vector<std::string> args{"LIST.TXT", "/o:S", "/x"};
    args.insert(args.end(), switches.begin(), switches.end());
    // The order matters: a braced list is evaluated from left to right, so the file is read after
    // the run has appended to it.
    Exported e{run_in_process(dir, args), dir.read("LIST.TXT")};
    // An export may only add to the list. The heading is checked here for every caller and then
    // removed, so the tests compare the new lines alone.
    EXPECT_EQ(e.lines.substr(0, heading.size()), heading);
    e.lines.erase(0, heading.size());
    return e;
}

TEST(SyncTermExport, DefaultsSectionsAndTheCaseOfKeysAndValues) {
    // Names, keys and values lose the blanks around them, and lines may end in LF or CR LF within
    // one file. The two defaults reach every section that does not set the key itself: Cypress
    // Creek and Harbor become Telnet through them, while Dragon Keep keeps its own type and
    // terminal.
    const Exported e = export_list(
        "; a published list\n"
        "ConnectionType=Telnet\n"
        "  TerminalType = ansi-bbs \n"
        "\n"
        "[ Cypress Creek ]\n"
        "\tAddress        =cypress.example.org\n"
        "\tTotalCalls     =12\n"
        "\tComment        =Nights and weekends\n"
        "\n"
        "[Dragon Keep]\r\n"
        "ADDRESS=dragon.example.org\r\n"
        "connectiontype=sshna\r\n"
        "terminaltype=xterm\r\n"
        "parity=EVEN\r\n"
        "bpsrate=2400\r\n"
        "USERNAME=guest\r\n"
        "Password=secret\r\n"
        "[Peachtree]\n"
        "Address=555-0107\n"
        "ConnectionType=MODEM\n"
        "BPSRate=76800\n"
        "[Harbor]\n"
        "Address=harbor.example.net\n"
        "Port=0\n",  // out of range: the service's own
        {"/l:404"});
    // The scratch directory holds no exchange file for 404. That is only a warning, given before
    // the title, and the export goes on.
    EXPECT_EQ(e.result.err, banner_and(" Only a WARNING : Exchange code file not found for : 404.\n"
                                       " SyncTERM list to BBS List Export\n  4 entries out of 4 records appended.\n"));
    // 2400 with even parity becomes "2 E", while a speed without a parity, as in Peachtree, leaves
    // the P field blank. The phone number without an area code gets the 404 of the switch. The
    // calls stand at the right of their five columns.
    EXPECT_EQ(e.lines,
              appended({"Cypress Creek", "cypress.example.org", "", "ansi-bbs", "", "", "   12", "", "",
                        "Nights and weekends"}) +
                  appended({"Dragon Keep", "ssh://dragon.example.org", "2 E", "xterm", "", "", "", "guest", "secret"}) +
                  appended({"Peachtree", "404-555-0107", "", "ansi-bbs"}) +
                  appended({"Harbor", "harbor.example.net", "", "ansi-bbs"}));
}

TEST(SyncTermExport, DatesInBothFormsAndNever) {
    // Month names are read in any case and a day of one digit may be padded with a blank. A date
    // may stand alone, but a time needs its seconds and has to be in range; otherwise the date is
    // dropped along with it. Years need four digits.
    constexpr struct {
        std::string_view value, date, time;
    } cases[] = {
        {"Dec 24 2026 10:36:15", "12/24/26", "10:36:15"},
        {"jan  3 1992 00:00:01", "01/03/92", "00:00:01"},
        {"Jan  3 2026", "01/03/26", ""},
        {"Never", "", ""},
        {"NEVER", "", ""},
        {"Foo 24 2026", "", ""},
        {"Dec 32 2026", "", ""},
        {"Dec 24 26", "", ""},
        {"Dec 24 2026 25:00:00", "", ""},
        {"Dec 24 2026 10:36", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Exported e = export_list("[Board]\nAddress=bbs.example.org\nConnectionType=Telnet\nLastConnected=" +
                                       std::string(c.value) + "\n");
        // The entry goes into the list even when its date cannot be read; only the two fields stay
        // blank.
        EXPECT_EQ(e.lines, appended({"Board", "bbs.example.org", "", "", c.date, c.time}));
    }
}

TEST(SyncTermExport, EveryConnectionTypeWithItsPort) {
    constexpr struct {
        std::string_view type;
        std::string_view with_default_port, with_port_2000;  // empty: left out
    } cases[] = {
        {"Telnet", "bbs.example.org", "bbs.example.org:2000"},
        {"RLogin", "rlogin://bbs.example.org", "rlogin://bbs.example.org:2000"},
        {"RLoginReversed", "rlogin://bbs.example.org", "rlogin://bbs.example.org:2000"},
        {"SSH", "ssh://bbs.example.org", "ssh://bbs.example.org:2000"},
        {"SSHNA", "ssh://bbs.example.org", "ssh://bbs.example.org:2000"},
        {"TelnetS", "telnets://bbs.example.org", "telnets://bbs.example.org:2000"},
        {"Raw", "raw://bbs.example.org", "raw://bbs.example.org:2000"},  // no telnet: its own scheme
        {"Modem", "bbs.example.org", "bbs.example.org"},  // what the modem dials, a port not its business
        {"Unknown", "", ""}, {"Serial", "", ""}, {"NoRTS", "", ""},
        {"Shell", "", ""}, {"MBBSGhost", "", ""}, {"MQTT", "", ""}, {"Carrier pigeon", "", ""},
    };
    // The default port of each, given: the same as none.
    constexpr std::string_view default_ports[] = {"23", "513", "513", "22", "22", "992", "0", "0"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.type);
        const std::string section = "[Board]\nAddress=bbs.example.org\nConnectionType=" + std::string(c.type) + "\n";
        const std::string warning =
            " Only a WARNING : No address or number to dial, entry left out : [Board] bbs.example.org\n";
        for (const std::string_view port : {std::string_view(), std::string_view("2000"),
                                             i < std::size(default_ports) ? default_ports[i] : std::string_view()}) {
            SCOPED_TRACE(port);
            const Exported e = export_list(section + (port.empty() ? "" : "Port=" + std::string(port) + "\n"));
            const std::string_view expected = port == "2000" ? c.with_port_2000 : c.with_default_port;
            if (expected.empty()) {
                EXPECT_EQ(e.result.err, banner_and(" SyncTERM list to BBS List Export\n" + warning +
                                                   "  0 entries out of 1 records appended.\n"
                                                   "  1 entries left out: no address or number to dial.\n"));
                EXPECT_EQ(e.lines, "");
            } else {
                EXPECT_EQ(e.lines, appended({"Board", expected}));
            }
        }
    }
    // A port that would make a plain address another kind: the scheme says the kind.
    for (const auto& [type, port, field] : {std::tuple{"Telnet", "22", "telnet://bbs.example.org:22"},
                                            std::tuple{"Telnet", "513", "telnet://bbs.example.org:513"},
                                            std::tuple{"Telnet", "992", "telnet://bbs.example.org:992"},
                                            std::tuple{"SSH", "23", "ssh://bbs.example.org:23"},
                                            std::tuple{"RLogin", "22", "rlogin://bbs.example.org:22"}}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(export_list("[Board]\nAddress=bbs.example.org\nConnectionType=" + std::string(type) + "\nPort=" + port + "\n").lines,
                  appended({"Board", field}));
    }
    // Without the key: SSH, as the list's current versions take it.
    EXPECT_EQ(export_list("[Board]\nAddress=bbs.example.org\n").lines, appended({"Board", "ssh://bbs.example.org"}));
    EXPECT_EQ(export_list("[Board]\nAddress=2001:db8::1\nConnectionType=Telnet\nPort=2323\n").lines,
              appended({"Board", "[2001:db8::1]:2323"}));
    EXPECT_EQ(export_list("[Board]\nAddress=1-404-555-0107\nConnectionType=Modem\n").lines,
              appended({"Board", "1-404-555-0107"}));
}

TEST(SyncTermExport, ReservedSectionsAndSectionsWithoutAddress) {
    // An empty Address in a section still overrides the default, so [Empty] counts as having none.
    // The cache sections are skipped in any case of their name, even with an address of their own.
    const Exported e = export_list(
        "Address=default.example.org\n"  // a default address would make every section an entry
        "[syncterm-system-cache]\nAddress=cache.example.org\n"
        "[SyncTERM-System-Cache]\nAddress=cache.example.org\n"
        "[With]\nConnectionType=Telnet\n"
        "[Empty]\nAddress=\n"
        "[Without]\n");
    // Three records: With, Empty and Without. Reserved sections appear in none of the counts.
    EXPECT_EQ(e.result.err, banner_and(" SyncTERM list to BBS List Export\n  1 sections without Address passed over.\n"
                                       "  2 entries out of 3 records appended.\n"));
    EXPECT_EQ(e.lines, appended({"With", "default.example.org"}) + appended({"Without", "ssh://default.example.org"}));

    // With no default address both sections are passed over. That is not the same as being left
    // out: there is no warning and no line counting entries left out.
    const Exported none = export_list("[A]\nConnectionType=Telnet\n[B]\n\n[syncterm-system-cache]\nAddress=x.example.org\n");
    EXPECT_EQ(none.result.err, banner_and(" SyncTERM list to BBS List Export\n  2 sections without Address passed over.\n"
                                          "  0 entries out of 2 records appended.\n"));
    EXPECT_EQ(none.lines, "");
}

TEST(SyncTermExport, AnAddressTooLongForTheListIsLeftOutNeverCut) {
    const std::string fits = "a23456789012345678.example.org";  // the # field's 30 characters
    const Exported e = export_list("[Fits]\nAddress=" + fits + "\nConnectionType=Telnet\n[Long]\nAddress=" + fits +
                                   "\nConnectionType=Telnet\nPort=2323\n");
    EXPECT_EQ(e.result.err,
              banner_and(" SyncTERM list to BBS List Export\n"
                         " Only a WARNING : Address too long for the number field, entry left out : [Long] " + fits +
                         ":2323\n  1 entries out of 2 records appended.\n"
                         "  1 entries left out: address too long for the number field.\n"));
    EXPECT_EQ(e.lines, appended({"Fits", fits}));
}

TEST(SyncTermExport, AnEncryptedListIsReportedAndNothingAppended) {
    ScratchDir dir;
    dir.write("LIST.TXT", format_line + "\n");
    std::string bytes = "[Board]\nAddress=bbs.example.org\n";
    for (int i = 0; i < 64; ++i) bytes += char((i * 37 + 11) & 0xFF);  // what a cipher leaves
    dir.write("SYNCTERM.LST", bytes);
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:S", "/x"});
    EXPECT_EQ(r.err, banner() + " SyncTERM list to BBS List Export\n"
                                " ERROR : Not a plain text list (encrypted?) on syncterm.lst\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.read("LIST.TXT"), format_line + "\n");
}

// Tabs go to the next eighth column, as in the list's own lines: among the blanks a line begins
// with they are trimmed away, inside it they are blanks; a line laid out wider than the limit is cut
// there, its tabs counted at their width.
TEST(SyncTermExport, TabsLaidOutToTheirColumns) {
    // Two tabs reach column 16 and "Address=" takes 8 more, which leaves 4072 of the 4096 columns
    // for the address. The "xyz" after it lies beyond the limit.
    const std::string cut = std::string(4096 - 24, 'a');  // "\t\tAddress=" takes 24 columns laid out
    // In "a\tb" the a ends at column 17, so the tab adds 7 blanks to reach 24. In the terminal
    // line vt ends at 34 and the tab goes to 40; the nine columns of the E field then hold "vt",
    // six blanks and the "1" of 100.
    const Exported e = export_list("[One]\n \t \tAddress =one.example.org\n\tConnectionType\t=Telnet\n"
                                   "\tComment=a\tb\n\tTerminalType\t= \tvt\t100\t\n"
                                   "[Two]\n\tConnectionType=Modem\n\t\tAddress=" + cut + "xyz\n"
                                   "[Three]\nAddress=three.example.org\n\tComment=Caf\u00e9\tau lait\n");
    EXPECT_EQ(e.result.status, 0) << e.result.err;
    // The newline right after the address shows that the line was cut at the limit and not a
    // column later.
    EXPECT_NE(e.result.err.find("[Two] " + cut + "\n"), std::string::npos) << e.result.err;
    // Laid out in code page 437, one byte a column; the list takes the line in UTF-8.
    std::string three = appended({"Three", "ssh://three.example.org", "", "", "", "", "", "", "", "Caf\x82    au lait"});
    three.replace(three.find('\x82'), 1, "\u00e9");
    EXPECT_EQ(e.lines, appended({"One", "one.example.org", "", "vt      1", "", "", "", "", "", "a       b"}) + three);
}

// A control character other than the tab, or DEL, anywhere in a line makes the file no plain text;
// tabs and bytes above 0x7F do not. The positions reach into each eight bytes and the four after.
TEST(SyncTermExport, ControlCharactersAnywhereInALine) {
    // CR is among them although it may end a line: inside one it is a control character like the
    // others.
    constexpr struct {
        char byte;
        bool plain;
    } cases[] = {{'\x01', false}, {'\r', false}, {'\x1F', false}, {'\x7F', false}, {'\x00', false},
                 {'\t', true},    {' ', true},    {'~', true},     {'\x80', true},  {'\xFF', true}};
    for (const auto& c : cases) {
        // The line has 28 characters, three groups of eight and four more. The positions take the
        // first and last of a group, and the last four as well.
        for (const std::size_t at : {1, 7, 8, 15, 16, 23, 24, 26}) {
            SCOPED_TRACE(testing::Message() << int(static_cast<unsigned char>(c.byte)) << " at " << at);
            std::string note = "; " + std::string(26, 'x');  // a CR last would end the line
            // Set by index into a std::string, so a zero byte stays in the text and does not end
            // it. The line starts with ";", which shows that comment lines are checked too.
            note[at] = c.byte;
            const Exported e = export_list(note + "\n[Board]\nAddress=bbs.example.org\nConnectionType=Telnet\n");
            // One such byte stops the whole export with status 1, and the valid section after it
            // is not appended either.
            EXPECT_EQ(e.result.status, c.plain ? 0 : 1);
            EXPECT_EQ(e.lines, c.plain ? appended({"Board", "bbs.example.org"}) : "");
        }
    }
}

TEST(SyncTermExport, ByteOrderMarkAndAMissingFile) {
    EXPECT_EQ(export_list("\xEF\xBB\xBF[Board]\nAddress=bbs.example.org\nConnectionType=Telnet").lines,
              appended({"Board", "bbs.example.org"}));
    ScratchDir dir;
    dir.write("LIST.TXT", format_line + "\n");
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:S", "/x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(" ERROR : File read-open on  syncterm.lst\n"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ringup::test
