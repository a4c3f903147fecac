// What the command line says when it refuses, and how it shows what it
// reads: one clear line for a wrong option, the system's multi-line
// messages on separate lines, nothing from a bank's file that a terminal
// would obey, and every question answered by --sim or refused aloud.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/run_command.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;

class CliMessages : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    char t[] = "/tmp/cobranca-cli-msg.XXXXXX";
    dir = ::mkdtemp(t);
    db().exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = :d WHERE SEQUENCIAL_CONTA_CORRENTE = 1",
              {{"d", dir.string()}});
    lib().disconnect();  // the command line opens its own session
  }
  void TearDown() override {
    fs::remove_all(dir);
    DbTest::TearDown();
  }
  test::CommandResult cli(const std::string& args) {
    return test::runCli("--db '" + scratch_->server() + "' " + args);
  }
  static std::string demoReturn() {
    std::ifstream in(std::string(COBRANCA_SOURCE_DIR) + "/examples/demo/CB150525.RET", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir;
};

TEST_P(CliMessages, WrongOptionsAreNamed) {
  const fs::path ret = std::string(COBRANCA_SOURCE_DIR) + "/examples/demo/CB150525.RET";
  const std::pair<std::string, std::string> cases[] = {
      {"remessa listar --conta ''", "cobranca: Informe em --conta o número da conta corrente (veja 'cobranca contas').\n"},
      {"remessa nova --conta ' '", "cobranca: Informe em --conta o número da conta corrente (veja 'cobranca contas').\n"},
      {"--empresa abc contas", "cobranca: --empresa deve ser o código numérico da empresa, não \"abc\".\n"},
      {"--empresa -1 contas", "cobranca: --empresa deve ser o código numérico da empresa, não \"-1\".\n"},
      {"retorno importar --leitor bradesco --arquivo '" + ret.string() + "' --conta 999",
       "cobranca: Conta corrente 999 não cadastrada: --conta é o SEQUENCIAL_CONTA_CORRENTE da conta (veja 'cobranca "
       "contas').\n"},
  };
  for (const auto& [args, message] : cases) {
    auto r = cli(args);
    EXPECT_NE(r.status, 0) << args;
    EXPECT_EQ(r.err, message) << args;
  }
}

TEST_P(CliMessages, CobreBemXSaysWhyOnSeparateLines) {
  {
    GlobalLibrary g;
    g.connect(login());
    g.db().exec("UPDATE orvex_fin.conta_corrente SET UTILIZA_COBREBEMX = 1 WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
  }
  auto r = cli("remessa nova --conta 1121 --sim --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string lote = nlohmann::json::parse(r.out)["SEQUENCIAL_REMESSA"].dump();
  ASSERT_EQ(cli("remessa incluir " + lote + " --modo todas --sim").status, 0);
  r = cli("remessa gerar " + lote + " --sim");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find(".:: Erro ::. Não foi possível gerar o arquivo de remessa!\nA conta gera a remessa pelo "
                       "componente CobreBemX, que não está disponível nesta plataforma."),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find('\r'), std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_P(CliMessages, TableOutputShowsControlCharactersEscaped) {
  std::string file = demoReturn();
  // An escape sequence where the company's own number travels.
  const auto detail = file.find("\r\n1") + 2;
  file.replace(detail + 40, 5, "\x1b[31m");
  file.replace(detail + 50, 1, "\x07");
  std::ofstream(dir / "CB150525.RET", std::ios::binary) << file;
  auto r = cli("retorno importar --leitor bradesco --arquivo '" + (dir / "CB150525.RET").string() + "' --conta 2");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\\x1b[31m"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\\x07"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.out.find('\x07'), std::string::npos);
}

// Sicredi's file names its own account; read for another account, the
// reader asks whether to go on. --sim answers it; without a terminal the
// refusal says which question was answered "não".
TEST_P(CliMessages, SimAnswersAReadersQuestion) {
  const fs::path fixture = std::string(COBRANCA_SHARED_DIR) + "/fixtures/retorno/cnab400/748-sicredi-a.ret";
  if (!fs::exists(fixture)) {
    if (std::getenv("CI")) FAIL() << "fixtures not present: " << fixture;
    GTEST_SKIP() << "fixtures not present: " << fixture;
  }
  const std::string args = "retorno importar --leitor sicredi --arquivo '" + fixture.string() + "' --conta 2";
  auto r = cli(args);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("Deseja Continuar?\" foi respondida \"não\""), std::string::npos) << r.err;
  r = cli(args + " --sim");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Deseja Continuar?"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("respondida"), std::string::npos) << r.err;
}

COBRANCA_DB_TEST_SUITE(CliMessages);

}  // namespace
}  // namespace cobranca
