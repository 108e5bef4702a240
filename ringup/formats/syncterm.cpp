// The SyncTERM list. Import writes one section per entry:
//   N            the section name [Name] (the number when there is no name; " (2)" and on keep
//                names unique without regard to case)
//   #            Address, ConnectionType and Port: an internet address by its scheme, else by its
//                port (22 SSH, 513 RLogin, 992 TelnetS, any other Telnet); a phone number as dialed
//                (the area-code rules), ConnectionType Modem, no Port
//   P            BPSRate from a speed character (or /b:), capped by /m:; "E": Parity Even, DataBits 7
//   E            TerminalType: the text, the list's two-letter codes spelt out (AN ansi-bbs, VT vt102 ...)
//   D, T         LastConnected, with /k: mm/dd/yy and HH:MM[:SS] as "Mon DD YYYY HH:MM:SS"
//   C            TotalCalls
//   W, U, S      Comment, UserName, Password
// Export reads the same keys back into the same fields.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <functional>
#include <unordered_map>
#include <vector>

#include "bbslist/address.hpp"
#include "bbslist/charset.hpp"
#include "bbslist/connections.hpp"
#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/speeds.hpp"
#include "bbslist/word_runs.hpp"
#include "engine/dir_format.hpp"
#include "engine/file_kinds.hpp"
#include "engine/run.hpp"
#include "platform/chars.hpp"
#include "platform/run_error.hpp"

namespace ringup::formats::syncterm {

namespace {

constexpr std::string_view msg_not_text = " ERROR : Not a plain text list (encrypted?) on ";
constexpr std::string_view msg_without_address = " sections without Address passed over.";

constexpr std::string_view reserved_section = "syncterm-system-cache";
constexpr std::size_t key_width = 15;     // the list's own writer pads its keys to this
constexpr std::size_t max_dialed = 79;    // the area-code rules compose numbers of at most this

enum class Connection { unknown, rlogin, rlogin_reversed, telnet, raw, ssh, sshna, modem, serial, norts, shell,
                        mbbs_ghost, telnets, mqtt };

constexpr struct {
    Connection type;
    std::string_view name;
    std::uint16_t port;
} connections[] = {
    {Connection::unknown, "Unknown", 0},        {Connection::rlogin, "RLogin", 513},
    {Connection::rlogin_reversed, "RLoginReversed", 513}, {Connection::telnet, "Telnet", 23},
    {Connection::raw, "Raw", 0},                {Connection::ssh, "SSH", 22},
    {Connection::sshna, "SSHNA", 22},           {Connection::modem, "Modem", 0},
    {Connection::serial, "Serial", 0},          {Connection::norts, "NoRTS", 0},
    {Connection::shell, "Shell", 0},            {Connection::mbbs_ghost, "MBBSGhost", 65535},
    {Connection::telnets, "TelnetS", 992},      {Connection::mqtt, "MQTT", 8883},
};
// A list without the key: what the list's current versions take.
constexpr Connection default_connection = Connection::ssh;

constexpr std::array<std::string_view, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The list's two-letter emulation codes, as the terminal types a board is told.
constexpr struct {
    std::string_view code, terminal;
} terminal_types[] = {
    {"VT", "vt102"}, {"AN", "ansi-bbs"}, {"HE", "h19"},     {"31", "ibm3101"}, {"AD", "adm3a"},
    {"TV", "tvi925"}, {"WY", "wy50"},    {"32", "ibm3270"}, {"TT", "dumb"},
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view without_leading_blanks(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && is_blank(text[first])) ++first;
    return text.substr(first);
}

std::string_view without_trailing_blanks(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && is_blank(text[end - 1])) --end;
    return text.substr(0, end);
}

std::string_view trimmed(std::string_view text) { return without_trailing_blanks(without_leading_blanks(text)); }

// The speeds' texts as the list's BPSRate holds them, without the blanks that align them.
constexpr auto bps_texts = [] {
    std::array<std::string_view, speeds.size()> texts{};
    for (std::size_t i = 0; i < speeds.size(); ++i) texts[i] = speeds[i].text.substr(speeds[i].text.find_first_not_of(' '));
    return texts;
}();

std::uint16_t default_port(Connection type) {
    for (const auto& c : connections)
        if (c.type == type) return c.port;
    return 0;
}

std::string_view name_of(Connection type) {
    for (const auto& c : connections)
        if (c.type == type) return c.name;
    return {};
}

// The list's own writer spells the names as the table does: those first, without case folding.
std::optional<Connection> connection_named(std::string_view name) {
    for (const auto& c : connections)
        if (c.name == name) return c.type;
    for (const auto& c : connections)
        if (same_ignoring_case(c.name, name)) return c.type;
    return std::nullopt;
}

// Digits alone, at most `max`; none for anything else.
std::optional<std::uint32_t> number_of(std::string_view text, std::uint32_t max) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + std::uint64_t(c - '0');
    }
    if (value > max) return std::nullopt;
    return std::uint32_t(value);
}

