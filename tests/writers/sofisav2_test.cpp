// Banco Sofisa revisions (sofisav2, sofisav2_sacador) over an in-memory row
// set: what they write differently from sofisa as case tables, the drawer
// record 5 and its numbering, and sofisav2's file against a golden file
// checked position by position against the revision's detail table (every
// line, 1-400) and drawer record table, with the header and trailer as
// sofisa's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/row.hpp"
#include "writers/sofisav2.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::at;
using test::Cells;
using test::with;

// The two writers get the same rows, so any difference between their files comes from the writer
// and not from the data. Rules are tried one at a time through apply(); the other tests run a
// writer and read positions, record types and line lengths from its output. Company, guarantor and
// client have three different registration numbers, which makes positions 4-17 show whose number
// was used. The guarantor's address cells and the fine in two forms, a percentage and a digit
// string with four decimals, are there for the drawer record and the fine field.
Cells baseRow() {
  return {{"IDENTIFICACAO_EMPRESA_COBRANCA", "00063700012345"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"DATA_REMESSA", "050324"},
          {"IMPRIME_SACADOR_AVALISTA", 0.0},
          {"TIPO_INSCRICAO_EMPRESA", "02"},
          {"TIPO_INSCRICAO_SACADOR", "04"},
          {"INSCRICAO_EMPRESA", "12345678000199"},
          {"CPF_CNPJ_AVALISTA", "11222333000181"},
          {"TIPO_INSCRICAO_SAC_AVALISTA637", "02"},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"NOSSO_NUMERO_BCOCORRESPONDENTE", "1234567"},
          {"NOSSO_NUMERO", "9876543"},
          {"NUMERO_TITULO_BANCO", "55501"},
          {"PORCENTAGEM_MULTA", 2.0},
          {"PORCENTAGEM_MULTA_4C", "0000000020000"},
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
          {"LOGRADOURO_SACADOR", "Av. Paulista, 1000 - 5º andar"},
          {"BAIRRO_SACADOR", "Bela Vista"},
          {"CEP_SACADOR", "01310100"},
          {"CIDADE_SACADOR", "São Paulo"},
          {"ESTADO_SACADOR", "sp"},
          {"DIAS_PROTESTO", "05"},
          {"MOEDA", 0.0},
          {"LAYOUT_REMESSA", 1.0},
          {"CHAVE_ACESSO_NFE", "35240312345678000199550010000001231000001234"},
          {"SEQUENCIAL_LINHA", "000002"},
          {"TOTAL_LINHAS", "000004"}};
}

// Lays the changes over the base row and calls the rule on that single row, so the expected text
// is the rule's own and not a slice of a record.
std::string apply(Rule r, const Cells& changes) {
  Dataset ds = test::rowsOf(baseRow(), {with(baseRow(), changes)});
  return r(Row(ds, 0));
}

TEST(SofisaV2Rules, RegistrationAndFine) {
  using namespace sofisav2_rules;
  // The guarantor flag decides between INSCRICAO_EMPRESA and CPF_CNPJ_AVALISTA.
  EXPECT_EQ(apply(inscricao, {}), "12345678000199");
  EXPECT_EQ(apply(inscricao, {{"IMPRIME_SACADOR_AVALISTA", 1.0}}), "11222333000181");
  // The field is 18 wide. A fine gives "2", the four-decimal value filled to 13 digits, "01" and
  // two blanks: 2.5 comes in as "25000" and goes out as 2, 0000000025000, 01. Without one it is
  // sixteen zeros and two blanks. PORCENTAGEM_MULTA makes that choice, as the -1 case shows: its
  // digit string is not zero, yet the zeros are written.
  struct {
    double multa;
    const char* quatroCasas;
    const char* text;  // positions 90-107
  } multas[] = {{2, "0000000020000", "2000000002000001  "},
                {0, "0000000000000", "0000000000000000  "},
                {2.5, "25000", "2000000002500001  "},
                {-1, "0000000010000", "0000000000000000  "}};
  for (const auto& c : multas)
    EXPECT_EQ(apply(multa, {{"PORCENTAGEM_MULTA", c.multa}, {"PORCENTAGEM_MULTA_4C", c.quatroCasas}}), c.text)
        << c.multa;
}

