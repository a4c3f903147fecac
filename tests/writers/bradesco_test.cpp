// Banco Bradesco writer over an in-memory row set: the rules that branch as
// case tables, the whole file against a golden file checked position by
// position against the bank's layout, CNAB 444 details, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "catalogue/registry.hpp"
#include "support/remittance_check.hpp"
#include "support/scripted_ui.hpp"
#include "writers/bradesco_family.hpp"
#include "writers/writer.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using Cells = std::map<std::string, Value>;

const fs::path kGolden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa/bradesco.rem";

// A unified remittance row with every column the Bradesco layout reads.
Cells baseRow() {
  // SEQUENCIAL_LINHA 2 and TOTAL_LINHAS 3 describe a file with one title: header, detail, trailer.
  // A test with more titles has to set both columns itself. Discount and abatement are 100 and
  // 200, different and not zero, so that their sum, 300, cannot be mistaken for either one.
  return {{"CODIGO_EMPRESA_BANCO", "4412345"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"DATA_REMESSA", "050324"},
          {"NUMERO_REMESSA", 12.0},
          {"CARTEIRA_IMPRESSAO", "09"},
          {"PREFIXO_AGENCIA", "1234"},
          {"CONTA_CORRENTE", "56789"},
          {"DIGITO_CONTA_CORRENTE", "3"},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"PORCENTAGEM_MULTA_CHAR", "0200"},
          {"NOSSO_NUMERO", "12345"},
          {"IMPRIME_BOLETO", 1.0},
          {"CODIGO_INSTRUCAO_COBRANCA", "1"},
          {"NUMERO_TITULO", "000123-1"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000123456"},
          {"ESPECIE_BOLETO", "DM"},
          {"ACEITE_COBRANCA", "S"},
          {"DATA_EMISSAO", "050324"},
          {"INSTRUCAO_1", "6"},
          {"INSTRUCAO_2", "00"},
          {"VALOR_MORA_DIARIA", "0000000000041"},
          {"DATA_DESCONTO", "000000"},
          {"VALOR_DESCONTO", "0000000000100"},
          {"VALOR_ABATIMENTO", "0000000000200"},
          {"POSSUE_APENAS_INST_ABATIMENTO", 0.0},
          {"TIPO_COBRANCA", 0.0},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"CPF_CNPJ_CLIENTE", "98765432000155"},
          {"RAZAO_SOCIAL_CLIENTE", "Comércio São João"},
          {"ENDERECO_CLIENTE", "Rua das Acácias Floridas 1000"},
          {"CIDADE_CLIENTE", "São José dos Campos"},
          {"UF_CLIENTE", "sp"},
          {"CEP_CLIENTE", "12245000"},
          {"IMPRIME_SACADOR_AVALISTA", 1.0},
          {"SACADOR_AVALISTA", "Avalista Garantidora S.A."},
          {"LAYOUT_REMESSA", 1.0},
          {"CHAVE_ACESSO_NFE", "35240312345678000199550010000001231000001234"},
          {"SEQUENCIAL_TITULO_RECEBER", 42.0},
          {"SEQUENCIAL_LINHA", "000002"},
          {"TOTAL_LINHAS", "000003"}};
}

// Takes the row by value, so the changes go into a copy and the caller's cells stay as they were.
Cells with(Cells c, const Cells& changes) {
  for (const auto& [k, v] : changes) c[k] = v;
  return c;
}

// The fields come from baseRow, not from the rows given, so the set has the same columns whatever
// the rows hold. Each row's values are sized from those fields, which means a row has to keep to
// column names that baseRow has. A cell that a row leaves out stays a default Value.
Dataset rowsOf(const std::vector<Cells>& rows) {
  Dataset ds;
  for (const auto& [name, v] : baseRow()) ds.addField(name);
  for (const auto& cells : rows) {
    std::vector<Value> values(ds.fieldNames().size());
    for (const auto& [name, v] : cells) values[static_cast<std::size_t>(ds.addField(name))] = v;
    ds.appendRow(values);
  }
  return ds;
}

// Returns the rule's own text before the writer fits it to a field, which is why some expected
// values below are shorter than their positions.
std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

// --- Rules as case tables ------------------------------------------------