// ---- import

// "\tKey<blanks>=value" and its line end, as the list's own writer sets a key out.
void put_key(std::string& out, std::string_view key, std::string_view value) {
    out += '\t';
    out += key;
    out.append(key_width > key.size() ? key_width - key.size() : 0, ' ');
    out += '=';
    out += value;
    out += '\n';
}

void put_key(std::string& out, std::string_view key, std::uint32_t value) {
    std::array<char, 10> digits;
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    put_key(out, key, std::string_view(digits.data(), std::size_t(end - digits.data())));
}

// The scheme says what the board speaks, else a port that names the service.
Connection connection_of(const Address& a) {
    switch (kind_of(a)) {
    case ConnectionKind::rlogin: return Connection::rlogin;
    case ConnectionKind::ssh: return Connection::ssh;
    case ConnectionKind::telnets: return Connection::telnets;
    case ConnectionKind::raw: return Connection::raw;
    case ConnectionKind::telnet: case ConnectionKind::phone: break;
    }
    return Connection::telnet;
}

// A speed character anywhere in the P field: only then does the entry get a simulated speed.
bool names_speed(std::string_view p) {
    for (const char c : p)
        for (const Speed& s : speeds)
            if (c == s.digit || s.list_aliases.find(c) != std::string_view::npos) return true;
    return false;
}

// A terminal's name in any case, as a DOS type that keeps names gives it back ("VT102"), is its own.
std::string_view terminal_type(std::string_view e) {
    for (const auto& t : terminal_types)
        if (same_ignoring_case(e, t.code) || same_ignoring_case(e, t.terminal)) return t.terminal;
    return e;
}

std::optional<unsigned> two_digit_number(std::string_view text, std::size_t at) {
    if (text.size() < at + 2 || !is_digit(text[at]) || !is_digit(text[at + 1])) return std::nullopt;
    return unsigned(text[at] - '0') * 10 + unsigned(text[at + 1] - '0');
}

