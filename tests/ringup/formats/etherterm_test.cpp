// EtherTerm's dialing directory: the elements an import writes, what it keeps of an older file, and
// the lines an export reads out of a directory as the published ones are written.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "bbslist/format_line.hpp"
#include "formats/etherterm.hpp"
#include "support/columns.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

// One blank column separates neighbouring fields: N takes 0 to 23, # 25 to 54, E 56 to 64, U 66 to
// 73 and S 75 to 82. The offsets are repeated in line_of, so a column moved here must move there
// too, and line_width with it when S moves.
const std::string format_line = at_columns({{0, "|N24"}, {25, "|#30"}, {56, "|E9"}, {66, "|U8"}, {75, "|S8"}});
constexpr std::size_t line_width = 83;  // the S field, the format line's last, ends at column 82

// The views own nothing, so the text behind an entry must outlive its use. The fields that default
// to empty let a test name just the columns it is about; an empty E still comes out as ANSI after
// an import and an export.
struct Entry {
    std::string_view name, number, e = {}, user = {}, password = {};
};

// Places the texts at the offsets of format_line, so the same helper serves as import input and,
// through appended, as the expected export line.
std::string line_of(const Entry& e) {
    return at_columns({{0, e.name}, {25, e.number}, {56, e.e}, {66, e.user}, {75, e.password}});
}

std::string appended(const Entry& e) { return appended_line(line_of(e), line_width); }

// The "Boards" line above the format line is part of the input: an import has to find its format
// line below other text, and must not take that heading for a board.
std::string list_of(const std::vector<Entry>& entries) {
    std::string list = "Boards\n" + format_line + "\n";
    for (const Entry& e : entries) list += line_of(e) + "\n";
    return list;
}

// A written file begins with these bytes whatever stood there before. The older files in the merge
// tests have CR LF lines and Phonebook version 1.0, and the result is still expected with LF and
// version 1.1.
constexpr std::string_view head = "<?xml version=\"1.0\" ?>\n<EtherTerm>\n    <Phonebook version=\"1.1\">\n";
constexpr std::string_view tail = "    </Phonebook>\n</EtherTerm>\n";

// The defaults are what the writer gives a telnet board with an ANSI terminal and no older board
// to keep from, so a test spells out just the differences. The text in more goes in as it stands
// after termSize and therefore needs its own leading blank.
struct Board {
    std::string_view name, ip, port, protocol, login = {}, password = {}, font = "vga8x16.bmp", key_map = "ANSI",
                                             term_type = "ANSI", term_size = "80x25", more = {};
};

// One element a line, every attribute in EtherTerm's own order.
std::string element(const Board& b) {
    // Nothing is escaped here: the values land between the quotes as passed. A test that expects
    // entities has to pass them already written, such as "a&amp;b&lt;c" for the login a&b<c.
    return "        <BBS name=\"" + std::string(b.name) + "\" ip=\"" + std::string(b.ip) + "\" port=\"" +
           std::string(b.port) + "\" protocol=\"" + std::string(b.protocol) + "\" login=\"" + std::string(b.login) +
           "\" password=\"" + std::string(b.password) + "\" font=\"" + std::string(b.font) + "\" keyMap=\"" +
           std::string(b.key_map) + "\" termType=\"" + std::string(b.term_type) + "\" termSize=\"" +
           std::string(b.term_size) + "\"" + std::string(b.more) + " />\n";
}

// Fits runs that reach their normal end. A refused file ends without the completion line, so that
// test puts its expected text together from banner() itself.
std::string banner_and(std::string_view lines) { return banner() + std::string(lines) + " Normal completion.\n"; }

