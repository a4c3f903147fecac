// Writers creditpartners, correspondente_autbank, banconordeste and
// cruzeirodosul over an in-memory row set: the rules that branch as case
// tables, and each writer's whole file against a golden file.
//
// The golden files were checked position by position: creditpartners.rem
// against the Credit Partners header, detail (type 1), invoice (type 4),
// fine (type 3) and trailer tables; correspondente_autbank_212.rem against
// the correspondent header, the detail with positions 63-107 of banks 623
// and 212, the assignment record 2 and the trailer; banconordeste.rem and
// cruzeirodosul.rem against their header, detail and trailer tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/banconordeste.hpp"
#include "writers/correspondente_autbank.hpp"
#include "writers/creditpartners.hpp"
#include "writers/row.hpp"
#include "writers/writer.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::at;
using test::Cells;
using test::with;

// Checks four remittance writers on two levels: single field rules called directly, and whole
// files read back by position. baseRow() describes one complete title, and a test overrides only
// the cells it is about, so changing a base cell moves the expected text of many cases at once.
// apply() passes one such row to one rule; test::WriterRun runs a writer by name and then offers
// its lines, bytes, message and context. FamilyRun closes the file by repeating the golden-file
// and refused-layout checks for each writer in its list.
Cells baseRow() {
  return {{"IDENTIFICACAO_EMPRESA_COBRANCA", "4412345"},
          {"CODIGO_EMPRESA_BANCO", "778899"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"NOME_BANCO", "Credit Partners Fomento"},
          {"DATA_REMESSA", "050324"},
          {"NUMERO_REMESSA", "42"},
          {"CODIGO_BANCO_REMESSA", 212.0},
          {"CODIGO_BANCO", 1.0},
          {"DESC_BANCO", "001BANCO DO BRASIL"},
          {"DESC_BANCO_CORRESPONDENTE", ""},
          {"TIPO_INSCRICAO_EMPRESA", "02"},
          {"INSCRICAO_EMPRESA", "12345678000199"},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"NOSSO_NUMERO", "12345678"},
          {"NOSSO_NUMERO_CREDIT_PARTNERS", "123456789-7"},
          {"IMPRIME_BOLETO", 1.0},
          {"IDENTIFICADOR_TITULO_BANCO", "000004711"},
          {"CARTEIRA_IMPRESSAO", "6"},
          {"CARTEIRA_REMESSA", "1"},
          {"PORCENTAGEM_MULTA", 2.0},
          {"PORCENTAGEM_MULTA_4C", "0000000020000"},
          {"PORCENTAGEM_MULTA_CHAR", "0200"},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "000123-1"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000123456"},
          {"ESPECIE_BOLETO", "01"},
          {"ACEITE_COBRANCA", "S"},
          {"DATA_EMISSAO", "050324"},
          {"INSTRUCAO_1", "06"},
          {"INSTRUCAO_2", "00"},
          {"VALOR_MORA_DIARIA", "0000000000041"},
          {"DATA_DESCONTO", "010424"},
          {"VALOR_DESCONTO", "0000000000100"},
          {"VALOR_ABATIMENTO", "0000000000200"},
          {"TIPO_INSCRICAO_CLIENTE", "01"},
          {"CPF_CNPJ_CLIENTE", "00012345678909"},
          {"RAZAO_SOCIAL_CLIENTE", "Comércio São João"},
          {"ENDERECO_CLIENTE", "Rua das Acácias 100"},
          {"BAIRRO_CLIENTE", "Jardim América"},
          {"CEP_CLIENTE", "12245000"},
          {"CIDADE_CLIENTE", "São José dos Campos"},
          {"UF_CLIENTE", "sp"},
          {"IMPRIME_SACADOR_AVALISTA", 0.0},
          {"SACADOR_AVALISTA", "Fomento Mercantil Ltda"},
          {"TIPO_INSCRICAO_SAC_AVALISTA", "02"},
          {"CPF_CNPJ_AVALISTA", "11222333000181"},
          {"CEP_SACADOR", "01310100"},
          {"DIAS_PROTESTO", 5.0},
          {"MOEDA", 9.0},
          {"NOTA_SAIDA", Value()},
          {"SERIE", "1"},
          {"CHAVE_ACESSO_NFE", "35240312345678000199550010000123451000012345"},
          {"DATA_EMISSAO_NS", "050324"},
          {"VALOR_TOTAL_NOTA_FORMATADO", "0000000123456"},
          {"SEQUENCIAL_TITULO_RECEBER", 42.0},
          {"SEQUENCIAL_LINHA", "000002"},
          {"TOTAL_LINHAS", "000004"}};
}

