// Title selection: each mode's eligibility rules on the demo business, the
// refusals before any claim, and two sessions claiming at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "remessa/selecao_titulos.hpp"
#include "support/modal_ui.hpp"
#include "support/test_db.hpp"

namespace cobranca::remessa {
namespace {

class SelecaoTest : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    ui_ = std::make_shared<test::ModalUi>();
    setUi(ui_);
  }
  void TearDown() override {
    setUi(nullptr);
    DbTest::TearDown();
  }

  // A batch of the Bradesco account 2 (bank 237, company 1) dated 20/03/2025.
  double lote(Db& d, double seq) {
    d.exec("INSERT INTO orvex_fin.remessa (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, DATA, NUMERO_REMESSA, "
           "SEQUENCIAL_CONTA_CORRENTE) VALUES (:s, 1, 237, :d, :s, 2)",
           {{"s", seq}, {"d", DateTime{2025, 3, 20, 10, 0, 0}}});
    return seq;
  }
  ContextoSelecao contexto(double seq) {
    ContextoSelecao c;
    c.sequencialRemessa = seq;
    c.codigoBanco = 237;
    c.codigoEmpresa = c.empresaSelecionada = 1;
    c.contaCorrente = 2;
    c.dataRemessa = {2025, 3, 20};
    c.tipoRemessa = "SM";
    return c;
  }
  std::set<long long> no(double seq, Db* d = nullptr) {
    Dataset ds = (d ? *d : db()).query("SELECT SEQUENCIAL_INSTRUCAO_RECEBER FROM orvex_fin.instrucao_titulo "
                                       "WHERE SEQUENCIAL_REMESSA = :s",
                                       {{"s", seq}});
    std::set<long long> out;
    for (std::size_t i = 0; i < ds.size(); ++i) out.insert(ds.row(i)[0].asInt());
    return out;
  }
  // Claims with `setup` applied to the screen, returns what went in, and
  // gives it back so that the next case starts from the same place.
  std::set<long long> claim(ModoSelecao modo, const std::function<void(ArquivoRemessaDetalheAdiciona&)>& setup = {},
                            ContextoSelecao ctx = {}) {
    if (ctx.sequencialRemessa == 0) ctx = contexto(900);
    ArquivoRemessaDetalheAdiciona s(db(), ctx);
    s.show();
    s.setModo(modo);
    if (setup) setup(s);
    const long long n = s.confirmar();
    auto got = no(ctx.sequencialRemessa);
    EXPECT_EQ(n, static_cast<long long>(got.size()));
    db().exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = NULL WHERE SEQUENCIAL_REMESSA = :s",
              {{"s", ctx.sequencialRemessa}});
    return got;
  }
  std::shared_ptr<test::ModalUi> ui_;
};

using Keys = std::set<long long>;

TEST_P(SelecaoTest, ModesClaimExactlyTheirInstructions) {
  lote(db(), 900);
  const Keys todas = {5009, 5010, 5011, 5012, 5013, 5043, 5044};
  EXPECT_EQ(claim(ModoSelecao::todas), todas);
  // Species box: DM is every one of them; "DS" none.
  EXPECT_EQ(claim(ModoSelecao::todas, [](auto& s) { s.setEspecie(true); s.Edit1 = "DS"; }), Keys{});
  // Mode 2: instructions generated on 08/03/2025 only.
  EXPECT_EQ(claim(ModoSelecao::geradasEm,
                  [](auto& s) {
                    s.dataInicial = {2025, 3, 8};
                    s.dataFinal = {2025, 3, 8};
                  }),
            (Keys{5043, 5044}));
  // Mode 3: one title; mode 5: the borderô's titles, which also records it.
  EXPECT_EQ(claim(ModoSelecao::tituloAvulso, [](auto& s) { s.Edit2 = "12002-2"; }), (Keys{5012, 5044}));
  {
    ArquivoRemessaDetalheAdiciona s(db(), contexto(900));
    s.show();
    s.setModo(ModoSelecao::bordero);
    s.Edit3 = " 501 ";
    EXPECT_FALSE(s.especieHabilitada());
    EXPECT_EQ(s.confirmar(), 3);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM orvex_fin.instrucao_titulo WHERE SEQUENCIAL_REMESSA = 900 "
                          "AND SEQUENCIAL_BORDERO = 501")
                  .asInt(),
              3);
    db().exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = NULL WHERE SEQUENCIAL_REMESSA = 900");
  }
  // Mode 4: the order's manifest is open, so nothing; closed, its titles.
  EXPECT_EQ(claim(ModoSelecao::pastasFechadas), Keys{});
  db().exec("UPDATE orvex_ven.romaneio SET DATA_BAIXA = '2025-03-15' WHERE SEQUENCIAL_ROMANEIO = 802");
  EXPECT_EQ(claim(ModoSelecao::pastasFechadas), (Keys{5012, 5013, 5043, 5044}));
  // A PlugBoleto batch that holds instructions takes only their code.
  ContextoSelecao pb = contexto(900);
  pb.tipoRemessa = "PM";
  pb.possuiInstrucoes = true;
  pb.instrucaoAtual = "6";
  EXPECT_EQ(claim(ModoSelecao::todas, {}, pb), Keys{5044});
}

