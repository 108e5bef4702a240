// EtherTerm's dialing directory. Import writes one <BBS .../> element a line, with every attribute
// that either era of EtherTerm reads: the XML reader of 2015 to 2019, which crashes on a missing one,
// and today's converter to its YAML directory, which reads each line on its own:
//   N          name (the number when there is no name), in the form both eras read back alike
//   #          ip, port and protocol: TELNET or SSH by the scheme, else by the port (22 SSH); the
//              service's own port where none is given. A phone number, RLogin and TelnetS have no
//              place in the file: the import leaves them out with a warning.
//   E          keyMap (VT... VT100, linux LINUX, sco SCO, any other ANSI) and termType (AN ANSI,
//              VT VT100, any other the text; ANSI without one)
//   U, S       login, password
//   (none)     font vga8x16.bmp, termSize 80x25
// An older file's attributes that the list has no column for stay with its boards (OlderBoards).
// Export reads the same attributes back into the same fields, E from termType, else keyMap.
#include "formats/etherterm.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include <utf8proc.h>

#include "bbslist/address.hpp"
#include "bbslist/charset.hpp"
#include "bbslist/connections.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/writers.hpp"
#include "engine/dir_format.hpp"
#include "engine/run.hpp"
#include "formats/text_entries.hpp"
#include "platform/chars.hpp"
#include "platform/run_error.hpp"

namespace ringup::formats::etherterm {

namespace {

constexpr std::string_view msg_not_telnet = " Only a WARNING : Not a telnet or SSH board, entry left out : ";
constexpr std::string_view reason_not_telnet = "not telnet or SSH boards";
constexpr std::string_view msg_not_directory = " ERROR : Not an EtherTerm dialing directory on ";

// As EtherTerm's own writer sets the file out from 2018 on; the reader prints the version and
// never checks it.
constexpr std::string_view file_head = "<?xml version=\"1.0\" ?>\n<EtherTerm>\n    <Phonebook version=\"1.1\">\n";
constexpr std::string_view file_tail = "    </Phonebook>\n</EtherTerm>\n";
constexpr std::string_view board_head = "        <BBS";
constexpr std::string_view board_tail = " />\n";

// The attributes a board is written with, in their order, and the list field each comes from (0
// for none). termType and termSize are read from 2016 on and must be there; the published files
// carry only the eight of 2015.
constexpr struct {
    std::string_view name;
    char letter;
} attributes[] = {{"name", 'N'},     {"ip", '#'},   {"port", '#'},     {"protocol", '#'}, {"login", 'U'},
                  {"password", 'S'}, {"font", 0},   {"keyMap", 'E'},   {"termType", 'E'}, {"termSize", 0}};
enum Slot : std::size_t { name, ip, port, protocol, login, password, font, key_map, term_type, term_size };

constexpr std::string_view default_font = "vga8x16.bmp";
constexpr std::string_view default_size = "80x25";
constexpr std::string_view default_terminal = "ANSI";

// The first bytes of a file that tell its kind.
constexpr std::size_t recognised_bytes = 1024;
// A tag is read up to this many characters; the rest of a longer one is passed over.
constexpr std::size_t markup_limit = 65536;


bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && same_ignoring_case(text.substr(0, prefix.size()), prefix);
}

bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// ---- reading

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// "&name;" and "&#n;" as EtherTerm's XML reader decodes them; none for anything else.
std::optional<std::string> entity_at(std::string_view text, std::size_t& length) {
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string_view::npos || semicolon > 10) return std::nullopt;
    const std::string_view name = text.substr(1, semicolon - 1);
    length = semicolon + 1;
    constexpr struct {
        std::string_view name, text;
    } named[] = {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
    for (const auto& n : named)
        if (name == n.name) return std::string(n.text);
    if (name.size() < 2 || name[0] != '#') return std::nullopt;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    std::uint32_t code = 0;
    for (const char c : digits) {
        const int d = c >= '0' && c <= '9' ? c - '0' : hex && lower(c) >= 'a' && lower(c) <= 'f' ? lower(c) - 'a' + 10 : -1;
        if (d < 0) return std::nullopt;
        code = code * (hex ? 16 : 10) + std::uint32_t(d);
    }
    if (code == 0 || !utf8proc_codepoint_valid(utf8proc_int32_t(code))) return std::nullopt;
    std::array<utf8proc_uint8_t, 4> bytes{};
    const auto n = utf8proc_encode_char(utf8proc_int32_t(code), bytes.data());
    return std::string(reinterpret_cast<const char*>(bytes.data()), std::size_t(n));
}

// An attribute's value as the file means it: the entities decoded; a "&" that begins none kept as
// text, as the published files have it in names (EtherTerm's XML reader drops it); controls, line
// ends and tabs among them, as blanks.
std::string decoded(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '&') {
            std::size_t length = 0;
            if (const std::optional<std::string> text = entity_at(raw.substr(i), length)) {
                for (const char c : *text) out += is_control(c) ? ' ' : c;
                i += length - 1;
                continue;
            }
        }
        out += is_control(raw[i]) ? ' ' : raw[i];
    }
    return out;
}