// mm/dd/yy and HH:MM or HH:MM:SS as the list's dates read them: "Mon DD YYYY HH:MM:SS", the day
// blank-padded; empty for a date it cannot read. Two-digit years from 80 are the 1900s, the others
// the 2000s.
std::string_view last_connected(std::string_view date, std::string_view time, std::array<char, 20>& out) {
    const auto month = two_digit_number(date, 0), day = two_digit_number(date, 3), year = two_digit_number(date, 6);
    if (!month || !day || !year || *month < 1 || *month > 12 || *day < 1 || *day > 31) return {};
    char* at = std::copy_n(months[*month - 1].data(), 3, out.data());
    const auto put_two = [&at](char separator, unsigned n, char tens) {
        *at++ = separator;
        *at++ = tens;
        *at++ = char('0' + n % 10);
    };
    put_two(' ', *day, *day < 10 ? ' ' : char('0' + *day / 10));
    *at++ = ' ';
    at = std::to_chars(at, out.data() + out.size(), *year >= 80 ? 1900 + *year : 2000 + *year).ptr;
    const auto hour = two_digit_number(time, 0), minute = two_digit_number(time, 3);
    if (hour && minute && *hour < 24 && *minute < 60 && time[2] == ':') {
        const auto second = time.size() > 5 && time[5] == ':' ? two_digit_number(time, 6) : std::optional<unsigned>(0);
        if (second && *second < 60) {
            put_two(' ', *hour, char('0' + *hour / 10 % 10));
            put_two(':', *minute, char('0' + *minute / 10 % 10));
            put_two(':', *second, char('0' + *second / 10 % 10));
        }
    }
    return {out.data(), std::size_t(at - out.data())};
}

// The host as the list keeps it: an IPv6 address without its brackets.
std::string_view host_key(std::string_view host) {
    return host.size() >= 2 && host.front() == '[' ? host.substr(1, host.size() - 2) : host;
}

// The case-folded names of the file, for the " (n)" that keeps them unique, each with the number to
// try next: the names side by side in one string, and an open-addressing table of their entries, a
// quarter full at most. An unordered_map's node for each name costs an import of 100,000 entries a
// fifth of its time (bench/README.md, "Speed-ups kept"). Each file starts it empty.
class NameTable {
public:
    void clear() {
        arena_.clear();
        entries_.clear();
        slots_.assign(first_slots, 0);
    }
    bool empty() const { return entries_.empty(); }

    // The key added with next number 2; when it is there already, its entry's index instead.
    std::optional<std::size_t> add(std::string_view key) {
        const std::size_t h = std::hash<std::string_view>{}(key);
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = h & mask;
        for (; slots_[at] != 0; at = (at + 1) & mask) {
            const Entry& e = entries_[slots_[at] - 1];
            if (e.hash == h && std::string_view(arena_).substr(e.offset, e.length) == key) return slots_[at] - 1;
        }
        entries_.push_back({arena_.size(), key.size(), h, 2});
        arena_.append(key);
        slots_[at] = std::uint32_t(entries_.size());
        if (entries_.size() * 4 > slots_.size()) grow();
        return std::nullopt;
    }
    int& next_number(std::size_t entry) { return entries_[entry].next; }

private:
    static constexpr std::size_t first_slots = 4096;
    struct Entry {
        std::size_t offset, length, hash;
        int next;
    };
    void grow() {
        std::vector<std::uint32_t> slots(slots_.size() * 4, 0);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            std::size_t at = entries_[i].hash & mask;
            while (slots[at] != 0) at = (at + 1) & mask;
            slots[at] = std::uint32_t(i + 1);
        }
        slots_.swap(slots);
    }
    std::string arena_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;  // an entry's index plus one; 0 for a free slot
};

// What a new file keeps of the older one it replaces: for each board, by its name as SyncTERM tells
// names apart, the lines of the keys the BBS list has no column for; and those before the first section.
struct KeptBoard {
    std::string keys;
    // SSHNA or RLoginReversed, which the list writes as SSH and RLogin: the board keeps it while the
    // list says that kind.
    std::optional<Connection> variant;
};
struct Kept {
    std::string defaults;
    std::unordered_map<std::string, KeptBoard> boards;
};

// What the import keeps from entry to entry: the names, what the older file keeps, and the room of
// an entry's text and of a name's folded key.
struct Names : Run::TypeState {
    NameTable table;
    Kept kept;
    std::string entry, key;
};

Names& state_of(Run& run) {
    if (!run.type_state) run.type_state = std::make_unique<Names>();
    return static_cast<Names&>(*run.type_state);
}

NameTable& names_of(Run& run) { return state_of(run).table; }

