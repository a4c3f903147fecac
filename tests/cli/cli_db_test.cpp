// The command line on a database: set-up, what it holds, and one clear line
// for every way a connection can fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "support/run_command.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

using test::runCli;

TEST(CliDb, ConnectionFailuresAreOneLineAndNonZero) {
  for (const std::string db : {"'postgresql:///nada?host=/tmp/cobranca-no-server'", "sqlite:/proc/nada/x.db",
                               "'postgresql://'"}) {
    auto r = runCli("--db " + db + " db info");
    EXPECT_NE(r.status, 0) << db;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("cobranca: ", 0), 0u) << r.err;
  }
}

class CliDbTest : public test::DbTest {
 protected:
  void SetUp() override {
    withSchema_ = false;
    DbTest::SetUp();
    lib().disconnect();  // the command line opens its own session
  }
  std::string db() const { return "--db '" + scratch_->server() + "' "; }
};

TEST_P(CliDbTest, MissingSchemaThenInitThenInfo) {
  auto r = runCli(db() + "contas");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("execute 'cobranca db init'"), std::string::npos) << r.err;

  r = runCli(db() + "db init --json");
  ASSERT_EQ(r.status, 0) << r.err;
  auto init = nlohmann::json::parse(r.out);
  EXPECT_EQ(init["versao_anterior"], 0);
  EXPECT_GT(init["versao"].get<int>(), 0);

  r = runCli(db() + "db init --json");  // an up-to-date schema applies nothing
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["migracoes_aplicadas"], 0);

  r = runCli(db() + "db info --json");
  ASSERT_EQ(r.status, 0) << r.err;
  auto info = nlohmann::json::parse(r.out);
  EXPECT_EQ(info["motor"], pg() ? "postgresql" : "sqlite");
  EXPECT_EQ(info["tabelas"]["orvex.schema_version"], info["versao_esquema"]);
}

COBRANCA_DB_TEST_SUITE(CliDbTest);

}  // namespace
}  // namespace cobranca
