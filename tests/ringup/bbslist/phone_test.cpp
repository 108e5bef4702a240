// The area-code rules: exchange code files, the number as dialed on import and as listed on export.
#include "bbslist/phone.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "support/scratch.hpp"

namespace ringup {
namespace {

using namespace std::string_view_literals;

std::string with_separator(const std::filesystem::path& p) { return p.string() + "/"; }

// ---- load_exchange_codes

class ExchangeCodes : public testing::Test {
protected:
    // Loads from the scratch folder; returns what was printed.
    std::string load(ExchangeFile which, ExchangeList& list, std::string_view value) {
        std::ostringstream err;
        load_exchange_codes(which, list, value, with_separator(dir.path()), err);
        return err.str();
    }

    test::ScratchDir dir;
};

TEST_F(ExchangeCodes, FirstThreeCharactersOfEachLine) {
    dir.write("LDAREA.404", "555\r\n5561234\n55\n\n9\r\n777");
    ExchangeList list;
    EXPECT_EQ(load(ExchangeFile::ldarea, list, "404"), "");
    EXPECT_EQ(list.codes, (std::vector<std::string>{"555", "556", "55", "", "9", "777"}));
    EXPECT_TRUE(list.contains("555"));
    EXPECT_TRUE(list.contains("777"));
    EXPECT_FALSE(list.contains("55 "));  // a shorter code never matches
    EXPECT_FALSE(list.contains("123"));
}

TEST_F(ExchangeCodes, OnlyTheFirstEightyCodesCount) {
    std::string contents;
    for (int i = 0; i < 100; ++i) contents += std::to_string(100 + i) + "\n";
    dir.write("METRO.770", contents);
    ExchangeList list;
    load(ExchangeFile::metro, list, "770");
    ASSERT_EQ(list.codes.size(), 80u);
    EXPECT_EQ(list.codes.front(), "100");
    EXPECT_EQ(list.codes.back(), "179");
    EXPECT_FALSE(list.contains("180"));
}

TEST_F(ExchangeCodes, CodeBeginningWithASpaceEndsTheList) {
    dir.write("LDAREA.404", "555\n556\n 557\n558\n");
    ExchangeList list;
    load(ExchangeFile::ldarea, list, "404");
    EXPECT_EQ(list.codes, (std::vector<std::string>{"555", "556"}));
    EXPECT_FALSE(list.contains("558"));

    dir.write("METRO.770", "   \n555\n");
    ExchangeList metro;
    load(ExchangeFile::metro, metro, "770");
    EXPECT_TRUE(metro.empty());
}

TEST_F(ExchangeCodes, FileNameTakesTheFirstThreeCharactersOfTheValue) {
    dir.write("METRO.770", "555\n");
    dir.write("ldarea.404", "556\n");  // found under a name that differs in case
    ExchangeList metro, ld;
    EXPECT_EQ(load(ExchangeFile::metro, metro, "770-and-more"), "");
    EXPECT_EQ(load(ExchangeFile::ldarea, ld, "404"), "");
    EXPECT_EQ(metro.codes, std::vector<std::string>{"555"});
    EXPECT_EQ(ld.codes, std::vector<std::string>{"556"});
}

TEST_F(ExchangeCodes, MissingFileWarnsWithTheWholeValueAndKeepsTheList) {
    ExchangeList list;
    list.codes = {"555"};
    EXPECT_EQ(load(ExchangeFile::ldarea, list, "404-x"), " Only a WARNING : Exchange code file not found for : 404-x.\n");
    EXPECT_EQ(list.codes, std::vector<std::string>{"555"});
    EXPECT_EQ(load(ExchangeFile::metro, list, ""), " Only a WARNING : Exchange code file not found for : .\n");
}

TEST_F(ExchangeCodes, LaterFileReplacesTheList) {
    dir.write("LDAREA.404", "555\n556\n557\n");
    dir.write("LDAREA.405", "600\n");
    ExchangeList list;
    load(ExchangeFile::ldarea, list, "404");
    load(ExchangeFile::ldarea, list, "405");
    EXPECT_EQ(list.codes, std::vector<std::string>{"600"});  // no 556 or 557 left behind
}

TEST_F(ExchangeCodes, SupportPathWithEitherSeparator) {
    std::filesystem::create_directory(dir / "TERM");
    dir.write("TERM/METRO.770", "555\n");
    for (const std::string& path : {dir.path().string() + "/TERM/", dir.path().string() + "/TERM\\"}) {
        SCOPED_TRACE(path);
        ExchangeList list;
        std::ostringstream err;
        load_exchange_codes(ExchangeFile::metro, list, "770", path, err);
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(list.codes, std::vector<std::string>{"555"});
    }
}

// Without /s: the file is looked for in the current folder.
TEST_F(ExchangeCodes, EmptySupportPathIsTheCurrentFolder) {
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::ostringstream err;
    ExchangeList list;
    load_exchange_codes(ExchangeFile::ldarea, list, "404", "", err);
    const std::string missing = err.str();
    dir.write("LDAREA.404", "555\n");
    load_exchange_codes(ExchangeFile::ldarea, list, "404", "", err);
    std::filesystem::current_path(here);
    EXPECT_EQ(missing, " Only a WARNING : Exchange code file not found for : 404.\n");
    EXPECT_EQ(list.codes, std::vector<std::string>{"555"});
}

// ---- get_phone_number

// The rules of /l:404 /a:1- /d:770, with exchange code files as the case gives them.
class PhoneNumber : public testing::Test {
protected:
    AreaRules rules(std::string_view ldarea, std::string_view metro) {
        AreaRules r{"404-", "1-", "770", {}, {}};
        std::ostringstream err;
        if (!ldarea.empty()) {
            dir.write("LDAREA.404", ldarea);
            load_exchange_codes(ExchangeFile::ldarea, r.ld_exchanges, "404", with_separator(dir.path()), err);
        }
        if (!metro.empty()) {
            dir.write("METRO.770", metro);
            load_exchange_codes(ExchangeFile::metro, r.metro_exchanges, "770", with_separator(dir.path()), err);
        }
        EXPECT_EQ(err.str(), "");
        return r;
    }

