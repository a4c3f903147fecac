// The search dialog, the lookup and the row set's controller against a small
// table of the test's own, on every engine.
#include <gtest/gtest.h>

#include <memory>

#include "forms/data_control.hpp"
#include "forms/entry_grid.hpp"
#include "forms/filter_panel.hpp"
#include "forms/lookup.hpp"
#include "forms/search_dialog.hpp"
#include "support/modal_ui.hpp"
#include "support/test_db.hpp"

namespace cobranca::forms {
namespace {

// Gives each test a fresh pair of tables and a modal screen double. Tests queue steps, which run
// while a dialog is open, and answers, which reply to questions; the texts shown can be read back
// afterwards.
class FormsDbTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ui_ = std::make_shared<test::ModalUi>();
    setUi(ui_);
    // Tables are created by the owner, then used through the ERP role.
    if (pg()) db().exec("RESET ROLE");
    db().exec("CREATE TABLE orvex_fin.especie_teste (CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR(60), "
              "VALOR NUMERIC(12,2), EMPRESA INTEGER)");
    // The child table exists so that the database can refuse a delete in the controller test. The
    // referenced table carries its schema on PostgreSQL only; the other engines get the bare name.
    db().exec("CREATE TABLE orvex_fin.filho_teste (ID INTEGER PRIMARY KEY, CODIGO INTEGER REFERENCES " +
              std::string(pg() ? "orvex_fin." : "") + "especie_teste (CODIGO))");
    // From here on the statements run with the role's rights, the inserts below included.
    if (pg()) db().exec("SET ROLE orvex_user");
    // The counts in the tests rest on these rows: company 1 owns codes 1, 2, 3 and 12, company 2
    // only code 4. Code 12 starts with the digit 1 and is greater than 2, which tells number
    // comparison from text comparison.
    const struct {
      int codigo;
      const char* descricao;
      double valor;
      int empresa;
    } rows[] = {{1, "Duplicata Mercantil", 10.5, 1}, {2, "Nota Promissória", 200, 1}, {3, "Duplicata de Serviço", 30, 1},
                {4, "Cheque", 4000, 2}, {12, "Recibo", 12, 1}};
    for (const auto& r : rows)
      db().exec("INSERT INTO orvex_fin.especie_teste VALUES (:c, :d, :v, :e)",
                {{"c", r.codigo}, {"d", r.descricao}, {"v", r.valor}, {"e", r.empresa}});
  }
  void TearDown() override {
    setUi(nullptr);
    DbTest::TearDown();
  }
  static std::vector<long long> codes(const Dataset& ds) {
    std::vector<long long> out;
    for (std::size_t i = 0; i < ds.size(); ++i) out.push_back(ds.at(i, "CODIGO").isNull() ? ds.row(i)[1].asInt() : ds.at(i, "CODIGO").asInt());
    return out;
  }
  std::shared_ptr<test::ModalUi> ui_;
};

// Column order matters to the tests: the search column counts from 0 and the result option from 1,
// so column 1 and result 2 are both the code.
const char* kSql =
    "SELECT DESCRICAO \"Descrição\", CODIGO \"Código\", VALOR \"Valor\" FROM orvex_fin.especie_teste "
    "WHERE EMPRESA = :empresa";