// A start tag's name and attributes, from the characters after its "<". Read leniently: a value may
// be in single or double quotes or in none, and what is not an attribute is passed over.
std::string_view tag_name(std::string_view tag) {
    std::size_t end = 0;
    while (end < tag.size() && !is_space(tag[end]) && tag[end] != '/' && tag[end] != '>') ++end;
    return tag.substr(0, end);
}

Attributes attributes_of(std::string_view tag) {
    Attributes out;
    std::size_t at = tag_name(tag).size();
    const auto skip_space = [&] {
        while (at < tag.size() && is_space(tag[at])) ++at;
    };
    while (at < tag.size()) {
        skip_space();
        const std::size_t start = at;
        while (at < tag.size() && !is_space(tag[at]) && tag[at] != '=' && tag[at] != '/') ++at;
        const std::string_view name = tag.substr(start, at - start);
        skip_space();
        if (at >= tag.size() || tag[at] != '=') {
            if (at == start) ++at;  // a "/" or a stray character
            continue;
        }
        ++at;
        skip_space();
        std::string_view raw;
        if (at < tag.size() && (tag[at] == '"' || tag[at] == '\'')) {
            const std::size_t close = tag.find(tag[at], at + 1);
            raw = tag.substr(at + 1, (close == std::string_view::npos ? tag.size() : close) - at - 1);
            at = close == std::string_view::npos ? tag.size() : close + 1;
        } else {
            const std::size_t value_start = at;
            while (at < tag.size() && !is_space(tag[at])) ++at;
            raw = tag.substr(value_start, at - value_start);
        }
        if (!name.empty()) out.push_back({std::string(name), decoded(raw)});
    }
    return out;
}

// The boards of a directory, fed a piece at a time, as EtherTerm's XML reader finds them: the first
// element is the root, whatever its name; each element inside the root's first Phonebook is a
// board, whatever its name. Comments, declarations and text between the elements are passed over.
class BoardScanner {
public:
    using Board = std::function<void(const Attributes&)>;
    explicit BoardScanner(Board board) : board_(std::move(board)) {}

    void feed(std::string_view piece) {
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const char c = piece[i];
            if (!in_markup_) {
                const std::size_t open = piece.find('<', i);
                if (open == std::string_view::npos) return;
                i = open;
                in_markup_ = true;
                markup_.clear();
                quote_ = 0;
                last_two_ = {};
                continue;
            }
            if (quote_ != 0) {
                if (c == quote_) quote_ = 0;
            } else if (c == '>' && markup_ends()) {
                in_markup_ = false;
                take(markup_);
                continue;
            } else if ((c == '"' || c == '\'') && is_tag()) {
                quote_ = c;
            }
            if (markup_.size() < markup_limit) markup_ += c;
            last_two_ = {last_two_[1], c};
        }
    }

