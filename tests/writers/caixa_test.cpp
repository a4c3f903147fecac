// Caixa writers (caixa, caixav2) over an in-memory row set: the branching
// rules as case tables, the message record (numbering, line breaks, cut at
// 240 characters) and each writer's file against a golden file. caixa.rem
// was checked position by position against the Caixa header, detail
// (type 1), message (type 2) and trailer tables; caixav2.rem against the
// caixav2 differences table (header 31-46 and 101-389, detail 18-27 and
// 74-106) and the message record's positions 18-27.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/caixa.hpp"
#include "writers/row.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::at;
using test::Cells;
using test::with;

Cells baseRow() {
  return {{"PREFIXO_AGENCIA", "6799"},
          {"CODIGO_EMPRESA_BANCO", "272671"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"DATA_REMESSA", "050324"},
          {"NUMERO_REMESSA", 17.0},
          {"TIPO_INSCRICAO_EMPRESA", "02"},
          {"INSCRICAO_EMPRESA", "12345678000199"},
          {"IMPRIME_BOLETO", 1.0},
          {"COBRANCA_REGISTRADA", 1.0},
          {"PROTESTAR", 2.0},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"NOSSO_NUMERO", "14000000000123"},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "000123-1ab"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000010000"},
          {"ESPECIE_BOLETO", "DM"},
          {"ACEITE_COBRANCA", "N"},
          {"DATA_EMISSAO", "050324"},
          {"VALOR_MORA_DIARIA", "0000000000033"},
          {"DATA_DESCONTO", "000000"},
          {"VALOR_DESCONTO", "0000000000000"},
          {"VALOR_ABATIMENTO", "0000000001050"},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"CPF_CNPJ_CLIENTE", "98765432000155"},
          {"RAZAO_SOCIAL_CLIENTE", "Comércio São João"},
          {"ENDERECO_CLIENTE", "Rua das Acácias 100"},
          {"BAIRRO_CLIENTE", "Jardim América"},
          {"CEP_CLIENTE", "12245000"},
          {"CIDADE_CLIENTE", "São José dos Campos"},
          {"UF_CLIENTE", "sp"},
          {"DATA_MULTA", "110424"},
          {"VALOR_MULTA_FORMATADO", "0000000200"},
          {"SACADOR_AVALISTA", ""},
          {"DIAS_PROTESTO", 0.0},
          {"DIAS_DEVOLUCAO", 30.0},
          {"MOEDA", 1.0},
          {"DATA_MORA", "100424"},
          {"CHAVE", "00000000042"},
          {"SEQUENCIAL_TITULO_RECEBER", 42.0}};
}

std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

Dataset rowsOf(const std::vector<Cells>& rows) { return test::rowsOf(baseRow(), rows); }

std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

TEST(CaixaRules, IssuingModalityAndRegistration) {
  // IMPRIME_BOLETO, COBRANCA_REGISTRADA -> 28-29, 57-58, 59-73, 107-108, 150.
  struct {
    double imprime, registrada;
    const char *emissao, *modalidade, *nosso, *registro, *aceite;
  } cases[] = {
      {1, 1, "20", "14", "14000000000123", "01", "N"},
      {1, 0, "20", "24", "14000000000123", "02", ""},
      {0, 1, "11", "11", "", "01", "N"},
      {0, 0, "11", "21", "", "02", ""},
      {2, 1, "11", "11", "", "01", "N"},  // neither 0 nor 1: as printed by the bank
  };
  for (const auto& c : cases) {
    const Cells row = {{"IMPRIME_BOLETO", c.imprime}, {"COBRANCA_REGISTRADA", c.registrada}};
    SCOPED_TRACE(std::to_string(c.imprime) + "/" + std::to_string(c.registrada));
    EXPECT_EQ(apply(caixa_rules::emissao, row), c.emissao);
    EXPECT_EQ(apply(caixa_rules::modalidade, row), c.modalidade);
    EXPECT_EQ(apply(caixa_rules::nossoNumero, row), c.nosso);
    EXPECT_EQ(apply(caixa_rules::registro, row), c.registro);
    EXPECT_EQ(apply(caixa_rules::aceite, row), c.aceite);
  }
}

TEST(CaixaRules, ProtestReturnDaysAndFine) {
  struct {
    double protestar, dias;
    const char *instrucao, *prazo;
  } cases[] = {{2, 0, "02", "30"}, {1, 15, "01", "15"}};
  for (const auto& c : cases) {
    const Cells row = {{"PROTESTAR", c.protestar}, {"DIAS_PROTESTO", c.dias}};
    EXPECT_EQ(apply(caixa_rules::protesto, row), c.instrucao);
    EXPECT_EQ(apply(caixa_rules::prazo, row), c.prazo);
  }
  EXPECT_EQ(apply(caixa_rules::dataMulta, {}), "110424");
  EXPECT_EQ(apply(caixa_rules::dataMulta, {{"VALOR_MULTA_FORMATADO", "0000000000"}}), "000000");
  EXPECT_EQ(apply(caixa_rules::tipoInscricaoCliente, {{"TIPO_INSCRICAO_CLIENTE", "01"}}), "1");
}

