// What each switch makes of its value.
#include "driver/switches.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/files.hpp"
#include "platform/run_error.hpp"

namespace ringup {
namespace {

// Runs the parser with its warnings caught in a local stream; without a pointer they are dropped.
// When parse_switches throws, the error passes straight through and *warnings is left as it was.
CommandLine parse(std::vector<std::string_view> args, std::string* warnings = nullptr) {
    std::ostringstream err;
    CommandLine cl = parse_switches(args, err);
    if (warnings) *warnings = err.str();
    return cl;
}

TEST(Switches, TypeCodesSelectRowsInAnyCase) {
    // The row is the index the parser stores in dir_type, so moving rows in the table changes
    // these numbers. Case is ignored in the switch letter as well as in the code.
    constexpr struct {
        const char* arg;
        int row;
    } cases[] = {{"/o:t", 7}, {"/o:T", 7}, {"/O:T", 7}, {"/o:B", 0}, {"/o:+", 2}, {"/o:2", 3},
                 {"/o:4", 5}, {"/o:m", 9}, {"/o:c", 10}, {"/o:r", 11}, {"/o:e", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        EXPECT_EQ(parse({c.arg}).dir_type, c.row);
    }
}

TEST(Switches, SpeedDigits) {
    // The index follows the order of the speeds, not the digit's value: 3 comes first as 0, then 1
    // as 1, and the letters a to d follow 9 as 5 to 8.
    constexpr struct {
        const char* arg;
        int index;
    } cases[] = {{"/b:3", 0}, {"/b:1", 1}, {"/b:2", 2}, {"/b:4", 3}, {"/b:9", 4},
                 {"/b:a", 5}, {"/b:B", 6}, {"/b:c", 7}, {"/b:D", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        EXPECT_EQ(parse({c.arg}).settings.fixed_speed, c.index);
    }
    EXPECT_EQ(parse({}).settings.fixed_speed, std::nullopt);
    // Without /m: the limit is index 6, the one /b:B selects; /m:c raises it by one step.
    EXPECT_EQ(parse({}).settings.max_speed, 6);
    EXPECT_EQ(parse({"/m:c"}).settings.max_speed, 7);
}

TEST(Switches, LocalCodeGetsItsDash) {
    constexpr struct {
        const char* arg;
        // The code has room for four characters. Exactly three get a dash in the fourth place, a
        // longer value is cut to four, and a shorter one stays as it is, without a dash.
        const char* code;
    } cases[] = {{"/l:404", "404-"}, {"/l:4045", "4045"}, {"/l:40456", "4045"}, {"/l:40", "40"}, {"/l:4", "4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        EXPECT_EQ(parse({c.arg}).settings.area.local_code, c.code);
    }
}

TEST(Switches, TextValuesAreCutToTheirRoom) {
    // Ninety characters are more than the prefix can hold, so 79 remain. The other limits show in
    // the same call: seven for the filter mask, three for the metro code. The protocol letter is
    // also raised to upper case.
    const std::string prefix(90, '9');
    const std::string arg = "/a:" + prefix;
    const CommandLine cl = parse({arg, "/f:ABCDEFGHIJ", "/d:77012", "/p:k", "/c:!"});
    EXPECT_EQ(cl.settings.area.ld_prefix, std::string(79, '9'));
    EXPECT_EQ(cl.settings.filter_mask, "ABCDEFG");
    EXPECT_EQ(cl.settings.area.metro_code, "770");
    EXPECT_EQ(cl.settings.default_protocol, 'K');
    EXPECT_EQ(cl.settings.format_key, '!');
}

TEST(Switches, SupportPathEndsInOneSeparator) {
    // The separator added is the host's, but a path that already ends in either slash is left
    // alone, whichever one the host uses.
    const std::string sep(1, platform::host_separator());
    EXPECT_EQ(parse({"/s:C:\\TERM"}).settings.support_path, "C:\\TERM" + sep);
    EXPECT_EQ(parse({"/s:C:\\TERM\\"}).settings.support_path, "C:\\TERM\\");
    EXPECT_EQ(parse({"/s:/tmp/term/"}).settings.support_path, "/tmp/term/");
    EXPECT_EQ(parse({"/s:"}).settings.support_path, "");  // the current folder, never the root
}

TEST(Switches, FlagsAndLaterSwitchesWin) {
    // The x after /k is passed over, the second /o: replaces the first, and no argument here is a
    // list name.
    const CommandLine cl = parse({"/kx", "/i", "/o:T", "/o:P", "/x:NEWDIR", "/x"});
    EXPECT_TRUE(cl.settings.keep_dates);
    EXPECT_EQ(cl.dir_type, 1);
    EXPECT_TRUE(cl.settings.export_run);
    EXPECT_EQ(cl.settings.export_name, "NEWDIR");  // a later /x without a name keeps it
    EXPECT_FALSE(cl.list_named);
}

TEST(Switches, LongExportNameIsKeptWhole) {
    // Eleven characters, more than a DOS base name holds, pass the parser uncut, unlike the values
    // with a fixed room.
    EXPECT_EQ(parse({"/x:MYOLDBOARDS"}).settings.export_name, "MYOLDBOARDS");
}

TEST(Switches, MissingExchangeFileOnlyWarns) {
    std::string warnings;
    const CommandLine cl = parse({"/s:/nonexistent-ringup-folder", "/l:404", "/d:770x"}, &warnings);
    // Each warning quotes the value as typed: 404 without its added dash, and 770x in full
    // although the metro code keeps three characters.
    EXPECT_EQ(warnings,
              " Only a WARNING : Exchange code file not found for : 404.\n"
              " Only a WARNING : Exchange code file not found for : 770x.\n");
    EXPECT_TRUE(cl.settings.area.ld_exchanges.empty());
}

TEST(Switches, HelpSwitchStopsWithStatusZero) {
    try {
        // The invalid /zz must never be reached; if it were, the error caught below would carry
        // another message and status.
        parse({"/o:T", "/?", "/zz"});
        FAIL() << "no error raised";
    } catch (const RunError& e) {
        EXPECT_EQ(e.message, " Smart, You chose ");
        EXPECT_EQ(e.argument, "/?");
        EXPECT_TRUE(e.help_first);
        EXPECT_EQ(e.status, 0);
    }
}

}  // namespace
}  // namespace ringup