TEST(EtherTermImport, OneElementALineWithEveryAttribute) {
    ScratchDir dir;
    dir.write("LIST.TXT", list_of({
                              {"Cypress Creek", "cypress.example.org", "AN"},
                              {"Gridlock Gazette", "grid.example.net:2323", "VT", "", ""},
                              {"Dragon Keep", "ssh://dragon.example.org", "VT102", "guest", "secret"},
                              {"Harbor Lights", "SSH://harbor.example.net:2222/", "xterm"},
                              {"Port 22 Board", "port22.example.org:22", "linux"},  // SSH by its port
                              {"Odd Port Relay", "telnet://odd.example.org:22", "sco"},
                              {"Northern Star", "[2001:db8::4e]:2323"},
                              {"", "192.0.2.44"},  // no name: the number stands for it
                          }));
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:X"});
    EXPECT_EQ(r.err, banner_and(" BBS List to EtherTerm directory Import\n  8 entries in 8 records for dialdirectory.xml\n"));
    EXPECT_EQ(r.status, 0);
    // The E text feeds two attributes that need not agree. VT gives VT100 for both, VT102 keeps
    // its own termType beside the key map VT100, and xterm goes with the key map ANSI. The
    // brackets around the IPv6 address go, since the port has an attribute of its own.
    EXPECT_EQ(dir.read("dialdirectory.xml"),
              std::string(head) + element({"Cypress Creek", "cypress.example.org", "23", "TELNET"}) +
                  element({.name = "Gridlock Gazette", .ip = "grid.example.net", .port = "2323", .protocol = "TELNET",
                           .key_map = "VT100", .term_type = "VT100"}) +
                  element({.name = "Dragon Keep", .ip = "dragon.example.org", .port = "22", .protocol = "SSH",
                           .login = "guest", .password = "secret", .key_map = "VT100", .term_type = "VT102"}) +
                  element({.name = "Harbor Lights", .ip = "harbor.example.net", .port = "2222", .protocol = "SSH",
                           .term_type = "xterm"}) +
                  element({.name = "Port 22 Board", .ip = "port22.example.org", .port = "22", .protocol = "SSH",
                           .key_map = "LINUX", .term_type = "linux"}) +
                  element({.name = "Odd Port Relay", .ip = "odd.example.org", .port = "22", .protocol = "TELNET",
                           .key_map = "SCO", .term_type = "sco"}) +
                  element({"Northern Star", "2001:db8::4e", "2323", "TELNET"}) +
                  element({"192.0.2.44", "192.0.2.44", "23", "TELNET"}) + std::string(tail));
}

// Today's converter takes the bytes between the quotes as they stand and ends a value at the first
// '"'; the XML reader drops a bare "&": a name gets what both read alike. A login and a password
// must stay exact: they get the entities the XML reader decodes.
TEST(EtherTermImport, NamesAsBothErasReadThemAndExactPasswords) {
    // An "&" becomes the word "and" with blanks put in where they are lacking: "R&D" turns into "R
    // and D", but "Rock&" gets no blank at its end. Double quotes become single ones and angle
    // brackets become parentheses; an apostrophe needs no change.
    constexpr struct {
        std::string_view name, written;
    } names[] = {
        {"Bits & Bytes", "Bits and Bytes"}, {"R&D Lab", "R and D Lab"},     {"Say \"Hi\" BBS", "Say 'Hi' BBS"},
        {"<<Dark Side>>", "((Dark Side))"},  {"Rock&", "Rock and"},         {"Captain's Log", "Captain's Log"},
    };
    std::vector<Entry> entries;
    std::string expected(head);
    for (const auto& n : names) {
        entries.push_back({n.name, "bbs.example.org", "", "a&b<c", "\"q\">"});
        // The login and the password take the other path, through entities. The password is the
        // four characters "q"> with its quotes, which become &quot;q&quot;&gt; in the file.
        expected += element({.name = n.written, .ip = "bbs.example.org", .port = "23", .protocol = "TELNET",
                             .login = "a&amp;b&lt;c", .password = "&quot;q&quot;&gt;"});
    }
    ScratchDir dir;
    dir.write("LIST.TXT", list_of(entries));
    // An ASSERT, because the comparison and the export further down both read the file this run
    // writes.
    ASSERT_EQ(run_in_process(dir, {"LIST.TXT", "/o:X"}).status, 0);
    EXPECT_EQ(dir.read("dialdirectory.xml"), expected + std::string(tail));

    // Read back: the names as written, the login and password as they were.
    dir.write("BACK.TXT", format_line + "\n");
    // The export reads the dialdirectory.xml that the import above left in the same directory, so
    // the two runs have to stay in this order.
    ASSERT_EQ(run_in_process(dir, {"BACK.TXT", "/o:X", "/x"}).status, 0);
    std::string back = format_line + "\n";
    // The change to a name is one way: "Bits & Bytes" comes back as "Bits and Bytes". The E column
    // comes back as ANSI although the list left it empty, because the import wrote the default
    // terminal into the file.
    for (const auto& n : names) back += appended({n.written, "bbs.example.org", "ANSI", "a&b<c", "\"q\">"});
    EXPECT_EQ(dir.read("BACK.TXT"), back);
}

