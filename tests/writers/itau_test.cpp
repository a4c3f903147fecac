// Itaú writers (itau_jan00, ubspactual, itau) over an in-memory row set:
// the branching rules as case tables, the CNAB 444 records and each
// writer's file against a golden file. itau_jan00.rem was checked position
// by position against the Itaú header, detail (type 1) and trailer tables
// of index 1; itau_jan00_444.rem against the index 2 table (header 47-76
// and 101-444, detail 395-444, trailer); ubspactual.rem against the
// ubspactual differences table (header 10-26, detail 63-70, 111-120 and
// 206-218).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/itau.hpp"
#include "writers/row.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::at;
using test::Cells;
using test::with;

// A complete row for one title, so a test states only the cells it changes. Most cells are texts
// already in file form, such as the amount of 100,00 as thirteen digits of cents; the remittance
// number, the flags and the counts stay numeric.
Cells baseRow() {
  return {{"IDENTIFICACAO_EMPRESA_COBRANCA", "679927267100"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"NOME_EMPRESA_MAE", ""},
          {"DATA_REMESSA", "050324"},
          {"NUMERO_REMESSA", 17.0},
          {"INSCRICAO_EMPRESA", "12345678000199"},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"NOSSO_NUMERO", "12345678"},
          {"CARTEIRA_IMPRESSAO", "109"},
          {"TIPO_CARTEIRA", "I"},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "000123-1"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000010000"},
          {"ESPECIE_BOLETO", "DM"},
          {"ACEITE_COBRANCA", "S"},
          {"DATA_EMISSAO", "050324"},
          {"INSTRUCAO_1", "09"},
          {"INSTRUCAO_2", "00"},
          {"VALOR_MORA_DIARIA", "0000000000033"},
          {"DATA_DESCONTO", "000000"},
          {"VALOR_DESCONTO", "0000000000000"},
          {"VALOR_ABATIMENTO", "0000000000250"},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"CPF_CNPJ_CLIENTE", "98765432000155"},
          {"RAZAO_SOCIAL_CLIENTE", "Comércio São João"},
          {"ENDERECO_CLIENTE", "Rua das Acácias 100"},
          {"BAIRRO_CLIENTE", "Jardim América"},
          {"CEP_CLIENTE", "12245000"},
          {"CIDADE_CLIENTE", "São José dos Campos"},
          {"UF_CLIENTE", "sp"},
          {"IMPRIME_SACADOR_AVALISTA", 0.0},
          {"SACADOR_AVALISTA", "Vale Verde Participações S.A."},
          {"DIAS_PROTESTO", 5.0},
          {"CHAVE_ACESSO_NFE", "31250217346182000150550010000120021100120026"},
          {"SEQUENCIAL_TITULO_RECEBER", 42.0},
          {"SEQUENCIAL_LINHA", "000002"},
          {"TOTAL_LINHAS", "000004"}};
}

Dataset rowsOf(const std::vector<Cells>& rows) { return test::rowsOf(baseRow(), rows); }

// Runs one rule on a single row made of baseRow with the changes laid over it; empty changes test
// the base values. The data set is a named local, so it outlives the Row that reads it.
std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

TEST(ItauRules, TitleNumberAcceptanceGuarantorAndName) {
  // Only the last ten characters of a title number are kept: fourteen characters lose the leading
  // 1234, while ten, fewer or none pass unchanged.
  struct {
    const char *numero, *texto;
  } numeros[] = {{"12345678901234", "5678901234"}, {"1234567890", "1234567890"}, {"12-3", "12-3"}, {"", ""}};
  for (const auto& c : numeros)
    EXPECT_EQ(apply(itau_rules::finalNumeroTitulo, {{"NUMERO_TITULO", c.numero}}), c.texto) << c.numero;

  // The comparison is exact: a capital S gives A, and a small s or an empty cell falls to N.
  struct {
    const char *aceite, *texto;
  } aceites[] = {{"S", "A"}, {"s", "N"}, {"N", "N"}, {"", "N"}};
  for (const auto& c : aceites) EXPECT_EQ(apply(itau_rules::aceite, {{"ACEITE_COBRANCA", c.aceite}}), c.texto);

  // The base row has a guarantor's name but flag 0, so nothing is printed. The value 2 shows that
  // the flag must equal 1, not merely differ from zero.
  EXPECT_EQ(apply(itau_rules::sacador, {}), "");
  EXPECT_EQ(apply(itau_rules::sacador, {{"IMPRIME_SACADOR_AVALISTA", 2.0}}), "");
  EXPECT_EQ(apply(itau_rules::sacador, {{"IMPRIME_SACADOR_AVALISTA", 1.0}}), "Vale Verde Participações S.A.");

  // The parent company's name wins when it is filled; the base row leaves it empty, so the
  // company's own name is used.
  EXPECT_EQ(apply(itau_rules::nomeEmpresa444, {}), "Indústria Exemplo Ltda");
  EXPECT_EQ(apply(itau_rules::nomeEmpresa444, {{"NOME_EMPRESA_MAE", "Grupo Exemplo S.A."}}), "Grupo Exemplo S.A.");
  // The rule strips the leading zeros of the thirteen-digit amount.
  EXPECT_EQ(apply(itau_rules::moraDiaria, {}), "33");
}

