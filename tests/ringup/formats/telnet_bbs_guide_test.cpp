// The Telnet BBS Guide's table: the entries an export makes of its rows, traps of the published
// table included, and the rows an import writes, with what it keeps of an older table.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "formats/telnet_bbs_guide.hpp"
#include "support/columns.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

// Runs the program in a scratch directory and compares its messages and files as whole texts, so a
// changed blank or a changed order of warnings fails a test. With /x the rows of a table are
// appended to LIST.TXT, and those tests go through export_table. Without it LIST.TXT, built by
// list_of, is written out as bbslist.csv, which one test then exports again to see what survives
// the round trip. Two tests call OlderRows and looks_like directly. The columns 0, 25 and 56 set
// here are repeated in line_of, so the two must change together.
const std::string format_line = at_columns({{0, "|N24"}, {25, "|#30"}, {56, "|W60"}});
// 56 + 60 = 116, so a W field moved or resized in format_line changes this number too.
constexpr std::size_t line_width = 116;  // the W field, the format line's last, ends at column 115

// Holds views only, so the texts given to it must outlive it. Without notes the W field stays
// empty.
struct Entry {
    std::string_view name, number, notes = {};
};

// Puts the three texts under the fields of format_line, the number at 25 and the notes at 56.
std::string line_of(const Entry& e) { return at_columns({{0, e.name}, {25, e.number}, {56, e.notes}}); }

// A line in the form the export writes, made to line_width. The lines of list_of do not go through
// this, since they stand for what was in the list beforehand.
std::string appended(const Entry& e) { return appended_line(line_of(e), line_width); }

// A whole list file: a heading, the format line that tells the program where the fields are, then
// the entries in the order given. That order matters to the import, which joins neighbouring
// entries of one board.
std::string list_of(const std::vector<Entry>& entries) {
    std::string list = "Boards\n" + format_line + "\n";
    for (const Entry& e : entries) list += line_of(e) + "\n";
    return list;
}

// The Guide's header: its names separated by a comma and a blank.
constexpr std::string_view header =
    "bbsName, bbsSysop, newLogin, TelnetAddress, bbsPort, sshPort, WebAddress, location, Modem, software\n";

// The messages of a run that reaches its end. A refused table ends without the completion line, so
// that test starts from banner() alone.
std::string banner_and(std::string_view lines) { return banner() + std::string(lines) + " Normal completion.\n"; }

struct Exported {
    Result result;
    std::string lines;  // what the export appended
};

// Exports csv into a list that holds nothing but its format line. The bare /x reads the type's
// usual file name, bbslist.csv, and further switches go after it. The directory lasts only for
// this call, so the list is read back here.
Exported export_table(std::string_view csv, const std::vector<std::string>& switches = {}) {
    ScratchDir dir;
    const std::string heading = format_line + "\n";
    dir.write("LIST.TXT", heading);
    dir.write("bbslist.csv", csv);
    std::vector<std::string> args{"LIST.TXT", "/o:V", "/x"};
    args.insert(args.end(), switches.begin(), switches.end());
    // A braced list is evaluated from left to right, so the run is over before LIST.TXT is read.
    // With parentheses that order would not be promised.
    Exported e{run_in_process(dir, args), dir.read("LIST.TXT")};
    // An export must leave what was in the list as it was. This is an EXPECT because an ASSERT
    // cannot stand in a function that returns a value.
    EXPECT_EQ(e.lines.substr(0, heading.size()), heading);
    e.lines.erase(0, heading.size());
    return e;
}

