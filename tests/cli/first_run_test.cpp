// The README's main command on a machine that has nothing yet: an empty home
// folder, no database, no settings. Its steps, as scripts/demo runs them,
// must go through to the end: the demo's accounts have their folders under
// the user's data folder, and the return the demo reads is the project's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/run_command.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;

class FirstRun : public testing::Test {
 protected:
  void SetUp() override {
    char t[] = "/tmp/cobranca-first-run.XXXXXX";
    home = ::mkdtemp(t);
  }
  void TearDown() override { fs::remove_all(home); }
  // The command line as a newcomer runs it: none of our variables set.
  test::CommandResult cli(const std::string& args) const {
    return test::runCommand("env -u COBRANCA_DB -u COBRANCA_CONFIG -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME='" +
                            home.string() + "' " + COBRANCA_CLI_PATH + " " + args);
  }
  nlohmann::json json(const std::string& args) const {
    auto r = cli(args + " --json");
    EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
    return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json();
  }
  fs::path home;
};

TEST_F(FirstRun, TheMainCommandWalksTheWholeRoad) {
  const fs::path data = home / ".local" / "share" / "cobranca";
  // Before the set-up nothing is there, and nothing is created by asking.
  auto r = cli("contas");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("não existe; crie-o com 'cobranca db init'"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(data / "cobranca.db"));

  auto init = json("db init --demo");
  EXPECT_EQ(init["demonstracao_carregada"], true);
  EXPECT_EQ(init["pastas_criadas"],
            (nlohmann::json{(data / "demo" / "remessa").string(), (data / "demo" / "remessa" / "bb").string()}));
  for (const auto& folder : init["pastas_criadas"]) EXPECT_TRUE(fs::is_directory(folder.get<std::string>()));
  EXPECT_EQ(json("db info")["empresa"], 1);
  EXPECT_FALSE(json("contas").empty());

  const std::string lote = json("remessa nova --conta 1121")["SEQUENCIAL_REMESSA"].dump();
  EXPECT_GT(json("remessa incluir " + lote + " --modo todas --sim")["INCLUIDAS"].get<int>(), 0);
  auto gerado = json("remessa gerar " + lote + " --sim");
  const fs::path arquivo = gerado["arquivo"].get<std::string>();
  EXPECT_EQ(arquivo.parent_path(), data / "demo" / "remessa" / "bb");
  EXPECT_TRUE(fs::is_regular_file(arquivo));
  EXPECT_EQ(json("remessa mostrar " + lote)["remessa"]["NOME_ARQUIVO"], arquivo.string());

  auto retorno = json("retorno importar --leitor bradesco --arquivo '" + std::string(COBRANCA_SOURCE_DIR) +
                      "/examples/demo/CB150525.RET' --conta 2");
  EXPECT_EQ(retorno["resumo"]["registros_lidos"], 3);
  EXPECT_EQ(retorno["resumo"]["titulos_encontrados"], 3);
  EXPECT_EQ(retorno["resumo"]["recusado"], false);

  // Run again, the set-up finds everything in place.
  EXPECT_EQ(json("db init --demo")["demonstracao_carregada"], false);
}

}  // namespace
}  // namespace cobranca