private:
    bool is_tag() const { return markup_.empty() || (markup_[0] != '!' && markup_[0] != '?'); }
    // A comment ends at "-->", a declaration of the file at "?>", a CDATA section at "]]>".
    bool markup_ends() const {
        if (markup_.starts_with("!--")) return markup_.size() >= 5 && last_two_[0] == '-' && last_two_[1] == '-';
        if (markup_.starts_with("![CDATA[")) return last_two_[0] == ']' && last_two_[1] == ']';
        if (markup_.starts_with("?")) return markup_.size() >= 2 && last_two_[1] == '?';
        return true;
    }

    void take(std::string_view tag) {
        if (tag.empty() || tag[0] == '!' || tag[0] == '?' || done_) return;
        if (tag[0] == '/') {
            if (depth_ > 0) --depth_;
            if (depth_ == 0) done_ = true;  // the root's end
            if (phonebook_ == Phonebook::inside && depth_ < 2) phonebook_ = Phonebook::after;
            return;
        }
        const bool empty_element = tag.back() == '/';
        if (depth_ == 1 && phonebook_ == Phonebook::before && tag_name(tag) == "Phonebook")
            phonebook_ = empty_element ? Phonebook::after : Phonebook::inside;
        else if (depth_ == 2 && phonebook_ == Phonebook::inside)
            board_(attributes_of(tag));
        if (!empty_element)
            ++depth_;
        else if (depth_ == 0)
            done_ = true;
    }

    Board board_;
    std::string markup_;  // from after the "<"
    bool in_markup_ = false;
    char quote_ = 0;
    std::array<char, 2> last_two_{};
    std::size_t depth_ = 0;
    enum class Phonebook { before, inside, after } phonebook_ = Phonebook::before;
    bool done_ = false;
};

const std::string* value_of(const Attributes& board, std::string_view name) {
    for (const Attribute& a : board)
        if (a.name == name) return &a.value;
    return nullptr;
}

// ---- writing

// A name as both eras read it back. Today's converter takes the bytes between the quotes as they
// stand, entities and all, and ends the value at the first '"'; the XML reader drops a "&" that
// begins no entity and wants no "<". So these become what reads the same in both: "&" the word
// "and", '"' "'", "<" "(", and ">" (which both would read) ")", so that a pair stays a pair.
std::string written_name(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        switch (name[i]) {
        case '&':
            if (i > 0 && name[i - 1] != ' ') out += ' ';
            out += "and";
            if (i + 1 < name.size() && name[i + 1] != ' ') out += ' ';
            break;
        case '"': out += '\''; break;
        case '<': out += '('; break;
        case '>': out += ')'; break;
        default: out += name[i];
        }
    }
    return out;
}

// Any other value exactly, as the XML reader reads it back (today's converter keeps the entities
// as they stand). XML has no place for a control character, not even as a reference.
void append_escaped(std::string& out, std::string_view value) {
    for (const char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += is_control(c) ? ' ' : c;
        }
    }
}

// The key map EtherTerm has for the list's terminal.
std::string_view key_map_of(std::string_view terminal) {
    if (starts_with_ignoring_case(terminal, "vt")) return "VT100";
    if (same_ignoring_case(terminal, "linux")) return "LINUX";
    if (same_ignoring_case(terminal, "sco")) return "SCO";
    return "ANSI";
}

// The terminal type sent over telnet: the list's two-letter codes of the two EtherTerm emulates
// spelt out, any other text as it is.
std::string_view term_type_of(std::string_view terminal) {
    if (terminal.empty() || same_ignoring_case(terminal, "AN")) return default_terminal;
    if (same_ignoring_case(terminal, "VT")) return "VT100";
    return terminal;
}

bool column_given(const FieldMap& map, char letter) { return letter != 0 && map[letter].length > 0; }

