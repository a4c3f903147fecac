#pragma once
// Database tests run on every engine at hand: SQLite always, PostgreSQL when
// COBRANCA_TEST_PG names a server (scripts/test starts a throwaway one).
// Each test gets a fresh database with the ERP schema (and, when asked, the
// demo business).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "session/db.hpp"
#include "session/global_library.hpp"

namespace cobranca::test {

// The folder the demo's accounts name in test databases. No test creates
// it: a test that writes files points the account at its own temporary folder.
inline constexpr const char* kDemoFolder = "/tmp/cobranca-demo";

std::vector<Engine> availableEngines();
std::string engineName(const testing::TestParamInfo<Engine>& info);

// A fresh, empty database; dropped (PostgreSQL) or deleted (SQLite) at the end.
class ScratchDatabase {
 public:
  enum class Content { empty, schema, demo };
  ScratchDatabase(Engine engine, Content content);
  ~ScratchDatabase();
  // What DBSyncXE's SERVER NAME would hold for it.
  const std::string& server() const { return server_; }
  Engine engine() const { return engine_; }

 private:
  Engine engine_;
  std::string server_;
  std::string dir_;
  std::string pgName_;
};

// Fixture: a scratch database with the schema applied and the session
// connected through it (the library-wide session, as the exports use it).
class DbTest : public testing::TestWithParam<Engine> {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads the demo business into this test's database (prefer setting
  // withDemo_ before SetUp: the database then starts from a ready copy).
  void loadDemo();
  // A second independent session on the same database.
  std::unique_ptr<GlobalLibrary> secondSession(const std::string& company = "1");
  LoginParams login(const std::string& company = "1") const;

  GlobalLibrary& lib() { return globalLibrary(); }
  Db& db() { return globalLibrary().db(); }
  bool pg() const { return GetParam() == Engine::postgresql; }

  std::unique_ptr<ScratchDatabase> scratch_;
  // Whether the fixture applies the schema (set false before SetUp for raw tests).
  bool withSchema_ = true;
  // Whether the database starts with the demo business.
  bool withDemo_ = false;
};

#define COBRANCA_DB_TEST_SUITE(Suite) \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite, testing::ValuesIn(cobranca::test::availableEngines()), \
                           cobranca::test::engineName)

}  // namespace cobranca::test

namespace cobranca {
inline void PrintTo(Engine e, std::ostream* os) { *os << (e == Engine::sqlite ? "sqlite" : "postgresql"); }
}  // namespace cobranca
