#include "driver/switches.hpp"

#include <optional>

#include "bbslist/phone.hpp"
#include "bbslist/speeds.hpp"
#include "formats/dir_formats.hpp"
#include "platform/chars.hpp"
#include "platform/files.hpp"
#include "platform/run_error.hpp"

namespace ringup {

namespace {

constexpr std::string_view msg_smart = " Smart, You chose ";
constexpr std::string_view msg_invalid_switch = " ERROR : Invalid Switch, as in ";
constexpr std::string_view msg_no_speed_sep = " ERROR : Can't find Speed Digit Separator in ";
constexpr std::string_view msg_no_local_sep = " ERROR : Can't find Local Code separator in ";
constexpr std::string_view msg_no_metro_sep = " ERROR : Can't find Metro Code separator in ";
constexpr std::string_view msg_no_prefix_sep = " ERROR : Can't find Prefix Code separator in ";
constexpr std::string_view msg_no_path_sep = " ERROR : Can't find Support File Path separator in ";
constexpr std::string_view msg_no_filter_sep = " ERROR : Can't find Filter mask separator in ";
constexpr std::string_view msg_no_key_sep = " ERROR : Can't find Format Key separator in ";
constexpr std::string_view msg_no_type_sep = " ERROR : Can't find Directory Type separator in ";
constexpr std::string_view msg_no_protocol_sep = " ERROR : Can't find Protocol Code separator in ";
constexpr std::string_view msg_no_charset_sep = " ERROR : Can't find Character Set separator in ";
constexpr std::string_view msg_bad_charset = " ERROR : Invalid Character Set in parm ";
constexpr std::string_view msg_bad_type = " ERROR : Invalid Type Code in parm ";
constexpr std::string_view msg_bad_speed = " ERROR : Invalid Speed Digit in parm ";
constexpr std::string_view msg_no_path_allowed = " ERROR : No drive, path or extension allowed on ";

[[noreturn]] void fail(std::string_view message, std::string_view argument) {
    error_exit(std::string(message), std::string(argument));
}

// The character at i, or the zero that ends a C string there.
char char_at(std::string_view s, std::size_t i) { return i < s.size() ? s[i] : '\0'; }

// A list that cannot be written is still good for an import. One that does not exist is an error:
// a mistyped name must not leave an empty file behind.
BbsList open_list(std::string_view argument) {
    using platform::TextFile;
    if (TextFile f = TextFile::open_update(argument); f.is_open()) return {std::move(f), std::string(argument), true};
    std::string why_not_written = platform::last_error_text();
    if (TextFile f = TextFile::open_read(argument); f.is_open()) {
        BbsList list{std::move(f), std::string(argument), false};
        list.set_write_refusal(std::move(why_not_written));
        return list;
    }
    // Looked at only now: the usual list opens without a look first. The same words on every system.
    std::string why = platform::last_error_text();
    if (platform::is_folder(argument)) why = "Is a directory";
    throw RunError{std::string(msg_file_open), std::string(argument), true, 1, std::move(why), {}};
}

// On systems whose paths begin with "/", a path and a switch look alike: what names an existing file
// or folder is the path (a file /k included), anything else the switch as on DOS.
// A second "/" before any ":" is a path too, one that does not exist: no switch holds one there, and a
// mistyped /home/... must not pass for /h.
bool is_switch(std::string_view arg) {
    const char first = char_at(arg, 0);
    if (first == '-') return true;
    if (first != '/') return false;
    if (platform::host_separator() != '/') return true;
    const std::size_t slash = arg.find('/', 1);
    if (slash != std::string_view::npos && slash < arg.find(':')) return false;
    // The exact name alone: looking for one that differs in case would read the root folder for
    // every switch.
    return !platform::exists(arg);
}

std::string local_code_from(std::string_view value) {
    if (value.size() > 3) return std::string(value.substr(0, 4));
    if (value.size() == 3) return std::string(value) + "-";
    return std::string(value);
}

// An empty value is the current folder, as no value at all is: never the root.
std::string support_path_from(std::string_view value) {
    std::string path(value);
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += platform::host_separator();
    return path;
}

// /x:name takes a bare file name: no drive, no folder, no extension.
std::string export_name_from(std::string_view argument) {
    const std::string_view value = argument.substr(3);
    const bool drive = value.size() >= 2 && value[1] == ':';
    const bool folder = value.find_first_of("\\/") != std::string_view::npos;
    const bool extension = value.find('.') != std::string_view::npos;
    if (drive || folder || extension) fail(msg_no_path_allowed, argument);
    return std::string(value);
}

}  // namespace

int speed_digit_index(std::string_view argument) {
    const std::optional<int> index = speed_index_of_digit(char_at(argument, 3));
    if (!index) fail(msg_bad_speed, argument);
    return *index;
}

int select_type(std::string_view argument) {
    const char code = char_at(argument, 3);
    const int row = code == '\0' ? -1 : row_for_type_code(code);
    if (row < 0) fail(msg_bad_type, argument);
    return row;
}

CommandLine parse_switches(std::span<const std::string_view> args, std::ostream& err) {
    CommandLine cl;
    Settings& s = cl.settings;
    bool names_only = false;  // after --
    for (std::string_view arg : args) {
        if (!names_only && arg == "--") {
            names_only = true;
            continue;
        }
        if (names_only || !is_switch(arg)) {
            cl.list = open_list(arg);
            cl.list_named = true;
            continue;
        }
        // --help, -h, -?, --version and -V were answered before the run began; any other is a
        // mistyped option, never a list: such a list is named ./-name or after --.
        if (arg[0] == '-') fail(msg_invalid_switch, arg);
        const char letter = upper(char_at(arg, 1));
        const bool has_sep = char_at(arg, 2) == ':';
        const std::string_view value = has_sep ? arg.substr(3) : std::string_view{};
        auto need_sep = [&](std::string_view message) {
            if (!has_sep) fail(message, arg);
        };
        switch (letter) {
            case '?':
            case 'H': throw RunError{std::string(msg_smart), std::string(arg), true, 0, {}, {}};
            case 'A':
                need_sep(msg_no_prefix_sep);
                s.area.ld_prefix = std::string(value.substr(0, 79));
                break;
            case 'B':
                need_sep(msg_no_speed_sep);
                s.fixed_speed = speed_digit_index(arg);
                break;
            case 'C':
                need_sep(msg_no_key_sep);
                if (value.empty()) fail(msg_no_key_sep, arg);
                s.format_key = value[0];
                break;
            case 'D':
                need_sep(msg_no_metro_sep);
                s.area.metro_code = std::string(value.substr(0, 3));
                load_exchange_codes(ExchangeFile::metro, s.area.metro_exchanges, value, s.support_path, err);
                break;
            case 'F':
                need_sep(msg_no_filter_sep);
                s.filter_mask = std::string(value.substr(0, 7));
                break;
            case 'I': break;
            case 'K': s.keep_dates = true; break;
            case 'L':
                need_sep(msg_no_local_sep);
                s.area.local_code = local_code_from(value);
                load_exchange_codes(ExchangeFile::ldarea, s.area.ld_exchanges, value, s.support_path, err);
                break;
            case 'M':
                need_sep(msg_no_speed_sep);
                s.max_speed = speed_digit_index(arg);
                break;
            case 'O':
                need_sep(msg_no_type_sep);
                cl.dir_type = select_type(arg);
                break;
            case 'P':
                need_sep(msg_no_protocol_sep);
                if (value.empty()) fail(msg_no_protocol_sep, arg);
                s.default_protocol = upper(value[0]);
                break;
            case 'S':
                need_sep(msg_no_path_sep);
                s.support_path = support_path_from(value);
                break;
            case 'U':
                need_sep(msg_no_charset_sep);
                if (value == "8")
                    s.charset = Charset::utf8;
                else if (value == "437")
                    s.charset = Charset::cp437;
                else
                    fail(msg_bad_charset, arg);
                break;
            case 'X':
                s.export_run = true;
                if (has_sep) s.export_name = export_name_from(arg);
                break;
            default: fail(msg_invalid_switch, arg);
        }
    }
    return cl;
}

}  // namespace ringup
