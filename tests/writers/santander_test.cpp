// Banco Santander writers (santander, santanderV2_0, banespa): the rules that
// branch as case tables, the santander file against a golden file, what the
// other two write differently, and the refusals.
#include <gtest/gtest.h>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/santander.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::at;
using test::Cells;
using test::with;

const fs::path kGolden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa/santander.rem";

// A unified remittance row with every column the Santander layouts read.
Cells baseRow() {
  return {{"TIPO_INSCRICAO_EMPRESA", "02"},
          {"INSCRICAO_EMPRESA", "12345678000199"},
          {"IDENTIFICACAO_EMPRESA_COBRANCA", "49800000130001234"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"DATA_REMESSA", "050324"},
          {"CONTA_CORRENTE", "13000123"},
          {"DIGITO_CONTA_CORRENTE", "4"},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"NOSSO_NUMERO", "0012345"},
          {"VALOR_MULTA", 24.69},
          {"PORCENTAGEM_MULTA", 2.0},
          {"CARTEIRA_IMPRESSAO", "101"},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "000123-1"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000050000"},
          {"IMPRIME_BOLETO", 1.0},
          {"PREFIXO_AGENCIA", "4980"},
          {"DIGITO_AGENCIA", "1"},
          {"ESPECIE_BOLETO", "DM"},
          {"ACEITE_COBRANCA", "S"},
          {"DATA_EMISSAO", "050324"},
          {"INSTRUCAO_1", "06"},
          {"INSTRUCAO_2", "00"},
          {"VALOR_MORA_DIARIA", "0000000000017"},
          {"DATA_DESCONTO", "000000"},
          {"VALOR_DESCONTO", "0000000000100"},
          {"VALOR_ABATIMENTO", "0000000000200"},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"CPF_CNPJ_CLIENTE", "98765432000155"},
          {"RAZAO_SOCIAL_CLIENTE", "Comércio São João"},
          {"ENDERECO_CLIENTE", "Rua das Acácias Floridas 1000"},
          {"BAIRRO_CLIENTE", "Jardim Satélite Norte"},
          {"CEP_CLIENTE", "12245000"},
          {"CIDADE_CLIENTE", "São José dos Campos"},
          {"UF_CLIENTE", "sp"},
          {"IMPRIME_SACADOR_AVALISTA", 1.0},
          {"SACADOR_AVALISTA", "Avalista Garantidora S.A."},
          {"DIAS_PROTESTO", "05"},
          {"QTD_TITULOS", 3.0},
          {"VALOR_TOTAL_TITULOS", 1500.0},
          {"SEQUENCIAL_TITULO_RECEBER", 42.0},
          {"SEQUENCIAL_LINHA", "000002"},
          {"TOTAL_LINHAS", "000005"}};
}

Dataset rowsOf(const std::vector<Cells>& rows) { return test::rowsOf(baseRow(), rows); }

std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

// Three titles of 500,00 (1 500,00 in all); the second without fine, with
// a boleto the bank prints, a lower-case aceite and no guarantor; the third
// with a nine-digit nosso número and a short account.
std::vector<Cells> threeTitles() {
  return {with(baseRow(), {}),
          with(baseRow(), {{"SEQUENCIAL_LINHA", "000003"},
                           {"NOSSO_NUMERO", "98765"},
                           {"VALOR_MULTA", 0.0},
                           {"IMPRIME_BOLETO", 0.0},
                           {"ACEITE_COBRANCA", "s"},
                           {"IMPRIME_SACADOR_AVALISTA", 0.0},
                           {"NUMERO_TITULO", "000124-12345"},
                           {"CODIGO_INSTRUCAO_COBRANCA", "02"}}),
          with(baseRow(), {{"SEQUENCIAL_LINHA", "000004"},
                           {"NOSSO_NUMERO", "123456789"},
                           {"CONTA_CORRENTE", "1234567"},
                           {"DIGITO_CONTA_CORRENTE", "8"},
                           {"NUMERO_TITULO", "000125-1"}})};
}

// --- Rules as case tables ------------------------------------------------

