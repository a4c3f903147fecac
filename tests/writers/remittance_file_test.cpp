// The file sink: CR LF after every record, the name appears only when the
// writer finished, and nothing is left behind when it did not.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "writers/remittance_file.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;

// Every test builds one of these, so entries() lists only what that test and the sink put in the
// folder. The destructor also runs when an ASSERT returns early.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char t[] = "/tmp/cobranca-file.XXXXXX";
    path = ::mkdtemp(t);
  }
  ~TempDir() { fs::remove_all(path); }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path)) names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before tests compare them.
    std::sort(names.begin(), names.end());
    return names;
  }
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RemittanceFile, EveryRecordEndsWithCrLfAndTheNameAppearsOnCommit) {
  TempDir dir;
  const auto target = dir.path / "CB010101.REM";
  {
    // The inner scope destroys the sink before the file is read back below.
    RemittanceFile f(target.string());
    f.write("0HEADER");
    f.write("9TRAILER");
    EXPECT_FALSE(fs::exists(target)) << "half-written file visible under its name";
    ASSERT_EQ(dir.entries().size(), 1u);
    EXPECT_EQ(dir.entries()[0][0], '.') << "temporary file must be hidden";
    f.commit();
    EXPECT_EQ(f.records(), 2);
  }
  EXPECT_EQ(slurp(target), "0HEADER\r\n9TRAILER\r\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"CB010101.REM"});
}

TEST(RemittanceFile, ALargeFileKeepsEveryRecordInItsPlace) {
  // Past some megabytes the file starts going to disk while it is written.
  TempDir dir;
  const auto target = dir.path / "CB010101.REM";
  constexpr int kRecords = 30000;  // 12 MB of 400-byte records
  {
    RemittanceFile f(target.string());
    for (int i = 0; i < kRecords; ++i) {
      std::string record = std::to_string(i);
      // The number is padded to 400 bytes with a letter that depends on it: 20970 % 26 is 14, so
      // that record is filled with 'O'.
      record.resize(400, static_cast<char>('A' + i % 26));
      f.write(record);
    }
    f.commit();
  }
  const std::string text = slurp(target);
  ASSERT_EQ(text.size(), static_cast<std::size_t>(kRecords) * 402);
  for (int i : {0, 20970, kRecords - 1}) {
    const std::string record = text.substr(static_cast<std::size_t>(i) * 402, 402);
    EXPECT_EQ(record.substr(0, std::to_string(i).size()), std::to_string(i));
    // Two padding letters followed by CR LF show that the record was neither shifted nor cut.
    EXPECT_EQ(record.substr(398), std::string(2, static_cast<char>('A' + i % 26)) + "\r\n");
  }
}

TEST(RemittanceFile, UnfinishedFileLeavesNothingAndKeepsAnEarlierOne) {
  TempDir dir;
  const auto target = dir.path / "CB010101.REM";
  // The temporary stream closes at the end of this statement, so "earlier" is on disk before the
  // sink opens.
  std::ofstream(target) << "earlier";
  {
    RemittanceFile f(target.string());
    f.write("0HALF");
  }  // the writer failed before commit
  EXPECT_EQ(slurp(target), "earlier");
  // The listing proves that the hidden temporary file is gone too.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"CB010101.REM"});
}

TEST(RemittanceFile, MissingFolderFailsWithTheReason) {
  try {
    // The constructor itself must throw; if it returns, FAIL() ends the test.
    RemittanceFile f("/tmp/cobranca-no-such-folder/x/CB.REM");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("CB.REM"), std::string::npos);
  }
}

}  // namespace
}  // namespace cobranca::writers