TEST_P(FormsDbTest, AllRowsModeFiltersTheRowsReadWithoutAQuery) {
  SearchOptions o;
  o.sql = kSql;
  o.params = {{"empresa", 1}};
  o.result = 2;
  o.orderColumn = "Código";
  SearchDialog d(db(), o);
  d.open();
  EXPECT_EQ(d.captions(), (std::vector<std::string>{"Descrição", "Código", "Valor"}));
  EXPECT_EQ(d.columns(), d.captions());
  EXPECT_EQ(d.operador, Operador::Contendo);
  EXPECT_EQ(d.rows().size(), 4u);
  const std::string opened = d.lastSql();
  EXPECT_EQ(opened.find("\"Descrição\""), std::string::npos);  // captions removed

  // "Descrição" contains "dupl" (upper-cased both sides): two rows, no query.
  d.setSearchText("dupl");
  EXPECT_EQ(d.rows().size(), 2u);
  EXPECT_EQ(d.lastSql(), opened);
  // The new case option is followed by setting the same text again, which filters anew. Compared
  // exactly, "dupl" does not occur in "Duplicata".
  d.caseOption = CaseOption::Identico;
  d.setSearchText("dupl");
  EXPECT_EQ(d.rows().size(), 0u);
  d.caseOption = CaseOption::Maiusculas;
  d.setSearchText("SERVIÇO");
  EXPECT_EQ(d.rows().size(), 1u);

  // A numeric column compares as a number with the operator chosen.
  d.column = 1;
  // Compared as text, "12" would sort before "2" and only code 3 would be left.
  d.operador = Operador::Maior;
  d.setSearchText("2");
  EXPECT_EQ(d.rows().size(), 2u);  // 3 and 12
  d.operador = Operador::Iniciado;
  d.setSearchText("1");
  EXPECT_EQ(d.rows().size(), 2u);  // 1 and 12 by their digits
  // An empty search text lifts the filter, whichever operator is set.
  d.setSearchText("");
  EXPECT_EQ(d.rows().size(), 4u);

  // Rows are ordered by code as 1, 2, 3, 12, so index 3 is code 12. Cancelling afterwards takes
  // the chosen result away again.
  d.currentRow = 3;
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.result()->asInt(), 12);
  d.cancel();
  EXPECT_FALSE(d.result());
}

TEST_P(FormsDbTest, PacketModeBindsTheValueAndOrdersByHeaders) {
  SearchOptions o;
  o.sql = kSql;
  o.params = {{"empresa", 1}};
  // With a packet size, opening reads two of the four matching rows. The first fetchMore brings
  // the other two, and the next returns false because nothing is left.
  o.packetRecords = 2;
  o.orderColumn = "Código";
  o.defaultOperator = 1;
  SearchDialog d(db(), o);
  d.open();
  EXPECT_EQ(d.operador, Operador::Iniciado);
  EXPECT_EQ(d.rows().size(), 2u);
  // The marker comments stay in the statement and show where the clauses go. Nothing stands
  // between them here because no search has been made yet.
  EXPECT_NE(d.lastSql().find("/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"Código\""), std::string::npos);
  EXPECT_TRUE(d.fetchMore());
  EXPECT_EQ(d.rows().size(), 4u);
  EXPECT_FALSE(d.fetchMore());

  EXPECT_FALSE(d.localizarEnabled());
  d.caseOption = CaseOption::Minusculas;
  d.operador = Operador::Contendo;
  // The outer blanks are trimmed but the typed capitals are kept in the bound value, since the
  // statement itself applies Lower to both sides. The search value comes after the dialog's own
  // parameters.
  d.setSearchText("  DUPLICATA ");
  EXPECT_TRUE(d.localizarEnabled());
  d.localizar();
  EXPECT_NE(d.lastSql().find("WHERE Lower(CAST(\"Descrição\" AS VARCHAR(4000))) LIKE Lower(:pesquisa_valor)"),
            std::string::npos);
  EXPECT_EQ(d.lastSql().find("UPLICATA"), std::string::npos);  // the value is bound, not spliced
  EXPECT_EQ(d.lastParams().back().value.asString(), "%DUPLICATA%");
  EXPECT_EQ(d.rows().size(), 2u);

  // Sorting keeps the search in force. The matches are codes 1 and 3, so 3 comes first in
  // descending order; without the search it would be 12.
  d.sortBy({{1, false}});
  EXPECT_NE(d.lastSql().find("ORDER BY \"Código\" DESC"), std::string::npos);
  EXPECT_EQ(d.rows().at(0, "Código").asInt(), 3);

  // The new search replaces the one on the description: of 10.5, 200, 30 and 12, two values reach
  // 30. Text that is no number then gives an empty list instead of a database error.
  d.column = 2;
  d.operador = Operador::MaiorIgual;
  d.setSearchText("30");
  d.localizar();
  EXPECT_EQ(d.rows().size(), 2u);  // 200 and 30
  d.setSearchText("trinta");
  d.localizar();
  EXPECT_EQ(d.rows().size(), 0u);
}

