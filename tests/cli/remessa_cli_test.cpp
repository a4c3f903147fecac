// The command line walks a batch on the demo business: new, filled by every
// mode the demo reaches, shown, instructions removed under the related-
// instruction rule, emptied and deleted.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/run_command.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

class CliRemessaTest : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    lib().disconnect();  // the command line opens its own session
  }
  test::CommandResult cli(const std::string& args) {
    return test::runCli("--db '" + scratch_->server() + "' " + args + " </dev/null");
  }
  nlohmann::json json(const std::string& args) {
    auto r = cli(args + " --json");
    EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
    return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json();
  }
};

TEST_P(CliRemessaTest, NewBatchFilledShownTrimmedAndDeleted) {
  auto nova = json("remessa nova --conta 19669");
  EXPECT_EQ(nova["NUMERO_REMESSA"], 3);
  const std::string lote = nova["SEQUENCIAL_REMESSA"].dump();

  EXPECT_EQ(json("remessa incluir " + lote + " --modo bordero --numero 501")["INCLUIDAS"], 3);
  EXPECT_EQ(json("remessa incluir " + lote + " --modo titulo --numero 12004-1")["INCLUIDAS"], 1);
  EXPECT_EQ(json("remessa incluir " + lote + " --modo data --de 07/03/2025 --ate 2025-03-07")["INCLUIDAS"], 3);
  EXPECT_EQ(json("remessa incluir " + lote + " --modo pastas")["INCLUIDAS"], 0);
  EXPECT_EQ(json("remessa incluir " + lote + " --modo todas --especie DM")["INCLUIDAS"], 0);
  auto r = cli("remessa incluir " + lote + " --modo bordero --numero 501 --especie DM");
  EXPECT_NE(r.status, 0);
  r = cli("remessa incluir " + lote + " --modo todas --especie ZZ");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find(".:: Erro ::. Espécie inexistente !"), std::string::npos) << r.err;

  auto shown = json("remessa mostrar " + lote);
  EXPECT_EQ(shown["instrucoes"].size(), 7u);
  EXPECT_EQ(shown["remessa"]["NUMERO_CONTA"], "19669");
  EXPECT_EQ(shown["resumo"].size(), 3u);
  r = cli("remessa mostrar " + lote);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Entrada de título"), std::string::npos);

  // One of the two instructions of title 12002-2: refused, with the rule's
  // words on stderr, and a failure.
  r = cli("remessa remover " + lote + " --instrucao 5044 --sim");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("existem outras relacionadas nesta remessa. Por favor verifique!\nCódigo Instrução 6 do Título "
                       "12002-2"),
            std::string::npos)
      << r.err;
  // Without --sim and without a terminal the confirmation is refused.
  r = cli("remessa remover " + lote + " --instrucao 5044 --instrucao 5012");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("Deseja remover o(s) registro(s) selecionado(s) ?"), std::string::npos);
  auto removed = json("remessa remover " + lote + " --instrucao 5044 --instrucao 5012 --sim");
  EXPECT_EQ(removed["RETIRADAS"], 2);
  EXPECT_EQ(removed["RESTANTES"], 5);
  EXPECT_NE(cli("remessa remover " + lote + " --instrucao 1 --sim").status, 0);

  r = cli("remessa excluir " + lote + " --sim");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("Não é possível excluir esta Remessa pois existem instruções adicionadas."), std::string::npos);
  EXPECT_EQ(json("remessa remover " + lote + " --todas --sim")["RESTANTES"], 0);
  EXPECT_EQ(json("remessa excluir " + lote + " --sim")["EXCLUIDA"], true);
  EXPECT_NE(cli("remessa mostrar " + lote).status, 0);

  auto lista = json("remessa listar --conta 19669");
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_EQ(lista[1]["TITULOS"], 2);
  EXPECT_EQ(lista[1]["DATA_ENVIO"], "2025-02-12");

  r = cli("remessa nova --conta 55555");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("Conta não encontrada ou não pertence a esta empresa"), std::string::npos) << r.err;
}

TEST_P(CliRemessaTest, UndoNeedsThePermission) {
  auto r = cli("remessa desfazer 1 --sim");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("permissão"), std::string::npos);
  r = cli("--usuario COBRANCA remessa desfazer 1 --sim");
  if (pg()) {
    // The login user is the server's own; COBRANCA is no server role here.
    EXPECT_NE(r.status, 0);
  } else {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(json("remessa mostrar 1")["remessa"]["DATA_ENVIO"].is_null());
  }
}

COBRANCA_DB_TEST_SUITE(CliRemessaTest);

}  // namespace
}  // namespace cobranca