// A section's name as SyncTERM tells names apart: the letters A to Z in either case alike.
std::string folded_name(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = lower(c);
    return folded;
}

// SSHNA and RLoginReversed, as the list writes them.
Connection as_listed(Connection type) {
    return type == Connection::sshna ? Connection::ssh : type == Connection::rlogin_reversed ? Connection::rlogin : type;
}

// The board of the older file that a new section takes over, by the name of its head ("[Name]\n",
// after the line that parts it from the last one): the name as the file will have it.
const KeptBoard* older_board(Run& run, std::string_view head) {
    const Kept& kept = state_of(run).kept;
    if (kept.boards.empty()) return nullptr;
    const std::size_t open = head.find('[');
    const std::string_view name = head.substr(open + 1, head.find('\n', open) - open - 2);
    std::string utf8;
    if (run.list.utf8() && !is_ascii(name)) append_cp437_as_utf8(name, utf8);
    const auto found = kept.boards.find(folded_name(utf8.empty() ? name : std::string_view(utf8)));
    return found == kept.boards.end() ? nullptr : &found->second;
}

// "[Name]" and its line end, after a blank line from the second on. Names are never given back within
// a file, so the numbers tried for a name before stay taken: the search goes on after the last one,
// and a list of many boards of one name stays linear.
void add_section_head(NameTable& names, std::string& key, std::string_view name, std::string& out) {
    out += names.empty() ? "[" : "\n[";
    key.assign(name);
    for (char& c : key) c = lower(c);
    const std::optional<std::size_t> taken = names.add(key);
    if (!taken) {
        out.append(name);
        out += "]\n";
        return;
    }
    const std::size_t base = key.size();
    int n = names.next_number(*taken);
    for (;;) {
        key.resize(base);
        key += " (" + std::to_string(n++) + ")";  // the same in any case
        if (!names.add(key)) {
            names.next_number(*taken) = n;
            out.append(name);
            out.append(key, base);
            out += "]\n";
            return;
        }
    }
}

// ---- export

// The keys an export reads; the others are passed over.
enum class Key { address, connection_type, port, bps_rate, parity, terminal_type, last_connected, total_calls,
                 comment, user_name, password };
constexpr std::array<std::string_view, 11> key_names{"address", "connectiontype", "port", "bpsrate", "parity",
                                                     "terminaltype", "lastconnected", "totalcalls", "comment",
                                                     "username", "password"};

std::optional<Key> key_named(std::string_view name) {
    for (std::size_t k = 0; k < key_names.size(); ++k)
        if (same_ignoring_case(name, key_names[k])) return Key(k);
    return std::nullopt;
}

// The values of the keys read, the last of each; their strings are kept from section to section.
struct Keys {
    std::array<std::string, key_names.size()> values;
    std::array<bool, key_names.size()> given{};
    void clear() { given.fill(false); }
    void set(Key k, std::string_view value) {
        values[std::size_t(k)].clear();
        values[std::size_t(k)].append(value);  // into the room the key's earlier values left
        given[std::size_t(k)] = true;
    }
    const std::string* find(Key k) const { return given[std::size_t(k)] ? &values[std::size_t(k)] : nullptr; }
};

struct Section {
    std::string name;
    Keys keys;
};

// The section's value of a key, else the defaults' before the first section.
std::optional<std::string_view> value_of(const Section& s, const Keys& defaults, Key key) {
    if (const std::string* value = s.keys.find(key)) return *value;
    if (const std::string* value = defaults.find(key)) return *value;
    return std::nullopt;
}

// "Mon DD YYYY" with an optional "HH:MM:SS", in any case and spacing; none for Never and the rest.
struct DateTime {
    unsigned month = 0, day = 0, year = 0;
    std::string time;
};