TEST_P(FormsDbTest, OlderDialogChoosesASingleMatchAtOnce) {
  SearchOptions o;
  o.sql = kSql;
  o.params = {{"empresa", 1}};
  o.result = 2;
  SearchDialog d(db(), o, SearchDialog::Kind::older);
  d.open();
  d.setSearchText("recibo");
  d.localizar();
  EXPECT_EQ(d.modalResult, ModalResult::ok);
  EXPECT_EQ(d.result()->asInt(), 12);

  // Two rows match, so the dialog stays open for the clerk to choose. The current row is moved to
  // 1 beforehand so that its return to the first row can be seen.
  SearchDialog two(db(), o, SearchDialog::Kind::older);
  two.open();
  two.setSearchText("duplicata");
  two.currentRow = 1;
  two.localizar();
  EXPECT_EQ(two.modalResult, ModalResult::none);
  EXPECT_EQ(two.currentRow, 0u);
  two.sortBy({{1, true}});
  EXPECT_NE(two.lastSql().find("ORDER BY \"Código\" ASC"), std::string::npos);
}

TEST_P(FormsDbTest, LookupBindsItsParametersAndChecksTypedValues) {
  Lookup l(db());
  l.setSQL("SELECT CODIGO \"Código\", DESCRICAO \"Descrição\" FROM orvex_fin.especie_teste WHERE EMPRESA = :Empresa");
  l.Result = 1;
  l.ResultDesc = 2;
  l.MsgNotFound = "Espécie Não Encontrada";
  ASSERT_EQ(l.Params.size(), 1u);
  // The handler supplies the parameter before the lookup queries. The name matches :Empresa
  // despite the capitals, and 1.9 is cut to 1, so company 1 is searched.
  l.OnParam = [](Lookup& self) { self.setParam("EMPRESA", 1.9); };  // the integer part counts
  Value written;
  l.writeReturn = [&](const Value& v) { written = v; };
  int exits = 0;
  l.OnExitReturn = [&] { ++exits; };

  // One step serves one opened dialog. The second click below finds no step left and so ends as a
  // cancelled dialog.
  ui_->steps.push_back([](Screen& s) {
    auto& d = dynamic_cast<SearchDialog&>(s);
    EXPECT_EQ(d.rows().size(), 4u);  // company 1 only
    // This statement selects the code first, so column 1 is the description here, unlike in kSql.
    d.column = 1;
    d.setSearchText("promiss");
    return d.ok();
  });
  EXPECT_TRUE(l.click());
  EXPECT_EQ(written.asInt(), 2);
  EXPECT_EQ(l.Description, "Nota Promissória");
  EXPECT_EQ(l.currentCode.asInt(), 2);
  EXPECT_FALSE(l.click());  // cancelled: nothing changes
  EXPECT_EQ(l.Description, "Nota Promissória");

  EXPECT_TRUE(l.leaveReturn("12"));
  EXPECT_EQ(l.Description, "Recibo");
  // Code 4 exists, but the check runs the lookup's own statement with its company parameter, so it
  // counts as not found. Text that is no code ends the same way, with the message in Description
  // and the focus sent back.
  EXPECT_FALSE(l.leaveReturn("4"));  // another company's
  EXPECT_FALSE(l.leaveReturn("x'; DROP TABLE x"));
  EXPECT_EQ(l.Description, "Espécie Não Encontrada");
  EXPECT_TRUE(l.focusReturn);
  EXPECT_TRUE(l.leaveReturn(""));
  EXPECT_EQ(exits, 3);  // an empty field runs no exit handler
  EXPECT_EQ(ui_->texts(), (std::vector<std::string>{"Espécie Não Encontrada", "Espécie Não Encontrada"}));
  EXPECT_THROW(l.setParam("nada", 1), std::invalid_argument);
}