// The value a board gets when the list says nothing of it: an older board's that is the same need
// not be kept.
std::string_view default_of(std::size_t slot) {
    switch (slot) {
    case font: return default_font;
    case key_map: case term_type: return default_terminal;
    case term_size: return default_size;
    default: return {};
    }
}

struct Import : Run::TypeState {
    OlderBoards older;
};

Import& import_of(Run& run) {
    if (!run.type_state) run.type_state = std::make_unique<Import>();
    return static_cast<Import&>(*run.type_state);
}

// ---- export

void export_board(Run& run, const Attributes& board) {
    const auto text = [&](std::size_t slot) {
        const std::string* value = value_of(board, attributes[slot].name);
        return value ? std::string_view(*value) : std::string_view();
    };
    const std::string_view name_text = text(name), protocol_text = trimmed(text(protocol));
    std::optional<ConnectionKind> kind;
    if (protocol_text.empty() || same_ignoring_case(protocol_text, "TELNET")) kind = ConnectionKind::telnet;
    if (same_ignoring_case(protocol_text, "SSH")) kind = ConnectionKind::ssh;
    if (!kind) {
        leave_out(run, msg_not_telnet, reason_not_telnet, named_board(name_text, std::string(protocol_text) + ' ' + std::string(text(ip))));
        return;
    }
    // The published files have a host with blanks after it, one with a stray ":" and an SSH login
    // in front of one ("new@host").
    std::string_view host = trimmed(text(ip)), user;
    if (host.ends_with(':')) host.remove_suffix(1);
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) {
        user = host.substr(0, at);
        host.remove_prefix(at + 1);
    }
    const std::string number =
        host.empty() ? std::string() : address_field(*kind, host, port_number(trimmed(text(port))).value_or(0));
    if (!is_address(number)) {
        leave_out(run, msg_cannot_dial, reason_cannot_dial, named_board(name_text, text(ip)));
        return;
    }
    const FieldMap& map = run.field_map;
    if (number.size() > std::size_t(std::max(map['#'].length, 0))) {
        leave_out(run, msg_address_too_long, reason_address_too_long, named_board(name_text, number));
        return;
    }

    Line line = blank_line();
    std::string laid_out;
    const auto put = [&](char letter, std::string_view value) {
        const std::string_view in_list = in_code_page(value, text_line_limit, laid_out);
        put_text(line, map[letter], in_list, in_list.size());
    };
    put('N', name_text);
    put('#', number);
    put('E', !trimmed(text(term_type)).empty() ? trimmed(text(term_type)) : trimmed(text(key_map)));
    put('U', !text(login).empty() ? text(login) : user);
    put('S', text(password));
    emit_line(run, line);
}

}  // namespace

bool looks_like(std::string_view first_bytes) {
    std::string_view text = first_bytes;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    for (;;) {
        while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
        std::string_view end;
        if (text.starts_with("<?")) end = "?>";
        else if (text.starts_with("<!--")) end = "-->";
        else if (text.starts_with("<!")) end = ">";
        else break;
        const std::size_t at = text.find(end);
        if (at == std::string_view::npos) return false;
        text.remove_prefix(at + end.size());
    }
    return text.starts_with("<") &&
           (tag_name(text.substr(1)) == "EtherTerm" || text.find("<Phonebook") != std::string_view::npos);
}

OlderBoards::OlderBoards(std::string_view older_text, const FieldMap& map) {
    BoardScanner scanner([&](const Attributes& board) {
        const std::string* board_name = value_of(board, attributes[name].name);
        Attributes kept;
        for (const Attribute& a : board) {
            const auto known = std::find_if(std::begin(attributes), std::end(attributes),
                                            [&](const auto& k) { return k.name == a.name; });
            if (known == std::end(attributes)) {
                kept.push_back(a);
                continue;
            }
            const auto slot = std::size_t(known - std::begin(attributes));
            if (!column_given(map, known->letter) && known->letter != '#' && known->letter != 'N' &&
                a.value != default_of(slot) && !value_of(kept, a.name))
                kept.push_back(a);
        }
        kept_.add(written_name(board_name ? *board_name : std::string()),
                  kept.empty() ? std::nullopt : std::optional<Attributes>(std::move(kept)));
    });
    scanner.feed(older_text);
    kept_.added();
}

