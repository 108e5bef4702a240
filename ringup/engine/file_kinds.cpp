#include "engine/file_kinds.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/run.hpp"
#include "platform/chars.hpp"
#include "platform/files.hpp"
#include "platform/run_error.hpp"

namespace ringup {

namespace {


// The first thing in the file, blanks and a byte-order mark aside.
std::string_view start_of(std::string_view head) {
    if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
    const std::size_t first = head.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string_view() : head.substr(first);
}

bool seems_xml(std::string_view head) {
    const std::string_view start = start_of(head);
    return start.starts_with("<?xml") || (start.size() > 1 && start[0] == '<' && (std::isalpha(static_cast<unsigned char>(start[1])) || start[1] == '!'));
}

bool is_table_array(std::string_view line) { return line.starts_with("[[") && line.ends_with("]]"); }
bool seems_toml(std::string_view head) {
    return std::ranges::any_of(head_lines(head), is_table_array);
}
bool seems_icyterm(std::string_view head) {
    const auto lines = head_lines(head);
    return std::ranges::any_of(lines, [](std::string_view l) { return l == "[[addresses]]"; });
}

// Sections all of one name, "[entry]", the board's name a key of its own.
bool seems_qodem(std::string_view head) {
    const auto lines = head_lines(head);
    if (!lines.empty() && lines.front().starts_with("# Qodem Phonebook")) return true;
    bool entry = false, named = false;
    for (const std::string_view l : lines) {
        if (is_section_line(l) && l != "[entry]") return false;
        entry = entry || l == "[entry]";
        named = named || l.starts_with("name=");
    }
    return entry && named;
}

// One section per board with its address and port alone, in lower case, "address = host".
bool seems_magiterm(std::string_view head) {
    bool section = false, address = false;
    for (const std::string_view l : head_lines(head)) {
        if (l[0] == ';') continue;
        if (is_section_line(l)) {
            section = true;
            continue;
        }
        const std::string_view key = key_of(l);
        if (key != "address" && key != "port") return false;
        address = address || key == "address";
    }
    return section && address;
}

}  // namespace

bool holds_no_text(std::string_view head) {
    return std::ranges::any_of(head, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1A;
    });
}

namespace {

// A DOS directory's records are texts padded with zeros or blanks, mostly: three bytes in four of
// them. An encrypted list looks like noise, which has far fewer.
bool seems_records(std::string_view head) {
    const auto texts = std::ranges::count_if(head, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == 0 || (u >= 0x20 && u < 0x7F);
    });
    return std::size_t(texts) * 4 >= head.size() * 3;
}

// The kinds of file that no type of the table reads. A type that comes to read one gives its row a
// recognise hook, which is asked before these, and its entry here goes.
constexpr struct {
    bool (*seems)(std::string_view head);
    std::string_view what;
} unread_kinds[] = {
    {seems_xml, "an XML directory"},
    {seems_icyterm, "an IcyTERM phone book (TOML)"},
    {seems_toml, "a TOML directory"},
    {seems_qodem, "a qodem phone book"},
    {seems_magiterm, "a MagiTerm INI"},
};

// A line with a specifier of the # field: the format line of a BBS list.
bool seems_bbs_list(std::string_view head, char format_key) {
    const char key[] = {format_key, '#', 0};
    for (const std::string_view l : head_lines(head)) {
        const std::size_t at = l.find(key);
        if (at != std::string_view::npos && at + 2 < l.size() && l[at + 2] >= '0' && l[at + 2] <= '9') return true;
    }
    return false;
}

