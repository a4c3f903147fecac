// The remittance wizard of the online account (12, "44501") on both engines:
// the split into one batch per instruction code, finishing, cancelling,
// removing, the input checks, and "Novo" opening it.
#include <gtest/gtest.h>

#include <memory>

#include "online/remessa_plugboleto.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "support/modal_ui.hpp"
#include "support/test_db.hpp"

namespace cobranca::online {
namespace {

class Wizard : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    ui = std::make_shared<test::ModalUi>();
    setUi(ui);
    lista = std::make_unique<remessa::ArquivoRemessa>();
    lista->show();
    lista->digitarConta("44501");
    lista->sairConta();
    ASSERT_EQ(lista->Sequencial_CT_Corrente, 12);
    antes = remessasDaConta();
  }
  void TearDown() override {
    lista.reset();
    remessa::setPlugBoletoWizard(nullptr);
    setUi(nullptr);
    DbTest::TearDown();
  }
  long long remessasDaConta() {
    return db().scalar("SELECT COUNT(*) FROM orvex_fin.remessa WHERE SEQUENCIAL_CONTA_CORRENTE = 12").asInt();
  }
  Value remessaDe(long long instrucao) {
    return db().scalar("SELECT SEQUENCIAL_REMESSA FROM orvex_fin.instrucao_titulo WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :i",
                       {{"i", instrucao}});
  }
  long long chave(int k) {
    return db().scalar("SELECT COUNT(*) FROM orvex.clausula_in WHERE CHAVE = :k", {{"k", k}}).asInt();
  }

  std::shared_ptr<test::ModalUi> ui;
  std::unique_ptr<remessa::ArquivoRemessa> lista;
  long long antes = 0;
};

TEST_P(Wizard, SplitsPendingInstructionsIntoOneBatchPerCodeAndFinishes) {
  RemessaPlugBoleto w(*lista);
  w.show();
  EXPECT_EQ(w.contaLabel, lista->DescricaoContaBanco);
  w.adiciona();
  // Five codes have an operation on the service; the account's pending
  // instructions are of two (1 "Entrada de título", 6 "Alteração de
  // vencimento"): two batches remain, the three empty ones are gone.
  ASSERT_EQ(w.Q_Instrucoes.size(), 2u);
  EXPECT_EQ(remessasDaConta(), antes + 2);
  const Value lote1 = remessaDe(5038), lote6 = remessaDe(5055);
  ASSERT_FALSE(lote1.isNull());
  ASSERT_FALSE(lote6.isNull());
  EXPECT_NE(lote1.asInt(), lote6.asInt());
  EXPECT_TRUE(w.aviso.empty());

  // Step two lists both batches; "Concluir" keeps them and ends the wizard.
  ui->steps.push_back([&](Screen& s) {
    auto& passo2 = dynamic_cast<RemessaPlugBoletoDetalhe&>(s);
    EXPECT_EQ(passo2.caption(), "Remessas Geradas");
    EXPECT_EQ(passo2.Q_Remessas.size(), 2u);
    for (std::size_t i = 0; i < passo2.Q_Remessas.size(); ++i)
      EXPECT_EQ(passo2.Q_Remessas.at(i, "TITULOS").asInt(), 1);
    passo2.concluir();
    return true;
  });
  EXPECT_TRUE(w.proximo());
  EXPECT_TRUE(w.ConcluiuWizard);
  EXPECT_EQ(chave(77), 0);
  EXPECT_EQ(chave(99), 0);
  EXPECT_EQ(remessaDe(5038), lote1);
  EXPECT_EQ(remessasDaConta(), antes + 2);
}

TEST_P(Wizard, CancelUndoesEveryBatchOfTheRun) {
  RemessaPlugBoleto w(*lista);
  w.show();
  // Two presses: the instructions of 7 March, then all the others.
  w.setModo(RemessaPlugBoleto::Modo::geradasEm);
  w.dataInicial = w.dataFinal = DateTime::parse("07/03/2025").value();
  w.adiciona();
  ASSERT_EQ(w.Q_Instrucoes.size(), 1u);
  w.setModo(RemessaPlugBoleto::Modo::todas);
  w.adiciona();
  ASSERT_EQ(w.Q_Instrucoes.size(), 2u);
  EXPECT_EQ(remessasDaConta(), antes + 2);

  w.cancela();
  EXPECT_TRUE(remessaDe(5038).isNull());
  EXPECT_TRUE(remessaDe(5055).isNull());
  EXPECT_EQ(remessasDaConta(), antes);
  EXPECT_EQ(chave(99), 0);
  EXPECT_FALSE(w.ConcluiuWizard);
}