// The fact sheet's example and the traps of the published table: an empty port, an SSH port, a
// dial-up number, an unquoted comma in a name, a host name where a port should be.
TEST(TelnetBbsGuideExport, EachRowGivesItsTelnetSshAndDialUpEntries) {
    const Exported e = export_table(
        std::string(header) +
        "Example Board,Jane Doe,NEW,bbs.example.org,2323,2222,https://example.org,\"Springfield, USA\",,\"Mystic\"\n"
        "Example Dial-up,,,dial.example.org,,,,\"Anytown, USA\",555-0100,\"Synchronet\"\n"
        "Piss, Poor & Proud BBS,Danal,NEW,proud.example.site,69,,,\"Batavia, NY, USA\",,\"Synchronet\"\n"
        "\"Quoted, Name BBS\",,,quoted.example.org,23,,,\"\",,\"\"\n"
        "Necro BBS,Necromaster,,necro.example.net,23,necro.example.net,http://necro.example.net,\"New Bedford, MA, USA\",,\"Mystic\"\n"
        "Odd Port,,,odd.example.org,22,,,\"\",,\"\"\n"
        "Eggy BBS,,,eggy.example.cc:,2300,,,\"Montreal, QC, Canada\",,\"Mystic\"\n"
        "Heights BBS,,,heights.example.com,,,,\"\",800-258-4660 or 520-303-7894,\"\"\n"
        "Mine BBS,,,mine.example.com,,,,\"\",540-370-9140 (dmine/dmine),\"\"\n"
        "PhreakNet,,,phreak.example.net,,,,\"\",406-957-1741/346-385-5656,\"\"\n"
        "Big Time BBS,,,bigtime.example.co.uk,,,,\"Huddersfield, UK\",+44 1484 320007,\"Synchronet\"\n"
        "Xibalba,,,xibalba.example.codes,,,,\"\",Salt Lake City: 385-248-568 / Miami : 305-749-5008,\"\"\n");
    // The records counted are possible entries and not rows: these 12 rows give 19, of which 17
    // are appended and the 2 odd dial-up numbers are left out. Necro BBS has a host name as its
    // SSH port, which is counted as one port read as empty and costs no entry.
    EXPECT_EQ(e.result.err,
              banner_and(" Telnet BBS Guide to BBS List Export\n"
                         " Only a WARNING : Commas in an unquoted name, its fields joined : Piss, Poor & Proud BBS\n"
                         " Only a WARNING : Dial-up number not in the list's form, entry left out : "
                         "[Big Time BBS] +44 1484 320007\n"
                         " Only a WARNING : Dial-up number not in the list's form, entry left out : "
                         "[Xibalba] Salt Lake City: 385-248-568 / Miami : 305-749-5008\n"
                         "  1 ports that are not numbers read as empty.\n"
                         "  17 entries out of 19 records appended.\n"
                         "  2 entries left out: dial-up numbers not in the list's form.\n"));
    EXPECT_EQ(e.lines,
              appended({"Example Board", "bbs.example.org:2323", "Springfield, USA; Mystic; Sysop Jane Doe; New users: NEW; ht"}) +
                  appended({"Example Board", "ssh://bbs.example.org:2222", "Springfield, USA; Mystic; Sysop Jane Doe; New users: NEW; ht"}) +
                  appended({"Example Dial-up", "dial.example.org", "Anytown, USA; Synchronet"}) +
                  appended({"Example Dial-up", "555-0100", "Anytown, USA; Synchronet"}) +
                  appended({"Piss, Poor & Proud BBS", "proud.example.site:69", "Batavia, NY, USA; Synchronet; Sysop Danal; New users: NEW"}) +
                  appended({"Quoted, Name BBS", "quoted.example.org"}) +
                  appended({"Necro BBS", "necro.example.net", "New Bedford, MA, USA; Mystic; Sysop Necromaster; http://necr"}) +
                  appended({"Odd Port", "telnet://odd.example.org:22"}) +
                  appended({"Eggy BBS", "eggy.example.cc:2300", "Montreal, QC, Canada; Mystic"}) +
                  appended({"Heights BBS", "heights.example.com"}) + appended({"Heights BBS", "800-258-4660"}) +
                  appended({"Mine BBS", "mine.example.com"}) + appended({"Mine BBS", "540-370-9140"}) +
                  appended({"PhreakNet", "phreak.example.net"}) + appended({"PhreakNet", "406-957-1741"}) +
                  appended({"Big Time BBS", "bigtime.example.co.uk", "Huddersfield, UK; Synchronet"}) +
                  appended({"Xibalba", "xibalba.example.codes"}));
}

// The columns are found by their names, in any order and case, blanks around them aside; a
// byte-order mark, CR LF lines and blank lines are read too; a short row lacks its last fields; a
// control character is a blank.
TEST(TelnetBbsGuideExport, ColumnsByTheirNames) {
    // This header has no bbsPort column, so both boards get plain telnet addresses. Beta's row
    // ends after its third field and so has no SSH port or location, and the escape character
    // behind its name becomes a blank that is then trimmed.
    const Exported e = export_table(
        "\xEF\xBB\xBFsoftware ,TELNETADDRESS,  bbsname,sshport,location\r\n"
        "\"Mystic\",alpha.example.org,Alpha,2022,\"Here,\tThere\"\r\n"
        "\r\n"
        "\"\",beta.example.org,Beta\x1B\r\n");
    // Alpha counts twice, for telnet and SSH, and Beta once. The blank line between them counts
    // for nothing.
    EXPECT_EQ(e.result.err, banner_and(" Telnet BBS Guide to BBS List Export\n  3 entries out of 3 records appended.\n"));
    EXPECT_EQ(e.lines, appended({"Alpha", "alpha.example.org", "Here, There; Mystic"}) +
                           appended({"Alpha", "ssh://alpha.example.org:2022", "Here, There; Mystic"}) +
                           appended({"Beta", "beta.example.org"}));
}