TEST(SantanderRules, NossoNumeroIsReadAsAWholeNumber) {
  struct {
    const char* read;
    const char* text;
  } whole[] = {{"0012345", "12345"}, {"123456789", "123456789"}, {"0", "0"}, {"000", "0"}, {" 77 ", "77"}};
  for (const auto& c : whole) EXPECT_EQ(apply(santander_rules::nossoNumero, {{"NOSSO_NUMERO", c.read}}), c.text);
  for (const char* bad : {"", "   ", "OCRJN6Z9", "12 34", "-5", "12.5", "1e3"}) {
    try {
      apply(santander_rules::nossoNumero, {{"NOSSO_NUMERO", bad}});
      ADD_FAILURE() << "accepted \"" << bad << "\"";
    } catch (const RowRefused& r) {
      EXPECT_TRUE(r.namesTitle);
      EXPECT_NE(r.message.find("não é um número inteiro"), std::string::npos) << r.message;
    }
  }
}

TEST(SantanderRules, AccountComplementFineAndAgency) {
  struct {
    const char* conta;
    const char* digito;
    const char* complemento;
    const char* banespa;
  } complement[] = {
      {"1234567", "8", "   ", "   "},        // 8 characters joined: no complement
      {"12345678", "9", "I89", "i89"},      // 9: the account's units digit and its digit
      {" 12345678 ", "x", "I8X", "i8X"},    // trimmed, digit upper-cased
      {"123456789", "", "I9 ", "i9 "},      // no digit: blank
      {"", "", "   ", "   "},
  };
  for (const auto& c : complement) {
    const Cells ch{{"CONTA_CORRENTE", c.conta}, {"DIGITO_CONTA_CORRENTE", c.digito}};
    EXPECT_EQ(apply(santander_rules::complementoConta, ch), c.complemento) << c.conta;
    EXPECT_EQ(apply(santander_rules::complementoContaBanespa, ch), c.banespa) << c.conta;
  }

  struct {
    double valor;
    double percent;
    const char* codigo;
    const char* percentual;
  } fine[] = {{24.69, 2.0, "4", "200"}, {0, 2.0, "0", "0000"}, {-1, 2.0, "0", "0000"}, {10, 2.5, "4", "250"}};
  for (const auto& c : fine) {
    const Cells ch{{"VALOR_MULTA", c.valor}, {"PORCENTAGEM_MULTA", c.percent}};
    EXPECT_EQ(apply(santander_rules::codigoMulta, ch), c.codigo) << c.valor;
    EXPECT_EQ(apply(santander_rules::percentualMulta, ch), c.percentual) << c.valor;
  }

  EXPECT_EQ(apply(santander_rules::agenciaCobradora, {{"IMPRIME_BOLETO", 1.0}}), "49801");
  EXPECT_EQ(apply(santander_rules::agenciaCobradora, {{"IMPRIME_BOLETO", 0.0}}), "00000");
  EXPECT_EQ(apply(santander_rules::conta, {{"CONTA_CORRENTE", "13000123"}}), "013000123");
  EXPECT_EQ(apply(santander_rules::conta, {{"CONTA_CORRENTE", "1234567890"}}), "123456789");
  EXPECT_EQ(apply(santander_rules::aceite, {{"ACEITE_COBRANCA", "s"}}), "N") << "the test is exact";
  EXPECT_EQ(apply(santander_rules::sacadorAvalista, {{"IMPRIME_SACADOR_AVALISTA", 0.0}}), "");
}

// --- Whole files ---------------------------------------------------------

// The golden file was compared field by field with the bank's tables:
// header rows 1-395 (transmission code, name cut and upper-cased without
// accents, "033SANTANDER", date, zeros, "000", "000001"); detail rows 1-395
// for the three titles (inscription, 12-digit code, account 01300012, nosso
// número 00012345 / 00098765 / 12345678, fine "4" 0200 and "0" 0000,
// carteira 1, instruction, title number, value, "033", agency 49801 and
// 00000, DM, aceite A and N, dates, amounts, client, district, CEP, city,
// state, guarantor present and absent, complement I34 and blanks, protest
// days 05, SEQUENCIAL_LINHA); trailer rows 1-395 (count 000005, total
// 0000000150000, zeros, TOTAL_LINHAS).
TEST(SantanderFile, MatchesTheGoldenFile) {
  test::WriterRun w;
  ASSERT_TRUE(w.run("santander", rowsOf(threeTitles()))) << w.message();
  std::ifstream golden(kGolden, std::ios::binary);
  ASSERT_TRUE(golden) << kGolden;
  std::stringstream g;
  g << golden.rdbuf();
  EXPECT_EQ(w.bytes(), g.str());
  const auto faults = test::checkRemittance(w.bytes(), {{400}});
  EXPECT_TRUE(faults.empty()) << faults.front();
  const auto lines = w.lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(at(lines[1], 63, 8), "00012345");
  EXPECT_EQ(at(lines[3], 63, 8), "12345678") << "the first 8 digits";
  EXPECT_EQ(at(lines[1], 78, 5), "40200");
  EXPECT_EQ(at(lines[3], 383, 3), "   ");
  EXPECT_EQ(at(lines[4], 2, 6), "000005");
  EXPECT_EQ(at(lines[4], 8, 13), "0000000150000");
}