std::string with_article(std::string_view what) {
    const bool vowel = !what.empty() && std::string_view("AEIOUaeiou").find(what[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(what);
}

std::string switch_of(char type_code) { return "/o:" + std::string(1, type_code) + " /x"; }

// A DOS directory by its name or, failing that, by its size: the types whose header and whole
// records make it.
std::optional<Seeming> seems_dos_directory(std::uint64_t size, std::string_view name, TypeTable rows) {
    std::vector<const DirFormat*> fits;
    for (const DirFormat& row : rows) {
        if (row.record_size == 0) continue;
        if (same_ignoring_case(name, row.file_name)) return Seeming{with_article(std::string(row.product_name) + " directory"), switch_of(row.type_code), row.type_code};
        if (size > row.header_size && (size - row.header_size) % row.record_size == 0) fits.push_back(&row);
    }
    if (fits.empty()) return std::nullopt;
    if (fits.size() == 1)
        return Seeming{with_article(std::string(fits[0]->product_name) + " directory"), switch_of(fits[0]->type_code), fits[0]->type_code};
    std::string what = "a DOS directory", readers;
    for (const DirFormat* row : fits) {
        what += std::string(row == fits.front() ? " of " : row == fits.back() ? " or " : ", ") + std::string(row->product_name);
        readers += std::string(row == fits.front() ? "" : row == fits.back() ? " or " : ", ") + switch_of(row->type_code);
    }
    return Seeming{what, readers, 0};
}

}  // namespace

std::vector<std::string_view> head_lines(std::string_view head) {
    if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < head.size();) {
        const std::size_t end = std::min(head.find('\n', at), head.size());
        std::string_view line = head.substr(at, end - at);
        at = end + 1;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
        lines.push_back(line);
    }
    return lines;
}

bool is_section_line(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

std::string_view key_of(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return {};
    const std::string_view key = line.substr(0, equals);
    return key.substr(0, key.find_last_not_of(" \t") + 1);
}

std::optional<Seeming> seems_to_be(std::string_view head, std::uint64_t size, std::string_view name,
                                   TypeTable rows, char format_key) {
    head = head.substr(0, head_size);
    if (holds_no_text(head)) return seems_records(head) ? seems_dos_directory(size, name, rows) : std::nullopt;
    for (const DirFormat& row : rows)
        if (row.recognise && row.recognise(head))
            return Seeming{with_article(row.product_name), switch_of(row.type_code), row.type_code};
    for (const auto& kind : unread_kinds)
        if (kind.seems(head)) return Seeming{std::string(kind.what), {}, 0};
    if (seems_bbs_list(head, format_key)) return Seeming{"a BBS list", {}, 0};
    return std::nullopt;
}

std::string expected_of(const DirFormat& row) { return with_article(row.product_name); }

void refuse_as(const Seeming& seeming, std::string_view expected, const std::string& path) {
    const std::string readers = seeming.readers.empty() ? seeming.what == "a BBS list" ? "given as the list, it is read as one"
                                                                                        : "no type reads it"
                                                        : seeming.readers + " reads it";
    plain_error(" ERROR : Seems to be " + seeming.what + ", not " + std::string(expected) + " (" + readers + ") on ", path);
}

}  // namespace ringup

namespace ringup {

namespace {

// The first head_size bytes of a file, and its size when they are bytes no text holds (a DOS
// directory is known by it); false when it cannot be read.
bool read_head(const std::string& path, std::string& head, std::uint64_t& size) {
    platform::BinaryFile file = platform::BinaryFile::open_read(path);
    if (!file.is_open()) return false;
    std::array<std::byte, 65536> piece;
    size = 0;
    for (std::size_t got; (got = file.read(piece)) > 0;) {
        if (head.size() < head_size)
            head.append(reinterpret_cast<const char*>(piece.data()), std::min(got, head_size - head.size()));
        size += got;
    }
    return true;
}

}  // namespace

void refuse_list_of_another_kind(Run& run) {
    std::string head;
    std::uint64_t size = 0;
    if (!read_head(run.list.path(), head, size)) return;
    const std::string_view name = std::string_view(run.list.path()).substr(run.list.path().find_last_of("/\\") + 1);
    const std::optional<Seeming> seeming = seems_to_be(head, size, name, run.type_table, run.settings.format_key);
    if (seeming && seeming->what != "a BBS list") refuse_as(*seeming, "a BBS list", run.list.argument());
}

void refuse_other_kind(Run& run, std::string_view head, std::uint64_t size, const std::string& path) {
    const std::string_view name = std::string_view(path).substr(path.find_last_of("/\\") + 1);
    const std::optional<Seeming> seeming = seems_to_be(head, size, name, run.type_table, run.settings.format_key);
    if (seeming && seeming->type_code != run.row->type_code) refuse_as(*seeming, expected_of(*run.row), path);
}

}  // namespace ringup
