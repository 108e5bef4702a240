// The kinds of connection an entry of the list stands for, and how its # field says which.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ringup {

struct Address;

// A phone line, or one of the services an internet address answers on.
enum class ConnectionKind : std::uint8_t { phone, telnet, rlogin, ssh, telnets, raw };

// A set of kinds, one bit each: what a directory type can hold.
using ConnectionKinds = std::uint8_t;
constexpr ConnectionKinds kind_bit(ConnectionKind kind) { return ConnectionKinds(1u << unsigned(kind)); }
constexpr bool holds(ConnectionKinds kinds, ConnectionKind kind) { return (kinds & kind_bit(kind)) != 0; }
// What a DOS terminal program dials: a phone number, or an address through a modem emulator, which
// speaks telnet.
constexpr ConnectionKinds dialed_by_modem = kind_bit(ConnectionKind::phone) | kind_bit(ConnectionKind::telnet);
constexpr ConnectionKinds every_kind = kind_bit(ConnectionKind::phone) | kind_bit(ConnectionKind::telnet) |
                                       kind_bit(ConnectionKind::rlogin) | kind_bit(ConnectionKind::ssh) |
                                       kind_bit(ConnectionKind::telnets) | kind_bit(ConnectionKind::raw);

// The kind a plain host:port stands for: 22 SSH, 513 RLogin, 992 TelnetS, any other telnet.
ConnectionKind kind_by_port(std::uint16_t port);
// An address's kind: its scheme's, else its port's (none given: telnet).
ConnectionKind kind_of(const Address& address);
// The port a kind answers on when none is given; 0 for a phone line and for raw TCP, which has none.
std::uint16_t usual_port(ConnectionKind kind);
// The port an address gives, else its kind's usual one.
std::uint16_t port_of(const Address& address);
// The host as a directory keeps it: an IPv6 address without its brackets.
std::string_view bare_host(std::string_view host);
// The kind as the messages name a board of it: "SSH", "Dial-up" ...
std::string_view kind_name(ConnectionKind kind);

// The # field of an internet board: the host (an IPv6 address in brackets), the port only where it
// is not the kind's usual one, and the scheme only where the address without it would be read as
// another kind: "bbs.example.org:2323", "ssh://bbs.example.org", "telnet://bbs.example.org:513".
// Port 0 is none.
std::string address_field(ConnectionKind kind, std::string_view host, std::uint16_t port);

}  // namespace ringup
