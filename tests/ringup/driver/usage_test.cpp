// The usage text of --help held against what the switches really do.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "driver/host_options.hpp"
#include "driver/switches.hpp"
#include "platform/run_error.hpp"

namespace ringup {
namespace {

std::string usage() {
    std::ostringstream out;
    print_usage(out);
    return out.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The message parse_switches ends with, or "" when the arguments pass.
std::string parse_message(std::vector<std::string_view> args) {
    std::ostringstream warnings;
    try {
        parse_switches(args, warnings);
    } catch (const RunError& e) {
        return e.message;
    }
    return "";
}

// The characters that may follow "/" in an argument, upper-case letters aside (they act as lower case).
std::vector<char> candidates() {
    std::vector<char> out;
    for (int c = 0x21; c < 0x7F; ++c)
        if (!std::isupper(c) && c != '/') out.push_back(char(c));
    return out;
}

// Every switch letter the parser takes is in the usage's switch column, and every one there is taken.
TEST(Usage, ListsEverySwitchThereIs) {
    std::set<char> listed;
    for (const std::string& line : lines_of(usage())) {
        if (!line.starts_with("  /")) continue;
        const std::string column = line.substr(0, line.find("  ", 2));
        for (std::size_t at = column.find('/'); at != std::string::npos; at = column.find('/', at + 1))
            listed.insert(column[at + 1]);
    }
    std::set<char> taken;
    for (char c : candidates()) {
        const std::string arg = std::string("/") + c + ":1";
        if (parse_message({arg}) != " ERROR : Invalid Switch, as in ") taken.insert(c);
    }
    EXPECT_EQ(listed, taken);
}

// The speed characters the usage gives are those /b: and /m: take, each with the speed it stands for.
TEST(Usage, ListsEverySpeedDigitWithItsSpeed) {
    constexpr int speeds[] = {300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    const std::string text = usage();
    const std::regex pair(R"((?:n:|,)[ \n]+(\S) (\d+))");
    std::map<char, int> listed;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pair); it != std::sregex_iterator(); ++it)
        listed[(*it)[1].str()[0]] = std::stoi((*it)[2].str());

    std::map<char, int> taken;
    for (char c : candidates()) {
        const std::string arg = std::string("/b:") + c;
        std::ostringstream warnings;
        try {
            const CommandLine cl = parse_switches(std::vector<std::string_view>{arg}, warnings);
            taken[c] = speeds[*cl.settings.fixed_speed];
            EXPECT_EQ(parse_message({std::string("/m:") + c}), "") << c;
        } catch (const RunError& e) {
            EXPECT_EQ(e.message, " ERROR : Invalid Speed Digit in parm ") << c;
        }
    }
    EXPECT_EQ(listed, taken);
}

// The type table of the usage names exactly the codes /o: takes.
TEST(Usage, ListsEveryTypeCode) {
    std::set<char> listed;
    bool in_table = false;
    for (const std::string& line : lines_of(usage())) {
        if (line.starts_with("Directory types")) in_table = true;
        else if (in_table && line.empty()) break;
        else if (in_table) {
            ASSERT_TRUE(line.size() > 5 && line.starts_with("  ") && line.substr(3, 2) == "  ") << line;
            listed.insert(line[2]);
        }
    }
    std::set<char> taken;
    for (char c : candidates()) {
        const std::string arg = std::string("/o:") + c;
        if (parse_message({arg}) == "") taken.insert(char(std::toupper(static_cast<unsigned char>(c))));
    }
    EXPECT_EQ(listed, taken);
}

}  // namespace
}  // namespace ringup
