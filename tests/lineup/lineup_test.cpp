// End-to-end runs of the built program, plus in-process runs of lineup_main.
#include "lineup/lineup.hpp"

#include <gtest/gtest.h>

#include "expected_texts.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<sys/wait.h>)
#include <sys/wait.h>
#endif
#if __has_include(<pty.h>)
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// The path comes from the build as a macro that must expand to a string.
constexpr std::string_view lineup_program = LINEUP_PROGRAM;

using lineup_expected::banner;
using lineup_expected::usage;

// What a whole successful run writes to standard error.
std::string finished(int fields, int length) {
    // The length is the sum of each column's width plus the divider spaces, with the line break
    // counted in the last field. For "a,bb" and "ccc,d" the widths are 3 and 3, so with one
    // divider space it is 4 + 4 = 8.
    return banner + " There are " + std::to_string(fields) + " fields.\n The maximum line length is " +
           std::to_string(length) + " characters.\n Normal completion.\n";
}

// The message comes without a final line break, because usage begins with one.
std::string failed(const std::string& message) { return banner + message + usage + "\n"; }

// The system's reason on the line after a message about a file.
const std::string no_such_file = "\n No such file or directory";

std::string repeat(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// Makes one shell word of any text without a zero byte. A single quote inside closes the word, is
// added escaped and opens the word again: it's becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that does not exist reads as an empty string, so a form that sends no output to
// stdout.txt gives an empty out.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Result {
    std::string out, err;
    int status;
};

// A file name ending in '/' makes a folder.
using Files = std::vector<std::pair<std::string, std::string>>;

// Gives each test a folder of its own, runs the program there through the shell and reads back
// what it wrote to files.
class LineupRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised tests have a slash in their names, as in Columns/Runs, which would
        // otherwise make nested folders.
        for (char& c : name) if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() /
               ("lineup-" + name + "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The folder of a failed test stays, with its input and both output files, for a look by
        // hand.
        if (HasFailure()) std::cerr << "kept " << dir_ << '\n';
        else fs::remove_all(dir_);
    }

    // Entries are made in order, so a folder must stand before the files inside it.
    void write_files(const Files& files) const {
        for (const auto& [name, bytes] : files) {
            if (name.ends_with('/')) fs::create_directories(dir_ / name);
            else std::ofstream(dir_ / name, std::ios::binary) << bytes;
        }
    }

    // Standard input is /dev/null, so a run that reads it by mistake ends at once instead of
    // waiting for a terminal.
    Result run(const std::vector<std::string>& args, const Files& files = {}) const {
        return run_as(args, files, "{} >stdout.txt 2>stderr.txt </dev/null");
    }

    // form is a shell command in the test's folder, {} standing for the program and its arguments.
    Result run_as(const std::vector<std::string>& args, const Files& files, std::string form) const {
        write_files(files);
        std::string program = quoted(std::string(lineup_program));
        for (const auto& a : args) program += " " + quoted(a);
        // The form must contain {}: without it find returns npos and replace throws. Only the
        // first {} is replaced.
        form.replace(form.find("{}"), 2, program);
        // The cd makes the file names in the arguments and the redirections relative to the test's
        // folder.
        std::string command = "cd " + quoted(dir_.string()) + " && " + form;
        int raw = std::system(command.c_str());
#ifdef WEXITSTATUS
        // This is the status of the shell, thus of the last command in the form; -1 stands for a
        // shell that did not exit by itself. A form with a pipeline or a background job has to
        // save the program's status in a file.
        int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#else
        int status = raw;
#endif
        return {read_file(dir_ / "stdout.txt"), read_file(dir_ / "stderr.txt"), status};
    }

    fs::path dir_;
};

// One run with everything it must produce, compared byte for byte by WritesExactly.
struct Case {
    std::string name;
    std::vector<std::string> args;
    Files files;
    std::string out, err;
    int status;
    std::string form = "{} >stdout.txt 2>stderr.txt </dev/null";   // how the shell runs it
};

// GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Runs : public LineupRun, public ::testing::WithParamInterface<Case> {};

TEST_P(Runs, WritesExactly) {
    const Case& c = GetParam();
    Result r = run_as(c.args, c.files, c.form);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
}

// With "a," in front this makes exactly 255 characters, a full piece, so whatever follows begins a
// new one.
const std::string long_b = std::string(253, 'b');

// Line 1 has 104 fields; line 2 gives column 102, past the first hundred, its width.
const std::string many_fields = repeat("a,", 103) + "b\n" + repeat("a,", 102) + "wide,c\n";

// A cell other than the last is filled to its width, the divider spaces and one blank more: in the
// worked example "a" fills 3 + 1 + 1 = 5 places. A piece that continues a long line starts again
// at the first column, which is why long_line_in_pieces has five blanks before "cc": the empty
// text before the comma is the first field there.
const Case columns[] = {
    {"worked_example", {"list.txt"}, {{"list.txt", "a,bb\nccc,d\n"}},
     "a    bb\nccc  d\n", finished(2, 8), 0},
    {"worked_example_cr_lf", {"list.txt"}, {{"list.txt", "a,bb\r\nccc,d\r\n"}},
     "a    bb\r\nccc  d\r\n", finished(2, 8), 0},
    {"mixed_line_ends_come_back_as_they_came", {"list.txt"}, {{"list.txt", "a,bb\r\nccc,d\n"}},
     "a    bb\r\nccc  d\n", finished(2, 8), 0},
    {"cut_at_maximum_width", {"/m:2", "list.txt"}, {{"list.txt", "abcd,e\n"}},
     "ab  e\n", finished(2, 6), 0},
    {"switch_letter_any_case_and_any_separator", {"/M=2", "list.txt"}, {{"list.txt", "abcd,e\n"}},
     "ab  e\n", finished(2, 6), 0},
    {"divider_spaces_widen_cells", {"list.txt", "/s:3", "/m:3"}, {{"list.txt", "abcdef,g\nh,i\n"}},
     "abc    g\nh      i\n", finished(2, 11), 0},
    // A cut last field fills its cell like any other; its line break counts as a character, so
    // ef and its line break are cut too.
    {"last_field_cut_fills_its_cell_and_keeps_its_line_break", {"/m:2", "list.txt"},
     {{"list.txt", "x,abcd\r\ny,ef\nz,g\n"}}, "x  ab  \r\ny  ef  \nz  g\n", finished(2, 5), 0},
    {"cut_last_field_of_two_cut_fields", {"list.txt", "/m:2"}, {{"list.txt", "abcd,efgh\nx,y\n"}},
     "ab  ef  \nx   y\n", finished(2, 6), 0},
    {"last_field_as_wide_as_the_limit_without_line_break", {"/m:2", "list.txt"}, {{"list.txt", "x,ab"}},
     "x  ab", finished(2, 5), 0},
    {"empty_file", {"list.txt"}, {{"list.txt", ""}}, "", finished(0, 0), 0},
    {"comment_lines_only", {"/c:#", "list.txt"}, {{"list.txt", "#x,y,z\n#\n"}}, "", finished(0, 0), 0},
    {"comment_lines_skipped_in_both_passes", {"/c:;", "list.txt"},
     {{"list.txt", "; wide heading,x\na,b\n;c\nd;e,f\n"}},
     "a    b\nd;e  f\n", finished(2, 7), 0},
    {"long_comment_line_skipped_whole", {"/c:;", "list.txt"},
     {{"list.txt", ";" + std::string(300, 'x') + ",y\na,b\n"}}, "a  b\n", finished(2, 5), 0},
    {"default_comment_byte", {"list.txt"}, {{"list.txt", "\xFDhidden,x\nshown\n"}},
     "shown\n", finished(1, 7), 0},
    {"empty_comment_switch_makes_no_comments", {"/c:", "list.txt"}, {{"list.txt", "\xFDshown\n"}},
     "\xFDshown\n", finished(1, 8), 0},
    {"line_of_only_a_line_break", {"list.txt"}, {{"list.txt", "\n,b\n"}},
     "\n   b\n", finished(2, 5), 0},
    {"fewer_fields_get_no_fill", {"list.txt"}, {{"list.txt", "a,b,c\nd\n"}},
     "a   b  c\nd\n", finished(3, 8), 0},
    {"quotes_and_blanks_are_ordinary_text", {"list.txt"}, {{"list.txt", "\"x,y\", z\n"}},
     "\"x  y\"   z\n", finished(3, 10), 0},
    {"long_line_in_pieces", {"list.txt"}, {{"list.txt", "a," + long_b + ",cc\nxyz,w\n"}},
     "a    " + long_b + "     cc\nxyz  w\n", finished(2, 258), 0},
    {"later_piece_is_never_a_comment", {"/c:;", "list.txt"}, {{"list.txt", "x," + long_b + ";y,z\n"}},
     "x   " + long_b + ";y  z\n", finished(2, 257), 0},
    {"last_line_without_line_break", {"list.txt"}, {{"list.txt", "a,b\nc,d"}}, "a  b\nc  d", finished(2, 5), 0},
    {"more_than_a_hundred_fields", {"list.txt"}, {{"list.txt", many_fields}},
     repeat("a  ", 102) + "a     b\n" + repeat("a  ", 102) + "wide  c\n", finished(104, 212), 0},
    {"cell_wider_than_255", {"/s:300", "list.txt"}, {{"list.txt", "a,b\n"}},
     "a" + std::string(301, ' ') + "b\n", finished(2, 603), 0},
    {"last_file_named_is_the_input", {"one.txt", "two.txt"}, {{"one.txt", "one\n"}, {"two.txt", "2\n"}},
     "2\n", finished(1, 3), 0},
};

