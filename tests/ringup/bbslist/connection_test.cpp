// The service an address of the # field reaches, and the # field written back for a board.
#include <gtest/gtest.h>

#include <string_view>

#include "bbslist/connection.hpp"

namespace ringup::test {
namespace {

TEST(Connection, TheServiceByTheSchemeElseByThePort) {
    constexpr struct {
        std::string_view field;
        Service service;
        std::uint16_t port;
    } cases[] = {
        {"bbs.example.org", Service::telnet, 23},
        {"bbs.example.org:2323", Service::telnet, 2323},
        {"bbs.example.org:22", Service::ssh, 22},
        {"bbs.example.org:513", Service::rlogin, 513},
        {"bbs.example.org:992", Service::telnets, 992},  // as the SyncTERM list reads it
        {"telnet://bbs.example.org:22", Service::telnet, 22},
        {"ssh://bbs.example.org", Service::ssh, 22},
        {"SSH://bbs.example.org:2222/", Service::ssh, 2222},
        {"rlogin://bbs.example.org", Service::rlogin, 513},
        {"telnets://bbs.example.org", Service::telnets, 992},
        {"[2001:db8::1]:22", Service::ssh, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::optional<Address> a = parse_address(c.field);
        // The lines below dereference the optional, so a field that fails to parse has to end the
        // test here; the remaining rows are then not run.
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(service_of(*a), c.service);
        EXPECT_EQ(port_of(*a), c.port);
    }
}

// The scheme only where the port alone would say another service, the port only where it is not
// the service's own; read back, the same service, host and port.
TEST(Connection, TheFieldWrittenForABoardReadsBackTheSame) {
    // Port 0 asks for the service's own port and writes none. Telnet on 22 needs both parts:
    // without the scheme the field would read as ssh, without the port as telnet on 23.
    constexpr struct {
        Service service;
        std::string_view host;
        std::uint16_t port;
        std::string_view field;
    } cases[] = {
        {Service::telnet, "bbs.example.org", 23, "bbs.example.org"},
        {Service::telnet, "bbs.example.org", 0, "bbs.example.org"},
        {Service::telnet, "bbs.example.org", 2323, "bbs.example.org:2323"},
        {Service::telnet, "bbs.example.org", 22, "telnet://bbs.example.org:22"},
        {Service::telnet, "bbs.example.org", 513, "telnet://bbs.example.org:513"},
        {Service::telnet, "bbs.example.org", 992, "telnet://bbs.example.org:992"},
        {Service::ssh, "bbs.example.org", 22, "ssh://bbs.example.org"},
        {Service::ssh, "bbs.example.org", 2222, "ssh://bbs.example.org:2222"},
        {Service::ssh, "bbs.example.org", 23, "ssh://bbs.example.org:23"},
        {Service::rlogin, "bbs.example.org", 513, "rlogin://bbs.example.org"},
        {Service::telnets, "bbs.example.org", 9920, "telnets://bbs.example.org:9920"},
        {Service::telnet, "2001:db8::1", 2323, "[2001:db8::1]:2323"},
        {Service::ssh, "[2001:db8::1]", 22, "ssh://[2001:db8::1]"},
        {Service::telnet, "192.0.2.44", 6400, "192.0.2.44:6400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string field = address_field(c.service, c.host, c.port);
        EXPECT_EQ(field, c.field);
        const std::optional<Address> a = parse_address(field);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(service_of(*a), c.service);
        // The table gives IPv6 hosts with and without brackets, so both sides are stripped before
        // they are compared.
        EXPECT_EQ(bare_host(a->host), bare_host(c.host));
        // The fixed 23 holds because the only row with port 0 is a telnet one; such a row for
        // another service would need that service's port here.
        EXPECT_EQ(port_of(*a), c.port == 0 ? 23 : c.port);
    }
    EXPECT_EQ(bare_host("[::1]"), "::1");
    EXPECT_EQ(bare_host("bbs.example.org"), "bbs.example.org");
}

}  // namespace
}  // namespace ringup::test
