// A return file as lines: every line end banks use, the encodings they
// write in, and the files that must not be read at all (a pipe, a device,
// one too large), each refused with a message instead of a hang.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "readers/read_ahead.hpp"
#include "readers/return_file.hpp"
#include "session/sha256.hpp"

namespace cobranca::readers {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test.
struct TempDir {
  fs::path path;
  TempDir() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path = fs::temp_directory_path() /
           ("cobranca_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
    return path / name;
  }
};

std::vector<std::string> linesOf(ReturnFile& f) {
  std::vector<std::string> out;
  FileLine l;
  f.rewind();
  while (f.next(l)) out.emplace_back(l.text);
  return out;
}

TEST(ReturnFile, EveryLineEndAndEncoding) {
  using V = std::vector<std::string>;
  struct Case {
    std::string name, bytes;
    V lines;
    ReturnEncoding encoding;
  };
  const std::string e = "\xC9";  // É in Windows-1252
  const Case cases[] = {
      {"CR LF", "0A\r\n1B\r\n9C\r\n", {"0A", "1B", "9C"}, ReturnEncoding::cp1252},
      {"LF", "0A\n1B\n9C", {"0A", "1B", "9C"}, ReturnEncoding::cp1252},
      {"CR only", "0A\r1B\r9C\r", {"0A", "1B", "9C"}, ReturnEncoding::cp1252},
      {"mixed, with an empty line", "0A\r\n\n1B\r9C", {"0A", "", "1B", "9C"}, ReturnEncoding::cp1252},
      {"Windows-1252", "1JOS" + e + "X\r\n", {"1JOS" + e + "X"}, ReturnEncoding::cp1252},
      {"UTF-8: one character per accent", "1JOS\xC3\x89X\r\n", {"1JOS" + e + "X"}, ReturnEncoding::utf8},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" "0A\r\n1\xE2\x80\x9C" "B\r\n", {"0A", "1\x93" "B"}, ReturnEncoding::utf8Bom},
      {"BOM on a file that is not UTF-8", "\xEF\xBB\xBF" "0A\r\n1\xC9\r\n", {"\xEF\xBB\xBF" "0A", "1\xC9"},
       ReturnEncoding::cp1252},
      {"no character outside Windows-1252", "1\xE4\xB8\xAD" "A\n", {"1?A"}, ReturnEncoding::utf8},
      {"empty file", "", {}, ReturnEncoding::cp1252},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReturnFile f = ReturnFile::open(dir.write("r.ret", c.bytes).string());
    f.scan();
    EXPECT_EQ(f.encoding(), c.encoding);
    EXPECT_EQ(f.lineCount(), static_cast<long>(c.lines.size()));
    EXPECT_EQ(linesOf(f), c.lines);
    // The same bytes from memory read the same way.
    ReturnFile m = ReturnFile::fromBytes(c.bytes);
    m.scan();
    EXPECT_EQ(linesOf(m), c.lines);
  }
}

// The file is read a piece at a time: a line, or the CR and LF of its end,
// cut in two by that boundary is still one line.
TEST(ReturnFile, LinesAcrossTheReadBoundary) {
  constexpr std::size_t kPiece = kReadPiece;
  TempDir dir;
  for (const std::string end : {"\r\n", "\r", "\n"}) {
    for (std::size_t first : {kPiece - 3, kPiece - 2, kPiece - 1, kPiece / 2}) {
      SCOPED_TRACE(std::to_string(first) + " characters, end of " + std::to_string(end.size()) + " byte(s)");
      const std::string a(first, '1'), b(kPiece + 7, '2');
      const std::string bytes = a + end + b + end + "9X" + end;
      const std::vector<std::string> want = {a.substr(0, kMaxKeptLine), b.substr(0, kMaxKeptLine), "9X"};
      ReturnFile f = ReturnFile::open(dir.write("r.ret", bytes).string());
      f.scan();
      EXPECT_EQ(f.lineCount(), 3);
      EXPECT_EQ(linesOf(f), want);
      ReturnFile m = ReturnFile::fromBytes(bytes);
      m.scan();
      EXPECT_EQ(linesOf(m), want);
    }
  }
}

TEST(ReturnFile, LongLinesKeepTheirLengthNotTheirBytes) {
  const std::string huge(kMaxKeptLine * 3, '1');
  ReturnFile f = ReturnFile::fromBytes("0\r\n" + huge + "\r\n9");
  f.scan();
  FileLine l;
  ASSERT_TRUE(f.next(l));
  ASSERT_TRUE(f.next(l));
  EXPECT_EQ(l.number, 2);
  EXPECT_EQ(l.length, huge.size());
  EXPECT_EQ(l.text.size(), kMaxKeptLine);
  ASSERT_TRUE(f.next(l));
  EXPECT_FALSE(f.next(l));
  EXPECT_EQ(f.contentHash().size(), 64u);
}

TEST(ReturnFile, ContentHashIsTheFilesSha256) {
  ReturnFile f = ReturnFile::fromBytes("abc");
  f.scan();
  linesOf(f);
  EXPECT_EQ(f.contentHash(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  ReturnFile big = ReturnFile::fromBytes(std::string(1000000, 'a'));
  big.scan();
  linesOf(big);
  EXPECT_EQ(big.contentHash(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// A large file on disk is read and fingerprinted on a second thread, a few
// pieces ahead of its lines: the same lines and digest, for every pass, and
// a file let go half-way stops the thread.
TEST(ReturnFile, LargeFileReadAheadIsStillTheFilesBytesAndSha256) {
  std::string bytes;
  for (long i = 1; bytes.size() < kReadAheadBytes + 5 * kReadPiece + 11; ++i)
    bytes += "1" + std::string(static_cast<std::size_t>(i % 397), static_cast<char>('A' + i % 26)) + "\r\n";
  Sha256 sha;
  sha.update(bytes);
  const std::string want = sha.hex();
  TempDir dir;
  const std::string path = dir.write("big.ret", bytes).string();
  ReturnFile f = ReturnFile::open(path);
  f.scan();
  for (int pass = 0; pass < 2; ++pass) {
    std::string joined;
    for (const auto& l : linesOf(f)) joined += l + "\r\n";
    EXPECT_EQ(joined, bytes);
    EXPECT_EQ(f.contentHash(), want);
  }
  ReturnFile half = ReturnFile::open(path);
  half.scan();
  FileLine l;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(half.next(l));
  EXPECT_EQ(l.number, 3);
}

// The pieces come in the file's order and hold all of it, whether the
// thread reads them all (and fingerprints them) or the reader, instead of
// waiting, reads some itself; many small pieces give many turns to each.
TEST(ReadAhead, PiecesInOrderWhoeverReadsThem) {
  std::string bytes;
  for (int i = 0; bytes.size() < 300000; ++i) bytes += std::to_string(i * 7919) + (i % 3 ? "\r\n" : "\n");
  Sha256 sha;
  sha.update(bytes);
  const std::string want = sha.hex();
  TempDir dir;
  const std::string path = dir.write("pieces.ret", bytes).string();
  for (const bool fingerprint : {true, false}) {
    for (const std::size_t piece : {std::size_t{1000}, std::size_t{4096}, std::size_t{299999}, std::size_t{1} << 20}) {
      SCOPED_TRACE(std::to_string(piece) + (fingerprint ? " with fingerprint" : " without"));
      for (int round = 0; round < 3; ++round) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::string read;
        {
          ReadAhead ahead(fd, piece, fingerprint);
          for (std::string_view p = ahead.next(); !p.empty(); p = ahead.next()) read += p;
          EXPECT_TRUE(ahead.next().empty());
          EXPECT_EQ(ahead.hex(), fingerprint ? want : std::string());
        }
        ::close(fd);
        ASSERT_EQ(read.size(), bytes.size());
        EXPECT_TRUE(read == bytes);
      }
    }
  }
}

// A large file is counted on the second thread, and a piece of plain ASCII
// is looked at as a whole: one character beyond ASCII anywhere, also across
// two pieces or in a line put together from two, still decides the encoding.
TEST(ReturnFile, LargeFilesTellTheirEncodingFromAnyPiece) {
  // Lines of 400 characters up to past the read-ahead size.
  std::string body;
  long lines = 0;
  for (; body.size() < kReadAheadBytes + 3 * kReadPiece; ++lines) body += std::string(400, 'A') + "\r\n";
  auto at = [&](std::size_t where, const std::string& piece) {
    std::string b = body;
    b.replace(where, piece.size(), piece);
    return b;
  };
  // A line of 402 bytes goes on across the third piece's start; its third
  // character lies in the second piece.
  const std::size_t third = 2 * kReadPiece;
  const std::size_t straddling = third - third % 402 + 2;
  struct Case {
    std::string name, bytes;
    ReturnEncoding encoding;
    std::size_t line;       // 0-based line that holds the character, or npos
    unsigned char decoded;  // what the line reads there
    std::size_t column;
  };
  const Case cases[] = {
      {"ASCII", body, ReturnEncoding::cp1252, std::string::npos, 0, 0},
      {"UTF-8 late", at(body.size() - 100, "\xC3\xA7"), ReturnEncoding::utf8, (body.size() - 100) / 402, 0xE7,
       (body.size() - 100) % 402},
      {"Windows-1252 late", at(body.size() - 100, "\xE7"), ReturnEncoding::cp1252, (body.size() - 100) / 402, 0xE7,
       (body.size() - 100) % 402},
      {"UTF-8 across two pieces", at(third - 1, "\xC3\xA7"), ReturnEncoding::utf8, (third - 1) / 402, 0xE7,
       (third - 1) % 402},
      {"UTF-8 in a line put together", at(straddling, "\xC3\xA7"), ReturnEncoding::utf8, straddling / 402, 0xE7,
       straddling % 402},
      {"byte order mark", "\xEF\xBB\xBF" + body, ReturnEncoding::utf8Bom, std::string::npos, 0, 0},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReturnFile fromDisk = ReturnFile::open(dir.write("big.ret", c.bytes).string());
    ReturnFile inMemory = ReturnFile::fromBytes(c.bytes);
    for (ReturnFile* f : {&fromDisk, &inMemory}) {
      f->scan();
      EXPECT_EQ(f->lineCount(), lines);
      EXPECT_EQ(f->encoding(), c.encoding);
      const std::vector<std::string> read = linesOf(*f);
      ASSERT_EQ(static_cast<long>(read.size()), lines);
      if (c.line == std::string::npos) continue;
      ASSERT_GT(read[c.line].size(), c.column);
      EXPECT_EQ(static_cast<unsigned char>(read[c.line][c.column]), c.decoded);
    }
  }
}

TEST(ReturnFile, OnlyRegularFilesUpToTheLimit) {
  TempDir dir;
  const fs::path fifo = dir.path / "pipe.ret";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path big = dir.path / "big.ret";
  std::ofstream(big, std::ios::binary) << "0";
  fs::resize_file(big, kMaxReturnFileBytes + 1);  // sparse: nothing is written
  struct Case {
    std::string path, message;
  };
  const Case cases[] = {
      {fifo.string(), "O arquivo de retorno \"" + fifo.string() + "\" é um pipe (FIFO), não um arquivo: não foi lido."},
      {"/dev/zero", "O arquivo de retorno \"/dev/zero\" é um dispositivo, não um arquivo: não foi lido."},
      {dir.path.string(), "O arquivo de retorno \"" + dir.path.string() + "\" é uma pasta, não um arquivo: não foi lido."},
      {big.string(), "O arquivo de retorno \"" + big.string() + "\" tem 268435457 bytes, mais que o limite de "
                     "268435456 bytes de um arquivo de retorno: não foi lido."},
      {(dir.path / "none.ret").string(), "O arquivo de retorno \"" + (dir.path / "none.ret").string() +
                                             "\" não pôde ser aberto: No such file or directory."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ReturnFile::open(c.path);
      ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace cobranca::readers
