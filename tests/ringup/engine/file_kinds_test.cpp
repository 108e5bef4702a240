// What a file seems to be, by its first bytes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/file_kinds.hpp"
#include "formats/dir_formats.hpp"

namespace ringup {
namespace {

using namespace std::string_literals;

TEST(FileKinds, TextFilesByWhatTheyHold) {
    const struct {
        std::string head;
        std::string_view what;  // empty: nothing known
        char type_code = 0;
    } cases[] = {
        {"[Board]\n\tAddress        =bbs.example.org\n\tConnectionType =Telnet\n", "a SyncTERM list", 'S'},
        {"\xEF\xBB\xBF; a list\r\n  Port = 23\r\n  NoStatus = true\r\n[A]\r\naddress=x.example.org\r\n", "a SyncTERM list", 'S'},
        {"[Abacus BBS]\r\naddress = bbs.abon.us \r\nport = 2222 \r\n\r\n[After Hours]\r\naddress = ah-bbs.com\r\n", "a MagiTerm INI"},
        {"# Qodem Phonebook\n#\n[entry]\nname=Example\n", "a qodem phone book"},
        {"[entry]\nname=Example\naddress=bbs.example.org\nmethod=TELNET\n[entry]\nname=Two\n", "a qodem phone book"},
        {"<?xml version=\"1.0\" ?>\n<EtherTerm>\n  <Phonebook version=\"1.0\">\n", "an EtherTerm directory", 'X'},
        {"<?xml version=\"1.0\"?>\n<directory/>\n", "an XML directory"},
        {"version = \"1.1.0\"\n\n[[addresses]]\nsystem_name = \"X\"\n", "an IcyTERM phone book (TOML)"},
        {"[[boards]]\nname = \"X\"\n", "a TOML directory"},
        {"bbsName, bbsSysop, newLogin, TelnetAddress, bbsPort\n", "a Telnet BBS Guide", 'V'},
        {"Boards I call\n|N25    |#14   |P4\nOne  555-0101\n", "a BBS list"},
        // An INI of addresses alone, without a key of SyncTERM's own: nothing it can be told by.
        {"[Home]\n\tAddress=home.example.org\n", ""},
        {"", ""},
        {"Just some text\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        const auto seeming = seems_to_be(c.head, c.head.size(), "any.lst", dir_formats(), '|');
        EXPECT_EQ(seeming ? seeming->what : "", c.what);
        EXPECT_EQ(seeming ? seeming->type_code : 0, c.type_code);
    }
}

// Bytes no text holds: a DOS directory by its name, else by the sizes of header and records that
// make it; noise (an encrypted list) is nothing known.
TEST(FileKinds, DosDirectoriesByNameAndSize) {
    const std::string records = "Board"s + std::string(20, '\0') + "bbs.example.org" + std::string(50, ' ');
    EXPECT_EQ(seems_to_be(records, 408, "TELIX.FON", dir_formats(), '|')->what, "a Telix 3.15 directory");
    EXPECT_EQ(seems_to_be(records, 408, "telix.fon", dir_formats(), '|')->readers, "/o:T /x");
    const auto gt = seems_to_be(records, 128 + 2 * 288, "boards.dat", dir_formats(), '|');  // GT-Power's sizes alone
    ASSERT_TRUE(gt.has_value());
    EXPECT_EQ(gt->what, "a GT-Power 17.00 directory");
    const auto several = seems_to_be(records, 2 * 118, "boards.dat", dir_formats(), '|');  // 64 + 2 * 86 too
    ASSERT_TRUE(several.has_value());
    EXPECT_EQ(several->what, "a DOS directory of Qmodem 4.5 or Telix 3.15");
    EXPECT_EQ(several->readers, "/o:4 /x or /o:T /x");
    std::string noise;
    for (int i = 0; i < 512; ++i) noise += char((i * 151 + 7) & 0xFF);
    EXPECT_FALSE(seems_to_be(noise, noise.size(), "syncterm.lst", dir_formats(), '|').has_value());
}

}  // namespace
}  // namespace ringup