// A dial-up number through the area-code rules, as every type's; a board on SSH alone (bbsPort 0,
// as the import writes it) and one on a phone line alone (no TelnetAddress); an address too long.
TEST(TelnetBbsGuideExport, BoardsOnOneLineAloneAndTheAreaCodeRules) {
    // 18 characters and the 12 of ".example.org" make exactly 30. The row for Long puts a "b" in
    // front, and 31 is one too many.
    const std::string fits = "a23456789012345678.example.org";  // the # field's 30 characters
    // The /l:404 switch names the local area code, which turns 555-0107 into 404-555-0107. Long
    // SSH has an SSH port but no address, so there is nothing to dial.
    const Exported e = export_table(std::string(header) +
                                        "SSH Only,,,secure.example.org,0,22,,\"\",,\"\"\n"
                                        "Phone Only,,,,,,,\"\",555-0107,\"\"\n"
                                        "Long,,,b" + fits + ",,,,\"\",,\"\"\n"
                                        "Long SSH,,,,,22,,\"\",,\"\"\n",
                                    {"/l:404"});
    // The warning about the exchange code file comes before the title, the warnings about entries
    // after it, in row order. Each reason for leaving an entry out has its own total, and 2
    // appended with 1 and 1 left out make the 4 records.
    EXPECT_EQ(e.result.err,
              banner_and(" Only a WARNING : Exchange code file not found for : 404.\n"
                         " Telnet BBS Guide to BBS List Export\n"
                         " Only a WARNING : Address too long for the number field, entry left out : [Long] b" + fits + "\n"
                         " Only a WARNING : No address or number to dial, entry left out : [Long SSH]\n"
                         "  2 entries out of 4 records appended.\n"
                         "  1 entries left out: address too long for the number field.\n"
                         "  1 entries left out: no address or number to dial.\n"));
    // A bbsPort of 0 means no telnet entry at all, not telnet on the default port. SSH's own port
    // 22 is dropped from the address, as 23 is for telnet.
    EXPECT_EQ(e.lines, appended({"SSH Only", "ssh://secure.example.org"}) + appended({"Phone Only", "404-555-0107"}));
}

TEST(TelnetBbsGuideExport, AFileOfAnotherKindIsRefusedAndNothingAppended) {
    // Another program's phone book, an empty file and a table with other column names are refused
    // alike, since what counts is whether both bbsName and TelnetAddress are there.
    for (const std::string_view other : {std::string_view("[Board]\nAddress=bbs.example.org\n"), std::string_view(""),
                                         std::string_view("name,host,port\nBoard,bbs.example.org,23\n")}) {
        SCOPED_TRACE(other);
        const Exported e = export_table(other);
        EXPECT_EQ(e.result.err,
                  banner() + " Telnet BBS Guide to BBS List Export\n"
                             " ERROR : Not a Telnet BBS Guide table (no bbsName and TelnetAddress columns) on bbslist.csv\n");
        EXPECT_EQ(e.result.status, 1);
        // Together with the heading check in export_table this shows the list unchanged.
        EXPECT_EQ(e.lines, "");
    }
}

