// Settings come from the file, the environment overrides them, and nothing
// shown to a person carries a secret.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "session/db.hpp"
#include "session/settings.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cobranca_settings_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "cobranca.conf").string();
    ::unsetenv(setting::scramblerKey.env);
    ::unsetenv(setting::rolePassword.env);
  }
  void TearDown() override {
    ::unsetenv(setting::rolePassword.env);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(SettingsTest, FileThenEnvironment) {
  std::ofstream(path_) << "# comment\nrole_password = FROMFILE\nplugboleto_url=https://example.invalid/\n";
  Settings s = Settings::load(path_);
  EXPECT_EQ(s.get(setting::rolePassword), "FROMFILE");
  EXPECT_EQ(s.get(setting::plugBoletoTokenSh), std::nullopt);
  ::setenv(setting::rolePassword.env, "FROMENV", 1);
  EXPECT_EQ(s.get(setting::rolePassword), "FROMENV");
}

TEST_F(SettingsTest, ScramblerKeyIsGeneratedOnceAndKeptPrivate) {
  Settings s = Settings::load(path_);
  const std::string key = s.scramblerKey();
  EXPECT_EQ(key.size(), 47u);
  EXPECT_EQ(Settings::load(path_).scramblerKey(), key);
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST_F(SettingsTest, StoreNeverWritesThroughAnExistingPath) {
  // A "<file>.tmp" planted as a link to another file must neither receive
  // the settings nor be followed; the settings land in the file itself, and
  // no temporary file stays behind.
  const fs::path victim = dir_ / "victim.txt";
  std::ofstream(victim) << "untouched\n";
  fs::create_symlink(victim, path_ + ".tmp");
  Settings s = Settings::load(path_);
  s.store(setting::rolePassword, "SECRET");
  std::ifstream in(victim);
  std::string victimText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(victimText, "untouched\n");
  EXPECT_TRUE(fs::is_symlink(path_ + ".tmp"));
  EXPECT_FALSE(fs::is_symlink(path_));
  EXPECT_EQ(Settings::load(path_).get(setting::rolePassword), "SECRET");
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 3u);  // the settings, the victim and the planted link
}

TEST(ConnectionInfo, EnginesAndNoPasswordInWhatIsShown) {
  EXPECT_EQ(ConnectionInfo::parse("sqlite:/a/b.db").engine, Engine::sqlite);
  EXPECT_EQ(ConnectionInfo::parse("/a/b.db").target, "/a/b.db");
  auto pg = ConnectionInfo::parse("postgresql://ana:segredo@host/erp?sslmode=require&password=outro");
  EXPECT_EQ(pg.engine, Engine::postgresql);
  EXPECT_EQ(pg.describe().find("segredo"), std::string::npos);
  EXPECT_EQ(pg.describe().find("outro"), std::string::npos);
  EXPECT_NE(pg.describe().find("host/erp"), std::string::npos);
}

TEST(ConnectionInfo, AttachedSchemaFilesAreNamedFromTheWholeFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"/d/cobranca.db", "/d/cobranca.orvex_fin.db"},  // the default keeps its files
      {"/d/erp.2024", "/d/erp.2024-orvex_fin.db"},
      {"/d/erp.2025", "/d/erp.2025-orvex_fin.db"},
      {"/d/erp", "/d/erp-orvex_fin.db"},
      {"erp.db", "erp.orvex_fin.db"},
      {":memory:", ":memory:"},
  };
  for (const auto& [main, attached] : cases) EXPECT_EQ(attachedSchemaFile(main, "orvex_fin"), attached) << main;
}

}  // namespace
}  // namespace cobranca