TEST_P(Wizard, RemoveDetachesMarkedInstructionsButNeverFromASentBatch) {
  RemessaPlugBoleto w(*lista);
  w.show();
  w.adiciona();
  ASSERT_EQ(w.Q_Instrucoes.size(), 2u);
  const Value lote1 = remessaDe(5038);
  // A batch with a sending date refuses, naming the instruction; nothing goes.
  db().exec("UPDATE orvex_fin.remessa SET DATA_ENVIO = :d WHERE SEQUENCIAL_REMESSA = :k",
            {{"d", DateTime::now().dateOnly()}, {"k", lote1}});
  w.selecionarTodos();
  EXPECT_THROW(w.remove(), Abort);
  EXPECT_EQ(ui->shown.back().text, "Não é permitida a exclusão da instrução 5038 pois já foi gerado o arquivo!");
  EXPECT_FALSE(remessaDe(5055).isNull());

  db().exec("UPDATE orvex_fin.remessa SET DATA_ENVIO = NULL WHERE SEQUENCIAL_REMESSA = :k", {{"k", lote1}});
  w.desmarcarTodos();
  for (std::size_t i = 0; i < w.Q_Instrucoes.size(); ++i)
    if (w.Q_Instrucoes.at(i, "SEQUENCIAL_INSTRUCAO_RECEBER").asInt() == 5038) w.marcar(i, true);
  w.remove();
  EXPECT_TRUE(remessaDe(5038).isNull());
  ASSERT_EQ(w.Q_Instrucoes.size(), 1u);
  // The batch left empty went with it.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = :k", {{"k", lote1}}).asInt(),
            0);
}

TEST_P(Wizard, InputChecksStopBeforeAnyBatchIsCreated) {
  using Modo = RemessaPlugBoleto::Modo;
  struct Case {
    Modo modo;
    std::function<void(RemessaPlugBoleto&)> preenche;
    const char* mensagem;
  } cases[] = {
      {Modo::geradasEm, [](RemessaPlugBoleto& w) { w.dataFinal.reset(); }, msg::kInformeDatas},
      {Modo::geradasEm,
       [](RemessaPlugBoleto& w) {
         w.dataInicial = DateTime::parse("10/03/2025");
         w.dataFinal = DateTime::parse("09/03/2025");
       },
       msg::kDataInicialMaior},
      {Modo::tituloAvulso, [](RemessaPlugBoleto& w) { w.tituloAvulso = "  "; }, msg::kInformeTitulo},
      {Modo::bordero, [](RemessaPlugBoleto&) {}, msg::kInformeBordero},
      {Modo::todas, [](RemessaPlugBoleto& w) { w.setEspecie(true); }, msg::kInformeEspecie},
  };
  RemessaPlugBoleto w(*lista);
  w.show();
  for (const auto& c : cases) {
    w.setModo(c.modo);
    c.preenche(w);
    EXPECT_THROW(w.adiciona(), Abort) << c.mensagem;
    EXPECT_EQ(ui->shown.back().caption, "Atenção");
    EXPECT_EQ(ui->shown.back().text, c.mensagem);
    EXPECT_TRUE(w.aviso.empty());
  }
  EXPECT_EQ(remessasDaConta(), antes);
  // "Borderô" turns the species filter off even when it was on.
  w.setModo(Modo::todas);
  w.setEspecie(true);
  w.setModo(Modo::bordero);
  EXPECT_FALSE(w.especie);
  // An empty grid: nothing to remove, nothing to go on with.
  w.remove();
  EXPECT_EQ(ui->shown.back().text, msg::kSemTitulosRemover);
  EXPECT_FALSE(w.proximo());
  EXPECT_EQ(ui->shown.back().text, msg::kSemTitulosGerar);
}

TEST_P(Wizard, NewOnAnOnlineAccountOpensTheWizardInsteadOfAnEmptyBatch) {
  instalaWizardPlugBoleto();
  ui->steps.push_back([](Screen& s) {
    auto& w = dynamic_cast<RemessaPlugBoleto&>(s);
    EXPECT_EQ(w.caption(), "Adicionar Instruções na Remessa");
    w.cancela();
    return false;
  });
  EXPECT_THROW(lista->novo(), Abort);
  EXPECT_EQ(ui->modalCaptions, std::vector<std::string>{"Adicionar Instruções na Remessa"});
  EXPECT_EQ(remessasDaConta(), antes);
  EXPECT_FALSE(lista->Main.editing());
}

COBRANCA_DB_TEST_SUITE(Wizard);

}  // namespace
}  // namespace cobranca::online