// baseRow() is passed on its own beside the rows, so test::rowsOf receives it even when the list
// is empty, as in the empty batch further down.
Dataset rowsOf(const std::vector<Cells>& rows) { return test::rowsOf(baseRow(), rows); }

// Cells that are not in changes keep their base value. The Dataset is a named local so that it
// outlives the Row reading from it, and the result is returned as a string of its own.
std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

// The second title of every golden file: a guarantor, a name longer than
// its fields, no fine, acceptance "N", the company's inscription type "01".
Cells segundoTitulo() {
  // The fine is held in three columns, and all three go to zero together so that they agree.
  // NOTA_SAIDA is not overridden and stays an empty Value, which is why this title brings no
  // invoice record.
  return with(baseRow(), {{"IMPRIME_SACADOR_AVALISTA", 1.0},
                          {"RAZAO_SOCIAL_CLIENTE", "Distribuidora de Alimentos Paraná do Norte Ltda ME"},
                          {"SACADOR_AVALISTA", "Companhia Securitizadora de Créditos Mercantis"},
                          {"NUMERO_TITULO", "000124-12345"},
                          {"NOSSO_NUMERO", "87654321"},
                          {"PORCENTAGEM_MULTA", 0.0},
                          {"PORCENTAGEM_MULTA_4C", "0000000000000"},
                          {"PORCENTAGEM_MULTA_CHAR", "0000"},
                          {"ACEITE_COBRANCA", "N"},
                          {"TIPO_INSCRICAO_EMPRESA", "01"},
                          {"TIPO_INSCRICAO_CLIENTE", "02"},
                          {"CODIGO_BANCO", 237.0},
                          {"SEQUENCIAL_TITULO_RECEBER", 43.0},
                          {"SEQUENCIAL_LINHA", "000003"}});
}

// Company and client share one table because both rules translate alike: "02" is sent as "01",
// while "01" and an empty cell are both sent as "02".
TEST(CreditPartnersRules, InscriptionTypesAndNossoNumero) {
  struct {
    const char* tipo;
    const char* sent;
  } tipos[] = {{"02", "01"}, {"01", "02"}, {"", "02"}};
  for (const auto& c : tipos) {
    EXPECT_EQ(apply(creditpartners_rules::tipoEmpresa, {{"TIPO_INSCRICAO_EMPRESA", c.tipo}}), c.sent) << c.tipo;
    EXPECT_EQ(apply(creditpartners_rules::tipoCliente, {{"TIPO_INSCRICAO_CLIENTE", c.tipo}}), c.sent) << c.tipo;
  }

  struct {
    const char* nosso;
    // Held as a Value, not as text, so that the table can tell an empty string from an empty
    // Value; both must lead to the zero-filled number.
    Value bank;
    double imprime;
    const char* sent;  // positions 63-79
  } nossos[] = {
      {"12345678", Value("123456789-7"), 1, "123456787        "},  // the bank's check character appended
      {"1234", Value(""), 1, "000001234        "},                 // no bank number: zeros in front
      {"1234", Value(), 1, "000001234        "},
      {"ab1234567890", Value("x"), 1, "AB1234567        "},  // first 9, upper-cased
      {"12345678", Value("123456789-7"), 0, "00               "},  // the bank numbers it: the field keeps its 17 places
  };
  // The rule returns all 17 places itself, so the trailing spaces in the table count. For 12345678
  // with bank number 123456789-7, the final 7 is appended to give 123456787, and eight spaces
  // follow. In the 12-character case the cut to nine leaves no room for the bank's character.
  for (const auto& c : nossos)
    EXPECT_EQ(apply(creditpartners_rules::nossoNumero,
                    {{"NOSSO_NUMERO", c.nosso}, {"NOSSO_NUMERO_CREDIT_PARTNERS", c.bank}, {"IMPRIME_BOLETO", c.imprime}}),
              c.sent)
        << c.nosso << " " << c.imprime;
  // The flag that empties the nosso número also selects this code: 0 sends "1" together with the
  // "00" field, 1 sends "2" together with a real number.
  EXPECT_EQ(apply(creditpartners_rules::emissaoBoleto, {{"IMPRIME_BOLETO", 0.0}}), "1");
  EXPECT_EQ(apply(creditpartners_rules::emissaoBoleto, {{"IMPRIME_BOLETO", 1.0}}), "2");
}

