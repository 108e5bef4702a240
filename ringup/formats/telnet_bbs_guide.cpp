// The Telnet BBS Guide's table. Export reads the header's names (trimmed: the Guide separates them
// by a comma and a blank) and gives each row up to three entries, one line each:
//   bbsName                   N of each
//   TelnetAddress, bbsPort    a telnet entry: the host, the port (an empty one is 23); none without
//                             a host or for port 0, which marks a board on SSH alone
//   TelnetAddress, sshPort    an SSH entry when sshPort is a number
//   Modem                     a dial-up entry of its first number, when it begins with a digit
//   location, software, bbsSysop, newLogin, WebAddress
//                             W of each, in that order ("Sysop ", "New users: " before those two)
// A port that is not a number counts as empty. A row with more fields than the header and an
// unquoted name had commas in its name: the fields are joined back into the name, and the row
// named in a warning.
// Import writes the columns the list fills, name, address, ports and number; the consecutive
// entries of one name (a telnet, an SSH and a dial-up entry) share a row, as the Guide's rows have
// them. An older table's other columns stay with its boards (OlderRows).
#include "formats/telnet_bbs_guide.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "bbslist/address.hpp"
#include "bbslist/charset.hpp"
#include "bbslist/connections.hpp"
#include "bbslist/conversions.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "formats/text_entries.hpp"
#include "platform/chars.hpp"
#include "platform/run_error.hpp"

