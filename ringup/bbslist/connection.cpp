/*
 * Works out which service an address reaches, and writes an address text that reads back as the
 * same service. Both directions search one table that ties a service to its scheme, URL prefix and
 * port. service_of tries the scheme first and the port second; address_field applies the same port
 * rule to decide whether the prefix must be written.
 */
#include "bbslist/connection.hpp"

namespace ringup {

namespace {

constexpr struct {
    Service service;
    Scheme scheme;
    std::string_view url;
    std::uint16_t port;
} services[] = {
    {Service::telnet, Scheme::telnet, "telnet://", 23},
    {Service::rlogin, Scheme::rlogin, "rlogin://", 513},
    {Service::ssh, Scheme::ssh, "ssh://", 22},
    {Service::telnets, Scheme::telnets, "telnets://", 992},
};

// The service a plain host:port is read as.
Service service_by_port(std::uint16_t port) {
    // Telnet is what remains when no other row fits, so 23, 0 and 2323 all end there.
    for (const auto& s : services)
        if (s.service != Service::telnet && s.port == port) return s.service;
    return Service::telnet;
}

}  // namespace

Service service_of(const Address& address) {
    for (const auto& s : services)
        if (s.scheme == address.scheme) return s.service;
    return service_by_port(address.port);
}

std::uint16_t service_port(Service service) {
    for (const auto& s : services)
        if (s.service == service) return s.port;
    return 0;
}

std::string_view bare_host(std::string_view host) {
    return host.size() >= 2 && host.front() == '[' && host.back() == ']' ? host.substr(1, host.size() - 2) : host;
}

std::string address_field(Service service, std::string_view host, std::uint16_t port) {
    const std::uint16_t written = port == service_port(service) ? 0 : port;
    std::string out;
    if (service_by_port(written) != service)
        for (const auto& s : services)
            if (s.service == service) out = s.url;
    // An empty host holds no colon, so front() is not reached for it.
    const bool bare_ipv6 = host.find(':') != std::string_view::npos && host.front() != '[';
    if (bare_ipv6) out += '[';
    out += host;
    if (bare_ipv6) out += ']';
    if (written != 0) {
        out += ':';
        out += std::to_string(written);
    }
    return out;
}

}  // namespace ringup
