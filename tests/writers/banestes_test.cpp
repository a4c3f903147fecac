// Banestes writer (banestes) over an in-memory row set: the beneficiary
// choice, the guarantor fields and record, the boleto and acceptance
// fields as case tables, the refusals, and the whole file against a golden
// file. banestes.rem was checked position by position against the Banestes
// header, detail, guarantor record and trailer tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/banestes.hpp"
#include "writers/row.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::at;
using test::Cells;
using test::with;

// One complete title that the writer accepts as it stands. Each test changes only the cells it is
// about, so a refusal or a different byte can be traced to those cells. Numeric columns hold
// doubles, while amounts and dates are already formatted text. The fine columns agree with each
// other: 2 percent of 154000 is 3080, which VALOR_MULTA_FORMATADO holds in ten digits.
Cells baseRow() {
  return {{"CODIGO_EMPRESA_BANCO", "1234567"},
          {"NOME_EMPRESA", "Metalúrgica Horizonte Azul Ltda"},
          {"NOME_BANCO", "Banestes Vitória"},
          {"TIPO_CNPJ_REMESSA", "E"},
          {"DATA_REMESSA", "100325"},
          {"TIPO_INSCRICAO_SACADOR", "02"},
          {"TIPO_INSCRICAO_AGENCIA", "02"},
          {"TIPO_INSCRICAO_EMPRESA", "02"},
          {"INSCRICAO_EMPRESA", "17346182000150"},
          {"INSCRICAO_AGENCIA", "28145829000130"},
          {"SEU_NUMERO", "0000000001000000000021001"},
          {"NOSSO_NUMERO", "21001"},
          {"PORCENTAGEM_MULTA", 2.0},
          {"PORCENTAGEM_MULTA_CHAR", "0200"},
          {"VALOR_MULTA_FORMATADO", "0000003080"},
          {"IMPRIME_SACADOR_AVALISTA", 0.0},
          {"CARTEIRA_IMPRESSAO", "1"},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "21001-1"},
          {"DATA_VENCIMENTO", "100425"},
          {"VALOR", "0000000154000"},
          {"CODIGO_BANCO", 21.0},
          {"IMPRIME_BOLETO", 0.0},
          {"ACEITE_COBRANCA", "S"},
          {"DATA_EMISSAO", "050325"},
          {"INSTRUCAO_1", "06"},
          {"INSTRUCAO_2", "00"},
          {"VALOR_MORA_DIARIA", "0000000000508"},
          {"DATA_DESCONTO", "000000"},
          {"VALOR_DESCONTO", "0000000000000"},
          {"VALOR_ABATIMENTO", "0000000000000"},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"CPF_CNPJ_CLIENTE", "45892136000191"},
          {"RAZAO_SOCIAL_CLIENTE", "Ferragens São Jorge Ltda"},
          {"ENDERECO_CLIENTE", "Avenida João César de Oliveira 3400"},
          {"BAIRRO_CLIENTE", "Eldorado"},
          {"CEP_CLIENTE", "32041000"},
          {"CIDADE_CLIENTE", "Contagem"},
          {"UF_CLIENTE", "MG"},
          {"SACADOR_AVALISTA", "Horizonte Azul Participações S.A."},
          {"LOGRADOURO_SACADOR", "Rua das Acácias, 1500"},
          {"BAIRRO_SACADOR", "Distrito Industrial"},
          {"CEP_SACADOR", "32210130"},
          {"CIDADE_SACADOR", "Contagem"},
          {"ESTADO_SACADOR", "MG"},
          {"SEQUENCIAL_TITULO_RECEBER", 21001.0}};
}

Dataset rowsOf(const std::vector<Cells>& rows) { return test::rowsOf(baseRow(), rows); }

// Runs one rule by itself on a single-row set, with no file written and no field padding or
// cutting. An expected text here is therefore what the rule hands over, not what ends up in the
// record.
std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