namespace ringup::formats::telnet_bbs_guide {

namespace {

constexpr std::string_view msg_not_table = " ERROR : Not a Telnet BBS Guide table (no bbsName and TelnetAddress columns) on ";
constexpr std::string_view msg_not_dialable = " Only a WARNING : Dial-up number not in the list's form, entry left out : ";
constexpr std::string_view reason_not_dialable = "dial-up numbers not in the list's form";
constexpr std::string_view msg_joined = " Only a WARNING : Commas in an unquoted name, its fields joined : ";
constexpr std::string_view msg_not_numbers = " ports that are not numbers read as empty.";

// The Guide's columns, in the order its header names them.
enum Column : std::size_t { name, sysop, new_login, address, port, ssh_port, web, location, modem, software };
constexpr std::array<std::string_view, 10> column_names{"bbsName", "bbsSysop",   "newLogin", "TelnetAddress", "bbsPort",
                                                        "sshPort", "WebAddress", "location", "Modem",         "software"};
// The columns the list has nothing for, in the order OlderRows keeps them.
constexpr std::array<Column, 5> kept_columns{sysop, new_login, web, location, software};
// The Guide quotes these always, "" when empty; any other field only when it needs it.
constexpr bool always_quoted(std::size_t column) { return column == location || column == software; }

// A telnet port of 0: the board's row gives no telnet entry.
constexpr std::string_view ssh_alone = "0";
constexpr std::uint16_t default_telnet_port = 23;
constexpr std::size_t max_dialed = 79;  // the area-code rules compose numbers of at most this


// ---- reading

struct Field {
    std::string text;
    bool quoted = false;
};

// A line's fields, as a CSV reader takes them: a field that begins with '"' (blanks before it
// aside) runs to the closing one, "" standing for one, and takes what follows up to the comma; any
// other runs to the next comma. A quote left open closes at the line's end.
std::vector<Field> fields_of(std::string_view line) {
    std::vector<Field> out;
    for (std::size_t at = 0;;) {
        Field f;
        std::size_t p = at;
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
        if (p < line.size() && line[p] == '"') {
            f.quoted = true;
            for (++p; p < line.size(); ++p) {
                if (line[p] != '"') {
                    f.text += line[p];
                } else if (p + 1 < line.size() && line[p + 1] == '"') {
                    f.text += '"';
                    ++p;
                } else {
                    ++p;
                    break;
                }
            }
            at = p;
        }
        const std::size_t comma = std::min(line.find(',', at), line.size());
        f.text += line.substr(at, comma - at);
        out.push_back(std::move(f));
        if (comma == line.size()) return out;
        at = comma + 1;
    }
}

struct Header {
    std::vector<std::string> names;
    std::array<std::optional<std::size_t>, column_names.size()> at{};  // each column's field
};

Header header_of(std::string_view line) {
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    Header h;
    for (Field& f : fields_of(line)) {
        const std::string_view n = trimmed(f.text);
        for (std::size_t c = 0; c < column_names.size(); ++c)
            if (!h.at[c] && same_ignoring_case(n, column_names[c])) h.at[c] = h.names.size();
        h.names.emplace_back(n);
    }
    return h;
}

bool is_table(const Header& h) { return h.at[name] && h.at[address]; }

struct Row {
    std::vector<std::string> values;  // trimmed, one for each of the header's names
    bool joined = false;
};

// A row of a name with commas that the Guide left unquoted has that many fields more than the
// header: they are the name's. Each field trimmed.
Row row_of(const Header& h, std::string_view line) {
    std::vector<Field> fields = fields_of(line);
    Row r;
    const std::size_t n = *h.at[name];
    if (fields.size() > h.names.size() && n < h.names.size()) {
        const std::size_t extra = fields.size() - h.names.size();
        if (std::none_of(fields.begin() + std::ptrdiff_t(n), fields.begin() + std::ptrdiff_t(n + extra + 1),
                         [](const Field& f) { return f.quoted; })) {
            for (std::size_t i = 1; i <= extra; ++i) fields[n].text += "," + fields[n + i].text;
            fields.erase(fields.begin() + std::ptrdiff_t(n + 1), fields.begin() + std::ptrdiff_t(n + extra + 1));
            r.joined = true;
        }
    }
    fields.resize(h.names.size());
    for (Field& f : fields) {
        // A control character has no place in a list line: it is a blank there.
        for (char& c : f.text)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
        r.values.emplace_back(trimmed(f.text));
    }
    return r;
}

std::string_view value_of(const Header& h, const Row& r, Column c) {
    return h.at[c] && *h.at[c] < r.values.size() ? std::string_view(r.values[*h.at[c]]) : std::string_view();
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The first number of a Modem field, when the field begins with it: digits, "-" and "." and blanks
// between digits, up to its last digit. The rest ("or ...", a remark in brackets, a second number
// after "/") is not dialed. None for a field that begins otherwise (an international "+44 ...").
std::string_view first_number(std::string_view modem) {
    if (modem.empty() || !is_digit(modem[0])) return {};
    std::size_t end = 0;
    for (std::size_t i = 0; i < modem.size(); ++i) {
        const char c = modem[i];
        if (is_digit(c)) end = i + 1;
        else if (c != '-' && c != '.' && !(c == ' ' && i + 1 < modem.size() && is_digit(modem[i + 1]))) break;
    }
    return modem.substr(0, end);
}

// W: the row's words about the board.
std::string notes_of(const Header& h, const Row& r) {
    std::string notes;
    const auto add = [&](std::string_view label, std::string_view text) {
        if (text.empty()) return;
        if (!notes.empty()) notes += "; ";
        notes += label;
        notes += text;
    };
    add("", value_of(h, r, location));
    add("", value_of(h, r, software));
    add("Sysop ", value_of(h, r, sysop));
    add("New users: ", value_of(h, r, new_login));
    add("", value_of(h, r, web));
    return notes;
}

struct Counts {
    std::uint64_t not_numbers = 0;
};

// One entry of a row; a phone number goes through the area-code rules.
void export_entry(Run& run, std::string_view board, std::string_view number, bool phone, std::string_view notes) {
    ++run.record_count;
    const FieldMap& map = run.field_map;
    if (!phone && number.size() > std::size_t(std::max(map['#'].length, 0))) {
        leave_out(run, msg_address_too_long, reason_address_too_long, named_board(board, number));
        return;
    }
    Line line = blank_line();
    std::string laid_out;
    const std::string_view board_name = in_code_page(board, text_line_limit, laid_out);
    put_text(line, map['N'], board_name, board_name.size());
    if (phone)
        put_phone_number(run.settings.area, line, map['#'], number, number.size());
    else
        put_text(line, map['#'], number, number.size());
    const std::string_view note = in_code_page(notes, text_line_limit, laid_out);
    put_text(line, map['W'], note, note.size());
    emit_line(run, line);
}

void export_row(Run& run, const Header& h, const Row& r, Counts& counts) {
    const std::string_view board = value_of(h, r, name), telnet = value_of(h, r, port), ssh = value_of(h, r, ssh_port),
                           dial_up = value_of(h, r, modem);
    std::string_view host = value_of(h, r, address);
    if (host.ends_with(':')) host = trimmed(host.substr(0, host.size() - 1));  // one row of 2021 has a stray one
    const std::string notes = notes_of(h, r);
    const auto internet = [&](ConnectionKind kind, std::uint16_t port_number) {
        const std::string number = host.empty() ? std::string() : address_field(kind, host, port_number);
        if (!is_address(number)) {
            ++run.record_count;
            leave_out(run, msg_cannot_dial, reason_cannot_dial, named_board(board, host));
            return;
        }
        export_entry(run, board, number, false, notes);
    };
    if (!host.empty() && telnet != ssh_alone) {
        const std::optional<std::uint16_t> number = port_number(telnet);
        if (!number && !telnet.empty()) ++counts.not_numbers;
        internet(ConnectionKind::telnet, number.value_or(default_telnet_port));
    }
    if (!ssh.empty()) {
        if (const std::optional<std::uint16_t> number = port_number(ssh))
            internet(ConnectionKind::ssh, *number);
        else
            ++counts.not_numbers;
    }
    if (!dial_up.empty()) {
        const std::string_view number = first_number(dial_up);
        if (number.empty()) {
            ++run.record_count;
            leave_out(run, msg_not_dialable, reason_not_dialable, named_board(board, dial_up));
        } else {
            export_entry(run, board, number, true, notes);
        }
    }
}

// ---- writing

void append_field(std::string& out, std::string_view text, bool quoted) {
    quoted = quoted || text.find_first_of(",\"") != std::string_view::npos;
    if (!quoted) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// The row being written: the entries of one board that follow one another.
struct PendingRow {
    bool open = false;
    std::string board, host, modem;
    std::uint16_t telnet = 0, ssh = 0;  // 0: none
};

struct Import : Run::TypeState {
    OlderRows older;
    PendingRow pending;
};

Import& import_of(Run& run) {
    if (!run.type_state) run.type_state = std::make_unique<Import>();
    return static_cast<Import&>(*run.type_state);
}

void write_row(Run& run, Import& state) {
    PendingRow& p = state.pending;
    if (!p.open) return;
    p.open = false;
    std::array<std::string, column_names.size()> values;
    values[name] = p.board;
    values[address] = p.host;
    values[port] = p.telnet != 0 ? std::to_string(p.telnet) : p.ssh != 0 ? std::string(ssh_alone) : std::string();
    values[ssh_port] = p.ssh != 0 ? std::to_string(p.ssh) : std::string();
    values[modem] = p.modem;
    std::vector<std::string> kept = state.older.take(p.board);
    for (std::size_t i = 0; i < kept_columns.size(); ++i) values[kept_columns[i]] = std::move(kept[i]);
    std::string text;
    for (std::size_t c = 0; c < values.size(); ++c) {
        if (c > 0) text += ',';
        append_field(text, values[c], always_quoted(c));
    }
    for (std::size_t i = kept_columns.size(); i < kept.size(); ++i) {
        text += ',';
        append_field(text, kept[i], false);
    }
    text += '\n';
    write_text(run, text);
}

// Whether the entry belongs to the row being written: of the same board, and of a kind the row has
// no entry of yet, on the same host.
bool joins(const PendingRow& p, std::string_view board, ConnectionKind kind, std::string_view host) {
    if (!p.open || p.board != board) return false;
    const bool same_host = p.host.empty() || same_ignoring_case(p.host, host);
    switch (kind) {
    case ConnectionKind::telnet: return p.telnet == 0 && same_host;
    case ConnectionKind::ssh: return p.ssh == 0 && same_host;
    case ConnectionKind::phone: return p.modem.empty();
    default: return false;  // the import takes no other kind
    }
}

}  // namespace

bool looks_like(std::string_view first_bytes) {
    std::string_view line = first_bytes.substr(0, first_bytes.find('\n'));
    if (line.ends_with('\r')) line.remove_suffix(1);
    return is_table(header_of(line));
}

OlderRows::OlderRows(std::string_view older_text) {
    std::size_t at = 0;
    const auto next_line = [&](std::string_view& line) {
        if (at >= older_text.size()) return false;
        const std::size_t end = std::min(older_text.find('\n', at), older_text.size());
        line = older_text.substr(at, end - at);
        if (line.ends_with('\r')) line.remove_suffix(1);
        at = end + 1;
        return true;
    };
    std::string_view line;
    if (!next_line(line)) return;
    const Header h = header_of(line);
    if (!is_table(h)) return;
    std::vector<std::size_t> more;  // the fields of more_columns
    for (std::size_t i = 0; i < h.names.size(); ++i)
        if (!h.names[i].empty() && std::find(h.at.begin(), h.at.end(), i) == h.at.end()) {
            more.push_back(i);
            more_columns_.push_back(h.names[i]);
        }
    while (next_line(line)) {
        if (trimmed(line).empty()) continue;
        const Row r = row_of(h, line);
        std::vector<std::string> values;
        for (const Column c : kept_columns) values.emplace_back(value_of(h, r, c));
        for (const std::size_t i : more) values.push_back(r.values[i]);
        const bool any = std::any_of(values.begin(), values.end(), [](const std::string& v) { return !v.empty(); });
        kept_.add(std::string(value_of(h, r, name)), any ? std::optional(std::move(values)) : std::nullopt);
    }
    kept_.added();
}

std::vector<std::string> OlderRows::take(std::string_view name) {
    std::optional<std::vector<std::string>> kept = kept_.take(name);
    return kept ? std::move(*kept) : std::vector<std::string>(kept_columns.size() + more_columns_.size());
}

// The older table's rows, whole.
void read_older(Run& run) { import_of(run).older = OlderRows(older_lines(run)); }

void prep_header(Run& run) { import_of(run).pending = {}; }

void after_header(Run& run) {
    std::string header;
    for (const std::string_view n : column_names) {
        if (!header.empty()) header += ", ";
        header += n;
    }
    for (const std::string& n : import_of(run).older.more_columns()) {
        header += ", ";
        append_field(header, n, false);
    }
    header += '\n';
    write_text(run, header);
}

void finish_file(Run& run) { write_row(run, import_of(run)); }

void import_record(Run& run, std::string_view line) {
    const FieldMap& map = run.field_map;
    const std::string_view number = trimmed(field_text(line, map['#'])), listed = trimmed(field_text(line, map['N']));
    const std::optional<Address> address = parse_address(number);  // none for a phone number
    Import& state = import_of(run);
    const std::string board = in_file_charset(run, listed.empty() ? number : listed);
    const ConnectionKind kind = run.entry_kind;  // telnet, SSH or a phone number: the import takes no other
    const std::string_view host = address ? bare_host(address->host) : std::string_view();
    if (!joins(state.pending, board, kind, host)) {
        write_row(run, state);
        state.pending = {};
        state.pending.open = true;
        state.pending.board = board;
    }
    PendingRow& p = state.pending;
    if (address && p.host.empty()) p.host = host;
    switch (kind) {
    case ConnectionKind::telnet: p.telnet = port_of(*address); break;
    case ConnectionKind::ssh: p.ssh = port_of(*address); break;
    default: p.modem = in_file_charset(run, dialing_number(run.settings.area, run.entry_number(), max_dialed)); break;
    }
}

void export_text(Run& run) {
    std::string text;
    if (!read_directory_line(run, text) || !looks_like(text)) plain_error(std::string(msg_not_table), run.file_name);
    const Header h = header_of(text);
    Counts counts;
    while (read_directory_line(run, text)) {
        if (trimmed(text).empty()) continue;
        const Row r = row_of(h, text);
        if (r.joined) *run.err << std::string(msg_joined) + visible(value_of(h, r, name)) + '\n';
        export_row(run, h, r, counts);
    }
    if (counts.not_numbers > 0) *run.err << "  " + std::to_string(counts.not_numbers) + std::string(msg_not_numbers) + '\n';
}

// Today's boards as a published directory lists them: not one of the DOS program's types.
extern constexpr DirFormat row{
    .type_code = 'V',
    .product_name = "Telnet BBS Guide",
    .file_name = "bbslist.csv",
    .record_size = 0,  // text: no records
    .entry_limit = no_entry_limit,
    .number_width = 0,  // an address of any length
    .kinds = kind_bit(ConnectionKind::phone) | kind_bit(ConnectionKind::telnet) | kind_bit(ConnectionKind::ssh),
    .prep_header = prep_header,
    .after_header = after_header,
    .finish_file = finish_file,
    .import_record = import_record,
    .export_text = export_text,
    .read_older = read_older,
    .recognise = looks_like,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::telnet_bbs_guide
