// The example list of the repository, once round the trip through a Procomm 2.4.3 directory.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/columns.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

std::string example_list() {
    std::ifstream f(std::string(RINGUP_EXAMPLES) + "/bbslist.txt", std::ios::binary);
    EXPECT_TRUE(f.good()) << "no examples/bbslist.txt";
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// What Procomm keeps of an entry: name, number with its area code, speed digit and parity, script;
// laid out in code page 437, a byte a column, and written to the list in UTF-8 as the list is.
std::string line(std::string_view name, std::string_view number, std::string_view codes, std::string_view script) {
    std::string out = at_columns({{0, name}, {25, number}, {40, codes}, {49, script}});
    out.resize(98, ' ');  // the W field, the format line's last, ends at column 97
    for (const auto& [byte, utf8] : {std::pair{'\x82', "é"}, {'\x81', "ü"}, {'\x8F', "Å"}})
        for (std::size_t at; (at = out.find(byte)) != std::string::npos;) out.replace(at, 1, utf8);
    return out + "\n";
}

TEST(ExampleList, RoundTripThroughProcomm) {
    const std::string list = example_list();
    // Title and format line: the lines that export appends after.
    const std::string heading = list.substr(0, list.find('\n', list.find("\n|") + 1) + 1);
    ScratchDir dir;
    dir.write("BBSLIST.TXT", list);
    dir.write("BACK.TXT", heading);

    Result r = run_ringup(dir, {"BBSLIST.TXT", "/o:P"});
    EXPECT_EQ(r.err, banner() + " BBS List to Procomm 2.4.3 Import\n"
                                "  12 entries in 100 records for PROCOMM.DIR\n"
                                " Normal completion.\n");
    EXPECT_EQ(r.status, 0);
    r = run_ringup(dir, {"BACK.TXT", "/o:P", "/x"});
    EXPECT_EQ(r.err, banner() + " Procomm 2.4.3 to BBS List Export\n"
                                "  12 entries out of 100 records appended.\n"
                                " Normal completion.\n");
    // 57600 comes back as 38400, the most that an import takes without /m:; 2400, the speed Procomm
    // gives a board without one, comes back blank.
    EXPECT_EQ(dir.read("BACK.TXT"), heading + line("Cypress Creek Online", "770-555-0142", "9 E", "CREEK.SLT") +
                                        line("Gridlock Gazette", "678-555-0199", "", "") +
                                        line("Peachtree Data Exchange", "404-555-0107", "B", "PEACH.SLT") +
                                        line("Midnight Modem Caf\x82", "404-555-0123", "9", "") +
                                        line("The Byte Barn", "404-555-0164", "4", "BARN.SLT") +
                                        line("Red Clay Archives", "404-555-0188", "A E", "") +
                                        line("M\x81ller's Lakeside", "404-555-0131", "1 E", "LAKE.SLT") +
                                        line("Iron Horse Relay", "404-555-0176", "9", "") +
                                        line("Harbor Lights BBS", "212-555-0115", "B", "HARBOR.SLT") +
                                        line("Northern Star Node", "212-555-0150", "9", "") +
                                        line("\x8Fsa's Quiet Hours", "212-555-0193", "  E", "QUIET.SLT") +
                                        line("Tin Can Telegraph", "212-555-0138", "B", ""));
}

}  // namespace
}  // namespace ringup::test
