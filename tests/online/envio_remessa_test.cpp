// "Gerar Arquivo" on a batch of the online account (12, "PlugBoleto
// (Manual)") sends it to the fake service: the request each instruction
// type needs, the outcome in the batch and the screen, and the refusals
// that send nothing.
#include <gtest/gtest.h>

#include <memory>

#include "online/plugboleto.hpp"
#include "online/remessa_plugboleto.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "remessa/arquivo_remessa_detalhe.hpp"
#include "remessa/geracao.hpp"
#include "support/fake_plugboleto.hpp"
#include "support/modal_ui.hpp"
#include "support/test_db.hpp"

namespace cobranca::online {
namespace {

using test::FakePlugBoleto;

// Sends batches of the online account to a fake service running inside the test and compares the
// requests it received with those each instruction type needs. lote() builds a batch in the
// database, gera() opens it in the detail model and generates, and the tests then read the fake's
// request log, the messages kept by the modal UI and the batch's columns. The service's address
// reaches the code through a configuration source that SetUp installs, so the fake must exist
// before a batch is generated.
class EnvioOnline : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    ui = std::make_shared<test::ModalUi>();
    instalaWizardPlugBoleto();
    setUi(ui);
    fake = std::make_unique<FakePlugBoleto>();
    // The lambda reads the fake's address when it is called and captures the fixture, so it must
    // be removed before either goes away.
    setPlugBoletoConfigSource([this] {
      PlugBoletoConfig c;
      c.urlBase = fake->url();
      c.cnpjSh = "11222333000181";
      c.tokenSh = "0123456789abcdef0123456789abcdef";
      c.cnpjCedente = "44555666000199";
      // Zero waits keep the tests from sleeping between a request and its follow-up.
      c.esperaBaixa = c.esperaAlteracao = std::chrono::milliseconds(0);
      c.http.timeout = std::chrono::milliseconds(3000);
      return c;
    });
  }
  // The configuration source goes first because it points at the fake, and the database goes last.
  void TearDown() override {
    setPlugBoletoConfigSource(nullptr);
    fake.reset();
    setUi(nullptr);
    DbTest::TearDown();
  }
  // Creates a batch on account 12 with a key from the sequence and moves the given instructions
  // into it. The update overwrites their batch key, so an instruction leaves any batch it was in;
  // an empty list gives an empty batch.
  long long lote(std::initializer_list<long long> instrucoes) {
    const long long chave = db().scalar("SELECT nextval('orvex_fin.sq_remessa')").asInt();
    db().exec("INSERT INTO orvex_fin.remessa (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, DATA, NUMERO_REMESSA, "
              "SEQUENCIAL_CONTA_CORRENTE) VALUES (:k, 1, 341, :d, 2, 12)",
              {{"k", chave}, {"d", DateTime::now()}});
    for (long long i : instrucoes)
      db().exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = :k WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :i",
                {{"k", chave}, {"i", i}});
    return chave;
  }
  // Opens the batch's detail as the host does and presses "Gerar Arquivo";
  // false when generation stopped.
  bool gera(long long chave) {
    lista = std::make_unique<remessa::ArquivoRemessa>();
    lista->show();
    // EXPECT and not ASSERT, because ASSERT needs a function returning void.
    EXPECT_TRUE(lista->abrirRemessa(static_cast<double>(chave)));
    detalhe = std::make_unique<remessa::ArquivoRemessaDetalhe>(*lista);
    detalhe->show();
    // Abort is the one exception taken as a stopped generation; anything else escapes and fails
    // the test.
    try {
      detalhe->gerarArquivo();
    } catch (const Abort&) {
      return false;
    }
    return true;
  }
  bool shown(const std::string& text) const {
    for (const auto& s : ui->shown)
      if (s.text == text) return true;
    return false;
  }
  // A column name cannot be a bound parameter, so it is joined into the SQL; the callers pass
  // literals.
  Value campo(long long chave, const char* coluna) {
    return db().scalar(std::string("SELECT ") + coluna + " FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = :k",
                       {{"k", chave}});
  }

  std::shared_ptr<test::ModalUi> ui;
  std::unique_ptr<FakePlugBoleto> fake;
  std::unique_ptr<remessa::ArquivoRemessa> lista;
  std::unique_ptr<remessa::ArquivoRemessaDetalhe> detalhe;
};

