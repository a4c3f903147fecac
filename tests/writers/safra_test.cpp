// Banco Safra writers (safra, safrav1, safrav2, safrav3) over an in-memory
// row set: the branching rules as case tables, the trailer's count and
// total, the numbering around record 6, and each writer's whole file
// against a golden file. safra.rem was checked position by position against
// the Safra header, detail (type 1) and trailer tables; safrav1.rem to
// safrav3.rem against the revision table (positions 157-218 and 382-400)
// and, for safrav2.rem and safrav3.rem, the abatement record (type 6).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "catalogue/registry.hpp"
#include "support/remittance_check.hpp"
#include "support/scripted_ui.hpp"
#include "writers/row.hpp"
#include "writers/safra.hpp"
#include "writers/writer.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using Cells = std::map<std::string, Value>;

// A plain entry for one title: instruction 01, TIPO_COBRANCA 0, five protest days, interest, a 2 %
// fine, no discount and no abatement. Tests state only the cells that differ from this. Its keys
// also give rowsOf() its basic set of columns.
Cells baseRow() {
  return {{"IDENTIFICACAO_EMPRESA_COBRANCA", "12300456789"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"DATA_REMESSA", "050324"},
          {"NUMERO_REMESSA", 17.0},
          {"TIPO_INSCRICAO_EMPRESA", "02"},
          {"INSCRICAO_EMPRESA", "12345678000199"},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"NOSSO_NUMERO", "12345678"},
          {"MOEDA", 0.0},
          {"DIAS_PROTESTO", 5.0},
          {"TIPO_COBRANCA", 0.0},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "000123-1"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000010000"},
          {"ACEITE_COBRANCA", "S"},
          {"DATA_EMISSAO", "050324"},
          {"VALOR_MORA_DIARIA_S_FORMATO", 0.33},
          {"VALOR_MULTA_DIARIA", 0.30},
          {"PORCENTAGEM_MULTA", 2.0},
          {"DATA_MULTA", "110424"},
          {"DATA_DESCONTO", "000000"},
          {"VALOR_DESCONTO", "0000000000000"},
          {"VALOR_ABATIMENTO", "0000000000000"},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"CPF_CNPJ_CLIENTE", "98765432000155"},
          {"RAZAO_SOCIAL_CLIENTE", "Comércio São João"},
          {"ENDERECO_CLIENTE", "Rua das Acácias 100"},
          {"BAIRRO_CLIENTE", "Jardim América"},
          {"CEP_CLIENTE", "12245000"},
          {"CIDADE_CLIENTE", "São José dos Campos"},
          {"UF_CLIENTE", "sp"},
          {"CODIGO_BANCO", 422.0},
          {"VALOR_TOTAL_TITULOS", 350.5},
          {"SEQUENCIAL_TITULO_RECEBER", 42.0},
          {"SEQUENCIAL_LINHA", "000002"},
          {"TOTAL_LINHAS", "000004"}};
}

// The base is taken by value, so the caller's row stays as it was. A change replaces the cell of
// that name, and a name the base lacks is added, as QTD_TITULOS is in the trailer test.
Cells with(Cells c, const Cells& changes) {
  for (const auto& [k, v] : changes) c[k] = v;
  return c;
}

// Columns are collected from all the rows before the first row is appended, because each row is
// built as wide as the complete field list. The base names are added even when there are no rows,
// so an empty batch still has its columns.
Dataset rowsOf(const std::vector<Cells>& rows) {
  Dataset ds;
  for (const auto& [name, v] : baseRow()) ds.addField(name);
  for (const auto& cells : rows)
    for (const auto& [name, v] : cells) ds.addField(name);
  for (const auto& cells : rows) {
    std::vector<Value> values(ds.fieldNames().size());
    // Cells are placed by column index, not in map order; a column this row lacks keeps a default
    // Value.
    for (const auto& [name, v] : cells) values[static_cast<std::size_t>(ds.indexOf(name))] = v;
    ds.appendRow(values);
  }
  return ds;
}

// Runs a single rule on a one-row data set, without a writer or a file, so a case table can check
// its text directly.
std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