TEST_P(FormsDbTest, ControllerSavesDeletesAndRollsBack) {
  // CALCULADO is read but is missing from the column list, because the table has no such column
  // and a write naming it would fail.
  ClientDataset main(db(), "SELECT CODIGO, DESCRICAO, VALOR, EMPRESA, 'x' CALCULADO FROM orvex_fin.especie_teste ORDER BY CODIGO",
                     "orvex_fin.especie_teste", {"CODIGO", "DESCRICAO", "VALOR", "EMPRESA"});
  main.setFlagKey("CODIGO");
  // Fills the key and company of each new row, so the insert step below types only the
  // description.
  main.OnNewRecord = [](ClientDataset& ds) {
    ds.set("CODIGO", 50);
    ds.set("EMPRESA", 1);
  };
  EntryGrid grid(db(), main, false);
  grid.showList();
  EXPECT_TRUE(grid.buttons().novo && grid.buttons().exclui);

  DataControl control(db(), main);
  struct Detail : Screen {
    std::string_view caption() const override { return "Detalhe"; }
  };
  int created = 0;
  control.FormDetail = [&] {
    ++created;
    return std::make_unique<Detail>();
  };
  control.AfterChange = [&] { grid.setButtons(); };

  // Insert, type, post: written at once; the detail form closes with OK.
  ui_->steps.push_back([&](Screen& s) {
    // Runs while insert() has the detail form open, which is why the step has to be queued before
    // the call. A successful post sets the form's result to OK.
    main.set("DESCRICAO", "Boleto");
    control.post();
    return s.modalResult == ModalResult::ok;
  });
  control.insert();
  EXPECT_EQ(db().scalar("SELECT DESCRICAO FROM orvex_fin.especie_teste WHERE CODIGO = 50").asString(), "Boleto");

  // Edit, then close: no keeps the table as it was, cancel keeps the form open.
  main.locate("CODIGO", 50);
  ui_->steps.push_back([&](Screen&) {
    main.set("DESCRICAO", "Outro");
    // One answer for each closeDetail call: cancel leaves the row in edit, then no drops the typed
    // "Outro" and lets the form close.
    ui_->answers = {Answer::cancel, Answer::no};
    EXPECT_FALSE(control.closeDetail());
    EXPECT_TRUE(main.editing());
    EXPECT_TRUE(control.closeDetail());
    return false;
  });
  control.edit();
  EXPECT_EQ(main.field("DESCRICAO").asString(), "Boleto");
  EXPECT_EQ(created, 1);  // the form is kept for later rows

  // Post-and-insert keeps the form and starts a new row.
  main.locate("CODIGO", 50);
  main.set("VALOR", 7.25);
  ui_->answers.clear();
  // The post is already in the table when the new row begins. That row gets code 50 again from
  // OnNewRecord, so it is cancelled rather than posted.
  control.postInsert();
  EXPECT_EQ(main.state(), ClientDataset::State::insert);
  EXPECT_DOUBLE_EQ(db().scalar("SELECT VALOR FROM orvex_fin.especie_teste WHERE CODIGO = 50").asDouble(), 7.25);
  main.cancel();

  // A failed write keeps the row in its edit state with what was typed.
  main.locate("CODIGO", 50);
  // Code 1 already exists, so changing the key from 50 to 1 breaks the primary key and the update
  // is refused.
  main.set("CODIGO", 1);  // key clash on update
  main.set("DESCRICAO", "Colide");
  EXPECT_THROW(main.postApply(), DbError);
  EXPECT_TRUE(main.editing());
  main.cancel();

  // Delete: refused on no; a database refusal rolls back and keeps the row.
  db().exec("INSERT INTO orvex_fin.filho_teste VALUES (1, 2)");
  main.locate("CODIGO", 2);
  ui_->answers = {Answer::no};
  EXPECT_FALSE(control.remove());
  ui_->answers = {Answer::yes};
  // The child row pointing at code 2 makes the database refuse. The error reaches the caller only
  // after the rollback; on PostgreSQL a transaction left open after an error would reject the
  // queries that follow.
  EXPECT_THROW(control.remove(), DbError);
  EXPECT_FALSE(db().inTransaction());
  EXPECT_EQ(main.field("CODIGO").asInt(), 2);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM orvex_fin.especie_teste WHERE CODIGO = 2").asInt(), 1);
  main.locate("CODIGO", 50);
  ui_->answers = {Answer::yes};
  EXPECT_TRUE(control.remove());
  EXPECT_EQ(db().scalar("SELECT count(*) FROM orvex_fin.especie_teste WHERE CODIGO = 50").asInt(), 0);
  // Five rows at the start, plus code 50, minus code 50. The query has no company condition, so
  // code 4 is counted too.
  EXPECT_EQ(main.recordCount(), 5u);
  EXPECT_EQ(ui_->texts().back(), kDesejaExcluir);
}

