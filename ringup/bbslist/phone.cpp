#include "bbslist/phone.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "bbslist/address.hpp"
#include "bbslist/connections.hpp"
#include "bbslist/list_text.hpp"
#include "bbslist/readers.hpp"
#include "platform/byte_runs.hpp"
#include "platform/files.hpp"
#include "platform/run_error.hpp"

namespace ringup {

namespace {

constexpr std::string_view msg_no_exchange_file = " Only a WARNING : Exchange code file not found for : ";

constexpr std::size_t max_exchange_codes = 80;
using phone_detail::code_width;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_separator(char c) { return c == ' ' || c == '-'; }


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
    if (cut > code_width && phone_text[code_width] >= '0' && phone_text[code_width] <= '9') cut = code_width;
    return phone_text.substr(cut);
}

// The pieces composed in a buffer of the original's size, which cuts off the rest; no entry allocates.
// Apart from get_phone_number, so that the usual number does not pay for the buffer.
struct Composed {
    std::array<char, phone_detail::max_composed> work;
    std::size_t used = 0;
    void add(std::string_view piece) {
        const std::size_t n = std::min(piece.size(), work.size() - used);
        byte_runs::copy(work.data() + used, piece.data(), n);
        used += n;
    }
    std::string_view text() const { return {work.data(), used}; }
};

RINGUP_NEVER_INLINE void write_composed(std::span<std::byte> dest, std::byte* length, std::size_t room,
                                        std::string_view prefix, std::string_view digits) {
    Composed composed;
    composed.add(prefix);
    composed.add(digits);
    write_number(dest, length, composed.text(), room);
}

// The number composed with the prefix (and the local area code inside it) and the rules applied.
RINGUP_NEVER_INLINE void dial_composed(const AreaRules& rules, bool in_local_area, std::string_view listed,
                                       std::string_view written, std::span<std::byte> dest, std::byte* length,
                                       std::size_t room) {
    Composed composed;
    composed.add(rules.ld_prefix);
    if (in_local_area) composed.add(rules.local_code);
    composed.add(written);
    const std::string_view dialed = in_local_area ? local_area(rules, composed.text(), room)
                                                  : long_distance(rules, composed.text(), room);
    // Written once: a composed number written over the listed one would leave the longer one's tail behind.
    write_number(dest, length, dialed.empty() ? listed : dialed, room);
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

void phone_detail::dial_by_rules(const AreaRules& rules, EntryNumber number, std::span<std::byte> dest,
                                 std::byte* length, std::size_t maximum) {
    const std::string_view phone_text = number.text;
    const std::size_t room = std::min(std::min(maximum, dest.size()), length ? max_counted_length : SIZE_MAX);
    // The rules are for phone numbers: an address is dialed as it stands.
    if (number.is_address) {
        write_number(dest, length, phone_text, room);
        return;
    }
    const std::string_view local = rules.local_code;
    const bool in_local_area = local.size() >= code_width && phone_text.substr(0, code_width) == local.substr(0, code_width);

    // The number as the list has it (without the local area code), as the field would hold it.
    const std::string_view listed = !in_local_area ? phone_text : without_local_code(phone_text, local);
    const std::string_view written = phone_detail::as_written(listed, room);

    const std::string_view prefix = rules.ld_prefix;
    if (!in_local_area && rules.metro_exchanges.empty() && prefix.size() + written.size() <= phone_detail::max_composed) {
        // The usual long-distance number: the prefix in front, cut after the last digit. The search
        // for it starts at the composed text's end, which lies within prefix and room.
        const std::size_t digits = phone_detail::digits_kept(written);
        if (digits == 0) {
            std::size_t kept = prefix.size();
            while (kept > 0 && !is_digit(prefix[kept - 1])) --kept;
            write_number(dest, length, kept == 0 ? listed : prefix.substr(0, kept), room);
            return;
        }
        // get_phone_number wrote it straight into the field where it could; what it wrote then is
        // also what the composed text gives.
        write_composed(dest, length, room, prefix, written.substr(0, digits));
        return;
    }
    dial_composed(rules, in_local_area, listed, written, dest, length, room);
}

namespace {

// The end of a stored number and the mark of an address in one search: a phone number, the usual
// entry, ends at its zero with no dot or bracket before it.
struct ZeroDotOrBracket {
    static bool is(char c) { return c == '\0' || DotOrBracket::is(c); }
    static std::uint64_t marks(std::uint64_t v) { return byte_runs::zero_marks(v) | DotOrBracket::marks(v); }
};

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
    const std::size_t stop = byte_runs::find<ZeroDotOrBracket>(number.data(), number.size());
    if (stop < number.size() && number[stop] != '\0') {
        number = number.substr(0, byte_runs::find<byte_runs::Zero>(number.data(), number.size()));
        if (is_address(number)) {
            put_dialed_address(line, place, number, limit, width);
            return;
        }
    } else {
        number = number.substr(0, stop);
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