TEST(SafraRules, CollectionKindInterestAndFine) {
  // Only 0 gives "1"; 1 and 4 share "2", and the other values tried, 2 and 7, give "0".
  struct {
    double tipo;
    const char* text;
  } kinds[] = {{0, "1"}, {1, "2"}, {4, "2"}, {2, "0"}, {7, "0"}};
  for (const auto& c : kinds) EXPECT_EQ(apply(safra_rules::tipoCobranca, {{"TIPO_COBRANCA", c.tipo}}), c.text) << c.tipo;

  // 0.33 a day and a thirtieth of a 9.00 fine (0.30).
  EXPECT_EQ(apply(safra_rules::juros, {}), "063");
  EXPECT_EQ(apply(safra_rules::jurosArredondados, {}), "063");
  // The daily fine of 0.30 is left out here, so 0.33 alone gives 33 cents.
  EXPECT_EQ(apply(safra_rules::jurosSemMulta, {}), "033");
  // Half a cent rounds to the even cent in the revisions.
  EXPECT_EQ(apply(safra_rules::jurosSemMulta, {{"VALOR_MORA_DIARIA_S_FORMATO", 0.125}}), "012");
  EXPECT_EQ(apply(safra_rules::juros, {{"VALOR_MORA_DIARIA_S_FORMATO", -1.0}, {"VALOR_MULTA_DIARIA", 0.0}}), "-100")
      << "a negative amount keeps its sign so that the field refuses it";

  // The percentage is sent in hundredths with four digits: 12.75 becomes "1275" and 2.0 becomes
  // "0200".
  struct {
    double pct;
    const char* text;
  } fines[] = {{2.0, "0200"}, {2.5, "0250"}, {12.75, "1275"}, {0.0, "0000"}};
  for (const auto& c : fines) EXPECT_EQ(apply(safra_rules::percentualMulta, {{"PORCENTAGEM_MULTA", c.pct}}), c.text);

  // No daily interest gives "08", while the base row's 0.33 gives "01". The second instruction
  // depends on the protest days: 5 gives "10" and 0 gives "00".
  EXPECT_EQ(apply(safra_rules::primeiraInstrucaoV1, {{"VALOR_MORA_DIARIA_S_FORMATO", 0.0}}), "08");
  EXPECT_EQ(apply(safra_rules::primeiraInstrucaoV1, {}), "01");
  EXPECT_EQ(apply(safra_rules::segundaInstrucao, {}), "10");
  EXPECT_EQ(apply(safra_rules::segundaInstrucao, {{"DIAS_PROTESTO", 0.0}}), "00");
}

TEST(SafraRules, InstructionRuleOfSafrav3) {
  // Protest takes the second place as "10", so interest and fine together must share the first as
  // "16". Without protest, interest is "01" in the first place and "16" moves to the second. When
  // protest is present but interest is not, the first place is "08" and the fine gets no code.
  // Kinds 1 and 4 never show "10", even with protest days.
  struct {
    const char* instrucao;
    double tipo, dias, mora, multa;
    const char* primeira;
    const char* segunda;
  } cases[] = {
      {"01", 0, 5, 0.33, 2, "16", "10"},  // protest, interest and fine
      {"01", 0, 0, 0.33, 2, "01", "16"},  // no protest
      {"01", 0, 0, 0, 0, "08", "00"},     // neither interest nor fine
      {"01", 0, 5, 0, 2, "08", "10"},     // protest and fine without interest
      {"01", 0, 5, 0.33, 0, "01", "10"},  // protest and interest without fine
      {"01", 1, 5, 0.33, 2, "01", "16"},  // caucionada: interest and fine only
      {"01", 4, 0, 0, 0, "00", "00"},
      {"02", 0, 5, 0.33, 2, "00", "00"},  // only entries carry instructions
  };
  for (const auto& c : cases) {
    const Cells row = {{"CODIGO_INSTRUCAO_COBRANCA", c.instrucao},
                       {"TIPO_COBRANCA", c.tipo},
                       {"DIAS_PROTESTO", c.dias},
                       {"VALOR_MORA_DIARIA_S_FORMATO", c.mora},
                       {"PORCENTAGEM_MULTA", c.multa}};
    // Both codes are joined and compared as one string, since a change to how one place is filled
    // usually affects the other.
    EXPECT_EQ(apply(safra_rules::primeiraInstrucaoV3, row) + apply(safra_rules::segundaInstrucaoV3, row),
              std::string(c.primeira) + c.segunda)
        << c.instrucao << " tipo " << c.tipo << " dias " << c.dias << " mora " << c.mora << " multa " << c.multa;
  }
}

