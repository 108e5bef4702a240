// Every directory type through the program: a small list imported, compared with the file it must give
// byte for byte, and exported back; the switches on that list; long lists that fill a file and go on
// in the next; for some, a list of the number alone. One entry per type in `cases` below, keyed by the
// type code; the tests walk the type table and fail for a row without one, so a new type adds its entry.
// Expected bytes are written out from the layout tables, never taken from the code under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/dir_formats.hpp"
#include "support/columns.hpp"
#include "support/procomm_bytes.hpp"
#include "support/procomm_plus_bytes.hpp"
#include "support/records.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

using namespace std::string_literals;

// ---- What an entry holds ----

struct File {
    std::string name;
    std::string bytes;
};

// Bytes at an offset of a file.
struct At {
    std::string file;
    std::size_t offset;
    std::string bytes;
};

// The entry's list imported with these switches: the bytes they set in its directory file.
struct SwitchCase {
    std::vector<std::string> switches;
    std::vector<std::pair<std::size_t, std::string>> bytes;
};

// A list of `entries` numbered boards (numbered_list below) imported without switches.
struct LongList {
    int entries;
    std::vector<File> before = {};                // in the folder before the import
    std::string messages;                         // the import's, the banner left out
    std::map<std::string, std::uintmax_t> sizes;  // every file beside the list after the import
    std::vector<At> bytes;
    std::string export_as = {};        // given: an export after the import, "/x" or "/x:name" ...
    std::string export_messages = {};  // ... and its messages
};

// The list "Numbers", "|#12", "555-1212 9E LOGIN 11/02/92" imported with /k, then exported.
struct NumberAlone {
    std::vector<At> bytes;
    std::string export_messages;
    std::string appended;
};

struct ProgramCase {
    char type;
    std::string list;
    std::vector<std::string> import_switches = {};
    std::string import_messages;  // the banner left out
    std::vector<File> files;      // every file beside the list after the import, the directory first
    std::vector<std::string> export_switches = {};
    std::string export_messages;
    std::string appended;  // the lines the export appends to the list
    // Given for the types whose records hold the run date: every run is in-process, on this date.
    std::optional<platform::LocalTime> run_date = {};
    std::vector<SwitchCase> switch_cases = {};
    std::vector<LongList> long_lists = {};
    std::optional<NumberAlone> number_alone = {};
};

std::string imported(std::string_view product, std::string_view lines) {
    return " BBS List to " + std::string(product) + " Import\n" + std::string(lines) + " Normal completion.\n";
}

std::string exported(std::string_view product, std::string_view lines) {
    return " " + std::string(product) + " to BBS List Export\n" + std::string(lines) + " Normal completion.\n";
}

// ---- Bytes written out ----