TEST_P(FormsDbTest, RightsComeFromTheUsersRow) {
  if (pg()) db().exec("RESET ROLE");
  // The row belongs to the current user, under the upper-cased name. Both 0 and NULL leave an
  // operation allowed; only the 1 for deleting refuses it.
  db().exec("INSERT INTO orvex.direito_usuario (USERNAME, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES (upper(\"orvex.user\"()), 0, NULL, 1)");
  if (pg()) db().exec("SET ROLE orvex_user");
  const UserRights r = UserRights::read(db());
  EXPECT_FALSE(r.noInsert);
  EXPECT_FALSE(r.noUpdate);
  EXPECT_TRUE(r.noDelete);
}

TEST_P(FormsDbTest, FilterPanelSearchesAndClears) {
  FilterPanel f;
  // Without a main table the search shows a message and aborts, which accounts for the first of
  // the two texts checked below.
  EXPECT_THROW(f.search(), Abort);
  ClientDataset main(db(), "SELECT CODIGO FROM orvex_fin.especie_teste WHERE EMPRESA = :empresa", "orvex_fin.especie_teste",
                     {"CODIGO"});
  f.MainTable = &main;
  f.ShowMessage = true;
  f.MsgNotFound = "Nada encontrado";
  int empresa = 2;
  // Runs on each search and reads empresa by reference, so changing the variable is enough to
  // search for another company. Company 2 has one row; company 9 has none, so the message is shown
  // and the search aborts.
  f.OnParam = [&](FilterPanel&) { main.setParam("empresa", empresa); };
  f.search();
  EXPECT_EQ(main.recordCount(), 1u);
  empresa = 9;
  EXPECT_THROW(f.search(), Abort);
  EXPECT_EQ(ui_->texts(), (std::vector<std::string>{kMainTableNaoInformada, "Nada encontrado"}));

  std::string text = "abc";
  double number = 5;
  std::optional<DateTime> date = DateTime{2024, 1, 1};
  int combo = 3;
  // The panel holds pointers to these variables, so they must outlive its use of them. Clearing
  // writes empty or zero values through them and also closes the main table.
  f.textFields = {&text};
  f.numberFields = {&number};
  f.dateFields = {&date};
  f.comboFields = {&combo};
  f.clear();
  EXPECT_FALSE(main.active());
  EXPECT_TRUE(text.empty() && number == 0 && !date && combo == 0);
}

// Parameterized tests run only once their suite is instantiated, so removing this line would leave
// the TEST_P cases above without a run.
COBRANCA_DB_TEST_SUITE(FormsDbTest);

}  // namespace
}  // namespace cobranca::forms
