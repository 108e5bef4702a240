// What today's systems add around the DOS command line: paths that begin with "/", --, arguments that
// begin with "-", and lists that are not there. Through the built program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "formats/dir_formats.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

// Each case runs ringup in a fresh scratch folder and compares standard error, standard output,
// exit status and, for most, the whole folder listing with exact values. Because the folder's path
// is not known until it is made, the case tables write it as "@", and with_folder fills it in,
// both in arguments and in expected messages. The import cases share one small list and compare
// their directory file with that of a plain run. The help cases check fixed text at both ends and
// rebuild the table between them from dir_formats().
const std::string one_entry = "|N10       |#12\nAlpha     555-0101\n";
const std::string telix_import =
    " BBS List to Telix 3.15 Import\n  1 entries in 2 records for TELIX.FON\n Normal completion.\n";

// The directory a plain relative name makes, to hold every other way of naming the list against.
std::string telix_of_one_entry() {
    // A folder of its own, gone when the function returns, so only the bytes of TELIX.FON outlive
    // it.
    ScratchDir dir;
    dir.write("LIST.TXT", one_entry);
    // EXPECT rather than ASSERT, since gtest's fatal assertions work only in functions that return
    // void.
    EXPECT_EQ(run_ringup(dir, {"LIST.TXT", "/o:T"}).err, banner() + telix_import);
    return dir.read("TELIX.FON");
}

// "@" stands for the scratch folder's absolute path, which begins with "/".
std::string with_folder(const ScratchDir& dir, std::string text) {
    // With the folder at /tmp/a, "@/LIST.TXT" becomes "/tmp/a/LIST.TXT". Text without "@", such as
    // "/o:T", comes back unchanged.
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
        text.replace(at, 1, dir.path().string());
    return text;
}

// Takes its own copy of the arguments, so the const case table keeps its "@" marks. Each argument
// goes through the overload for a single string.
std::vector<std::string> with_folder(const ScratchDir& dir, std::vector<std::string> args) {
    for (std::string& arg : args) arg = with_folder(dir, arg);
    return args;
}

TEST(CommandLine, ListNamedByAPathThatBeginsWithSlashOrDash) {
    // Made once, before the loop: every spelling of the list's name must give these same bytes.
    const std::string telix = telix_of_one_entry();
    // list_name is what the file is called on disk, args how the command line reaches it. They
    // differ on purpose: the file "-x" is reached as "-x" after "--" and as "./-x" without it.
    const struct {
        const char* list_name;
        std::vector<std::string> args;
    } cases[] = {
        {"LIST.TXT", {"@/LIST.TXT", "/o:T"}},
        {"LIST.TXT", {"/o:T", "/k", "@/LIST.TXT", "/i"}},
        {"LIST.TXT", {"/o:T", "--", "@/LIST.TXT"}},
        {"-x", {"/o:T", "--", "-x"}},
        {"-x", {"./-x", "/o:T"}},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::vector<std::string> args = with_folder(dir, c.args);
        // Joins two arguments because several cases begin with the same "/o:T". A case added here
        // therefore needs at least two arguments.
        SCOPED_TRACE(args[0] + " " + args[1]);
        dir.write(c.list_name, one_entry);
        const Result r = run_ringup(dir, args);
        EXPECT_EQ(r.err, banner() + telix_import);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(dir.read("TELIX.FON"), telix);
        // The exact listing shows more than that TELIX.FON exists: the list keeps its size, and no
        // backup or other stray file appears.
        EXPECT_EQ(dir.listing(), (std::map<std::string, std::uintmax_t>{{c.list_name, one_entry.size()},
                                                                        {"TELIX.FON", telix.size()}}));
    }
}

