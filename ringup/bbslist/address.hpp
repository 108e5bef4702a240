// Internet addresses in the number field: boards that answer on telnet, RLogin or SSH rather than
// on a phone line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ringup {

enum class Scheme { none, telnet, rlogin, ssh, telnets, raw };

struct Address {
    Scheme scheme = Scheme::none;
    std::string_view host;   // a host name, an IPv4 address, or an IPv6 address in its brackets
    std::uint16_t port = 0;  // 0: none given
    std::string_view dialed;  // the address without its scheme (and a URL's closing "/"): what a modem dials
};

// The text (trailing blanks dropped) as an address when the whole of it is one: a host name (labels
// of letters, digits and inner hyphens, at least two, the last of letters alone), an IPv4 address or
// an IPv6 address in brackets, each with an optional ":port" (1 to 65535); or a URL telnet://,
// rlogin://, ssh://, telnets:// or raw:// (scheme in any case) of such a host and port, a "/" after it
// allowed. Anything else, a phone number included, is none.
std::optional<Address> parse_address(std::string_view text);

// Every form has a dot or a bracket, and a phone number seldom has either: most entries end here.
bool may_be_address(std::string_view text);

bool is_address(std::string_view text);

}  // namespace ringup