std::optional<DateTime> date_time_of(std::string_view text) {
    std::array<std::string_view, 5> words{};
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        if (count == words.size()) return std::nullopt;
        words[count++] = text.substr(start, end - start);
        at = end;
    }
    if (count != 3 && count != 4) return std::nullopt;
    DateTime d;
    if (words[0].size() == 3) {
        std::array<char, 3> month{lower(words[0][0]), lower(words[0][1]), lower(words[0][2])};
        for (std::size_t m = 0; m < months.size(); ++m)
            if (month[0] == lower(months[m][0]) && month[1] == months[m][1] && month[2] == months[m][2])
                d.month = unsigned(m + 1);
    }
    const auto day = number_of(words[1], 31), year = number_of(words[2], 9999);
    if (d.month == 0 || !day || *day == 0 || !year || words[2].size() != 4) return std::nullopt;
    d.day = *day;
    d.year = *year;
    if (count == 4) {
        const std::string_view t = words[3];
        const auto hour = two_digit_number(t, 0), minute = two_digit_number(t, 3), second = two_digit_number(t, 6);
        if (t.size() != 8 || t[2] != ':' || t[5] != ':' || !hour || !minute || !second || *hour > 23 ||
            *minute > 59 || *second > 59)
            return std::nullopt;
        d.time = std::string(t);
    }
    return d;
}

using word_runs::LineBytes, word_runs::line_bytes;

// What the # field gets: the address in the form that keeps its kind (address_field), or the phone
// number; none for a connection the list cannot dial.
std::optional<std::string> number_field(Connection type, std::string_view address, std::uint16_t port) {
    ConnectionKind kind{};
    switch (type) {
    case Connection::modem: return std::string(address);
    case Connection::telnet: kind = ConnectionKind::telnet; break;
    case Connection::raw: kind = ConnectionKind::raw; break;
    case Connection::rlogin: case Connection::rlogin_reversed: kind = ConnectionKind::rlogin; break;
    case Connection::ssh: case Connection::sshna: kind = ConnectionKind::ssh; break;
    case Connection::telnets: kind = ConnectionKind::telnets; break;
    default: return std::nullopt;
    }
    return address_field(kind, address, port);
}

void put_speed_and_parity(Line& line, FieldSpec p, std::optional<std::string_view> bps, std::optional<std::string_view> parity) {
    if (bps) {
        for (std::size_t i = 0; i < speeds.size(); ++i)
            if (bps_texts[i] == *bps) put_field_char(line, p, 0, speeds[i].digit);
    }
    if (parity && same_ignoring_case(*parity, "Even")) put_field_char(line, p, 2, 'E');
}