    test::ScratchDir dir;
};

// A terminated field of 32 bytes, zero-filled as a blank record; returns all of it.
std::string dial_terminated(const AreaRules& rules, std::string_view phone_text, std::size_t maximum) {
    std::array<std::byte, 32> field{};
    get_phone_number(rules, phone_text, field, nullptr, maximum);
    return {reinterpret_cast<const char*>(field.data()), field.size()};
}

std::string zero_filled(std::string_view text) { return std::string(text) + std::string(32 - text.size(), '\0'); }

TEST_F(PhoneNumber, AreaCodeRules) {
    constexpr struct {
        std::string_view phone_text, ldarea, metro;  // an empty file text: no file
        std::size_t maximum;
        std::string_view field;
    } cases[] = {
        {"404-555-1212", "", "", 25, "555-1212"},
        {"404-555-1212", "555\n", "", 25, "1-404-555-1212"},
        {"404-556-1212", "555\n", "", 25, "556-1212"},
        {"404 555 1212", "555\n", "", 25, "1-404-555 1212"},
        {"4045551212", "", "", 25, "5551212"},           // no separator: the digit after 404 stays
        {"4045561212", "555\n", "", 25, "5561212"},
        {"770-555-1212", "", "555\n", 25, "770-555-1212"},     // a metro call: no prefix
        {"770-556-1212", "", "555\n", 25, "1-770-556-1212"},
        {"770-555-1212", "", "", 25, "1-770-555-1212"},       // no METRO list: long distance
        {"212-555-1212", "", "555\n", 25, "1-212-555-1212"},  // the exchange matches, the area code does not
        {"212-555-1212   ", "", "", 25, "1-212-555-1212"},
        {"770 555-1212 HST", "", "555\n", 25, "770 555-1212 HST"},  // a metro call keeps the listed text
        {"212-555-1212 HST", "", "", 25, "1-212-555-1212"},
        // Too short to reach back to an area code or an exchange: the prefix still goes in front.
        {"555-1212", "", "555\n", 25, "1-555-1212"},
        {"5", "", "", 25, "1-5"},
        // The field's maximum cuts the composed number as it cuts the listed one.
        {"212-555-1212", "", "", 8, "1-212-55"},
        // The last digit is looked for from prefix length + maximum on, which here lies inside the number.
        {"404-555-1212", "555\n", "", 10, "1-404-555-"},
        // A zero byte ends the number written, whatever follows it; a number as long as its field.
        {"212-555\0-1212"sv, "", "", 25, "1-212-555"},
        {"212-555-1212", "", "", 14, "1-212-555-1212"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phone_text << " LDAREA " << c.ldarea << " METRO " << c.metro << " max "
                                        << c.maximum);
        const AreaRules r = rules(c.ldarea, c.metro);
        EXPECT_EQ(dial_terminated(r, c.phone_text, c.maximum), zero_filled(c.field));
        std::filesystem::remove(dir / "LDAREA.404");
        std::filesystem::remove(dir / "METRO.770");
    }
}

// Without switches every number is written in full, cut after its last digit, and written only once:
// nothing of the longer listed text stays behind the composed one.
TEST_F(PhoneNumber, NoSwitchesCutsAfterTheLastDigitAndWritesOnce) {
    const AreaRules none;
    EXPECT_EQ(dial_terminated(none, "212 555 1212 HST", 25), zero_filled("212 555 1212"));
    EXPECT_EQ(dial_terminated(none, "404-555-1212", 25), zero_filled("404-555-1212"));
    EXPECT_EQ(dial_terminated(none, "1-800-555-1212 (voice)", 25), zero_filled("1-800-555-1212"));

    std::array<std::byte, 20> field;
    field.fill(std::byte('*'));
    get_phone_number(none, "212 555 1212 HST", field, nullptr, 20);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field.data()), 20), "212 555 1212\0*******"sv);
}