TEST(SafraRules, DiscountAndAbatementOfTheRevisions) {
  // A date of "000000" falls back to the due date, 100424 in the base row, when there is an amount
  // that needs it. V1 counts an abatement as such an amount because descontoV1 adds it to the
  // discount; V2 looks at the discount alone. A date that is given is kept.
  struct {
    const char* data;
    const char* desconto;
    const char* abatimento;
    const char* v1;
    const char* v2;
  } dates[] = {
      {"000000", "0000000000100", "0000000000000", "100424", "100424"},
      {"000000", "0000000000000", "0000000000200", "100424", "000000"},
      {"000000", "0000000000000", "0000000000000", "000000", "000000"},
      {"050424", "0000000000100", "0000000000200", "050424", "050424"},
  };
  for (const auto& c : dates) {
    const Cells row = {{"DATA_DESCONTO", c.data}, {"VALOR_DESCONTO", c.desconto}, {"VALOR_ABATIMENTO", c.abatimento}};
    EXPECT_EQ(apply(safra_rules::dataDescontoV1, row), c.v1) << c.desconto << " " << c.abatimento;
    EXPECT_EQ(apply(safra_rules::dataDescontoV2, row), c.v2) << c.desconto << " " << c.abatimento;
  }
  // V1 sends the sum, 100 + 200 = 300, and V2 the discount alone. The rules return the number
  // without leading zeros.
  EXPECT_EQ(apply(safra_rules::descontoV1, {{"VALOR_DESCONTO", "0000000000100"}, {"VALOR_ABATIMENTO", "0000000000200"}}),
            "300");
  EXPECT_EQ(apply(safra_rules::descontoV2, {{"VALOR_DESCONTO", "0000000000100"}, {"VALOR_ABATIMENTO", "0000000000200"}}),
            "100");

  // For an entry with a fine, V3 reuses the abatement positions: 110424, 0250 and 000 join into
  // the 13 characters "1104240250000". Instruction 04 keeps its abatement even though its row has
  // a fine.
  struct {
    const char* instrucao;
    const char* abatimento;
    double multa;
    const char* v2;
    const char* v3;
  } abatements[] = {
      {"01", "0000000001500", 0, "0", "0"},                  // goes to record 6
      {"04", "0000000001500", 2, "1500", "1500"},            // an abatement instruction keeps it here
      {"01", "0000000000000", 2, "0", "1104240200000"},      // fine date, 2 % and "000"
      {"01", "0000000001500", 2.5, "0", "1104240250000"},    // the abatement went to record 6
      {"02", "0000000000000", 2, "0", "0"},                  // not an entry
  };
  for (const auto& c : abatements) {
    const Cells row = {
        {"CODIGO_INSTRUCAO_COBRANCA", c.instrucao}, {"VALOR_ABATIMENTO", c.abatimento}, {"PORCENTAGEM_MULTA", c.multa}};
    EXPECT_EQ(apply(safra_rules::abatimentoV2, row), c.v2) << c.instrucao << " " << c.abatimento;
    EXPECT_EQ(apply(safra_rules::abatimentoV3, row), c.v3) << c.instrucao << " " << c.abatimento;
  }
}