// Three rows: the header 1, details 2 to 4 and the trailer 5 in both
// indexes; the 444 detail carries the key at 395-438 (blanks without NF-e).
std::vector<Cells> threeRows() {
  return {baseRow(),
          with(baseRow(), {{"CHAVE_ACESSO_NFE", ""}, {"SEQUENCIAL_LINHA", "000003"}}),
          with(baseRow(), {{"NUMERO_TITULO", "12345678901234"},
                           {"ACEITE_COBRANCA", "s"},
                           {"IMPRIME_SACADOR_AVALISTA", 1.0},
                           {"RAZAO_SOCIAL_CLIENTE", "Distribuidora de Alimentos Paraná do Norte Ltda ME"},
                           {"SEQUENCIAL_LINHA", "000004"}})};
}

Dataset threeRowSet(const std::string& nomeEmpresaMae = "") {
  auto rows = threeRows();
  for (auto& r : rows) {
    // Five lines are the header, three details and the trailer. Each row carries the total, so it
    // replaces the base row's 000004 in all three.
    r["TOTAL_LINHAS"] = "000005";
    r["NOME_EMPRESA_MAE"] = nomeEmpresaMae;
  }
  return rowsOf(rows);
}

// Compares a run's bytes with its golden file. Both streams are binary, so line ends and
// Windows-1252 bytes are compared as they stand.
void expectGolden(const test::WriterRun& w, const std::string& name) {
  const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa" / (name + ".rem");
  // With the variable set, even to an empty text, the golden file is overwritten first and the
  // comparison below then passes by construction, so check the new file by hand. The temporary
  // stream closes at the end of the statement, before the file is read back.
  if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << w.bytes();
  std::ifstream g(golden, std::ios::binary);
  // A fatal assertion leaves only this helper; the calling test goes on.
  ASSERT_TRUE(g) << golden;
  std::stringstream s;
  s << g.rdbuf();
  EXPECT_EQ(w.bytes(), s.str());
}

TEST(ItauJan00, FilesMatchTheGoldenFiles) {
  test::WriterRun w;
  ASSERT_TRUE(w.run("itau_jan00", threeRowSet(), 1));
  expectGolden(w, "itau_jan00");
  auto faults = test::checkRemittance(w.bytes(), {{400}});
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(faults.empty()) << faults.front();

  // Index 2 gets a parent company's name, so this file covers the other branch of nomeEmpresa444.
  ASSERT_TRUE(w.run("itau_jan00", threeRowSet("Grupo Exemplo S.A."), 2));
  expectGolden(w, "itau_jan00_444");
  faults = test::checkRemittance(w.bytes(), {{444}});
  EXPECT_TRUE(faults.empty()) << faults.front();
  const auto lines = w.lines();
  ASSERT_EQ(lines.size(), 5u);
  // Positions count from 1, as in the bank's tables: 18 characters of name and 12 blanks fill 47
  // to 76.
  EXPECT_EQ(at(lines[0], 47, 30), "Grupo Exemplo S.A.            ");
  EXPECT_EQ(at(lines[0], 109, 9), "MX0000017");
  // The 44 digits of the key fill 395 to 438 and the line number 439 to 444. Without a key, 44
  // blanks keep the line number in its place, as the next check shows.
  EXPECT_EQ(at(lines[1], 395, 50), "31250217346182000150550010000120021100120026000002");
  EXPECT_EQ(at(lines[2], 395, 50), std::string(44, ' ') + "000003");
  EXPECT_EQ(at(lines[4], 439, 6), "000005");

  test::WriterRun ubs;
  ASSERT_TRUE(ubs.run("ubspactual", threeRowSet(), 1));
  expectGolden(ubs, "ubspactual");
  // Line index 3 is the third title, after the header and two details. Its number 12345678901234
  // gives 1234567890 here, where finalNumeroTitulo would give 5678901234.
  EXPECT_EQ(at(ubs.lines()[3], 111, 10), "1234567890") << "ubspactual keeps the start of a long title number";
}

// Refusals are checked by their exact text: itau_jan00 and ubspactual name CNAB240 for index 0,
// while itau answers with the general message for both choices tried.
TEST(ItauJan00, RefusesOtherLayouts) {
  struct {
    const char* writer;
    int layout;
    const char* message;
  } cases[] = {{"itau_jan00", 0, "Layout \"CNAB240\" não disponível para o Banco Itaú."},
               {"itau_jan00", 3, "Layout não disponível para o Banco Itaú."},
               {"ubspactual", 2, "Layout não disponível para o Banco Itaú."},
               {"ubspactual", 0, "Layout \"CNAB240\" não disponível para o Banco Itaú."},
               // The older layout has no detail record this system can fill.
               {"itau", 0, "Layout não disponível para o Banco Itaú."},
               {"itau", 1, "Layout não disponível para o Banco Itaú."}};
  for (const auto& c : cases) {
    // A new run for each case keeps the message and folder of one refusal from answering for the
    // next.
    test::WriterRun w;
    EXPECT_FALSE(w.run(c.writer, threeRowSet(), c.layout)) << c.writer << " " << c.layout;
    EXPECT_EQ(w.message(), c.message) << c.writer << " " << c.layout;
    // A refused layout must leave no file behind, not even an empty one.
    EXPECT_TRUE(w.folderEmpty());
  }
}

}  // namespace
}  // namespace cobranca::writers
