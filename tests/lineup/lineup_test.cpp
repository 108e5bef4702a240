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
#if __has_include(<sys/resource.h>)
#include <csignal>
#include <thread>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// The path comes from the build as a macro that must expand to a string.
constexpr std::string_view lineup_program = LINEUP_PROGRAM;

using lineup_expected::banner;
using lineup_expected::usage;

// What a run writes to standard error between its two passes.
std::string statistics(int fields, int length) {
    return " There are " + std::to_string(fields) + " fields.\n The maximum line length is " + std::to_string(length) +
           " characters.\n";
}

// What a whole successful run writes to standard error.
std::string finished(int fields, int length) { return banner + statistics(fields, length) + " Normal completion.\n"; }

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
        form.replace(form.find("{}"), 2, program);
        std::string command = "cd " + quoted(dir_.string()) + " && " + form;
        int raw = std::system(command.c_str());
#ifdef WEXITSTATUS
        int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#else
        int status = raw;
#endif
        return {read_file(dir_ / "stdout.txt"), read_file(dir_ / "stderr.txt"), status};
    }

#if __has_include(<sys/resource.h>)
    // The program run with a limit on the size of the files it writes, SIGXFSZ at its default as
    // any shell leaves it; standard output and standard error go to files as run() sends them.
    Result run_with_file_size_limit(const std::vector<std::string>& args, rlim_t limit) const {
        std::vector<std::string> words{std::string(lineup_program)};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir_.c_str()) != 0) ::_exit(120);
            const int in = ::open("/dev/null", O_RDONLY);
            const int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in == -1 || out == -1 || err == -1 || ::dup2(in, 0) == -1 || ::dup2(out, 1) == -1 || ::dup2(err, 2) == -1) {
                ::_exit(121);
            }
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit size{limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(122);
            ::execv(argv[0], argv.data());
            ::_exit(123);
        }
        int raw = 0;
        // Bounded: a run that hangs is itself a fault.
        for (int waited = 0; ::waitpid(pid, &raw, WNOHANG) == 0; ++waited) {
            if (waited == 60'000) ::kill(pid, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // As a shell shows it: 128 and the number of the signal that ended the run.
        int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return {read_file(dir_ / "stdout.txt"), read_file(dir_ / "stderr.txt"), status};
    }
#endif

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

const std::string long_b = std::string(253, 'b');
const std::string line_of_300 = "a," + std::string(255, 'b') + "," + std::string(42, 'c');
const std::string line_of_70000 = "p," + std::string(69'994, 'w') + ",q,r";
// Longer than a read of the Scanner and than a chunk: the chunks after the first start inside it.
const std::string field_of_600000 = std::string(600'000, 'w');

// Line 1 has 104 fields; line 2 gives column 102, past the first hundred, its width.
const std::string many_fields = repeat("a,", 103) + "b\n" + repeat("a,", 102) + "wide,c\n";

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
    // A line of any length is one row, its fields in their columns.
    {"line_of_300_characters_is_one_row", {"list.txt"}, {{"list.txt", line_of_300 + "\nx,y,z\n"}},
     "a  " + std::string(255, 'b') + "  " + std::string(42, 'c') + "\nx  y" + std::string(256, ' ') + "z\n",
     finished(3, 302), 0},
    {"line_of_70000_characters_is_one_row", {"/m:5", "list.txt"}, {{"list.txt", line_of_70000 + "\ns,t\n"}},
     "p  wwwww  q  r\ns  t\n", finished(4, 13), 0},
    {"field_longer_than_a_read_is_one_cell", {"/m:3", "list.txt"}, {{"list.txt", "k," + field_of_600000 + ",v\nl,m,n\n"}},
     "k  www  v\nl  m    n\n", finished(3, 9), 0},
    {"line_of_255_and_a_line_break_is_one_row", {"list.txt"}, {{"list.txt", "a," + long_b + ",cc\nxyz,w\n"}},
     "a    " + long_b + "  cc\nxyz  w\n", finished(3, 262), 0},
    {"comment_character_late_in_a_long_line_is_text", {"/c:;", "list.txt"}, {{"list.txt", "x," + long_b + ";y,z\n"}},
     "x  " + long_b + ";y  z\n", finished(3, 261), 0},
    {"last_line_without_line_break", {"list.txt"}, {{"list.txt", "a,b\nc,d"}}, "a  b\nc  d", finished(2, 5), 0},
    {"more_than_a_hundred_fields", {"list.txt"}, {{"list.txt", many_fields}},
     repeat("a  ", 102) + "a     b\n" + repeat("a  ", 102) + "wide  c\n", finished(104, 212), 0},
    {"cell_wider_than_255", {"/s:300", "list.txt"}, {{"list.txt", "a,b\n"}},
     "a" + std::string(301, ' ') + "b\n", finished(2, 603), 0},
    {"last_file_named_is_the_input", {"one.txt", "two.txt"}, {{"one.txt", "one\n"}, {"two.txt", "2\n"}},
     "2\n", finished(1, 3), 0},
};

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
    {"quoted_line_break_through_a_pipe", {"/q"}, {{"list.txt", "name,note\n\"Doe, Jane\",\"said \"\"hi\"\"\ntwice\"\nx,y\n"}},
     "name       note\nDoe, Jane  said \"hi\" twice\nx          y\n", finished(2, 27), 0,
     "cat list.txt | {} >stdout.txt 2>stderr.txt"},
    {"comment_with_quoted_line_break_skipped_whole", {"/q", "/c:#", "list.txt"},
     {{"list.txt", "#a,\"b\nc,d\"\nx,y\n"}}, "x  y\n", finished(2, 5), 0},
    {"long_quoted_line_is_one_row", {"/q", "list.txt"}, {{"list.txt", "\"" + std::string(300, 'x') + "\",y\n"}},
     std::string(255, 'x') + "  y\n", finished(2, 259), 0},
    {"quoted_line_of_70000_characters_is_one_row", {"/q", "/m:2", "list.txt"},
     {{"list.txt", "\"" + line_of_70000 + "\",z\n"}}, "p,  z\n", finished(2, 6), 0},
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
    {"long_utf8_line_is_one_row", {"/m:10", "l.csv"}, {{"l.csv", repeat(e_acute, 300) + "\n"}},
     repeat(e_acute, 10) + "  \n", finished(1, 11), 0},
    {"quoted_utf8", {"/q", "/m:4", "q.csv"}, {{"q.csv", "\"Jos\xC3\xA9, Jr\",x\n"}},
     "Jos\xC3\xA9  x\n", finished(2, 8), 0},
    {"charset_unknown", {"/u:1252", "names.csv"}, {{"names.csv", names}}, "", failed(" Invalid Switch, as in /u:1252"), 1},
    {"charset_empty", {"/u:", "names.csv"}, {{"names.csv", names}}, "", failed(" Invalid Switch, as in /u:"), 1},
};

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
    // No column is narrower than one character, and no divider less than none.
    {"width_zero", {"/m:0", "list.txt"}, {{"list.txt", "a\n"}}, "", failed(" Invalid Switch, as in /m:0"), 1},
    {"width_negative", {"list.txt", "/m:-1"}, {{"list.txt", "a\n"}}, "", failed(" Invalid Switch, as in /m:-1"), 1},
    {"width_far_below_zero", {"/M:-99999", "list.txt"}, {{"list.txt", "a\n"}}, "",
     failed(" Invalid Switch, as in /M:-99999"), 1},
    {"divider_negative", {"/s:-1", "list.txt"}, {{"list.txt", "a\n"}}, "", failed(" Invalid Switch, as in /s:-1"), 1},
    {"width_of_one_and_no_divider", {"/m:1", "/s:0", "list.txt"}, {{"list.txt", "ab,c\n"}}, "a c \n", finished(2, 2), 0},
    {"unknown_dash_switch", {"list.txt", "-x"}, {{"list.txt", "a\n"}}, "", failed(" Invalid Switch, as in -x"), 1},
    {"dash_name_after_end_of_switches", {"--", "-x"}, {{"-x", "a,b\n"}}, "a  b\n", finished(2, 5), 0},
    {"dash_name_as_a_relative_path", {"./-x"}, {{"-x", "a,b\n"}}, "a  b\n", finished(2, 5), 0},
    {"switch_after_end_of_switches_is_a_name", {"--", "/m:2"}, {}, "",
     failed(" File Open Error on /m:2" + no_such_file), 1},
    {"quote_switch_takes_no_value", {"/q:1", "list.txt"}, {{"list.txt", "a\n"}}, "", failed(" Invalid Switch, as in /q:1"), 1},
    {"help_after_file_name", {"list.txt", "/?"}, {{"list.txt", "a\n"}}, "", banner + usage + "\n", 0},
    {"help_with_h", {"/H", "list.txt"}, {{"list.txt", "a\n"}}, "", banner + usage + "\n", 0},
};

