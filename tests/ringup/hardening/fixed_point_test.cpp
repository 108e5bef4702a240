// Import, export and import again reach a fixed point for every directory type: whatever a type
// keeps of a field, a second pass keeps exactly that, so no field drifts a little on every pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/dir_formats.hpp"
#include "support/scratch.hpp"

namespace ringup::test {
namespace {

// The width is the number given in the format line, and random_list cuts each value to it.
struct Field {
    char letter;
    std::size_t width;
};
// Every field letter, each column one wider than its field so that fields never run together.
constexpr Field fields[] = {{'N', 25}, {'#', 25}, {'P', 4}, {'E', 7}, {'F', 12}, {'D', 8}, {'T', 8},
                            {'C', 5},  {'W', 15}, {'I', 30}, {'@', 1}, {'G', 8}, {'(', 8}, {'Y', 8},
                            {'H', 8},  {'$', 8},  {'M', 5},  {'O', 10}, {'R', 8}, {'X', 8}, {'U', 8}, {'S', 8}};

std::string spec_of(const Field& f) { return std::string("|") + f.letter + std::to_string(f.width); }

// A column holds its field and at least one blank, and is never narrower than its specifier.
std::size_t column_width(const Field& f) { return std::max(f.width, spec_of(f).size()) + 1; }

// The name column takes 26 characters, 25 and a blank. The column of @ takes 4, because its
// specifier "|@1" is already longer than the field of one. random_list must lay out its values
// with the same column_width, or they would land under the wrong letters.
std::string format_line() {
    std::string line;
    for (const Field& f : fields) {
        std::string spec = spec_of(f);
        spec.resize(column_width(f), ' ');
        line += spec;
    }
    return line;
}

// A small deterministic generator, so a failure comes back on every run.
class Rng {
public:
    // A state of 0 would stay 0 through every shift and xor, so a seed of 0 is replaced by 1.
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 1) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // The result lies from 0 to n - 1; n must not be 0, as it is the divisor.
    std::size_t below(std::size_t n) { return next() % n; }
    char pick(std::string_view from) { return from[below(from.size())]; }
    // Both ends of the length range are included, so 1 and 1 give exactly one character. max must
    // not be below min, or the unsigned subtraction wraps round.
    std::string text(std::string_view from, std::size_t min, std::size_t max) {
        std::string s(min + below(max - min + 1), ' ');
        for (char& c : s) c = pick(from);
        return s;
    }
    std::string number(int max) { return std::to_string(below(std::size_t(max) + 1)); }

private:
    std::uint32_t state_;
};

std::string two(std::size_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string field_value(Rng& rng, char letter) {
    constexpr std::string_view words = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -";
    constexpr std::string_view name_chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    switch (letter) {
        // The first character is never a blank, so a name that is not left out has text at its
        // start. With up to 26 more it may reach 27 characters, two over the field, which also
        // exercises the cut.
        case 'N': return rng.text(name_chars, 1, 1) + rng.text(words, 0, 26);
        case '#': {
            // A third of them internet addresses, of every scheme, at most 25 characters.
            if (rng.below(3) == 0) {
                static constexpr const char* schemes[] = {"", "", "telnet://", "ssh://", "rlogin://", "telnets://"};
                static constexpr const char* ports[] = {"", "", ":22", ":23", ":2323", ":513"};
                return std::string(schemes[rng.below(6)]) + "b" + two(rng.below(100)) + ".ex.org" + ports[rng.below(6)];
            }
            static constexpr const char* areas[] = {"404-", "212-", "770-", ""};
            return std::string(areas[rng.below(4)]) + "555-" + two(rng.below(100)) + two(rng.below(100));
        }
        // Three or four characters, so the field of four is never overrun. The speeds include
        // characters outside the digits and letters, to cover what an import has to replace.
        case 'P': return std::string(1, rng.pick("3124 9ABCDabcd!@#^x")) + rng.text(" E", 1, 2) + rng.pick("7GIKSTWXYZz ");
        case 'E': {
            static constexpr const char* emulations[] = {"VT102", "VT100", "ANSI", "TTY", "ADM3A", "WYSE50",
                                                         "TV925", "IBM3101", "HEATH", "3270", "", "QQ"};
            return emulations[rng.below(12)];
        }
        case 'F': return rng.text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1, 8) + (rng.below(2) ? ".SLT" : "");
        // Days stop at 28, so every date exists in every month.
        case 'D': return two(1 + rng.below(12)) + "/" + two(1 + rng.below(28)) + "/" + two(rng.below(100));
        case 'T': return two(rng.below(24)) + ":" + two(rng.below(60)) + ":" + two(rng.below(60));
        case 'C': case 'M': return rng.number(9999);
        case 'H': case 'R': case 'X': return rng.number(99999);
        case 'U': case 'S': return rng.text(name_chars, 0, 8);
        case '@': return std::string(1, rng.pick("012345678"));
        default: return rng.text(words, 0, 12);
    }
}

std::string random_list(Rng& rng, int entries) {
    std::string list = "Generated boards\n" + format_line() + "\n";
    for (int i = 0; i < entries; ++i) {
        std::string line;
        for (const Field& f : fields) {
            // About one value in eight is left out, so that empty fields go through the passes
            // too. The number is the exception: the next line gives it a fixed text, so every
            // entry has one.
            std::string value = rng.below(8) == 0 ? std::string() : field_value(rng, f.letter);
            if (f.letter == '#' && value.empty()) value = "555-0000";
            // The two steps are both needed: the first cuts a value that is too long to its field,
            // the second pads it to the column. Padding alone would let a name of 27 characters
            // keep its length and shift everything behind it.
            value.resize(f.width, ' ');
            value.resize(column_width(f), ' ');
            line += value;
        }
        list += line + "\n";
    }
    return list;
}

// Where two files part: the offset and the bytes from there, for a readable failure.
std::string first_difference(const std::string& a, const std::string& b) {
    if (a == b) return {};
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    auto show = [&](const std::string& s) {
        std::string out;
        for (std::size_t i = at; i < s.size() && i < at + 12; ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            out += c >= 32 && c < 127 ? std::string(1, char(c)) : "\\x" + std::to_string(c);
        }
        return out;
    };
    // When one text is the start of the other, the offset is the shorter one's length and its
    // bracket is empty.
    return "offset " + std::to_string(at) + ": [" + show(a) + "] then [" + show(b) + "]";
}

struct Pass {
    std::string directory, secondary;
};

class FixedPoint {
public:
    // The row is held by reference and must outlive this object; the switches are its own and go
    // into imports and exports alike.
    FixedPoint(const DirFormat& row, std::vector<std::string> switches) : row_(row), switches_(std::move(switches)) {}

