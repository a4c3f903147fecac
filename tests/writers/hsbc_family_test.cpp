// HSBC, Citibank, Unibanco and BIC writers over an in-memory row set: the
// branching fields as a table of cases read from the written records, the
// BIC interest rule, what a value too long for its field does, and each
// writer's whole file against a golden file.
//
// The golden files were checked position by position: hsbc.rem against the
// HSBC header, detail (type 1) and trailer tables; citibank.rem against the
// Citibank header, detail and trailer tables; unibanco.rem against the
// Unibanco header, detail and trailer (zeros) tables; bic.rem against the
// BIC header, detail (type 1), complementary record (type 2) and trailer
// tables, with the records numbered by the writer counter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/hsbc_family.hpp"
#include "writers/row.hpp"
#include "writers/writer.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::at;
using test::Cells;
using test::with;

Cells baseRow() {
  return {{"IDENTIFICACAO_EMPRESA_COBRANCA", "3041827501"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"DATA_REMESSA", "050324"},
          {"NUMERO_REMESSA", 17.0},
          {"PREFIXO_AGENCIA", "0458"},
          {"CONTA_CORRENTE", "45821"},
          {"DIGITO_CONTA_CORRENTE", "37"},
          {"TIPO_INSCRICAO_EMPRESA", "02"},
          {"INSCRICAO_EMPRESA", "12345678000199"},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"NOSSO_NUMERO", "12345678"},
          {"CARTEIRA_IMPRESSAO", "09"},
          {"TIPO_COBRANCA", 1.0},
          {"IMPRIME_BOLETO", 1.0},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "000123-1"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000123456"},
          {"ESPECIE_BOLETO", "DM"},
          {"ACEITE_COBRANCA", "S"},
          {"DATA_EMISSAO", "050324"},
          {"INSTRUCAO_1", "06"},
          {"INSTRUCAO_2", "00"},
          {"VALOR_MORA_DIARIA", "0000000000041"},
          {"VALOR_MULTA", 0.0},
          {"PORCENTAGEM_MULTA", 2.0},
          {"PORCENTAGEM_MULTA_CHAR", "0000000000200"},
          {"DATA_DESCONTO", "000000"},
          {"VALOR_DESCONTO", "0000000000100"},
          {"VALOR_ABATIMENTO", "0000000000200"},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"CPF_CNPJ_CLIENTE", "98765432000155"},
          {"RAZAO_SOCIAL_CLIENTE", "Comércio São João"},
          {"ENDERECO_CLIENTE", "Rua das Acácias 100"},
          {"BAIRRO_CLIENTE", "Jardim América"},
          {"CEP_CLIENTE", "12245000"},
          {"CIDADE_CLIENTE", "São José dos Campos"},
          {"UF_CLIENTE", "sp"},
          {"OBSERVACAO", "Pedido 45188 - entrega em duas etapas"},
          {"IMPRIME_SACADOR_AVALISTA", 1.0},
          {"SACADOR_AVALISTA", "Vale Verde Participações S.A."},
          {"DIAS_PROTESTO", 5.0},
          {"MOEDA", 0.0},
          {"SEQUENCIAL_TITULO_RECEBER", 42.0},
          {"SEQUENCIAL_LINHA", "000002"},
          {"TOTAL_LINHAS", "000004"}};
}

// A write-off whose names are longer than their fields, without guarantor,
// protest days or kind, printed by the bank, with a fine amount.
Cells secondRow() {
  return with(baseRow(), {{"CODIGO_INSTRUCAO_COBRANCA", "02"},
                          {"NOSSO_NUMERO", "87654321"},
                          {"NUMERO_TITULO", "000124-12345"},
                          {"ESPECIE_BOLETO", Value()},
                          {"ACEITE_COBRANCA", "n"},
                          {"IMPRIME_BOLETO", 0.0},
                          {"IMPRIME_SACADOR_AVALISTA", 0.0},
                          {"TIPO_INSCRICAO_CLIENTE", "01"},
                          {"CPF_CNPJ_CLIENTE", "52998224725"},
                          {"RAZAO_SOCIAL_CLIENTE", "Distribuidora de Alimentos Paraná do Norte Ltda ME"},
                          {"ENDERECO_CLIENTE", "Avenida Presidente Juscelino Kubitschek de Oliveira 4500"},
                          {"VALOR_MULTA", 45.0},
                          {"PORCENTAGEM_MULTA", 0.0},
                          {"DIAS_PROTESTO", 0.0},
                          {"SEQUENCIAL_LINHA", "000003"}});
}

Dataset rowsOf(const std::vector<Cells>& rows) { return test::rowsOf(baseRow(), rows); }

std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

struct HsbcFamilyRun : testing::TestWithParam<const char*> {
  test::WriterRun w;
  bool run(const std::string& writer, std::vector<Cells> r, int layout = 1) { return w.run(writer, rowsOf(r), layout); }
};