TEST(BradescoRules, NossoNumeroFineAndCodes) {
  // Zero, a dot and an empty text all mean that no number was given, and they become twelve zeros.
  // Anything else is trimmed and upper-cased but not padded: " 12345 " gives "12345".
  struct {
    const char* nosso;
    const char* text;
  } nosso[] = {{"0", "000000000000"}, {".", "000000000000"}, {"", "000000000000"}, {" 12345 ", "12345"},
               {"ab12", "AB12"}};
  for (const auto& c : nosso) EXPECT_EQ(apply(bradesco_rules::nossoNumero, {{"NOSSO_NUMERO", c.nosso}}), c.text);

  // The leading "2" marks a fine and the percentage follows in four digits, so "50" is filled to
  // "0050" and gives "20050". Without a fine the marker is zero as well, giving "00000".
  struct {
    const char* percent;
    const char* text;
  } fine[] = {{"0200", "20200"}, {"0", "00000"}, {"", "00000"}, {"50", "20050"}};
  for (const auto& c : fine)
    EXPECT_EQ(apply(bradesco_rules::multa, {{"PORCENTAGEM_MULTA_CHAR", c.percent}}), c.text) << c.percent;

  EXPECT_EQ(apply(bradesco_rules::especie, {{"ESPECIE_BOLETO", "DM"}}), "01");
  EXPECT_EQ(apply(bradesco_rules::especie, {{"ESPECIE_BOLETO", "NP"}}), "02");
  EXPECT_EQ(apply(bradesco_rules::especie, {{"ESPECIE_BOLETO", "DS"}}), "99");
  EXPECT_EQ(apply(bradesco_rules::aceite, {{"ACEITE_COBRANCA", "S"}}), "A");
  EXPECT_EQ(apply(bradesco_rules::aceite, {{"ACEITE_COBRANCA", "s"}}), "N") << "the test is exact";
  EXPECT_EQ(apply(bradesco_rules::aceite, {{"ACEITE_COBRANCA", "SIM"}}), "N");
  EXPECT_EQ(apply(bradesco_rules::emissaoBoleto, {{"IMPRIME_BOLETO", 1.0}}), "2");
  EXPECT_EQ(apply(bradesco_rules::emissaoBoleto, {{"IMPRIME_BOLETO", 0.0}}), "1");
  // The flag decides, not the name: the guarantor is still in the row here and yet nothing is
  // sent.
  EXPECT_EQ(apply(bradesco_rules::sacadorAvalista, {{"IMPRIME_SACADOR_AVALISTA", 0.0}}), "");
  // The name comes back with its case unchanged; upper-casing is not this rule's work.
  EXPECT_EQ(apply(bradesco_rules::sacadorAvalista, {}), "Avalista Garantidora S.A.");
}

TEST(BradescoRules, DiscountAndAbatementOfDiscountedCollection) {
  // Only type 2 with the abatement-only flag off merges the amounts: 100 + 200 gives "300",
  // without leading zeros. In the other cases both columns pass through exactly as they are.
  struct {
    double tipo;
    double apenasAbatimento;
    const char* desconto;
    const char* abatimento;
  } cases[] = {
      {2, 0, "300", ""},  // discounted collection: the sum as discount, no abatement
      {2, 1, "0000000000100", "0000000000200"},
      {0, 0, "0000000000100", "0000000000200"},
      {1, 0, "0000000000100", "0000000000200"},
  };
  for (const auto& c : cases) {
    const Cells ch{{"TIPO_COBRANCA", c.tipo}, {"POSSUE_APENAS_INST_ABATIMENTO", c.apenasAbatimento}};
    // Both rules are checked on the same row because they have to switch together. If only one of
    // them did, the abatement would be sent twice or lost.
    EXPECT_EQ(apply(bradesco_rules::desconto, ch), c.desconto) << c.tipo << "/" << c.apenasAbatimento;
    EXPECT_EQ(apply(bradesco_rules::abatimento, ch), c.abatimento) << c.tipo << "/" << c.apenasAbatimento;
  }
}

// --- Whole files ---------------------------------------------------------