TEST(CreditPartnersWriter, BankPrintedBoletoKeepsEveryPositionAndRecordsFollowInOrder) {
  test::WriterRun w;
  // The second row clears only PORCENTAGEM_MULTA and keeps the other two fine columns of the base
  // row, so the numeric column alone must be enough to suppress the fine record.
  ASSERT_TRUE(w.run("creditpartners",
                    rowsOf({with(baseRow(), {{"IMPRIME_BOLETO", 0.0}, {"NOTA_SAIDA", "4711"}}),
                            with(baseRow(), {{"PORCENTAGEM_MULTA", 0.0}, {"SEQUENCIAL_LINHA", "000003"}})})));
  const auto lines = w.lines();
  ASSERT_EQ(lines.size(), 6u);
  // Positions count from 1, as in the bank tables: 63 with width 17 ends at 79, and the next check
  // starts at 80. A nosso número sent without its padding would pull everything after it to the
  // left.
  EXPECT_EQ(at(lines[1], 63, 17), "00               ");
  EXPECT_EQ(at(lines[1], 80, 7), "   1001") << "the fields after the nosso número keep their places";
  std::string types;
  for (const auto& l : lines) types += l.substr(0, 1);
  EXPECT_EQ(types, "014319") << "detail, invoice, fine; the second title has neither";
  // The streamed text is evaluated only when the expectation fails, so front() is not reached
  // while the list is empty.
  const auto faults = test::checkRemittance(w.bytes(), {{400}});
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(AutbankRules, HeaderBankAndCompanyIdentification) {
  struct {
    double remessa;
    const char* correspondente;
    const char* banco;  // 77-94 before padding
    const char* id;     // 27-46 before padding
  } cases[] = {
      {212, "", "001BANCO DO BRASIL", "4412345             "},
      {623, "", "001BANCO DO BRASIL", "4412345"},
      {623, "623BANCO PAN", "623BANCO PAN", "4412345"},
      {341, "", "", "4412345"},  // only 623 and 212 fall back on the title's bank
      {341, "237BRADESCO", "237BRADESCO", "4412345"},
  };
  // The correspondent's own text wins over the fallback, as the second 623 case shows. For 212 the
  // company identification already carries trailing spaces when it leaves the rule; the other
  // banks return the bare digits.
  for (const auto& c : cases) {
    const Cells row = {{"CODIGO_BANCO_REMESSA", c.remessa}, {"DESC_BANCO_CORRESPONDENTE", c.correspondente}};
    EXPECT_EQ(apply(autbank_rules::bancoCorrespondente, row), c.banco) << c.remessa;
    EXPECT_EQ(apply(autbank_rules::identificacaoEmpresa, row), c.id) << c.remessa;
  }
}

// One title through the writer for each remittance bank and title bank
// that change positions 63-107, 108, 140-142 and 394.
TEST(AutbankWriter, NossoNumeroFineCarteiraAndCurrencyByRemittanceBank) {
  struct {
    double remessa, banco;
    const char* carteira;
    double multa;
    // Each text must come to 45 characters, positions 63 to 107. For 212 that is 11 digits, 16
    // spaces and 18 more characters; for 341 it is 8 zeros, a 13-digit number and 24 spaces. Only
    // the 237 title sent to 237 itself carries its nosso número in the first eight places.
    std::string p63to107;
    const char* p108;
    const char* p140;
    // In this table the two titles with a 2 % fine expect "1" here and the three without a fine
    // expect "9".
    const char* p394;
    bool registro2;
  } cases[] = {
      {212, 1, "6", 2, "00012345678" + std::string(16, ' ') + "2000000002000001  ", "6", "001", "1", true},
      {623, 1, "1", 0, "00000000000" + std::string(34, ' '), "1", "001", "9", false},
      {341, 1, "6", 2, "00000000" "0000012345678" + std::string(24, ' '), "A", "001", "1", false},
      {237, 237, "6", 0, "12345678" "0000012345678" + std::string(24, ' '), "6", "237", "9", false},
      {237, 1, "1", 0, "00000000" + std::string(37, ' '), "1", "001", "9", false},
  };
  for (const auto& c : cases) {
    test::WriterRun w;
    ASSERT_TRUE(w.run("correspondente_autbank",
                      rowsOf({with(baseRow(), {{"CODIGO_BANCO_REMESSA", c.remessa},
                                               {"CODIGO_BANCO", c.banco},
                                               {"CARTEIRA_IMPRESSAO", c.carteira},
                                               {"PORCENTAGEM_MULTA", c.multa}})})));
    const auto lines = w.lines();
    // Header, detail and trailer make three lines; the 212 case adds record 2 and makes four. The
    // assertion comes first because the checks below index into lines.
    ASSERT_EQ(lines.size(), c.registro2 ? 4u : 3u) << c.remessa;
    EXPECT_EQ(at(lines[1], 63, 45), c.p63to107) << c.remessa << "/" << c.banco;
    EXPECT_EQ(at(lines[1], 108, 1), c.p108) << c.remessa;
    EXPECT_EQ(at(lines[1], 140, 3), c.p140) << "the title's bank, three digits";
    EXPECT_EQ(at(lines[1], 394, 1), c.p394) << c.remessa;
    const auto faults = test::checkRemittance(w.bytes(), {{400}});
    EXPECT_TRUE(faults.empty()) << faults.front();
  }
}

// The header is always 1, the first detail takes the row's SEQUENCIAL_LINHA, and later records
// count on from there. With 7 in the row, record 2 gets 8 and the trailer 9; the base row's bank
// 212 is what brings in record 2.
TEST(AutbankWriter, NumbersOnFromTheFirstRowsLine) {
  test::WriterRun w;
  ASSERT_TRUE(w.run("correspondente_autbank", rowsOf({with(baseRow(), {{"SEQUENCIAL_LINHA", "000007"}})})));
  auto lines = w.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(at(lines[0], 395, 6), "000001");
  EXPECT_EQ(at(lines[1], 395, 6), "000007");
  EXPECT_EQ(at(lines[2], 395, 6), "000008");
  EXPECT_EQ(at(lines[3], 395, 6), "000009");

  ASSERT_TRUE(w.run("correspondente_autbank", rowsOf({})));
  // The same WriterRun is used again, so the lines have to be fetched anew; the earlier vector
  // still describes the first file.
  lines = w.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(at(lines[1], 395, 6), "000002") << "an empty batch: header and trailer";
}

TEST(NordesteRules, FineAcceptanceAndGuarantor) {
  struct {
    double multa;
    const char* sent;
  } multas[] = {{2.5, "2"}, {10, "10"}, {0, "0"}, {9.99, "9"}, {100, "10"}};
  // The fraction is dropped, not rounded, so 9.99 gives "9". The text has at most two characters,
  // and 100 therefore comes out as "10".
  for (const auto& c : multas)
    EXPECT_EQ(apply(nordeste_rules::multa, {{"PORCENTAGEM_MULTA", c.multa}}), c.sent) << c.multa;
  EXPECT_EQ(apply(nordeste_rules::aceite, {{"ACEITE_COBRANCA", "S"}}), "A");
  EXPECT_EQ(apply(nordeste_rules::aceite, {{"ACEITE_COBRANCA", "N"}}), "B");
  // The comparison is case-sensitive: a lower-case "s" counts as not accepted.
  EXPECT_EQ(apply(nordeste_rules::aceite, {{"ACEITE_COBRANCA", "s"}}), "B");
  EXPECT_EQ(apply(nordeste_rules::sacador, {{"IMPRIME_SACADOR_AVALISTA", 1.0}}), "Fomento Mercantil Ltda");
  // The guarantor's name is still in the row here; the flag alone decides whether it is sent.
  EXPECT_EQ(apply(nordeste_rules::sacador, {{"IMPRIME_SACADOR_AVALISTA", 0.0}}), "");
}

TEST(CruzeiroDoSulWriter, AmountsGoInCentsAsTheRowSetGivesThem) {
  test::WriterRun w;
  ASSERT_TRUE(w.run("cruzeirodosul", rowsOf({baseRow()})));
  const auto lines = w.lines();
  // The base row has a 2 % fine, yet this writer adds no record for it: header, detail and trailer
  // are the whole file.
  ASSERT_EQ(lines.size(), 3u);
  // The four amounts differ, so two swapped fields would be noticed. They are already 13 digits in
  // cents and go out unchanged: 0000000123456 stands for 1234.56.
  EXPECT_EQ(at(lines[1], 161, 13), "0000000000041");
  EXPECT_EQ(at(lines[1], 180, 13), "0000000000100");
  EXPECT_EQ(at(lines[1], 206, 13), "0000000000200");
  EXPECT_EQ(at(lines[1], 127, 13), "0000000123456");
}

// remessa is written into CODIGO_BANCO_REMESSA of both titles. records counts header and trailer
// too: creditpartners reaches 6 with detail, invoice and fine for the first title and a lone
// detail for the second.
struct GoldenCase {
  const char* writer;
  const char* golden;
  double remessa;
  int records;
};

struct FamilyRun : testing::TestWithParam<GoldenCase> {};

// Two titles: the first with a linked invoice, a 2 % fine and acceptance
// "S"; the second as segundoTitulo() says.
TEST_P(FamilyRun, FileMatchesTheGoldenFile) {
  const GoldenCase& c = GetParam();
  test::WriterRun w;
  ASSERT_TRUE(w.run(c.writer, rowsOf({with(baseRow(), {{"NOTA_SAIDA", "4711"}, {"CODIGO_BANCO_REMESSA", c.remessa}}),
                                      with(segundoTitulo(), {{"CODIGO_BANCO_REMESSA", c.remessa}})})));
  const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa" / c.golden;
  // With the variable set, the golden file is rewritten first and the comparison below reads back
  // what was just written, so only a run without it tests the writer. Binary mode on both sides
  // keeps line ends exactly as produced.
  if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << w.bytes();
  std::ifstream g(golden, std::ios::binary);
  // A golden file that cannot be opened stops the test here with its path, before an empty text is
  // compared.
  ASSERT_TRUE(g) << golden;
  std::stringstream s;
  s << g.rdbuf();
  EXPECT_EQ(w.bytes(), s.str());
  EXPECT_EQ(w.ctx.registros, c.records);
  const auto faults = test::checkRemittance(w.bytes(), {{400}});
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_P(FamilyRun, RefusesOtherLayoutsNamingTheInstitution) {
  // names.at() throws for a writer that is not listed, so a writer added to the instantiation
  // below needs an entry here as well.
  const std::map<std::string, std::string> names = {{"creditpartners", "o Banco Industrial do Brasil"},
                                                    {"correspondente_autbank", "o Banco informado"},
                                                    {"banconordeste", "o Banco do Nordeste"},
                                                    {"cruzeirodosul", "o Banco Cruzeiro do Sul"}};
  const std::string writer = GetParam().writer;
  test::WriterRun w;
  // The last argument selects the layout. Both 0 and 2 are refused, but only 0 gets the message
  // that names CNAB240; the other tests leave the argument out and are accepted.
  EXPECT_FALSE(w.run(writer, rowsOf({baseRow()}), 0));
  EXPECT_EQ(w.message(), "Layout \"CNAB240\" não disponível para " + names.at(writer) + ".");
  EXPECT_FALSE(w.run(writer, rowsOf({baseRow()}), 2));
  EXPECT_EQ(w.message(), "Layout não disponível para " + names.at(writer) + ".");
  EXPECT_TRUE(w.folderEmpty());
}

// The writer's name becomes the test's suffix. GoogleTest wants suffixes to be unique and made of
// letters, digits and underscores, so a second case for the same writer would need another naming
// scheme.
INSTANTIATE_TEST_SUITE_P(Writers, FamilyRun,
                         testing::Values(GoldenCase{"creditpartners", "creditpartners.rem", 999, 6},
                                         GoldenCase{"correspondente_autbank", "correspondente_autbank_212.rem", 212, 6},
                                         GoldenCase{"banconordeste", "banconordeste.rem", 4, 4},
                                         GoldenCase{"cruzeirodosul", "cruzeirodosul.rem", 229, 4}),
                         [](const auto& info) { return std::string(info.param.writer); });

}  // namespace
}  // namespace cobranca::writers
