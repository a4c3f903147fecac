// Banco ABC Brasil writers (abc_brasil, abc_brasilv2) over an in-memory row
// set: the nosso-número sources by remittance bank and title's bank as a
// case table, the fine, carteira and currency fields, the drawer (5) and
// invoice (4) records with their numbering, and each writer's whole file
// against a golden file. abc_brasilv2.rem was checked position by position
// against the ABC header, detail (type 1), drawer (type 5), invoice (type 4)
// and trailer tables; abc_brasil.rem against the table of its differences.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "catalogue/registry.hpp"
#include "support/remittance_check.hpp"
#include "support/scripted_ui.hpp"
#include "writers/abc_brasil.hpp"
#include "writers/row.hpp"
#include "writers/writer.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using Cells = std::map<std::string, Value>;

Cells baseRow() {
  return {{"IDENTIFICACAO_EMPRESA_COBRANCA", "4412345"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"DATA_REMESSA", "050324"},
          {"CODIGO_BANCO_REMESSA", 246.0},
          {"CODIGO_BANCO", 246.0},
          {"TIPO_INSCRICAO_EMPRESA", "02"},
          {"INSCRICAO_EMPRESA", "12345678000199"},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"NOSSO_NUMERO", "1234567890123456"},
          {"NOSSO_NUMERO_BCOCORRESPONDENTE", Value()},
          {"CARTEIRA_IMPRESSAO", "1"},
          {"PORCENTAGEM_MULTA", 2.0},
          {"PORCENTAGEM_MULTA_4C", "0000000020000"},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "000123-1"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000123456"},
          {"ACEITE_COBRANCA", "N"},
          {"DATA_EMISSAO", "050324"},
          {"INSTRUCAO_1", "06"},
          {"INSTRUCAO_2", "00"},
          {"VALOR_MORA_DIARIA", "0000000000041"},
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
          {"IMPRIME_SACADOR_AVALISTA", 0.0},
          {"SACADOR_AVALISTA", "Fomento Mercantil Ltda"},
          {"LOGRADOURO_SACADOR", "Av. Paulista 1000"},
          {"BAIRRO_SACADOR", "Bela Vista"},
          {"CEP_SACADOR", "01310100"},
          {"CIDADE_SACADOR", "São Paulo"},
          {"ESTADO_SACADOR", "SP"},
          {"DIAS_PROTESTO", 5.0},
          {"MOEDA", 1.0},
          {"NOTA_SAIDA", Value()},
          {"VALOR_TOTAL_NOTA_FORMATADO", "0000000000000"},
          {"DATA_EMISSAO_NOTA", ""},
          {"CHAVE_ACESSO_NFE", ""},
          {"SEQUENCIAL_TITULO_RECEBER", 42.0},
          {"SEQUENCIAL_LINHA", "000002"},
          {"TOTAL_LINHAS", "000004"}};
}

// The row comes in by value, so the caller's copy stays as it was. A key the row lacks is inserted
// without complaint, so a misspelt column becomes an extra one and the intended cell keeps its old
// value.
Cells with(Cells c, const Cells& changes) {
  for (const auto& [k, v] : changes) c[k] = v;
  return c;
}

Dataset rowsOf(const std::vector<Cells>& rows) {
  Dataset ds;
  for (const auto& [name, v] : baseRow()) ds.addField(name);
  // Columns that the base row lacks are added before any row is built, so each values vector below
  // has its final width and indexOf finds every name.
  for (const auto& cells : rows)
    for (const auto& [name, v] : cells) ds.addField(name);
  for (const auto& cells : rows) {
    // Cells that a row does not set stay default values, which read as null.
    std::vector<Value> values(ds.fieldNames().size());
    for (const auto& [name, v] : cells) values[static_cast<std::size_t>(ds.indexOf(name))] = v;
    ds.appendRow(values);
  }
  return ds;
}

// Runs one rule on a single-row set and returns its text before the writer pads it to the field's
// width. That is why expected values can be shorter than their fields, or empty.
std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