TEST(HsbcFamilyRules, BicInterestIsAThirtiethOfTheFine) {
  struct {
    double multa;
    const char* mora;
    const char* text;
  } cases[] = {
      {45.0, "0000000000041", "150"},    // 1.50 a day, whatever the row's daily interest
      {100.0, "0000000000041", "333"},   // 3.333... rounded to the cent
      {0.20, "0000000000041", "001"},    // 0.00666... rounds up to one cent
      {0.0, "0000000000041", "0000000000041"},  // no fine: the daily interest as the row has it
      {-5.0, "0000000000007", "0000000000007"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(apply(bic_rules::juros, {{"VALOR_MULTA", c.multa}, {"VALOR_MORA_DIARIA", c.mora}}), c.text) << c.multa;
}

// The fields that branch, read from the detail record each writer writes
// for one title (the header is record 0, the detail record 1).
TEST(HsbcFamilyFields, BranchesAsTheBanksRead) {
  struct {
    const char* writer;
    Cells changes;
    int from, width;
    std::string text;
  } cases[] = {
      // HSBC: client inscription type 1 or 2 as it is, any other "99".
      {"hsbc", {{"TIPO_INSCRICAO_CLIENTE", "01"}}, 219, 2, "01"},
      {"hsbc", {{"TIPO_INSCRICAO_CLIENTE", "03"}}, 219, 2, "99"},
      {"hsbc", {{"TIPO_INSCRICAO_CLIENTE", ""}}, 219, 2, "99"},
      // HSBC leaves the protest days blank when there are none; the others write zeros.
      {"hsbc", {{"DIAS_PROTESTO", 0.0}}, 392, 2, "  "},
      {"hsbc", {{"DIAS_PROTESTO", 5.0}}, 392, 2, "05"},
      {"citibank", {{"DIAS_PROTESTO", 0.0}}, 159, 2, "00"},
      {"unibanco", {{"DIAS_PROTESTO", 0.0}}, 392, 2, "00"},
      // HSBC: the guarantor only when the account sends one.
      {"hsbc", {{"IMPRIME_SACADOR_AVALISTA", 0.0}}, 352, 39, std::string(39, ' ')},
      {"hsbc", {}, 352, 10, "VALE VERDE"},
      // HSBC and BIC accept only "S"; Unibanco reads the first letter in any case.
      {"hsbc", {{"ACEITE_COBRANCA", "s"}}, 150, 1, "N"},
      {"unibanco", {{"ACEITE_COBRANCA", "s"}}, 150, 1, "A"},
      {"unibanco", {{"ACEITE_COBRANCA", "Sim"}}, 150, 1, "A"},
      {"unibanco", {{"ACEITE_COBRANCA", ""}}, 150, 1, "N"},
      {"bic", {{"ACEITE_COBRANCA", "N"}}, 150, 1, "N"},
      // Citibank: "02" for a duplicata mercantil only.
      {"citibank", {{"ESPECIE_BOLETO", "DM"}}, 63, 2, "02"},
      {"citibank", {{"ESPECIE_BOLETO", "DMI"}}, 63, 2, "00"},
      {"citibank", {{"ESPECIE_BOLETO", "NP"}}, 63, 2, "00"},
      {"citibank", {{"IMPRIME_BOLETO", 1.0}}, 148, 2, "07"},
      {"citibank", {{"IMPRIME_BOLETO", 0.0}}, 148, 2, "01"},
      // Unibanco: the remark only on boletos the bank prints for the company.
      {"unibanco", {{"IMPRIME_BOLETO", 1.0}}, 74, 30, "Pedido 45188 - entrega em duas"},
      {"unibanco", {{"IMPRIME_BOLETO", 0.0}}, 74, 30, std::string(30, ' ')},
      // BIC: the bank's agency code for carteira 09 printed boletos.
      {"bic", {{"IMPRIME_BOLETO", 1.0}, {"CARTEIRA_IMPRESSAO", "09"}}, 143, 5, "00900"},
      {"bic", {{"IMPRIME_BOLETO", 0.0}, {"CARTEIRA_IMPRESSAO", "09"}}, 143, 5, "00000"},
      {"bic", {{"IMPRIME_BOLETO", 1.0}, {"CARTEIRA_IMPRESSAO", "1"}}, 143, 5, "00000"},
      // BIC: the kind, "01" when the title has none.
      {"bic", {{"ESPECIE_BOLETO", Value()}}, 148, 2, "01"},
      {"bic", {{"ESPECIE_BOLETO", ""}}, 148, 2, "01"},
      {"bic", {{"ESPECIE_BOLETO", "DMI"}}, 148, 2, "DM"},
      // BIC: fine code, date and percentage, or "3" and zeros.
      {"bic", {{"PORCENTAGEM_MULTA", 2.0}}, 353, 20, "21004240000000000200"},
      {"bic", {{"PORCENTAGEM_MULTA", 0.0}}, 353, 20, "30000000000000000000"},
      {"bic", {{"VALOR_MULTA", 45.0}, {"PORCENTAGEM_MULTA", 0.0}}, 161, 13, "0000000000150"},
  };
  for (const auto& c : cases) {
    test::WriterRun w;
    SCOPED_TRACE(std::string(c.writer) + " at " + std::to_string(c.from));
    ASSERT_TRUE(w.run(c.writer, rowsOf({with(baseRow(), c.changes)}))) << w.message();
    EXPECT_EQ(at(w.lines().at(1), c.from, c.width), c.text);
  }
}

// Text longer than its field is cut; a number is refused naming the title,
// and nothing is left in the folder.
TEST(HsbcFamilyFields, TextIsCutAndLongNumbersAreRefused) {
  test::WriterRun w;
  ASSERT_TRUE(w.run("hsbc", rowsOf({with(baseRow(), {{"INSCRICAO_EMPRESA", "12.345.678/0001-99"}})})));
  EXPECT_EQ(at(w.lines().at(1), 4, 14), "12.345.678/000");

  struct {
    const char* writer;
    const char* column;
    const char* value;
  } cases[] = {
      {"hsbc", "CPF_CNPJ_CLIENTE", "123456789012345"},
      {"hsbc", "ESPECIE_BOLETO", "DMI"},
      {"citibank", "TIPO_COBRANCA", "12"},
      {"unibanco", "CEP_CLIENTE", "122450001"},
      {"bic", "INSCRICAO_EMPRESA", "1234567890123456"},
      {"bic", "IDENTIFICACAO_EMPRESA_COBRANCA", "30418275019"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.writer) + " " + c.column);
    test::WriterRun r;
    EXPECT_FALSE(r.run(c.writer, rowsOf({baseRow(), with(secondRow(), {{c.column, c.value}})})));
    EXPECT_NE(r.message().find("Título: 000124-12345"), std::string::npos) << r.message();
    EXPECT_NE(r.message().find(c.value), std::string::npos) << r.message();
    EXPECT_TRUE(r.folderEmpty());
  }
}

// A BIC file of n titles: header, detail and record 2 for each, trailer,
// numbered 1 to 2n + 2.
TEST(HsbcFamilyFields, BicWritesARecordTwoAfterEveryDetail) {
  test::WriterRun w;
  ASSERT_TRUE(w.run("bic", rowsOf({baseRow(), secondRow(), baseRow()})));
  const auto lines = w.lines();
  ASSERT_EQ(lines.size(), 8u);
  std::string types;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    types += lines[i].front();
    const std::string n = std::to_string(i + 1);
    EXPECT_EQ(at(lines[i], 395, 6), std::string(6 - n.size(), '0') + n);
  }
  EXPECT_EQ(types, "01212129");
  EXPECT_EQ(w.ctx.registros, 8);
}