// The file named is not there, or the argument is no file at all: the message, and no file left behind.
TEST(CommandLine, MissingFilesAreNeverCreated) {
    // tail is the end of the expected standard error, after the banner and the help screen and
    // without its last newline. It may hold "@" just as the arguments do.
    const struct {
        std::vector<std::string> args;
        std::string tail;
    } cases[] = {
        {{"NOSUCH.TXT", "/o:T"}, " ERROR : File Open on NOSUCH.TXT\n No such file or directory"},
        {{"NOSUCH.TXT"}, " ERROR : File Open on NOSUCH.TXT\n No such file or directory"},
        {{"/o:T", "/x", "NOSUCH.TXT"}, " ERROR : File Open on NOSUCH.TXT\n No such file or directory"},
        {{"@", "/o:T"}, " ERROR : File Open on @\n Is a directory"},  // a folder
        {{"/", "/o:T"}, " ERROR : File Open on /\n Is a directory"},
        // A path that does not exist is still a path, never the switch of its second character.
        {{"@/no/such/list.txt", "/o:T"}, " ERROR : File Open on @/no/such/list.txt\n No such file or directory"},
        {{"/home/nobody-here/x.txt", "/o:T"}, " ERROR : File Open on /home/nobody-here/x.txt\n No such file or directory"},
        {{"/o:T", "--", "/o:T"}, " ERROR : File Open on /o:T\n No such file or directory"},
        {{"/o:T", "--", "--help"}, " ERROR : File Open on --help\n No such file or directory"},
        {{"/o:T", "--", "--"}, " ERROR : File Open on --\n No such file or directory"},
        {{"-v"}, " ERROR : Invalid Switch, as in -v"},
        {{"--helpp", "/o:T"}, " ERROR : Invalid Switch, as in --helpp"},
        {{"/o:T", "-x"}, " ERROR : Invalid Switch, as in -x"},
        {{"/o:T", "-"}, " ERROR : Invalid Switch, as in -"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::vector<std::string> args = with_folder(dir, c.args);
        // Only the first argument, since some cases here, such as "-v", have no second.
        SCOPED_TRACE(args[0]);
        const Result r = run_ringup(dir, args);
        // The tail gets the same folder as the arguments, so a message that quotes
        // "@/no/such/list.txt" is expected with the full path the program was given.
        EXPECT_EQ(r.err, banner() + help() + with_folder(dir, c.tail) + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 1);
        // Nothing is written to the folder before the run, so any name in the listing would be one
        // the program made.
        EXPECT_TRUE(dir.listing().empty());
    }
}

// The usage text on standard output; the DOS help screen of /? and /h stays on standard error.
TEST(CommandLine, HelpPrintsTheUsage) {
    // Ends with the newline after the table's heading, because the rows are checked one by one
    // further down. This is an exact copy of the program's text, so a change in wording there must
    // be made here too.
    constexpr std::string_view usage = R"(Usage: ringup LIST /o:x [switches]
       ringup LIST /o:x /x[:name] [switches]
       ringup --help | --version

The first form makes a directory file of type x of LIST, the BBS list: a text
file laid out in columns under a format line. The second, an export, appends
the entries of such a directory file to LIST. LIST must exist.

Switches begin with "/" and may come in any case and any order; a later one
overrides an earlier one of the same letter, and one that takes a value needs
its colon.

An argument that begins with "/" names a file when a file or folder of that
name exists (a file /k too) or when a second "/" comes before any ":", and
is a switch otherwise. A file whose name begins with "-" is named ./-name
or given after --.

  /o:x      the directory type, a code from the table below
  /x        export: read the directory file and append its entries to LIST
  /x:name   export from name in place of the base of the type's file name
            (no drive, folder or extension): /o:T /x:OLD reads OLD.FON
  /m:n      the highest speed taken from an entry's P field; default b
  /b:n      every entry gets speed n, whatever its P field (/m: is no cap)
              n: 3 300, 1 1200, 2 2400, 4 4800, 9 9600, a 19200, b 38400,
                 c 57600, d 115200
  /p:c      protocol c for the entries whose P field names none; default Z
  /k        keep the dates and times of the list (D and T fields)
  /l:ddd    your own area code: its numbers are dialed without it; the
            exceptions come from the exchange code file LDAREA.ddd
  /a:ddd    what is dialed before a long-distance number, as in /a:1-
  /d:ddd    a neighbouring area code: its exchanges in METRO.ddd are local
  /f:ccc    only the entries whose filter key holds every character of ccc
            (its first 7 characters; any after them are passed over)
  /s:path   the folder of the directory files and of the exchange code
            files; give it before /l: and /d:
  /c:c      the format key c in place of |
  /u:8      the list is UTF-8: a column is what an editor shows
  /u:437    the list is code page 437, a byte a column; without /u: a list
            that is all valid UTF-8 (plain ASCII is) is read as UTF-8, any
            other as code page 437 (the directory files hold code page 437)
  /i        accepted and ignored
  /?, /h    the help screen of the DOS program, on standard error
  --        every later argument names a file
  --help, -h, -?
            this text
  --version, -V
            the version

Directory types for /o:x, and the files they make:
)";
    // Then a line a row of the type table, and after a blank line the examples.
    constexpr std::string_view examples = R"(
Examples:
  ringup boards.txt /o:T /l:404 /a:1-
      makes TELIX.FON of boards.txt; numbers in area code 404 are dialed
      without it, long-distance ones with 1- in front
  ringup /home/me/boards.txt /o:T /x:OLD
      appends the entries of OLD.FON to /home/me/boards.txt

See ringup(1) for the whole story.
)";
    ScratchDir dir;
    // The request stands between a list that does not exist and a valid switch: the usage must
    // come out with no complaint about the missing file.
    Result r = run_ringup(dir, {"NOSUCH.TXT", "--help", "/o:T"});
    // Fatal, as is the next check: the table is cut out below by the lengths of these two texts,
    // which makes sense only when both are in place.
    ASSERT_TRUE(r.out.starts_with(usage)) << r.out;
    ASSERT_TRUE(r.out.ends_with(examples)) << r.out;
    // A line a row, in the table's order: code, product name, and the files, which begin two blanks
    // after the longest name.
    std::size_t longest = 0;
    // A pass of its own, because the padding of even the first row depends on the longest name of
    // all.
    for (const DirFormat& row : dir_formats()) longest = std::max(longest, row.product_name.size());
    std::istringstream table(r.out.substr(usage.size(), r.out.size() - usage.size() - examples.size()));
    for (const DirFormat& row : dir_formats()) {
        std::string line;
        std::getline(table, line);
        const std::string head = "  " + std::string(1, row.type_code) + "  " + std::string(row.product_name);
        std::string files(row.file_name);
        if (!row.secondary_name.empty()) files += " and " + std::string(row.secondary_name);
        // The head is 5 characters plus the name, and the files start at column longest + 7. With
        // a longest name of 20, a name of 10 gives a head of 15 and 12 blanks, and the longest
        // itself gets 2. If the output has too few rows, line stays empty and this fails.
        EXPECT_EQ(line, head + std::string(longest + 7 - head.size(), ' ') + files);
    }
    // Every row has been read by now, so anything left would be a line that dir_formats() does not
    // account for.
    EXPECT_EQ(table.peek(), EOF);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(dir.listing().empty());

    // Unlike --help, this leaves standard output empty and puts the banner, the help screen and a
    // closing line on standard error, yet the status is still 0.
    r = run_ringup(dir, {"/?"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, banner() + help() + " Smart, You chose /?\n");
    EXPECT_EQ(r.status, 0);
}

// -h, -? and -V answer as --help and --version do, wherever they stand before a --.
TEST(CommandLine, ShortHostOptions) {
    // Where both are asked for, the first wins: "--help", "-V" gives the usage and "-V", "-h" the
    // version. An "-x" ahead of "--version" is no error here, though elsewhere it is an invalid
    // switch.
    const struct {
        std::vector<std::string> args;
        bool version;
    } cases[] = {
        {{"-h"}, false}, {{"-?"}, false}, {{"NOSUCH.TXT", "/o:T", "-h"}, false}, {{"--help", "-V"}, false},
        {{"-V"}, true},  {{"-x", "--version"}, true}, {{"-V", "-h"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        ScratchDir dir;
        const Result r = run_ringup(dir, c.args);
        // The first 35 characters are the usage's first line with its newline, enough to tell the
        // two answers apart. The version is compared whole.
        if (c.version)
            EXPECT_EQ(r.out, "ringup 5.9 (portable edition)\n");
        else
            EXPECT_EQ(r.out.substr(0, 35), "Usage: ringup LIST /o:x [switches]\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(dir.listing().empty());
    }
}

}  // namespace
}  // namespace ringup::test