TEST_P(SelecaoTest, OpenTitlesSupersededInstructionsAndBankSettings) {
  lote(db(), 900);
  // A title written off the day before the batch: only its company's bank
  // write-off instruction still goes.
  db().exec("UPDATE orvex_fin.titulo_receber SET DATA_BAIXA = '2025-03-19' WHERE SEQUENCIAL_TITULO_RECEBER = 1010");
  EXPECT_EQ(claim(ModoSelecao::todas).count(5009), 0u);
  db().exec("UPDATE orvex_fin.parametros SET CODIGO_INSTRUCAO_BAIXA_BANCO = 1 WHERE CODIGO_EMPRESA = 1");
  EXPECT_EQ(claim(ModoSelecao::todas).count(5009), 1u);
  // Written off after the batch date: still open.
  db().exec("UPDATE orvex_fin.parametros SET CODIGO_INSTRUCAO_BAIXA_BANCO = 2 WHERE CODIGO_EMPRESA = 1");
  db().exec("UPDATE orvex_fin.titulo_receber SET DATA_BAIXA = '2025-03-21' WHERE SEQUENCIAL_TITULO_RECEBER = 1010");
  EXPECT_EQ(claim(ModoSelecao::todas).count(5009), 1u);

  // A later abatement (updates the title, field "A") supersedes the
  // entry of 12004-1 in modes 1 and 4, not in 2, 3 and 5.
  db().exec("INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
            "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, SITUACAO_APROVACAO) "
            "VALUES (5100, 1, 4, 1015, '2025-03-09 12:00:00', 'A')");
  EXPECT_EQ(claim(ModoSelecao::todas).count(5013), 0u);
  EXPECT_EQ(claim(ModoSelecao::tituloAvulso, [](auto& s) { s.Edit2 = "12004-1"; }), Keys{5013});
  EXPECT_EQ(claim(ModoSelecao::geradasEm,
                  [](auto& s) {
                    s.dataInicial = {2025, 3, 7};
                    s.dataFinal = {2025, 3, 7};
                  })
                .count(5013),
            1u);

  // An instruction type without a bank row: mode 1 sends it, mode 2 not.
  db().exec("DELETE FROM orvex_fin.instrucao_banco WHERE CODIGO_BANCO = 237 AND CODIGO_INSTRUCAO_COBRANCA = 4");
  auto mode2 = [](auto& s) {
    s.dataInicial = {2025, 3, 8};
    s.dataFinal = {2025, 3, 8};
  };
  EXPECT_EQ(claim(ModoSelecao::todas).count(5043), 1u);
  EXPECT_EQ(claim(ModoSelecao::geradasEm, mode2), Keys{5044});
  // A bank row that bars the type.
  db().exec("UPDATE orvex_fin.instrucao_banco SET NAO_ENVIAR = 1 WHERE CODIGO_BANCO = 237 AND CODIGO_INSTRUCAO_COBRANCA = 6");
  EXPECT_EQ(claim(ModoSelecao::geradasEm, mode2), Keys{});
}

// Many instructions on few titles: an instruction goes unless a later
// amount-changing instruction (abatement: updates the title, field "A") of its
// title exists, whichever batch that one is in. Ties and alterations of
// another kind ("U" without field "A") included.
TEST_P(SelecaoTest, LaterAbatementsDropEarlierInstructionsOfTheirTitleOnly) {
  lote(db(), 900);
  struct Instrucao {
    long long chave, codigo, titulo;
    const char* data;
    bool emOutroLote = false;
  };
  const std::vector<Instrucao> casos = {
      {6001, 1, 1010, "2025-03-01 08:00:00"},         // before 1010's abatement: dropped
      {6002, 1, 1010, "2025-03-05 08:00:00"},         // same moment as it: stays
      {6003, 4, 1010, "2025-03-05 08:00:00"},         // the abatement: waits for the entry's confirmation
      {6004, 1, 1010, "2025-03-06 08:00:00"},         // after it: stays
      {6005, 1, 1011, "2025-03-01 08:00:00"},         // 1011's abatement is in another batch: dropped
      {6006, 4, 1011, "2025-03-02 08:00:00", true},
      {6007, 1, 1011, "2025-03-03 08:00:00"},         // after it: stays
      {6008, 1, 1012, "2025-03-01 08:00:00"},         // a later due-date change only: stays
      {6009, 6, 1012, "2025-03-09 08:00:00", true},
  };
  for (const auto& c : casos)
    db().exec("INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
              "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, SITUACAO_APROVACAO) "
              "VALUES (:k, :r, :c, :t, :d, 'A')",
              {{"k", c.chave},
               {"r", c.emOutroLote ? Value(1) : Value()},
               {"c", c.codigo},
               {"t", c.titulo},
               {"d", *DateTime::parse(c.data)}});
  const Keys esperadas = {5009, 5010, 5011, 6002, 6004, 6007, 6008};
  Keys novas;
  for (long long k : claim(ModoSelecao::todas))
    if (k >= 6000 || k == 5009 || k == 5010 || k == 5011) novas.insert(k);
  EXPECT_EQ(novas, esperadas);
}