// Two titles: an entry with a guarantor, a fine percentage and protest
// days, and a write-off whose names are longer than their fields.
TEST_P(HsbcFamilyRun, FileMatchesTheGoldenFile) {
  const std::string writer = GetParam();
  ASSERT_TRUE(run(writer, {baseRow(), secondRow()})) << w.message();
  const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa" / (writer + ".rem");
  if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << w.bytes();
  std::ifstream g(golden, std::ios::binary);
  ASSERT_TRUE(g) << golden;
  std::stringstream s;
  s << g.rdbuf();
  EXPECT_EQ(w.bytes(), s.str());
  const auto faults = test::checkRemittance(w.bytes(), {{400}});
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_P(HsbcFamilyRun, RefusesOtherLayoutsNamingTheBank) {
  const std::string writer = GetParam();
  const std::map<std::string, std::string> names = {{"hsbc", "o Banco HSBC"},
                                                    {"citibank", "o Banco CitiBank"},
                                                    {"unibanco", "o Banco Unibanco"},
                                                    {"bic", "o Banco BIC"}};
  EXPECT_FALSE(run(writer, {baseRow()}, 0));
  EXPECT_EQ(w.message(), "Layout \"CNAB240\" não disponível para " + names.at(writer) + ".");
  EXPECT_FALSE(run(writer, {baseRow()}, 2));
  EXPECT_EQ(w.message(), "Layout não disponível para " + names.at(writer) + ".");
  EXPECT_TRUE(w.folderEmpty());
}

INSTANTIATE_TEST_SUITE_P(Writers, HsbcFamilyRun, testing::Values("hsbc", "citibank", "unibanco", "bic"));

}  // namespace
}  // namespace cobranca::writers