TEST(EtherTermImport, PhoneNumbersAndOtherKindsLeftOutWithAWarning) {
    ScratchDir dir;
    // A board's kind comes from the form of its number, from its scheme or, without a scheme, from
    // its port: 513 counts as RLogin and 992 as TelnetS. One telnet board stands last to show that
    // the boards left out before it do not stop the import.
    dir.write("LIST.TXT", list_of({
                              {"Peachtree", "404-555-0107"},
                              {"Iron Horse", "rlogin://ironhorse.example.org"},
                              {"Lakeside", "telnets://lakeside.example.net"},
                              {"Rlogin Port", "old.example.net:513"},
                              {"TLS Port", "tls.example.net:992"},
                              {"Cypress Creek", "cypress.example.org"},
                          }));
    // Each named with its board and its kind, and counted by its kind.
    const auto warning = [](std::string_view kind, std::string_view board) {
        // The board is given as the name in brackets followed by the number as the list has it,
        // scheme and port included, so that the user can find the line again.
        return " Only a WARNING : " + std::string(kind) + " board, which EtherTerm directory does not dial, entry left out : " +
               std::string(board) + "\n";
    };
    const auto left_out = [](int count, std::string_view kind) {
        return "  " + std::to_string(count) + " entries left out: " + std::string(kind) +
               " boards, which EtherTerm directory does not dial.\n";
    };
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:X"});
    // The warnings come in list order as the entries are met. The totals follow the count of
    // written records, one line a kind: 1 dial-up, 2 RLogin and 2 TelnetS, which with the one
    // board written makes the six entries of the list.
    EXPECT_EQ(r.err, banner_and(" BBS List to EtherTerm directory Import\n" + warning("Dial-up", "[Peachtree] 404-555-0107") +
                                warning("RLogin", "[Iron Horse] rlogin://ironhorse.example.org") +
                                warning("TelnetS", "[Lakeside] telnets://lakeside.example.net") +
                                warning("RLogin", "[Rlogin Port] old.example.net:513") +
                                warning("TelnetS", "[TLS Port] tls.example.net:992") +
                                "  1 entries in 1 records for dialdirectory.xml\n" + left_out(1, "Dial-up") +
                                left_out(2, "RLogin") + left_out(2, "TelnetS")));
    EXPECT_EQ(dir.read("dialdirectory.xml"),
              std::string(head) + element({"Cypress Creek", "cypress.example.org", "23", "TELNET"}) + std::string(tail));

    // Nothing left to write: the file there stays as it is.
    dir.write("PHONES.TXT", list_of({{"Peachtree", "404-555-0107"}}));
    // Replaces the directory written by the first run with a marker text, so that both a rewrite
    // and a rename would show.
    dir.write("dialdirectory.xml", "old");
    const Result none = run_in_process(dir, {"PHONES.TXT", "/o:X"});
    // No rename is reported either: with no board to write, the import must not move the user's
    // existing file out of the way.
    EXPECT_EQ(none.err, banner_and(" BBS List to EtherTerm directory Import\n" + warning("Dial-up", "[Peachtree] 404-555-0107") +
                                   "  No entries to write: dialdirectory.xml left as it is\n" + left_out(1, "Dial-up")));
    EXPECT_EQ(dir.read("dialdirectory.xml"), "old");
}

