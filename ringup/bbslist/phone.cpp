#include "bbslist/phone.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "bbslist/address.hpp"
#include "bbslist/connections.hpp"
#include "bbslist/list_text.hpp"
#include "bbslist/readers.hpp"
#include "platform/chars.hpp"
#include "platform/files.hpp"
#include "platform/run_error.hpp"

namespace ringup {

namespace {

constexpr std::string_view msg_no_exchange_file = " Only a WARNING : Exchange code file not found for : ";

constexpr std::size_t max_exchange_codes = 80;
constexpr std::size_t code_width = 3;
constexpr std::size_t max_composed = 79;  // the original's work buffer; the rest is cut off

bool is_separator(char c) { return c == ' ' || c == '-'; }

// What get_pstring or get_cstring leaves in the field: at most `room` characters, trailing spaces dropped.
std::string_view as_written(std::string_view source, std::size_t room) {
    std::size_t n = std::min(source.size(), room);
    while (n > 0 && source[n - 1] == ' ') --n;
    return source.substr(0, n);
}

void write_number(std::span<std::byte> dest, std::byte* length, std::string_view text, std::size_t maximum) {
    if (length)
        get_pstring(dest, *length, text, maximum);
    else
        get_cstring(dest, text, maximum);
}

// The composed text cut after its last digit, and where its exchange code starts (-1: it has none, the
// text not reaching back far enough).
struct Located {
    std::string_view text;
    std::ptrdiff_t exchange = -1;
};

// The search for the last digit starts at prefix length + maximum, which can lie inside the composed text:
// then the digits after it are not seen.
bool locate_exchange(std::string_view composed, std::size_t prefix_length, std::size_t maximum, Located& found) {
    if (composed.empty()) return false;
    std::ptrdiff_t d = std::ptrdiff_t(std::min(prefix_length + maximum, composed.size() - 1));
    while (d >= 0 && !is_digit(composed[std::size_t(d)])) --d;
    if (d < 0) return false;
    found.text = composed.substr(0, std::size_t(d) + 1);
    // The three digits before the last four, with at most one separator between them.
    const bool separated = d >= 4 && is_separator(composed[std::size_t(d - 4)]);
    found.exchange = d - (separated ? 7 : 6);
    if (found.exchange < 0) found.exchange = -1;
    return true;
}

std::string_view exchange_of(const Located& at) {
    return at.exchange < 0 ? std::string_view{} : at.text.substr(std::size_t(at.exchange), code_width);
}

// The three characters before the exchange code, with at most one separator between; empty when the
// text does not reach back that far.
std::string_view area_code_of(const Located& at) {
    if (at.exchange < 0) return {};
    const bool separated = at.exchange >= 1 && is_separator(at.text[std::size_t(at.exchange - 1)]);
    const std::ptrdiff_t start = at.exchange - (separated ? 4 : 3);
    return start < 0 ? std::string_view{} : at.text.substr(std::size_t(start), code_width);
}

// Outside the local area code: the prefix goes in front, unless the metro list makes it a local call.
// Returns the number to dial, or nothing when the number stays as the list has it.
std::string_view long_distance(const AreaRules& rules, std::string_view composed, std::size_t maximum) {
    Located at;
    if (!locate_exchange(composed, rules.ld_prefix.size(), maximum, at)) return {};
    const std::string_view area = area_code_of(at);
    const bool metro_call = !area.empty() && area == rules.metro_code && !rules.metro_exchanges.empty() &&
                            rules.metro_exchanges.contains(exchange_of(at));
    return metro_call ? std::string_view{} : at.text;
}

// Inside the local area code: local, unless the exchange is one of the long-distance ones.
std::string_view local_area(const AreaRules& rules, std::string_view composed, std::size_t maximum) {
    Located at;
    if (!locate_exchange(composed, rules.ld_prefix.size(), maximum, at)) return {};
    const std::string_view exchange = exchange_of(at);
    const bool long_distance_call = !exchange.empty() && !rules.ld_exchanges.empty() &&
                                    rules.ld_exchanges.contains(exchange);
    return long_distance_call ? at.text : std::string_view{};
}

// The local area code goes with the one separator written after it. A digit in that place belongs to
// the number: 4045551212 loses its 404, not its first 5.
std::string_view without_local_code(std::string_view phone_text, std::string_view local) {
    std::size_t cut = std::min(local.size(), phone_text.size());
    if (cut > code_width && is_digit(phone_text[code_width])) cut = code_width;
    return phone_text.substr(cut);
}

}  // namespace

void load_exchange_codes(ExchangeFile which, ExchangeList& list, std::string_view value,
                         std::string_view support_path, std::ostream& err) {
    std::string name(support_path);
    name += which == ExchangeFile::ldarea ? "LDAREA." : "METRO.";
    name += value.substr(0, code_width);
    ListText file(platform::TextFile::open_read(name));
    if (!file.is_open()) {
        err << std::string(msg_no_exchange_file) + visible(value) + ".\n";
        return;
    }
    file.choose_charset(Charset::detect);
    // A second file for the same list replaces the first one's codes rather than leaving stale ones behind.
    ExchangeList loaded;
    std::string text;
    platform::LineEnd end = platform::LineEnd::none;
    while (loaded.codes.size() < max_exchange_codes && file.read_line(text, end)) {
        std::string code = text.substr(0, code_width);
        if (!code.empty() && code.front() == ' ') break;  // the end marker
        loaded.codes.push_back(std::move(code));
    }
    check_read(file.file());
    list = std::move(loaded);
}

void get_phone_number(const AreaRules& rules, std::string_view phone_text, std::span<std::byte> dest,
                      std::byte* length, std::size_t maximum) {
    get_phone_number(rules, EntryNumber{phone_text, is_address(phone_text)}, dest, length, maximum);
}

void get_phone_number(const AreaRules& rules, EntryNumber number, std::span<std::byte> dest, std::byte* length,
                      std::size_t maximum) {
    const std::string_view phone_text = number.text;
    const std::size_t room = std::min({maximum, dest.size(), length ? max_counted_length : SIZE_MAX});
    // The rules are for phone numbers: an address is dialed as it stands.
    if (number.is_address) {
        write_number(dest, length, phone_text, room);
        return;
    }
    const std::string_view local = rules.local_code;
    const bool in_local_area = local.size() >= code_width && phone_text.substr(0, code_width) == local.substr(0, code_width);

    // The number as the list has it (without the local area code), as the field would hold it.
    const std::string_view listed = !in_local_area ? phone_text : without_local_code(phone_text, local);
    const std::string_view written = as_written(listed, room);

    // Composed in a buffer of the original's size, which cuts off the rest; no entry allocates.
    std::array<char, max_composed> work;
    std::size_t used = 0;
    const auto add = [&](std::string_view piece) {
        const std::size_t n = std::min(piece.size(), work.size() - used);
        std::copy_n(piece.begin(), n, work.begin() + std::ptrdiff_t(used));
        used += n;
    };
    add(rules.ld_prefix);
    if (in_local_area) add(local);
    add(written);
    const std::string_view composed(work.data(), used);

    const std::string_view dialed = in_local_area ? local_area(rules, composed, room) : long_distance(rules, composed, room);
    // Written once: a composed number written over the listed one would leave the longer one's tail behind.
    write_number(dest, length, dialed.empty() ? listed : dialed, room);
}

namespace {

// A record's address is what a modem emulator dials, over telnet: where its port alone would make
// the list read another kind (22 SSH, 513 RLogin, 992 TelnetS), the list gets the scheme that says telnet.
void put_dialed_address(Line& line, std::size_t place, std::string_view address, std::size_t limit, std::size_t width) {
    const std::string_view stored = address.substr(0, limit);
    const std::optional<Address> a = parse_address(stored);
    if (!a || a->scheme != Scheme::none || kind_by_port(a->port) == ConnectionKind::telnet) {
        put_text(line, place, address, limit, width);
        return;
    }
    const std::string field = address_field(ConnectionKind::telnet, a->host, a->port);
    put_text(line, place, field, field.size(), width);
}

}  // namespace

void put_phone_number(const AreaRules& rules, Line& line, FieldSpec field, std::string_view number,
                      std::size_t limit) {
    if (field.length <= 0 || field.column < 0) return;
    const std::size_t place = std::size_t(field.column);
    const std::size_t width = std::size_t(field.length);
    number = number.substr(0, std::min(number.find('\0'), number.size()));
    if (is_address(number)) {
        put_dialed_address(line, place, number, limit, width);
        return;
    }

    // Eight characters or fewer: a number without its area code, which is the local one.
    if (number.size() < 9) {
        const std::string_view local = rules.local_code;
        put_text(line, place, local, local.size(), width);
        if (width > local.size()) put_text(line, place + local.size(), number, limit, width - local.size());
        return;
    }
    const std::string_view prefix = rules.ld_prefix;
    if (number.starts_with(prefix)) {
        if (limit > prefix.size()) put_text(line, place, number.substr(prefix.size()), limit - prefix.size(), width);
    } else {
        put_text(line, place, number, limit, width);
    }
}

}  // namespace ringup