// "E" names the company, any other value (or none) the agency. Names are
// upper-cased a to z only, then made plain: an accented letter comes out
// as its plain lower-case letter, as in every writer.
TEST(BanestesRules, BeneficiaryByTheAccountsChoice) {
  // Both registration types are "02" in the base row, so only the fourteen digits after them show
  // which party was chosen. The company name has 31 characters and the header field 30, so the
  // first case also shows the last letter being cut; the agency name is shorter and is filled with
  // blanks.
  struct {
    Value tipo;
    const char* header47;
    const char* detail2;
  } cases[] = {
      {Value("E"), "METALuRGICA HORIZONTE AZUL LTD", "0217346182000150"},
      {Value("A"), "BANESTES VIToRIA              ", "0228145829000130"},
      {Value(), "BANESTES VIToRIA              ", "0228145829000130"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tipo.asString());
    test::WriterRun w;
    ASSERT_TRUE(w.run("banestes", rowsOf({with(baseRow(), {{"TIPO_CNPJ_REMESSA", c.tipo}})}))) << w.message();
    const auto lines = w.lines();
    EXPECT_EQ(at(lines[0], 47, 30), c.header47);
    EXPECT_EQ(at(lines[1], 2, 16), c.detail2);
  }
}

// With a guarantor the detail carries the company's type (its first
// character) and registration at 93-107; instruction "24" adds the
// guarantor record.
TEST(BanestesRules, GuarantorFieldsAndRecord) {
  // The flag and the instruction are crossed because the extra record needs both: "24" without the
  // flag still gives three records (header, detail, trailer). The fifteen characters at 93 are the
  // "0" of type "02" followed by the fourteen digits of INSCRICAO_EMPRESA, and they depend on the
  // flag alone.
  struct {
    double imprime;
    const char* instrucao;
    const char* at93;
    std::size_t records;
  } cases[] = {
      {1, "06", "017346182000150", 3},
      {1, "24", "017346182000150", 4},
      {0, "24", "               ", 3},
      {0, "06", "               ", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.instrucao) + " " + std::to_string(c.imprime));
    const Cells row = {{"IMPRIME_SACADOR_AVALISTA", c.imprime}, {"CODIGO_INSTRUCAO_COBRANCA", c.instrucao}};
    test::WriterRun w;
    ASSERT_TRUE(w.run("banestes", rowsOf({with(baseRow(), row)}))) << w.message();
    const auto lines = w.lines();
    // Has to stop the test on a mismatch, because the lines are indexed by position below.
    ASSERT_EQ(lines.size(), c.records);
    EXPECT_EQ(at(lines[1], 93, 15), c.at93);
    if (c.records == 4) {
      EXPECT_EQ(at(lines[2], 1, 1), "1");
      EXPECT_EQ(at(lines[2], 140, 40), "HORIZONTE AZUL PARTICIPAcoES S.A.       ");
      // The guarantor record takes a sequence number of its own, so the trailer moves from 3 to 4.
      EXPECT_EQ(at(lines[2], 395, 6), "000003");
      EXPECT_EQ(at(lines[3], 395, 6), "000004");
    }
  }
}

TEST(BanestesRules, BoletoAcceptanceFineAndInterest) {
  // A null flag counts as not printing, the same as zero.
  EXPECT_EQ(apply(banestes_rules::impressaoBoleto, {{"IMPRIME_BOLETO", 1.0}}), "00501");
  EXPECT_EQ(apply(banestes_rules::impressaoBoleto, {{"IMPRIME_BOLETO", 0.0}}), "00000");
  EXPECT_EQ(apply(banestes_rules::impressaoBoleto, {{"IMPRIME_BOLETO", Value()}}), "00000");
  // Acceptance is looser here than in the Bradesco rule: "sim" in lower case counts as yes. Empty
  // and null both fall back to "N", so the field is never left blank.
  struct {
    Value aceite;
    const char* texto;
  } aceites[] = {{Value("S"), "A"}, {Value("sim"), "A"}, {Value("N"), "N"}, {Value(""), "N"}, {Value(), "N"}};
  for (const auto& c : aceites)
    EXPECT_EQ(apply(banestes_rules::aceite, {{"ACEITE_COBRANCA", c.aceite}}), c.texto) << c.aceite.asString();
  // With no changes the base row's 2.0 percent applies. PORCENTAGEM_MULTA decides whether there is
  // a fine: when it is zero the percentage comes out empty, although PORCENTAGEM_MULTA_CHAR still
  // holds "0200".
  EXPECT_EQ(apply(banestes_rules::comMulta, {}), "1");
  EXPECT_EQ(apply(banestes_rules::percentualMulta, {}), "0200");
  EXPECT_EQ(apply(banestes_rules::comMulta, {{"PORCENTAGEM_MULTA", 0.0}}), "0");
  EXPECT_EQ(apply(banestes_rules::percentualMulta, {{"PORCENTAGEM_MULTA", 0.0}}), "");
  // The column has ten digits and the rule returns nine, dropping one leading zero: "0000003080"
  // becomes "000003080". The daily interest on the next line goes from thirteen digits to twelve
  // in the same way.
  EXPECT_EQ(apply(banestes_rules::valorMulta, {}), "000003080");
  EXPECT_EQ(apply(banestes_rules::moraDiaria, {}), "000000000508");
  EXPECT_EQ(apply(banestes_rules::moraDiaria, {{"VALOR_MORA_DIARIA", Value()}}), "");
}