// The same line is run with and without /q to show the difference. With it the widths are 5, 11
// and 2, giving 6 + 12 + 3 = 21; without it the comma inside the quotes divides, and 5, 6, 6 and 2
// give 6 + 7 + 7 + 3 = 23.
const Case quotes[] = {
    {"quoted_comma_with_q", {"/q", "list.txt"}, {{"list.txt", "alpha,\"Smith, John\",3\n"}},
     "alpha  Smith, John  3\n", finished(3, 21), 0},
    {"quotes_are_text_without_q", {"list.txt"}, {{"list.txt", "alpha,\"Smith, John\",3\n"}},
     "alpha  \"Smith   John\"  3\n", finished(4, 23), 0},
    {"quoted_line_break_and_doubled_quotes", {"list.txt", "/Q"},
     {{"list.txt", "name,note\n\"Doe, Jane\",\"said \"\"hi\"\"\ntwice\"\nx,y\n"}},
     "name       note\nDoe, Jane  said \"hi\" twice\nx          y\n", finished(2, 27), 0},
    {"quoted_value_cut_at_maximum_width", {"/q", "/m:4", "list.txt"}, {{"list.txt", "\"a,bcdef\",x\n"}},
     "a,bc  x\n", finished(2, 8), 0},
    {"comment_with_quoted_line_break_skipped_whole", {"/q", "/c:#", "list.txt"},
     {{"list.txt", "#a,\"b\nc,d\"\nx,y\n"}}, "x  y\n", finished(2, 5), 0},
};

// Each accented letter takes two bytes and one display column. Measured in columns the widths are
// 4 and 5, giving 5 + 6 = 11; measured in bytes they are 5 and 6, giving 6 + 7 = 13.
const std::string names = "name,city\nJos\xC3\xA9,Oslo\n\xC3\x85sa,Ume\xC3\xA5\n";
// Three hundred of these come out as two cut cells in the long line case, so a piece is limited by
// characters: 600 bytes at 255 each would have made three.
const std::string e_acute = "\xC3\xA9";

