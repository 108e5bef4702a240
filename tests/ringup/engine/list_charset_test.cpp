// A UTF-8 list through every directory type: code page 437 in the files, the same characters back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/dir_formats.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

// Every field at a multiple of 8 columns, so that tabs can lay a line out as well as blanks.
const std::string heading =
    "Boards with names of today\n"
    "|N23                    |#15            |P4     |F8     |I20\n";

// The list as an editor today writes it: UTF-8, one line laid out with tabs.
const std::string utf8_list = heading +
    "Café Bleu               b1.example.org  9 EZ    CAFE    Crème brûlée\n"
    "Müller Mailbox          b2.example.org  2  X    MUL     Grüße\n"
    "Åsa Online              b3.example.org  1 EZ\n"
    "Tab Board\t\tb4.example.org\t9 EZ\tTAB\n";

// The same list saved as code page 437 bytes, and again with the tabs as blanks.
const std::string cp437_list = heading +
    "Caf\x82 Bleu               b1.example.org  9 EZ    CAFE    Cr\x8Ame br\x96l\x82""e\n"
    "M\x81ller Mailbox          b2.example.org  2  X    MUL     Gr\x81\xE1""e\n"
    "\x8Fsa Online              b3.example.org  1 EZ\n"
    "Tab Board\t\tb4.example.org\t9 EZ\tTAB\n";
const std::string cp437_blank_list = heading +
    "Caf\x82 Bleu               b1.example.org  9 EZ    CAFE    Cr\x8Ame br\x96l\x82""e\n"
    "M\x81ller Mailbox          b2.example.org  2  X    MUL     Gr\x81\xE1""e\n"
    "\x8Fsa Online              b3.example.org  1 EZ\n"
    "Tab Board               b4.example.org  9 EZ    TAB\n";

struct Made {
    Result result;
    std::string directory, secondary;
};

Made import(const DirFormat& row, const std::string& list, std::vector<std::string> switches = {}) {
    ScratchDir dir;
    dir.write("LIST.TXT", list);
    std::vector<std::string> args{"LIST.TXT", std::string("/o:") + row.type_code};
    args.insert(args.end(), switches.begin(), switches.end());
    Made m{run_in_process(dir, args), dir.read(row.file_name), ""};
    if (!row.secondary_name.empty() && dir.has(row.secondary_name)) m.secondary = dir.read(row.secondary_name);
    return m;
}