TEST(EtherTermImport, BackupAndExportNameAsEveryType) {
    ScratchDir dir;
    dir.write("LIST.TXT", list_of({{"Board", "bbs.example.org"}}));
    dir.write("dialdirectory.xml", "old");
    // The type letter is taken in lower case as well. The file already there is no directory at
    // all, just "old", and is still kept under the new name.
    Result r = run_in_process(dir, {"LIST.TXT", "/o:x"});
    // The backup name replaces the last character of the base name with a digit, so dialdirectory
    // becomes dialdirector1 and the extension stays.
    EXPECT_EQ(r.err, banner_and(" BBS List to EtherTerm directory Import\n dialdirectory.xml, renamed to dialdirector1.xml\n"
                                "  1 entries in 1 records for dialdirectory.xml\n"));
    EXPECT_EQ(dir.read("dialdirector1.xml"), "old");

    dir.write("HOME.xml", std::string(head) + element({"Home", "home.example.org", "22", "SSH"}) + std::string(tail));
    r = run_in_process(dir, {"LIST.TXT", "/o:X", "/x:HOME"});
    EXPECT_EQ(r.err, banner_and(" EtherTerm directory to BBS List Export\n  1 entries out of 1 records appended.\n"));
    EXPECT_EQ(dir.read("LIST.TXT"), list_of({{"Board", "bbs.example.org"}}) + appended({"Home", "ssh://home.example.org", "ANSI"}));
}