// UTF-8 is measured and cut by what the eye sees, unless /u:437 asks for bytes or a byte is no UTF-8.
const Case charsets[] = {
    {"utf8_lines_up_by_display_column", {"names.csv"}, {{"names.csv", names}},
     "name  city\nJos\xC3\xA9  Oslo\n\xC3\x85sa   Ume\xC3\xA5\n", finished(2, 11), 0},
    {"utf8_forced", {"/U:8", "names.csv"}, {{"names.csv", names}},
     "name  city\nJos\xC3\xA9  Oslo\n\xC3\x85sa   Ume\xC3\xA5\n", finished(2, 11), 0},
    {"bytes_asked_for", {"names.csv", "/u:437"}, {{"names.csv", names}},
     "name   city\nJos\xC3\xA9  Oslo\n\xC3\x85sa   Ume\xC3\xA5\n", finished(2, 13), 0},
    {"utf8_cut_at_whole_characters", {"/m:3", "names.csv"}, {{"names.csv", names}},
     "nam  cit  \nJos  Osl  \n\xC3\x85sa  Ume  \n", finished(2, 8), 0},
    {"wide_and_combining", {"/m:5", "w.csv"},
     {{"w.csv", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E,x\ne\xCC\x81" "e\xCC\x81" ",y\n"}},
     "\xE6\x97\xA5\xE6\x9C\xAC   x\ne\xCC\x81" "e\xCC\x81" "     y\n", finished(2, 9), 0},
    {"one_byte_that_is_no_utf8_makes_all_bytes", {"l.csv"}, {{"l.csv", "Jos\xC3\xA9,x\n\xE9,y\n"}},
     "Jos\xC3\xA9  x\n\xE9      y\n", finished(2, 9), 0},
    {"utf8_forced_on_a_byte_that_is_no_utf8", {"/u:8", "l.csv"}, {{"l.csv", "Jos\xC3\xA9,x\n\xE9,y\n"}},
     "Jos\xC3\xA9  x\n\xE9     y\n", finished(2, 8), 0},
    {"long_utf8_line_in_pieces_of_whole_characters", {"/m:10", "l.csv"},
     {{"l.csv", repeat(e_acute, 300) + "\n"}}, repeat(e_acute, 10) + "  " + repeat(e_acute, 10) + "  \n",
     finished(1, 11), 0},
    {"quoted_utf8", {"/q", "/m:4", "q.csv"}, {{"q.csv", "\"Jos\xC3\xA9, Jr\",x\n"}},
     "Jos\xC3\xA9  x\n", finished(2, 8), 0},
    {"charset_unknown", {"/u:1252", "names.csv"}, {{"names.csv", names}}, "", failed(" Invalid Switch, as in /u:1252"), 1},
    {"charset_empty", {"/u:", "names.csv"}, {{"names.csv", names}}, "", failed(" Invalid Switch, as in /u:"), 1},
};

// The arguments are judged from left to right and the first one that fails decides the message. So
// /Xyz:3 is reported ahead of the missing file after it, and a missing file is reported ahead of a
// later /?. Help itself ends with status 0 and without reading the list.
const Case messages[] = {
    {"invalid_switch_after_file", {"list.txt", "/x"}, {{"list.txt", "a\n"}}, "",
     failed(" Invalid Switch, as in /x"), 1},
    {"invalid_switch_before_missing_file", {"/Xyz:3", "missing.txt"}, {}, "",
     failed(" Invalid Switch, as in /Xyz:3"), 1},
    {"file_open_error", {"missing.txt"}, {}, "", failed(" File Open Error on missing.txt" + no_such_file), 1},
    {"folder_as_input", {"sub"}, {{"sub/", ""}}, "", failed(" File Open Error on sub\n Is a directory"), 1},
    {"open_error_before_help", {"missing.txt", "/?"}, {}, "",
     failed(" File Open Error on missing.txt" + no_such_file), 1},
    {"width_without_digits", {"/m:x", "list.txt"}, {{"list.txt", "a\n"}}, "", failed(" Invalid Switch, as in /m:x"), 1},
    {"width_empty", {"list.txt", "/M:"}, {{"list.txt", "a\n"}}, "", failed(" Invalid Switch, as in /M:"), 1},
    {"width_sign_alone", {"/m:-", "list.txt"}, {{"list.txt", "a\n"}}, "", failed(" Invalid Switch, as in /m:-"), 1},
    {"divider_without_digits", {"/s:x", "list.txt"}, {{"list.txt", "a\n"}}, "", failed(" Invalid Switch, as in /s:x"), 1},
    {"divider_digit_after_a_letter", {"/s:x5", "list.txt"}, {{"list.txt", "a\n"}}, "",
     failed(" Invalid Switch, as in /s:x5"), 1},
    {"unknown_dash_switch", {"list.txt", "-x"}, {{"list.txt", "a\n"}}, "", failed(" Invalid Switch, as in -x"), 1},
    {"dash_name_after_end_of_switches", {"--", "-x"}, {{"-x", "a,b\n"}}, "a  b\n", finished(2, 5), 0},
    {"dash_name_as_a_relative_path", {"./-x"}, {{"-x", "a,b\n"}}, "a  b\n", finished(2, 5), 0},
    {"switch_after_end_of_switches_is_a_name", {"--", "/m:2"}, {}, "",
     failed(" File Open Error on /m:2" + no_such_file), 1},
    {"quote_switch_takes_no_value", {"/q:1", "list.txt"}, {{"list.txt", "a\n"}}, "", failed(" Invalid Switch, as in /q:1"), 1},
    {"help_after_file_name", {"list.txt", "/?"}, {{"list.txt", "a\n"}}, "", banner + usage + "\n", 0},
    {"help_with_h", {"/H", "list.txt"}, {{"list.txt", "a\n"}}, "", banner + usage + "\n", 0},
};

// These strings stand above the tables that use them because objects in one file are initialised
// in the order they are written.
const std::string pair_list = "a,bb\nccc,d\n";
const std::string pair_columns = "a    bb\nccc  d\n";

// Input that can be read only once comes through a temporary copy; a redirected file is read where it stands.
const Case inputs[] = {
    {"dash_reads_redirected_file", {"-"}, {{"list.txt", pair_list}}, pair_columns, finished(2, 8), 0,
     "{} <list.txt >stdout.txt 2>stderr.txt"},
    {"dash_reads_a_pipe", {"/m:1", "-"}, {{"list.txt", pair_list}}, "a  b  \nc  d  \n", finished(2, 4), 0,
     "cat list.txt | {} >stdout.txt 2>stderr.txt"},
    {"pipe_without_a_file_named", {}, {{"list.txt", pair_list}}, pair_columns, finished(2, 8), 0,
     "cat list.txt | {} >stdout.txt 2>stderr.txt"},
    {"pipe_with_switches_only", {"/s:0"}, {{"list.txt", pair_list}}, "a   bb\nccc d\n", finished(2, 6), 0,
     "cat list.txt | {} >stdout.txt 2>stderr.txt"},
    {"redirected_file_without_a_file_named", {}, {{"list.txt", pair_list}}, pair_columns, finished(2, 8), 0,
     "{} <list.txt >stdout.txt 2>stderr.txt"},
    // The shell's read takes one line byte by byte: the input begins after it, in both passes.
    {"standard_input_starts_where_it_stands", {"-"}, {{"list.txt", "wide heading,x\n" + pair_list}},
     pair_columns, finished(2, 8), 0, "{ read -r skip; {} >stdout.txt 2>stderr.txt; } <list.txt"},
    {"empty_standard_input", {}, {}, "", finished(0, 0), 0},
    {"fifo_by_name", {"ff"}, {{"list.txt", pair_list}}, pair_columns, finished(2, 8), 0,
     "mkfifo ff && { cat list.txt >ff & } && {} >stdout.txt 2>stderr.txt"},
    {"dev_stdin_is_a_file_not_a_switch", {"/dev/stdin"}, {{"list.txt", pair_list}}, pair_columns, finished(2, 8), 0,
     "cat list.txt | {} >stdout.txt 2>stderr.txt"},
    {"dev_fd_is_a_file_not_a_switch", {"/dev/fd/0", "/m:1"}, {{"list.txt", pair_list}}, "a  b  \nc  d  \n",
     finished(2, 4), 0, "cat list.txt | {} >stdout.txt 2>stderr.txt"},
    {"last_input_named_wins_over_a_dash", {"-", "list.txt"}, {{"list.txt", pair_list}}, pair_columns,
     finished(2, 8), 0, "echo unread | {} >stdout.txt 2>stderr.txt"},
};

// GoogleTest takes letters, digits and underscores here and needs names that are unique within a
// table; the names become part of the test's name.
std::string case_name(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Columns, Runs, ::testing::ValuesIn(columns), case_name);
INSTANTIATE_TEST_SUITE_P(Messages, Runs, ::testing::ValuesIn(messages), case_name);
INSTANTIATE_TEST_SUITE_P(Inputs, Runs, ::testing::ValuesIn(inputs), case_name);
INSTANTIATE_TEST_SUITE_P(Quotes, Runs, ::testing::ValuesIn(quotes), case_name);
INSTANTIATE_TEST_SUITE_P(Charsets, Runs, ::testing::ValuesIn(charsets), case_name);

// Absolute paths begin with the same character as a switch. One that names an existing file must
// be read as input, and one that names an existing folder must give the open error and not the
// message about an invalid switch.
TEST_F(LineupRun, AbsolutePathIsAFileNotASwitch) {
    write_files({{"list.txt", pair_list}, {"sub/", ""}});
    Result r = run({(dir_ / "list.txt").string(), "/m:1"});
    EXPECT_EQ(r.out, "a  b  \nc  d  \n");
    EXPECT_EQ(r.err, finished(2, 4));
    const std::string folder = (dir_ / "sub").string();
    r = run({folder});
    EXPECT_EQ(r.err, failed(" File Open Error on " + folder + "\n Is a directory"));
    EXPECT_EQ(r.status, 1);
}

// Large enough that the copy takes many blocks: it must come back whole.
TEST_F(LineupRun, PipeOfManyBlocksComesThroughWhole) {
    std::string list, columns;
    for (int i = 0; i < 200'000; ++i) {
        std::string n = std::to_string(i % 1000);
        list += n + "," + n + "\n";
        // Numbers go up to three digits, so the first cell is 3 + 1 + 1 = 5 places. The second
        // width is 4 with the line break, which makes the expected length 4 + 5 = 9.
        columns += n + std::string(5 - n.size(), ' ') + n + "\n";
    }
    Result r = run_as({}, {{"list.txt", list}}, "cat list.txt | {} >stdout.txt 2>stderr.txt");
    EXPECT_EQ(r.out, columns);
    EXPECT_EQ(r.err, finished(2, 9));
}

// The temporary copy of a pipe never shows in its folder: not while the run waits for more input,
// and not after a signal ends it.
TEST_F(LineupRun, TemporaryCopyLeavesNothingBehind) {
#ifndef __linux__
    GTEST_SKIP() << "looks at the open files in /proc";
#else
    for (const char* signal : {"TERM", "INT", "HUP"}) {
        SCOPED_TRACE(signal);
        // Starts each signal with an empty folder, so a file left by one signal is not counted
        // against the next.
        fs::remove_all(dir_ / "tmp");
        fs::create_directories(dir_ / "tmp");
        // The writer holds the pipe open for 5 seconds at most, and stops once the reader is gone;
        // the signal comes long before. A shell starts background commands deaf to SIGINT: env undoes that.
        std::string script =
            "export TMPDIR=\"$PWD/tmp\"; { printf 'a,b\\n'; for i in $(seq 50); do sleep 0.1; "
            "printf 'c,d\\n' || exit; done; } | env --default-signal {} >stdout.txt 2>stderr.txt & "
            "pid=$!; for i in $(seq 50); do ls -l /proc/$pid/fd 2>/dev/null | grep -q \"$TMPDIR\" && break; "
            "sleep 0.1; done; ls -l /proc/$pid/fd | grep -c \"$TMPDIR/.*(deleted)\" >open.txt; ls -A tmp >during.txt; "
            "kill -" + std::string(signal) + " $pid; wait $pid; echo $? >status.txt; ls -A tmp >after.txt";
        // The shell's $! is the last command of the pipeline, and env replaces itself with the
        // program, so the signal and the look into /proc both reach the program itself. The first
        // loop waits until the copy is open before anything is checked, for about five seconds at
        // most.
        run_as({"-"}, {}, script);
        // The count is of open files in TMPDIR that /proc marks as deleted: the copy has lost its
        // name already while the program still uses it.
        EXPECT_EQ(read_file(dir_ / "open.txt"), "1\n");   // the copy is open, and in TMPDIR
        EXPECT_EQ(read_file(dir_ / "during.txt"), "");
        EXPECT_EQ(read_file(dir_ / "after.txt"), "");
        EXPECT_NE(read_file(dir_ / "status.txt"), "0\n");   // the signal ended the run
    }
#endif
}

// A file that opens but cannot be read is reported, not taken for an empty one.
TEST_F(LineupRun, ReadErrorIsReported) {
    // The program opens its own memory, which succeeds, but reading at address 0 fails because
    // nothing is mapped there.
    if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem to fail a read";
    Result r = run({"/proc/self/mem"});
    EXPECT_EQ(r.out, "");
    // A read error is followed by no usage text, so failed() does not fit here.
    EXPECT_EQ(r.err, banner + " File Read Error on /proc/self/mem\n Input/output error\n");
    EXPECT_EQ(r.status, 1);
}

// With nothing named and standard input a terminal, there is nothing to read: the messages of old.
TEST_F(LineupRun, TerminalInputWithoutAFileNamed) {
#if !__has_include(<pty.h>)
    GTEST_SKIP() << "no terminals to open";
#else
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    // This end has to stay open until both runs are over, since closing it hangs up the end the
    // program reads from.
    int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal == -1 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) GTEST_SKIP() << "no terminal";
    const std::string form = std::string("{} >stdout.txt 2>stderr.txt <") + ::ptsname(terminal);
    Result r = run_as({}, {}, form);
    EXPECT_EQ(r.out, "");
    // An empty command line and one with switches but no file have different messages, so both are
    // run.
    EXPECT_EQ(r.err, failed(" Invalid number of parameters."));
    EXPECT_EQ(r.status, 1);
    r = run_as({"/m:2", "/s:1"}, {}, form);
    EXPECT_EQ(r.err, failed(" No Text File Specified."));
    EXPECT_EQ(r.status, 1);
    ::close(terminal);
#endif
}

// Statistics come before any output, so they stand before the message; nothing claims completion.
TEST_F(LineupRun, FailedWriteIsReportedWithStatusOne) {
    // The pipe must fill while the reader is gone; a short list could fit into it whole and the
    // run would then succeed.
    const std::string list = repeat("a,b\n", 300'000);   // far more than a pipe holds
    const std::string err = banner + " There are 2 fields.\n The maximum line length is 5 characters.\n" +
                            " File Write Error on STDOUT\n ";
    {
        SCOPED_TRACE("a reader that stops early");
        // The status comes through a file: the shell gives a pipeline the status of its last command.
        Result r = run_as({"list.txt"}, {{"list.txt", list}},
                          "{ {} 2>stderr.txt; echo $? >status.txt; } | head -c 1 >stdout.txt");
        // The reader takes a single byte, the first of the first cell.
        EXPECT_EQ(r.out, "a");
        EXPECT_EQ(r.err, err + "Broken pipe\n");
        EXPECT_EQ(read_file(dir_ / "status.txt"), "1\n");   // 141 would be death by SIGPIPE
    }
    // On Linux every write to this device fails for lack of space. The list is a single line here,
    // so an error that shows only when the last buffered output is written must still be reported.
    if (fs::exists("/dev/full")) {
        SCOPED_TRACE("a full device");
        Result r = run_as({"list.txt"}, {{"list.txt", "a,b\n"}}, "{} >/dev/full 2>stderr.txt");
        EXPECT_EQ(r.err, err + "No space left on device\n");
        EXPECT_EQ(r.status, 1);
    }
}

// Settings must not outlive a run: a second run without switches gets the defaults.
TEST_F(LineupRun, InProcessRunsDoNotLeakSettings) {
    // The first line tells the two runs apart: /c:; skips it, and without that switch it is
    // printed.
    write_files({{"list.txt", ";c\nabcd,e\n"}});
    // Relative, since an argument that begins with '/' is a switch.
    std::string path = fs::relative(dir_ / "list.txt").string();
    // Takes args by value because it adds the path to them. The views refer to path, which
    // outlives both runs.
    auto run_in_process = [&](std::vector<std::string_view> args) {
        args.push_back(path);
        std::ostringstream out, err;
        int status = lineup::lineup_main(args, out, err);
        return Result{out.str(), err.str(), status};
    };
    Result first = run_in_process({"/m:2", "/s:0", "/c:;"});
    // Every switch shows in this line: the comment is gone, "abcd" is cut to 2, and no divider
    // space leaves the one blank.
    EXPECT_EQ(first.out, "ab e\n");
    EXPECT_EQ(first.err, finished(2, 4));
    Result second = run_in_process({});
    EXPECT_EQ(second.out, ";c\nabcd  e\n");
    // Back at the defaults the widths are 4 and 2, so the length is 5 + 3 = 8; a limit or divider
    // left from the first run would give a smaller number.
    EXPECT_EQ(second.err, finished(2, 8));
    EXPECT_EQ(second.status, 0);
}

}  // namespace

namespace {

// Each piece a run hands to standard error, as the stream would write it at once.
class Pieces : public std::streambuf {
public:
    // One entry for each call that reaches the buffer, in order.
    std::vector<std::string> pieces;

protected:
    // Reporting all n characters as written keeps the stream in a good state, so later messages
    // are recorded too.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pieces.emplace_back(s, std::size_t(n));
        return n;
    }
    // The buffer sets up no put area, so a character written alone arrives here and becomes an
    // entry of its own. That makes a line break sent separately from its text visible to the test.
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) pieces.emplace_back(1, traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
};

// A message line written in pieces can be cut by another program's output on the same terminal.
TEST_F(LineupRun, EachMessageGoesToStandardErrorWhole) {
    write_files({{"list.txt", "a,b\n"}});
    const std::string path = fs::relative(dir_ / "list.txt").string();
    const std::string missing = fs::relative(dir_ / "none.txt").string();
    // The three runs cover the statistics of a successful run, a file that cannot be opened and an
    // invalid switch.
    const std::vector<std::vector<std::string_view>> runs = {{path}, {missing}, {"/z", path}};
    for (const auto& args : runs) {
        SCOPED_TRACE(args.front());
        Pieces pieces;
        std::ostream err(&pieces);
        std::ostringstream out;
        lineup::lineup_main(args, out, err);
        // Without this a run that printed nothing would pass, as the loop below would have nothing
        // to check.
        ASSERT_FALSE(pieces.pieces.empty());
        // One entry may hold several lines; what counts is that it ends at a line end.
        for (const std::string& p : pieces.pieces) EXPECT_EQ(p.back(), '\n') << "a piece ends inside a line: " << p;
    }
}

}  // namespace