TEST_P(SelecaoTest, RefusalsComeBeforeAnyClaim) {
  lote(db(), 900);
  ArquivoRemessaDetalheAdiciona s(db(), contexto(900));
  s.show();
  s.setEspecie(true);
  s.Edit1 = "ZZ";
  EXPECT_THROW(s.confirmar(), Abort);
  s.setModo(ModoSelecao::bordero);
  EXPECT_FALSE(s.CheckBox1);  // the borderô mode turns the species box off
  s.Edit3 = "  ";
  EXPECT_THROW(s.confirmar(), Abort);
  s.Edit3 = "abc";
  EXPECT_THROW(s.confirmar(), std::invalid_argument);
  EXPECT_EQ(ui_->texts(), (std::vector<std::string>{kEspecieInexistente, kBorderoNaoInformado}));
  EXPECT_EQ(ui_->shown[1].caption, "Atenção");

  // A single title whose account differs from the batch's instructions.
  ContextoSelecao c = contexto(900);
  c.possuiInstrucoes = true;
  db().exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = 900 WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 5009");
  db().exec("UPDATE orvex_fin.titulo_receber SET SEQ_CONTA_CORRESPONDENTE = 11 WHERE SEQUENCIAL_TITULO_RECEBER = 1015");
  ArquivoRemessaDetalheAdiciona t(db(), c);
  t.show();
  t.setModo(ModoSelecao::tituloAvulso);
  t.Edit2 = "12004-1";
  EXPECT_THROW(t.confirmar(), Abort);
  EXPECT_EQ(ui_->texts().back(), kContaDiferente);
  EXPECT_EQ(no(900), Keys{5009});
}

TEST_P(SelecaoTest, SearchesOfferTheBanksPendingTitles) {
  lote(db(), 900);
  ArquivoRemessaDetalheAdiciona s(db(), contexto(900));
  s.show();
  auto titulos = s.sgPesquisa1.makeDialog();
  std::set<std::string> numeros;
  for (std::size_t i = 0; i < titulos->rows().size(); ++i) numeros.insert(titulos->rows().row(i)[0].asString());
  EXPECT_TRUE(numeros.count("12002-2"));
  EXPECT_FALSE(numeros.count("3303-1"));  // another company's
  EXPECT_TRUE(s.sgPesquisa3.leaveReturn("501"));
  EXPECT_FALSE(s.sgPesquisa3.leaveReturn("502"));  // company 2's borderô
  EXPECT_TRUE(s.sgPesquisa2.leaveReturn("DM"));
  EXPECT_EQ(s.sgPesquisa2.Description, "Duplicata mercantil");
}

// Two sessions fill two batches of the same account at the same moment:
// every instruction lands in exactly one of them, and each claim counts only
// what it took.
TEST_P(SelecaoTest, SimultaneousClaimsNeverTakeAnInstructionTwice) {
  auto other = secondSession();
  lote(db(), 901);
  lote(db(), 902);
  long long a = 0, b = 0;
  auto run = [this](Db& d, double seq, long long& out) {
    ArquivoRemessaDetalheAdiciona s(d, contexto(seq));
    s.show();
    out = s.confirmar();
  };
  std::thread t1([&] { run(db(), 901, a); });
  std::thread t2([&] { run(other->db(), 902, b); });
  t1.join();
  t2.join();
  EXPECT_EQ(a + b, 7);
  EXPECT_EQ(static_cast<long long>(no(901).size()), a);
  EXPECT_EQ(static_cast<long long>(no(902).size()), b);
}

COBRANCA_DB_TEST_SUITE(SelecaoTest);

}  // namespace
}  // namespace cobranca::remessa