std::string zeros(std::size_t n) { return std::string(n, '\0'); }
std::string le16(std::uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string times(std::size_t n, const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += bytes;
    return out;
}
// A length byte, then the text.
std::string counted(std::string_view text) { return char(text.size()) + std::string(text); }

// The long lists: Board 1 at 555-10001, Board 2 at 555-10002 and on, the name and the number alone.
std::string board(int n) { return "Board " + std::to_string(n); }
std::string number(int n) { return "555-" + std::to_string(10000 + n); }
std::string numbered_list(int entries) {
    std::string list = "|N12        |#12\n";
    for (int n = 1; n <= entries; ++n) list += at_columns({{0, board(n)}, {12, number(n)}}) + "\n";
    return list;
}

constexpr std::string_view number_alone_list = "Numbers\n|#12\n555-1212 9E LOGIN 11/02/92\n";

constexpr platform::LocalTime mar_15_1993{1993, 3, 15, 8, 0, 0};  // day number 34040, 0x84F8

// ---- Boyan: 70-byte records, each with its position and stamp, filled to 200 ----

// Zeros under the three counted texts, speed 2 (2400), no parity, a blank emulation, the date's five
// 0xFA, protocol Z, the mark 8 of every second record, the stamp.
std::string boyan_blank(int position, std::uint16_t stamp) {
    return char(position) + zeros(56) + "\x02\0 "s + std::string(5, '\xFA') + "Z" + char(position % 2 ? 0 : 8) + '\0' +
           le16(stamp);
}
// Speed 1 and a blank protocol, no mark and no stamp.
std::string boyan_filler(int position) {
    return char(position) + zeros(56) + "\x01\0 "s + std::string(5, '\xFA') + " " + zeros(4);
}
std::string boyan_fillers(int from) {
    std::string out;
    for (int position = from; position <= 200; ++position) out += boyan_filler(position);
    return out;
}
std::string boyan_board(int position, std::uint16_t stamp, int n) {
    return overlay(boyan_blank(position, stamp), {{1, counted(board(n))}, {31, counted(number(n))}});
}

const std::string boyan_format =
    at_columns({{0, "|N29"}, {30, "|#16"}, {47, "|P4"}, {52, "|F8"}, {61, "|E2"}, {65, "|D8"}});
std::string boyan_line(std::string_view name, std::string_view phone, std::string_view p, std::string_view script,
                       std::string_view e, std::string_view d = "") {
    return at_columns({{0, name}, {30, phone}, {47, p}, {52, script}, {61, e}, {65, d}});
}
// What Boyan holds for a board the list said nothing of comes back blank: the blank date (five
// middle dots), 2400 bit/s, protocol Z and ANSI.
std::string boyan_back(std::string_view name, std::string_view phone, std::string_view p, std::string_view script,
                       std::string_view e) {
    return appended_line(boyan_line(name, phone, p, script, e), 73);
}

// ---- Procomm 2.4.3: a dial command header, 60-byte records, always 100 of them ----

const std::string procomm_format = at_columns({{0, "|N25"}, {25, "|#15"}, {40, "|P4"}, {45, "|F10"}});
std::string procomm_line(std::string_view name, std::string_view phone, std::string_view p, std::string_view script) {
    return at_columns({{0, name}, {25, phone}, {40, p}, {45, script}});
}

// ---- Procomm Plus 1.1 and 2.0: a zero header of 250 bytes, records filled to 200 ----

std::string plus1_blank() { return procomm_plus_bytes::blank_start(2400, 14, 2); }
std::string plus2_blank() { return procomm_plus_bytes::blank_start(2, 17, 6) + zeros(40); }

const std::string plus1_format =
    at_columns({{0, "|N25"}, {26, "|#21"}, {48, "|P4"}, {53, "|F9"}, {63, "|E2"}, {67, "|D9"}, {77, "|C5"}});
std::string plus1_line(std::string_view name, std::string_view phone, std::string_view p, std::string_view script,
                       std::string_view e, std::string_view c) {
    return at_columns({{0, name}, {26, phone}, {48, p}, {53, script}, {63, e}, {77, c}});
}

const std::string plus2_format = at_columns(
    {{0, "|N25"}, {26, "|#21"}, {48, "|P4"}, {53, "|E2"}, {57, "|W11"}, {69, "|G9"}, {79, "|(9"}, {89, "|@1"}});
std::string plus2_line(std::string_view name, std::string_view p, std::string_view e, std::string_view w = "",
                       std::string_view g = "", std::string_view paren = "", std::string_view at = "") {
    return at_columns({{0, name}, {26, "555-1212"}, {48, p}, {53, e}, {57, w}, {69, g}, {79, paren}, {89, at}});
}

// ---- Qmodem 5.0 and 4.5: numbered records of the run date, always 200 ----

// A layout's blank record, and where it keeps the record's number.
struct Qmodem {
    std::string blank;
    std::size_t number_at;

    std::string numbered(std::uint16_t n, const std::string& rec) const { return overlay(rec, {{number_at, le16(n)}}); }
    // The blank records numbered from `from` to 200.
    std::string blanks(std::uint16_t from) const {
        std::string out;
        for (std::uint16_t n = from; n <= 200; ++n) out += numbered(n, blank);
        return out;
    }
};

// Empty texts, 2400 bit/s, 8 data bits, 1 stop bit, no parity, 'C', the run date 03/15/93, count 0,
// protocol Z, 'F', ANSI, record number 1.
const Qmodem qmodem5{
    zeros(63) + "\x60\x09\0\0\x08\x01NC"s + zeros(18) + "\xF8\x84"s + zeros(4) + "ZF\0\0\0\x01\0\x01\0"s + zeros(15),
    102};

// Empty texts, 8 data bits and 1 stop bit in 16 bits, no parity, the run date, count 0, protocol Z,
// 'F', record number 1, 2400 bit/s.
const Qmodem qmodem45{zeros(52) + "\x08\0\x01\0N"s + zeros(13) + "\xF8\x84"s + zeros(13) + "ZF"s + zeros(20) +
                          "\x01\0\0\0\x60\x09"s + zeros(5),
                      107};

std::string qmodem5_line(std::string_view name, std::string_view phone, std::string_view p = "",
                         std::string_view e = "", std::string_view script = "", std::string_view date = "",
                         std::string_view count = "", std::string_view w = "") {
    return at_columns({{0, name}, {27, phone}, {46, p}, {50, e}, {54, script}, {62, date}, {70, count}, {76, w}});
}
std::string qmodem45_line(std::string_view name, std::string_view phone, std::string_view p = "",
                          std::string_view e = "", std::string_view script = "", std::string_view date = "",
                          std::string_view count = "", std::string_view w = "") {
    return at_columns({{0, name}, {27, phone}, {46, p}, {50, e}, {54, script}, {66, date}, {74, count}, {80, w}});
}

// ---- GT-Power: a zero header block, 288-byte records, one closing record ----

// Zeros but for the blank at 1, 2400 bit/s, 8 data bits, 1 stop bit and the code 'H' of protocol Z.
const std::string gt_blank = overlay(zeros(288), {{1, " "}, {130, le16(2400)}, {135, "\x08\x01H"}});
const std::string gt_closing = overlay(gt_blank, {{0, "\x01"}});
std::string gt_line(std::string_view name, std::string_view phone, std::string_view p, std::string_view script) {
    return at_columns({{0, name}, {20, phone}, {34, p}, {39, script}});
}

// ---- Telix: a header that counts the entries, 86-byte records, one closing record ----

std::string telix_header(std::uint16_t entries) { return "\x1A\x29\x2B\x2E\x01\x00"s + le16(entries) + zeros(56); }
// Zero texts, speed index 2, no parity, 8 data bits, 1 stop bit, blank date pieces, count 0, the
// fixed bytes 1 and 0, protocol Z.
const std::string telix_blank =
    zeros(42) + "\x02\x00\x08\x01"s + zeros(12) + "      " + "\0\0\x01Z\0\0\0\x01"s + zeros(14);
const std::string telix_format =
    at_columns({{0, "|N25"}, {25, "|#17"}, {42, "|P4"}, {46, "|F12"}, {58, "|D8"}, {66, "|C5"}, {72, "|W14"}});
std::string telix_line(std::string_view name, std::string_view phone, std::string_view p = "",
                       std::string_view date = "", std::string_view count = "") {
    return at_columns({{0, name}, {25, phone}, {42, p}, {58, date}, {66, count}});
}

// ---- Pibterm: 81-byte text lines, always 200 ----

// The number right-aligned to 39, " 2400", N 8 1, "NBN", emulation 2, protocol ZM, CR LF.
const std::string pibterm_blank = std::string(40, ' ') + " 2400N81NBN2ZM" + std::string(25, ' ') + "\r\n";
const std::string pibterm_filler = std::string(25, '-') + pibterm_blank.substr(25);
std::string pibterm_board(int n) { return overlay(pibterm_blank, {{0, board(n)}, {31, number(n)}}); }

// ---- Telemate: 131-byte text lines filled to the next hundred, the memos in TM.MEM ----

// Blank texts, " 2400", N 8 1, "0", "     0", "..-..-..", ANSI, the fixed letters, no G field, "21",
// protocol Z, CR LF.
const std::string telemate_blank = std::string(86, ' ') + " 2400N810     0  ..-..-.. AMNYNYYN      21Z\r\n";
const std::string telemate_format = at_columns({{0, "|N30"},
                                                {30, "|#20"},
                                                {50, "|P4"},
                                                {54, "|E2"},
                                                {58, "|F8"},
                                                {66, "|G8"},
                                                {74, "|@1"},
                                                {78, "|C6"},
                                                {84, "|D8"},
                                                {92, "|W15"},
                                                {107, "|I30"}});
std::string telemate_line(std::string_view name, std::string_view phone, std::string_view p, std::string_view e,
                          std::string_view at, std::string_view count, std::string_view date,
                          std::string_view memo = "") {
    return at_columns({{0, name}, {30, phone}, {50, p}, {54, e}, {74, at}, {78, count}, {84, date}, {107, memo}});
}

// ---- PC-Talk4 and Rcomm: a four-block header with the counts, pages of 15 records of 128 bytes ----

std::string pc_talk_header(std::uint16_t records) {
    const std::string block = std::string(102, ' ') + zeros(26);
    std::string h = overlay(times(4, block), {{0, "INITIALIII"},
                                              {60, le16(records)},
                                              {71, zeros(2)},
                                              {99, le16(std::uint16_t(records / 15))},
                                              {184, "ATDT"s + le16(4)},
                                              {199, zeros(2)},
                                              {227, le16(std::uint16_t(records / 15))},
                                              {316, zeros(2)},
                                              {327, zeros(2)},
                                              {355, le16(std::uint16_t(records / 15))},
                                              {444, zeros(2)},
                                              {455, zeros(2)},
                                              {483, le16(std::uint16_t(records / 15))}});
    return h;
}
// The number right-aligned to 59 with its length word, the speed text, parity, data and stop bits,
// the 26 slashes, the entry flag.
std::string pc_talk_record(std::string_view name, std::string_view phone, std::string_view line_settings,
                           char flag = '\x01') {
    return overlay(std::string(60, ' ') + le16(std::uint16_t(phone.size())) + std::string(line_settings) + "1NN" +
                       zeros(2) + std::string(26, '/') + "N  " + flag + zeros(25),
                   {{0, name}, {60 - phone.size(), phone}});
}
// The length word 14 under a blank number, and no entry flag.
const std::string pc_talk_filler = overlay(pc_talk_record("", "", "2400N8", '\0'), {{60, le16(14)}});
std::string pc_talk_boards(int from, int to) {
    std::string out;
    for (int n = from; n <= to; ++n) out += pc_talk_record(board(n), number(n), "2400N8");
    return out;
}

const std::string pc_talk_format = at_columns({{0, "|N24"}, {25, "|#20"}, {46, "|P3"}});
std::string pc_talk_line(std::string_view name, std::string_view phone, std::string_view p) {
    return at_columns({{0, name}, {25, phone}, {46, p}});
}
// Numbers under the area code of /l:404 are stored without it, and get it back on export.
const std::string pc_talk_list = "Boards\n" + pc_talk_format + "\n" + pc_talk_line("Far Board", "212-555-1212", "9E") +
                                 "\na note, not an entry\n|L404\n" + pc_talk_line("Local Board", "555-1212", "2") +
                                 "\n" + pc_talk_line("Harbor Lights", "555-0199", "1") + "\n";
const std::string pc_talk_records = pc_talk_record("Far Board", "212-555-1212", "9600E7") +
                                    pc_talk_record("Local Board", "555-1212", "2400N8") +
                                    pc_talk_record("Harbor Lights", "555-0199", "1200N8");
constexpr std::string_view no_exchange_file = " Only a WARNING : Exchange code file not found for : 404.\n";
const std::string pc_talk_appended = appended_line(pc_talk_line("Far Board", "212-555-1212", "9 E"), 49) +
                                     // 2400 bit/s, the types' own for a board without one, comes back blank.
                                     appended_line(pc_talk_line("Local Board", "404-555-1212", ""), 49) +
                                     appended_line(pc_talk_line("Harbor Lights", "404-555-0199", "1"), 49);

// Both types take the same file under their own names.
std::vector<LongList> pc_talk_long_lists(std::string_view product, const std::string& name,
                                         const std::string& full_name) {
    return {
        {.entries = 14,
         .messages = imported(product, "  14 entries in 15 records for " + name + "\n"),
         .sizes = {{name, 512 + 15 * 128}},
         .bytes = {{name, 0, pc_talk_header(15) + pc_talk_boards(1, 14) + pc_talk_filler}},
         .export_as = "/x",
         .export_messages = exported(product, "  14 entries out of 15 records appended.\n")},
        // A full page is followed by a page of filler records.
        {.entries = 15,
         .messages = imported(product, "  15 entries in 30 records for " + name + "\n"),
         .sizes = {{name, 512 + 30 * 128}},
         .bytes = {{name, 0, pc_talk_header(30) + pc_talk_boards(1, 15) + times(15, pc_talk_filler)}},
         .export_as = "/x",
         .export_messages = exported(product, "  15 entries out of 30 records appended.\n")},
        {.entries = 20,
         .messages = imported(product, "  20 entries in 30 records for " + name + "\n"),
         .sizes = {{name, 512 + 30 * 128}},
         .bytes = {{name, 0, pc_talk_header(30) + pc_talk_boards(1, 20) + times(10, pc_talk_filler)}},
         .export_as = "/x",
         .export_messages = exported(product, "  20 entries out of 30 records appended.\n")},
        // 66 pages fill a file; it has no filler records.
        {.entries = 991,
         .messages = imported(product, "  990 entries in 990 records for  " + name + ", renamed to " + full_name +
                                           "\n  1 entries in 15 records for " + name + "\n"),
         .sizes = {{full_name, 512 + 990 * 128}, {name, 512 + 15 * 128}},
         .bytes = {{full_name, 0, pc_talk_header(990)},
                   {full_name, 512 + 989 * 128, pc_talk_boards(990, 990)},
                   {name, 0, pc_talk_header(15) + pc_talk_boards(991, 991) + times(14, pc_talk_filler)}}},
    };
}

// ---- K9 Express: 81-byte text lines in pages of 38 ----

// Blank texts, " 2400", N 8 1, the time and date templates, the script "\", protocol 23, '0', CR LF.
const std::string k9_blank = std::string(40, ' ') + " 2400N81  :  :      /  /    \\       230\r\n";
const std::string k9_filler = std::string(40, '-') + k9_blank.substr(40);
std::string k9_board(int n) { return overlay(k9_blank, {{0, board(n)}, {25, number(n)}}); }

// ---- Mirror III: 240-byte blank-padded records, one closing record ----

// Name, number, "2400", "8-N-1", 'F', script, "ANSI", the I text, the date and time templates.
const std::string mirror_blank = std::string(50, ' ') + "2400  8-N-1 F  " + std::string(8, ' ') + "ANSI      " +
                                 std::string(120, ' ') + "  /  /    :  :       " + "  :  :    :  :  ";
const std::string mirror_format = at_columns({{0, "|N36"},
                                              {36, "|#15"},
                                              {51, "|P4"},
                                              {56, "|E10"},
                                              {67, "|F12"},
                                              {80, "|D8"},
                                              {89, "|T8"},
                                              {98, "|C6"},
                                              {105, "|H9"},
                                              {115, "|$9"},
                                              {125, "|I41"}});
struct MirrorLine {
    std::string_view name = {}, phone = {}, p = {}, e = {}, script = {}, date = {}, time = {}, c = {}, h = {},
                     dollar = {}, i = {};
};
std::string mirror_line(const MirrorLine& l) {
    return at_columns({{0, l.name},
                       {36, l.phone},
                       {51, l.p},
                       {56, l.e},
                       {67, l.script},
                       {80, l.date},
                       {89, l.time},
                       {98, l.c},
                       {105, l.h},
                       {115, l.dollar},
                       {125, l.i}});
}

// ---- PC Anywhere III: the count of entries with 0x80, 76-byte blank-filled records ----

std::string pc_anywhere_record(std::string_view name, char flag, std::string_view phone) {
    return overlay(std::string(76, ' '), {{0, name}, {24, std::string(1, flag)}, {33, phone}});
}

// ---- Carbon Copy Plus: the configuration block, 72-byte zero-filled records, a closing one ----

const std::string carbon_copy_block = "\x10\xF8\x02\x02\x06\x00\x0E\x03\x48\x09\x00\x05\x00\x0D\x0D\x00"s + zeros(48) +
                                      "\x4A\x4A" + std::string(1086, '\x89') + zeros(1856);
std::string carbon_copy_record(std::string_view name, std::string_view phone, std::string_view w = "") {
    return overlay(zeros(72), {{0, name}, {20, phone}, {49, w}});
}

// ---- Adial: three digits of count, 74-byte blank-padded records, one closing record ----

// '!', then blanks but for the date's slash.
const std::string adial_blank = "!" + std::string(24, ' ') + "  /  " + std::string(44, ' ');
std::string adial_record(std::string_view name, std::string_view date, std::string_view y, std::string_view phone,
                         std::string_view script, std::string_view w) {
    return overlay(adial_blank, {{1, name}, {25, date}, {30, y}, {35, phone}, {50, script}, {62, w}});
}
const std::string adial_format =
    at_columns({{0, "|N25"}, {25, "|D8"}, {34, "|Y6"}, {41, "|#16"}, {57, "|F13"}, {71, "|W13"}});
std::string adial_line(std::string_view name, std::string_view date, std::string_view y, std::string_view phone,
                       std::string_view script, std::string_view w) {
    return at_columns({{0, name}, {25, date}, {34, y}, {41, phone}, {57, script}, {71, w}});
}
// The file of the table's list, with /k or without: the date as month and day.
std::string adial_file(std::string_view first_date, std::string_view third_date) {
    return "003" + adial_record("Night Owl BBS", first_date, "HST", "404-555-1212", "OWL.SCR", "Jane") +
           adial_record("The Dungeon", "  /  ", "V32", "555-0100", "", "") +
           adial_record("Harbor Lights", third_date, "", "212-555-0199", "", "Two lines") + adial_blank;
}

// ---- Commo: 82-byte braced lines, one closing blank line ----

const std::string commo_blank = " " + std::string(21, ' ') + "  { " + std::string(14, ' ') + " }  {" +
                                std::string(6, ' ') + "}   {   }  {  }  " + std::string(8, ' ') + "    \r\n";
std::string commo_record(std::string_view name, std::string_view phone, std::string_view w = "",
                         std::string_view script = "", std::string_view date = "") {
    return overlay(commo_blank, {{1, name}, {26, phone}, {45, w}, {56, script}, {68, date}});
}
const std::string commo_format = at_columns({{0, "|N31"}, {31, "|#15"}, {46, "|W7"}, {54, "|F5"}, {60, "|D8"}});
std::string commo_line(std::string_view name, std::string_view phone, std::string_view w, std::string_view script,
                       std::string_view date) {
    return at_columns({{0, name}, {31, phone}, {46, w}, {54, script}, {60, date}});
}
// The file of the table's list, with /k or without.
std::string commo_file(std::string_view first_date, std::string_view third_date) {
    return commo_record("Night Owl BBS", "404-555-1212", "Jane", "OWL", first_date) +
           commo_record("The Dungeon", "555-0100") +
           commo_record("Harbor Lights", "212-555-0199", "Bob", "HL", third_date) + commo_blank;
}

// ---- Unicom: 172-byte text lines, one closing blank line ----

// The number right-aligned to 37, "FULL", " 2400", N 8 1, ANSI-BBS, zmodem, CR LF.
const std::string unicom_blank =
    overlay(std::string(170, ' '), {{40, "FULL"}, {45, " 2400"}, {52, "N 8 1"}, {114, "ANSI-BBS"}, {123, "zmodem"}}) +
    "\r\n";
std::string unicom_board(int n) { return overlay(unicom_blank, {{0, board(n)}, {38 - number(n).size(), number(n)}}); }

// ---- Ultiterm: 130-byte zero-padded records, always 200 ----

// Zero texts, 2400 bit/s, count 0, protocol Z, 0x1E, the flags 0x03F0, ANSI, "N/A".
const std::string ultiterm_blank = zeros(71) + "\x60\x09"s + zeros(22) + "Z\x1E\0\xF0\x03"s + "A\0N/A"s + zeros(25);
constexpr std::string_view in_use = "\xF0\x07";  // the flags with bit 10 set
std::string ultiterm_board(int n) { return overlay(ultiterm_blank, {{0, board(n)}, {29, number(n)}, {98, in_use}}); }
const std::string ultiterm_format = at_columns(
    {{0, "|N29"}, {29, "|#21"}, {50, "|W22"}, {72, "|P4"}, {77, "|E5"}, {83, "|F9"}, {92, "|D9"}, {101, "|C6"}});
std::string ultiterm_line(std::string_view name, std::string_view phone, std::string_view w, std::string_view p,
                          std::string_view e, std::string_view script, std::string_view date, std::string_view c) {
    return at_columns({{0, name}, {29, phone}, {50, w}, {72, p}, {77, e}, {83, script}, {92, date}, {101, c}});
}
// The file of the table's list, with /k or without. An entry's flags have the in-use bit, and even
// parity's bits with it.
std::string ultiterm_file(std::string_view first_date, std::string_view third_date) {
    return overlay(ultiterm_blank, {{0, "Night Owl BBS"},
                                    {29, "404-555-1212"},
                                    {50, "Sysop Jane"},
                                    {71, "\x80\x25"},
                                    {75, "OWL.SCR"},
                                    {84, first_date},
                                    {93, "\x0C\0K"s},
                                    {98, "\xE2\x07V"}}) +
           overlay(ultiterm_blank, {{0, "The Dungeon"}, {29, "555-0100"}, {71, "\x00\x96"s}, {98, in_use}}) +
           overlay(ultiterm_blank, {{0, "Harbor Lights"},
                                    {29, "212-555-0199"},
                                    {71, "\xB0\x04"},
                                    {84, third_date},
                                    {93, "\x03\0X"s},
                                    {98, "\xF0\x07T"}}) +
           times(197, ultiterm_blank);
}

// ---- Pilot: the record count plus 1, 55-byte records of zero-ended texts and codes ----

// Each text ended by a zero byte, blanks after it; no @, speed code 5 (2400), no parity, data bits
// code 1, then 0, 0x21 and 7.
const std::string pilot_blank = "\0"s + std::string(14, ' ') + "\0"s + std::string(16, ' ') + "\0"s +
                                std::string(8, ' ') + "\0\0\x05\0\0\0\x01\0\0\0\x21\0\x07\0"s;
std::string pilot_text(std::string_view text) { return std::string(text) + '\0'; }
std::string pilot_record(std::string_view name, std::string_view phone, std::string_view script = "",
                         std::string_view codes = "") {
    return overlay(pilot_blank,
                   {{0, pilot_text(name)}, {15, pilot_text(phone)}, {32, pilot_text(script)}, {41, codes}});
}
const std::string pilot_format = at_columns({{0, "|N21"}, {21, "|#18"}, {39, "|F10"}, {49, "|@2"}, {53, "|P4"}});
std::string pilot_line(std::string_view name, std::string_view phone, std::string_view script, std::string_view at,
                       std::string_view p) {
    return at_columns({{0, name}, {21, phone}, {39, script}, {49, at}, {53, p}});
}

// ---- The SyncTERM list: one section per entry ----

const std::string syncterm_format =
    at_columns({{0, "|N20"}, {21, "|#30"}, {52, "|P4"}, {57, "|E9"}, {67, "|C5"}, {73, "|W20"}});
std::string syncterm_line(std::string_view name, std::string_view address, std::string_view p = "",
                          std::string_view e = "", std::string_view c = "", std::string_view w = "") {
    return at_columns({{0, name}, {21, address}, {52, p}, {57, e}, {67, c}, {73, w}});
}
std::string key(std::string_view k, std::string_view v) {
    return "\t" + std::string(k) + std::string(15 - k.size(), ' ') + "=" + std::string(v) + "\n";
}

// ---- EtherTerm's directory and the Telnet BBS Guide's table: text, one file of any length ----

const std::string etherterm_format = at_columns({{0, "|N20"}, {21, "|#30"}, {52, "|E9"}, {62, "|U8"}, {71, "|S8"}});
std::string etherterm_line(std::string_view name, std::string_view address, std::string_view e = "",
                           std::string_view user = "", std::string_view password = "") {
    return at_columns({{0, name}, {21, address}, {52, e}, {62, user}, {71, password}});
}
// One element a line, every attribute either era of EtherTerm reads.
std::string etherterm_board(std::string_view name, std::string_view ip, std::string_view port, std::string_view protocol,
                            std::string_view term_type = "ANSI", std::string_view login = "",
                            std::string_view password = "") {
    return "        <BBS name=\"" + std::string(name) + "\" ip=\"" + std::string(ip) + "\" port=\"" + std::string(port) +
           "\" protocol=\"" + std::string(protocol) + "\" login=\"" + std::string(login) + "\" password=\"" +
           std::string(password) + "\" font=\"vga8x16.bmp\" keyMap=\"ANSI\" termType=\"" + std::string(term_type) +
           "\" termSize=\"80x25\" />\n";
}

const std::string guide_format = at_columns({{0, "|N20"}, {21, "|#30"}, {52, "|W20"}});
std::string guide_line(std::string_view name, std::string_view address) { return at_columns({{0, name}, {21, address}}); }
constexpr std::string_view guide_header =
    "bbsName, bbsSysop, newLogin, TelnetAddress, bbsPort, sshPort, WebAddress, location, Modem, software\n";

// ---- The table ----

const ProgramCase cases[] = {
    {.type = 'B',
     .list = "My boards\n" + boyan_format + "\n" + boyan_line("Alpha BBS", "555-0101", "9EZ", "ALPHA", "VT") + "\n" +
             boyan_line("Beta Board", "555-0102", "1 X", "", "TT") + "\n" +
             boyan_line("Gamma", "555-0103", "2", "G.SCR", "AN") + "\n",
     .import_messages = imported("Boyan 5.0", "  3 entries in 200 records for BOYAN.FON\n"),
     .files = {{"BOYAN.FON",
                overlay(boyan_blank(1, 10411), {{1, counted("Alpha BBS")},
                                                {31, counted("555-0101")},
                                                {48, counted("ALPHA")},
                                                {57, "\x04\x01"s + "1"}}) +
                    overlay(boyan_blank(2, 10415),
                            {{1, counted("Beta Board")}, {31, counted("555-0102")}, {57, "\x01\0D"s}, {65, "X"}}) +
                    overlay(boyan_blank(3, 10420),
                            {{1, counted("Gamma")}, {31, counted("555-0103")}, {48, counted("G.SCR")}, {59, "A"}}) +
                    boyan_fillers(4)}},
     .export_messages = exported("Boyan 5.0", "  3 entries out of 200 records appended.\n"),
     .appended = boyan_back("Alpha BBS", "555-0101", "9 E", "ALPHA", "VT") +
                 boyan_back("Beta Board", "555-0102", "1  X", "", "TT") +
                 boyan_back("Gamma", "555-0103", "", "G.SCR", ""),
     // A full file has no filler records; the next one starts its positions and stamps over.
     .long_lists = {{.entries = 201,
                     .messages = imported("Boyan 5.0",
                                          "  200 entries in 200 records for  BOYAN.FON, renamed to BOYA1.FON\n"
                                          "  1 entries in 200 records for BOYAN.FON\n"),
                     .sizes = {{"BOYA1.FON", 14000}, {"BOYAN.FON", 14000}},
                     .bytes = {{"BOYA1.FON", 199 * 70, boyan_board(200, 11306, 200)},
                               {"BOYAN.FON", 0, boyan_board(1, 10411, 201) + boyan_fillers(2)}}}}},
    {.type = 'P',
     .list = "Procomm boards\n" + procomm_format + "\n" +
             procomm_line("Night Owl BBS", "404-555-1212", "9E", "NIGHT.SLT") + "\na note, not an entry\n" +
             procomm_line("The Dungeon", "555-0100", "", "") + "\n" +
             procomm_line("Harbor Lights", "212-555-0199", "1", "") + "\n",
     .import_messages = imported("Procomm 2.4.3", "  3 entries in 100 records for PROCOMM.DIR\n"),
     .files = {{"PROCOMM.DIR",
                procomm_bytes::file(procomm_bytes::record("Night Owl BBS", "404-555-1212", "9600", 'E', "NIGHT.SLT") +
                                        procomm_bytes::record("The Dungeon", "555-0100") +
                                        procomm_bytes::record("Harbor Lights", "212-555-0199", "1200"),
                                    100)}},
     .export_messages = exported("Procomm 2.4.3", "  3 entries out of 100 records appended.\n"),
     .appended = appended_line(procomm_line("Night Owl BBS", "404-555-1212", "9 E", "NIGHT.SLT"), 55) +
                 // 2400 bit/s, Procomm's own for a board without a speed, comes back blank.
                 appended_line(procomm_line("The Dungeon", "555-0100", "", ""), 55) +
                 appended_line(procomm_line("Harbor Lights", "212-555-0199", "1", ""), 55),
     .long_lists = {{.entries = 101,
                     .messages = imported("Procomm 2.4.3",
                                          "  100 entries in 100 records for  PROCOMM.DIR, renamed to PROCOM1.DIR\n"
                                          "  1 entries in 100 records for PROCOMM.DIR\n"),
                     .sizes = {{"PROCOM1.DIR", 150 + 100 * 60}, {"PROCOMM.DIR", 150 + 100 * 60}},
                     .bytes = {{"PROCOM1.DIR", 150 + 99 * 60, procomm_bytes::record(board(100), number(100))},
                               {"PROCOMM.DIR", 0,
                                procomm_bytes::file(procomm_bytes::record(board(101), number(101)), 100)}}}}},
    {.type = '+',
     .list = "Boards\n" + plus1_format + "\n" + plus1_line("Alpha BBS", "555-0101", "9EZ", "ALPHA.SCR", "VT", "3") +
             "\n" + plus1_line("Beta Board", "555-0102", "1 X", "", "TT", "") + "\n" +
             plus1_line("Gamma", "555-0103", "2", "G.SCR", "AN", "12") + "\n",
     .import_messages = imported("Procomm + 1.1", "  3 entries in 200 records for PCPLUS.DIR\n"),
     .files = {{"PCPLUS.DIR",
                zeros(250) +
                    overlay(procomm_plus_bytes::with_name_and_number(plus1_blank(), "Alpha BBS", "555-0101"),
                            {{46, le16(9600) + "\x02\x07"s}, {52, "ALPHA.SCR"}, {70, le16(3) + "\x0E\x01"s}}) +
                    overlay(procomm_plus_bytes::with_name_and_number(plus1_blank(), "Beta Board", "555-0102"),
                            {{46, le16(1200)}, {72, "\x04\x0F"}}) +
                    overlay(procomm_plus_bytes::with_name_and_number(plus1_blank(), "Gamma", "555-0103"),
                            {{52, "G.SCR\0"s}, {70, le16(12) + "\x0E\x02"s}}) +
                    times(197, plus1_blank())}},
     .export_messages = exported("Procomm + 1.1", "  3 entries out of 200 records appended.\n"),
     // What Procomm Plus holds for a board without a value comes back blank: 2400 bit/s, protocol Z,
     // ANSI, no calls.
     .appended = appended_line(plus1_line("Alpha BBS", "555-0101", "9 E", "ALPHA.SCR", "VT", "    3"), 82) +
                 appended_line(plus1_line("Beta Board", "555-0102", "1  X", "", "TT", ""), 82) +
                 appended_line(plus1_line("Gamma", "555-0103", "", "G.SCR", "", "   12"), 82),
     .long_lists = {{.entries = 201,
                     .messages = imported("Procomm + 1.1",
                                          "  200 entries in 200 records for  PCPLUS.DIR, renamed to PCPLU1.DIR\n"
                                          "  1 entries in 200 records for PCPLUS.DIR\n"),
                     .sizes = {{"PCPLU1.DIR", 15050}, {"PCPLUS.DIR", 15050}},
                     .bytes = {{"PCPLU1.DIR", 250 + 199 * 74,
                                procomm_plus_bytes::with_name_and_number(plus1_blank(), board(200), number(200))},
                               {"PCPLUS.DIR", 250,
                                procomm_plus_bytes::with_name_and_number(plus1_blank(), board(201), number(201)) +
                                    times(199, plus1_blank())}}}}},
    {.type = '2',
     .list = "Boards\n" + plus2_format + "\n" + plus2_line("Alpha BBS", "9EZ", "VT", "Sysop Ann", "YES", "", "5") +
             "\n" + plus2_line("Beta Board", "1 X", "TT") + "\n" +
             plus2_line("Gamma", "2", "WY", "", "", "GAMMA", "0") + "\n",
     .import_messages = imported("Procomm + 2.0", "  3 entries in 200 records for PCPLUS.DIR\n"),
     .files =
         {{"PCPLUS.DIR",
           zeros(250) +
               overlay(procomm_plus_bytes::with_name_and_number(plus2_blank(), "Alpha BBS", "555-1212"),
                       {{46, le16(4) + "\x02\x07"s}, {72, "\x11\x02"}, {75, "Sysop Ann"}, {86, "YES"}, {104, "\x05"}}) +
               overlay(procomm_plus_bytes::with_name_and_number(plus2_blank(), "Beta Board", "555-1212"),
                       {{46, le16(1)}, {72, "\x04\x00"s}}) +
               overlay(procomm_plus_bytes::with_name_and_number(plus2_blank(), "Gamma", "555-1212"),
                       {{73, "\x1F"}, {95, "GAMMA"}}) +
               times(197, plus2_blank())}},
     .export_messages = exported("Procomm + 2.0", "  3 entries out of 200 records appended.\n"),
     // 2400 bit/s, protocol Z and no calls, Procomm Plus's own, come back blank.
     .appended = appended_line(plus2_line("Alpha BBS", "9 E", "VT", "Sysop Ann", "YES", "", "5"), 90) +
                 appended_line(plus2_line("Beta Board", "1  X", "TT", "", "", "", ""), 90) +
                 appended_line(plus2_line("Gamma", "", "WY", "", "", "GAMMA", ""), 90),
     .long_lists = {{.entries = 201,
                     .messages = imported("Procomm + 2.0",
                                          "  200 entries in 200 records for  PCPLUS.DIR, renamed to PCPLU1.DIR\n"
                                          "  1 entries in 200 records for PCPLUS.DIR\n"),
                     .sizes = {{"PCPLU1.DIR", 23050}, {"PCPLUS.DIR", 23050}},
                     .bytes = {{"PCPLU1.DIR", 250 + 199 * 114,
                                procomm_plus_bytes::with_name_and_number(plus2_blank(), board(200), number(200))},
                               {"PCPLUS.DIR", 250,
                                procomm_plus_bytes::with_name_and_number(plus2_blank(), board(201), number(201)) +
                                    times(199, plus2_blank())}}}}},
    {.type = 'Q',
     .list = "Qmodem test list\n" +
             at_columns({{0, "|N27"},
                         {27, "|#19"},
                         {46, "|P4"},
                         {50, "|E3"},
                         {54, "|F8"},
                         {62, "|D8"},
                         {70, "|C6"},
                         {76, "|W14"}}) +
             "\n" + qmodem5_line("Alpha", "555-1111", "9EX", "VT", "ALPHA", "12/25", "7", "Joe") + "\n" +
             qmodem5_line("Beta", "555-2222") + "\n" + qmodem5_line("Gamma", "555-3333", "1") + "\n",
     .import_switches = {"/k"},
     .import_messages = imported("Qmodem 5.0", "  3 entries in 200 records for QMODEM.FON\n"),
     // A month and day later in the year than the run date belong to the year before.
     .files = {{"QMODEM.FON",
                overlay(qmodem5.blank, {{0, counted("Alpha")},
                                        {28, counted("555-1111")},
                                        {48, counted("Joe")},
                                        {63, "\x80\x25\0\0\x07\x01"s + "EC"},
                                        {71, counted("ALPHA")},
                                        {89, "\xA8\x84\x07\0\0\0XF"s},
                                        {100, "\x02"}}) +
                    qmodem5.numbered(2, overlay(qmodem5.blank, {{0, counted("Beta")}, {28, counted("555-2222")}})) +
                    qmodem5.numbered(3, overlay(qmodem5.blank,
                                                {{0, counted("Gamma")}, {28, counted("555-3333")}, {63, "\xB0\x04"}})) +
                    qmodem5.blanks(4)}},
     .export_messages = exported("Qmodem 5.0", "  3 entries out of 200 records appended.\n"),
     .appended =
         appended_line(qmodem5_line("Alpha", "555-1111", "9 EX", "", "ALPHA", "12/25/92", "     7", "Joe"), 90) +
         // Beta and Gamma, never called, have no date of a last call; Qmodem's own 2400 bit/s, protocol
         // Z and no calls come back blank.
         appended_line(qmodem5_line("Beta", "555-2222"), 90) + appended_line(qmodem5_line("Gamma", "555-3333", "1"), 90),
     .run_date = mar_15_1993,
     // The next file numbers its records from 1 again.
     .long_lists = {{.entries = 201,
                     .messages = imported("Qmodem 5.0",
                                          "  200 entries in 200 records for  QMODEM.FON, renamed to QMODE1.FON\n"
                                          "  1 entries in 200 records for QMODEM.FON\n"),
                     .sizes = {{"QMODE1.FON", 23800}, {"QMODEM.FON", 23800}},
                     .bytes = {{"QMODE1.FON", 199 * 119,
                                qmodem5.numbered(200, overlay(qmodem5.blank,
                                                              {{0, counted(board(200))}, {28, counted(number(200))}}))},
                               {"QMODEM.FON", 0,
                                overlay(qmodem5.blank, {{0, counted(board(201))}, {28, counted(number(201))}}) +
                                    qmodem5.blanks(2)}}}},
     // No name: the entry is kept, and export passes over it as over every record without one.
     .number_alone =
         NumberAlone{.bytes = {{"QMODEM.FON", 0, overlay(qmodem5.blank, {{28, counted("555-1212 9")}})}},
                     .export_messages = exported("Qmodem 5.0", "  0 entries out of 200 records appended.\n"),
                     .appended = ""}},
    {.type = '4',
     .list = "Qmodem test list\n" +
             at_columns({{0, "|N27"},
                         {27, "|#19"},
                         {46, "|P4"},
                         {50, "|E3"},
                         {54, "|F12"},
                         {66, "|D8"},
                         {74, "|C6"},
                         {80, "|W14"}}) +
             "\n" + qmodem45_line("Alpha", "555-1111", "9EX", "VT", "ALPHA.SCR", "12/25", "7", "Joe") + "\n" +
             qmodem45_line("Beta", "555-2222") + "\n" + qmodem45_line("Gamma", "555-3333", "1") + "\n",
     .import_switches = {"/k"},
     .import_messages = imported("Qmodem 4.5", "  3 entries in 200 records for QMODEM.FON\n"),
     // No emulation in this layout.
     .files = {{"QMODEM.FON",
                overlay(qmodem45.blank, {{0, counted("Alpha")},
                                         {30, counted("555-1111")},
                                         {52, "\x07\0\x01\0"s + "E"},
                                         {57, counted("ALPHA.SCR")},
                                         {70, "\xA8\x84"},
                                         {79, "\x07"},
                                         {85, "X"},
                                         {87, counted("Joe")},
                                         {111, "\x80\x25"}}) +
                    qmodem45.numbered(2, overlay(qmodem45.blank, {{0, counted("Beta")}, {30, counted("555-2222")}})) +
                    qmodem45.numbered(3,
                                      overlay(qmodem45.blank,
                                              {{0, counted("Gamma")}, {30, counted("555-3333")}, {111, "\xB0\x04"}})) +
                    qmodem45.blanks(4)}},
     .export_messages = exported("Qmodem 4.5", "  3 entries out of 200 records appended.\n"),
     .appended =
         appended_line(qmodem45_line("Alpha", "555-1111", "9 EX", "", "ALPHA.SCR", "12/25/92", "     7", "Joe"), 94) +
         // As Qmodem 5.0's: no date for a board never called, its own values blank.
         appended_line(qmodem45_line("Beta", "555-2222"), 94) + appended_line(qmodem45_line("Gamma", "555-3333", "1"), 94),
     .run_date = mar_15_1993,
     .long_lists = {{.entries = 201,
                     .messages = imported("Qmodem 4.5",
                                          "  200 entries in 200 records for  QMODEM.FON, renamed to QMODE1.FON\n"
                                          "  1 entries in 200 records for QMODEM.FON\n"),
                     .sizes = {{"QMODE1.FON", 23600}, {"QMODEM.FON", 23600}},
                     .bytes = {{"QMODE1.FON", 199 * 118,
                                qmodem45.numbered(200, overlay(qmodem45.blank, {{0, counted(board(200))},
                                                                                {30, counted(number(200))}}))},
                               {"QMODEM.FON", 0,
                                overlay(qmodem45.blank, {{0, counted(board(201))}, {30, counted(number(201))}}) +
                                    qmodem45.blanks(2)}}}},
     .number_alone =
         NumberAlone{.bytes = {{"QMODEM.FON", 0, overlay(qmodem45.blank, {{30, counted("555-1212 9")}})}},
                     .export_messages = exported("Qmodem 4.5", "  0 entries out of 200 records appended.\n"),
                     .appended = ""}},
    {.type = 'G',
     .list = "Our boards\n" + at_columns({{0, "|N20"}, {20, "|#14"}, {34, "|P4"}, {39, "|F12"}}) + "\n" +
             gt_line("Alpha BBS", "555-0101", "9EZ", "ALPHA.SCR") + "\n" +
             gt_line("Beta Board", "555-0102", "2 X", "") + "\nnot an entry\n" +
             gt_line("Gamma", "555-0103", "1", "G.SCR") + "\n",
     .import_messages = imported("GT-Power 17.00", "  3 entries in 4 records for GT.DIR\n"),
     // The header block: the same zero bytes in every file.
     .files =
         {{"GT.DIR",
           zeros(128) +
               overlay(gt_blank,
                       {{2, "Alpha BBS"}, {90, "555-0101"}, {130, le16(9600) + "\0\0\x01\x07"s}, {138, "ALPHA.SCR"}}) +
               overlay(gt_blank, {{2, "Beta Board"}, {90, "555-0102"}, {137, "D"}}) +
               overlay(gt_blank, {{2, "Gamma"}, {90, "555-0103"}, {130, le16(1200)}, {138, "G.SCR"}}) + gt_closing}},
     .export_messages = exported("GT-Power 17.00", "  3 entries out of 4 records appended.\n"),
     // 2400 bit/s and protocol Z, GT-Power's own for a board without them, come back blank.
     .appended = appended_line(gt_line("Alpha BBS", "555-0101", "9 E", "ALPHA.SCR"), 51) +
                 appended_line(gt_line("Beta Board", "555-0102", "   X", ""), 51) +
                 appended_line(gt_line("Gamma", "555-0103", "1", "G.SCR"), 51),
     .long_lists = {{.entries = 1000,
                     .messages = imported("GT-Power 17.00",
                                          "  999 entries in 999 records for  GT.DIR, renamed to G1.DIR\n"
                                          "  1 entries in 2 records for GT.DIR\n"),
                     .sizes = {{"G1.DIR", 128 + 999 * 288}, {"GT.DIR", 128 + 2 * 288}},
                     .bytes = {{"G1.DIR", 128 + 998 * 288, overlay(gt_blank, {{2, board(999)}, {90, number(999)}})},
                               {"GT.DIR", 0,
                                zeros(128) + overlay(gt_blank, {{2, board(1000)}, {90, number(1000)}}) +
                                    gt_closing}}}}},
    {.type = 'T',
     .list = "Telix test list\n" + telix_format + "\n" + telix_line("Alpha", "555-1111", "9 EX") + "\nnot an entry\n" +
             telix_line("Beta", "555-2222") + "\n" + telix_line("Gamma", "555-3333", "1") + "\n",
     .import_messages = imported("Telix 3.15", "  3 entries in 4 records for TELIX.FON\n"),
     .files = {{"TELIX.FON",
                telix_header(3) +
                    overlay(telix_blank, {{0, "Alpha"}, {25, "555-1111"}, {42, "\x04\x01\x07"}, {67, "X"}}) +
                    overlay(telix_blank, {{0, "Beta"}, {25, "555-2222"}}) +
                    overlay(telix_blank, {{0, "Gamma"}, {25, "555-3333"}, {42, "\x01"}}) + telix_blank}},
     .export_messages = exported("Telix 3.15", "  3 entries out of 4 records appended.\n"),
     // Without /k the dates stayed blank. What Telix holds for a board the list said nothing of (a blank
     // date, no calls, 2400 bit/s, protocol Z) comes back blank: the list never takes a default of the
     // type for a value of the user's.
     .appended = appended_line(telix_line("Alpha", "555-1111", "9 EX"), 86) + appended_line(telix_line("Beta", "555-2222"), 86) +
                 appended_line(telix_line("Gamma", "555-3333", "1"), 86),
     // A full file of 1000 entries counts them and has no closing record; the older file was moved first.
     .long_lists =
         {{.entries = 1001,
           .before = {{"TELIX.FON", "older directory"}},
           .messages = imported("Telix 3.15",
                                " TELIX.FON, renamed to TELI1.FON\n"
                                "  1000 entries in 1000 records for  TELIX.FON, renamed to TELI2.FON\n"
                                "  1 entries in 2 records for TELIX.FON\n"),
           .sizes = {{"TELI1.FON", 15}, {"TELI2.FON", 64 + 1000 * 86}, {"TELIX.FON", 64 + 2 * 86}},
           .bytes = {{"TELI1.FON", 0, "older directory"},
                     {"TELI2.FON", 0, telix_header(1000)},
                     {"TELI2.FON", 64 + 999 * 86, overlay(telix_blank, {{0, board(1000)}, {25, number(1000)}})},
                     {"TELIX.FON", 0,
                      telix_header(1) + overlay(telix_blank, {{0, board(1001)}, {25, number(1001)}}) + telix_blank}}}},
     // Every other byte keeps its blank value, and export gives back the number alone.
     .number_alone =
         NumberAlone{
             .bytes = {{"TELIX.FON", 0, telix_header(1) + overlay(telix_blank, {{25, "555-1212 9"}}) + telix_blank}},
             .export_messages = exported("Telix 3.15", "  1 entries out of 2 records appended.\n"),
             .appended = "555-1212 9  \n"}},
    {.type = 'I',
     .list = "|N25                      |#15            |P4  |E2 |F9       |D8      |T8\n"
             "Night Owl BBS             404-555-1212    9 EZ VT  NIGHT.SCR 11/02/92 13:45:00\n"
             "The Dungeon               555-0100        2\n"
             "Harbor Lights             212-555-0199    1  K TV  HARBOR    10/31/91 23:59\n",
     .import_switches = {"/k"},
     .import_messages = imported("Pibterm 4.1", "  3 entries in 200 records for PIBTERM.FON\n"),
     .files = {{"PIBTERM.FON", overlay(pibterm_blank, {{0, "Night Owl BBS"},
                                                       {28, "404-555-1212"},
                                                       {40, " 9600E7"},
                                                       {51, "3"},
                                                       {54, "NIGHT.SCR"},
                                                       {63, "11/02/92"},
                                                       {71, "13:45:00"}}) +
                                   overlay(pibterm_blank, {{0, "The Dungeon"}, {32, "555-0100"}}) +
                                   overlay(pibterm_blank, {{0, "Harbor Lights"},
                                                           {28, "212-555-0199"},
                                                           {40, " 1200"},
                                                           {51, "8KE"},
                                                           {54, "HARBOR"},
                                                           {63, "10/31/91"},
                                                           {71, "23:59"}}) +
                                   times(197, pibterm_filler)}},
     .export_messages = exported("Pibterm 4.1", "  3 entries out of 200 records appended.\n"),
     // Pibterm's own values for a board without them come back blank.
     .appended = appended_line("Night Owl BBS             404-555-1212    9 E  VT  NIGHT.SCR 11/02/92 13:45:00", 78) +
                 appended_line("The Dungeon               555-0100", 78) +
                 appended_line("Harbor Lights             212-555-0199    1  K TV  HARBOR    10/31/91 23:59", 78),
     // The full file has no filler record; the second has its entry and 199 of them.
     .long_lists = {{.entries = 201,
                     .messages = imported("Pibterm 4.1",
                                          "  200 entries in 200 records for  PIBTERM.FON, renamed to PIBTER1.FON\n"
                                          "  1 entries in 200 records for PIBTERM.FON\n"),
                     .sizes = {{"PIBTER1.FON", 16200}, {"PIBTERM.FON", 16200}},
                     .bytes = {{"PIBTER1.FON", 199 * 81, pibterm_board(200)},
                               {"PIBTERM.FON", 0, pibterm_board(201) + times(199, pibterm_filler)}}}}},
    {.type = 'M',
     .list = "Telemate test list\n" + telemate_format + "\n" +
             telemate_line("Alpha", "555-1111", "9 EX", "VT", "", "", "11/02/92", "first memo") + "\n" +
             telemate_line("Beta", "555-2222", "", "", "", "", "") + "\n" +
             telemate_line("Gamma", "555-3333", "", "", "", "", "", "a memo that is longer than thirty") + "\n",
     .import_messages = imported("Telemate 3.01", "  3 entries in 100 records for TM.FON\n"),
     // The list has a G field; the date is taken without /k too. At most 30 characters of memo, from
     // the I column on, numbered from 1; a blank memo still has its line.
     .files = {{"TM.FON", overlay(telemate_blank, {{0, "Alpha"},
                                                   {64, "555-1111"},
                                                   {86, " 9600E7"},
                                                   {103, "11-02-92"},
                                                   {112, "1"},
                                                   {119, "Y"},
                                                   {128, "X"}}) +
                              overlay(telemate_blank, {{0, "Beta"}, {64, "555-2222"}, {119, "Y"}}) +
                              overlay(telemate_blank, {{0, "Gamma"}, {64, "555-3333"}, {119, "Y"}}) +
                              times(97, telemate_blank)},
               {"TM.MEM", "1:first memo\r\n2:\r\n3:a memo that is longer than thi\r\n"}},
     .export_messages = exported("Telemate 3.01", "  3 entries out of 100 records appended.\n"),
     .appended =
         // What Telemate holds for a board the list said nothing of (2400 bit/s, protocol Z, ANSI, no
         // calls, the blank date) comes back blank.
         appended_line(telemate_line("Alpha", "555-1111", "9 EX", "VT", "", "", "11-02-92", "first memo"), 137) +
         appended_line(telemate_line("Beta", "555-2222", "", "", "", "", ""), 137) +
         appended_line(telemate_line("Gamma", "555-3333", "", "", "", "", "", "a memo that is longer than thi"), 137),
     // Filler records reach the next hundred: a file of exactly 100 entries gets 100 more. Without
     // an I field, no memo file.
     .long_lists = {{.entries = 99,
                     .messages = imported("Telemate 3.01", "  99 entries in 100 records for TM.FON\n"),
                     .sizes = {{"TM.FON", 100 * 131}},
                     .bytes = {{"TM.FON", 98 * 131,
                                overlay(telemate_blank, {{0, board(99)}, {64, number(99)}}) + telemate_blank}},
                     .export_as = "/x",
                     .export_messages = exported("Telemate 3.01", "  99 entries out of 100 records appended.\n")},
                    {.entries = 100,
                     .messages = imported("Telemate 3.01", "  100 entries in 200 records for TM.FON\n"),
                     .sizes = {{"TM.FON", 200 * 131}},
                     .bytes = {{"TM.FON", 100 * 131, times(100, telemate_blank)}},
                     .export_as = "/x",
                     .export_messages = exported("Telemate 3.01", "  100 entries out of 200 records appended.\n")},
                    {.entries = 250,
                     .messages = imported("Telemate 3.01", "  250 entries in 300 records for TM.FON\n"),
                     .sizes = {{"TM.FON", 300 * 131}},
                     .bytes = {{"TM.FON", 250 * 131, times(50, telemate_blank)}},
                     .export_as = "/x",
                     .export_messages = exported("Telemate 3.01", "  250 entries out of 300 records appended.\n")}},
     .number_alone =
         NumberAlone{.bytes = {{"TM.FON", 0, overlay(telemate_blank, {{64, "555-1212 9"}})}},
                     .export_messages = exported("Telemate 3.01", "  0 entries out of 100 records appended.\n"),
                     .appended = ""}},
    {.type = 'C',
     .list = pc_talk_list,
     .import_switches = {"/l:404"},
     .import_messages =
         std::string(no_exchange_file) + imported("PC-Talk4 1.39", "  3 entries in 15 records for PC-TALK4.DIR\n"),
     // The local numbers are shorter, and their length words with them.
     .files = {{"PC-TALK4.DIR", pc_talk_header(15) + pc_talk_records + times(12, pc_talk_filler)}},
     .export_switches = {"/l:404"},
     .export_messages =
         std::string(no_exchange_file) + exported("PC-Talk4 1.39", "  3 entries out of 15 records appended.\n"),
     .appended = pc_talk_appended,
     .long_lists = pc_talk_long_lists("PC-Talk4 1.39", "PC-TALK4.DIR", "PC-TALK1.DIR")},
    {.type = 'R',
     .list = pc_talk_list,
     .import_switches = {"/l:404"},
     .import_messages =
         std::string(no_exchange_file) + imported("Rcomm 2.1", "  3 entries in 15 records for PC-TALK.DIR\n"),
     .files = {{"PC-TALK.DIR", pc_talk_header(15) + pc_talk_records + times(12, pc_talk_filler)}},
     .export_switches = {"/l:404"},
     .export_messages =
         std::string(no_exchange_file) + exported("Rcomm 2.1", "  3 entries out of 15 records appended.\n"),
     .appended = pc_talk_appended,
     .long_lists = pc_talk_long_lists("Rcomm 2.1", "PC-TALK.DIR", "PC-TAL1.DIR")},
    {.type = 'K',
     .list = "|N25                      |#15            |P4  |F8      |D10       |T10\n"
             "Night Owl BBS             404-555-1212    9 EK LOGIN.SC 11/02/1992 13:45:00\n"
             "The Dungeon               555-0100        2\n"
             "Harbor Lights             212-555-0199    B  X HARBOR   10/31/91   23:59\n",
     .import_switches = {"/k"},
     .import_messages = imported("K9 Express 8.8", "  3 entries in 38 records for K9X.P\n"),
     // The templates' tails stay; 19200 is as fast as a record holds from the list.
     .files = {{"K9X.P", overlay(k9_blank, {{0, "Night Owl BBS"},
                                            {25, "404-555-1212"},
                                            {40, " 9600E7"},
                                            {48, "13:45:00"},
                                            {58, "11/02/1992"},
                                            {68, "LOGIN.SC"},
                                            {76, "11"}}) +
                             overlay(k9_blank, {{0, "The Dungeon"}, {25, "555-0100"}}) +
                             overlay(k9_blank, {{0, "Harbor Lights"},
                                                {25, "212-555-0199"},
                                                {40, "19200"},
                                                {48, "23:59"},
                                                {58, "10/31/91"},
                                                {68, "HARBOR  "},
                                                {76, "2 "}}) +
                             times(35, k9_filler)}},
     .export_messages = exported("K9 Express 8.8", "  3 entries out of 38 records appended.\n"),
     // The templates of an entry imported without dates, K9 Express's own values, come back blank.
     .appended = appended_line("Night Owl BBS             404-555-1212    9 EK LOGIN.SC 11/02/1992 13:45:00", 77) +
                 appended_line("The Dungeon               555-0100", 77) +
                 appended_line("Harbor Lights             212-555-0199    A  X HARBOR   10/31/91   23:59:", 77),
     // Filler records up to the next whole page; a full page gets a page more.
     .long_lists = {{.entries = 5,
                     .messages = imported("K9 Express 8.8", "  5 entries in 38 records for K9X.P\n"),
                     .sizes = {{"K9X.P", 38 * 81}},
                     .bytes = {{"K9X.P", 4 * 81, k9_board(5) + times(33, k9_filler)}}},
                    {.entries = 38,
                     .messages = imported("K9 Express 8.8", "  38 entries in 76 records for K9X.P\n"),
                     .sizes = {{"K9X.P", 76 * 81}},
                     .bytes = {{"K9X.P", 37 * 81, k9_board(38) + times(38, k9_filler)}}},
                    {.entries = 1901,
                     .messages = imported("K9 Express 8.8",
                                          "  1900 entries in 1900 records for  K9X.P, renamed to 19X.P\n"
                                          "  1 entries in 38 records for K9X.P\n"),
                     .sizes = {{"19X.P", 1900 * 81}, {"K9X.P", 38 * 81}},
                     .bytes = {{"19X.P", 1899 * 81, k9_board(1900)},
                               {"K9X.P", 0, k9_board(1901) + times(37, k9_filler)}}}}},
    {.type = 'O',
     .list = "Boards for the Mirror\n" + mirror_format + "\n" +
             mirror_line({"Alpha BBS", "404-555-1212", "9E", "VT100", "ALPHA.SCR", "11/02/92", "21:30", "7", "", "",
                          "Sysop Jane"}) +
             "\na note, not an entry\n" + mirror_line({"Beta Board", "555-0100", "A", "WY"}) + "\n" +
             mirror_line({"Gamma", "212-555-0199", "2", "", "", "", "", "", "01:30:00", "12:00"}) + "\n",
     .import_messages = imported("Mirror III 1.01", "  3 entries in 4 records for DIALDIR.DAT\n"),
     // Above 9600 the speed index stands in for the speed; the closing record is blank.
     .files = {{"DIALDIR.DAT",
                overlay(mirror_blank, {{0, "Alpha BBS"},
                                       {35, "404-555-1212"},
                                       {50, "9600"},
                                       {56, "7"},
                                       {58, "1"},
                                       {65, "ALPHA.SC"},
                                       {73, "VT100"},
                                       {83, "Sysop Jane"},
                                       {219, "7"}}) +
                    overlay(mirror_blank, {{0, "Beta Board"}, {35, "555-0100"}, {50, "   5"}, {73, "WYSE50"}}) +
                    overlay(mirror_blank, {{0, "Gamma"}, {35, "212-555-0199"}, {224, "01:30:00"}, {232, "12:00"}}) +
                    mirror_blank}},
     .export_messages = exported("Mirror III 1.01", "  3 entries out of 4 records appended.\n"),
     // Mirror's blank dates and times, 2400 bit/s and ANSI come back blank.
     .appended =
         appended_line(mirror_line({"Alpha BBS", "404-555-1212", "9 E", "VT", "ALPHA.SC", "", "", "7", "", "", "Sysop Jane"}),
                       166) +
         appended_line(mirror_line({"Beta Board", "555-0100", "A", "WY", "", "", "", "", "", ""}), 166) +
         appended_line(mirror_line({"Gamma", "212-555-0199", "", "", "", "", "", "", "01:30:00", "12:00:"}), 166),
     // The records differ only where the switch says; there is no protocol in the record.
     .switch_cases = {{{"/b:1"}, {{50, "1200"}, {240 + 50, "1200"}, {480 + 50, "1200"}, {720 + 50, "1200"}}},
                      {{"/m:4"}, {{50, "4800"}, {240 + 50, "4800"}, {480 + 50, "2400"}}},
                      {{"/m:a"}, {{50, "9600"}, {240 + 50, "   5"}, {480 + 50, "2400"}}},
                      {{"/k"},
                       {{203, "11/02/9221:30:  "}, {240 + 203, "  /  /    :  :  "}, {480 + 203, "  /  /    :  :  "}}},
                      {{"/p:X"}, {{50, "9600"}, {240 + 50, "   5"}, {480 + 50, "2400"}}}},
     .long_lists = {{.entries = 1001,
                     .messages = imported("Mirror III 1.01",
                                          "  1000 entries in 1000 records for  DIALDIR.DAT, renamed to DIALDI1.DAT\n"
                                          "  1 entries in 2 records for DIALDIR.DAT\n"),
                     .sizes = {{"DIALDI1.DAT", 1000 * 240}, {"DIALDIR.DAT", 2 * 240}},
                     .bytes = {{"DIALDI1.DAT", 999 * 240,
                                overlay(mirror_blank, {{0, board(1000)}, {35, number(1000)}})},
                               {"DIALDIR.DAT", 0,
                                overlay(mirror_blank, {{0, board(1001)}, {35, number(1001)}}) + mirror_blank}}}}},
    {.type = 'A',
     .list = "|N30                           |#35                                |G5\n"
             "Night Owl BBS                  404-555-1212                        x\n"
             "The Dungeon                    555-0100\n"
             "Harbor Lights                  212-555-0199                        yes\n",
     .import_messages = imported("PC Anywhere III 3.11", "  3 entries in 4 records for DIALDIR.PRM\n"),
     // Any text in the G field is a yes.
     .files = {{"DIALDIR.PRM", "\x03\x80"s + pc_anywhere_record("Night Owl BBS", 'Y', "404-555-1212") +
                                   pc_anywhere_record("The Dungeon", 'N', "555-0100") +
                                   pc_anywhere_record("Harbor Lights", 'Y', "212-555-0199") +
                                   pc_anywhere_record("", 'N', "")}},
     .export_messages = exported("PC Anywhere III 3.11", "  3 entries out of 4 records appended.\n"),
     .appended = appended_line("Night Owl BBS                  404-555-1212                        Y", 72) +
                 appended_line("The Dungeon                    555-0100", 72) +
                 appended_line("Harbor Lights                  212-555-0199                        Y", 72),
     // A full file is finished at once, with no blank record, and keeps its name unless a further
     // entry needs a file.
     .long_lists = {{.entries = 255,
                     .messages = imported("PC Anywhere III 3.11", "  255 entries in 255 records for DIALDIR.PRM\n"),
                     .sizes = {{"DIALDIR.PRM", 2 + 255 * 76}},
                     .bytes = {{"DIALDIR.PRM", 0, "\xFF\x80"},
                               {"DIALDIR.PRM", 2 + 254 * 76, pc_anywhere_record(board(255), 'N', number(255))}}},
                    {.entries = 256,
                     .messages = imported("PC Anywhere III 3.11",
                                          "  255 entries in 255 records for  DIALDIR.PRM, renamed to DIALDI1.PRM\n"
                                          "  1 entries in 2 records for DIALDIR.PRM\n"),
                     .sizes = {{"DIALDI1.PRM", 2 + 255 * 76}, {"DIALDIR.PRM", 2 + 2 * 76}},
                     .bytes = {{"DIALDI1.PRM", 0, "\xFF\x80"},
                               {"DIALDI1.PRM", 2 + 254 * 76, pc_anywhere_record(board(255), 'N', number(255))},
                               {"DIALDIR.PRM", 0,
                                "\x01\x80"s + pc_anywhere_record(board(256), 'N', number(256)) +
                                    pc_anywhere_record("", 'N', "")}}}}},
    {.type = 'Y',
     .list = "My boards\n"
             "|N25                      |#29                           |W25\n"
             "Night Owl BBS             404-555-1212                   Sysop Jane\n"
             "a note, not an entry\n"
             "The Dungeon               555-0100\n"
             "Harbor Lights             212-555-0199                   Two lines\n",
     .import_messages = imported("Carbon Copy Plus 4.01", "  3 entries in 4 records for CC30.CFG\n"),
     .files = {{"CC30.CFG", carbon_copy_block + carbon_copy_record("Night Owl BBS", "404-555-1212", "Sysop Jane") +
                                carbon_copy_record("The Dungeon", "555-0100") +
                                carbon_copy_record("Harbor Lights", "212-555-0199", "Two lines") + zeros(72)}},
     .export_messages = exported("Carbon Copy Plus 4.01", "  3 entries out of 4 records appended.\n"),
     .appended = appended_line("Night Owl BBS             404-555-1212                   Sysop Jane", 82) +
                 appended_line("The Dungeon               555-0100", 82) +
                 appended_line("Harbor Lights             212-555-0199                   Two lines", 82),
     // A full file has no closing record: its last record is the hundredth entry.
     .long_lists = {{.entries = 101,
                     .messages = imported("Carbon Copy Plus 4.01",
                                          "  100 entries in 100 records for  CC30.CFG, renamed to CC31.CFG\n"
                                          "  1 entries in 2 records for CC30.CFG\n"),
                     .sizes = {{"CC30.CFG", 3008 + 2 * 72}, {"CC31.CFG", 3008 + 100 * 72}},
                     .bytes = {{"CC31.CFG", 3008 + 99 * 72, carbon_copy_record(board(100), number(100))},
                               {"CC30.CFG", 0,
                                carbon_copy_block + carbon_copy_record(board(101), number(101)) + zeros(72)}}}}},
    {.type = 'D',
     .list = "Adial boards\n" + adial_format + "\n" +
             adial_line("Night Owl BBS", "11/02/92", "HST", "404-555-1212", "OWL.SCR", "Jane") + "\n" +
             adial_line("The Dungeon", "", "V32", "555-0100", "", "") + "\na note, not an entry\n" +
             adial_line("Harbor Lights", "01/15/93", "", "212-555-0199", "", "Two lines") + "\n",
     .import_switches = {"/k"},
     .import_messages = imported("Adial 2.0", "  3 entries in 4 records for BBS.DAT\n"),
     .files = {{"BBS.DAT", adial_file("11/02", "01/15")}},
     .export_messages = exported("Adial 2.0", "  3 entries out of 4 records appended.\n"),
     .appended = appended_line(adial_line("Night Owl BBS", "11/02", "HST", "404-555-1212", "OWL.SCR", "Jane"), 84) +
                 // The blank date, Adial's own for a board without one, comes back blank.
                 appended_line(adial_line("The Dungeon", "", "V32", "555-0100", "", ""), 84) +
                 appended_line(adial_line("Harbor Lights", "01/15", "", "212-555-0199", "", "Two lines"), 84),
     .switch_cases = {{{"/i"}, {{0, adial_file("  /  ", "  /  ")}}}},
     // 999 entries fill a file, which has no closing record, and it keeps its name; the thousandth
     // goes into a further file, the full one moved aside.
     .long_lists = {{.entries = 999,
                     .messages = imported("Adial 2.0", "  999 entries in 999 records for BBS.DAT\n"),
                     .sizes = {{"BBS.DAT", 3 + 999 * 74}},
                     .bytes = {{"BBS.DAT", 0, "999"},
                               {"BBS.DAT", 3 + 998 * 74, adial_record(board(999), "  /  ", "", number(999), "", "")}}},
                    {.entries = 1000,
                     .messages = imported("Adial 2.0",
                                          "  999 entries in 999 records for  BBS.DAT, renamed to BB1.DAT\n"
                                          "  1 entries in 2 records for BBS.DAT\n"),
                     .sizes = {{"BB1.DAT", 3 + 999 * 74}, {"BBS.DAT", 3 + 2 * 74}},
                     .bytes = {{"BB1.DAT", 0, "999"},
                               {"BB1.DAT", 3 + 998 * 74, adial_record(board(999), "  /  ", "", number(999), "", "")},
                               {"BBS.DAT", 0,
                                "001" + adial_record(board(1000), "  /  ", "", number(1000), "", "") + adial_blank}}}}},
    {.type = 'F',
     .list = "Commo boards\n" + commo_format + "\n" +
             commo_line("Night Owl BBS", "404-555-1212", "Jane", "OWL.SCR", "11/02/92") + "\na note, not an entry\n" +
             commo_line("The Dungeon", "555-0100", "", "", "") + "\n" +
             commo_line("Harbor Lights", "212-555-0199", "Bob", "HL", "01/15/93") + "\n",
     .import_switches = {"/k"},
     .import_messages = imported("Commo 5.0", "  3 entries in 4 records for COMMO.FON\n"),
     .files = {{"COMMO.FON", commo_file("11/02/92", "01/15/93")}},
     .export_messages = exported("Commo 5.0", "  3 entries out of 4 records appended.\n"),
     .appended = appended_line(commo_line("Night Owl BBS", "404-555-1212", "Jane", "OWL", "11/02/92"), 68) +
                 appended_line(commo_line("The Dungeon", "555-0100", "", "", ""), 68) +
                 appended_line(commo_line("Harbor Lights", "212-555-0199", "Bob", "HL", "01/15/93"), 68),
     .switch_cases = {{{"/i"}, {{0, commo_file("", "")}}}},
     .long_lists = {{.entries = 10000,
                     .messages = imported("Commo 5.0",
                                          "  9999 entries in 9999 records for  COMMO.FON, renamed to COMM1.FON\n"
                                          "  1 entries in 2 records for COMMO.FON\n"),
                     .sizes = {{"COMM1.FON", 9999 * 82}, {"COMMO.FON", 2 * 82}},
                     .bytes = {{"COMM1.FON", 9998 * 82, commo_record(board(9999), number(9999))},
                               {"COMMO.FON", 0, commo_record(board(10000), number(10000)) + commo_blank}}}}},
    {.type = 'U',
     .list = "|N22                   |#15            |P4  |E8      |F12         |W16             |C5\n"
             "Night Owl BBS          404-555-1212    9 EK VT       NIGHT.SCR    Sysop Jane       123\n"
             "The Dungeon            555-0100        2\n"
             "Harbor Lights          212-555-0199    1  Y TTY      HARBOR.SCR   Sixteen chars ok 12345\n",
     .import_messages = imported("Unicom 3.0", "  3 entries in 4 records for UNICOM.DIR\n"),
     // Names replace their whole field; the closing record is blank.
     .files = {{"UNICOM.DIR", overlay(unicom_blank, {{0, "Night Owl BBS"},
                                                     {26, "404-555-1212"},
                                                     {45, " 9600"},
                                                     {52, "E 7"},
                                                     {59, "NIGHT.SCR"},
                                                     {97, "Sysop Jane"},
                                                     {114, "VT102   "},
                                                     {123, "kermit"},
                                                     {153, "123"}}) +
                                  overlay(unicom_blank, {{0, "The Dungeon"}, {30, "555-0100"}}) +
                                  overlay(unicom_blank, {{0, "Harbor Lights"},
                                                         {26, "212-555-0199"},
                                                         {45, " 1200"},
                                                         {59, "HARBOR.SCR"},
                                                         {97, "Sixteen chars ok"},
                                                         {114, "TTY     "},
                                                         {123, "ymodembat"},
                                                         {153, "12345"}}) +
                                  unicom_blank}},
     .export_messages = exported("Unicom 3.0", "  3 entries out of 4 records appended.\n"),
     .appended =
         appended_line("Night Owl BBS          404-555-1212    9 EK VT102    NIGHT.SCR    Sysop Jane       123", 88) +
         // Unicom's own values for a board without them come back blank.
         appended_line("The Dungeon            555-0100", 88) +
         appended_line("Harbor Lights          212-555-0199    1  Y TTY      HARBOR.SCR   Sixteen chars ok 12345", 88),
     // /b: sets every record's speed, /p: the protocol of the records whose P field names none.
     .switch_cases = {{{"/b:B", "/p:Y"},
                       {{45, "38400"},
                        {123, "kermit   "},
                        {172 + 45, "38400"},
                        {172 + 123, "ymodembat"},
                        {2 * 172 + 45, "38400"},
                        {2 * 172 + 123, "ymodembat"},
                        {3 * 172 + 45, "38400"},
                        {3 * 172 + 123, "ymodembat"}}}},
     .long_lists = {{.entries = 1000,
                     .messages = imported("Unicom 3.0",
                                          "  999 entries in 999 records for  UNICOM.DIR, renamed to UNICO1.DIR\n"
                                          "  1 entries in 2 records for UNICOM.DIR\n"),
                     .sizes = {{"UNICO1.DIR", 999 * 172}, {"UNICOM.DIR", 2 * 172}},
                     .bytes = {{"UNICO1.DIR", 998 * 172, unicom_board(999)},
                               {"UNICOM.DIR", 0, unicom_board(1000) + unicom_blank}}}}},
    {.type = 'L',
     .list =
         "Ultiterm boards\n" + ultiterm_format + "\n" +
         ultiterm_line("Night Owl BBS", "404-555-1212", "Sysop Jane", "9 EK", "VT102", "OWL.SCR", "11/02/92", "12") +
         "\na note, not an entry\n" + ultiterm_line("The Dungeon", "555-0100", "", "B", "", "", "", "") + "\n" +
         ultiterm_line("Harbor Lights", "212-555-0199", "", "1  X", "TTY", "", "01/15/93", "3") + "\n",
     .import_switches = {"/k"},
     .import_messages = imported("Ultiterm 2.0", "  3 entries in 200 records for ULTITERM.NUM\n"),
     .files = {{"ULTITERM.NUM", ultiterm_file("11/02/92", "01/15/93")}},
     .export_messages = exported("Ultiterm 2.0", "  3 entries out of 200 records appended.\n"),
     .appended =
         appended_line(ultiterm_line("Night Owl BBS", "404-555-1212", "Sysop Jane", "9 EK", "VT", "OWL.SCR", "11/02/92",
                                     "    12"),
                       107) +
         // Protocol Z, ANSI and no calls, Ultiterm's own for a board without them, come back blank.
         appended_line(ultiterm_line("The Dungeon", "555-0100", "", "B", "", "", "", ""), 107) +
         appended_line(ultiterm_line("Harbor Lights", "212-555-0199", "", "1  X", "TT", "", "01/15/93", "     3"), 107),
     // /i leaves the dates out. The others: the speed and protocol of the second entry, which names
     // neither; the blank records take /p: too.
     .switch_cases =
         {{{"/i"}, {{0, ultiterm_file("", "")}}},
          {{"/b:3"}, {{71, "\x2C\x01"}, {95, "K"}, {130 + 71, "\x2C\x01"}, {130 + 95, "Z"}, {3 * 130 + 95, "Z"}}},
          {{"/m:9"}, {{71, "\x80\x25"}, {95, "K"}, {130 + 71, "\x80\x25"}, {130 + 95, "Z"}, {3 * 130 + 95, "Z"}}},
          {{"/m:c"}, {{71, "\x80\x25"}, {95, "K"}, {130 + 71, "\x00\x96"s}, {130 + 95, "Z"}, {3 * 130 + 95, "Z"}}},
          {{"/p:Y"}, {{71, "\x80\x25"}, {95, "K"}, {130 + 71, "\x00\x96"s}, {130 + 95, "Y"}, {3 * 130 + 95, "Y"}}}},
     .long_lists = {{.entries = 201,
                     .messages = imported("Ultiterm 2.0",
                                          "  200 entries in 200 records for  ULTITERM.NUM, renamed to ULTITER1.NUM\n"
                                          "  1 entries in 200 records for ULTITERM.NUM\n"),
                     .sizes = {{"ULTITER1.NUM", 26000}, {"ULTITERM.NUM", 26000}},
                     .bytes = {{"ULTITER1.NUM", 199 * 130, ultiterm_board(200)},
                               {"ULTITERM.NUM", 0, ultiterm_board(201) + times(199, ultiterm_blank)}}}}},
    {.type = 'E',
     .list = "Pilot boards\n" + pilot_format + "\n" +
             pilot_line("Night Owl BBS", "404-555-1212", "OWL.SCR", "7", "9E") + "\na note, not an entry\n" +
             pilot_line("The Dungeon", "555-0100", "", "", "A") + "\n" +
             pilot_line("Harbor Lights", "212-555-0199", "HL", "3", "1") + "\n",
     .import_messages = imported("Pilot 2.0", "  3 entries in 4 records for PILOT.DAT\n"),
     // The header counts the records and one more. The codes: @, speed, parity, data bits.
     .files = {{"PILOT.DAT", "\x05\x00"s +
                                 pilot_record("Night Owl BBS", "404-555-1212", "OWL.SCR", "\x07\0\x07\0\x02\0\0\0"s) +
                                 pilot_record("The Dungeon", "555-0100", "", "\0\0\x08\0"s) +
                                 pilot_record("Harbor Lights", "212-555-0199", "HL", "\x03\0\x04\0"s) + pilot_blank}},
     .export_messages = exported("Pilot 2.0", "  3 entries out of 4 records appended.\n"),
     .appended = appended_line(pilot_line("Night Owl BBS", "404-555-1212", "OWL.SCR", "7", "9 E"), 57) +
                 // Pilot's blank "0" comes back blank.
                 appended_line(pilot_line("The Dungeon", "555-0100", "", "", "a"), 57) +
                 appended_line(pilot_line("Harbor Lights", "212-555-0199", "HL", "3", "1"), 57),
     // The speed, parity and data-bits codes of each entry.
     .switch_cases =
         {{{"/b:1"},
           {{2 + 43, "\x04\0\x02\0\0\0"s}, {2 + 55 + 43, "\x04\0\0\0\x01\0"s}, {2 + 110 + 43, "\x04\0\0\0\x01\0"s}}},
          {{"/m:4"},
           {{2 + 43, "\x06\0\x02\0\0\0"s}, {2 + 55 + 43, "\x06\0\0\0\x01\0"s}, {2 + 110 + 43, "\x04\0\0\0\x01\0"s}}},
          {{"/p:X"},
           {{2 + 43, "\x07\0\x02\0\0\0"s}, {2 + 55 + 43, "\x08\0\0\0\x01\0"s}, {2 + 110 + 43, "\x04\0\0\0\x01\0"s}}}},
     // 108 entries fill a file, its header 109 and no closing record; it exports every entry.
     .long_lists = {{.entries = 109,
                     .messages = imported("Pilot 2.0",
                                          "  108 entries in 108 records for  PILOT.DAT, renamed to PILO1.DAT\n"
                                          "  1 entries in 2 records for PILOT.DAT\n"),
                     .sizes = {{"PILO1.DAT", 2 + 108 * 55}, {"PILOT.DAT", 2 + 2 * 55}},
                     .bytes = {{"PILO1.DAT", 0, "\x6D\x00"s},
                               {"PILO1.DAT", 2 + 107 * 55, pilot_record(board(108), number(108))},
                               {"PILOT.DAT", 0, "\x03\x00"s + pilot_record(board(109), number(109)) + pilot_blank}},
                     .export_as = "/x:PILO1",
                     .export_messages = exported("Pilot 2.0", "  108 entries out of 108 records appended.\n")}}},
    {.type = 'S',
     .list = "Boards\n" + syncterm_format + "\n" +
             syncterm_line("Cypress Creek", "770-555-0142", "9 EZ", "AN", "12", "Nights") + "\n" +
             syncterm_line("Dragon Keep", "ssh://dragon.example.org", "", "xterm", "", "Door games") +
             "\na note, not an entry\n" + syncterm_line("Harbor", "bbs.example.net:2323") + "\n",
     .import_messages = imported("SyncTERM list", "  3 entries in 3 records for syncterm.lst\n"),
     // A number as it is dialed; an address as it stands, the port its service's unless given.
     .files = {{"syncterm.lst",
                "[Cypress Creek]\n" + key("Address", "770-555-0142") + key("ConnectionType", "Modem") +
                    key("BPSRate", "9600") + key("DataBits", "7") + key("Parity", "Even") +
                    key("TerminalType", "ansi-bbs") + key("TotalCalls", "12") + key("Comment", "Nights") +
                    "\n[Dragon Keep]\n" + key("Address", "dragon.example.org") + key("ConnectionType", "SSH") +
                    key("Port", "22") + key("TerminalType", "xterm") + key("Comment", "Door games") + "\n[Harbor]\n" +
                    key("Address", "bbs.example.net") + key("ConnectionType", "Telnet") + key("Port", "2323")}},
     .export_messages = exported("SyncTERM list", "  3 entries out of 3 records appended.\n"),
     .appended =
         appended_line(syncterm_line("Cypress Creek", "770-555-0142", "9 E", "ansi-bbs", "   12", "Nights"), 93) +
         appended_line(syncterm_line("Dragon Keep", "ssh://dragon.example.org", "", "xterm", "", "Door games"), 93) +
         appended_line(syncterm_line("Harbor", "bbs.example.net:2323"), 93)},
    {.type = 'X',
     .list = "Boards\n" + etherterm_format + "\n" + etherterm_line("Cypress Creek", "cypress.example.org", "AN") + "\n" +
             etherterm_line("Dragon Keep", "ssh://dragon.example.org", "xterm", "guest", "secret") +
             "\na note, not an entry\n" + etherterm_line("Peachtree", "404-555-0107") + "\n" +
             etherterm_line("Harbor", "bbs.example.net:2323") + "\n",
     // EtherTerm dials no modem.
     .import_messages = imported("EtherTerm directory",
                                 " Only a WARNING : Dial-up board, which EtherTerm directory does not dial, entry left out : "
                                 "[Peachtree] 404-555-0107\n"
                                 "  3 entries in 3 records for dialdirectory.xml\n"
                                 "  1 entries left out: Dial-up boards, which EtherTerm directory does not dial.\n"),
     .files = {{"dialdirectory.xml",
                "<?xml version=\"1.0\" ?>\n<EtherTerm>\n    <Phonebook version=\"1.1\">\n" +
                    etherterm_board("Cypress Creek", "cypress.example.org", "23", "TELNET") +
                    etherterm_board("Dragon Keep", "dragon.example.org", "22", "SSH", "xterm", "guest", "secret") +
                    etherterm_board("Harbor", "bbs.example.net", "2323", "TELNET") + "    </Phonebook>\n</EtherTerm>\n"}},
     .export_messages = exported("EtherTerm directory", "  3 entries out of 3 records appended.\n"),
     .appended = appended_line(etherterm_line("Cypress Creek", "cypress.example.org", "ANSI"), 79) +
                 appended_line(etherterm_line("Dragon Keep", "ssh://dragon.example.org", "xterm", "guest", "secret"), 79) +
                 appended_line(etherterm_line("Harbor", "bbs.example.net:2323", "ANSI"), 79)},
    {.type = 'V',
     .list = "Boards\n" + guide_format + "\n" + guide_line("Cypress Creek", "cypress.example.org") + "\n" +
             guide_line("Dragon Keep", "ssh://dragon.example.org:2222") + "\n" +
             guide_line("Dragon Keep", "404-555-0107") + "\na note, not an entry\n" +
             guide_line("Iron Horse", "rlogin://ironhorse.example.org") + "\n",
     // The Guide has no column for RLogin; a board's SSH and dial-up entries share its row, bbsPort 0
     // for no telnet.
     .import_messages = imported("Telnet BBS Guide",
                                 " Only a WARNING : RLogin board, which Telnet BBS Guide does not dial, entry left out : "
                                 "[Iron Horse] rlogin://ironhorse.example.org\n"
                                 "  3 entries in 3 records for bbslist.csv\n"
                                 "  1 entries left out: RLogin boards, which Telnet BBS Guide does not dial.\n"),
     .files = {{"bbslist.csv", std::string(guide_header) + "Cypress Creek,,,cypress.example.org,23,,,\"\",,\"\"\n" +
                                   "Dragon Keep,,,dragon.example.org,0,2222,,\"\",404-555-0107,\"\"\n"}},
     .export_messages = exported("Telnet BBS Guide", "  3 entries out of 3 records appended.\n"),
     .appended = appended_line(guide_line("Cypress Creek", "cypress.example.org"), 72) +
                 appended_line(guide_line("Dragon Keep", "ssh://dragon.example.org:2222"), 72) +
                 appended_line(guide_line("Dragon Keep", "404-555-0107"), 72)},
};

// ---- The runs ----

const ProgramCase* case_of(char type) {
    const auto c =
        std::find_if(std::begin(cases), std::end(cases), [&](const ProgramCase& c) { return c.type == type; });
    return c == std::end(cases) ? nullptr : &*c;
}

TEST(ProgramTable, EveryEntryNamesARowOnce) {
    const auto rows = dir_formats();
    for (const ProgramCase& c : cases) {
        EXPECT_EQ(
            std::count_if(rows.begin(), rows.end(), [&](const DirFormat& row) { return row.type_code == c.type; }), 1)
            << c.type;
        EXPECT_EQ(case_of(c.type), &c) << c.type << " has two entries";
    }
}

// The type code as the user gives it: an import in lower case, an export in upper case.
std::vector<std::string> args_of(char type, bool lower, std::initializer_list<std::vector<std::string>> parts) {
    const char code = lower ? char(std::tolower(static_cast<unsigned char>(type))) : type;
    std::vector<std::string> args{"LIST.TXT", std::string("/o:") + code};
    for (const auto& part : parts) args.insert(args.end(), part.begin(), part.end());
    return args;
}

Result run(const ProgramCase& c, const ScratchDir& dir, const std::vector<std::string>& args) {
    return c.run_date ? run_in_process(dir, args, *c.run_date) : run_ringup(dir, args);
}

// Equal bytes, or the first offset where they differ and the bytes around it.
void expect_bytes(std::string_view what, const std::string& actual, const std::string& expected) {
    if (actual == expected) return;
    const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const std::size_t at = std::size_t(diff.first - actual.begin());
    const std::size_t from = at < 16 ? 0 : at - 16;
    ADD_FAILURE() << what << ": " << actual.size() << " bytes, " << expected.size() << " expected; first difference at "
                  << at << "\n  actual:   " << testing::PrintToString(actual.substr(from, 48))
                  << "\n  expected: " << testing::PrintToString(expected.substr(from, 48));
}

std::map<std::string, std::uintmax_t> listing_of(const std::string& list, const std::vector<File>& files) {
    std::map<std::string, std::uintmax_t> out{{"LIST.TXT", list.size()}};
    for (const File& f : files) out[f.name] = f.bytes.size();
    return out;
}

void expect_at(const ScratchDir& dir, const std::vector<At>& expected) {
    for (const At& a : expected) {
        const std::string file = dir.read(a.file);
        expect_bytes(a.file + " at " + std::to_string(a.offset),
                     file.substr(std::min(a.offset, file.size()), a.bytes.size()), a.bytes);
    }
}

class EveryType : public testing::TestWithParam<DirFormat> {
protected:
    // The row's entry: a row without one fails each of these tests.
    const ProgramCase* entry() const {
        const ProgramCase* c = case_of(GetParam().type_code);
        EXPECT_NE(c, nullptr) << "type " << GetParam().type_code << " has no entry in the table of this test: add one";
        return c;
    }
};

TEST_P(EveryType, ListImportedAndExportedBack) {
    const ProgramCase* c = entry();
    if (!c) return;
    ScratchDir dir;
    dir.write("LIST.TXT", c->list);
    Result r = run(*c, dir, args_of(c->type, true, {c->import_switches}));
    EXPECT_EQ(r.err, banner() + c->import_messages);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.listing(), listing_of(c->list, c->files));
    for (const File& f : c->files) expect_bytes(f.name, dir.read(f.name), f.bytes);

    r = run(*c, dir, args_of(c->type, false, {{"/x"}, c->export_switches}));
    EXPECT_EQ(r.err, banner() + c->export_messages);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("LIST.TXT"), c->list + c->appended);
    // The export reads the directory and changes nothing of it.
    EXPECT_EQ(dir.listing(), listing_of(c->list + c->appended, c->files));
    for (const File& f : c->files) expect_bytes(f.name + " after the export", dir.read(f.name), f.bytes);
}

