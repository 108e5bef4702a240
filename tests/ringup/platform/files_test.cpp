// The stand-ins for the DOS file services.
#include "platform/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "support/scratch.hpp"

namespace ringup::platform {
namespace {

using test::ScratchDir;

struct Piece {
    std::string text;
    LineEnd end;
    bool operator==(const Piece&) const = default;
};

std::vector<Piece> pieces_of(const ScratchDir& dir, std::string_view bytes, std::size_t limit = 255) {
    dir.write("T.TXT", bytes);
    TextFile f = TextFile::open_read((dir / "T.TXT").string());
    EXPECT_TRUE(f.is_open());
    std::vector<Piece> out;
    std::string text;
    LineEnd end;
    while (f.read_line(text, end, limit)) out.push_back({text, end});
    return out;
}

// A pass over the whole file in the pieces the buffer holds.
std::string all_pieces(TextFile& f) {
    std::string seen;
    std::string_view piece;
    while (f.read_piece(piece)) seen += piece;
    return seen;
}

TEST(TextFile, LineEndsOfEitherKind) {
    ScratchDir dir;
    EXPECT_EQ(pieces_of(dir, "a\nbb\r\n\r\nc\rd\nlast"),
              (std::vector<Piece>{{"a", LineEnd::lf},
                                  {"bb", LineEnd::crlf},
                                  {"", LineEnd::crlf},
                                  {"c\rd", LineEnd::lf},  // a lone CR is an ordinary character
                                  {"last", LineEnd::none}}));
    EXPECT_EQ(pieces_of(dir, ""), std::vector<Piece>{});
}

// A line of any length is one line: its first `limit` characters are kept, the rest passed over.
TEST(TextFile, LongLinesAreOneLine) {
    ScratchDir dir;
    const std::string a254(254, 'a'), b255(255, 'b'), c300(300, 'c');
    EXPECT_EQ(pieces_of(dir, a254 + "\r\n"), (std::vector<Piece>{{a254, LineEnd::crlf}}));
    EXPECT_EQ(pieces_of(dir, b255 + "\r\nnext\n"), (std::vector<Piece>{{b255, LineEnd::crlf}, {"next", LineEnd::lf}}));
    EXPECT_EQ(pieces_of(dir, c300 + "\n"), (std::vector<Piece>{{std::string(255, 'c'), LineEnd::lf}}));
    // Longer than the read buffer, ending in CR LF across it, and a last line without an end.
    const std::string huge(200'000, 'd');
    EXPECT_EQ(pieces_of(dir, huge + "\r\n" + huge),
              (std::vector<Piece>{{std::string(255, 'd'), LineEnd::crlf}, {std::string(255, 'd'), LineEnd::none}}));
}

TEST(TextFile, CrLfAcrossTheReadBuffer) {
    ScratchDir dir;
    // Lines of 99 characters and CR LF put a CR at the last byte of the 64 KiB buffer now and then.
    std::string bytes;
    const std::string line(99, 'x');
    for (int i = 0; i < 2000; ++i) bytes += line + "\r\n";
    const auto got = pieces_of(dir, bytes);
    ASSERT_EQ(got.size(), 2000u);
    for (const Piece& p : got) ASSERT_EQ(p, (Piece{line, LineEnd::crlf}));
}

// A pass over the whole file, then its lines from the start: a file that fits the buffer is kept in
// it, a longer one read again.
TEST(TextFile, RewoundAfterAPassOverTheWholeFile) {
    ScratchDir dir;
    for (const std::size_t lines : {3u, 1000u}) {
        std::string bytes;
        for (std::size_t i = 0; i < lines; ++i) bytes += "line " + std::to_string(i) + std::string(90, '.') + "\n";
        dir.write("T.TXT", bytes);
        TextFile f = TextFile::open_read((dir / "T.TXT").string());
        EXPECT_EQ(all_pieces(f), bytes);
        ASSERT_TRUE(f.rewind());
        std::string again, text;
        LineEnd end;
        while (f.read_line(text, end)) again += text + "\n";
        EXPECT_EQ(again, bytes) << lines << " lines";
    }
}

// A file read to the size it had when opened is read whole, whatever its size against the buffer.
TEST(ReadFiles, WholeAtEverySizeAroundTheBuffer) {
    ScratchDir dir;
    for (const std::size_t size : {std::size_t(0), std::size_t(1), file_buffer_size - 1, file_buffer_size,
                                   file_buffer_size + 1, 2 * file_buffer_size + 3}) {
        SCOPED_TRACE(size);
        std::string bytes;
        for (std::size_t i = 0; i < size; ++i) bytes += i % 50 == 49 ? '\n' : char('a' + i % 26);
        dir.write("F.BIN", bytes);
        TextFile text = TextFile::open_read((dir / "F.BIN").string());
        EXPECT_EQ(all_pieces(text), bytes);
        BinaryFile binary = BinaryFile::open_read((dir / "F.BIN").string());
        std::string got(size + 10, '\0');
        EXPECT_EQ(binary.read(std::as_writable_bytes(std::span(got.data(), got.size()))), size);
        EXPECT_EQ(got.substr(0, size), bytes);
    }
}

// A list appended to through the handle it was read with: committed it keeps the lines, dropped it
// goes back, and either way it can still be read.
TEST(AppendFile, ThroughTheHandleOfAListOpenedForUpdate) {
    ScratchDir dir;
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit);
        dir.write("L.TXT", "|N20\nfirst");
        TextFile list = TextFile::open_update((dir / "L.TXT").string());
        std::string text;
        LineEnd end;
        ASSERT_TRUE(list.read_line(text, end));
        std::string added;
        {
            AppendFile f = AppendFile::over(list);
            ASSERT_EQ(f.lock(std::chrono::milliseconds(0)), Locked::yes);
            EXPECT_FALSE(f.ends_with_line_end());
            for (int i = 0; i < 1000; ++i) {
                const std::string line = "\n" + std::to_string(i) + std::string(95, 'x');
                ASSERT_TRUE(f.append(line));
                added += line;
            }
            if (commit) {
                EXPECT_TRUE(f.commit());
            }
        }
        EXPECT_EQ(dir.read("L.TXT"), "|N20\nfirst" + (commit ? added : ""));
        ASSERT_TRUE(list.read_line(text, end));
        EXPECT_EQ(text, "first");
    }
}

TEST(AppendFile, KeepsWhatIsCommittedAndTellsTheLastLineEnd) {
    ScratchDir dir;
    dir.write("L.TXT", "one\ntwo");
    AppendFile f = AppendFile::open((dir / "L.TXT").string());
    ASSERT_EQ(f.lock(std::chrono::milliseconds(0)), Locked::yes);
    EXPECT_FALSE(f.ends_with_line_end());
    EXPECT_TRUE(f.append("\nthree\n"));
    EXPECT_TRUE(f.commit());
    EXPECT_EQ(dir.read("L.TXT"), "one\ntwo\nthree\n");
}

// More lines than the buffer holds, some of them already in the file, then no commit: the file is
// taken back to its size at the lock, as when an export ends on an error or is interrupted.
TEST(AppendFile, WithoutACommitTheFileGoesBack) {
    ScratchDir dir;
    dir.write("L.TXT", "|N20\n");
    {
        AppendFile f = AppendFile::open((dir / "L.TXT").string());
        ASSERT_EQ(f.lock(std::chrono::milliseconds(0)), Locked::yes);
        for (int i = 0; i < 2000; ++i) ASSERT_TRUE(f.append(std::to_string(i) + std::string(95, 'x') + "\r\n"));
        EXPECT_GT(dir.read("L.TXT").size(), 64'000u);
    }
    EXPECT_EQ(dir.read("L.TXT"), "|N20\n");
}

// A line and its line end given apart land as one piece, across the buffer's end and for a line
// longer than the whole buffer.
TEST(AppendFile, ALineAndItsEndGivenApart) {
    ScratchDir dir;
    dir.write("L.TXT", "|N20\n");
    AppendFile f = AppendFile::open((dir / "L.TXT").string());
    ASSERT_EQ(f.lock(std::chrono::milliseconds(0)), Locked::yes);
    std::string expected = "|N20\n";
    for (int i = 0; i < 2000; ++i) {
        const std::string line = std::to_string(i) + std::string(95, 'x');
        ASSERT_TRUE(f.append(line, i % 2 ? "\r\n" : "\n"));
        expected += line + (i % 2 ? "\r\n" : "\n");
    }
    const std::string long_line(70'000, 'y');
    ASSERT_TRUE(f.append(long_line, "\n"));
    expected += long_line + "\n";
    EXPECT_TRUE(f.commit());
    EXPECT_EQ(dir.read("L.TXT"), expected);
}

TEST(AppendFile, ASecondLockWaitsAndGivesUp) {
    ScratchDir dir;
    dir.write("L.TXT", "x\n");
    AppendFile first = AppendFile::open((dir / "L.TXT").string());
    ASSERT_EQ(first.lock(std::chrono::milliseconds(0)), Locked::yes);
    AppendFile second = AppendFile::open((dir / "L.TXT").string());
    EXPECT_EQ(second.lock(std::chrono::milliseconds(60)), Locked::busy);
    TextFile reader = TextFile::open_read((dir / "L.TXT").string());
    EXPECT_EQ(reader.lock_shared(std::chrono::milliseconds(0)), Locked::busy);
    EXPECT_TRUE(first.commit());
    EXPECT_EQ(second.lock(std::chrono::milliseconds(0)), Locked::yes);
}

TEST(NameLock, OneRunAtATimeAndNothingLeftBehind) {
    ScratchDir dir;
    const std::string name = (dir / "TELIX.FON").string();
    {
        NameLock a;
        ASSERT_EQ(a.acquire(name, std::chrono::milliseconds(0)), Locked::yes);
        NameLock b;
        EXPECT_EQ(b.acquire(name, std::chrono::milliseconds(40)), Locked::busy);
    }
    EXPECT_FALSE(exists(name + std::string(NameLock::suffix)));
    NameLock c;
    EXPECT_EQ(c.acquire(name, std::chrono::milliseconds(0)), Locked::yes);
    EXPECT_EQ(NameLock().acquire((dir / "no such folder" / "TELIX.FON").string(), std::chrono::milliseconds(0)),
              Locked::failed);
}

// A record of `size` bytes, each the record's number: a byte out of place shows which record it left.
std::string record_bytes(int number, std::size_t size) { return std::string(size, char('A' + number % 26)); }

std::span<const std::byte> as_bytes(const std::string& s) { return std::as_bytes(std::span(s.data(), s.size())); }

// More records than the file's own buffer holds, then the header written again over the first bytes.
TEST(BinaryFile, RecordsPastTheBufferAndTheHeaderRewritten) {
    ScratchDir dir;
    const std::string path = (dir / "D.FON").string();
    std::string expected = std::string(64, 'N');
    {
        BinaryFile f = BinaryFile::create(path);
        ASSERT_TRUE(f.is_open());
        ASSERT_EQ(f.write(as_bytes(std::string(64, 'H'))), 64u);
        for (int i = 0; i < 1000; ++i) {
            const std::string rec = record_bytes(i, 86);
            ASSERT_EQ(f.write(as_bytes(rec)), 86u);
            expected += rec;
        }
        ASSERT_TRUE(f.seek(0));
        ASSERT_EQ(f.write(as_bytes(std::string(64, 'N'))), 64u);
        ASSERT_TRUE(f.close());
    }
    EXPECT_EQ(dir.read("D.FON"), expected);
}

// A run that ends on an error never closes its file: what it wrote is there all the same.
TEST(BinaryFile, WrittenBytesStayWithoutAClose) {
    ScratchDir dir;
    {
        BinaryFile f = BinaryFile::create((dir / "D.FON").string());
        ASSERT_EQ(f.write(as_bytes(std::string("header"))), 6u);
        BinaryFile moved = std::move(f);
        ASSERT_EQ(moved.write(as_bytes(std::string("record"))), 6u);
    }
    EXPECT_EQ(dir.read("D.FON"), "headerrecord");
}

TEST(BinaryFile, ReadsInTurnBackAndAShortPieceAtTheEnd) {
    ScratchDir dir;
    std::string bytes;
    for (int i = 0; i < 700; ++i) bytes += record_bytes(i, 100);
    bytes += "tail";  // 70,004 bytes: the last piece is no whole record
    dir.write("D.FON", bytes);

    BinaryFile f = BinaryFile::open_read((dir / "D.FON").string());
    ASSERT_TRUE(f.is_open());
    std::string got(100, '\0');
    const auto into = std::as_writable_bytes(std::span(got.data(), got.size()));
    for (int i = 0; i < 700; ++i) {
        ASSERT_TRUE(f.seek(std::uint64_t(i) * 100));
        ASSERT_EQ(f.read(into), 100u);
        ASSERT_EQ(got, record_bytes(i, 100)) << "record " << i;
    }
    EXPECT_EQ(f.read(into), 4u);
    EXPECT_EQ(got.substr(0, 4), "tail");
    EXPECT_EQ(f.read(into), 0u);

    ASSERT_TRUE(f.seek(650 * 100 + 50));
    ASSERT_EQ(f.read(into), 100u);
    EXPECT_EQ(got, record_bytes(650, 50) + record_bytes(651, 50));
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.read(into), 100u);
    EXPECT_EQ(got, record_bytes(0, 100));
}

TEST(Rename, NeverReplacesAFile) {
    ScratchDir dir;
    dir.write("A.FON", "new");
    dir.write("A1.FON", "old");
    EXPECT_EQ(rename_no_replace((dir / "A.FON").string(), (dir / "A1.FON").string()), Renamed::target_exists);
    EXPECT_EQ(dir.read("A1.FON"), "old");
    EXPECT_EQ(rename_no_replace((dir / "A.FON").string(), (dir / "A2.FON").string()), Renamed::done);
    EXPECT_EQ(dir.read("A2.FON"), "new");
    EXPECT_FALSE(dir.has("A.FON"));
    EXPECT_EQ(rename_no_replace((dir / "NONE.FON").string(), (dir / "N1.FON").string()), Renamed::failed);
}

TEST(Paths, AFolderListedWithTheKindOfEachName) {
    ScratchDir dir;
    dir.write("TELIX.FON", "x");
    std::filesystem::create_directory(dir / "Sub");
    std::filesystem::create_symlink("NONE.FON", dir / "link.fon");
    std::map<std::string, Kind> listed;
    for (const FolderEntry& e : list_folder(dir.path().string() + "\\")) listed[e.name] = e.kind;
    EXPECT_EQ(listed, (std::map<std::string, Kind>{{"Sub", Kind::folder}, {"TELIX.FON", Kind::file}, {"link.fon", Kind::link}}));
    EXPECT_TRUE(list_folder((dir / "none").string() + "/").empty());
}

TEST(Paths, NamesDifferingInCaseAndEitherSeparator) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "sub");
    dir.write("sub/telix.fon", "x");
    const std::string base = dir.path().string();
    EXPECT_EQ(find_existing(base + "\\sub\\TELIX.FON"), base + "/sub/telix.fon");
    EXPECT_TRUE(is_file_or_link(base + "/sub/Telix.Fon"));
    EXPECT_FALSE(is_file_or_link(base + "/sub"));
    EXPECT_TRUE(is_folder(base + "\\SUB"));
    EXPECT_EQ(find_existing(base + "/sub/NONE.FON"), base + "/sub/NONE.FON");
    EXPECT_EQ(host_path("C:\\TERM/x"), "C:/TERM/x");
}

}  // namespace
}  // namespace ringup::platform