TEST_F(PhoneNumber, WithALengthByte) {
    const AreaRules r = rules("555\n", "");
    std::array<std::byte, 20> field;
    field.fill(std::byte('*'));
    std::byte length{0};
    get_phone_number(r, "404-555-1212", std::span(field).first(16), &length, 16);
    EXPECT_EQ(std::to_integer<int>(length), 14);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field.data()), 20), "1-404-555-1212******");

    field.fill(std::byte('*'));
    get_phone_number(r, "404-556-1212", std::span(field).first(16), &length, 16);
    EXPECT_EQ(std::to_integer<int>(length), 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field.data()), 20), "556-1212************");
}

TEST_F(PhoneNumber, NothingLeftAfterTheLocalAreaCodeWritesNothing) {
    const AreaRules r = rules("555\n", "");
    constexpr struct {
        std::string_view phone_text;
        int length;  // -1: the length byte is not written
    } cases[] = {{"404", -1}, {"404-", -1}, {"404-   ", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone_text);
        std::array<std::byte, 8> field;
        field.fill(std::byte('*'));
        std::byte length{0x7F};
        get_phone_number(r, c.phone_text, field, &length, 8);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(field.data()), 8), "********");
        EXPECT_EQ(std::to_integer<int>(length), c.length < 0 ? 0x7F : c.length);
    }
}

TEST_F(PhoneNumber, ShortCodesNeverMatch) {
    // /l:40 and /d:77: too short to name an area code.
    AreaRules r = rules("555\n", "555\n");
    r.local_code = "40";
    r.metro_code = "77";
    EXPECT_EQ(dial_terminated(r, "404-555-1212", 25), zero_filled("1-404-555-1212"));
    EXPECT_EQ(dial_terminated(r, "770-555-1212", 25), zero_filled("1-770-555-1212"));
}

TEST_F(PhoneNumber, ComposedTextStopsAtSeventyNineCharacters) {
    AreaRules r;
    r.ld_prefix = "9" + std::string(78, ',');
    EXPECT_EQ(dial_terminated(r, "212-555-1212", 25), zero_filled("9"));

    // A destination smaller than the maximum asked for takes only what fits.
    std::array<std::byte, 10> record;
    record.fill(std::byte('*'));
    get_phone_number(AreaRules{}, "212-555-1212", std::span(record).first(6), nullptr, 25);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()), 10), "212-55****");
}

