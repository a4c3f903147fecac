// The command line on a database: set-up, what it holds, and one clear line
// for every way a connection can fail.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/run_command.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;
using test::runCli;
using test::runCommand;

TEST(CliDb, ConnectionFailuresAreOneLineAndNonZero) {
  for (const std::string db : {"'postgresql:///nada?host=/tmp/cobranca-no-server'", "sqlite:/proc/nada/x.db",
                               "'postgresql://'"}) {
    auto r = runCli("--db " + db + " db info");
    EXPECT_NE(r.status, 0) << db;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("cobranca: ", 0), 0u) << r.err;
  }
}

// Every form --db may take, with the exact outcome: a path names one
// database whatever dots it holds, a missing one is reported (and not
// created), a string that is neither a path nor a URL is refused, and no
// message shows a password, whatever form the URL gives it.
TEST(CliDb, DatabaseForms) {
  char t[] = "/tmp/cobranca-cli-db.XXXXXX";
  const fs::path dir = ::mkdtemp(t);
  const std::string cd = "cd '" + dir.string() + "' && ";
  const std::string cli = cd + "HOME='" + dir.string() + "' " + COBRANCA_CLI_PATH + " ";

  // Two yearly databases beside each other keep their own data.
  auto r = runCommand(cli + "--db erp.2024 db init --demo");
  ASSERT_EQ(r.status, 0) << r.err;
  r = runCommand(cli + "--db sqlite:erp.2025 db init");
  ASSERT_EQ(r.status, 0) << r.err;
  auto empresas = [&](const std::string& db) {
    auto info = runCommand(cli + "--db " + db + " db info --json");
    EXPECT_EQ(info.status, 0) << info.err;
    return info.status ? -1 : nlohmann::json::parse(info.out)["tabelas"]["orvex_fis.empresa"].get<int>();
  };
  EXPECT_GT(empresas("erp.2024"), 0);
  EXPECT_EQ(empresas("erp.2025"), 0);
  EXPECT_TRUE(fs::exists(dir / "erp.2024-orvex_fin.db"));
  EXPECT_TRUE(fs::exists(dir / "erp.2025-orvex_fin.db"));

  struct Case {
    std::string db;
    std::string message;     // the exact error line
    std::string secret;      // never shown
  } cases[] = {
      {"erp.2026", "cobranca: O banco sqlite:erp.2026 não existe; crie-o com 'cobranca db init'.\n", ""},
      {"sqlite:nada/x.db", "cobranca: O banco sqlite:nada/x.db não existe; crie-o com 'cobranca db init'.\n", ""},
      {"'host=localhost dbname=erp password=segredo'",
       "cobranca: Banco de dados não reconhecido: informe o caminho do arquivo (ou sqlite:CAMINHO) ou uma URL "
       "postgresql://; conexões no formato NOME=VALOR não são aceitas.\n",
       "segredo"},
      {"'mysql://ana:segredo@localhost/erp'",
       "cobranca: Banco de dados não reconhecido: informe o caminho do arquivo (ou sqlite:CAMINHO) ou uma URL "
       "postgresql://; conexões no formato NOME=VALOR não são aceitas.\n",
       "segredo"},
      {"'postgresql://ana:segredo@/erp?host=/tmp/cobranca-no-server'", "", "segredo"},
      {"'postgresql://ana:seg%72edo@/erp?host=/tmp/cobranca-no-server'", "", "seg%72edo"},
      {"'postgresql://ana:seg/redo@/erp?host=/tmp/cobranca-no-server'", "", "seg/redo"},
      {"'postgresql://ana:seg@redo@/erp?host=/tmp/cobranca-no-server'", "", "seg@redo"},
      {"'postgresql:///erp?host=/tmp/cobranca-no-server&password=segredo'", "", "segredo"},
      {"'postgresql:///erp?host=/tmp/cobranca-no-server&pass%77ord=segredo'", "", "segredo"},
      {"'postgresql:///erp?host=/tmp/cobranca-no-server&password=se%ZZgredo'", "", "se%ZZgredo"},
      {"'postgresql://ana:segredo@/erp?host=/tmp/cobranca-no-server&port=abc'", "", "segredo"},
  };
  for (const auto& c : cases) {
    r = runCommand(cli + "--db " + c.db + " contas");
    EXPECT_NE(r.status, 0) << c.db;
    if (!c.message.empty()) {
      EXPECT_EQ(r.err, c.message) << c.db;
    }
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    if (!c.secret.empty()) {
      EXPECT_EQ(r.err.find(c.secret), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find("segredo"), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find("redo"), std::string::npos) << r.err;
    }
  }
  // Nothing was created for the refused or missing ones.
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("erp.202", 0) != 0 && name.front() != '.') files.push_back(name);
  }
  EXPECT_TRUE(files.empty()) << testing::PrintToString(files);
  fs::remove_all(dir);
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