// A board of an older file keeps what the list cannot say of it: its font, its screen size and the
// attributes EtherTerm's writer adds; the login, password and terminal too where the list has no
// column for them. The n-th board of a name takes the n-th older one's.
TEST(EtherTermImport, AnOlderFileKeepsWhatTheListHasNoColumnFor) {
    // The differing fonts tell which older board was matched. "Bits & Bytes" has a bare "&", one
    // font name has an apostrophe inside double quotes, and "Gone Board" is absent from the list,
    // so it must vanish from the result.
    const std::string older =
        "<?xml version=\"1.0\" ?>\r\n<EtherTerm>\r\n<Phonebook version=\"1.0\">\r\n"
        "<BBS name=\"Dragon Keep\" ip=\"old.example.org\" port=\"22\" protocol=\"SSH\" login=\"drake\" password=\"pw\" "
        "font=\"topaz8x16.bmp\" keyMap=\"VT100\" termType=\"VT100\" termSize=\"80x50\" textureFilter=\"1\" />\r\n"
        "<BBS name=\"Twin\" ip=\"a.example.org\" port=\"23\" protocol=\"TELNET\" login=\"\" password=\"\" font=\"vga16x32.bmp\" keyMap=\"ANSI\" />\r\n"
        "<BBS name=\"Twin\" ip=\"b.example.org\" port=\"23\" protocol=\"TELNET\" login=\"\" password=\"\" font=\"vga8x16.bmp\" keyMap=\"ANSI\" />\r\n"
        "<BBS name=\"Twin\" ip=\"c.example.org\" port=\"23\" protocol=\"TELNET\" login=\"\" password=\"\" font=\"mo'soul-8x16.bmp\" keyMap=\"ANSI\" />\r\n"
        "<BBS name=\"Bits & Bytes\" ip=\"bits.example.org\" port=\"23\" protocol=\"TELNET\" login=\"\" password=\"\" font=\"potNoodle-8x16.bmp\" keyMap=\"ANSI\" />\r\n"
        "<BBS name=\"Gone Board\" ip=\"gone.example.org\" port=\"23\" protocol=\"TELNET\" login=\"\" password=\"\" font=\"topaz2-8x16.bmp\" keyMap=\"ANSI\" />\r\n"
        "</Phonebook>\r\n</EtherTerm>\r\n";
    ScratchDir dir;
    // Boards are matched by name and not by address: Dragon Keep has moved to another host and
    // still finds its older self. The third Twin stands after another board, so the count for a
    // name must run on across the names between. The fourth has no older counterpart and gets the
    // default font.
    dir.write("LIST.TXT", list_of({{"Dragon Keep", "ssh://dragon.example.org:2222", "AN", "guest", ""},
                                   {"Twin", "a.example.org"},
                                   {"Twin", "b.example.org"},
                                   {"Bits & Bytes", "bits.example.org"},
                                   {"Twin", "c.example.org"},
                                   {"Twin", "d.example.org"}}));
    dir.write("dialdirectory.xml", older);
    ASSERT_EQ(run_in_process(dir, {"LIST.TXT", "/o:X"}).status, 0);
    // Where the list has a column, its text wins even when empty: the login becomes guest, and the
    // password "pw" is gone because the S column is blank. The key map goes from VT100 to ANSI for
    // the same reason, while font, screen size and textureFilter stay.
    EXPECT_EQ(dir.read("dialdirectory.xml"),
              std::string(head) +
                  element({.name = "Dragon Keep", .ip = "dragon.example.org", .port = "2222", .protocol = "SSH",
                           .login = "guest", .font = "topaz8x16.bmp", .term_size = "80x50", .more = " textureFilter=\"1\""}) +
                  element({.name = "Twin", .ip = "a.example.org", .port = "23", .protocol = "TELNET", .font = "vga16x32.bmp"}) +
                  element({"Twin", "b.example.org", "23", "TELNET"}) +
                  element({.name = "Bits and Bytes", .ip = "bits.example.org", .port = "23", .protocol = "TELNET",
                           .font = "potNoodle-8x16.bmp"}) +
                  element({.name = "Twin", .ip = "c.example.org", .port = "23", .protocol = "TELNET", .font = "mo'soul-8x16.bmp"}) +
                  element({"Twin", "d.example.org", "23", "TELNET"}) + std::string(tail));
    // The backup is the older file byte for byte, with its CR LF ends and the board that was
    // dropped.
    EXPECT_EQ(dir.read("dialdirector1.xml"), older);

    // A list without E, U and S columns: the older board's terminal, login and password stay too.
    dir.write("NAMES.TXT", "|N24                     |#30\nDragon Keep              dragon.example.org\n");
    // The run above replaced the directory with its own output, so the older file has to be put
    // back before the next merge.
    dir.write("dialdirectory.xml", older);
    ASSERT_EQ(run_in_process(dir, {"NAMES.TXT", "/o:X"}).status, 0);
    // The address still comes from the list as a whole: port 23 and TELNET replace the older 22
    // and SSH. What stays is what the list has no column for.
    EXPECT_EQ(dir.read("dialdirectory.xml"),
              std::string(head) +
                  element({.name = "Dragon Keep", .ip = "dragon.example.org", .port = "23", .protocol = "TELNET",
                           .login = "drake", .password = "pw", .font = "topaz8x16.bmp", .key_map = "VT100",
                           .term_type = "VT100", .term_size = "80x50", .more = " textureFilter=\"1\""}) +
                  std::string(tail));

    // An older file of another kind keeps nothing.
    dir.write("dialdirectory.xml", "[Dragon Keep]\nfont=topaz8x16.bmp\n");
    ASSERT_EQ(run_in_process(dir, {"NAMES.TXT", "/o:X"}).status, 0);
    EXPECT_EQ(dir.read("dialdirectory.xml"),
              std::string(head) + element({"Dragon Keep", "dragon.example.org", "23", "TELNET"}) + std::string(tail));
}

