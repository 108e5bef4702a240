// Internet addresses in the number field: boards that answer on telnet, RLogin or SSH rather than
// on a phone line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/byte_runs.hpp"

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

// Every form has a dot or a bracket, and a phone number seldom has either: most entries end here,
// eight bytes at a time and without a call.
struct DotOrBracket {
    static bool is(char c) { return c == '.' || c == '['; }
    static std::uint64_t marks(std::uint64_t v) {
        return byte_runs::zero_marks(v ^ (byte_runs::ones * '.')) | byte_runs::zero_marks(v ^ (byte_runs::ones * '['));
    }
#if defined(__SSE2__)
    static unsigned block_marks(__m128i v) {
        return unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('.')), _mm_cmpeq_epi8(v, _mm_set1_epi8('[')))));
    }
#endif
};
RINGUP_ALWAYS_INLINE bool may_be_address(std::string_view text) {
    return byte_runs::find_short<DotOrBracket>(text.data(), text.size()) < text.size();
}

RINGUP_ALWAYS_INLINE bool is_address(std::string_view text) { return may_be_address(text) && parse_address(text).has_value(); }

}  // namespace ringup
