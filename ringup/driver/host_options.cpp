/*
 * Answers requests for help and the version ahead of the normal run, and composes the help text.
 * The argument scan comes first; a help request then writes fixed text blocks in order, with a
 * table of directory types built from dir_formats() between the switch list and the examples.
 * Output goes to the stream the caller passes, and no state is kept between calls. An empty result
 * tells the caller to go on with the ordinary command line; a value is the exit status to finish
 * with.
 */
#include "driver/host_options.hpp"

#include <algorithm>

#include "formats/dir_formats.hpp"
#include "platform/files.hpp"

namespace ringup {

namespace {

// Ends with an empty line, as usage_paths does, so the switch list can follow directly whether or
// not the paths paragraph is printed between them.
constexpr std::string_view usage_head =
    "Usage: ringup LIST /o:x [switches]\n"
    "       ringup LIST /o:x /x[:name] [switches]\n"
    "       ringup --help | --version\n"
    "\n"
    "The first form makes a directory file of type x of LIST, the BBS list: a text\n"
    "file laid out in columns under a format line. The second, an export, appends\n"
    "the entries of such a directory file to LIST. LIST must exist.\n"
    "\n"
    "Switches begin with \"/\" and may come in any case and any order; a later one\n"
    "overrides an earlier one of the same letter, and one that takes a value needs\n"
    "its colon.\n"
    "\n";

// One entry per switch, in the order a user looks for them. New switches get their lines here.
constexpr std::string_view usage_switches[] = {
    "  /o:x      the directory type, a code from the table below",
    "  /x        export: read the directory file and append its entries to LIST",
    "  /x:name   export from name in place of the base of the type's file name",
    "            (no drive, folder or extension): /o:T /x:OLD reads OLD.FON",
    "  /m:n      the highest speed taken from an entry's P field; default b",
    "  /b:n      every entry gets speed n, whatever its P field (/m: is no cap)",
    "              n: 3 300, 1 1200, 2 2400, 4 4800, 9 9600, a 19200, b 38400,",
    "                 c 57600, d 115200",
    "  /p:c      protocol c for the entries whose P field names none; default Z",
    "  /k        keep the dates and times of the list (D and T fields)",
    "  /l:ddd    your own area code: its numbers are dialed without it; the",
    "            exceptions come from the exchange code file LDAREA.ddd",
    "  /a:ddd    what is dialed before a long-distance number, as in /a:1-",
    "  /d:ddd    a neighbouring area code: its exchanges in METRO.ddd are local",
    "  /f:ccc    only the entries whose filter key holds every character of ccc",
    "            (its first 7 characters; any after them are passed over)",
    "  /s:path   the folder of the directory files and of the exchange code",
    "            files; give it before /l: and /d:",
    "  /c:c      the format key c in place of |",
    "  /u:8      the list is UTF-8: a column is what an editor shows",
    "  /u:437    the list is code page 437, a byte a column; without /u: a list",
    "            that is all valid UTF-8 (plain ASCII is) is read as UTF-8, any",
    "            other as code page 437 (the directory files hold code page 437)",
    "  /i        accepted and ignored",
    "  /?, /h    the help screen of the DOS program, on standard error",
    "  --        every later argument names a file",
    "  --help, -h, -?",
    "            this text",
    "  --version, -V",
    "            the version",
};

// Only where a path may begin with "/" can a path be taken for a switch.
constexpr std::string_view usage_paths =
    "An argument that begins with \"/\" names a file when a file or folder of that\n"
    "name exists (a file /k too) or when a second \"/\" comes before any \":\", and\n"
    "is a switch otherwise. A file whose name begins with \"-\" is named ./-name\n"
    "or given after --.\n"
    "\n";

// Opens with an empty line because print_types closes its last row with a single line end.
constexpr std::string_view usage_tail =
    "\n"
    "Examples:\n"
    "  ringup boards.txt /o:T /l:404 /a:1-\n"
    "      makes TELIX.FON of boards.txt; numbers in area code 404 are dialed\n"
    "      without it, long-distance ones with 1- in front\n"
    "  ringup /home/me/boards.txt /o:T /x:OLD\n"
    "      appends the entries of OLD.FON to /home/me/boards.txt\n"
    "\n"
    "See ringup(1) for the whole story.\n";

// The table is read from the type table itself, so that a new type is listed the day it is added.
void print_types(std::ostream& out) {
    // Two passes, since the widest product name must be known before the first row is written.
    std::size_t width = 0;
    for (const DirFormat& row : dir_formats()) width = std::max(width, row.product_name.size());
    for (const DirFormat& row : dir_formats()) {
        // With a widest name of 12 characters, a name of 5 gets 12 - 5 + 2 = 9 spaces and the
        // widest gets 2, so the file names share a column. The unsigned subtraction cannot wrap,
        // because width is the maximum over these same rows.
        out << "  " << row.type_code << "  " << row.product_name
            << std::string(width - row.product_name.size() + 2, ' ') << row.file_name;
        if (!row.secondary_name.empty()) out << " and " << row.secondary_name;
        out << '\n';
    }
}

// Matches the whole argument and its case: -H is not help here but goes on to parse_switches,
// which refuses it as an invalid switch. /h and /? are also left to parse_switches.
bool asks_for_help(std::string_view arg) { return arg == "--help" || arg == "-h" || arg == "-?"; }
bool asks_for_version(std::string_view arg) { return arg == "--version" || arg == "-V"; }

}  // namespace

void print_usage(std::ostream& out) {
    out << usage_head;
    // The same separator test is_switch uses before it considers that an argument beginning with
    // "/" may be a path.
    if (platform::host_separator() == '/') out << usage_paths;
    for (std::string_view line : usage_switches) out << line << '\n';
    out << "\nDirectory types for /o:x, and the files they make:\n";
    print_types(out);
    out << usage_tail;
}

std::optional<int> answer_host_option(std::span<const std::string_view> args, std::ostream& out) {
    // args[0] is the program path and is not examined. The check also protects subspan(1), which
    // is undefined on an empty span.
    if (args.size() < 2) return std::nullopt;
    // The first match wins, so "--version --help" prints the version alone. A request after other
    // arguments still counts: "boards.txt /o:T --help" prints the help before any list is opened.
    for (std::string_view arg : args.subspan(1)) {
        if (arg == "--") break;  // what follows names files, even --help
        if (asks_for_help(arg)) {
            print_usage(out);
            return 0;
        }
        if (asks_for_version(arg)) {
            out << version_line << '\n';
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace ringup