TEST_P(EveryType, SwitchesShapeTheRecords) {
    const ProgramCase* c = entry();
    if (!c) return;
    for (const SwitchCase& s : c->switch_cases) {
        SCOPED_TRACE(s.switches.front());
        ScratchDir dir;
        dir.write("LIST.TXT", c->list);
        const Result r = run(*c, dir, args_of(c->type, true, {s.switches}));
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string file = dir.read(c->files.front().name);
        // The switches change bytes, never the size of the file.
        EXPECT_EQ(file.size(), c->files.front().bytes.size());
        for (const auto& [offset, bytes] : s.bytes)
            expect_bytes("at " + std::to_string(offset), file.substr(std::min(offset, file.size()), bytes.size()),
                         bytes);
    }
}

// Long lists: the filler records up to a page, the entry limit and the file after it.
TEST_P(EveryType, LongListsFillTheirFilesAndGoOnInTheNext) {
    const ProgramCase* c = entry();
    if (!c) return;
    for (const LongList& l : c->long_lists) {
        SCOPED_TRACE(std::to_string(l.entries) + " entries");
        ScratchDir dir;
        const std::string list = numbered_list(l.entries);
        dir.write("LIST.TXT", list);
        for (const File& f : l.before) dir.write(f.name, f.bytes);
        Result r = run(*c, dir, args_of(c->type, true, {}));
        EXPECT_EQ(r.err, banner() + l.messages);
        EXPECT_EQ(r.status, 0);
        std::map<std::string, std::uintmax_t> sizes = l.sizes;
        sizes["LIST.TXT"] = list.size();
        EXPECT_EQ(dir.listing(), sizes);
        expect_at(dir, l.bytes);
        if (!l.export_as.empty()) {
            r = run(*c, dir, args_of(c->type, false, {{l.export_as}}));
            EXPECT_EQ(r.err, banner() + l.export_messages);
            EXPECT_EQ(r.status, 0);
        }
    }
}