void export_section(Run& run, const Section& s, const Keys& defaults, std::uint64_t& without_address) {
    const std::optional<std::string_view> address = value_of(s, defaults, Key::address);
    if (!address || address->empty()) {
        ++without_address;
        return;
    }
    const std::optional<std::string_view> type_name = value_of(s, defaults, Key::connection_type);
    const std::optional<Connection> type = type_name ? connection_named(*type_name) : default_connection;
    const std::optional<std::string_view> port_text = value_of(s, defaults, Key::port);
    const std::optional<std::uint32_t> given_port = port_text ? number_of(*port_text, 65535) : std::nullopt;
    std::optional<std::string> number;
    if (type) number = number_field(*type, *address, std::uint16_t(given_port.value_or(default_port(*type))));

    const FieldMap& map = run.field_map;
    const bool is_phone = type == Connection::modem && number && !number->empty() && is_digit((*number)[0]);
    if (!number || (!is_phone && !is_address(*number))) {
        leave_out(run, msg_cannot_dial, reason_cannot_dial, "[" + s.name + "] " + std::string(*address));
        return;
    }
    if (!is_phone && number->size() > std::size_t(std::max(map['#'].length, 0))) {
        leave_out(run, msg_address_too_long, reason_address_too_long, "[" + s.name + "] " + *number);
        return;
    }

    Line line = blank_line();
    put_text(line, map['N'], s.name, s.name.size());
    if (is_phone)
        put_phone_number(run.settings.area, line, map['#'], *number, number->size());
    else
        put_text(line, map['#'], *number, number->size());
    put_speed_and_parity(line, map['P'], value_of(s, defaults, Key::bps_rate), value_of(s, defaults, Key::parity));
    if (const auto terminal = value_of(s, defaults, Key::terminal_type)) put_text(line, map['E'], *terminal, terminal->size());
    if (const auto when = value_of(s, defaults, Key::last_connected)) {
        if (const std::optional<DateTime> d = date_time_of(*when)) {
            const unsigned year = d->year % 100;
            const std::array<char, 8> date{char('0' + d->month / 10), char('0' + d->month % 10), '/',
                                           char('0' + d->day / 10),   char('0' + d->day % 10),   '/',
                                           char('0' + year / 10),     char('0' + year % 10)};
            put_text(line, map['D'], std::string_view(date.data(), date.size()), date.size());
            put_text(line, map['T'], d->time, d->time.size());
        }
    }
    if (const auto calls = value_of(s, defaults, Key::total_calls)) {
        if (const auto n = number_of(*calls, 0x7FFFFFFF)) put_int32(line, map['C'], std::int32_t(*n));
    }
    constexpr struct {
        Key key;
        char letter;
    } texts[] = {{Key::comment, 'W'}, {Key::user_name, 'U'}, {Key::password, 'S'}};
    for (const auto& t : texts)
        if (const auto value = value_of(s, defaults, t.key)) put_text(line, map[t.letter], *value, value->size());
    emit_line(run, line);
}

}  // namespace

void prep_header(Run& run) {
    names_of(run).clear();
    // The older file's defaults that the list cannot say, ahead of the sections as they stood.
    if (const std::string& defaults = state_of(run).kept.defaults; !defaults.empty()) write_text(run, defaults + "\n");
}

void import_record(Run& run, std::string_view line) {
    const FieldMap& map = run.field_map;
    const Settings& s = run.settings;
    const auto field = [&](char letter) { return trimmed(field_text(line, map[letter])); };
    const std::string_view number = field('#'), name = field('N'), terminal = field('E'), calls = field('C'),
                           comment = field('W'), user = field('U'), password = field('S');

    Names& state = state_of(run);
    std::string& out = state.entry;
    out.clear();
    add_section_head(state.table, state.key, name.empty() ? number : name, out);
    const KeptBoard* older = older_board(run, out);

    if (const std::optional<Address> address = parse_address(number)) {
        const Connection type = connection_of(*address);
        put_key(out, "Address", host_key(address->host));
        const bool same_kind = older && older->variant && as_listed(*older->variant) == type;
        put_key(out, "ConnectionType", name_of(same_kind ? *older->variant : type));
        // Raw TCP has no port of its own: without one the list's default stands.
        if (const std::uint16_t port = address->port != 0 ? address->port : default_port(type); port != 0)
            put_key(out, "Port", port);
    } else {
        put_key(out, "Address", dialing_number(s.area, run.entry_number(), max_dialed));
        put_key(out, "ConnectionType", name_of(Connection::modem));
    }

    const std::string_view p = field_text(line, map['P']);
    if (s.fixed_speed || names_speed(p)) {
        const int index = s.fixed_speed ? *s.fixed_speed : get_speed_index(p, s.max_speed);
        put_key(out, "BPSRate", bps_texts[std::size_t(index)]);
    }
    if (field_has_e(p)) {
        put_key(out, "DataBits", "7");
        put_key(out, "Parity", "Even");
    }
    if (!terminal.empty()) put_key(out, "TerminalType", terminal_type(terminal));
    if (s.keep_dates) {
        std::array<char, 20> text;
        if (const std::string_view when = last_connected(field('D'), field('T'), text); !when.empty())
            put_key(out, "LastConnected", when);
    }
    if (!calls.empty() && is_digit(calls[0])) {
        std::uint32_t count = 0;
        get_int32(count, calls);
        put_key(out, "TotalCalls", count);
    }
    if (!comment.empty()) put_key(out, "Comment", comment);
    if (!user.empty()) put_key(out, "UserName", user);
    if (!password.empty()) put_key(out, "Password", password);
    // The list's lines come as code page 437; the file keeps the list's own character set.
    std::string utf8;
    if (run.list.utf8() && !is_ascii(out)) append_cp437_as_utf8(out, utf8);
    write_text(run, utf8.empty() ? std::string_view(out) : std::string_view(utf8));
    if (older) write_text(run, older->keys);
}

