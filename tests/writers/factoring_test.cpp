// Factoring writers (kobold, zfac, trend_bank) over an in-memory row set:
// the rules as case tables, and each writer's whole file against a golden
// file that was checked position by position against the factoring layout
// (header, detail and trailer tables; zfac's and trend_bank's differences).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/bradesco_family.hpp"
#include "writers/factoring.hpp"
#include "writers/row.hpp"
#include "writers/writer.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::Cells;
using test::with;

// A complete title that the tests vary cell by cell. Dates and amounts are already text in file
// form: 0000000123456 is 1234.56 in cents. SEQUENCIAL_LINHA and TOTAL_LINHAS describe the first of
// two titles between a header and a trailer, so a test that adds a title must renumber it.
Cells baseRow() {
  return {{"CODIGO_EMPRESA_BANCO", "4412345"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"DATA_REMESSA", "050324"},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"NOSSO_NUMERO", "12345678"},
          {"PREFIXO_AGENCIA", "0057"},
          {"CONTA_CORRENTE", "12345"},
          {"CODIGO_CARTEIRA", "109"},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "000123-1"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000123456"},
          {"VALOR_ABERTO", "0000000100000"},
          {"ESPECIE_BOLETO", "DM"},
          {"DATA_EMISSAO", "050324"},
          {"DATA_DESCONTO", "000000"},
          {"VALOR_DESCONTO", "0000000000100"},
          {"VALOR_ABATIMENTO", "0000000000200"},
          {"NOTA_FISCAL", "123"},
          {"FONE_CLIENTE", "551932324545"},
          {"CPF_CNPJ_CLIENTE", "98765432000155"},
          {"RAZAO_SOCIAL_CLIENTE", "Comércio São João"},
          {"ENDERECO_CLIENTE", "Rua das Acácias 100"},
          {"BAIRRO_CLIENTE", "Centro"},
          {"CEP_CLIENTE", "12245000"},
          {"CIDADE_CLIENTE", "São José dos Campos"},
          {"UF_CLIENTE", "sp"},
          {"NUMERO_TITULO_BANCO", "12345678"},
          {"SEQUENCIAL_TITULO_RECEBER", 42.0},
          {"SEQUENCIAL_LINHA", "000002"},
          {"TOTAL_LINHAS", "000004"}};
}

Dataset rowsOf(const std::vector<Cells>& rows) { return test::rowsOf(baseRow(), rows); }

// Calls a rule directly on a single changed row, without a field around it. The results are
// therefore the rule's own text, before any padding or width check.
std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

TEST(FactoringRules, NossoNumeroSequenceAndPhone) {
  // Modulo 10 over agency 0057, account 12345, carteira 109 and the number:
  // 0057 12345 109 12345678 gives 0 (computed by hand: weights 2,1 from the
  // right, products above 9 summed digit by digit, 10 minus the remainder).
  struct {
    // The weighted digits add up to 80, so the remainder is 0, and 10 - 0 must be written as the
    // single digit 0, not as 10. A number of "." or "0" comes back unchanged, with no check digit
    // appended.
    const char* nosso;
    const char* text;
  } kobold[] = {{"12345678", "123456780"}, {".", "."}, {"0", "0"}};
  for (const auto& c : kobold)
    EXPECT_EQ(apply(factoring_rules::nossoNumeroKobold, {{"NOSSO_NUMERO", c.nosso}}), c.text) << c.nosso;

  // Leading zeros are dropped so that a six-digit line number can fit five positions. Six
  // significant digits are returned whole, not cut to a wrong number.
  EXPECT_EQ(apply(factoring_rules::sequenciaCinco, {{"SEQUENCIAL_LINHA", "000004"}}), "4");
  EXPECT_EQ(apply(factoring_rules::sequenciaCinco, {{"SEQUENCIAL_LINHA", "123456"}}), "123456")
      << "too long for five positions: the engine refuses it";

  // The last ten digits are kept, so the leading 55 of a twelve-digit number goes. A number of ten
  // digits or fewer is returned as it is, without padding.
  struct {
    const char* fone;
    const char* text;
  } phones[] = {{"1932324545", "1932324545"}, {"551932324545", "1932324545"}, {"32324545", "32324545"}};
  for (const auto& c : phones) EXPECT_EQ(apply(factoring_rules::foneFinal, {{"FONE_CLIENTE", c.fone}}), c.text);

  // Blanks, "." and "0" all count as no number and give twelve zeros. A real number is trimmed and
  // put in capitals, but not padded here.
  struct {
    const char* nosso;
    const char* text;
  } trend[] = {{"   ", "000000000000"}, {".", "000000000000"}, {"0", "000000000000"}, {" ab12 ", "AB12"}};
  for (const auto& c : trend)
    EXPECT_EQ(apply(bradesco_rules::nossoNumero, {{"NOSSO_NUMERO", c.nosso}}), c.text) << c.nosso;
}

