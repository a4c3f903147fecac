// Banco Real writer (real) over an in-memory Q_ArquivoReal row set: the
// detail and message record of each title, the numbering the row set gives
// (2n, 2n + 1, 2N + 2), any layout choice accepted, over-long values
// refused naming the title, and the whole file against a golden file.
// real.rem was checked position by position against the Real header,
// detail, message record and trailer tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/real.hpp"
#include "writers/row.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::at;
using test::Cells;
using test::with;

// One title of two, as Q_ArquivoReal gives it.
Cells baseRow() {
  return {{"AGENCIA", "0356"},
          {"CONTA", "5700123"},
          {"NOME_EMPRESA", "Metalúrgica Horizonte Azul Ltd"},
          {"CNPJ_EMPRESA", "17346182000150"},
          {"DATA_REMESSA", "100325"},
          {"SEQUENCIAL_TITULO_RECEBER", "S21010"},
          {"NUMERO_TITULO_BANCO", "   4521"},
          {"CARTEIRA", "1"},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "21010-1"},
          {"DATA_VENCIMENTO", "100425"},
          {"DATA_EMISSAO", "050325"},
          {"VALOR", "0000000154000"},
          {"MORA_DIARIA", "000000000051"},
          {"DATA_DESCONTO", "000000"},
          {"DESCONTO", "0000000000000"},
          {"ABATIMENTO", "0000000000000"},
          {"TIPO_INSCRICAO", "02"},
          {"CNPJ", "45892136000191"},
          {"RAZAO_SOCIAL", "Ferragens São Jorge Ltda"},
          {"ENDERECO", "Avenida João César de Oliveira 3400"},
          {"BAIRRO", "Eldorado"},
          {"CIDADE", "Contagem"},
          {"UF", "MG"},
          {"CEP", "32041000"},
          {"QUEBRA", "\r\n8"},
          {"MENSAGEM1", "JUROS POR UM DIA: *  R$ 0,51"},
          {"MENSAGEM2", "PROTESTO NO 03. DIA APOS VENCIMENTO"},
          {"SEQUENCIAL_LINHA", "000002"},
          {"SEQUENCIAL_LINHA2", "000003"},
          {"TOTAL_LINHAS", "000006"},
          {"QUANTIDADE_TITULOS", "000002"},
          {"VALOR_TOTAL", "0000000174000"}};
}

Dataset rowsOf(const std::vector<Cells>& rows) { return test::rowsOf(baseRow(), rows); }

// The second title: no daily interest, so a blank message text.
Cells secondTitle() {
  return with(baseRow(), {{"SEQUENCIAL_TITULO_RECEBER", "S21011"},
                          {"NUMERO_TITULO_BANCO", "       "},
                          {"NUMERO_TITULO", "21011-1"},
                          {"VALOR", "0000000020000"},
                          {"MORA_DIARIA", "000000000000"},
                          {"MENSAGEM1", " "},
                          {"TIPO_INSCRICAO", "01"},
                          {"CNPJ", "52998224725000"},
                          {"RAZAO_SOCIAL", "Mariana Costa Figueiredo"},
                          {"SEQUENCIAL_LINHA", "000004"},
                          {"SEQUENCIAL_LINHA2", "000005"}});
}

std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

TEST(RealRules, CompanyCnpjPartsAndBankNumber) {
  EXPECT_EQ(apply(real_rules::cnpjRaiz, {}), "17346182");
  EXPECT_EQ(apply(real_rules::cnpjFilial, {}), "0001");
  EXPECT_EQ(apply(real_rules::cnpjControle, {}), "50");
  EXPECT_EQ(apply(real_rules::cnpjFilial, {{"CNPJ_EMPRESA", "1734618"}}), "");
  struct {
    Value numero;
    const char* texto;
  } cases[] = {{Value("   4521"), "   4521"}, {Value("4521"), "   4521"}, {Value(), "       "},
               {Value("12345678"), "12345678"}};  // longer: the field refuses it
  for (const auto& c : cases)
    EXPECT_EQ(apply(real_rules::numeroBanco, {{"NUMERO_TITULO_BANCO", c.numero}}), c.texto) << c.numero.asString();
}

// Two titles give six records: header 1, detail 2, message 3, detail 4,
// message 5 and the trailer 6 with the title count 2.
TEST(RealRun, FileMatchesTheGoldenFile) {
  test::WriterRun w;
  ASSERT_TRUE(w.run("real", rowsOf({baseRow(), secondTitle()}))) << w.message();
  const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa/real.rem";
  if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << w.bytes();
  std::ifstream g(golden, std::ios::binary);
  ASSERT_TRUE(g) << golden;
  std::stringstream s;
  s << g.rdbuf();
  EXPECT_EQ(w.bytes(), s.str());
  const auto faults = test::checkRemittance(w.bytes(), {{400}});
  EXPECT_TRUE(faults.empty()) << faults.front();
  const auto lines = w.lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(w.ctx.registros, 6);
  const char* types = "018189";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i][0], types[i]) << i;
    EXPECT_EQ(at(lines[i], 395, 6), "00000" + std::to_string(i + 1));
  }
  EXPECT_EQ(at(lines[5], 2, 6), "000002");
  EXPECT_EQ(at(lines[2], 26, 69), std::string("JUROS POR UM DIA: *  R$ 0,51") + std::string(41, ' '));
  EXPECT_EQ(at(lines[4], 26, 69), std::string(69, ' '));
  EXPECT_EQ(at(lines[3], 65, 7), "       ");
}

// The bank's layout has no variants: every layout choice writes it.
TEST(RealRun, AnyLayoutChoiceWritesTheFile) {
  for (int layout : {0, 1, 2, 9}) {
    test::WriterRun w;
    EXPECT_TRUE(w.run("real", rowsOf({baseRow(), secondTitle()}), layout)) << layout << " " << w.message();
    EXPECT_TRUE(test::checkRemittance(w.bytes(), {{400}}).empty()) << layout;
  }
}

// Values that do not fit are refused naming the title instead of shifting
// the record: a bank number of eight digits, an agency of five.
TEST(RealRun, OverlongNumbersAreRefused) {
  struct {
    const char* column;
    const char* value;
    const char* positions;
  } cases[] = {{"NUMERO_TITULO_BANCO", "12345678", "65 a 71"}, {"AGENCIA", "03561", "19 a 22"},
               {"VALOR", "00000001540000", "127 a 139"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    test::WriterRun w;
    EXPECT_FALSE(w.run("real", rowsOf({baseRow(), with(secondTitle(), {{c.column, c.value}})})));
    EXPECT_NE(w.message().find("Título: 21011-1"), std::string::npos) << w.message();
    EXPECT_NE(w.message().find(c.positions), std::string::npos) << w.message();
    EXPECT_TRUE(w.folderEmpty());
  }
}

}  // namespace
}  // namespace cobranca::writers
