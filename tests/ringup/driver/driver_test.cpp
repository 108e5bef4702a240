// The program's messages, help screen and exit status, through the built program.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "driver/help_screen.hpp"
#include "formats/dir_formats.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

// The help screen's list of types is written by hand: every one of the DOS program's rows must be in
// it, as "X - Name" in one of its two columns, and no other.
TEST(Driver, HelpScreenNamesEveryDosType) {
    // Gathers the type codes found on the help screen, in screen order and with repeats kept,
    // since the size check further down relies on a repeated code adding to the length.
    std::string letters;
    // A character counts as a code only when it stands alone: at the line's start, or after a
    // space or a star. In "X - Name" the dash group is found at 1, so the test on at < 2 ends
    // before line[at - 2] could be read out of range. In "AB - Name" B is skipped, because A
    // stands before it. The search goes on after each hit, which is how the second column is
    // reached.
    for (const std::string_view line : help_screen)
        for (std::size_t at = line.find(" - "); at != std::string_view::npos; at = line.find(" - ", at + 1))
            if (at >= 1 && line[at - 1] != ' ' && (at < 2 || line[at - 2] == ' ' || line[at - 2] == '*'))
                letters += line[at - 1];
    std::size_t dos_types = 0;
    for (const DirFormat& row : dir_formats()) {
        SCOPED_TRACE(row.product_name);
        // Compared as two booleans so that both mistakes fail: a DOS type absent from the screen,
        // and a type that is not DOS present on it.
        EXPECT_EQ(letters.find(row.type_code) != std::string::npos, row.dos_type);
        dos_types += row.dos_type ? 1 : 0;
    }
    // The loop has shown that each DOS code is there at least once; equal counts then rule out a
    // stray letter or a code listed twice.
    EXPECT_EQ(letters.size(), dos_types);
    // The fixed number catches a row lost from the table and the screen together, which the
    // comparisons above would let pass.
    EXPECT_EQ(dos_types, 21u);
}

TEST(Driver, NoArgumentsShowsHelpWithProgramPath) {
    ScratchDir dir;
    const Result r = run_ringup(dir, {});
    // RINGUP_PROGRAM is joined to its neighbours at compile time, so it has to expand to a string
    // literal.
    EXPECT_EQ(r.err, banner() + help() + " No parms Help Screen for " RINGUP_PROGRAM "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);
}

TEST(Driver, HelpSwitchEndsWithStatusZero) {
    ScratchDir dir;
    dir.write("LIST.TXT", "|N10       |#12\n");
    for (const char* arg : {"/?", "/h", "/H"}) {
        SCOPED_TRACE(arg);
        // No /o: is given, yet no missing type is reported: the help switch ends the run before
        // that check. The argument is echoed as typed, so /H keeps its capital.
        const Result r = run_ringup(dir, {"LIST.TXT", arg});
        EXPECT_EQ(r.err, banner() + help() + " Smart, You chose " + arg + "\n");
        EXPECT_EQ(r.status, 0);
    }
}

// Each bad argument: the help screen, then the message and the whole argument.
TEST(Driver, CommandLineErrorsShowHelpThenMessage) {
    // A missing colon and a bad value are told apart: /b9 fails on the separator, /b:5 on the
    // digit after it. An empty value after the colon, as in /o:, counts as a bad value. The /x:
    // cases try a dot, a colon and both kinds of slash, one at a time.
    constexpr struct {
        const char* arg;
        const char* message;
    } cases[] = {
        {"/o", " ERROR : Can't find Directory Type separator in "},
        {"/oT", " ERROR : Can't find Directory Type separator in "},
        {"/o:Z", " ERROR : Invalid Type Code in parm "},
        {"/o:", " ERROR : Invalid Type Code in parm "},
        {"/b:5", " ERROR : Invalid Speed Digit in parm "},
        {"/m:e", " ERROR : Invalid Speed Digit in parm "},
        {"/b9", " ERROR : Can't find Speed Digit Separator in "},
        {"/m", " ERROR : Can't find Speed Digit Separator in "},
        {"/l404", " ERROR : Can't find Local Code separator in "},
        {"/d770", " ERROR : Can't find Metro Code separator in "},
        {"/a1-", " ERROR : Can't find Prefix Code separator in "},
        {"/sC:", " ERROR : Can't find Support File Path separator in "},
        {"/fH", " ERROR : Can't find Filter mask separator in "},
        {"/c!", " ERROR : Can't find Format Key separator in "},
        {"/pK", " ERROR : Can't find Protocol Code separator in "},
        {"/z", " ERROR : Invalid Switch, as in "},
        {"-z", " ERROR : Invalid Switch, as in "},
        {"/x:NEWDIR.FON", " ERROR : No drive, path or extension allowed on "},
        {"/x:C:NEWDIR", " ERROR : No drive, path or extension allowed on "},
        {"/x:SUB\\NEWDIR", " ERROR : No drive, path or extension allowed on "},
        {"/x:SUB/NEWDIR", " ERROR : No drive, path or extension allowed on "},
    };
    ScratchDir dir;
    dir.write("LIST.TXT", "|N10       |#12\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        // The list and a valid type are given, so the tested argument is the first thing wrong.
        // The /zz after it must not appear in the message: parsing stops at the first error.
        const Result r = run_ringup(dir, {"LIST.TXT", "/o:T", c.arg, "/zz"});
        EXPECT_EQ(r.err, banner() + help() + c.message + c.arg + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 1);
    }
}

TEST(Driver, MissingTypeOrListIsReported) {
    ScratchDir dir;
    dir.write("LIST.TXT", "|N10       |#12\n");
    Result r = run_ringup(dir, {"LIST.TXT"});
    EXPECT_EQ(r.err, banner() + help() + " ERROR : No Output Type Specified, must use /o: parameter.\n");
    EXPECT_EQ(r.status, 1);
    // The list is still 16 bytes long and stands alone in the folder, so the refused run has left
    // no file behind.
    EXPECT_EQ(dir.listing(), (std::map<std::string, std::uintmax_t>{{"LIST.TXT", 16}}));

    r = run_ringup(dir, {"/o:t"});
    EXPECT_EQ(r.err, banner() + help() + " ERROR : No BBS List File Specified, must specify file name.\n");
    EXPECT_EQ(r.status, 1);

    // Both missing: only the type is reported.
    r = run_ringup(dir, {"/k"});
    // /k is a valid switch, so parsing passes and the checks for missing arguments are reached;
    // the type is checked before the list.
    EXPECT_EQ(r.err, banner() + help() + " ERROR : No Output Type Specified, must use /o: parameter.\n");
}

TEST(Driver, ListThatIsAFolderCannotBeOpened) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "LISTS");
    const Result r = run_ringup(dir, {"LISTS", "/o:P"});
    // The name exists, so only the attempt to use it as a file fails; the system's own reason
    // follows on a second line.
    EXPECT_EQ(r.err, banner() + help() + " ERROR : File Open on LISTS\n Is a directory\n");
    EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace ringup::test