TEST_P(EnvioOnline, SentBatchEndsWithoutTheFolderCheckAndUpdatesScreenAndTitles) {
  // Cleared first, so the "PM" found at the end can only have been written by this sending.
  db().exec("UPDATE orvex_fin.titulo_receber SET TIPO_REMESSA = NULL WHERE SEQUENCIAL_TITULO_RECEBER = 1112");
  const long long chave = lote({5038});  // "Entrada de título": a remittance request
  ASSERT_TRUE(gera(chave)) << testing::PrintToString(ui->texts());

  const auto reqs = fake->requests();
  // Exactly two requests, checked in order: the title is looked up, then the batch is sent with
  // the title's integration id.
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].target, "/api/v1/boletos?IdIntegracao=9pLm3Wc0");
  EXPECT_EQ(reqs[1].target, "/api/v1/remessas/lote");
  EXPECT_EQ(reqs[1].body, R"(["9pLm3Wc0"])");
  EXPECT_FALSE(shown(remessa::msg::kDiretorioInvalido));
  EXPECT_EQ(campo(chave, "SITUACAO").asString(), "G");
  EXPECT_FALSE(campo(chave, "DATA_ENVIO").isNull());
  // The screen: the label hidden, the buttons of a sent batch, the
  // service's message; the titles carry the account's type.
  EXPECT_TRUE(detalhe->LBL_AvisoRemessa.empty());
  EXPECT_FALSE(detalhe->b_EnviarHabilitado);
  EXPECT_TRUE(detalhe->b_cancelaHabilitado);
  EXPECT_EQ(detalhe->LBL_Msgs, "Remessa gerada com sucesso");
  EXPECT_EQ(db().scalar("SELECT TIPO_REMESSA FROM orvex_fin.titulo_receber WHERE SEQUENCIAL_TITULO_RECEBER = 1112")
                .asString(),
            "PM");
}