namespace {

// What in_code_page makes of the lines, trimmed. The file's own lines are ASCII, their only tabs
// among the blanks they begin with, and most begin with the same ones: laid out, those blanks are
// trimmed away again, and the rest stands as it is up to the limit their width leaves. The width of
// blanks with a tab among them is laid out once for each run of them.
class LineReader {
public:
    std::string_view trimmed_in_code_page(std::string_view line, const LineBytes& bytes) {
        std::size_t lead = 0;
        while (lead < line.size() && is_blank(line[lead])) ++lead;
        const std::string_view rest = line.substr(lead);
        if (!bytes.ascii || bytes.tabs_end > lead) return trimmed(in_code_page(line, text_line_limit, laid_out_));
        if (bytes.tabs_end == 0) return without_trailing_blanks(rest);  // as it stands: a space is a column
        if (line.substr(0, lead) != blanks_) {
            blanks_ = line.substr(0, lead);
            std::vector<unsigned char> substitutes;
            lay_out_line(blanks_, false, text_line_limit, laid_out_, substitutes);
            blanks_width_ = laid_out_.size();
        }
        return without_trailing_blanks(rest.substr(0, text_line_limit - blanks_width_));  // rest begins with no blank
    }

private:
    std::string laid_out_, blanks_;
    std::size_t blanks_width_ = 0;
};

}  // namespace