TEST(AbcBrasilRules, NossoNumeroSources) {
  struct {
    double remessa, banco;
    const char* carteira;
    Value correspondente;
    const char* carteiraV2;  // 63-73 before padding
    const char* bancoV2;     // 74-86 before padding
    const char* carteiraV1;
    const char* bancoV1;
  } cases[] = {
      // A Bradesco title: its own nosso número, 13 characters, at 74-86.
      {246, 237, "1", Value(), "", "1234567890123", "", "1234567890123"},
      // Another correspondent keeps its own number.
      {246, 246, "1", Value("CORR77"), "", "CORR77", "CORR77", ""},
      // Without one: blanks in abc_brasilv2, zeros in abc_brasil.
      {246, 246, "1", Value(), "", "             ", "", ""},
      // Carteira 6: the nosso número also at 63-73.
      {246, 246, "6", Value("CORR77"), "12345678901", "CORR77", "12345678901", ""},
      {246, 237, "6", Value(), "12345678901", "1234567890123", "12345678901", "1234567890123"},
      // An account at Itaú: zeros at 63-73, the first 8 characters at 74-86.
      {341, 237, "6", Value("CORR77"), "", "12345678", "", "12345678"},
      {341, 246, "1", Value(), "", "12345678", "", "12345678"},
  };
  // The base nosso número is 1234567890123456, so the expected texts are its first 11, 13 or 8
  // characters. With carteira 6 and correspondent number CORR77, abc_brasilv2 sends both numbers,
  // while abc_brasil puts the 11 characters at 63-73 and CORR77 is not sent.
  for (const auto& c : cases) {
    const Cells row = {{"CODIGO_BANCO_REMESSA", c.remessa},
                       {"CODIGO_BANCO", c.banco},
                       {"CARTEIRA_IMPRESSAO", c.carteira},
                       {"NOSSO_NUMERO_BCOCORRESPONDENTE", c.correspondente}};
    // The bank codes are doubles, so a failure is labelled like "246.000000/237.000000/1".
    const std::string what = std::to_string(c.remessa) + "/" + std::to_string(c.banco) + "/" + c.carteira;
    EXPECT_EQ(apply(abc_rules::nossoNumeroCarteira, row), c.carteiraV2) << what;
    EXPECT_EQ(apply(abc_rules::nossoNumeroBanco, row), c.bancoV2) << what;
    EXPECT_EQ(apply(abc_rules::nossoNumeroCarteiraV1, row), c.carteiraV1) << what;
    EXPECT_EQ(apply(abc_rules::nossoNumeroBancoV1, row), c.bancoV1) << what;
  }
}

TEST(AbcBrasilRules, FineCarteiraBankAndCurrency) {
  // The 16 characters read as "2", the 13 digits of PORCENTAGEM_MULTA_4C (0000000020000) and "01".
  EXPECT_EQ(apply(abc_rules::multa, {}), "2000000002000001");
  // Only PORCENTAGEM_MULTA goes to zero here and the formatted column still holds 0000000020000,
  // so the numeric column decides whether there is a fine.
  EXPECT_EQ(apply(abc_rules::multa, {{"PORCENTAGEM_MULTA", 0.0}}), std::string(16, '0'));
  EXPECT_EQ(apply(abc_rules::multaV1, {}), "2000000002000001");
  // Without a fine the older rule gives no text where the newer one gives 16 zeros; the whole-file
  // test below sees this as blanks.
  EXPECT_EQ(apply(abc_rules::multaV1, {{"PORCENTAGEM_MULTA", 0.0}}), "");

  struct {
    double remessa, banco;
    const char* carteira;
    const char* carteira108;
    const char* banco140;
    const char* moeda;
  } cases[] = {
      {246, 246, "6", "6", "246", "1"},
      {246, 237, "1", "1", "237", "1"},
      {246, 33, "1", "1", "246", "1"},
      {341, 341, "6", "A", "341", "1"},
  };
  // For an account at 246, a title of bank 237 keeps its own code at 140-142, but one of bank 33
  // is sent as 246. Carteira 6 turns into "A" only in the row whose account is at 341.
  for (const auto& c : cases) {
    const Cells row = {{"CODIGO_BANCO_REMESSA", c.remessa}, {"CODIGO_BANCO", c.banco}, {"CARTEIRA_IMPRESSAO", c.carteira}};
    EXPECT_EQ(apply(abc_rules::carteira, row), c.carteira108) << c.remessa << "/" << c.carteira;
    EXPECT_EQ(apply(abc_rules::bancoCobrador, row), c.banco140) << c.remessa << "/" << c.banco;
    EXPECT_EQ(apply(abc_rules::moeda, row), c.moeda);
  }
  // The cases above leave MOEDA at 1, so they cannot tell a copied cell from a fixed code. With 9
  // in the cell the result is still "1".
  EXPECT_EQ(apply(abc_rules::moeda, {{"CODIGO_BANCO_REMESSA", 341.0}, {"MOEDA", 9.0}}), "1");
  // The guarantor's name is present in the base row, so the empty result comes from the flag being
  // zero.
  EXPECT_EQ(apply(abc_rules::sacadorAvalista, {}), "");
  EXPECT_EQ(apply(abc_rules::sacadorAvalista, {{"IMPRIME_SACADOR_AVALISTA", 1.0}}), "Fomento Mercantil Ltda");
}

