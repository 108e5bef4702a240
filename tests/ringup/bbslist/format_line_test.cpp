// The format line: which column and length each field letter gets, the errors, and the filter mask.
#include "bbslist/format_line.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bbslist/bbs_list.hpp"
#include "platform/run_error.hpp"
#include "support/scratch.hpp"

namespace ringup {
namespace {

struct Expected {
    char letter;
    int column, length;
};

// Every letter not listed must stay absent.
void expect_map(const FieldMap& map, const std::vector<Expected>& expected) {
    for (const char letter : field_letters) {
        FieldSpec want;
        for (const Expected& e : expected)
            if (e.letter == letter) want = {e.column, e.length};
        SCOPED_TRACE(testing::Message() << "letter " << letter);
        EXPECT_EQ(map[letter].column, want.column);
        EXPECT_EQ(map[letter].length, want.length);
    }
}

TEST(ScanFormatLine, ColumnsLengthsAndLineExtent) {
    const struct {
        std::string_view line;
        std::vector<Expected> fields;
        int line_extent;
    } cases[] = {
        {"|N25 |#12 |P4", {{'N', 0, 25}, {'#', 5, 12}, {'P', 10, 4}}, 13},
        {"|n25", {{'N', 0, 25}}, 24},
        {"  Name  |N20 |#14", {{'N', 8, 20}, {'#', 13, 14}}, 26},
        // The bar right after the digits is passed over: # is not read.
        {"|N30|#14", {{'N', 0, 30}}, 29},
        // Chained specifiers share the column of their key.
        {"|N30W20 |#12", {{'N', 0, 30}, {'W', 0, 20}, {'#', 8, 12}}, 19},
        {"|N30W20C5 |#3", {{'N', 0, 30}, {'W', 0, 20}, {'C', 0, 5}, {'#', 10, 3}}, 12},
        {"|#12 |p4e2i40", {{'#', 0, 12}, {'P', 5, 4}, {'E', 5, 2}, {'I', 5, 40}}, 44},
        // The bar that closes a chain is read again as a key.
        {"|N30W20|#12", {{'N', 0, 30}, {'W', 0, 20}, {'#', 7, 12}}, 18},
        // A letter given twice keeps its last specifier; line_extent follows scanning order, not the widest.
        {"|N10 |#5 |N3", {{'N', 9, 3}, {'#', 5, 5}}, 11},
        {"|#5 |@1 |(8 |$4 |k7", {{'#', 0, 5}, {'@', 4, 1}, {'(', 8, 8}, {'$', 12, 4}, {'K', 16, 7}}, 22},
        {"|N0 |#5", {{'N', 0, 0}, {'#', 4, 5}}, 8},
        {"|#5 |N0", {{'#', 0, 5}, {'N', 4, 0}}, 3},
        // Lengths of many digits stop at the largest 16-bit number instead of wrapping.
        {"|#5 |N99999999999999999999", {{'#', 0, 5}, {'N', 4, 32767}}, 32770},
        {"|#007", {{'#', 0, 7}}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        FieldMap map;
        ASSERT_TRUE(scan_format_line(c.line, '|', map));
        expect_map(map, c.fields);
        EXPECT_EQ(map.line_extent, c.line_extent);
    }
}

TEST(ScanFormatLine, LinesWithoutTheKeyAreNoFormatLine) {
    for (const std::string_view line : {"", "My BBS list, 1992", "N25 #12 P4", "!N25 !#12"}) {
        SCOPED_TRACE(line);
        FieldMap map;
        EXPECT_FALSE(scan_format_line(line, '|', map));
        expect_map(map, {});
        EXPECT_EQ(map.line_extent, 0);
    }
}

TEST(ScanFormatLine, AnotherFormatKey) {
    FieldMap map;
    // The bar after the digits is still passed over, and is no key of its own.
    ASSERT_TRUE(scan_format_line("!N25|!#12 |P4", '!', map));
    expect_map(map, {{'N', 0, 25}, {'#', 5, 12}});
    EXPECT_EQ(map.line_extent, 16);
}

TEST(ScanFormatLine, SpecifiersFarAlongALongLine) {
    const std::string line = std::string(900, ' ') + "|#12 |N5";
    FieldMap map;
    ASSERT_TRUE(scan_format_line(line, '|', map));
    expect_map(map, {{'#', 900, 12}, {'N', 905, 5}});
    EXPECT_EQ(map.line_extent, 909);
}

TEST(ScanFormatLine, ZeroByteEndsTheText) {
    using namespace std::string_view_literals;
    FieldMap map;
    ASSERT_TRUE(scan_format_line("|#5\0|N9"sv, '|', map));
    expect_map(map, {{'#', 0, 5}});
}

// Lines made of specifier characters in any order: either an error or a map whose columns lie in the line.
TEST(ScanFormatLine, AnyLineStaysInsideItself) {
    constexpr std::string_view alphabet = "|||N#wW(p9876543210  -";
    std::mt19937 random(1992);
    for (int round = 0; round < 3000; ++round) {
        std::string line(random() % 40, ' ');
        for (char& c : line) c = alphabet[random() % alphabet.size()];
        SCOPED_TRACE(line);
        FieldMap map;
        try {
            if (!scan_format_line(line, '|', map)) continue;
        } catch (const RunError& e) {
            EXPECT_TRUE(e.message == " ERROR : Format specifier error " || e.message == " ERROR : Format length error |x");
            EXPECT_LE(e.argument.size(), line.size());
            continue;
        }
        for (const FieldSpec& spec : map.specs) {
            EXPECT_GE(spec.length, 0);
            if (spec.length > 0) {
                EXPECT_LT(std::size_t(spec.column), line.size());
            }
        }
    }
}

RunError scan_error(std::string_view line, char key = '|') {
    FieldMap map;
    try {
        scan_format_line(line, key, map);
    } catch (const RunError& e) {
        return e;
    }
    ADD_FAILURE() << "no error for " << line;
    return {};
}

TEST(ScanFormatLine, ErrorsNameTheLineFromTheFault) {
    constexpr std::string_view specifier = " ERROR : Format specifier error ";
    constexpr std::string_view length = " ERROR : Format length error |x";
    constexpr struct {
        std::string_view line;
        char key;
        std::string_view message, argument;
    } cases[] = {
        {"|NAME  |#12", '|', length, "AME  |#12"},
        {"|Q5 |#12", '|', specifier, "|Q5 |#12"},
        {"Name |#12 |Q5 x", '|', specifier, "|Q5 x"},
        {"|N", '|', length, ""},
        {"|N25 |", '|', specifier, "|"},
        {"|N25 | |#5", '|', specifier, "| |#5"},
        {"|#-5", '|', length, "-5"},
        {"!NAME", '!', length, "AME"},  // the message shows the bar whatever the key
        // Errors inside a chain show the line as the chain left it: the run moved to the key.
        {"|N30Q5 x", '|', specifier, "|Q5    x"},
        {"|N30WX |#5", '|', length, "X    |#5"},
        {"|N30W", '|', length, "   "},
        // Only a space or a bar ends a specifier: a tab starts a chain that cannot be read.
        {"|#5\t", '|', specifier, "|\t  "},
        // With another key, a key right after the digits starts a chain and is read as a letter.
        {"!N25!#12", '!', specifier, "!!#12   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const RunError e = scan_error(c.line, c.key);
        EXPECT_EQ(e.message, c.message);
        EXPECT_EQ(e.argument, c.argument);
        EXPECT_TRUE(e.help_first);
        EXPECT_EQ(e.status, 1);
    }
}

// read_format_line works on a real list, as the driver hands it over.
class ReadFormatLine : public testing::Test {
protected:
    void open(std::string_view contents) {
        dir.write("LIST.TXT", contents);
        list = BbsList(platform::TextFile::open_update((dir / "LIST.TXT").string()), "LIST.TXT", true);
    }
    std::string next_line() {
        std::string text;
        platform::LineEnd end;
        return list.read_line(text, end) ? text : "<end of file>";
    }
    RunError read_error(bool filter = false) {
        try {
            read_format_line(list, '|', filter, map);
        } catch (const RunError& e) {
            return e;
        }
        ADD_FAILURE() << "no error";
        return {};
    }

    test::ScratchDir dir;
    BbsList list;
    FieldMap map;
};

TEST_F(ReadFormatLine, SkipsTitleLinesAndStopsAfterTheFormatLine) {
    open("My BBS list\r\n\r\nName  Number\r\n|N6|#12 |#14 |P4\r\nAlpha 404-555-1212 2Z\r\n");
    read_format_line(list, '|', false, map);
    expect_map(map, {{'N', 0, 6}, {'#', 8, 14}, {'P', 13, 4}});
    EXPECT_EQ(map.line_extent, 16);
    EXPECT_EQ(map.line_end, platform::LineEnd::crlf);
    EXPECT_EQ(next_line(), "Alpha 404-555-1212 2Z");
}

TEST_F(ReadFormatLine, LineEndOfTheFormatLine) {
    constexpr struct {
        std::string_view contents;
        platform::LineEnd end;
    } cases[] = {
        {"|#5\r\nx\n", platform::LineEnd::crlf},
        {"|#5\nx\r\n", platform::LineEnd::lf},
        {"title\r\n|#5", platform::LineEnd::lf},  // the last line, without a line end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        open(c.contents);
        map = {};
        read_format_line(list, '|', false, map);
        EXPECT_EQ(map.line_end, c.end);
    }
}

TEST_F(ReadFormatLine, NoPhoneNumberKey) {
    for (const std::string_view contents :
         {"", "title only\nand more\n", "|N30|#14\n", "|N30 |#0\n", "|N30\n|#12\n"}) {
        SCOPED_TRACE(contents);
        open(contents);
        map = {};
        const RunError e = read_error();
        EXPECT_EQ(e.message, " ERROR : BBS File error, or no phone number key available in text file.");
        EXPECT_EQ(e.argument, "");
        EXPECT_TRUE(e.help_first);
    }
}

TEST_F(ReadFormatLine, MalformedFormatLineEndsTheRunBeforeThePhoneKeyCheck) {
    open("title\n|NAME |#12\n");
    const RunError e = read_error();
    EXPECT_EQ(e.message, " ERROR : Format length error |x");
    EXPECT_EQ(e.argument, "AME |#12");  // no line end in the argument
}

TEST_F(ReadFormatLine, FilterKeyFallsBackToTheSpeedField) {
    constexpr struct {
        std::string_view contents;
        bool filter;
        FieldSpec key;
    } cases[] = {
        {"|N10 |#12 |P4\n", true, {10, 4}},
        {"|N10 |#12 |P4\n", false, {0, 0}},
        {"|N10 |#12 |P4 |K3\n", true, {14, 3}},
        {"|N10 |#12\n", true, {0, 0}},  // no P field either
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.contents << " filter " << c.filter);
        open(c.contents);
        map = {};
        read_format_line(list, '|', c.filter, map);
        EXPECT_EQ(map['K'].column, c.key.column);
        EXPECT_EQ(map['K'].length, c.key.length);
    }
}

// /f:A without a K specifier: the entries are told apart by the first word of their P field.
TEST_F(ReadFormatLine, FilterMatchesTheSpeedFieldWithoutAKey) {
    open("|N6   |#9      |P6\n");
    read_format_line(list, '|', true, map);
    EXPECT_TRUE(passes_filter("Alpha 555-1212 9ZA", map['K'], "A"));
    EXPECT_FALSE(passes_filter("Beta  555-1213 9Z A", map['K'], "A"));  // A is not in the first word
    EXPECT_FALSE(passes_filter("Gamma 555-1214", map['K'], "A"));
}

// A line is read up to 255 characters: only those of a longer format line are scanned, and the
// rest of the line is passed over, never read as a line of its own.
TEST_F(ReadFormatLine, LongFormatLineIsScannedInItsFirstCharacters) {
    const std::string format = "|N20 |#12" + std::string(246, ' ') + "|P4";
    open(format + "\nAlpha\n");
    read_format_line(list, '|', false, map);
    expect_map(map, {{'N', 0, 20}, {'#', 5, 12}});
    EXPECT_EQ(map.line_extent, 16);
    EXPECT_EQ(next_line(), "Alpha");
}

TEST_F(ReadFormatLine, SpecifierAtTheEndOfAPiece) {
    // The piece ends inside the specifier: the length error names what is left of it.
    open(std::string(253, ' ') + "|N20 |#12\n");
    const RunError e = read_error();
    EXPECT_EQ(e.message, " ERROR : Format length error |x");
    EXPECT_EQ(e.argument, "");
}

TEST_F(ReadFormatLine, LowerCaseLettersAskForTheSameField) {
    open("|n10 |#12\n");
    read_format_line(list, '|', false, map);
    EXPECT_EQ(map['n'].length, 10);
    EXPECT_EQ(map['N'].length, 10);
    EXPECT_EQ(map.at('n').column, 0);
}

TEST(PassesFilter, KeyWordMustHoldEveryMaskCharacter) {
    constexpr struct {
        std::string_view line;
        FieldSpec key;
        std::string_view mask;
        bool passes;
    } cases[] = {
        {"9ZAB rest", {0, 4}, "AB", true},
        {"9ZA rest", {0, 4}, "AB", false},
        {"", {0, 4}, "AB", false},
        {"Alpha", {10, 4}, "A", false},      // the column lies past the line
        {"Alpha", {5, 4}, "A", false},
        {"x 9ZAB", {1, 4}, "A", false},      // begins with white space
        {"x\t9ZAB", {1, 4}, "A", false},
        {"9Z\tAB", {0, 8}, "A", false},      // a tab ends the key word
        {"9ZAB", {0, 1}, "B", true},         // the key's length plays no part
        {"9ZAB", {0, 0}, "A", true},
        {"ABBA", {0, 4}, "AA", true},        // each mask character is looked up on its own
        {"AB", {0, 4}, "Ab", false},         // case counts
        {"N 2Z+", {2, 3}, "+", true},
        {"anything", {0, 4}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.line << "\" at " << c.key.column << " mask " << c.mask);
        EXPECT_EQ(passes_filter(c.line, c.key, c.mask), c.passes);
    }
}

}  // namespace
}  // namespace ringup