// A board's telnet, SSH and dial-up entries that follow one another share its row, as the Guide has
// them; SSH alone gets bbsPort 0, a phone line alone no address. Location and software are quoted
// always, as the Guide quotes them, any other field where it holds a comma or a quote.
TEST(TelnetBbsGuideImport, TheEntriesOfABoardShareARow) {
    ScratchDir dir;
    // An entry joins the row before it only if the name is the same, the place it needs is still
    // free and, for SSH, the host is the same. So Dragon Keep's first three entries make one row,
    // while Phone Only's second number and Two Hosts' SSH entry each start another. The last entry
    // has no name and gets its address as one.
    dir.write("LIST.TXT", list_of({
                              {"Dragon Keep", "dragon.example.org"},
                              {"Dragon Keep", "ssh://dragon.example.org:2222"},
                              {"Dragon Keep", "404-555-0107"},
                              {"Dragon Keep", "dragon.example.org:2323"},  // a second telnet entry: a row of its own
                              {"SSH Only", "ssh://secure.example.org"},
                              {"Phone Only", "555-0199"},
                              {"Phone Only", "555-0200"},
                              {"Two Hosts", "one.example.org"},
                              {"Two Hosts", "ssh://two.example.org"},
                              {"Odd Port", "telnet://odd.example.org:22"},
                              {"Say \"Hi\", BBS", "[2001:db8::4e]:2323"},
                              {"", "192.0.2.44"},
                          }));
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:V", "/a:1-"});
    // Records are counted by entry here too: the 12 entries stand in 10 rows.
    EXPECT_EQ(r.err, banner_and(" BBS List to Telnet BBS Guide Import\n  12 entries in 12 records for bbslist.csv\n"));
    // Port 23 is written out even where the list leaves it unsaid. The brackets of the IPv6
    // address go, since the port has a column of its own. The /a:1- switch puts 1- before the
    // phone numbers, with or without an area code.
    EXPECT_EQ(dir.read("bbslist.csv"), std::string(header) +
                                           "Dragon Keep,,,dragon.example.org,23,2222,,\"\",1-404-555-0107,\"\"\n"
                                           "Dragon Keep,,,dragon.example.org,2323,,,\"\",,\"\"\n"
                                           "SSH Only,,,secure.example.org,0,22,,\"\",,\"\"\n"
                                           "Phone Only,,,,,,,\"\",1-555-0199,\"\"\n"
                                           "Phone Only,,,,,,,\"\",1-555-0200,\"\"\n"
                                           "Two Hosts,,,one.example.org,23,,,\"\",,\"\"\n"
                                           "Two Hosts,,,two.example.org,0,22,,\"\",,\"\"\n"
                                           "Odd Port,,,odd.example.org,22,,,\"\",,\"\"\n"
                                           "\"Say \"\"Hi\"\", BBS\",,,2001:db8::4e,2323,,,\"\",,\"\"\n"
                                           "192.0.2.44,,,192.0.2.44,23,,,\"\",,\"\"\n");

    // Read back: the same entries, the dial-up number with the area-code rules undone as far as they go.
    dir.write("BACK.TXT", format_line + "\n");
    // Reads the bbslist.csv the first run left in this directory. An ASSERT, because the
    // comparison below means nothing if the export failed.
    ASSERT_EQ(run_in_process(dir, {"BACK.TXT", "/o:V", "/x"}).status, 0);
    // Two things differ from the first list: the phone numbers keep the 1- that the import put
    // there, and the unnamed board now bears its address as its name. The brackets around the IPv6
    // address are back.
    EXPECT_EQ(dir.read("BACK.TXT"),
              format_line + "\n" + appended({"Dragon Keep", "dragon.example.org"}) +
                  appended({"Dragon Keep", "ssh://dragon.example.org:2222"}) + appended({"Dragon Keep", "1-404-555-0107"}) +
                  appended({"Dragon Keep", "dragon.example.org:2323"}) + appended({"SSH Only", "ssh://secure.example.org"}) +
                  appended({"Phone Only", "1-555-0199"}) + appended({"Phone Only", "1-555-0200"}) +
                  appended({"Two Hosts", "one.example.org"}) + appended({"Two Hosts", "ssh://two.example.org"}) +
                  appended({"Odd Port", "telnet://odd.example.org:22"}) +
                  appended({"Say \"Hi\", BBS", "[2001:db8::4e]:2323"}) + appended({"192.0.2.44", "192.0.2.44"}));
}