// Gives each test its own folder and a context wired to this fixture's ui and rows, whose
// addresses the context keeps. A test may run writers several times: they write to the same path,
// and lines describes the last run that succeeded.
struct AbcRun : testing::Test {
  fs::path dir;
  test::ScriptedUi ui;
  WriterContext ctx;
  Dataset rows;
  std::vector<std::string> lines;
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array and
    // not a pointer to a literal.
    char t[] = "/tmp/cobranca-abc.XXXXXX";
    dir = ::mkdtemp(t);
    ctx.nome_arquivo = (dir / "REMESSA.REM").string();
    ctx.ui = &ui;
  }
  void TearDown() override { fs::remove_all(dir); }

  bool run(const std::string& writer, std::vector<Cells> r, int layout = 1) {
    rows = rowsOf(r);
    ctx.qryRemessaCNAB400 = &rows;
    ctx.rgLayout = layout;
    const auto* e = findExport("ex_gera_remessa_cobranca_" + writer);
    // An ASSERT macro returns void and cannot be used in a function returning bool, hence the
    // EXPECT followed by an explicit return.
    EXPECT_NE(e, nullptr) << writer;
    if (!e) return false;
    WriterContext* screen = &ctx;
    try {
      e->entry(&screen);
    } catch (const Abort&) {
      return false;
    }
    lines.clear();
    const auto faults = test::checkRemittance(bytes(), {{400}}, &lines);
    // The message is built only when the expectation fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << writer << ": " << faults.front();
    return true;
  }
  std::string bytes() const {
    std::ifstream in(ctx.nome_arquivo, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The line index counts from 0 but positions count from 1, both ends included: at(1, 74, 86)
  // takes 13 characters from offset 73 of the second record. A missing line throws, which fails
  // the test.
  std::string at(std::size_t line, int from, int to) const {
    return lines.at(line).substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
  }
};

// A Bradesco title with guarantor and a linked invoice, then a title of a
// correspondent in carteira 6 without fine, guarantor or invoice.
std::vector<Cells> goldenRows() {
  return {with(baseRow(), {{"CODIGO_BANCO", 237.0},
                           {"IMPRIME_SACADOR_AVALISTA", 1.0},
                           {"ACEITE_COBRANCA", "S"},
                           {"NOTA_SAIDA", 4711.0},
                           {"VALOR_TOTAL_NOTA_FORMATADO", "0000000123456"},
                           {"DATA_EMISSAO_NOTA", "01032024"},
                           {"CHAVE_ACESSO_NFE", "35240312345678000199550010000047111000047110"}}),
          with(baseRow(), {{"CARTEIRA_IMPRESSAO", "6"},
                           {"NOSSO_NUMERO_BCOCORRESPONDENTE", "998877"},
                           {"PORCENTAGEM_MULTA", 0.0},
                           {"PORCENTAGEM_MULTA_4C", "0000000000000"},
                           {"RAZAO_SOCIAL_CLIENTE", "Distribuidora de Alimentos Paraná do Norte Ltda ME"},
                           {"SEQUENCIAL_TITULO_RECEBER", 43.0},
                           {"SEQUENCIAL_LINHA", "000003"}})};
}

TEST_F(AbcRun, FilesMatchTheGoldenFiles) {
  for (const char* writer : {"abc_brasil", "abc_brasilv2"}) {
    ASSERT_TRUE(run(writer, goldenRows())) << writer;
    const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa" / (std::string(writer) + ".rem");
    // With the variable set, the golden file is replaced by the current output and the comparison
    // below can no longer detect a change, so the new file has to be checked by hand. The
    // temporary stream closes at the end of this statement, before the file is read back.
    if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << bytes();
    std::ifstream g(golden, std::ios::binary);
    ASSERT_TRUE(g) << golden;
    std::stringstream s;
    s << g.rdbuf();
    EXPECT_EQ(bytes(), s.str()) << writer;
  }
}

TEST_F(AbcRun, DrawerAndInvoiceRecordsNumberedInTurn) {
  ASSERT_TRUE(run("abc_brasilv2", goldenRows()));
  ASSERT_EQ(lines.size(), 6u);
  std::string types;
  for (const auto& l : lines) types += l[0];
  // Header, first title with drawer and invoice, second title alone, trailer. The second title's
  // detail is thus record 5 although its SEQUENCIAL_LINHA says 000003, because this writer counts
  // the records itself.
  EXPECT_EQ(types, "015419");
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(at(i, 395, 400), "00000" + std::to_string(i + 1));
  EXPECT_EQ(at(1, 74, 86), "1234567890123");
  EXPECT_EQ(at(1, 140, 142), "237");
  EXPECT_EQ(at(1, 90, 105), "2000000002000001");
  EXPECT_EQ(at(2, 138, 177), "AV. PAULISTA 1000                       ");
  // NOTA_SAIDA is the number 4711.0 and must appear without decimals, padded with blanks to 15.
  EXPECT_EQ(at(3, 2, 16), "4711           ");
  EXPECT_EQ(at(3, 38, 81), "35240312345678000199550010000047111000047110");
  EXPECT_EQ(at(4, 63, 73), "12345678901");
  // The six digits 998877 are filled with zeros on the left to 13.
  EXPECT_EQ(at(4, 74, 86), "0000000998877");
  EXPECT_EQ(at(4, 90, 105), std::string(16, '0'));

  // abc_brasil: one record a row, numbered by the row set.
  ASSERT_TRUE(run("abc_brasil", goldenRows()));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(at(1, 157, 160), "0000");
  // Blank for 18 positions, where abc_brasilv2 puts 16 zeros for the same title.
  EXPECT_EQ(at(2, 90, 107), std::string(18, ' '));
  EXPECT_EQ(at(2, 140, 142), "246");
}

TEST_F(AbcRun, AccountAtItauSendsTheAbcLayout) {
  ASSERT_TRUE(run("abc_brasilv2", {with(baseRow(), {{"CODIGO_BANCO_REMESSA", 341.0}, {"CARTEIRA_IMPRESSAO", "6"}})}));
  EXPECT_EQ(at(1, 63, 73), std::string(11, '0'));
  // The first 8 characters of the nosso número, filled with zeros on the left to 13.
  EXPECT_EQ(at(1, 74, 86), "0000012345678");
  EXPECT_EQ(at(1, 108, 108), "A");
  EXPECT_EQ(at(1, 394, 394), "1");
  // Two invoices of one title come as two rows, each with its own record 4.
  ASSERT_TRUE(run("abc_brasilv2", {with(baseRow(), {{"NOTA_SAIDA", 10.0}}),
                                   with(baseRow(), {{"NOTA_SAIDA", 11.0}, {"SEQUENCIAL_LINHA", "000003"}})}));
  // Header, two details each followed by its invoice, and trailer. There is no type 5 record
  // because the base row's guarantor flag is zero.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(at(2, 1, 3), "410");
  EXPECT_EQ(at(4, 1, 3), "411");
}

TEST_F(AbcRun, RefusesOtherLayouts) {
  for (const char* writer : {"abc_brasil", "abc_brasilv2"}) {
    // The screen is shared by both passes of the loop. Without clearing it, the second writer
    // would find four messages instead of the two counted below.
    ui.shown.clear();
    EXPECT_FALSE(run(writer, {baseRow()}, 0));
    EXPECT_FALSE(run(writer, {baseRow()}, 2));
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text, "Layout \"CNAB240\" não disponível para o Banco ABC Brasil.");
    EXPECT_EQ(ui.shown[1].text, "Layout não disponível para o Banco ABC Brasil.");
    // A refusal has to come before the output file is created, or an empty REMESSA.REM would
    // remain.
    EXPECT_TRUE(fs::is_empty(dir));
  }
}

}  // namespace
}  // namespace cobranca::writers