// A list of the number alone: the other fields keep their blank values, export gives back the number.
TEST_P(EveryType, ListWithTheNumberAlone) {
    const ProgramCase* c = entry();
    if (!c || !c->number_alone) return;
    ScratchDir dir;
    dir.write("LIST.TXT", number_alone_list);
    Result r = run(*c, dir, args_of(c->type, true, {{"/k"}}));
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& [name, size] : dir.listing()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"LIST.TXT", c->files.front().name}));
    expect_at(dir, c->number_alone->bytes);
    r = run(*c, dir, args_of(c->type, false, {{"/x"}}));
    EXPECT_EQ(r.err, banner() + c->number_alone->export_messages);
    EXPECT_EQ(dir.read("LIST.TXT"), std::string(number_alone_list) + c->number_alone->appended);
}

// The product name, its letters and digits: a name for each type's line in the report.
std::string type_name(const testing::TestParamInfo<DirFormat>& info) {
    std::string name;
    for (const char ch : info.param.product_name)
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
    return name;
}

// The rows themselves, copied out of the table's references.
std::vector<DirFormat> every_row() { return {dir_formats().begin(), dir_formats().end()}; }

INSTANTIATE_TEST_SUITE_P(Program, EveryType, testing::ValuesIn(every_row()), type_name);

}  // namespace
}  // namespace ringup::test

namespace ringup {
// A row in the report by its type code, not its bytes.
static void PrintTo(const DirFormat& row, std::ostream* os) { *os << "type " << row.type_code; }
}  // namespace ringup
