// Banco Sofisa writer (sofisa) over an in-memory row set: its rules as case
// tables, and its files (CNAB 400 and CNAB 444) against golden files checked
// position by position against the bank's layout: the header (positions
// 1-400), every line of the detail table (1-400, and 401-444 with the NF-e
// key) and the trailer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/row.hpp"
#include "writers/sofisa.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::Cells;
using test::with;

// One title serves as the starting point for single rules, for complete files in both layouts and
// for refusals. apply() changes some of its cells and calls one rule, while twoTitles() builds the
// pair of rows that the 400 and 444 position tests both send through the writer before
// expectGolden() compares the bytes. Columns that a rule chooses between hold different values,
// such as "02" and "04" for the inscription types, so the result shows which one was read. The
// line number and total are cells too, already set for a file of header, two details and trailer.
Cells baseRow() {
  return {{"IDENTIFICACAO_EMPRESA_COBRANCA", "00063700012345"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"DATA_REMESSA", "050324"},
          {"IMPRIME_SACADOR_AVALISTA", 0.0},
          {"TIPO_INSCRICAO_EMPRESA", "02"},
          {"TIPO_INSCRICAO_SACADOR", "04"},
          {"INSCRICAO_EMPRESA", "12345678000199"},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"NOSSO_NUMERO_BCOCORRESPONDENTE", "1234567"},
          {"NOSSO_NUMERO", "9876543"},
          {"NUMERO_TITULO_BANCO", "55501"},
          {"CARTEIRA_IMPRESSAO", "121"},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "000123-1"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000123456"},
          {"CODIGO_BANCO", 637.0},
          {"ESPECIE_BOLETO", "DM"},
          {"ACEITE_COBRANCA", "S"},
          {"DATA_EMISSAO", "050324"},
          {"INSTRUCAO_1", "06"},
          {"INSTRUCAO_2", "00"},
          {"VALOR_MORA_DIARIA", "0000000000041"},
          {"DATA_DESCONTO", "000000"},
          {"VALOR_DESCONTO", "0000000000100"},
          {"VALOR_ABATIMENTO", "0000000000200"},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"CPF_CNPJ_CLIENTE", "98765432000155"},
          {"RAZAO_SOCIAL_CLIENTE", "Comércio São João"},
          {"ENDERECO_CLIENTE", "Rua das Acácias, 100 - ap. 2"},
          {"BAIRRO_CLIENTE", "Jd. América"},
          {"CEP_CLIENTE", "12245000"},
          {"CIDADE_CLIENTE", "São José dos Campos"},
          {"UF_CLIENTE", "sp"},
          {"SACADOR_AVALISTA", "Fomento & Cia. Ltda"},
          {"DIAS_PROTESTO", "05"},
          {"MOEDA", 0.0},
          {"LAYOUT_REMESSA", 1.0},
          {"CHAVE_ACESSO_NFE", "35240312345678000199550010000001231000001234"},
          {"SEQUENCIAL_LINHA", "000002"},
          {"TOTAL_LINHAS", "000004"}};
}

// Returns what the rule gives for one changed row, with no writer or record around it.
std::string apply(Rule r, const Cells& changes) {
  Dataset ds = test::rowsOf(baseRow(), {with(baseRow(), changes)});
  return r(Row(ds, 0));
}

TEST(SofisaRules, RegistrationNossoNumeroAndFilter) {
  using namespace sofisa_rules;
  // The guarantor's type is taken at exactly 1; a flag of 2 behaves like 0 and keeps the
  // company's.
  struct {
    double sacador;
    const char* tipo;
  } inscricao[] = {{0, "02"}, {1, "04"}, {2, "02"}};
  for (const auto& c : inscricao)
    EXPECT_EQ(apply(tipoInscricao, {{"IMPRIME_SACADOR_AVALISTA", c.sacador}}), c.tipo) << c.sacador;

  // "341" alone sends the bank's title number; anything else the nosso número.
  struct {
    const char* nosso;
    const char* text;
  } nossos[] = {{"9876543", "9876543"}, {"341", "55501"}, {" 341 ", "55501"}, {"3410", "3410"}, {"", ""}};
  // The comparison ignores blanks around the number but needs the whole of it, so " 341 " switches
  // to the title number and "3410" does not. An empty number stays empty.
  for (const auto& c : nossos) EXPECT_EQ(apply(nossoNumero, {{"NOSSO_NUMERO", c.nosso}}), c.text) << c.nosso;

  // Accented letters lose their accent, and what cannot be kept becomes one blank per character,
  // not per byte. A comma followed by a space therefore leaves two blanks, and "Łódź 中文" keeps its
  // seven positions with only "od" readable.
  struct {
    const char* in;
    const char* out;
  } textos[] = {{"Rua São João, 12-A", "Rua Sao Joao  12 A"},
                {"Av. Brasil nº 5", "Av  Brasil no 5"},
                {"Łódź 中文", " od    "},
                {"", ""}};
  for (const auto& c : textos) EXPECT_EQ(filtrado(c.in), c.out) << c.in;

  EXPECT_EQ(apply(sacadorFiltrado, {}), "");
  // The filter does not close up gaps: " & " becomes three blanks and ". " two.
  EXPECT_EQ(apply(sacadorFiltrado, {{"IMPRIME_SACADOR_AVALISTA", 1.0}}), "Fomento   Cia  Ltda");
}

