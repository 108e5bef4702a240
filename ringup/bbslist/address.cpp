/*
 * Recognizes an Internet address by taking the text apart from the front: parse_address drops a
 * scheme, splits host from port and hands each piece to a checker that must accept all of it. What
 * one step leaves over goes to the next, so stray characters anywhere refuse the whole text. The
 * host and dialed views in the result point into the caller's text, which must outlive them.
 */
#include "bbslist/address.hpp"

#include <algorithm>
#include <array>

#include "platform/chars.hpp"

namespace ringup {

namespace {

// The DNS limits in characters; the dots count towards a name's 253.
constexpr std::size_t max_label = 63;
constexpr std::size_t max_host_name = 253;
constexpr unsigned max_port = 65535;

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The prefix must be in lower case, since the text alone is lowered before comparing.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != prefix[i]) return false;
    return true;
}

bool is_label(std::string_view label) {
    // The empty label refused here is what turns away a leading, doubled or closing dot in a host
    // name.
    if (label.empty() || label.size() > max_label || label.front() == '-' || label.back() == '-') return false;
    for (const char c : label)
        if (!is_letter(c) && !is_digit(c) && c != '-') return false;
    return true;
}

bool is_host_name(std::string_view host) {
    if (host.size() > max_host_name) return false;
    std::size_t labels = 0;
    std::string_view last;
    for (std::size_t at = 0;;) {
        const std::size_t dot = host.find('.', at);
        last = host.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
        if (!is_label(last)) return false;
        ++labels;
        if (dot == std::string_view::npos) break;
        at = dot + 1;
    }
    // At least two labels, and letters alone in the last, keep dotted numbers out: "555.1234" has
    // two good labels but ends in digits.
    if (labels < 2) return false;
    for (const char c : last)
        if (!is_letter(c)) return false;
    return true;
}

bool is_ipv4(std::string_view host) {
    std::size_t parts = 0;
    for (std::size_t at = 0;;) {
        const std::size_t dot = host.find('.', at);
        const std::string_view part = host.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
        // Three digits at most keep the value at 999 or less, so it cannot overflow before the
        // test against 255. Leading zeros pass: "010" counts as ten.
        if (part.empty() || part.size() > 3) return false;
        unsigned value = 0;
        for (const char c : part) {
            if (!is_digit(c)) return false;
            value = value * 10 + unsigned(c - '0');
        }
        if (value > 255) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        at = dot + 1;
    }
    return parts == 4;
}

// Groups of one to four hexadecimal digits; `groups` gets their number, an IPv4 tail counting two.
bool ipv6_groups(std::string_view text, std::size_t& groups, bool tail_allowed) {
    groups = 0;
    // Nothing on one side of a "::" is no groups, as before the gap in "::1".
    if (text.empty()) return true;
    for (std::size_t at = 0;;) {
        const std::size_t colon = text.find(':', at);
        const std::string_view group = text.substr(at, colon == std::string_view::npos ? std::string_view::npos : colon - at);
        // A dotted tail can only be the last group, hence the test that no colon follows. Its 32
        // bits fill two groups of 16.
        if (colon == std::string_view::npos && tail_allowed && group.find('.') != std::string_view::npos) {
            if (!is_ipv4(group)) return false;
            groups += 2;
            return true;
        }
        // An empty group here comes from a stray single colon, as in "1:" or the ":" left over
        // from ":::".
        if (group.empty() || group.size() > 4) return false;
        for (const char c : group)
            if (!is_hex(c)) return false;
        ++groups;
        if (colon == std::string_view::npos) return true;
        at = colon + 1;
    }
}

bool is_ipv6(std::string_view inner) {
    constexpr std::size_t all_groups = 8;
    const std::size_t gap = inner.find("::");
    std::size_t groups = 0;
    // Without a gap all eight groups must be written out.
    if (gap == std::string_view::npos) return ipv6_groups(inner, groups, true) && groups == all_groups;
    const std::string_view before = inner.substr(0, gap), after = inner.substr(gap + 2);
    if (after.find("::") != std::string_view::npos) return false;
    std::size_t after_groups = 0;
    // The gap has to stand for at least one group, so the two sides together stay below eight:
    // "fe80::1" has 1 + 1. An IPv4 tail may close the address but not precede the gap.
    return ipv6_groups(before, groups, false) && ipv6_groups(after, after_groups, true) &&
           groups + after_groups < all_groups;
}

std::optional<std::uint16_t> port_of(std::string_view digits) {
    // Five digits at most keep the value within 99999, so it cannot overflow. "00080" is port 80,
    // while "000080" is refused for its length.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (const char c : digits) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + unsigned(c - '0');
    }
    if (value == 0 || value > max_port) return std::nullopt;
    return std::uint16_t(value);
}

constexpr std::array<std::pair<std::string_view, Scheme>, 5> schemes{{
    {"telnet://", Scheme::telnet},
    {"rlogin://", Scheme::rlogin},
    {"ssh://", Scheme::ssh},
    {"telnets://", Scheme::telnets},
    {"raw://", Scheme::raw},
}};

}  // namespace

bool may_be_address(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '.' || c == '['; });
}

bool is_address(std::string_view text) { return parse_address(text).has_value(); }

std::optional<Address> parse_address(std::string_view text) {
    if (!may_be_address(text)) return std::nullopt;
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    Address a;
    for (const auto& [prefix, scheme] : schemes) {
        if (starts_with_nocase(text, prefix)) {
            a.scheme = scheme;
            text.remove_prefix(prefix.size());
            // One closing slash goes, and only after a scheme; without one the slash stays and
            // fails the host or port check.
            if (!text.empty() && text.back() == '/') text.remove_suffix(1);
            break;
        }
    }
    a.dialed = text;

    std::string_view rest;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        // The checker gets what is between the brackets, while the host keeps them.
        if (close == std::string_view::npos || !is_ipv6(text.substr(1, close - 1))) return std::nullopt;
        a.host = text.substr(0, close + 1);
        rest = text.substr(close + 1);
    } else {
        const std::size_t colon = text.find(':');
        a.host = text.substr(0, colon);
        // The rest keeps its colon, so a lone ":" at the end reaches port_of as an empty number
        // and is refused instead of passing as no port.
        rest = colon == std::string_view::npos ? std::string_view{} : text.substr(colon);
        if (!is_ipv4(a.host) && !is_host_name(a.host)) return std::nullopt;
    }
    if (!rest.empty()) {
        if (rest.front() != ':') return std::nullopt;
        const std::optional<std::uint16_t> port = port_of(rest.substr(1));
        if (!port) return std::nullopt;
        a.port = *port;
    }
    return a;
}

}  // namespace ringup
