// The kinds of connection: what a # field says, and the # field that says a kind.
#include <gtest/gtest.h>

#include <string_view>

#include "bbslist/address.hpp"
#include "bbslist/connections.hpp"

namespace ringup {
namespace {

// A plain host:port is read by its port; a scheme says the kind whatever the port.
TEST(ConnectionKinds, ReadFromTheNumberField) {
    constexpr struct {
        std::string_view field;
        ConnectionKind kind;
    } cases[] = {
        {"bbs.example.org", ConnectionKind::telnet},
        {"bbs.example.org:2323", ConnectionKind::telnet},
        {"bbs.example.org:22", ConnectionKind::ssh},
        {"bbs.example.org:513", ConnectionKind::rlogin},
        {"bbs.example.org:992", ConnectionKind::telnets},
        {"telnet://bbs.example.org:22", ConnectionKind::telnet},
        {"telnet://bbs.example.org:513", ConnectionKind::telnet},
        {"ssh://bbs.example.org", ConnectionKind::ssh},
        {"SSH://bbs.example.org:2222/", ConnectionKind::ssh},
        {"rlogin://bbs.example.org:23", ConnectionKind::rlogin},
        {"telnets://[2001:db8::1]", ConnectionKind::telnets},
        {"raw://192.0.2.7:6400", ConnectionKind::raw},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const auto address = parse_address(c.field);
        // Stops the whole test on a field that does not parse, since kind_of is given the
        // dereferenced optional.
        ASSERT_TRUE(address.has_value());
        EXPECT_EQ(kind_of(*address), c.kind);
    }
}

// The scheme only where the port would say another kind, the port only where it is not the kind's own.
TEST(ConnectionKinds, TheNumberFieldThatKeepsTheKind) {
    // Port 0 means the kind's usual port and is left out of the field, as 23 is for telnet. Raw
    // keeps its scheme even on 6400, because an unlisted port without one reads as telnet. An IPv6
    // host may come with or without brackets; the field has them once either way.
    constexpr struct {
        ConnectionKind kind;
        std::string_view host;
        std::uint16_t port;
        std::string_view field;
    } cases[] = {
        {ConnectionKind::telnet, "bbs.example.org", 23, "bbs.example.org"},
        {ConnectionKind::telnet, "bbs.example.org", 0, "bbs.example.org"},
        {ConnectionKind::telnet, "bbs.example.org", 2323, "bbs.example.org:2323"},
        {ConnectionKind::telnet, "bbs.example.org", 22, "telnet://bbs.example.org:22"},
        {ConnectionKind::telnet, "bbs.example.org", 513, "telnet://bbs.example.org:513"},
        {ConnectionKind::telnet, "bbs.example.org", 992, "telnet://bbs.example.org:992"},
        {ConnectionKind::ssh, "bbs.example.org", 22, "ssh://bbs.example.org"},
        {ConnectionKind::ssh, "bbs.example.org", 2222, "ssh://bbs.example.org:2222"},
        {ConnectionKind::ssh, "bbs.example.org", 23, "ssh://bbs.example.org:23"},
        {ConnectionKind::rlogin, "bbs.example.org", 513, "rlogin://bbs.example.org"},
        {ConnectionKind::telnets, "bbs.example.org", 992, "telnets://bbs.example.org"},
        {ConnectionKind::raw, "bbs.example.org", 6400, "raw://bbs.example.org:6400"},
        {ConnectionKind::raw, "bbs.example.org", 0, "raw://bbs.example.org"},
        {ConnectionKind::telnet, "2001:db8::1", 2323, "[2001:db8::1]:2323"},
        {ConnectionKind::ssh, "[2001:db8::1]", 22, "ssh://[2001:db8::1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string field = address_field(c.kind, c.host, c.port);
        // The exact text is checked apart from the reading back below, which would also accept a
        // longer field with a needless scheme or port.
        EXPECT_EQ(field, c.field);
        // Read back, it says the same kind and port.
        const auto address = parse_address(field);
        ASSERT_TRUE(address.has_value());
        EXPECT_EQ(kind_of(*address), c.kind);
        EXPECT_EQ(port_of(*address), c.port == 0 ? usual_port(c.kind) : c.port);
        // For the host 2001:db8::1 the field holds [2001:db8::1], so the comparison leaves
        // brackets out on both sides.
        EXPECT_EQ(bare_host(address->host), bare_host(c.host));
    }
    // The loop compares two results of bare_host and would pass if it left brackets in place on
    // both sides; these fixed answers pin down that it removes them and leaves a plain name
    // unchanged.
    EXPECT_EQ(bare_host("[::1]"), "::1");
    EXPECT_EQ(bare_host("bbs.example.org"), "bbs.example.org");
}

}  // namespace
}  // namespace ringup
