/*
 * Feeds byte strings to the QuotedReader and compares the rows it hands out, fields and line break
 * both, with rows written out by hand. rows_of drives the reading: it wraps the bytes in a stream
 * buffer, calls next until that returns false and keeps each row as a Got. The first test goes
 * through the quoting rules, the second repeats one small record until the input is far larger
 * than the reader's buffer.
 */
#include "lineup/quoted_reader.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using lineup::QuotedReader;
using lineup::Row;

struct Got {
    std::vector<std::string> fields;
    std::string line_break;
    bool operator==(const Got&) const = default;
};

std::vector<Got> rows_of(const std::string& bytes) {
    std::stringbuf source(bytes);
    QuotedReader reader(source);
    std::vector<Got> got;
    Row row;
    // One Row serves for the whole reading, so its contents are copied out as strings before the
    // next call fills it again.
    while (reader.next(row)) {
        got.push_back({{row.fields.begin(), row.fields.end()}, std::string(row.line_break)});
    }
    return got;
}

std::string xs(std::size_t n) { return std::string(n, 'x'); }

TEST(QuotedReader, ReadsFieldsAsTheCellsShowThem) {
    const struct {
        std::string name, bytes;
        std::vector<Got> rows;
    } cases[] = {
        {"comma inside quotes", "alpha,\"Smith, John\",3\n", {{{"alpha", "Smith, John", "3"}, "\n"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x\n", {{{"say \"hi\"", "x"}, "\n"}}},
        {"line break inside quotes is a blank", "\"two\nlines\",b\nc\n",
         {{{"two lines", "b"}, "\n"}, {{"c"}, "\n"}}},
        {"cr lf inside quotes is one blank", "\"cr\r\nlf\",b\r\n", {{{"cr lf", "b"}, "\r\n"}}},
        {"text after a closing quote", "\"closed\"tail,x\n", {{{"closedtail", "x"}, "\n"}}},
        {"quote inside an unquoted field", "mid\"quote,x\n", {{{"mid\"quote", "x"}, "\n"}}},
        {"empty quoted field", "\"\",x\n", {{{"", "x"}, "\n"}}},
        {"quote after a blank is text", " \"a,b\"\n", {{{" \"a", "b\""}, "\n"}}},
        {"unclosed quote runs to the end", "\"open,x\nmore", {{{"open,x more"}, ""}}},
        {"empty line", "\n\n", {{{""}, "\n"}, {{""}, "\n"}}},
        {"empty last field", "a,\n", {{{"a", ""}, "\n"}}},
        {"no line break at the end", "a,\"b\"", {{{"a", "b"}, ""}}},
        {"empty input", "", {}},
        {"long quoted field whole", "\"" + xs(300) + "\",y\n", {{{xs(300), "y"}, "\n"}}},
        {"255 and a line break are one line", xs(255) + "\n", {{{xs(255)}, "\n"}}},
        // Past the reader's own buffer, with quoted line breaks in it.
        {"longer than the reader's buffer", "a,\"" + xs(70'000) + "\n" + xs(70'000) + "\"\nb\n",
         {{{"a", xs(70'000) + " " + xs(70'000)}, "\n"}, {{"b"}, "\n"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows_of(c.bytes), c.rows);
    }
}

// Quoted line breaks far past the reader's own buffer, so that refills land inside quotes,
// between a CR and its LF and between two quotes of a pair.
TEST(QuotedReader, RefillsKeepTheQuotes) {
    std::string bytes;
    while (bytes.size() < 300'000) bytes += "\"a\r\nb\"\"c\",d\n";
    std::size_t rows = 0;
    for (const Got& g : rows_of(bytes)) {
        ASSERT_EQ(g, (Got{{"a b\"c", "d"}, "\n"}));
        ++rows;
    }
    // The record is 12 bytes long, so 300'000 bytes hold 25'000 rows. Without this sum a reader
    // that stopped early would pass, since the loop above checks only the rows it was given.
    EXPECT_EQ(rows * 12, bytes.size());
}

}  // namespace