TEST(SantanderFile, RevisionAndBanespaDifferences) {
  test::WriterRun v2, banespa, santander;
  ASSERT_TRUE(santander.run("santander", rowsOf(threeTitles()))) << santander.message();
  ASSERT_TRUE(v2.run("santanderV2_0", rowsOf(threeTitles()))) << v2.message();
  auto banespaRows = threeTitles();
  banespaRows[2]["NOSSO_NUMERO"] = "12345678";  // banespa has no room for a ninth digit
  ASSERT_TRUE(banespa.run("banespa", rowsOf(banespaRows))) << banespa.message();
  const auto s = santander.lines(), r = v2.lines(), b = banespa.lines();
  ASSERT_EQ(r.size(), 5u);
  ASSERT_EQ(b.size(), 5u);

  // santanderV2_0: the 20-digit transmission code at 18-37, the rest as santander.
  EXPECT_EQ(at(r[1], 18, 20), "00049800000130001234");
  EXPECT_EQ(r[0], s[0]);
  EXPECT_EQ(at(r[1], 38, 363), at(s[1], 38, 363));
  EXPECT_EQ(r[4], s[4]);

  // banespa: header 101-108, detail differences, its own trailer.
  EXPECT_EQ(at(b[0], 101, 8), "01600BPI");
  EXPECT_EQ(at(b[0], 109, 286), std::string(286, ' '));
  EXPECT_EQ(at(b[1], 4, 14), "12345678000199");
  EXPECT_EQ(at(b[1], 18, 20), "00049800000130001234");
  EXPECT_EQ(at(b[1], 63, 8), "00012345") << "the text, zero-padded";
  EXPECT_EQ(at(b[1], 143, 5), "00000");
  EXPECT_EQ(at(b[1], 383, 3), "i34");
  EXPECT_EQ(at(b[4], 1, 20), "90000030000000150000");
  EXPECT_EQ(at(b[4], 21, 374), std::string(374, ' '));
  EXPECT_EQ(at(b[4], 395, 6), "000005");
  EXPECT_TRUE(test::checkRemittance(banespa.bytes(), {{400}}).empty());

  // banespa refuses a nosso número wider than its 8 positions (santander
  // sends the first 8 digits of the number).
  test::WriterRun wide;
  EXPECT_FALSE(wide.run("banespa", rowsOf({with(baseRow(), {{"NOSSO_NUMERO", "123456789"}})})));
  EXPECT_NE(wide.message().find("Título: 000123-1 (chave 42)"), std::string::npos) << wide.message();
  EXPECT_TRUE(wide.folderEmpty());
}

TEST(SantanderFile, RefusalsLeaveNoFile) {
  for (const char* writer : {"santander", "santanderV2_0", "banespa"}) {
    SCOPED_TRACE(writer);
    struct {
      int layout;
      const char* message;
    } cases[] = {{0, "Layout \"CNAB240\" não disponível para o Banco Santander Banespa."},
                 {2, "Layout não disponível para o Banco Santander Banespa."}};
    for (const auto& c : cases) {
      test::WriterRun w;
      EXPECT_FALSE(w.run(writer, rowsOf({baseRow()}), c.layout));
      EXPECT_EQ(w.message(), c.message);
      EXPECT_TRUE(w.folderEmpty());
    }
  }
  // A nosso número that is not a whole number stops the writer naming the
  // title, and nothing is left (not a file cut after the records before it).
  for (const char* writer : {"santander", "santanderV2_0"}) {
    test::WriterRun w;
    EXPECT_FALSE(w.run(writer, rowsOf({baseRow(), with(baseRow(), {{"NOSSO_NUMERO", "OCRJN6Z9"},
                                                                    {"NUMERO_TITULO", "59723666-D"},
                                                                    {"SEQUENCIAL_TITULO_RECEBER", 1031.0}})})));
    EXPECT_NE(w.message().find("nosso número \"OCRJN6Z9\" não é um número inteiro"), std::string::npos)
        << w.message();
    EXPECT_NE(w.message().find("Título: 59723666-D (chave 1031)"), std::string::npos) << w.message();
    EXPECT_TRUE(w.folderEmpty());
  }
}

}  // namespace
}  // namespace cobranca::writers