struct BradescoRun : testing::Test {
  // A fresh folder for each test, holding nothing but what the writer creates, so an empty folder
  // proves that a refusal left no file behind.
  fs::path dir;
  test::ScriptedUi ui;
  WriterContext ctx;
  // A member rather than a local of run, because ctx keeps a pointer to it after run returns.
  Dataset rows;
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char t[] = "/tmp/cobranca-bradesco.XXXXXX";
    dir = ::mkdtemp(t);
    ctx.nome_arquivo = (dir / "CB050301.REM").string();
    ctx.ui = &ui;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Goes in through the export registry, by name, instead of calling the writer directly, so the
  // registration is tested too. A refusal leaves here as an Abort exception, which the callers
  // expect.
  void run(std::vector<Cells> r, int layout = 1) {
    rows = rowsOf(r);
    ctx.qryRemessaCNAB400 = &rows;
    ctx.rgLayout = layout;
    const auto* e = findExport("ex_gera_remessa_cobranca_bradesco");
    ASSERT_NE(e, nullptr);
    // The entry takes the address of a pointer to the context, hence this local.
    WriterContext* screen = &ctx;
    e->entry(&screen);
  }
  // Reads in binary so that line ends are compared as written. A file that does not exist gives an
  // empty text.
  std::string bytes() const {
    std::ifstream in(ctx.nome_arquivo, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// Two titles: a plain entry with a guarantor, and a discounted-collection
// write-off without guarantor whose nosso número is "." and whose names are
// longer than their fields.
TEST_F(BradescoRun, FileMatchesTheGoldenFile) {
  run({with(baseRow(), {{"TOTAL_LINHAS", "000004"}}),
       with(baseRow(), {{"CODIGO_INSTRUCAO_COBRANCA", "02"},
                                   {"NOSSO_NUMERO", "."},
                                   {"TIPO_COBRANCA", 2.0},
                                   {"IMPRIME_SACADOR_AVALISTA", 0.0},
                                   {"IMPRIME_BOLETO", 0.0},
                                   {"ESPECIE_BOLETO", "NP"},
                                   {"ACEITE_COBRANCA", "s"},
                                   {"NUMERO_TITULO", "000124-12345"},
                                   {"RAZAO_SOCIAL_CLIENTE", "Distribuidora de Alimentos Paraná do Norte Ltda ME"},
                            {"SEQUENCIAL_LINHA", "000003"},
                            {"TOTAL_LINHAS", "000004"}})});
  std::ifstream golden(kGolden, std::ios::binary);
  ASSERT_TRUE(golden) << kGolden;
  std::stringstream g;
  g << golden.rdbuf();
  EXPECT_EQ(bytes(), g.str());
  EXPECT_EQ(ctx.registros, 4);
  EXPECT_TRUE(test::checkRemittance(bytes(), {{400}}).empty());
}

TEST_F(BradescoRun, Cnab444DetailsFollowEachRowsAccount) {
  // The layout chosen for the run is 2, but only the first row has LAYOUT_REMESSA 2; the second
  // keeps the base row's 1. That mix shows which of the two settings fixes a detail's width.
  run({with(baseRow(), {{"LAYOUT_REMESSA", 2.0}, {"TOTAL_LINHAS", "000004"}}),
       with(baseRow(), {{"SEQUENCIAL_LINHA", "000003"}, {"TOTAL_LINHAS", "000004"}})},
      2);
  std::vector<std::string> lines;
  // Both widths are allowed here, so this check alone would not notice a detail of the wrong one;
  // the sizes below settle that line by line. It also fills lines.
  const auto faults = test::checkRemittance(bytes(), {{400, 444}}, &lines);
  EXPECT_TRUE(faults.empty()) << faults.front();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].size(), 400u);
  EXPECT_EQ(lines[1].size(), 444u);
  // Offset 400 is position 401: the 44 digits of the invoice key bring the detail from 400 to 444.
  EXPECT_EQ(lines[1].substr(400), "35240312345678000199550010000001231000001234");
  EXPECT_EQ(lines[2].size(), 400u) << "the row's own account decides";
  EXPECT_EQ(lines[3].size(), 400u);
}

TEST_F(BradescoRun, RefusalsAndOverlongNumbers) {
  struct {
    int layout;
    const char* message;
  } cases[] = {{0, "Layout \"CNAB240\" não disponível para o Banco Bradesco."},
               {3, "Layout não disponível para o Banco Bradesco."}};
  for (const auto& c : cases) {
    // The fixture's ui gathers messages across the loop, and the count below expects exactly one
    // for each refusal.
    ui.shown.clear();
    EXPECT_THROW(run({baseRow()}, c.layout), Abort);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, c.message);
    EXPECT_TRUE(fs::is_empty(dir));
  }
  // An account number or amount wider than its field is refused, not cut.
  ui.shown.clear();
  // Fifteen digits against the fourteen positions 221 to 234. The bad row comes second, after a
  // title that can be written, so the empty folder below also shows that no partial file remains.
  EXPECT_THROW(run({baseRow(), with(baseRow(), {{"CPF_CNPJ_CLIENTE", "123456789012345"}})}), Abort);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find("221 a 234 (CPF_CNPJ_CLIENTE)"), std::string::npos) << ui.shown[0].text;
  // The key in brackets is SEQUENCIAL_TITULO_RECEBER, stored as 42.0 and shown without decimals.
  EXPECT_NE(ui.shown[0].text.find("Título: 000123-1 (chave 42)"), std::string::npos) << ui.shown[0].text;
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace cobranca::writers
