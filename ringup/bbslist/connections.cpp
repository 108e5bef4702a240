/*
 * Maps between an address's scheme and port and its kind of connection, and builds the address
 * text for a kind. Ports, names and prefixes come from one table indexed by the enum value, so the
 * lookups need no search. kind_of falls back on kind_by_port when there is no scheme, and
 * address_field asks kind_by_port how its result would be read without one.
 */
#include "bbslist/connections.hpp"

#include <iterator>

#include "bbslist/address.hpp"

namespace ringup {

namespace {

constexpr struct {
    ConnectionKind kind;
    std::string_view name, scheme;
    std::uint16_t port;
} kinds[] = {
    {ConnectionKind::phone, "Dial-up", "", 0},         {ConnectionKind::telnet, "Telnet", "telnet://", 23},
    {ConnectionKind::rlogin, "RLogin", "rlogin://", 513}, {ConnectionKind::ssh, "SSH", "ssh://", 22},
    {ConnectionKind::telnets, "TelnetS", "telnets://", 992}, {ConnectionKind::raw, "Raw TCP", "raw://", 0},
};

// row_of indexes the table by enum value, so a row out of place would give a kind another's port
// and prefix; this stops the build instead.
constexpr bool in_kind_order() {
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        if (std::size_t(kinds[i].kind) != i) return false;
    return true;
}
static_assert(in_kind_order());

constexpr auto& row_of(ConnectionKind kind) { return kinds[std::size_t(kind)]; }

}  // namespace

ConnectionKind kind_by_port(std::uint16_t port) {
    // Phone and raw stay out of this list because their port is 0: an address without a port would
    // match them instead of ending as telnet.
    for (const ConnectionKind k : {ConnectionKind::ssh, ConnectionKind::rlogin, ConnectionKind::telnets})
        if (port == usual_port(k)) return k;
    return ConnectionKind::telnet;
}

ConnectionKind kind_of(const Address& address) {
    switch (address.scheme) {
    case Scheme::telnet: return ConnectionKind::telnet;
    case Scheme::rlogin: return ConnectionKind::rlogin;
    case Scheme::ssh: return ConnectionKind::ssh;
    case Scheme::telnets: return ConnectionKind::telnets;
    case Scheme::raw: return ConnectionKind::raw;
    case Scheme::none: break;
    }
    return kind_by_port(address.port);
}

std::uint16_t usual_port(ConnectionKind kind) { return row_of(kind).port; }

std::uint16_t port_of(const Address& address) {
    // Raw TCP without a port still gives 0, so a caller has to expect it.
    return address.port != 0 ? address.port : usual_port(kind_of(address));
}

std::string_view bare_host(std::string_view host) {
    return host.size() >= 2 && host.front() == '[' && host.back() == ']' ? host.substr(1, host.size() - 2) : host;
}

std::string_view kind_name(ConnectionKind kind) { return row_of(kind).name; }

std::string address_field(ConnectionKind kind, std::string_view host, std::uint16_t port) {
    const std::uint16_t written = port == usual_port(kind) ? 0 : port;
    std::string out;
    if (kind != ConnectionKind::telnet || kind_by_port(written) != ConnectionKind::telnet) out = row_of(kind).scheme;
    // A bare IPv6 address gets the brackets that set it apart from its port.
    const bool bare_ipv6 = host.find(':') != std::string_view::npos && !host.starts_with('[');
    if (bare_ipv6) out += '[';
    out += host;
    if (bare_ipv6) out += ']';
    if (written != 0) out += ':' + std::to_string(written);
    return out;
}

}  // namespace ringup