namespace ringup::test {
namespace {

// Errors of the list text show the help screen too; the line is printed without its line end.
TEST(Driver, ListTextErrorsShowHelpThenMessage) {
    // The line is printed from the failing field on: "|N25 |Q5 x" gives "|Q5 x". In the length
    // error the field's letter comes out as x, so |NAME is shown as |xAME. The last three lists
    // share one message, the empty list among them.
    constexpr struct {
        const char* list;
        const char* tail;
    } cases[] = {
        {"Title line\r\n|NAME |#12\r\n", " ERROR : Format length error |xAME |#12"},
        {"|N25 |Q5 x\n", " ERROR : Format specifier error |Q5 x"},
        {"|N30|#14\n", " ERROR : BBS File error, or no phone number key available in text file."},
        {"no format line here\n", " ERROR : BBS File error, or no phone number key available in text file."},
        {"", " ERROR : BBS File error, or no phone number key available in text file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        ScratchDir dir;
        dir.write("LIST.TXT", c.list);
        const Result r = run_ringup(dir, {"LIST.TXT", "/o:P"});
        EXPECT_EQ(r.err.substr(0, banner().size() + help().size()), banner() + help());
        // substr throws when its start lies past the end, so the start is capped at the size of
        // the output; a run that prints too little then fails the comparison instead of ending the
        // test with an exception.
        EXPECT_EQ(r.err.substr(std::min(r.err.size(), banner().size() + help().size())), std::string(c.tail) + "\n");
        EXPECT_EQ(r.status, 1);
    }
}

}  // namespace
}  // namespace ringup::test

namespace ringup::test {
namespace {

TEST(Driver, VersionForTodaysSystems) {
    ScratchDir dir;
    const Result r = run_ringup(dir, {"--version"});
    // The version goes to standard output and nothing goes to the error stream, not even the
    // banner that the other runs print there.
    EXPECT_EQ(r.out, "ringup 5.9 (portable edition)\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

}  // namespace
}  // namespace ringup::test

namespace ringup::test {
namespace {

// Nothing of one run reaches the next in the same process: /x:name changes that run's file name only.
TEST(Driver, RunsInOneProcessLeaveNothingBehind) {
    ScratchDir dir;
    dir.write("LIST.TXT", "|N10       |#12\nAlpha     555-0101\n");
    // The later steps need the TELIX.FON made here, so a failure ends the test at once.
    ASSERT_EQ(run_in_process(dir, {"LIST.TXT", "/o:T"}).status, 0);
    const std::string telix = dir.read("TELIX.FON");

    Result r = run_in_process(dir, {"LIST.TXT", "/o:T", "/x:OTHER"});
    EXPECT_EQ(r.err, banner() + " Telix 3.15 to BBS List Export\n ERROR : File read-open on  OTHER.FON\n"
                                " No such file or directory\n");
    // With OTHER left over from the run before, this one would look for OTHER.FON and fail;
    // success shows that /x alone goes back to the table's name.
    r = run_in_process(dir, {"LIST.TXT", "/o:T", "/x"});
    EXPECT_EQ(r.err, banner() + " Telix 3.15 to BBS List Export\n  1 entries out of 2 records appended.\n"
                                " Normal completion.\n");
    EXPECT_EQ(dir.read("TELIX.FON"), telix);
}

}  // namespace
}  // namespace ringup::test