// An argument that begins with "/" is a path when it names something or has a second "/" before
// any ":"; otherwise it is a switch.
const Case paths[] = {
    {"second_slash_names_a_missing_file", {"/no-such-folder-for-lineup/list.csv"}, {}, "",
     failed(" File Open Error on /no-such-folder-for-lineup/list.csv" + no_such_file), 1},
    {"second_slash_without_a_colon", {"/q/list.csv"}, {}, "", failed(" File Open Error on /q/list.csv" + no_such_file), 1},
    {"second_slash_before_a_colon", {"/m/x:5", "list.txt"}, {{"list.txt", "a\n"}}, "",
     failed(" File Open Error on /m/x:5" + no_such_file), 1},
    {"root_folder", {"/"}, {}, "", failed(" File Open Error on /\n Is a directory"), 1},
    {"slash_after_the_colon_is_a_comment_switch", {"/c:/", "list.txt"}, {{"list.txt", "/x,y\na,b\n"}}, "a  b\n",
     finished(2, 5), 0},
    {"slash_after_the_colon_is_a_width_switch", {"/m:2/3", "list.txt"}, {{"list.txt", "abcd,e\n"}}, "ab  e\n",
     finished(2, 6), 0},
    {"slash_after_the_colon_of_an_unknown_switch", {"/k:a/b", "list.txt"}, {{"list.txt", "a\n"}}, "",
     failed(" Invalid Switch, as in /k:a/b"), 1},
    {"one_slash_of_a_missing_name_is_a_switch", {"/lineup-test-no-such-name", "list.txt"}, {{"list.txt", "a\n"}}, "",
     failed(" Invalid Switch, as in /lineup-test-no-such-name"), 1},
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
    // A folder opens but cannot be read: the copy fails, and says so.
    {"folder_as_standard_input", {}, {{"sub/", ""}}, "", banner + " File Read Error on STDIN\n Is a directory\n", 1,
     "{} <sub >stdout.txt 2>stderr.txt"},
    {"folder_as_standard_input_with_quotes", {"/q"}, {{"sub/", ""}}, "", banner + " File Read Error on STDIN\n Is a directory\n",
     1, "{} <sub >stdout.txt 2>stderr.txt"},
};