void OlderBoards::keep_into(Attributes& board) {
    const std::string* board_name = value_of(board, attributes[name].name);
    if (!board_name) return;
    std::optional<Attributes> kept = kept_.take(*board_name);
    if (!kept) return;
    for (Attribute& a : *kept) {
        const auto same = std::find_if(board.begin(), board.end(), [&](const Attribute& b) { return b.name == a.name; });
        if (same != board.end())
            same->value = std::move(a.value);
        else
            board.push_back(std::move(a));
    }
}

// The older file's boards, when it is EtherTerm's.
void read_older(Run& run) {
    const std::string older = older_lines(run);
    if (looks_like(std::string_view(older).substr(0, recognised_bytes))) import_of(run).older = OlderBoards(older, run.field_map);
}

void after_header(Run& run) { write_text(run, file_head); }

void finish_file(Run& run) { write_text(run, file_tail); }

void import_record(Run& run, std::string_view line) {
    const FieldMap& map = run.field_map;
    const auto field = [&](char letter) { return trimmed(field_text(line, map[letter])); };
    const std::string_view number = field('#'), terminal = field('E');
    const std::optional<Address> address = parse_address(number);  // the import takes telnet and SSH boards alone
    const ConnectionKind kind = run.entry_kind;

    Attributes board;
    board.reserve(std::size(attributes));
    const auto set = [&](std::size_t slot, std::string value) { board.push_back({std::string(attributes[slot].name), std::move(value)}); };
    set(name, written_name(in_file_charset(run, field('N').empty() ? number : field('N'))));
    set(ip, std::string(bare_host(address->host)));
    set(port, std::to_string(port_of(*address)));
    set(protocol, kind == ConnectionKind::ssh ? "SSH" : "TELNET");
    set(login, in_file_charset(run, field('U')));
    set(password, in_file_charset(run, field('S')));
    set(font, std::string(default_font));
    set(key_map, std::string(key_map_of(terminal)));
    set(term_type, in_file_charset(run, term_type_of(terminal)));
    set(term_size, std::string(default_size));
    import_of(run).older.keep_into(board);

    std::string text(board_head);
    for (const Attribute& a : board) {
        text += ' ';
        text += a.name;
        text += "=\"";
        append_escaped(text, a.value);
        text += '"';
    }
    text += board_tail;
    write_text(run, text);
}

void export_text(Run& run) {
    // The first lines tell the file's kind.
    std::string start, text;
    bool more = true;
    while (start.size() < recognised_bytes && (more = read_directory_line(run, text))) {
        start += text;
        start += '\n';
    }
    if (!looks_like(start)) plain_error(std::string(msg_not_directory), run.file_name);
    BoardScanner scanner([&](const Attributes& board) {
        ++run.record_count;
        export_board(run, board);
    });
    scanner.feed(start);
    while (more && read_directory_line(run, text)) {
        text += '\n';
        scanner.feed(text);
    }
}

// Today's telnet and SSH boards: not one of the DOS program's types.
extern constexpr DirFormat row{
    .type_code = 'X',
    .product_name = "EtherTerm directory",
    .file_name = "dialdirectory.xml",
    .record_size = 0,  // text: no records
    .entry_limit = no_entry_limit,
    .number_width = 0,  // an address of any length
    .kinds = kind_bit(ConnectionKind::telnet) | kind_bit(ConnectionKind::ssh),
    .after_header = after_header,
    .finish_file = finish_file,
    .import_record = import_record,
    .export_text = export_text,
    .read_older = read_older,
    .recognise = looks_like,
};
static_assert(valid_row(row));

}  // namespace ringup::formats::etherterm