// Runs a complete writer into a temporary folder and keeps the resulting records in lines. Each
// test gets a new fixture, but several run() calls within one test share the same target path, and
// messages pile up in ui.shown.
struct SafraRun : testing::Test {
  fs::path dir;
  test::ScriptedUi ui;
  WriterContext ctx;
  Dataset rows;
  std::vector<std::string> lines;
  void SetUp() override {
    char t[] = "/tmp/cobranca-safra.XXXXXX";
    dir = ::mkdtemp(t);
    ctx.nome_arquivo = (dir / "REMESSA.REM").string();
    ctx.ui = &ui;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Returns false when the writer stops with Abort, and in that case lines still holds the records
  // of the run before. Layout 1 is the one these writers accept; 0 and 2 are refused.
  bool run(const std::string& writer, std::vector<Cells> r, int layout = 1) {
    // The context keeps only a pointer to the rows, so they live in a member that outlasts the
    // call to the writer.
    rows = rowsOf(r);
    ctx.qryRemessaCNAB400 = &rows;
    ctx.rgLayout = layout;
    const auto* e = findExport("ex_gera_remessa_cobranca_" + writer);
    EXPECT_NE(e, nullptr) << writer;
    // EXPECT_NE records the failure but does not stop, so this return keeps the null entry from
    // being used.
    if (!e) return false;
    // The entry takes the address of a context pointer, which is why a named pointer variable is
    // needed.
    WriterContext* screen = &ctx;
    try {
      e->entry(&screen);
    } catch (const Abort&) {
      return false;
    }
    lines.clear();
    const auto faults = test::checkRemittance(bytes(), {{400}}, &lines);
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(faults.empty()) << writer << ": " << faults.front();
    return true;
  }
  std::string bytes() const {
    std::ifstream in(ctx.nome_arquivo, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Positions from-to (1-based) of a line.
  std::string at(std::size_t line, int from, int to) const {
    // Both ends are included: 369 to 376 becomes offset 368 and length 8. A line number past the
    // end throws instead of reading outside the vector.
    return lines.at(line).substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
  }
};

// An entry with an abatement of 15.00 and a discount, and an abatement
// instruction (04) on a second title with a long name and no protest.
std::vector<Cells> goldenRows() {
  return {with(baseRow(), {{"VALOR_ABATIMENTO", "0000000001500"}, {"VALOR_DESCONTO", "0000000000250"}}),
          with(baseRow(), {{"CODIGO_INSTRUCAO_COBRANCA", "04"},
                           {"VALOR", "0000000025050"},
                           {"VALOR_ABATIMENTO", "0000000001500"},
                           {"DIAS_PROTESTO", 0.0},
                           {"TIPO_COBRANCA", 4.0},
                           {"RAZAO_SOCIAL_CLIENTE", "Distribuidora de Alimentos Paraná do Norte Ltda ME"},
                           {"NUMERO_TITULO", "000124-12345"},
                           {"SEQUENCIAL_TITULO_RECEBER", 43.0},
                           {"SEQUENCIAL_LINHA", "000003"}})};
}

TEST_F(SafraRun, FilesMatchTheGoldenFiles) {
  for (const char* writer : {"safra", "safrav1", "safrav2", "safrav3"}) {
    ASSERT_TRUE(run(writer, goldenRows())) << writer;
    const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa" / (std::string(writer) + ".rem");
    // With this variable set, the golden file in the source tree is overwritten just before it is
    // read, so the comparison below tests nothing in that run. Check the new files by hand and run
    // again without it.
    if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << bytes();
    std::ifstream g(golden, std::ios::binary);
    ASSERT_TRUE(g) << golden;
    std::stringstream s;
    s << g.rdbuf();
    EXPECT_EQ(bytes(), s.str()) << writer;
  }
}

TEST_F(SafraRun, TrailerCarriesTheTitleCountAndTotal) {
  for (const char* writer : {"safra", "safrav1", "safrav2", "safrav3"}) {
    // The two titles add up to 10000 + 25050 = 35050 cents, which agrees with the base row's
    // VALOR_TOTAL_TITULOS of 350.5. Changing one means changing the other.
    ASSERT_TRUE(run(writer, {baseRow(), with(baseRow(), {{"VALOR", "0000000025050"}, {"SEQUENCIAL_LINHA", "000003"}})}));
    ASSERT_EQ(lines.size(), 4u) << writer;
    EXPECT_EQ(at(3, 369, 376), "00000002") << writer;
    EXPECT_EQ(at(3, 377, 391), "000000000035050") << writer;
    EXPECT_EQ(at(3, 392, 394), "017") << writer;
  }
  // A title with two instructions counts once in the row set's QTD_TITULOS,
  // but the bank checks the count against the detail records.
  ASSERT_TRUE(run("safra", {with(baseRow(), {{"QTD_TITULOS", 1.0}}),
                            with(baseRow(), {{"QTD_TITULOS", 1.0}, {"SEQUENCIAL_LINHA", "000003"}})}));
  // Both rows carry QTD_TITULOS 1, yet two detail records were written, so the trailer must say 2.
  EXPECT_EQ(at(3, 369, 376), "00000002");
}

TEST_F(SafraRun, AbatementRecordFollowsEntriesAndNumbersRunOn) {
  const auto entrada = with(baseRow(), {{"VALOR_ABATIMENTO", "0000000001500"}});
  const auto outra = with(baseRow(), {{"CODIGO_INSTRUCAO_COBRANCA", "04"},
                                      {"VALOR_ABATIMENTO", "0000000001500"},
                                      {"SEQUENCIAL_LINHA", "000003"}});
  for (const char* writer : {"safrav2", "safrav3"}) {
    ASSERT_TRUE(run(writer, {entrada, outra}));
    ASSERT_EQ(lines.size(), 5u) << writer;
    // Header, first title, its abatement record, second title, trailer. The second title also has
    // an abatement but gets no record 6, because instruction 04 keeps the amount in the detail.
    const std::string types = {lines[0][0], lines[1][0], lines[2][0], lines[3][0], lines[4][0]};
    EXPECT_EQ(types, "01619") << writer;
    // The row set numbers the titles 2 and 3. Record 6 takes number 3, so the second title must
    // become 000004 and the trailer 000005.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(at(i, 395, 400), "00000" + std::to_string(i + 1)) << writer;
    EXPECT_EQ(at(2, 87, 101), "000000000001500") << writer;
    EXPECT_EQ(at(3, 206, 218), "0000000001500") << writer;
    EXPECT_EQ(at(4, 369, 376), "00000002") << writer << ": record 6 is not a title";
  }
  // lines still holds the last run of the loop, so this check depends on safrav3 being last in the
  // list.
  EXPECT_EQ(at(1, 206, 218), "1104240200000") << "safrav3: the fine where the abatement was";
  ASSERT_TRUE(run("safrav2", {entrada}));
  // safrav2 leaves zeros where safrav3 puts the fine.
  EXPECT_EQ(at(1, 206, 218), "0000000000000");
  ASSERT_TRUE(run("safrav1", {entrada, outra}));
  EXPECT_EQ(lines.size(), 4u) << "no record 6 before safrav2";
}

TEST_F(SafraRun, EmptyBatchAndRefusals) {
  ASSERT_TRUE(run("safrav2", {}));
  ASSERT_EQ(lines.size(), 2u);
  // Eight digits of count and fifteen of total, all zero because there are no titles.
  EXPECT_EQ(at(1, 369, 391), std::string(23, '0'));
  // The successful run left its file here. It has to go, or the empty-folder check after the
  // refusals would fail.
  fs::remove(ctx.nome_arquivo);

  EXPECT_FALSE(run("safra", {baseRow()}, 0));
  // Messages accumulate over the runs, hence one here and two after the next refusal. ASSERT
  // guards the indexing that follows.
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Layout \"CNAB240\" não disponível para o Banco Safra.");
  EXPECT_FALSE(run("safrav3", {baseRow()}, 2));
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[1].text, "Layout não disponível para o Banco Safra.");
  // A batch number beyond the three positions: safra refuses it naming the
  // field rather than send another number; safrav1 cuts it as Safra asked.
  EXPECT_FALSE(run("safra", {with(baseRow(), {{"NUMERO_REMESSA", 1234.0}})}));
  // Covers all three refused runs: neither a finished file nor a temporary one may remain.
  EXPECT_TRUE(fs::is_empty(dir));
  // One title makes three lines with header and trailer, so the base row's TOTAL_LINHAS of 000004
  // is replaced. The cut keeps the first three digits: 1234 is sent as "123".
  ASSERT_TRUE(run("safrav1", {with(baseRow(), {{"NUMERO_REMESSA", 1234.0}, {"TOTAL_LINHAS", "000003"}})}));
  EXPECT_EQ(at(0, 392, 394), "123");
}

}  // namespace
}  // namespace cobranca::writers