std::string export_into(const DirFormat& row, const Made& made, std::vector<std::string> switches = {}) {
    ScratchDir dir;
    dir.write("LIST.TXT", heading);
    dir.write(row.file_name, made.directory);
    if (!row.secondary_name.empty()) dir.write(row.secondary_name, made.secondary);
    std::vector<std::string> args{"LIST.TXT", std::string("/o:") + row.type_code, "/x"};
    args.insert(args.end(), switches.begin(), switches.end());
    const Result r = run_in_process(dir, args);
    EXPECT_EQ(r.status, 0) << r.err;
    return dir.read("LIST.TXT").substr(heading.size());
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

TEST(ListCharset, EveryTypeTakesCodePage437AndGivesTheCharactersBack) {
    for (const DirFormat& row : dir_formats()) {
        SCOPED_TRACE(testing::Message() << "type " << row.type_code);
        const bool records = row.export_text == nullptr;  // a type of records, not a text type
        const Made from_utf8 = import(row, utf8_list);
        ASSERT_EQ(from_utf8.result.status, 0) << from_utf8.result.err;
        EXPECT_FALSE(contains(from_utf8.result.err, "WARNING"));

        // The code page 437 lists take today's road: the same bytes at the same offsets. A text type
        // of today (the SyncTERM list) is a file of the list's side: it keeps the list's character set.
        for (const std::string* list : {&cp437_list, &cp437_blank_list}) {
            const Made from_cp437 = import(row, *list);
            if (records) {
                EXPECT_EQ(from_cp437.directory, from_utf8.directory);
            } else {
                EXPECT_TRUE(contains(from_cp437.directory, "Caf\x82"));
                EXPECT_TRUE(contains(from_cp437.directory, "M\x81ller"));
            }
            EXPECT_EQ(from_cp437.secondary, from_utf8.secondary);
            EXPECT_EQ(from_cp437.result.err, from_utf8.result.err);
        }
        const std::string_view cafe = records ? "Caf\x82" : "Café";
        EXPECT_TRUE(contains(from_utf8.directory, cafe));
        EXPECT_TRUE(contains(from_utf8.directory, records ? "M\x81ller" : "Müller"));
        EXPECT_TRUE(contains(from_utf8.directory, records ? "\x8Fsa" : "Åsa"));
        EXPECT_TRUE(contains(from_utf8.directory, "Tab Board"));
        if (records) {
            EXPECT_FALSE(contains(from_utf8.directory, "\xC3\xA9"));  // no UTF-8 é in the file
        }

        const std::string back = export_into(row, from_utf8);
        EXPECT_TRUE(contains(back, "Café"));
        EXPECT_TRUE(contains(back, "Müller"));
        EXPECT_TRUE(contains(back, "Åsa"));
        EXPECT_TRUE(contains(back, "Tab Board"));
        const std::string bytes = export_into(row, from_utf8, {"/u:437"});
        EXPECT_TRUE(contains(bytes, "Caf\x82"));
        EXPECT_TRUE(contains(bytes, "\x8Fsa"));
        // Columns stay columns: the line in UTF-8 is the line in code page 437, character for character.
        std::string as_cp437 = back;
        for (const auto& [utf8, byte] : {std::pair{"é", "\x82"}, {"ü", "\x81"}, {"Å", "\x8F"}, {"è", "\x8A"},
                                         {"û", "\x96"}, {"ß", "\xE1"}, {"·", "\xFA"}})
            for (std::size_t at; (at = as_cp437.find(utf8)) != std::string::npos;) as_cp437.replace(at, std::string(utf8).size(), byte);
        EXPECT_EQ(as_cp437, bytes);
    }
}

TEST(ListCharset, TheMemoFileHoldsCodePage437) {
    const DirFormat& telemate = dir_formats()[std::size_t(row_for_type_code('M'))];
    const Made made = import(telemate, utf8_list);
    EXPECT_TRUE(contains(made.secondary, "1:Cr\x8Ame br\x96l\x82""e"));
    EXPECT_TRUE(contains(made.secondary, "2:Gr\x81\xE1""e"));
    EXPECT_TRUE(contains(export_into(telemate, made), "Crème brûlée"));
    // A memo file an editor saved in UTF-8 is read as UTF-8.
    Made edited = made;
    edited.secondary = "1:Caf\xC3\xA9 au lait\r\n";
    EXPECT_TRUE(contains(export_into(telemate, edited), "Café au lait"));
}

TEST(ListCharset, CharactersTheCodePageLacksAreCountedOnce) {
    const DirFormat& telix = dir_formats()[std::size_t(row_for_type_code('T'))];
    const std::string list = heading +
        "Caf€ 日本               b1.example.org  9 EZ\n"
        "Plain                   b2.example.org  9 EZ    X       comment 日本\n"
        "Not an entry 日本\n";
    const Made made = import(telix, list);
    EXPECT_EQ(made.result.status, 0);
    EXPECT_TRUE(contains(made.result.err, "records for TELIX.FON\n"
                                          " Only a WARNING : 5 characters not in code page 437 were written as ?.\n"
                                          " Normal completion.\n"))
        << made.result.err;
    EXPECT_TRUE(contains(made.directory, "Caf? ? ?"));

    const Made one = import(telix, heading + "Caf€                    b1.example.org  9 EZ\n");
    EXPECT_TRUE(contains(one.result.err, " Only a WARNING : 1 character not in code page 437 was written as ?.\n"));
}

TEST(ListCharset, SwitchChoosesTheCharacterSet) {
    const DirFormat& telix = dir_formats()[std::size_t(row_for_type_code('T'))];
    // Read as bytes, the two bytes of é are two columns and the number moves one to the right, out of
    // its column: of the four lines only the one without such a character is an entry.
    const Made bytes = import(telix, utf8_list, {"/u:437"});
    EXPECT_TRUE(contains(bytes.result.err, "  1 entries in ")) << bytes.result.err;
    // Forced to UTF-8, a byte that is no UTF-8 is still read as code page 437.
    const Made forced = import(telix, cp437_list, {"/U:8"});
    EXPECT_EQ(forced.directory, import(telix, cp437_list).directory);

    ScratchDir dir;
    dir.write("LIST.TXT", utf8_list);
    for (const char* arg : {"/u:7", "/u:", "/u:utf8"}) {
        const Result r = run_in_process(dir, {"LIST.TXT", "/o:T", arg});
        EXPECT_EQ(r.err, banner() + help() + " ERROR : Invalid Character Set in parm " + arg + "\n");
    }
    const Result r = run_in_process(dir, {"LIST.TXT", "/o:T", "/u"});
    EXPECT_EQ(r.err, banner() + help() + " ERROR : Can't find Character Set separator in /u\n");
}


// An export decides the list's character set from the whole list, even when only a line far below
// the format line tells, and only once a line to append needs it.
TEST(ListCharset, AnExportLooksAtTheWholeListWhenALineNeedsIt) {
    const DirFormat& telix = dir_formats()[std::size_t(row_for_type_code('T'))];
    const Made made = import(telix, utf8_list);
    for (const auto& [tail, cafe] : {std::pair<std::string, std::string>{"Old board M\x81ller\n", "Caf\x82"},
                                     {"Old board Müller\n", "Café"},
                                     {"Plain old board\n", "Café"}}) {
        SCOPED_TRACE(cafe);
        ScratchDir dir;
        dir.write("LIST.TXT", heading + std::string(200'000, '\n') + tail);
        dir.write(telix.file_name, made.directory);
        const Result r = run_in_process(dir, {"LIST.TXT", "/o:T", "/x"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(dir.read("LIST.TXT").substr(heading.size() + 200'000 + tail.size()), cafe));
    }
}

}  // namespace
}  // namespace ringup::test
