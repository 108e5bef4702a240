// The service an internet address of the # field reaches, as today's terminal programs' directories
// keep it (a host, a port and the kind of connection), and the # field an export writes back for one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bbslist/address.hpp"

namespace ringup {

enum class Service { telnet, rlogin, ssh, telnets };

// By the scheme, else by the port as the SyncTERM list reads a plain host:port: 22 SSH, 513 RLogin,
// 992 TelnetS, any other (or none) telnet.
Service service_of(const Address& address);

// The service's own port: 23, 513, 22, 992.
std::uint16_t service_port(Service service);

// The port an address gives, else its service's own.
inline std::uint16_t port_of(const Address& address) {
    return address.port != 0 ? address.port : service_port(service_of(address));
}

// The host as a directory keeps it: an IPv6 address without its brackets.
std::string_view bare_host(std::string_view host);

// The # field for a board: the scheme wherever the port alone would say another service (telnet on
// 22 is telnet://host:22), the port where it is not the service's own (0 counts as its own), an IPv6
// address in brackets. Read back by parse_address and service_of, it gives the same host, port and
// service.
std::string address_field(Service service, std::string_view host, std::uint16_t port);

}  // namespace ringup