struct CaixaRun : testing::TestWithParam<const char*> {
  test::WriterRun w;
  std::string message = "Ref. à NF <n>.";
  CaixaRun() {
    w.ctx.MensagemBoleto = [this](long long banco, double chave, double abatimento) {
      return "banco " + std::to_string(banco) + " título " + std::to_string(std::llround(chave)) + " abatimento " +
             std::to_string(std::llround(abatimento * 100)) + " " + message;
    };
  }
};

// Two titles the bank prints: header 1, detail 2, message 3, detail 4,
// message 5, trailer 6; the template's line breaks and tab become blanks.
TEST_P(CaixaRun, MessageRecordFollowsEachBankPrintedTitle) {
  message = "linha 1\r\nlinha\t2\nação";
  const Cells banco = {{"IMPRIME_BOLETO", 0.0}, {"COBRANCA_REGISTRADA", 0.0}};
  ASSERT_TRUE(w.run(GetParam(), rowsOf({with(baseRow(), banco), with(baseRow(), banco)})));
  const auto lines = w.lines();
  ASSERT_EQ(lines.size(), 6u);
  const char* types = "012129";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i][0], types[i]) << i;
    EXPECT_EQ(at(lines[i], 395, 6), "00000" + std::to_string(i + 1));
  }
  EXPECT_EQ(at(lines[2], 143, 240),
            padded("banco 104 titulo 42 abatimento 1050 linha 1  linha 2 acao", 240));
  EXPECT_EQ(at(lines[2], 57, 17), "21000000000000000");
  EXPECT_EQ(at(lines[2], 18, 10), "6799272671") << "the message keeps the agency and the 6-digit code";
  EXPECT_EQ(w.ctx.registros, 6);
  const auto faults = test::checkRemittance(w.bytes(), {{400}});
  EXPECT_TRUE(faults.empty()) << faults.front();

  // A message longer than 240 characters is cut after the 240th.
  message = std::string(300, 'x');
  ASSERT_TRUE(w.run(GetParam(), rowsOf({with(baseRow(), banco)})));
  EXPECT_EQ(at(w.lines()[2], 143, 252), "banco 104 titulo 42 abatimento 1050 " + std::string(204, 'x') +
                                            std::string(12, ' '));
}

TEST_P(CaixaRun, FileMatchesTheGoldenFile) {
  const std::string writer = GetParam();
  // A registered title the company prints (no message), and a bank-printed
  // one without registration, with protest, no fine, a guarantor and names
  // longer than their fields (message record).
  ASSERT_TRUE(w.run(writer, rowsOf({baseRow(), with(baseRow(), {{"IMPRIME_BOLETO", 0.0},
                                                                  {"COBRANCA_REGISTRADA", 0.0},
                                                                  {"PROTESTAR", 1.0},
                                                                  {"DIAS_PROTESTO", 15.0},
                                                                  {"VALOR_MULTA_FORMATADO", "0000000000"},
                                                                  {"DATA_MORA", "000000"},
                                                                  {"SACADOR_AVALISTA", "Vale Verde Participações S.A."},
                                                                  {"RAZAO_SOCIAL_CLIENTE",
                                                                   "Distribuidora de Alimentos Paraná do Norte Ltda ME"},
                                                                  {"CHAVE", "00000000043"}})})));
  const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa" / (writer + ".rem");
  if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << w.bytes();
  std::ifstream g(golden, std::ios::binary);
  ASSERT_TRUE(g) << golden;
  std::stringstream s;
  s << g.rdbuf();
  EXPECT_EQ(w.bytes(), s.str());
  EXPECT_EQ(w.ctx.registros, 5);
  const auto faults = test::checkRemittance(w.bytes(), {{400}});
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_P(CaixaRun, RefusesOtherLayouts) {
  EXPECT_FALSE(w.run(GetParam(), rowsOf({baseRow()}), 0));
  EXPECT_EQ(w.message(), "Layout \"CNAB240\" não disponível para o Banco Caixa.");
  EXPECT_FALSE(w.run(GetParam(), rowsOf({baseRow()}), 2));
  EXPECT_EQ(w.message(), "Layout não disponível para o Banco Caixa.");
  EXPECT_TRUE(w.folderEmpty());
}

INSTANTIATE_TEST_SUITE_P(Writers, CaixaRun, testing::Values("caixa", "caixav2"));

// caixav2 sends the date interest runs from (DATA_MORA) at 78-83.
TEST(Caixav2, InterestDateAndWiderCode) {
  test::WriterRun w;
  ASSERT_TRUE(w.run("caixav2", rowsOf({baseRow(), with(baseRow(), {{"DATA_MORA", "000000"}})})));
  const auto lines = w.lines();
  EXPECT_EQ(at(lines[1], 78, 7), "1004240");
  EXPECT_EQ(at(lines[2], 78, 7), "0000000");
  EXPECT_EQ(at(lines[1], 18, 10), "0000272671");
  EXPECT_EQ(at(lines[0], 31, 7), "0272671");
  EXPECT_EQ(at(lines[0], 101, 3), "007");
}

}  // namespace
}  // namespace cobranca::writers