TEST(TelnetBbsGuideImport, RLoginAndTelnetsLeftOutWithAWarning) {
    ScratchDir dir;
    // Iron Horse is known as RLogin by its scheme, Lakeside as TelnetS by port 992 alone. The
    // plain telnet board comes last, to show that the import goes on after an entry it leaves out.
    dir.write("LIST.TXT", list_of({{"Iron Horse", "rlogin://ironhorse.example.org"},
                                   {"Lakeside", "lakeside.example.net:992"},
                                   {"Cypress Creek", "cypress.example.org"}}));
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:V"});
    // Unlike the export's totals, the record count here leaves out the skipped entries: 1 in 1,
    // not 1 in 3.
    EXPECT_EQ(r.err, banner_and(" BBS List to Telnet BBS Guide Import\n"
                                " Only a WARNING : RLogin board, which Telnet BBS Guide does not dial, entry left out : "
                                "[Iron Horse] rlogin://ironhorse.example.org\n"
                                " Only a WARNING : TelnetS board, which Telnet BBS Guide does not dial, entry left out : "
                                "[Lakeside] lakeside.example.net:992\n"
                                "  1 entries in 1 records for bbslist.csv\n"
                                "  1 entries left out: RLogin boards, which Telnet BBS Guide does not dial.\n"
                                "  1 entries left out: TelnetS boards, which Telnet BBS Guide does not dial.\n"));
    EXPECT_EQ(dir.read("bbslist.csv"), std::string(header) + "Cypress Creek,,,cypress.example.org,23,,,\"\",,\"\"\n");
}

TEST(TelnetBbsGuideImport, BackupAndExportNameAsEveryType) {
    ScratchDir dir;
    dir.write("LIST.TXT", list_of({{"Board", "bbs.example.org"}}));
    // This is no table, so there is nothing to keep from it, yet it must neither stop the import
    // nor be lost.
    dir.write("bbslist.csv", "old");
    // The type letter is taken in either case: v here, V elsewhere.
    Result r = run_in_process(dir, {"LIST.TXT", "/o:v"});
    // The backup's name comes from the old one with its last letter replaced by a digit, bbslist
    // to bbslis1.
    EXPECT_EQ(r.err, banner_and(" BBS List to Telnet BBS Guide Import\n bbslist.csv, renamed to bbslis1.csv\n"
                                "  1 entries in 1 records for bbslist.csv\n"));
    EXPECT_EQ(dir.read("bbslis1.csv"), "old");

    dir.write("MARCH.csv", std::string(header) + "Home,,,home.example.org,23,,,\"\",,\"\"\n");
    // A name after /x: is read with .csv added. The bbslist.csv of the first run is still there
    // with Board in it, so the one appended entry, Home, shows that MARCH.csv was read instead.
    r = run_in_process(dir, {"LIST.TXT", "/o:V", "/x:MARCH"});
    EXPECT_EQ(r.err, banner_and(" Telnet BBS Guide to BBS List Export\n  1 entries out of 1 records appended.\n"));
    EXPECT_EQ(dir.read("LIST.TXT"), list_of({{"Board", "bbs.example.org"}}) + appended({"Home", "home.example.org"}));
}

// A row of an older table keeps the columns the list has nothing for (sysop, new-user login, web
// site, location, software) and any the Guide's table does not have, which the new table gets too.
TEST(TelnetBbsGuideImport, AnOlderTableKeepsWhatTheListHasNoColumnFor) {
    // Dragon Keep has moved to another address, so its row can only be found by name. The three
    // Twin rows differ in sysop and rating, which shows whether they are handed out in their old
    // order. The last name has unquoted commas and must be joined before it can match the list's.
    const std::string older =
        "bbsName, bbsSysop, newLogin, TelnetAddress, bbsPort, sshPort, WebAddress, location, Modem, software, rating\n"
        "Dragon Keep,Drake,NEW,old.example.org,23,22,https://dragon.example.org,\"Portland, OR, USA\",,\"Mystic\",5\n"
        "Twin,Ann,,a.example.org,,,,\"\",,\"\",\n"
        "Twin,,,b.example.org,,,,\"\",,\"\",\n"
        "Twin,Cy,,c.example.org,,,,\"\",,\"\",3\n"
        "Piss, Poor & Proud BBS,Danal,NEW,proud.example.site,69,,,\"Batavia, NY, USA\",,\"Synchronet\",1\n";
    ScratchDir dir;
    dir.write("LIST.TXT", list_of({{"Dragon Keep", "dragon.example.org"},
                                   {"Dragon Keep", "ssh://dragon.example.org"},
                                   {"Twin", "a.example.org"},
                                   {"Twin", "b.example.org"},
                                   {"Twin", "c.example.org"},
                                   {"Piss, Poor & Proud BBS", "proud.example.site:69"},
                                   {"New Board", "new.example.org"}}));
    dir.write("bbslist.csv", older);
    ASSERT_EQ(run_in_process(dir, {"LIST.TXT", "/o:V"}).status, 0);
    // Addresses and ports come from the list, so Twin's empty ports become 23. New Board has no
    // older row, yet it still gets an empty rating field, so that its fields match the header. The
    // joined name is now quoted, and the next reader need not guess at it.
    EXPECT_EQ(dir.read("bbslist.csv"),
              std::string(header.substr(0, header.size() - 1)) + ", rating\n" +
                  "Dragon Keep,Drake,NEW,dragon.example.org,23,22,https://dragon.example.org,\"Portland, OR, USA\",,\"Mystic\",5\n"
                  "Twin,Ann,,a.example.org,23,,,\"\",,\"\",\n"
                  "Twin,,,b.example.org,23,,,\"\",,\"\",\n"
                  "Twin,Cy,,c.example.org,23,,,\"\",,\"\",3\n"
                  "\"Piss, Poor & Proud BBS\",Danal,NEW,proud.example.site,69,,,\"Batavia, NY, USA\",,\"Synchronet\",1\n"
                  "New Board,,,new.example.org,23,,,\"\",,\"\",\n");
    // The old table is kept unchanged under the backup name, its unquoted commas included.
    EXPECT_EQ(dir.read("bbslis1.csv"), older);
}