// Whatever the number and the rules, nothing is written past the maximum, and a terminated field holds
// at most the maximum's characters.
TEST_F(PhoneNumber, NeverWritesPastTheMaximum) {
    constexpr std::string_view alphabet = "0123456789- 404770555HST";
    AreaRules r = rules("555\n404\n", "555\n770\n");
    std::mt19937 random(404);
    for (int round = 0; round < 3000; ++round) {
        std::string phone_text(random() % 30, ' ');
        for (char& c : phone_text) c = alphabet[random() % alphabet.size()];
        r.ld_prefix = std::string(random() % 4, '1');
        const std::size_t maximum = random() % 20;
        SCOPED_TRACE(testing::Message() << '"' << phone_text << "\" prefix " << r.ld_prefix << " max " << maximum);
        std::array<std::byte, 24> field;
        field.fill(std::byte('*'));
        std::byte length{0x7F};
        get_phone_number(r, phone_text, std::span(field).first(20), round % 2 ? &length : nullptr, maximum);
        for (std::size_t i = maximum; i < field.size(); ++i) EXPECT_EQ(field[i], std::byte('*')) << "byte " << i;
        if (round % 2 && length != std::byte{0x7F}) {
            EXPECT_LE(std::to_integer<std::size_t>(length), maximum);
        }
    }
}

// ---- put_phone_number

TEST(PutPhoneNumber, BackToTheFormTheListKeeps) {
    constexpr struct {
        std::string_view local_code, ld_prefix, number;
        std::size_t limit;
        FieldSpec field;
        std::string_view line;  // the first 20 characters
    } cases[] = {
        {"404-", "1-", "555-1212", 8, {2, 14}, "  404-555-1212      "},
        {"404-", "1-", "1-212-555-1212", 14, {2, 14}, "  212-555-1212      "},
        {"404-", "1-", "770-555-1212", 12, {2, 14}, "  770-555-1212      "},  // a metro number stays
        {"404-", "1-", "555-1212", 8, {2, 6}, "  404-55            "},
        {"404-", "1-", "555-1212", 8, {2, 3}, "  404               "},
        {"404-", "1-", "555-1212", 5, {2, 14}, "  404-555-1         "},
        {"404-", "1-", "1-212-555-1212", 5, {2, 14}, "  212               "},  // the limit counts the prefix
        {"404-", "1-", "1-212-555-1212", 2, {2, 14}, "                    "},
        {"404-", "1-", "1-212-555-1212", 14, {2, 8}, "  212-555-          "},
        {"404-", "1-", "555-1212\0\0garbage"sv, 18, {2, 14}, "  404-555-1212      "},  // a terminated text
        {"404-", "1-", "555-1212", 8, {2, 0}, "                    "},                 // no # field
        {"", "", "555-1212", 8, {0, 14}, "555-1212            "},
        {"", "", "1-212-555-1212", 14, {0, 14}, "1-212-555-1212      "},
        {"404-", "", "212-555-1212", 12, {0, 14}, "212-555-1212        "},
        {"404-", "9,", "212-555-1212", 12, {0, 14}, "212-555-1212        "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " limit " << c.limit << " width " << c.field.length);
        AreaRules r;
        r.local_code = c.local_code;
        r.ld_prefix = c.ld_prefix;
        Line line = blank_line();
        put_phone_number(r, line, c.field, c.number, c.limit);
        EXPECT_EQ(std::string(line.data(), 20), c.line);
        EXPECT_EQ(std::string(line.data() + 20, 236), std::string(236, ' '));
    }
}

TEST(PutPhoneNumber, FieldAtTheEndOfTheLine) {
    AreaRules r;
    r.local_code = "404-";
    Line line = blank_line();
    put_phone_number(r, line, {250, 14}, "555-1212", 8);
    EXPECT_EQ(std::string(line.data() + 248, 8), "  404-55");
    put_phone_number(r, line, {254, 14}, "555-1212", 8);
    EXPECT_EQ(std::string(line.data() + 248, 8), "  404-40");
}

}  // namespace
}  // namespace ringup