// ASSERT_TRUE leaves only this helper when the golden file cannot be opened; the calling test
// carries on with its own checks.
void expectGolden(const test::WriterRun& w, const std::string& name) {
  const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa" / (name + ".rem");
  // Setting the variable replaces the golden file with this run's bytes, and the read below then
  // gets those same bytes. Binary mode on both sides keeps line ends and single-byte characters
  // unchanged.
  if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << w.bytes();
  std::ifstream g(golden, std::ios::binary);
  ASSERT_TRUE(g) << golden;
  std::stringstream s;
  s << g.rdbuf();
  EXPECT_EQ(w.bytes(), s.str());
}

// Two titles: an entry, and a write-off of a title sent with a guarantor
// whose nosso número is "341" and whose names are longer than their fields.
std::vector<Cells> twoTitles() {
  // The second row needs its own SEQUENCIAL_LINHA, because the base row's "000002" belongs to the
  // first detail. The empty Value() leaves the title without a correspondent's number.
  return {baseRow(), with(baseRow(), {{"CODIGO_INSTRUCAO_COBRANCA", "02"},
                                      {"IMPRIME_SACADOR_AVALISTA", 1.0},
                                      {"NOSSO_NUMERO", "341"},
                                      {"NOSSO_NUMERO_BCOCORRESPONDENTE", Value()},
                                      {"RAZAO_SOCIAL_CLIENTE", "Distribuidora de Alimentos Paraná do Norte Ltda ME"},
                                      {"ENDERECO_CLIENTE", "Avenida Governador Pedro de Toledo, 1500 - Bloco C"},
                                      {"NUMERO_TITULO", "000124-12345"},
                                      {"SEQUENCIAL_LINHA", "000003"}})};
}

TEST(SofisaWriter, Cnab400FileMatchesTheGoldenFile) {
  test::WriterRun w;
  ASSERT_TRUE(w.run("sofisa", test::rowsOf(baseRow(), twoTitles()))) << w.message();
  expectGolden(w, "sofisa");
  // Header, two details and trailer are all counted.
  EXPECT_EQ(w.ctx.registros, 4);
  const auto faults = test::checkRemittance(w.bytes(), {{400}});
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(SofisaWriter, Cnab444DetailsCarryTheInvoiceKey) {
  test::WriterRun w;
  auto rows = twoTitles();
  // The layout is given twice, in each row's LAYOUT_REMESSA and as the last argument of run(), and
  // the two have to agree: 1.0 in the base row for CNAB 400, 2 here.
  for (auto& r : rows) r["LAYOUT_REMESSA"] = 2.0;
  ASSERT_TRUE(w.run("sofisa", test::rowsOf(baseRow(), rows), 2)) << w.message();
  expectGolden(w, "sofisa444");
  const auto lines = w.lines();
  // Stops the test before lines[1] is read if the file came out short.
  ASSERT_EQ(lines.size(), 4u);
  // The key's 44 digits fill positions 401 to 444. The line number stays at 395 to 400, so the
  // longer detail only adds to the end.
  EXPECT_EQ(test::at(lines[1], 401, 44), "35240312345678000199550010000001231000001234");
  EXPECT_EQ(test::at(lines[1], 395, 6), "000002");
  // Both lengths are passed because the details alone grow to 444.
  const auto faults = test::checkRemittance(w.bytes(), {{400, 444}});
  EXPECT_TRUE(faults.empty()) << faults.front();
}

// Layout 2 is valid for this writer, so 3 serves as the unknown one. Both refusals share a run
// object, and its folder must still be empty after them.
TEST(SofisaWriter, RefusesCnab240AndUnknownLayouts) {
  test::WriterRun w;
  EXPECT_FALSE(w.run("sofisa", test::rowsOf(baseRow(), {baseRow()}), 0));
  EXPECT_EQ(w.message(), "Layout \"CNAB240\" não disponível para o Banco Sofisa.");
  EXPECT_FALSE(w.run("sofisa", test::rowsOf(baseRow(), {baseRow()}), 3));
  EXPECT_EQ(w.message(), "Layout não disponível para o Banco Sofisa.");
  EXPECT_TRUE(w.folderEmpty());
}

}  // namespace
}  // namespace cobranca::writers