// The merge on its own, as the import uses it.
TEST(EtherTermImport, OlderBoardsTheMergeItself) {
    // The map stands in for the list's format line. It has N, # and E but neither U nor S, and
    // that difference decides below what is kept.
    FieldMap map;
    map.at('N') = {0, 20};
    map.at('#') = {20, 30};
    map.at('E') = {50, 8};
    // The first board uses single quotes and an entity in its name. "A &amp; B" decodes to "A & B"
    // and must match the name in the form the import writes, "A and B".
    formats::etherterm::OlderBoards older(
        "<EtherTerm><Phonebook>"
        "<BBS name='A &amp; B' ip='x.example.org' port='23' protocol='TELNET' login='me' keyMap='VT100' "
        "font='vga8x16.bmp' sound='on'/>"
        "<BBS name=\"Plain\" ip=\"p.example.org\" font=\"vga8x16.bmp\"/>"
        "</Phonebook></EtherTerm>",
        map);
    formats::etherterm::Attributes board{{"name", "A and B"}, {"ip", "y.example.org"}, {"login", ""}, {"keyMap", "ANSI"}};
    // Changes the attributes in place: the empty login is filled with "me", and the unknown
    // attribute sound is added at the end. The older port and protocol are not brought over,
    // although this board lacks both, because the address belongs to the list.
    older.keep_into(board);
    // The list has no U column: the login stays; it has an E column: the key map is the list's; the
    // font is what the writer gives anyway.
    const formats::etherterm::Attributes expected{
        {"name", "A and B"}, {"ip", "y.example.org"}, {"login", "me"}, {"keyMap", "ANSI"}, {"sound", "on"}};
    // The loop indexes both lists by the same position, so the sizes must agree before it starts.
    // Comparing by position also checks that the order of the attributes is held.
    ASSERT_EQ(board.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(board[i].name, expected[i].name);
        EXPECT_EQ(board[i].value, expected[i].value);
    }
    // The older file had one such board: a second one of the name keeps nothing.
    formats::etherterm::Attributes second{{"name", "A and B"}};
    // keep_into uses up the older board it matched, so the result depends on how many boards of
    // that name were passed before.
    older.keep_into(second);
    EXPECT_EQ(second.size(), 1u);
    formats::etherterm::Attributes plain{{"name", "Plain"}};
    // This name does match, but the older board has nothing beyond its address and the default
    // font, so no attribute is added.
    older.keep_into(plain);
    EXPECT_EQ(plain.size(), 1u);
}

struct Exported {
    Result result;
    std::string lines;  // what the export appended
};

// Runs an export over the given directory in a scratch directory of its own and returns the report
// together with the appended text. The heading can be replaced for a list with other columns.
Exported export_file(std::string_view xml, std::string heading = format_line + "\n") {
    ScratchDir dir;
    dir.write("LIST.TXT", heading);
    dir.write("dialdirectory.xml", xml);
    // The order matters here: a braced list is evaluated from left to right, so the export has
    // finished before the list is read back.
    Exported e{run_in_process(dir, {"LIST.TXT", "/o:X", "/x"}), dir.read("LIST.TXT")};
    // An export may add to the list but not touch what it already holds. Once that is checked the
    // heading is cut off, and the tests compare just the new lines.
    EXPECT_EQ(e.lines.substr(0, heading.size()), heading);
    e.lines.erase(0, heading.size());
    return e;
}