// GoogleTest takes letters, digits and underscores here and needs names that are unique within a
// table; the names become part of the test's name.
std::string case_name(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Columns, Runs, ::testing::ValuesIn(columns), case_name);
INSTANTIATE_TEST_SUITE_P(Messages, Runs, ::testing::ValuesIn(messages), case_name);
INSTANTIATE_TEST_SUITE_P(Paths, Runs, ::testing::ValuesIn(paths), case_name);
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

// Large enough that the copy takes many blocks and the passes many chunks: it must come back
// whole, with quotes too.
TEST_F(LineupRun, PipeOfManyBlocksComesThroughWhole) {
    std::string list, columns;
    for (int i = 0; i < 200'000; ++i) {
        std::string n = std::to_string(i % 1000);
        list += n + "," + n + "\n";
        columns += n + std::string(5 - n.size(), ' ') + n + "\n";
    }
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"/q"}}) {
        SCOPED_TRACE(args.empty() ? "chunks" : "rows");
        Result r = run_as(args, {{"list.txt", list}}, "cat list.txt | {} >stdout.txt 2>stderr.txt");
        EXPECT_EQ(r.out, columns);
        EXPECT_EQ(r.err, finished(2, 9));
    }
}

// The copy of a pipe goes through a ring of blocks between two threads: inputs that end on either
// side of a block's end and of the ring's come through whole. Lines of one field come out as they
// went in.
TEST_F(LineupRun, PipeComesThroughWholeWhereverItEnds) {
    constexpr std::size_t block = 64 * 1024, ring = 8 * block;
    std::string numbers;
    for (int i = 0; numbers.size() < 2 * ring + block; ++i) numbers += std::to_string(i) + "\n";
    for (std::size_t size : {std::size_t{1}, block - 1, block, block + 1, ring - 1, ring, ring + 1, 2 * ring + 7}) {
        SCOPED_TRACE(std::to_string(size) + " bytes");
        const std::string list = numbers.substr(0, size);
        Result r = run_as({}, {{"list.txt", list}}, "cat list.txt | {} >stdout.txt 2>stderr.txt");
        EXPECT_EQ(r.out, list);
        EXPECT_EQ(r.status, 0);
    }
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

// Far more than a pipe holds, and several chunks.
const std::string many_pairs = repeat("a,b\n", 300'000);
const std::string many_pair_columns = repeat("a  b\n", 300'000);

// Both readings: in chunks, and the rows of /q.
const std::vector<std::string> readings[] = {{}, {"/q"}};

// A reader that goes away wants nothing more, and no message either, as with cat; the shell shows
// the status of SIGPIPE.
TEST_F(LineupRun, ClosedPipeEndsTheRunQuietly) {
    for (const auto& reading : readings) {
        SCOPED_TRACE(reading.empty() ? "chunks" : "rows");
        std::vector<std::string> args = reading;
        args.push_back("list.txt");
        // The status comes through a file: the shell gives a pipeline the status of its last command.
        Result r = run_as(args, {{"list.txt", many_pairs}}, "{ {} 2>stderr.txt; echo $? >status.txt; } | head -n 1 >stdout.txt");
        EXPECT_EQ(r.out, "a  b\n");
        EXPECT_EQ(r.err, banner + statistics(2, 5));
        EXPECT_EQ(read_file(dir_ / "status.txt"), "141\n");
    }
}

// Statistics come before any output, so they stand before the message; nothing claims completion.
TEST_F(LineupRun, FailedWriteIsReportedWithStatusOne) {
    const std::string err = banner + statistics(2, 5) + " File Write Error on STDOUT\n ";
    if (fs::exists("/dev/full")) {
        SCOPED_TRACE("a full device");
        Result r = run_as({"list.txt"}, {{"list.txt", "a,b\n"}}, "{} >/dev/full 2>stderr.txt");
        EXPECT_EQ(r.err, err + "No space left on device\n");
        EXPECT_EQ(r.status, 1);
    }
#if __has_include(<sys/resource.h>)
    // A limit on the size of a file: the output stops at it, and SIGXFSZ, whose default is a silent
    // death, must not end the run.
    constexpr rlim_t limit = 1000;
    for (const auto& reading : readings) {
        SCOPED_TRACE(reading.empty() ? "a file-size limit, chunks" : "a file-size limit, rows");
        std::vector<std::string> args = reading;
        args.push_back("list.txt");
        write_files({{"list.txt", many_pairs}});
        Result r = run_with_file_size_limit(args, limit);
        EXPECT_EQ(r.out, many_pair_columns.substr(0, limit));
        EXPECT_EQ(r.err, err + "File too large\n");
        EXPECT_EQ(r.status, 1);
    }
#endif
}

// The environment that preloads a shim into the run, put before its command.
std::string preloading(std::string_view shim) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    // A sanitized program checks that its runtime comes first among the libraries; the shim does.
    return "LD_PRELOAD=" + quoted(std::string(shim)) + " ASAN_OPTIONS=" +
           quoted(std::string(asan ? asan : "") + ":verify_asan_link_order=0") + " ";
}

// A signal that comes while a write waits must cost nothing: no byte of the columns or the messages
// is lost, and the run goes on to its end.
TEST_F(LineupRun, InterruptedWritesLoseNothing) {
#ifndef LINEUP_WRITE_SHIM
    GTEST_SKIP() << "no shim to interrupt the writes";
#else
    const std::string form = preloading(LINEUP_WRITE_SHIM) + "{} >stdout.txt 2>stderr.txt </dev/null";
    for (const auto& reading : readings) {
        SCOPED_TRACE(reading.empty() ? "chunks" : "rows");
        std::vector<std::string> args = reading;
        args.push_back("list.txt");
        Result r = run_as(args, {{"list.txt", many_pairs}}, form);
        EXPECT_EQ(r.out, many_pair_columns);
        EXPECT_EQ(r.err, finished(2, 5));
        EXPECT_EQ(r.status, 0);
    }
    Result r = run_as({"missing.txt"}, {}, form);
    EXPECT_EQ(r.err, failed(" File Open Error on missing.txt" + no_such_file));
    EXPECT_EQ(r.status, 1);
#endif
}

// Each read of the input fails in turn, once, until a run gets through. A read that fails is never
// taken for the end of the input: the run stops there with the message, after no more than the
// columns of what was read whole (none in the first pass).
TEST_F(LineupRun, FailedReadAnywhereIsReported) {
#ifndef LINEUP_READ_SHIM
    GTEST_SKIP() << "no shim to fail a read";
#else
    // Lines longer than a chunk's reads past its end, in several chunks.
    std::string long_list, long_columns;
    for (int i = 0; i < 100; ++i) {
        const char letter = static_cast<char>('a' + i % 26);
        long_list += std::to_string(1000 + i) + "," + std::string(5000, letter) + ",z\n";
        long_columns += std::to_string(1000 + i) + "  " + std::string(255, letter) + "  z\n";
    }
    const struct {
        const char* name;
        std::string list, columns;
        int fields, length;
    } inputs[] = {
        {"small", "a,bb\nccc,d\n", "a    bb\nccc  d\n", 2, 8},
        {"long lines", long_list, long_columns, 3, 264},
    };
    const std::string message = " File Read Error on list.csv\n Input/output error\n";
    for (const auto& input : inputs) {
        for (const auto& reading : readings) {
            SCOPED_TRACE(std::string(input.name) + (reading.empty() ? ", chunks" : ", rows"));
            std::vector<std::string> args = reading;
            args.push_back("list.csv");
            write_files({{"list.csv", input.list}});
            bool failed_first = false, failed_second = false;
            for (int read = 0;; ++read) {
                ASSERT_LT(read, 1000) << "no run got through";
                SCOPED_TRACE("read " + std::to_string(read) + " fails");
                Result r = run_as(args, {}, preloading(LINEUP_READ_SHIM) + "RINGUP_FAIL_READ=" + std::to_string(read) +
                                                " {} >stdout.txt 2>stderr.txt </dev/null");
                if (r.status == 0) {
                    EXPECT_EQ(r.out, input.columns);
                    EXPECT_EQ(r.err, finished(input.fields, input.length));
                    break;
                }
                EXPECT_EQ(r.status, 1);
                if (r.err == banner + message) {
                    failed_first = true;
                    EXPECT_EQ(r.out, "");
                } else {
                    failed_second = true;
                    EXPECT_EQ(r.err, banner + statistics(input.fields, input.length) + message);
                    EXPECT_TRUE(input.columns.starts_with(r.out)) << r.out.size() << " bytes, not the columns' first";
                }
            }
            EXPECT_TRUE(failed_first && failed_second) << "each pass reads";
        }
    }
#endif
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