void export_text(Run& run) {
    Keys defaults;
    Section section;
    bool in_section = false;
    std::uint64_t without_address = 0;
    const auto finish = [&] {
        if (!in_section || same_ignoring_case(section.name, reserved_section)) return;
        ++run.record_count;
        export_section(run, section, defaults, without_address);
    };

    std::string text;
    LineReader reader;
    for (bool first = true; read_directory_line(run, text); first = false) {
        std::string_view line = text;
        if (first && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        const LineBytes bytes = line_bytes(line);
        if (!bytes.plain) plain_error(std::string(msg_not_text), run.file_name);
        line = reader.trimmed_in_code_page(line, bytes);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            finish();
            const std::size_t close = line.rfind(']');
            section.name = trimmed(line.substr(1, close == std::string_view::npos ? close : close - 1));
            section.keys.clear();
            in_section = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        // The line is trimmed: its key begins with no blank, its value ends with none.
        if (const std::optional<Key> key = key_named(without_trailing_blanks(line.substr(0, equals))))
            (in_section ? section.keys : defaults).set(*key, without_leading_blanks(line.substr(equals + 1)));
    }
    finish();
    if (without_address > 0) *run.err << "  " + std::to_string(without_address) + std::string(msg_without_address) + '\n';
}

// ---- the older file an import replaces

namespace {

constexpr std::string_view msg_nothing_kept = " Only a WARNING : Not a plain text list (encrypted?), nothing kept from it : ";

// The keys an import writes, each with the field it comes from.
constexpr struct {
    std::string_view key;
    char letter;
} list_keys[] = {{"address", '#'},       {"connectiontype", '#'}, {"port", '#'},       {"bpsrate", 'P'},
                 {"databits", 'P'},      {"parity", 'P'},         {"terminaltype", 'E'}, {"lastconnected", 'D'},
                 {"totalcalls", 'C'},    {"comment", 'W'},        {"username", 'U'},     {"password", 'S'}};

// Whether the BBS list gives the key: then the new file has the list's value or none, never the older
// file's. The address is the entry itself; the others have their field in the format line (the dates
// with /k alone, the speed with /b: too).
bool list_gives(const Run& run, std::string_view key) {
    for (const auto& k : list_keys) {
        if (!same_ignoring_case(key, k.key)) continue;
        if (k.letter == 'D' && !run.settings.keep_dates) return false;
        if (k.key == "bpsrate" && run.settings.fixed_speed) return true;
        return run.field_map[k.letter].length > 0;
    }
    return false;
}

}  // namespace

void read_older(Run& run) {
    Kept kept;
    std::string* keys = &kept.defaults;  // where the current section's kept keys go; none for a section passed over
    KeptBoard* current = nullptr;
    std::string text;
    for (bool first = true; read_directory_line(run, text); first = false) {
        std::string_view line = text;
        if (first && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        if (!line_bytes(line).plain) {
            *run.err << std::string(msg_nothing_kept) + visible(run.file_name) + '\n';
            return;
        }
        line = trimmed(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const std::size_t close = line.rfind(']');
            const std::string name = folded_name(trimmed(line.substr(1, close == std::string_view::npos ? close : close - 1)));
            // Of two sections of one name SyncTERM reads the first; its own cache is no board.
            const bool board = name != reserved_section && !kept.boards.contains(name);
            current = board ? &kept.boards[name] : nullptr;
            keys = current ? &current->keys : nullptr;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (keys == nullptr || equals == std::string_view::npos) continue;
        const std::string_view key = without_trailing_blanks(line.substr(0, equals));
        const std::string_view value = without_leading_blanks(line.substr(equals + 1));
        if (current && key_named(key) == Key::connection_type) {
            const std::optional<Connection> type = connection_named(value);
            if (type == Connection::sshna || type == Connection::rlogin_reversed) current->variant = type;
        }
        if (key.empty() || list_gives(run, key)) continue;
        *keys += '\t';
        *keys += key;
        if (key.size() < key_width) keys->append(key_width - key.size(), ' ');
        *keys += '=';
        *keys += value;
        *keys += '\n';
    }
    std::erase_if(kept.boards, [](const auto& board) { return board.second.keys.empty() && !board.second.variant; });
    state_of(run).kept = std::move(kept);
}

// ---- what a SyncTERM list looks like

namespace {

// Keys of the list's own, which neither a qodem phone book, nor a MagiTerm INI, nor an IcyTERM phone
// book spells so.
constexpr std::string_view own_keys[] = {"connectiontype", "terminaltype", "screenmode", "bpsrate",
                                         "lastconnected", "totalcalls", "nostatus", "font", "added",
                                         "systempassword", "databits", "stopbits"};

}  // namespace

bool recognise(std::string_view head) {
    bool section = false, own_key = false;
    for (const std::string_view line : head_lines(head)) {
        if (line[0] == ';') continue;
        if (is_section_line(line)) {
            section = true;
            continue;
        }
        const std::string_view key = key_of(line);
        own_key = own_key || std::ranges::any_of(own_keys, [&](std::string_view k) { return same_ignoring_case(key, k); });
    }
    return section && own_key;
}

// Today's list of telnet, RLogin and SSH boards: not one of the DOS program's types.
extern constexpr DirFormat row{
    .type_code = 'S',
    .product_name = "SyncTERM list",
    .file_name = "syncterm.lst",  // as SyncTERM names it where names have case
    .record_size = 0,  // text: no records
    .entry_limit = no_entry_limit,
    .number_width = 0,  // an address of any length
    .kinds = every_kind,
    .prep_header = prep_header,
    .import_record = import_record,
    .export_text = export_text,
    .read_older = read_older,
    .recognise = recognise,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::syncterm