// The positions the revisions change, for a title with and without
// guarantor, through each writer.
TEST(SofisaV2Writers, GuarantorRegistrationAndDrawerRecord) {
  // The flag alters the number and adds record 5 in sofisav2 alone; sofisav2_sacador gives the
  // same number and the same record types with and without a guarantor.
  struct {
    const char* writer;
    double sacador;
    const char* p4to17;
    const char* tipos;  // record types in the file
  } cases[] = {
      {"sofisav2", 0, "12345678000199", "019"},
      {"sofisav2", 1, "11222333000181", "0159"},
      {"sofisav2_sacador", 0, "12345678000199", "019"},
      {"sofisav2_sacador", 1, "12345678000199", "019"},
  };
  for (const auto& c : cases) {
    // A new run object for each case keeps the lines of one writer from being read as another's.
    test::WriterRun w;
    // The correspondent's number and the fine are taken away so that the checks below see how
    // their fields look when there is nothing to send.
    ASSERT_TRUE(w.run(c.writer, test::rowsOf(baseRow(), {with(baseRow(), {{"IMPRIME_SACADOR_AVALISTA", c.sacador},
                                                                           {"NOSSO_NUMERO_BCOCORRESPONDENTE", Value()},
                                                                           {"PORCENTAGEM_MULTA", 0.0}})})));
    const auto lines = w.lines();
    std::string tipos;
    for (const auto& l : lines) tipos += l.substr(0, 1);
    EXPECT_EQ(tipos, c.tipos) << c.writer << " " << c.sacador;
    // The type at positions 2-3 follows the flag in both writers, including sofisav2_sacador,
    // where the number after it remains the company's.
    EXPECT_EQ(at(lines[1], 2, 2), c.sacador == 1 ? "04" : "02");
    EXPECT_EQ(at(lines[1], 4, 14), c.p4to17) << c.writer << " " << c.sacador;
    EXPECT_EQ(at(lines[1], 63, 11), "00000000000") << "no correspondent number: eleven zeros";
    // The seven digits are filled with zeros on the left to thirteen, right after the eleven
    // correspondent positions 63-73.
    EXPECT_EQ(at(lines[1], 74, 13), "0000009876543");
    // Covers three blanks at 87-89 and then the 18 positions of the fine. PORCENTAGEM_MULTA_4C
    // still holds the base row's 2 %, so the zeros come from the percentage being 0.
    EXPECT_EQ(at(lines[1], 87, 21), "   0000000000000000  ") << "without a fine";
    const auto faults = test::checkRemittance(w.bytes(), {{400}});
    EXPECT_TRUE(faults.empty()) << faults.front();
  }
}

TEST(SofisaV2Writers, Cnab444DetailIsFollowedByA400PositionDrawerRecord) {
  test::WriterRun w;
  // Both the row's LAYOUT_REMESSA and the last argument ask for layout 2; the guarantor flag adds
  // the record whose length is in question.
  ASSERT_TRUE(w.run("sofisav2",
                    test::rowsOf(baseRow(), {with(baseRow(), {{"IMPRIME_SACADOR_AVALISTA", 1.0}, {"LAYOUT_REMESSA", 2.0}})}),
                    2));
  const auto lines = w.lines();
  // Header, detail, drawer record and trailer; the count must hold before the lines are indexed.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].size(), 444u);
  EXPECT_EQ(at(lines[1], 401, 44), "35240312345678000199550010000001231000001234");
  // The drawer record keeps to 400 positions even when the detail before it has 444, so one file
  // holds both lengths and the checker below is given both.
  EXPECT_EQ(lines[2].size(), 400u);
  // Record 5 takes a number of its own, one more than its detail's 000002.
  EXPECT_EQ(at(lines[2], 395, 6), "000003");
  const auto faults = test::checkRemittance(w.bytes(), {{400, 444}});
  EXPECT_TRUE(faults.empty()) << faults.front();
}

// Two titles: the first with a 2 % fine and a correspondent's number; the
// second sent with a guarantor (drawer record 5 after it), nosso número
// "341" and names longer than their fields.
TEST(SofisaV2Writers, FileMatchesTheGoldenFile) {
  test::WriterRun w;
  // Only the second title has a guarantor, so record 5 must appear after that detail and not after
  // the first. Its fine is 0, which puts the filled and the empty form of the fine field into one
  // file.
  ASSERT_TRUE(w.run("sofisav2",
                    test::rowsOf(baseRow(), {baseRow(), with(baseRow(), {{"IMPRIME_SACADOR_AVALISTA", 1.0},
                                                                         {"NOSSO_NUMERO", "341"},
                                                                         {"PORCENTAGEM_MULTA", 0.0},
                                                                         {"RAZAO_SOCIAL_CLIENTE",
                                                                          "Distribuidora de Alimentos Paraná do Norte"},
                                                                         {"NUMERO_TITULO", "000124-12345"},
                                                                         {"SEQUENCIAL_LINHA", "000003"}})})));
  const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa/sofisav2.rem";
  // A run with the variable set stores its own bytes as the new golden file and then compares
  // against them, so the stored file has to be checked against the bank's tables by hand.
  if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << w.bytes();
  std::ifstream g(golden, std::ios::binary);
  ASSERT_TRUE(g) << golden;
  std::stringstream s;
  s << g.rdbuf();
  EXPECT_EQ(w.bytes(), s.str());
  // One more than the header, two details and trailer, because the drawer record is counted as
  // well.
  EXPECT_EQ(w.ctx.registros, 5);
  const auto faults = test::checkRemittance(w.bytes(), {{400}});
  EXPECT_TRUE(faults.empty()) << faults.front();
}

// Each writer gets its own run object, so the empty folder is proved for each separately. Layouts
// 1 and 2 are the ones the tests above run, which leaves 0 with its own message and 3 with the
// general one.
TEST(SofisaV2Writers, RefuseCnab240AndUnknownLayouts) {
  for (const char* writer : {"sofisav2", "sofisav2_sacador"}) {
    test::WriterRun w;
    EXPECT_FALSE(w.run(writer, test::rowsOf(baseRow(), {baseRow()}), 0));
    EXPECT_EQ(w.message(), "Layout \"CNAB240\" não disponível para o Banco Sofisa.");
    EXPECT_FALSE(w.run(writer, test::rowsOf(baseRow(), {baseRow()}), 3));
    EXPECT_EQ(w.message(), "Layout não disponível para o Banco Sofisa.");
    EXPECT_TRUE(w.folderEmpty());
  }
}

}  // namespace
}  // namespace cobranca::writers
