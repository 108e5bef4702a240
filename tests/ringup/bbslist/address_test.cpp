// Which # fields are internet addresses, and what of them a modem dials.
#include <gtest/gtest.h>

#include <string_view>

#include "bbslist/address.hpp"

namespace ringup::test {
namespace {

TEST(Address, FormsThatAreAddresses) {
    constexpr struct {
        std::string_view text;
        Scheme scheme;
        std::string_view host;
        std::uint16_t port;
        std::string_view dialed;
    } cases[] = {
        {"bbs.example.org", Scheme::none, "bbs.example.org", 0, "bbs.example.org"},
        {"bbs.example.org:2323", Scheme::none, "bbs.example.org", 2323, "bbs.example.org:2323"},
        {"a-b.c-d.example.net   ", Scheme::none, "a-b.c-d.example.net", 0, "a-b.c-d.example.net"},  // the field's blanks
        {"9lives.example.org", Scheme::none, "9lives.example.org", 0, "9lives.example.org"},
        {"192.0.2.44", Scheme::none, "192.0.2.44", 0, "192.0.2.44"},
        // Digits first, and yet an address: no area code is put in front of it.
        {"1.2.3.4:23", Scheme::none, "1.2.3.4", 23, "1.2.3.4:23"},
        {"255.255.255.255:65535", Scheme::none, "255.255.255.255", 65535, "255.255.255.255:65535"},
        {"[2001:db8::4e]", Scheme::none, "[2001:db8::4e]", 0, "[2001:db8::4e]"},
        {"[::1]:2323", Scheme::none, "[::1]", 2323, "[::1]:2323"},
        {"[1:2:3:4:5:6:7:8]", Scheme::none, "[1:2:3:4:5:6:7:8]", 0, "[1:2:3:4:5:6:7:8]"},
        {"[::ffff:192.0.2.1]:23", Scheme::none, "[::ffff:192.0.2.1]", 23, "[::ffff:192.0.2.1]:23"},
        {"telnet://bbs.example.org:23", Scheme::telnet, "bbs.example.org", 23, "bbs.example.org:23"},
        {"TELNET://bbs.example.org/", Scheme::telnet, "bbs.example.org", 0, "bbs.example.org"},
        {"rlogin://192.0.2.1", Scheme::rlogin, "192.0.2.1", 0, "192.0.2.1"},
        {"ssh://[2001:db8::1]:2222", Scheme::ssh, "[2001:db8::1]", 2222, "[2001:db8::1]:2222"},
        {"telnets://bbs.example.net:992", Scheme::telnets, "bbs.example.net", 992, "bbs.example.net:992"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Address> a = parse_address(c.text);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->scheme, c.scheme);
        EXPECT_EQ(a->host, c.host);
        EXPECT_EQ(a->port, c.port);
        EXPECT_EQ(a->dialed, c.dialed);
    }
}

TEST(Address, TextsThatAreNot) {
    constexpr std::string_view cases[] = {
        "", "Closed", "N/A", "down", "localhost",  // words, and a name of one label
        // Phone numbers, the one with letters too: they begin with a digit, so they stay entries
        // with the area-code rules, but they are not addresses.
        "770-555-0142", "1-800-FLOWERS", "555.0107", "1.404.555.1212", "404.555.1212",
        "bbs.example.123",                  // the last label must be letters
        "bbs..example.org", ".example.org", "example.org.", "-bbs.example.org", "bbs-.example.org",
        "bbs_x.example.org", " bbs.example.org", "bbs.example.org extra",
        "bbs.example.org:", "bbs.example.org:0", "bbs.example.org:65536", "bbs.example.org:23x",
        "bbs.example.org:123456", "1.2.3.256", "1.2.3", "1.2.3.4.5", "1.2.3.4:",
        "2001:db8::1",                      // IPv6 only in brackets, so its port cannot be mistaken
        "[2001:db8::1", "[1:2:3:4:5:6:7:8:9]", "[1::2::3]", "[12345::1]", "[::g]", "[::1]x",
        "http://bbs.example.org", "telnet://", "telnet://Closed", "telnet://bbs.example.org:",
        "ssh:/bbs.example.org", "telnet://bbs.example.org//",
    };
    for (const std::string_view text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(is_address(text));
    }
}

TEST(Address, LabelAndNameLengths) {
    const std::string label63(63, 'a');
    EXPECT_TRUE(is_address(label63 + ".example.org"));
    EXPECT_FALSE(is_address(label63 + "a.example.org"));
    // 253 characters in all, and one more.
    std::string name = std::string(61, 'b');
    for (int i = 0; i < 3; ++i) name += "." + std::string(61, 'c');
    name += ".org";  // 61 + 3 * 62 + 4 = 251
    EXPECT_TRUE(is_address(name + "xy"));
    EXPECT_FALSE(is_address(name + "xyz"));
}

}  // namespace
}  // namespace ringup::test