TEST_P(EnvioOnline, EachInstructionTypeGoesToItsRequest) {
  // 6 "Alteração de vencimento" (occurrence 0), 2 "Pedido de baixa" (98).
  db().exec("INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, "
            "SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO, SITUACAO_APROVACAO) VALUES (9901, 2, 1112, :d, 'COBRANCA', 'A')",
            {{"d", DateTime::now()}});
  // alvos is the full, ordered list of requests as method and target, and corpo is the body of the
  // one POST among them. The order of the cases matters: the fake's protocol numbers run on from
  // PROT-1 to PROT-2, since clearing the log does not restart them.
  struct Case {
    long long instrucao;
    std::vector<std::string> alvos;
    std::string corpo;
  } cases[] = {
      {5055, {"POST /api/v1/boletos/altera/lote", "GET /api/v1/boletos/altera/lote/PROT-1"},
       R"({"Tipo":"0","Boletos":[{"IdIntegracao":"9pLm3Wc0","TituloDataVencimento":"30/04/2025"}]})"},
      {9901,
       {"GET /api/v1/boletos?IdIntegracao=9pLm3Wc0", "POST /api/v1/boletos/baixa/lote",
        "GET /api/v1/boletos/baixa/lote/PROT-2"},
       R"(["9pLm3Wc0"])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instrucao);
    // Without this the second case would also collect the requests of the first.
    fake->clearRequests();
    const long long chave = lote({c.instrucao});
    ASSERT_TRUE(gera(chave)) << testing::PrintToString(ui->texts());
    std::vector<std::string> alvos;
    std::string corpo;
    for (const auto& r : fake->requests()) {
      alvos.push_back(r.method + " " + r.target);
      if (r.method == "POST") corpo = r.body;
    }
    EXPECT_EQ(alvos, c.alvos);
    EXPECT_EQ(corpo, c.corpo);
    EXPECT_EQ(campo(chave, "SITUACAO").asString(), "G");
  }
}

TEST_P(EnvioOnline, RefusalsSendNothingAndRecordNothing) {
  // 9 "Protestar" has no occurrence code.
  db().exec("INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, "
            "SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO, SITUACAO_APROVACAO) VALUES (9902, 9, 1112, :d, 'COBRANCA', 'A')",
            {{"d", DateTime::now()}});
  // setup is SQL run before the batch is made. An empty mensagem means that only the number of
  // messages is checked, not the wording.
  struct Case {
    const char* nome;
    std::vector<long long> instrucoes;
    std::string setup;
    std::string mensagem;
  } cases[] = {
      {"type without occurrence", {9902}, "", "Esse Tipo de Instrução não esta Cadastrada! Verifique"},
      {"mixed types", {5038, 5055}, "", ""},
      {"title unknown to the service", {5038},
       "UPDATE orvex_fin.titulo_receber SET ID_INTEGRACAO_PLUGBOLETO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = 1112",
       "Título(s) sem identificação de integração com o PlugBoleto: 12051-1. Transmita-os ao PlugBoleto antes de "
       "enviar a remessa."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nome);
    // The change stays in the database for whatever follows, so the case that clears the title's
    // id is the last one and the id is put back after the loop.
    if (!c.setup.empty()) db().exec(c.setup);
    // lote() takes an initializer_list, which cannot be built from a vector, so the batch starts
    // empty and the loop below fills it.
    const long long chave = lote({});
    for (long long i : c.instrucoes)
      db().exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = :k WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :i",
                {{"k", chave}, {"i", i}});
    ui->shown.clear();
    EXPECT_FALSE(gera(chave));
    // One message exactly: a refusal must be explained, and must not be reported twice.
    ASSERT_EQ(ui->shown.size(), 1u) << testing::PrintToString(ui->texts());
    if (!c.mensagem.empty()) {
      EXPECT_EQ(ui->shown[0].text, c.mensagem);
    }
    EXPECT_TRUE(fake->requests().empty());
    EXPECT_TRUE(campo(chave, "DATA_ENVIO").isNull());
    // Releases the instructions from the refused batch before they are used again: 5038 serves two
    // cases and the batch after the loop.
    for (long long i : c.instrucoes)
      db().exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = NULL WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :i",
                {{"i", i}});
  }

  // The service down: one error message naming it, the batch unsent.
  const long long chave = lote({5038});
  // Restores the id cleared by the last case. Without it the sending would stop at that refusal
  // and never try to connect.
  db().exec("UPDATE orvex_fin.titulo_receber SET ID_INTEGRACAO_PLUGBOLETO = '9pLm3Wc0' WHERE SEQUENCIAL_TITULO_RECEBER = 1112");
  // The address is copied before the fake is destroyed and captured by value, because the source
  // installed in SetUp would go through a null pointer from here on.
  const std::string endereco = fake->url();
  fake.reset();
  setPlugBoletoConfigSource([endereco] {
    PlugBoletoConfig c;
    c.urlBase = endereco;
    c.cnpjSh = c.cnpjCedente = "11222333000181";
    c.tokenSh = "0123456789abcdef0123456789abcdef";
    return c;
  });
  ui->shown.clear();
  EXPECT_FALSE(gera(chave));
  ASSERT_EQ(ui->shown.size(), 1u);
  EXPECT_EQ(ui->shown[0].kind, MessageKind::erro);
  // Only the part naming the address is searched for, so the rest of the message may vary.
  EXPECT_NE(ui->shown[0].text.find("Não foi possível conectar ao serviço em " + endereco), std::string::npos);
  EXPECT_TRUE(campo(chave, "DATA_ENVIO").isNull());
  EXPECT_TRUE(campo(chave, "SITUACAO").isNull());
}

COBRANCA_DB_TEST_SUITE(EnvioOnline);

}  // namespace
}  // namespace cobranca::online