// Two titles: an entry with a guarantor under instruction "24" and a
// write-off whose names are longer than their fields.
TEST(BanestesRun, FileMatchesTheGoldenFile) {
  test::WriterRun w;
  ASSERT_TRUE(w.run("banestes",
                    rowsOf({with(baseRow(), {{"IMPRIME_SACADOR_AVALISTA", 1.0},
                                             {"CODIGO_INSTRUCAO_COBRANCA", "24"},
                                             {"IMPRIME_BOLETO", 1.0}}),
                            with(baseRow(), {{"CODIGO_INSTRUCAO_COBRANCA", "02"},
                                             {"NUMERO_TITULO", "21002-1"},
                                             {"PORCENTAGEM_MULTA", 0.0},
                                             {"ACEITE_COBRANCA", "N"},
                                             {"RAZAO_SOCIAL_CLIENTE",
                                              "Distribuidora de Alimentos Paraná do Norte Ltda ME"},
                                             {"SEQUENCIAL_TITULO_RECEBER", 21002.0}})})))
      << w.message();
  const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa/banestes.rem";
  // Setting the variable rewrites the golden file from this run before it is read back, so the
  // comparison below then matches its own output. Leave it unset for a real check, and compare a
  // regenerated file with the bank's tables before keeping it.
  if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << w.bytes();
  std::ifstream g(golden, std::ios::binary);
  // Without this stop, a missing golden file would show up as a difference against an empty text.
  ASSERT_TRUE(g) << golden;
  std::stringstream s;
  s << g.rdbuf();
  EXPECT_EQ(w.bytes(), s.str());
  // Header, first detail, its guarantor record, second detail and trailer make five.
  EXPECT_EQ(w.ctx.registros, 5);
  const auto faults = test::checkRemittance(w.bytes(), {{400}});
  // front() is evaluated only when the expectation fails, so an empty list is not touched.
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(BanestesRun, RefusesOtherLayoutsAndOverlongNumbers) {
  // The same run object serves all three refusals, so the folder check at the end covers each of
  // them.
  test::WriterRun w;
  EXPECT_FALSE(w.run("banestes", rowsOf({baseRow()}), 0));
  EXPECT_EQ(w.message(), "Layout \"CNAB240\" não disponível para o Banco Banestes.");
  EXPECT_FALSE(w.run("banestes", rowsOf({baseRow()}), 2));
  EXPECT_EQ(w.message(), "Layout não disponível para o Banco Banestes.");
  // A title number of eleven characters does not fit its ten positions.
  EXPECT_FALSE(w.run("banestes", rowsOf({with(baseRow(), {{"NUMERO_TITULO", "21001-12345"}})})));
  // Only the part naming the title is checked, which leaves the rest of the wording free to
  // change.
  EXPECT_NE(w.message().find("Título: 21001-12345"), std::string::npos) << w.message();
  EXPECT_TRUE(w.folderEmpty());
}

}  // namespace
}  // namespace cobranca::writers