struct FactoringRun : testing::TestWithParam<const char*> {
  test::WriterRun w;
  // The layout defaults to 1, the choice these writers accept; the refusal test passes 0 and 2
  // instead.
  bool run(const std::string& writer, std::vector<Cells> r, int layout = 1) {
    return w.run(writer, rowsOf(r), layout);
  }
};

// Two titles: an entry with a phone longer than ten digits, and a write-off
// whose nosso número is "." and whose names are longer than their fields.
TEST_P(FactoringRun, FileMatchesTheGoldenFile) {
  const std::string writer = GetParam();
  ASSERT_TRUE(run(writer, {baseRow(), with(baseRow(), {{"CODIGO_INSTRUCAO_COBRANCA", "02"},
                                                       {"NOSSO_NUMERO", "."},
                                                       {"FONE_CLIENTE", "32324545"},
                                                       {"RAZAO_SOCIAL_CLIENTE",
                                                        "Distribuidora de Alimentos Paraná do Norte Ltda ME"},
                                                       {"NUMERO_TITULO", "000124-12345"},
                                                       {"SEQUENCIAL_LINHA", "000003"}})}));
  const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa" / (writer + ".rem");
  // With the variable set, this run's bytes replace the golden file before it is read back, so the
  // comparison below matches by construction; check the new file by hand, then run again without
  // the variable. The temporary stream closes at the end of the statement, so the read sees the
  // complete file.
  if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << w.bytes();
  std::ifstream g(golden, std::ios::binary);
  ASSERT_TRUE(g) << golden;
  std::stringstream s;
  s << g.rdbuf();
  EXPECT_EQ(w.bytes(), s.str());
  // Header, two titles and trailer; each record must also pass the check at 400 positions.
  EXPECT_EQ(w.ctx.registros, 4);
  const auto faults = test::checkRemittance(w.bytes(), {{400}});
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_P(FactoringRun, RefusesOtherLayoutsNamingTheInstitution) {
  const std::string writer = GetParam();
  // The article is part of each name because the message places it straight after "para", and it
  // differs between factoring firms and the bank.
  const std::map<std::string, std::string> names = {
      {"kobold", "a Factoring Kobold"}, {"zfac", "a Factoring ZFAC"}, {"trend_bank", "o Banco TrendBank"}};
  EXPECT_FALSE(run(writer, {baseRow()}, 0));
  EXPECT_EQ(w.message(), "Layout \"CNAB240\" não disponível para " + names.at(writer) + ".");
  // Choice 0 is refused by its name, CNAB240, while 2 gets the general message. The folder is
  // checked after both, so neither refusal may leave a file.
  EXPECT_FALSE(run(writer, {baseRow()}, 2));
  EXPECT_EQ(w.message(), "Layout não disponível para " + names.at(writer) + ".");
  EXPECT_TRUE(w.folderEmpty());
}

// A writer added here also needs an entry in the names map, where at() throws for an unknown key,
// and a golden file called after it with the .rem extension.
INSTANTIATE_TEST_SUITE_P(Writers, FactoringRun, testing::Values("kobold", "zfac", "trend_bank"));

}  // namespace
}  // namespace cobranca::writers
