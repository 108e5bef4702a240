// Today's boards kept as they are, through the built program: SSH stays SSH, nothing made up on the
// way back from a DOS type, the user's SyncTERM list kept under its own name with its settings, a
// file of another kind refused for what it is, and warnings that name the board.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/columns.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

std::string key(std::string_view k, std::string_view v) {
    return "\t" + std::string(k) + std::string(15 - k.size(), ' ') + "=" + std::string(v) + "\n";
}

std::string done(std::string_view lines) { return banner() + std::string(lines) + " Normal completion.\n"; }

// The SyncTERM list an import made, whatever the case of its name.
std::string syncterm_list_in(const ScratchDir& dir) {
    for (const auto& [name, size] : dir.listing())
        if (name == "syncterm.lst" || name == "SYNCTERM.LST") return dir.read(name);
    ADD_FAILURE() << "no SyncTERM list";
    return {};
}

// Name and number alone.
const std::string plain_format = at_columns({{0, "|N15"}, {15, "|#30"}});
std::string plain(std::string_view name, std::string_view number) { return at_columns({{0, name}, {15, number}}); }

// An SSH, RLogin, TelnetS or raw TCP board is no board a DOS type's modem dials: it stays out, the
// warning names it, and a line after the summary counts each kind. A telnet board on the port of
// another kind comes back with the scheme that says telnet.
TEST(TodaysBoards, OnlyTelnetBoardsAndPhoneNumbersGoIntoADosDirectory) {
    ScratchDir dir;
    const std::vector<std::string> entries = {
        plain("Plain telnet", "bbs.example.org"),         plain("Odd port", "bbs.example.org:2323"),
        plain("SSH by port", "ssh.example.org:22"),       plain("SSH", "ssh://ssh.example.org:2222"),
        plain("RLogin", "rlogin://old.example.net"),      plain("RLogin by port", "old.example.net:513"),
        plain("TelnetS", "telnets://tls.example.org"),    plain("Raw", "raw://raw.example.org:6400"),
        plain("Telnet on 513", "telnet://tw.example.org:513"), plain("Phone", "555-0101")};
    std::string list = plain_format + "\n";
    for (const std::string& e : entries) list += e + "\n";
    dir.write("LIST.TXT", list);
    Result r = run_ringup(dir, {"LIST.TXT", "/o:G"});
    const std::string which = " board, which GT-Power 17.00 does not dial, entry left out : ";
    EXPECT_EQ(r.err, done(" BBS List to GT-Power 17.00 Import\n"
                          " Only a WARNING : SSH" + which + "[SSH by port] ssh.example.org:22\n"
                          " Only a WARNING : SSH" + which + "[SSH] ssh://ssh.example.org:2222\n"
                          " Only a WARNING : RLogin" + which + "[RLogin] rlogin://old.example.net\n"
                          " Only a WARNING : RLogin" + which + "[RLogin by port] old.example.net:513\n"
                          " Only a WARNING : TelnetS" + which + "[TelnetS] telnets://tls.example.org\n"
                          " Only a WARNING : Raw TCP" + which + "[Raw] raw://raw.example.org:6400\n"
                          "  4 entries in 5 records for GT.DIR\n"
                          "  2 entries left out: SSH boards, which GT-Power 17.00 does not dial.\n"
                          "  2 entries left out: RLogin boards, which GT-Power 17.00 does not dial.\n"
                          "  1 entries left out: TelnetS boards, which GT-Power 17.00 does not dial.\n"
                          "  1 entries left out: Raw TCP boards, which GT-Power 17.00 does not dial.\n"));
    EXPECT_EQ(r.status, 0);

    dir.write("BACK.TXT", plain_format + "\n");
    r = run_ringup(dir, {"BACK.TXT", "/o:G", "/x"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("BACK.TXT"), plain_format + "\n" + appended_line(entries[0], 45) + appended_line(entries[1], 45) +
                                        appended_line(entries[8], 45) + appended_line(entries[9], 45));

    // The telnet board on 513 is a telnet board again in a SyncTERM list.
    r = run_ringup(dir, {"BACK.TXT", "/o:S"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(dir.read("syncterm.lst").find("[Telnet on 513]\n" + key("Address", "tw.example.org") +
                                            key("ConnectionType", "Telnet") + key("Port", "513")),
              std::string::npos)
        << dir.read("syncterm.lst");
}

// A telnet board on port 513 or 22 leaves the SyncTERM list with the scheme that says telnet, and
// comes back as a telnet board; an SSH board on 22 and an RLogin board on 513 need no port.
TEST(TodaysBoards, TheKindOfConnectionMakesTheRoundTrip) {
    ScratchDir dir;
    const std::string boards = "[Twixed]\nAddress=bbs.twixed.net\nConnectionType=Telnet\nPort=513\n"
                               "[Twenty-two]\nAddress=tt.example.org\nConnectionType=Telnet\nPort=22\n"
                               "[Archaic]\nAddress=bbs.archaicbinary.net\nConnectionType=SSH\nPort=22\n"
                               "[Odd SSH]\nAddress=odd.example.org\nConnectionType=SSH\nPort=2222\n"
                               "[Remote]\nAddress=remote.example.org\nConnectionType=RLogin\nPort=513\n";
    dir.write("syncterm.lst", boards);
    dir.write("LIST.TXT", plain_format + "\n");
    ASSERT_EQ(run_ringup(dir, {"LIST.TXT", "/o:S", "/x"}).status, 0);
    EXPECT_EQ(dir.read("LIST.TXT"), plain_format + "\n" + appended_line(plain("Twixed", "telnet://bbs.twixed.net:513"), 45) +
                                        appended_line(plain("Twenty-two", "telnet://tt.example.org:22"), 45) +
                                        appended_line(plain("Archaic", "ssh://bbs.archaicbinary.net"), 45) +
                                        appended_line(plain("Odd SSH", "ssh://odd.example.org:2222"), 45) +
                                        appended_line(plain("Remote", "rlogin://remote.example.org"), 45));
    ScratchDir back;
    back.write("LIST.TXT", dir.read("LIST.TXT"));
    ASSERT_EQ(run_ringup(back, {"LIST.TXT", "/o:S"}).status, 0);
    EXPECT_EQ(back.read("syncterm.lst"),
              "[Twixed]\n" + key("Address", "bbs.twixed.net") + key("ConnectionType", "Telnet") + key("Port", "513") +
                  "\n[Twenty-two]\n" + key("Address", "tt.example.org") + key("ConnectionType", "Telnet") + key("Port", "22") +
                  "\n[Archaic]\n" + key("Address", "bbs.archaicbinary.net") + key("ConnectionType", "SSH") + key("Port", "22") +
                  "\n[Odd SSH]\n" + key("Address", "odd.example.org") + key("ConnectionType", "SSH") + key("Port", "2222") +
                  "\n[Remote]\n" + key("Address", "remote.example.org") + key("ConnectionType", "RLogin") + key("Port", "513"));
}

// Through a DOS type and back, a board gets no value that no one set: not the type's speed for a
// board without one, nor its count of 0, nor the run's date Qmodem keeps, nor a GT-Power number in a
// column SyncTERM's keys once took (H).
TEST(TodaysBoards, NothingMadeUpOnTheWayBackFromADosType) {
    const std::string heading = at_columns({{0, "|N15"}, {15, "|#20"}, {36, "|P4"}, {41, "|E9"}, {51, "|D8"}, {60, "|T8"},
                                            {69, "|C5"}, {75, "|H8"}, {84, "|$8"}, {93, "|W10"}}) + "\n";
    const std::string boards = "[Plain]\nAddress=bbs.example.org\nConnectionType=Telnet\n"
                               "[Dial]\nAddress=555-0101\nConnectionType=Modem\n"
                               "[Called]\nAddress=called.example.org\nConnectionType=Telnet\nTotalCalls=4\n"
                               "LastConnected=Dec 24 2025 10:36:15\nBPSRate=9600\n";
    const std::string expected = "[Plain]\n" + key("Address", "bbs.example.org") + key("ConnectionType", "Telnet") +
                                 key("Port", "23") + "\n[Dial]\n" + key("Address", "555-0101") +
                                 key("ConnectionType", "Modem");
    for (const std::string type : {"/o:G", "/o:T", "/o:Q", "/o:M"}) {
        SCOPED_TRACE(type);
        ScratchDir dir;
        dir.write("syncterm.lst", boards);
        dir.write("LIST.TXT", heading);
        ASSERT_EQ(run_ringup(dir, {"LIST.TXT", "/o:S", "/x"}).status, 0);
        ASSERT_EQ(run_ringup(dir, {"LIST.TXT", type, "/k"}).status, 0);
        ScratchDir back;
        back.write("LIST.TXT", heading);
        for (const auto& [name, bytes] : dir.listing())
            if (name != "LIST.TXT" && name != "syncterm.lst") back.write(name, dir.read(name));
        ASSERT_EQ(run_ringup(back, {"LIST.TXT", type, "/x"}).status, 0);
        const Result r = run_ringup(back, {"LIST.TXT", "/o:S", "/k"});
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string text = syncterm_list_in(back);
        EXPECT_EQ(text.substr(0, expected.size()), expected);
        const std::string rest = text.substr(std::min(text.size(), expected.size()));
        for (const std::string_view made_up : {"UserName", "Password", "TotalCalls     =0", "BPSRate        =2400",
                                               "TerminalType", "Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ", "Jul ",
                                               "Aug ", "Sep ", "Oct ", "Nov "})
            EXPECT_EQ(rest.find(made_up), std::string::npos) << made_up << " in\n" << rest;
    }
}

// The user's own SyncTERM list: replaced under its own name, its backup in its case, and each board
// keeps the settings the BBS list has no column for.
TEST(TodaysBoards, TheUsersSyncTermListKeepsItsNameAndItsSettings) {
    ScratchDir dir;
    const std::string own = "[Dragon Keep]\n"
                            "\tAddress        =dragon.example.org\n"
                            "\tConnectionType =SSH\n"
                            "\tPort           =22\n"
                            "\tFont           =Topaz Plus\n"
                            "\tScreenMode     =80x50\n"
                            "\tHidden         =true\n"
                            "\tRows           =50\n"
                            "\n"
                            "[Harbor]\n"
                            "\tAddress        =harbor.example.net\n"
                            "\tConnectionType =Telnet\n"
                            "\tPort           =2323\n"
                            "\tScreenMode     =C64\n";
    std::filesystem::create_directory(dir / "syncterm");
    dir.write("syncterm/syncterm.lst", own);
    dir.write("LIST.TXT", plain_format + "\n");
    ASSERT_EQ(run_ringup(dir, {"LIST.TXT", "/o:S", "/x", "/s:syncterm"}).status, 0);
    const Result r = run_ringup(dir, {"LIST.TXT", "/o:S", "/s:syncterm"});
    EXPECT_EQ(r.err, done(" BBS List to SyncTERM list Import\n syncterm/syncterm.lst, renamed to syncterm/syncter1.lst\n"
                          "  2 entries in 2 records for syncterm.lst\n"));
    EXPECT_EQ(dir.read("syncterm/syncter1.lst"), own);
    EXPECT_EQ(dir.read("syncterm/syncterm.lst"),
              "[Dragon Keep]\n" + key("Address", "dragon.example.org") + key("ConnectionType", "SSH") + key("Port", "22") +
                  key("Font", "Topaz Plus") + key("ScreenMode", "80x50") + key("Hidden", "true") + key("Rows", "50") +
                  "\n[Harbor]\n" + key("Address", "harbor.example.net") + key("ConnectionType", "Telnet") +
                  key("Port", "2323") + key("ScreenMode", "C64"));
    EXPECT_FALSE(dir.has("syncterm/SYNCTERM.LST"));
}

// A file of another kind is never read as the kind asked for: the run ends with what it seems to be
// and the switch that reads it, and nothing is written.
TEST(TodaysBoards, AFileOfAnotherKindIsRefused) {
    // A Telix directory to give for other things: two entries and a blank record, a size of Telix's alone.
    ScratchDir telix;
    telix.write("LIST.TXT", plain_format + "\n" + plain("Board", "bbs.example.org") + "\n" + plain("Two", "555-0101") + "\n");
    ASSERT_EQ(run_ringup(telix, {"LIST.TXT", "/o:T"}).status, 0);
    const std::string telix_file = telix.read("TELIX.FON");

    const std::string exported = " SyncTERM list to BBS List Export\n";
    const struct {
        std::string what, file, bytes;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"MagiTerm INI", "magiterm.lst", "[Abacus BBS]\r\naddress = bbs.abon.us \r\nport = 2222 \r\n\r\n",
         {"LIST.TXT", "/o:S", "/x:magiterm"},
         exported + " ERROR : Seems to be a MagiTerm INI, not a SyncTERM list (no type reads it) on magiterm.lst\n"},
        {"qodem phone book", "syncterm.lst", "# Qodem Phonebook\n#\n[entry]\nname=Example\naddress=bbs.example.org\n",
         {"LIST.TXT", "/o:S", "/x"},
         exported + " ERROR : Seems to be a qodem phone book, not a SyncTERM list (no type reads it) on syncterm.lst\n"},
        {"XML directory", "syncterm.lst", "<?xml version=\"1.0\" ?>\n<EtherTerm>\n<Phonebook version=\"1.0\">\n",
         {"LIST.TXT", "/o:S", "/x"},
         exported + " ERROR : Seems to be an EtherTerm directory, not a SyncTERM list (/o:X /x reads it) on syncterm.lst\n"},
        {"Guide's table", "syncterm.lst", "bbsName, bbsSysop, newLogin, TelnetAddress, bbsPort\nOne,,,one.example.org,23\n",
         {"LIST.TXT", "/o:S", "/x"},
         exported + " ERROR : Seems to be a Telnet BBS Guide, not a SyncTERM list (/o:V /x reads it) on syncterm.lst\n"},
        {"TOML directory", "syncterm.lst", "version = \"1.1.0\"\n\n[[addresses]]\nsystem_name = \"Example\"\n",
         {"LIST.TXT", "/o:S", "/x"},
         exported + " ERROR : Seems to be an IcyTERM phone book (TOML), not a SyncTERM list (no type reads it) on "
                    "syncterm.lst\n"},
        {"BBS list", "syncterm.lst", "My boards\n" + plain_format + "\n" + plain("Board", "bbs.example.org") + "\n",
         {"LIST.TXT", "/o:S", "/x"},
         exported + " ERROR : Seems to be a BBS list, not a SyncTERM list (given as the list, it is read as one) on "
                    "syncterm.lst\n"},
        {"DOS directory", "syncterm.lst", telix_file, {"LIST.TXT", "/o:S", "/x"},
         exported + " ERROR : Seems to be a Telix 3.15 directory, not a SyncTERM list (/o:T /x reads it) on "
                    "syncterm.lst\n"},
        {"SyncTERM list as the BBS list", "syncterm.lst",
         "[Board]\n\tAddress        =bbs.example.org\n\tConnectionType =Telnet\n[Sound Source ]|[]\n",
         {"syncterm.lst", "/o:T"},
         " ERROR : Seems to be a SyncTERM list, not a BBS list (/o:S /x reads it) on syncterm.lst\n"},
        {"DOS directory as the BBS list", "TELIX.FON", telix_file, {"TELIX.FON", "/o:G"},
         " ERROR : Seems to be a Telix 3.15 directory, not a BBS list (/o:T /x reads it) on TELIX.FON\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("LIST.TXT", plain_format + "\n");
        dir.write(c.file, c.bytes);
        const auto before = dir.listing();
        const Result r = run_ringup(dir, c.args);
        EXPECT_EQ(r.err, banner() + c.err);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(dir.listing(), before);
        EXPECT_EQ(dir.read("LIST.TXT"), plain_format + "\n");
    }
}

}  // namespace
}  // namespace ringup::test