// The published files: the eight attributes of 2015 alone, CR LF lines, a bare "&" in names, the
// protocol in lower case, a host with a blank or a ":" after it and an SSH login in front; the
// Guide's older layout of one attribute a line; entities and character references.
TEST(EtherTermExport, ThePublishedFormsAndTheirTraps) {
    // Three boards must not turn up: the one in the comment, the one in the second Phonebook and
    // the one outside any Phonebook. The element's name does not matter inside the first
    // Phonebook, so the Board element counts like a BBS.
    const Exported e = export_file(
        "<?xml version=\"1.0\" ?>\r\n"
        "<!-- <BBS name=\"In A Comment\" ip=\"comment.example.org\" /> -->\r\n"
        "<EtherTerm>\r\n"
        "    <Phonebook version=\"1.0\">\r\n"
        "        <BBS name=\"BBS & More\" ip=\"more.example.org\" port=\"23\" protocol=\"TELNET\" login=\"\" password=\"\" font=\"vga8x16.bmp\" keyMap=\"ANSI\" />\r\n"
        "        <BBS name=\"R&D &amp; &#38;&#x41;&#66; &bogus; &lt;3\" ip=\"rnd.example.org\" port=\"6400\" protocol=\"TELNET\" login=\"\" password=\"\" font=\"vga8x16.bmp\" keyMap=\"ANSI\" />\r\n"
        "\t\t\r\n"
        "<BBS name=\"Lower Case SSH\" ip=\"ssh.example.org\" port=\"22\" protocol=\"ssh\" login=\"\" password=\"\" font=\"vga8x16.bmp\" keyMap=\"ANSI\" />\r\n"
        "<BBS name=\"Blank After\" ip=\"blank.example.org \" port=\"23\" protocol=\"TELNET\" login=\"\" password=\"\" font=\"vga8x16.bmp\" keyMap=\"ANSI\" />\r\n"
        "<BBS name=\"Stray Colon\" ip=\"colon.example.org:\" port=\"2300\" protocol=\"TELNET\" login=\"\" password=\"\" font=\"vga8x16.bmp\" keyMap=\"ANSI\" />\r\n"
        "<BBS name=\"Login In Front\" ip=\"new@wm.example.eu\" port=\"2222\" protocol=\"ssh\" login=\"\" password=\"\" font=\"vga8x16.bmp\" keyMap=\"ANSI\" />\r\n"
        "        <BBS\r\n"
        "            name=\"One A Line\"\r\n"
        "            ip=\"2001:db8::4e\"\r\n"
        "            port=\"2323\"\r\n"
        "            protocol=\"TELNET\"\r\n"
        "            login=\"guest\"\r\n"
        "            password=\"sesame\"\r\n"
        "            font=\"vga8x16.bmp\"\r\n"
        "            keyMap=\"VT100\"\r\n"
        "        />\r\n"
        "        <BBS name='Single Quotes' ip='single.example.org' protocol='SSH' termType='xterm' keyMap='VT100'></BBS>\r\n"
        "        <Board name=\"Any Element\" ip=\"any.example.org\" port=\"x\"/>\r\n"
        "    </Phonebook>\r\n"
        "    <Phonebook><BBS name=\"Second Phonebook\" ip=\"second.example.org\"/></Phonebook>\r\n"
        "    <BBS name=\"Outside\" ip=\"outside.example.org\"/>\r\n"
        "</EtherTerm>\r\n");
    // The boards passed over are missing from both numbers: they are not records left out, they
    // are not seen as records at all.
    EXPECT_EQ(e.result.err, banner_and(" EtherTerm directory to BBS List Export\n  9 entries out of 9 records appended.\n"));
    // &#38;&#x41;&#66; decodes to "&AB", while the unknown &bogus; and a bare "&" stay as they
    // are. The "new" before the "@" moves to the U column. termType goes before keyMap, so Single
    // Quotes gives xterm and not VT100. A port that is no number, "x", leaves the plain telnet
    // address.
    EXPECT_EQ(e.lines, appended({"BBS & More", "more.example.org", "ANSI"}) +
                           appended({"R&D & &AB &bogus; <3", "rnd.example.org:6400", "ANSI"}) +
                           appended({"Lower Case SSH", "ssh://ssh.example.org", "ANSI"}) +
                           appended({"Blank After", "blank.example.org", "ANSI"}) +
                           appended({"Stray Colon", "colon.example.org:2300", "ANSI"}) +
                           appended({"Login In Front", "ssh://wm.example.eu:2222", "ANSI", "new"}) +
                           appended({"One A Line", "[2001:db8::4e]:2323", "VT100", "guest", "sesame"}) +
                           appended({"Single Quotes", "ssh://single.example.org", "xterm"}) +  // its own port
                           appended({"Any Element", "any.example.org"}));
}