    // Imports the list text and returns the files made, which are then removed.
    Pass import(const std::string& list) {
        dir_.write("LIST.TXT", list);
        std::vector<std::string> args{"LIST.TXT", std::string("/o:") + row_.type_code};
        args.insert(args.end(), switches_.begin(), switches_.end());
        const Result r = run_in_process(dir_, args);
        EXPECT_EQ(r.status, 0) << r.err;
        // A missing file gives an empty text here rather than a failure. The files stay in the
        // folder until export_pass has written the pass over them, exported it and removed them,
        // so the next import meets no older directory file.
        Pass p{dir_.has(row_.file_name) ? dir_.read(row_.file_name) : "", ""};
        if (!row_.secondary_name.empty() && dir_.has(row_.secondary_name)) p.secondary = dir_.read(row_.secondary_name);
        return p;
    }

    // Exports the files of a pass into a list of the format line alone; returns the list.
    std::string export_pass(const Pass& p) {
        // An export appends to the list, so the old entries have to go first; otherwise the next
        // import would read them along with the exported ones.
        dir_.write("LIST.TXT", format_line() + "\n");
        dir_.write(row_.file_name, p.directory);
        if (!row_.secondary_name.empty()) dir_.write(row_.secondary_name, p.secondary);
        std::vector<std::string> args{"LIST.TXT", std::string("/o:") + row_.type_code, "/x"};
        args.insert(args.end(), switches_.begin(), switches_.end());
        const Result r = run_in_process(dir_, args);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string list = dir_.read("LIST.TXT");
        std::filesystem::remove(dir_ / std::string(row_.file_name));
        if (!row_.secondary_name.empty()) std::filesystem::remove(dir_ / std::string(row_.secondary_name));
        return list;
    }

private:
    ScratchDir dir_;
    const DirFormat& row_;
    std::vector<std::string> switches_;
};

TEST(FixedPoint, EveryTypeKeepsWhatItKeptOnTheFirstPass) {
    const std::vector<std::vector<std::string>> variants = {{}, {"/k"}, {"/k", "/m:d", "/l:404", "/a:1-"}, {"/b:a", "/p:X"}};
    for (const DirFormat& row : dir_formats()) {
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            for (const auto& switches : variants) {
                SCOPED_TRACE(testing::Message() << "type " << row.type_code << " seed " << seed << " switches "
                                                << (switches.empty() ? "" : switches.front()));
                // The generator starts anew for each set of switches, so all four work on the same
                // list of a type and seed, while the type code gives each type a list of its own.
                Rng rng(seed * 7919 + std::uint32_t(row.type_code));
                FixedPoint f(row, switches);
                // Three imports with two exports between them. The first pass may still cut or
                // replace what the type cannot hold, so it is not compared; from the second on
                // nothing may change.
                const Pass first = f.import(random_list(rng, 30));
                const Pass second = f.import(f.export_pass(first));
                const Pass third = f.import(f.export_pass(second));
                // Without this check two missing directory files would compare as equal and the
                // test would pass on nothing.
                EXPECT_FALSE(second.directory.empty());
                EXPECT_EQ(first_difference(second.directory, third.directory), std::string())
                    << "the directory file drifts";
                EXPECT_EQ(second.secondary, third.secondary);
            }
        }
    }
}

}  // namespace
}  // namespace ringup::test
