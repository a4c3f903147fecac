// The batch list and the batch detail on the demo business: account lookup,
// listing and its clean-up, numbering (also when two sessions race), saving,
// the delete guard, the instructions, their removal rules and the undo.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "boundary/library.hpp"
#include "forms/search_dialog.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "remessa/arquivo_remessa_detalhe.hpp"
#include "remessa/identificador.hpp"
#include "remessa/selecao_titulos.hpp"
#include "support/modal_ui.hpp"
#include "support/test_db.hpp"

namespace cobranca::remessa {
namespace {

// Three text formulas are pinned with fixed dates, without a database. The expected strings hold
// the rules: which parts of the date go in, whether the number follows, and how wide it is.
TEST(Identificador, FormulasLAndP) {
  struct P {
    DateTime data;
    long long banco, mesmaData;
    const char* expected;
  };
  // For bank 748 the month is one character, so October 5 gives O05, March 5 gives 305 and
  // December 31 gives D31, even with mesmaData 3. Banks 707, 329 and 237 start from day and month
  // (0702); 329 adds the year and 001. For 237 the suffix depends on mesmaData: 0 gives 0702001,
  // while 1 leaves just 0702.
  const P p[] = {
      {{2025, 10, 5}, 748, 0, "O05"},        {{2025, 3, 5}, 748, 0, "305"},
      {{2025, 2, 7}, 707, 0, "07021"},       {{2026, 2, 7}, 329, 0, "07022026001"},
      {{2026, 2, 7}, 237, 0, "0702001"},     {{2026, 2, 7}, 237, 1, "0702"},
      {{2026, 12, 31}, 748, 3, "D31"},       {{2026, 11, 1}, 748, 0, "N01"},
  };
  for (const auto& c : p) EXPECT_EQ(identificadorP(c.data, c.banco, c.mesmaData), c.expected) << c.expected;

  const DateTime d{2025, 3, 9};
  struct L {
    std::optional<long long> banco;
    int anual;
    const char* l;
    const char* semExt;
  };
  // These rows share March 9 and number 5. Bank 237 joins day, month and the number in four
  // digits: 09 + 03 + 0005. With anual 1 the same bank gives 0005 alone. The semExt form is mostly
  // day plus padded number, 090005; anual 1 drops the day, and 707 leaves the number unpadded,
  // giving 095. A missing bank is valid input and falls back to 0005.
  const L l[] = {
      {348, 0, "0903", "090005"},   {623, 1, "0903.REM", "0005"}, {237, 0, "09030005", "090005"},
      {748, 0, "309", "090005"},    {237, 1, "0005", "0005"},     {707, 0, "09035", "095"},
      {std::nullopt, 0, "0005", "090005"},
  };
  for (const auto& c : l) {
    EXPECT_EQ(identificadorL(d, 5, c.banco, c.anual), c.l) << c.l;
    EXPECT_EQ(identificadorSemExt(d, 5, c.banco, c.anual), c.semExt) << c.l;
  }
  // Four digits are a minimum width, not a limit: 12345 must come out whole, since cutting it
  // would make two batches share an identifier.
  EXPECT_EQ(numeroN4(12345, 237), "12345");
}

// Runs the batch list and its modal detail against the demo data without a real window. The
// scripted ModalUi stands in for the user: steps act on a modal screen while the call that opened
// it is still waiting, answers reply to questions, and texts() keeps the messages for checking. A
// step must therefore be queued before the call that opens its screen.
class ListaTest : public test::DbTest {
 protected:
  // withDemo_ is set ahead of the base SetUp so that the choice is already made when the base
  // prepares the database.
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
  // The list with the Bradesco account 19669 of company 1 selected.
  std::unique_ptr<ArquivoRemessa> lista(const std::string& conta = "19669", GlobalLibrary* lib = nullptr) {
    // Without a library the list works on the global session; the racing test passes a second one
    // to act as another user. Typing alone does not look the account up: sairConta, leaving the
    // field, triggers the search and fills the list.
    auto l = std::make_unique<ArquivoRemessa>(lib ? *lib : globalLibrary());
    l->show();
    l->digitarConta(conta);
    l->sairConta();
    return l;
  }
  // "new" with the detail saved at once ("&Grava").
  void novaRemessa(ArquivoRemessa& l) {
    // The step is queued first because novo() opens the detail modally and the post has to happen
    // inside that call. It keeps a reference to l, so the list must outlive the step.
    ui_->steps.push_back([&l](Screen&) {
      l.control.post();
      return true;
    });
    l.novo();
  }
  long long count(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).asInt(); }
  std::shared_ptr<test::ModalUi> ui_;
};

// Follows one list through its account states: none, refused, found and cleared. The order
// matters, because each state must wipe or replace what the previous one left on the screen.
TEST_P(ListaTest, CompaniesAccountLookupAndListing) {
  ArquivoRemessa l;
  l.show();
  ASSERT_EQ(l.empresas.size(), 2u);
  EXPECT_EQ(l.empresas.at(0, "TEXTO").asString(), "( 01) Metalúrgica Horizonte Azul Ltda");
  EXPECT_EQ(l.empresa, 1);
  EXPECT_TRUE(l.Main.isEmpty());

  // A refused number is also erased from the field and leaves novo disabled, so a batch cannot be
  // started on an account of another company.
  l.digitarConta("55555");
  l.sairConta();
  EXPECT_EQ(ui_->texts(), std::vector<std::string>{kContaNaoPertence});
  EXPECT_EQ(l.contaCorrente(), "");
  EXPECT_FALSE(l.novoHabilitado());
  EXPECT_EQ(l.LBL_DescBanco, "-");

  l.digitarConta("19669");
  l.sairConta();
  EXPECT_EQ(l.Sequencial_CT_Corrente, 2);
  EXPECT_EQ(l.Codigo_Banco, 237);
  EXPECT_EQ(l.LBL_DescBanco, "237      Banco Bradesco S.A.");
  EXPECT_EQ(l.LBL_DescAgencia, "1467      Contagem Centro");
  EXPECT_EQ(l.DescricaoContaBanco, "19669 - Bradesco Contagem - carteira 09");
  EXPECT_TRUE(l.novoHabilitado());
  ASSERT_EQ(l.Main.recordCount(), 2u);
  const Dataset& r = l.Main.rows();
  EXPECT_EQ(r.at(0, "SEQUENCIAL_REMESSA").asInt(), 2);  // newest first
  EXPECT_EQ(r.at(1, "TITULOS").asInt(), 2);
  EXPECT_DOUBLE_EQ(r.at(1, "VALOR_AGREGADO").asDouble(), 6750);
  EXPECT_EQ(r.at(1, "DESC_TIPO_REMESSA").asString(), "Tellwind (Manual)");
  // Formula L for bank 237: day 10, month 03 and number 0002 give 10030002. Without the extension
  // part the month goes, leaving 100002. A row read from the database shows this form, unlike a
  // row just saved, which carries formula P.
  EXPECT_EQ(r.at(0, "IDENTIFICADOR_REMESSA").asString(), "10030002");
  EXPECT_EQ(r.at(0, "IDENTIFICADOR_REMESSA_SEM_EXT").asString(), "100002");
  EXPECT_EQ(r.at(0, "REMESSA_PARAMETRO_COBRANCA").asInt(), 1);
  // The lookup goes by numeric value, so a leading zero still finds account 2, and text that is no
  // number throws instead of answering "not found".
  EXPECT_EQ(l.PesquisaSequencialCC("019669"), 2);
  EXPECT_THROW(l.PesquisaSequencialCC("abc"), std::invalid_argument);

  // Blank: no account, the list closed.
  l.digitarConta("  ");
  l.sairConta();
  EXPECT_FALSE(l.Main.active());
  l.localizar();
  EXPECT_EQ(ui_->texts().back(), kInformeConta);
}

TEST_P(ListaTest, SameNumberTwiceGoesThroughTheSearch) {
  // On PostgreSQL the row is inserted outside the orvex_user role, which is restored before the
  // list opens so that the screens run under their usual role.
  if (pg()) db().exec("RESET ROLE");
  db().exec("INSERT INTO orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, SEQUENCIAL_AGENCIA, "
            "NUMERO_CONTA, NOME_CONTA_CORRENTE, ATIVA, TIPO_REMESSA) VALUES (40, 1, 1, '19669', 'Homônima', 'S', 'PA')");
  if (pg()) db().exec("SET ROLE orvex_user");
  ArquivoRemessa l;
  l.show();
  ui_->steps.push_back([](Screen& s) {
    auto& d = dynamic_cast<forms::SearchDialog&>(s);
    EXPECT_EQ(d.rows().size(), 2u);  // only that number
    EXPECT_EQ(d.columns()[static_cast<std::size_t>(d.column)], "Número Conta");
    // The text Homônima matches the new account's name, not its number, so the search column has
    // to be switched before localizar() runs.
    d.setSearchText("Homônima");
    d.column = 2;
    d.localizar();  // one row: chosen at once
    return d.modalResult == ModalResult::ok;
  });
  l.digitarConta("19669");
  l.sairConta();
  EXPECT_EQ(ui_->texts(), std::vector<std::string>{kMaisDeUmaConta});
  EXPECT_EQ(l.Sequencial_CT_Corrente, 40);
  // The duplicate flag must be down again once an account is chosen; the choice is account 40, not
  // the Bradesco account 2 with the same number.
  EXPECT_FALSE(l.FContaDuplicada);
  // New on that account looks it up by number again: two accounts, refused.
  ui_->steps.clear();
  // The earlier choice does not carry over: novo() starts from the typed number and finds two
  // accounts again. It aborts before inserting, so the count stays at the three demo batches.
  EXPECT_THROW(l.novo(), Abort);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orvex_fin.remessa"), 3);
}

TEST_P(ListaTest, NewBatchIsNumberedSavedAndDroppedWhenLeftEmpty) {
  auto l = lista();
  // Set inside the step to prove that the detail really opened; without it, a step that never ran
  // would pass with its expectations unchecked. Later it is just compared with null, not
  // dereferenced.
  ArquivoRemessaDetalhe* seen = nullptr;
  ui_->steps.push_back([&](Screen& s) -> bool {
    auto& d = dynamic_cast<ArquivoRemessaDetalhe&>(s);
    seen = &d;
    EXPECT_TRUE(d.inserindo());
    EXPECT_TRUE(d.numeroEditavel);
    EXPECT_FALSE(d.contaEditavel);  // the list's account
    EXPECT_EQ(d.DBEditNUMERO_CONTA, "19669");
    EXPECT_EQ(d.b_EnviarCaption, "Gerar Arquivo");
    EXPECT_TRUE(d.b_AdicionaHabilitado);
    EXPECT_FALSE(d.b_ExcluiHabilitado);
    EXPECT_EQ(d.rgLayout, 1);
    // The number is already offered while the row is unsaved: the account's demo batches end at 2,
    // so the new one shows 3.
    EXPECT_EQ(l->Main.field("NUMERO_REMESSA").asInt(), 3);
    l->control.post();
    return true;
  });
  l->novo();
  ASSERT_NE(seen, nullptr);
  const double seq = l->Main.field("SEQUENCIAL_REMESSA").asDouble();
  EXPECT_EQ(seq, 4);
  Dataset r = db().query("SELECT NUMERO_REMESSA, SEQUENCIAL_CONTA_CORRENTE, CODIGO_BANCO, CODIGO_EMPRESA FROM "
                         "orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = 4");
  EXPECT_EQ(r["NUMERO_REMESSA"].asInt(), 3);
  EXPECT_EQ(r["SEQUENCIAL_CONTA_CORRENTE"].asInt(), 2);
  EXPECT_EQ(r["CODIGO_BANCO"].asInt(), 237);
  EXPECT_EQ(count("SELECT BANCO_PADRAO FROM orvex_fin.parametros WHERE CODIGO_EMPRESA = 1"), 237);
  // Formula P on the saved row, until the list is read again.
  const auto data = l->Main.field("DATA").asDate();
  ASSERT_TRUE(data);
  EXPECT_EQ(l->Main.field("IDENTIFICADOR_REMESSA").asString(), identificadorP(*data, 237, 0));

  // An empty batch of an earlier day stays; so does today's one created a
  // moment ago, which its user (or another session) is about to fill.
  db().exec("INSERT INTO orvex_fin.remessa (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, DATA, NUMERO_REMESSA, "
            "SEQUENCIAL_CONTA_CORRENTE) VALUES (50, 1, 237, :d, 9, 2)",
            {{"d", DateTime::now().addDays(-1)}});
  // Listing the account is what triggers the clean-up, so this call must spare both batches:
  // number 4 is too recent and 50 belongs to yesterday. Two demo batches plus these two make the
  // four rows expected below.
  l->localizar();
  EXPECT_EQ(count("SELECT COUNT(*) FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = 4"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = 50"), 1);
  EXPECT_EQ(l->Main.recordCount(), 4u);

  // Left empty since the start of the day, it is abandoned and goes (not
  // checkable in the first half hour of a day, when no batch of today is
  // that old).
  const DateTime agora = DateTime::now();
  if (agora.hour == 0 && agora.minute <= kMinutosRemessaAbandonada) GTEST_SKIP() << "no batch of today is old enough yet";
  // Moving DATA to midnight makes the batch old while keeping it within today. At 09:00 it counts
  // as nine hours old, well past the limit, yet it does not fall under the rule that spares
  // earlier days.
  db().exec("UPDATE orvex_fin.remessa SET DATA = :d WHERE SEQUENCIAL_REMESSA = 4", {{"d", agora.dateOnly()}});
  l->localizar();
  EXPECT_EQ(count("SELECT COUNT(*) FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = 4"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = 50"), 1);
  EXPECT_EQ(l->Main.recordCount(), 3u);
  // The clean-up must leave no working rows behind under key 22 of clausula_in.
  EXPECT_EQ(count("SELECT COUNT(*) FROM orvex.clausula_in WHERE CHAVE = 22"), 0);
}

TEST_P(ListaTest, NewIsRefusedWithoutAccountAndGoesToTheWizardForPlugBoleto) {
  ArquivoRemessa l;
  l.show();
  EXPECT_THROW(l.novo(), Abort);
  ASSERT_EQ(ui_->shown.size(), 1u);
  EXPECT_EQ(ui_->shown[0].caption, "Atenção");
  EXPECT_EQ(ui_->shown[0].text, kObrigatorioConta);

  int wizard = 0;
  // The wizard is a process-wide hook. It is taken down again after novo() because the lambda
  // refers to the local counter, which would be gone when a later test called it. EXPECT_THROW
  // does not leave the test on failure, so the reset below is still reached.
  setPlugBoletoWizard([&](ArquivoRemessa&) { ++wizard; });
  l.digitarConta("44501");  // Itaú, PlugBoleto (Manual)
  // Handing over to the wizard still ends in Abort: the list itself must not insert a batch, and
  // the count stays at three.
  EXPECT_THROW(l.novo(), Abort);
  setPlugBoletoWizard(nullptr);
  EXPECT_EQ(wizard, 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orvex_fin.remessa"), 3);
}

TEST_P(ListaTest, YearlyNumberingCountsTheBatchYearOnly) {
  const int ano = DateTime::now().year;
  // The two dates sit close to either side of the year change, so a wrong bound in the year filter
  // shows up as a wrong number. Batch 60 holds the higher number, 7, but belongs to last year.
  db().exec("INSERT INTO orvex_fin.remessa (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, DATA, NUMERO_REMESSA, "
            "SEQUENCIAL_CONTA_CORRENTE) VALUES (60, 1, 1, :a, 7, 1), (61, 1, 1, :b, 2, 1)",
            {{"a", DateTime{ano - 1, 12, 31, 23, 0, 0}}, {"b", DateTime{ano, 1, 1, 0, 0, 1}}});
  // The instruction keeps batch 61 from being empty. On January 1 it would otherwise be a batch of
  // today old enough for the clean-up, and listing the account would delete it before the
  // numbering is checked.
  db().exec("INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
            "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (6100, 61, 1, 1001, :d)",
            {{"d", DateTime{ano, 1, 1}}});
  auto l = lista("1121");  // Banco do Brasil, yearly numbering
  novaRemessa(*l);
  // The plain rule would give 8; the year holds only number 2.
  EXPECT_EQ(l->Main.field("NUMERO_REMESSA").asInt(), 3);
  EXPECT_EQ(count("SELECT NUMERO_REMESSA FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = :s",
                  {{"s", l->Main.field("SEQUENCIAL_REMESSA")}}),
            3);
}

// Two users start a new batch of the same account at once: both are offered
// the same number, and the second save takes the next one under the lock.
TEST_P(ListaTest, RacingSessionsGetDifferentNumbers) {
  auto other = secondSession();
  // Lists a and c share the first session, b and d the second. The first pair plays the steps in a
  // fixed order; the other pair is opened here, before the threads start, so that the threads do
  // nothing but insert and save.
  auto a = lista();
  auto b = lista("19669", other.get());
  auto c = lista();
  auto d = lista("19669", other.get());
  a->Main.insert();
  b->Main.insert();
  EXPECT_EQ(a->Main.field("NUMERO_REMESSA").asInt(), 3);
  EXPECT_EQ(b->Main.field("NUMERO_REMESSA").asInt(), 3);
  // The order decides the result: a saves first and keeps 3, so b finds its offered 3 taken at
  // save time and moves to 4.
  a->Main.postApply();
  b->Main.postApply();
  EXPECT_EQ(b->Main.field("NUMERO_REMESSA").asInt(), 4);
  // A number the user typed is kept.
  a->Main.insert();
  a->Main.set("NUMERO_REMESSA", 40);
  a->Main.postApply();
  EXPECT_EQ(a->Main.field("NUMERO_REMESSA").asInt(), 40);

  // Threads saving side by side never share a number.
  auto save = [](ArquivoRemessa& l) {
    for (int i = 0; i < 5; ++i) {
      l.Main.insert();
      l.Main.postApply();
    }
  };
  // Each thread has its own list on its own session, and a and b stay idle meanwhile, so no
  // session is used from two threads.
  std::thread t1([&] { save(*c); });
  std::thread t2([&] { save(*d); });
  t1.join();
  t2.join();
  // Equal counts mean no number was given twice. The typed 40 was the highest before the threads,
  // and their ten saves take 41 to 50, so a maximum of 50 also shows that none was skipped.
  EXPECT_EQ(count("SELECT COUNT(*) FROM orvex_fin.remessa WHERE SEQUENCIAL_CONTA_CORRENTE = 2"),
            count("SELECT COUNT(DISTINCT NUMERO_REMESSA) FROM orvex_fin.remessa WHERE SEQUENCIAL_CONTA_CORRENTE = 2"));
  EXPECT_EQ(count("SELECT MAX(NUMERO_REMESSA) FROM orvex_fin.remessa WHERE SEQUENCIAL_CONTA_CORRENTE = 2"), 50);
}

TEST_P(ListaTest, DeleteGuardAndReport) {
  ArquivoRemessa l;
  l.show();
  ASSERT_TRUE(l.abrirRemessa(1));
  // Even a confirmed deletion is refused while the batch holds instructions. The abort must also
  // leave no transaction open, or later work on this session would run inside it.
  ui_->answers = {Answer::yes};
  EXPECT_THROW(l.excluir(), Abort);
  EXPECT_EQ(ui_->texts().back(), kRemessaComInstrucoes);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = 1"), 1);
  EXPECT_FALSE(db().inTransaction());

  Dataset rel = l.relatorioRemessa(1);
  ASSERT_EQ(rel.size(), 2u);
  EXPECT_EQ(rel.at(0, "NUMERO_TITULO").asString(), "12002-1");
  EXPECT_EQ(rel.at(0, "NOME_BANCO").asString(), "Banco Bradesco S.A.");
  // The two titles add up to 6750, the same total the list shows for this batch, so report and
  // list can be checked against each other.
  EXPECT_DOUBLE_EQ(rel.at(0, "VALOR").asDouble() + rel.at(1, "VALOR").asDouble(), 6750);
  EXPECT_DOUBLE_EQ(rel.at(0, "VALOR_ABATIMENTO").asDouble(), 0);

  auto m = lista();
  novaRemessa(*m);
  const double seq = m->Main.field("SEQUENCIAL_REMESSA").asDouble();
  // A fresh batch without instructions passes the guard, so the answer alone decides: no returns
  // false and keeps the row, yes returns true and deletes it.
  ui_->answers = {Answer::no};
  EXPECT_FALSE(m->excluir());
  ui_->answers = {Answer::yes};
  EXPECT_TRUE(m->excluir());
  EXPECT_EQ(count("SELECT COUNT(*) FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = :s", {{"s", seq}}), 0);
}

TEST_P(ListaTest, DetailFillsRemovesUnderTheRelatedRuleAndUndoes) {
  auto l = lista();
  novaRemessa(*l);
  const double seq = l->Main.field("SEQUENCIAL_REMESSA").asDouble();
  // Open the saved batch; add every pending instruction.
  ui_->steps.push_back([&](Screen& s) -> bool {
    auto& d = dynamic_cast<ArquivoRemessaDetalhe&>(s);
    EXPECT_FALSE(d.inserindo());
    EXPECT_FALSE(d.numeroEditavel);
    // A nested step: adicionar() opens the selection screen modally from within the detail's own
    // step, so its script has to be queued just before that call.
    ui_->steps.push_back([](Screen& sel) {
      auto& a = dynamic_cast<ArquivoRemessaDetalheAdiciona&>(sel);
      EXPECT_EQ(a.modo(), ModoSelecao::todas);
      a.confirmar();
      return true;
    });
    d.adicionar();
    EXPECT_EQ(d.Q_InstrucaoTitulo.size(), 7u);
    EXPECT_EQ(d.Q_InstrucaoTitulo.at(0, "SITUACAO").asString(), "Não Envio  ");
    EXPECT_TRUE(d.b_ExcluiHabilitado && d.b_removeHabilitado && d.b_EnviarHabilitado);
    // ASSERT_EQ cannot be used here, as it returns without a value and this lambda returns bool.
    // The explicit exit protects the row accesses below when the summary has another size.
    if (d.Q_Resumo.size() != 3u) { ADD_FAILURE() << "resumo"; return false; }
    EXPECT_EQ(d.Q_Resumo.at(1, "DESCRICAO_INSTRUCAO").asString(), "Concessão de abatimento");
    EXPECT_DOUBLE_EQ(d.Q_Resumo.at(1, "VALOR").asDouble(), 150);  // the complement "150,00"
    EXPECT_EQ(d.Q_Resumo.at(2, "QUANTIDADE_TITULO").asInt(), 5);

    // Finds a row by its key, because positions shift after every removal. A missing key gives
    // size(), one past the last row, which is why the check below uses "less than size" to say
    // that 5044 is still there.
    auto row = [&](long long key) {
      for (std::size_t i = 0; i < d.Q_InstrucaoTitulo.size(); ++i)
        if (d.Q_InstrucaoTitulo.at(i, "SEQUENCIAL_INSTRUCAO_RECEBER").asInt() == key) return i;
      return d.Q_InstrucaoTitulo.size();
    };
    // Only one of the two instructions of title 12002-2: nothing of it goes.
    d.marcar(row(5044), true);
    d.marcar(row(5009), true);
    ui_->answers = {Answer::yes};
    d.removerSelecionados();
    // The refusal is per title, not for the whole selection: 5044 stays because its companion 5012
    // was not marked, while the unrelated 5009 is removed, taking seven rows to six.
    EXPECT_EQ(ui_->texts().back(), std::string(kInstrucoesRelacionadas) + "\nCódigo Instrução 6 do Título 12002-2");
    EXPECT_EQ(d.Q_InstrucaoTitulo.size(), 6u);  // 5009 went
    EXPECT_LT(row(5044), d.Q_InstrucaoTitulo.size());
    // Both of them together go.
    d.MarcaSelecao(false);
    d.marcar(row(5044), true);
    // Inverting twice must restore exactly the mark on 5044. If other rows stayed marked, more
    // than two would go and the count of four below would fail.
    d.InverteSelecao();
    d.InverteSelecao();
    d.marcar(row(5012), true);
    ui_->answers = {Answer::yes};
    d.removerSelecionados();
    EXPECT_EQ(d.Q_InstrucaoTitulo.size(), 4u);
    // Here the removed keys are expected to remain listed in clausula_in, under key 0 or 99, after
    // the removal.
    EXPECT_EQ(count("SELECT COUNT(*) FROM orvex.clausula_in WHERE CHAVE IN (0, 99) AND NUMERO IN (5012, 5044)"), 2);
    ui_->answers = {Answer::no};
    d.removerTodos();
    EXPECT_EQ(d.Q_InstrucaoTitulo.size(), 4u);
    ui_->answers = {Answer::yes};
    d.removerTodos();
    EXPECT_TRUE(d.Q_InstrucaoTitulo.empty());
    EXPECT_FALSE(d.b_ExcluiHabilitado);
    return false;
  });
  l->alterar();
  // Checked in the table after the detail has closed, since an empty grid alone would not prove
  // that the batch's instructions were removed in the database.
  EXPECT_EQ(count("SELECT COUNT(*) FROM orvex_fin.instrucao_titulo WHERE SEQUENCIAL_REMESSA = :s", {{"s", seq}}), 0);
}

TEST_P(ListaTest, GeneratedBatchRefusesRemovalAndUndoKeepsTheFileName) {
  // The undo right is looked up through the employee row of the current database user, so the row
  // is created with the name that the session itself reports, in upper case.
  db().exec("INSERT INTO orvex_rh.funcionario (CODIGO_FUNCIONARIO, USERNAME, PERMITE_DESFAZER_REMESSA_BANC) "
            "VALUES (9, UPPER(\"orvex.user\"()), 1)");
  // Two error rows for batch 1 produce the "2 falha(s)" text and make the message clickable; batch
  // 3, which gets none, shows the plain sent message further down.
  db().exec("INSERT INTO orvex_fin.erros_remessa_plugboleto (ID_ERROS_REMESSA_PLUGBOLETO, SEQUENCIAL_REMESSA, ERRO) "
            "VALUES (1, 1, 'CEP inválido'), (2, 1, 'Sacado sem endereço')");
  ArquivoRemessa l;
  l.show();
  ASSERT_TRUE(l.abrirRemessa(1));
  std::vector<std::string> opened;
  ui_->steps.push_back([&](Screen& s) -> bool {
    auto& d = dynamic_cast<ArquivoRemessaDetalhe&>(s);
    EXPECT_FALSE(d.b_EnviarHabilitado || d.b_AdicionaHabilitado || d.b_ExcluiHabilitado || d.b_removeHabilitado);
    EXPECT_TRUE(d.b_cancelaVisivel && d.b_cancelaHabilitado);
    EXPECT_EQ(d.Q_InstrucaoTitulo.at(0, "SITUACAO").asString(), "Enviado");
    EXPECT_EQ(d.LBL_Msgs, "Existem 2 falha(s)");
    EXPECT_TRUE(d.mensagensClicavel());
    // The buttons being disabled is not enough: the rule is enforced again in the check itself, so
    // a direct call for a generated batch also aborts.
    EXPECT_THROW(d.verificaDelecaoInstrucao(1, 5001), Abort);
    EXPECT_EQ(ui_->texts().back(), "Não é permitida a exclusão da instrução 5001 pois já foi gerado o arquivo!");
    d.AbreArquivoRemessa();
    EXPECT_EQ(ui_->texts().back(), "/tmp/cobranca-demo/remessa/CB1202001.REM não localizado.");

    ui_->answers = {Answer::yes};
    // Undoing takes effect on the open screen at once: the batch counts as not generated, sending,
    // adding and deleting come back, and undo itself is switched off because nothing is left to
    // undo.
    d.desfazer();
    EXPECT_FALSE(d.gerada());
    EXPECT_TRUE(d.b_EnviarHabilitado && d.b_AdicionaHabilitado && d.b_ExcluiHabilitado);
    EXPECT_FALSE(d.b_cancelaHabilitado);
    return false;
  });
  l.alterar();
  Dataset r = db().query("SELECT DATA_ENVIO, NOME_ARQUIVO, USUARIO FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = 1");
  // Clearing DATA_ENVIO is what reopens the batch. The file name stays in the row, so an empty
  // name must not be used as the sign of a batch not yet generated.
  EXPECT_TRUE(r["DATA_ENVIO"].isNull());
  EXPECT_EQ(r["NOME_ARQUIVO"].asString(), "/tmp/cobranca-demo/remessa/CB1202001.REM");
  EXPECT_EQ(r["USUARIO"].asString(), "COBRANCA");

  // Without the permission the undo button is hidden.
  db().exec("UPDATE orvex_rh.funcionario SET PERMITE_DESFAZER_REMESSA_BANC = 0 WHERE CODIGO_FUNCIONARIO = 9");
  // The same list object is used again, which shows that the permission is read when the detail
  // opens and not kept from the first opening.
  ASSERT_TRUE(l.abrirRemessa(3));
  ui_->steps.push_back([&](Screen& s) -> bool {
    auto& d = dynamic_cast<ArquivoRemessaDetalhe&>(s);
    EXPECT_FALSE(d.b_cancelaVisivel);
    EXPECT_EQ(d.LBL_Msgs, "Remessa Encaminhada ao Banco");
    EXPECT_FALSE(d.mensagensClicavel());
    EXPECT_EQ(d.Q_SituacaoRemessa["DESC_SITUACAO"].asString(), "Enviada");
    EXPECT_EQ(d.Q_SituacaoRemessa["DESC_TIPO_REMESSA"].asString(), "PlugBoleto (Manual)");
    return false;
  });
  l.alterar();
}

TEST_P(ListaTest, BankSettingsTheAccountOverridesAndTheSendCaption) {
  // Two overrides in one row: type PA changes the button from "Gerar Arquivo" to "Enviar Arquivo",
  // while a prefix of blanks counts as not filled in and must not replace the bank's.
  db().exec("UPDATE orvex_fin.conta_corrente SET TIPO_REMESSA = 'PA', PREFIXO_REMESSA = '  ' WHERE SEQUENCIAL_CONTA_CORRENTE = 2");
  ArquivoRemessa l;
  l.show();
  ASSERT_TRUE(l.abrirRemessa(2));
  ui_->steps.push_back([&](Screen& s) -> bool {
    auto& d = dynamic_cast<ArquivoRemessaDetalhe&>(s);
    EXPECT_EQ(d.b_EnviarCaption, "Enviar Arquivo");
    EXPECT_EQ(d.Q_Banco.size(), 1u);
    EXPECT_EQ(d.Q_Banco["PREFIXO_REMESSA"].asString(), "CB<DIA><MES><NUMERADOR>");  // blank account value: the bank's
    EXPECT_EQ(d.Q_Banco["EXTENSAO_REMESSA"].asString(), "REM");
    EXPECT_EQ(d.Q_Banco["LAYOUT_ARQUIVO_REMESSA"].asString(), "CNAB400");
    EXPECT_EQ(d.RetZero("7", 3), "007");
    return false;
  });
  l.alterar();
}

// TEST_P only defines the tests; this line gives the suite its parameters, without which none of
// them would run.
COBRANCA_DB_TEST_SUITE(ListaTest);

}  // namespace
}  // namespace cobranca::remessa

namespace cobranca::remessa {
namespace {

// Reuses the fixture under a new suite name. GoogleTest ties TEST_P cases to the suite name, so
// the ListaTest cases are not repeated here, and this suite needs its own instantiation at the
// end.
class EntradaTest : public ListaTest {};

// Ex_F_ArquivoRemessa: the list is reachable library-wide while it is open.
TEST_P(EntradaTest, OpeningTheListFromTheHost) {
  ui_->steps.push_back([](Screen& s) -> bool {
    EXPECT_EQ(s.caption(), "Arquivo de Remessa");
    EXPECT_EQ(F_ArquivoRemessa(), &s);
    EXPECT_EQ(F_ArquivoRemessa()->empresas.size(), 2u);
    return false;
  });
  EXPECT_TRUE(openBatchList(true));
  EXPECT_EQ(ui_->modalCaptions, std::vector<std::string>{"Arquivo de Remessa"});
  // The modal list withdraws itself on closing. The one opened with false stays registered after
  // the call returns, so the test clears it by hand; otherwise the next test would find a list
  // from this one.
  EXPECT_EQ(F_ArquivoRemessa(), nullptr);
  EXPECT_TRUE(openBatchList(false));
  EXPECT_NE(F_ArquivoRemessa(), nullptr);
  setF_ArquivoRemessa(nullptr);
}

// A new batch typed in the detail without the list's account: the search
// picks the account and the rule numbers the batch.
TEST_P(EntradaTest, DetailAccountSearchWithoutTheListsAccount) {
  auto l = lista();
  l->Main.insert();
  // sairConta() is deliberately not called: leaving a blank field closes the list, and the row
  // being inserted would be lost with it.
  l->digitarConta("");  // as if the list field were cleared after "new"
  // The detail is built directly, since novo() would refuse to run without an account. With the
  // list's field blank, the account becomes editable here, unlike in a batch started from a chosen
  // account.
  ArquivoRemessaDetalhe d(*l);
  d.show();
  EXPECT_TRUE(d.contaEditavel && d.pesquisaContaHabilitada);
  ui_->steps.push_back([](Screen& s) -> bool {
    auto& dialog = dynamic_cast<forms::SearchDialog&>(s);
    EXPECT_EQ(dialog.operador, forms::Operador::Iniciado);
    // The operator is "starts with", so 1966 is enough to find 19669.
    dialog.setSearchText("1966");
    EXPECT_EQ(dialog.rows().size(), 1u);  // Bradesco accounts of company 1 and its branch
    return dialog.ok();
  });
  EXPECT_TRUE(d.pesquisarConta());
  EXPECT_EQ(d.DBTextNOME_CONTA_CORRENTE, "Bradesco Contagem - carteira 09");
  EXPECT_EQ(d.DBEditNUMERO_CONTA, "19669");
  // The choice is written into the pending row of the list, not just shown in the detail, and the
  // number follows from that account: 3, after its two demo batches.
  EXPECT_EQ(l->Main.field("SEQUENCIAL_CONTA_CORRENTE").asInt(), 2);
  EXPECT_EQ(l->Main.field("NUMERO_REMESSA").asInt(), 3);
  // The row was never posted; cancelling drops it before the detail and the list are destroyed.
  l->Main.cancel();
}

COBRANCA_DB_TEST_SUITE(EntradaTest);

}  // namespace
}  // namespace cobranca::remessa