TEST(EtherTermExport, BoardsTheListCannotDialAreLeftOutWithAWarning) {
    // 18 characters and the 12 of ".example.org" make exactly 30. The same host with ":2323" needs
    // 35, so the two boards using it lie on either side of the limit.
    const std::string fits = "a23456789012345678.example.org";  // the # field's 30 characters
    const Exported e = export_file(
        "<EtherTerm><Phonebook>\n"
        "<BBS name=\"Chat Central\" ip=\"irc.example.org\" port=\"6667\" protocol=\"IRC\"/>\n"
        "<BBS name=\"No Address\" ip=\"\" port=\"23\" protocol=\"TELNET\"/>\n"
        "<BBS name=\"A Port\" ip=\"8086\" port=\"22\" protocol=\"ssh\"/>\n"
        "<BBS name=\"Fits\" ip=\"" + fits + "\" protocol=\"TELNET\"/>\n"
        "<BBS name=\"Too Long\" ip=\"" + fits + "\" port=\"2323\" protocol=\"TELNET\"/>\n"
        "</Phonebook></EtherTerm>\n");
    // The warnings follow the order of the file and the totals are grouped by reason. The sum has
    // to come out: 1 appended and 1 + 2 + 1 left out make the 5 records. "8086" counts as no
    // address, even with a protocol and a port beside it.
    EXPECT_EQ(e.result.err,
              banner_and(" EtherTerm directory to BBS List Export\n"
                         " Only a WARNING : Not a telnet or SSH board, entry left out : [Chat Central] IRC irc.example.org\n"
                         " Only a WARNING : No address or number to dial, entry left out : [No Address]\n"
                         " Only a WARNING : No address or number to dial, entry left out : [A Port] 8086\n"
                         " Only a WARNING : Address too long for the number field, entry left out : [Too Long] " + fits + ":2323\n"
                         "  1 entries out of 5 records appended.\n"
                         "  1 entries left out: not telnet or SSH boards.\n"
                         "  2 entries left out: no address or number to dial.\n"
                         "  1 entries left out: address too long for the number field.\n"));
    EXPECT_EQ(e.lines, appended({"Fits", fits}));
}

TEST(EtherTermExport, AFileOfAnotherKindIsRefusedAndNothingAppended) {
    const std::string not_directory = " ERROR : Not an EtherTerm dialing directory on dialdirectory.xml\n";
    // An empty file is refused like any other text that is no directory. The html case gets a
    // message of its own because it is recognisably XML, though it has no Phonebook.
    const struct {
        std::string_view other;
        std::string err;
    } cases[] = {
        {"[Board]\nAddress=bbs.example.org\n", not_directory},
        {"", not_directory},
        // XML that no type reads: refused for what it seems to be.
        {"<?xml version=\"1.0\"?>\n<html><body>BBS</body></html>\n",
         " ERROR : Seems to be an XML directory, not an EtherTerm directory (no type reads it) on dialdirectory.xml\n"},
    };
    for (const auto& [other, err] : cases) {
        SCOPED_TRACE(other);
        const Exported e = export_file(other);
        // The type's title line still appears before the error, but there is no completion line,
        // which is why banner_and does not fit here.
        EXPECT_EQ(e.result.err, banner() + " EtherTerm directory to BBS List Export\n" + err);
        EXPECT_EQ(e.result.status, 1);
        EXPECT_EQ(e.lines, "");
    }
}

TEST(EtherTermRecogniser, TheFirstBytesOfADirectory) {
    // The recogniser sees the start of a file, so the first case breaks off right after the
    // Phonebook tag and must still pass. A byte order mark or a comment may come first.
    // "<EtherTermX>" shows that the root's name has to end where EtherTerm does, and a comment
    // without an end must give false.
    constexpr struct {
        std::string_view bytes;
        bool directory;
    } cases[] = {
        {"<?xml version=\"1.0\" ?>\r\n<EtherTerm>\r\n    <Phonebook version=\"1.0\">", true},
        {"\xEF\xBB\xBF<EtherTerm>", true},
        {"<!-- made by hand -->\n<EtherTerm >", true},
        {"<?xml version=\"1.0\"?><!DOCTYPE x><Directory><Phonebook>", true},  // the reader takes any root
        {"<?xml version=\"1.0\"?><Directory><Entries>", false},
        {"<EtherTermX>", false},
        {"[Board]\nAddress=bbs.example.org", false},
        {"bbsName, bbsSysop", false},
        {"<!-- a comment that never ends", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(formats::etherterm::looks_like(c.bytes), c.directory);
    }
}

}  // namespace
}  // namespace ringup::test