// The merge on its own, as the import uses it.
TEST(TelnetBbsGuideImport, OlderRowsTheMergeItself) {
    // The columns are out of the Guide's order and three that can be kept are absent, so take has
    // to go by names and fill the gaps with empty texts. The quoted comma in Alpha's notes must
    // not split the field.
    formats::telnet_bbs_guide::OlderRows older(
        "bbsName,software,notes,TelnetAddress,location\r\n"
        "Alpha,\"Mystic\",\"first, of two\",a.example.org,\"Here\"\r\n"
        "Beta,,,b.example.org,\r\n"
        "Alpha,,second,a.example.org,\r\n");
    // TelnetAddress is not listed, though take does not return it either: it is one of the Guide's
    // own columns, which the import fills from the list.
    EXPECT_EQ(older.more_columns(), std::vector<std::string>{"notes"});
    // bbsSysop, newLogin, WebAddress, location, software, then notes.
    EXPECT_EQ(older.take("Alpha"), (std::vector<std::string>{"", "", "", "Here", "Mystic", "first, of two"}));
    // Five fixed columns and notes make six. Beta's row is there but has nothing to keep, which
    // looks the same as having no row.
    EXPECT_EQ(older.take("Beta"), (std::vector<std::string>(6)));
    // The first take used up the first Alpha row, so the same name now gives the second. Calls
    // must therefore follow the order of the rows being written, one for each.
    EXPECT_EQ(older.take("Alpha"), (std::vector<std::string>{"", "", "", "", "", "second"}));
    // Both Alpha rows are used up. The result still has six fields, so a caller can write them
    // without counting.
    EXPECT_EQ(older.take("Alpha"), (std::vector<std::string>(6)));
    // A table without the Guide's header keeps nothing.
    formats::telnet_bbs_guide::OlderRows other("name,software,notes\nAlpha,Mystic,first\n");
    EXPECT_EQ(other.more_columns(), std::vector<std::string>{});
    // Without a bbsName column not even software is kept, although a column of that name is there.
    // With no further columns the result has just the five fixed fields.
    EXPECT_EQ(other.take("Alpha"), (std::vector<std::string>(5)));
}

TEST(TelnetBbsGuideRecogniser, TheFirstBytesOfATable) {
    // The test needs both names in the first line, in any order and case, with blanks, quotes or a
    // byte-order mark allowed around them. A row cut off after the header does not matter. The
    // literal with the byte-order mark is split because the b of bbsName is a hex digit and would
    // be read as part of \xBF.
    constexpr struct {
        std::string_view bytes;
        bool table;
    } cases[] = {
        {"bbsName, bbsSysop, newLogin, TelnetAddress, bbsPort, sshPort, WebAddress, location, Modem, software\nA,", true},
        {"\xEF\xBB\xBF" "bbsName,TelnetAddress", true},
        {" TelnetAddress , BBSNAME \r\n", true},
        {"\"bbsName\",\"TelnetAddress\"", true},
        {"bbsName, bbsSysop, newLogin\nTelnetAddress", false},  // both in the header line
        {"name,host,port", false},
        {"[Board]\nAddress=bbs.example.org", false},
        {"<?xml version=\"1.0\" ?>", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(formats::telnet_bbs_guide::looks_like(c.bytes), c.table);
    }
}

}  // namespace
}  // namespace ringup::test
