// Banco do Brasil writers over an in-memory row set: the per-bank rules as
// case tables, the layout refusals, the record sequence and the refusals of
// bad data (no file is left behind by any of them).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "catalogue/registry.hpp"
#include "support/scripted_ui.hpp"
#include "writers/brasil.hpp"
#include "writers/row.hpp"
#include "writers/windows1252.hpp"
#include "writers/writer.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using Cells = std::map<std::string, Value>;

// A unified remittance row with every column the Banco do Brasil layouts read.
Cells baseRow() {
  return {{"TIPO_INSCRICAO_EMPRESA", "02"},
          {"INSCRICAO_EMPRESA", "12345678000199"},
          {"PREFIXO_AGENCIA", "1234"},
          {"DIGITO_AGENCIA", "x"},
          {"CONTA_CORRENTE", "56789"},
          {"DIGITO_CONTA_CORRENTE", "0"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"DATA_REMESSA", "050324"},
          {"NUMERO_REMESSA", 12.0},
          {"CODIGO_EMPRESA_BANCO", "1234567"},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"NOSSO_NUMERO", "12345670000000042"},
          {"CARTEIRA_IMPRESSAO", "17"},
          {"VARIACAO_CARTEIRA", "19"},
          {"TIPO_COBRANCA", 0.0},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "000123-1"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000123456"},
          {"ACEITE_COBRANCA", "N"},
          {"DATA_EMISSAO", "050324"},
          {"DIAS_PROTESTO", 0.0},
          {"INSTRUCAO_1", "00"},
          {"VALOR_MORA_DIARIA", "0000000000041"},
          {"DATA_DESCONTO", "000000"},
          {"VALOR_DESCONTO", "0000000000000"},
          {"VALOR_ABATIMENTO", "0000000000000"},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"CPF_CNPJ_CLIENTE", "98765432000155"},
          {"RAZAO_SOCIAL_CLIENTE", "Comércio São João"},
          {"ENDERECO_CLIENTE", "Rua das Acácias 100"},
          {"CEP_CLIENTE", "01310100"},
          {"CIDADE_CLIENTE", "São Paulo"},
          {"UF_CLIENTE", "SP"},
          {"OBSERVACAO", " "},
          {"PORCENTAGEM_MULTA", 2.0},
          {"DATA_MULTA", "110424"},
          {"PORCENTAGEM_MULTA_CHAR", "0200"},
          {"DIAS_RECEB_APOS_VENCIMENTO", 30.0},
          {"SEQUENCIAL_TITULO_RECEBER", 42.0},
          {"SEQUENCIAL_LINHA", "000002"},
          {"TOTAL_LINHAS", "000003"}};
}

Dataset rowsOf(const std::vector<Cells>& rows) {
  Dataset ds;
  for (const auto& [name, v] : baseRow()) ds.addField(name);
  for (const auto& cells : rows) {
    std::vector<Value> values(ds.fieldNames().size());
    for (const auto& [name, v] : cells) values[static_cast<std::size_t>(ds.addField(name))] = v;
    ds.appendRow(values);
  }
  return ds;
}

Cells with(Cells c, const Cells& changes) {
  for (const auto& [k, v] : changes) c[k] = v;
  return c;
}

// --- Rules as case tables ------------------------------------------------

std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

TEST(BrasilRules, CollectionTypeText) {
  struct {
    double tipo;
    const char* carteira;
    const char* text;
  } cases[] = {{2, "11", "04DSC"}, {2, "17", "04DSC"}, {2, "31", "     "}, {3, "11", "08VDR"},
               {3, "17", "08VDR"}, {4, "17", "02VIN"}, {4, "11", "     "}, {0, "17", "     "}};
  for (const auto& c : cases)
    EXPECT_EQ(apply(brasil_rules::tipoCobranca, {{"TIPO_COBRANCA", c.tipo}, {"CARTEIRA_IMPRESSAO", c.carteira}}),
              c.text)
        << c.tipo << "/" << c.carteira;
  EXPECT_EQ(apply(brasil_rules::modalidade, {{"CARTEIRA_IMPRESSAO", "31"}}), "SD ");
  EXPECT_EQ(apply(brasil_rules::modalidade, {{"CARTEIRA_IMPRESSAO", "51"}}), "SD ");
  EXPECT_EQ(apply(brasil_rules::modalidade, {{"CARTEIRA_IMPRESSAO", "17"}}), "AI ");
}

TEST(BrasilRules, FirstInstructionAndProtestDays) {
  struct {
    const char* code;
    double days;
    const char* instrucao1;
    const char* first;    // positions 157-158
    const char* protest;  // positions 392-393 (brasil)
    const char* exodus;   // positions 392-393 (fidcs_exodus)
  } cases[] = {
      {"02", 10, "06", "00", "  ", "00"},  // not an entry
      {"01", 0, "00", "07", "  ", "00"},
      {"01", 0, "06", "07", "  ", "00"},  // permitted, no protest form
      {"01", 5, "06", "05", "  ", "00"},
      {"01", 10, "06", "10", "10", "10"},
      {"01", 10, "00", "10", "  ", "00"},  // standing instruction is not protest
      {"01", 6, "06", "06", "06", "6 "},
      {"01", 29, "06", "06", "29", "29"},
      {"01", 30, "06", "30", "  ", "00"},
      {"01", 35, "06", "06", "35", "35"},
      {"01", 45, "06", "45", "  ", "00"},
      {"1", 40, "6", "06", "40", "40"},  // codes zero-padded before comparing
      {"01", 50, "00", "00", "  ", "00"},
  };
  for (const auto& c : cases) {
    const Cells ch{{"CODIGO_INSTRUCAO_COBRANCA", c.code}, {"DIAS_PROTESTO", c.days}, {"INSTRUCAO_1", c.instrucao1}};
    EXPECT_EQ(apply(brasil_rules::primeiraInstrucao, ch), c.first) << c.code << " " << c.days;
    EXPECT_EQ(apply(brasil_rules::diasProtesto, ch), c.protest) << c.code << " " << c.days;
    EXPECT_EQ(apply(brasil_rules::diasProtestoExodus, ch), c.exodus) << c.code << " " << c.days;
  }
  // Days the bank does not take stop the writer with the message.
  try {
    apply(brasil_rules::diasProtesto,
          {{"DIAS_PROTESTO", 50.0}, {"INSTRUCAO_1", "06"}, {"NUMERO_TITULO", "abc-1"}});
    FAIL();
  } catch (const RowRefused& r) {
    EXPECT_EQ(r.message,
              "Dias de Protesto Inválido para a Instrução 01 - Registro de titulos\rTítulo: ABC-1     \r"
              "Dias Protesto informado: 50\rDias Protesto Permitido: 0,3,4,5,6 a 30,35,40 e 45");
  }
}

TEST(BrasilRules, FineRecordFields) {
  struct {
    double percent;
    const char* code;
    const char* date;
    const char* value;
  } cases[] = {{2, "2", "110424", "0200"},
               {0.4, "9", "000000", "000000000000"},  // below 1 once rounded
               {0, "9", "000000", "000000000000"},
               {0.6, "2", "110424", "0200"}};
  for (const auto& c : cases) {
    const Cells ch{{"PORCENTAGEM_MULTA", c.percent}};
    EXPECT_EQ(apply(brasil_rules::multaCodigo, ch), c.code) << c.percent;
    EXPECT_EQ(apply(brasil_rules::multaData, ch), c.date) << c.percent;
    EXPECT_EQ(apply(brasil_rules::multaPercentual, ch), c.value) << c.percent;
  }
}

// --- Whole writers -------------------------------------------------------

struct WriterRun : testing::Test {
  fs::path dir;
  test::ScriptedUi ui;
  WriterContext ctx;
  Dataset rows;
  void SetUp() override {
    char t[] = "/tmp/cobranca-writer.XXXXXX";
    dir = ::mkdtemp(t);
    ctx.nome_arquivo = (dir / "CB050301.REM").string();
    ctx.ui = &ui;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the writer by its export name, as generation does.
  void run(const std::string& name, std::vector<Cells> r, int layout = 1) {
    rows = rowsOf(r);
    ctx.qryRemessaCNAB400 = &rows;
    ctx.rgLayout = layout;
    const auto* e = findExport("ex_gera_remessa_cobranca_" + name);
    ASSERT_NE(e, nullptr);
    WriterContext* screen = &ctx;
    e->entry(&screen);
  }
  std::vector<std::string> lines() const {
    std::ifstream in(ctx.nome_arquivo, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string all = s.str();
    std::vector<std::string> out;
    for (std::size_t p = 0; p < all.size();) {
      const auto e = all.find("\r\n", p);
      EXPECT_NE(e, std::string::npos) << "record without CR LF";
      if (e == std::string::npos) break;
      out.push_back(all.substr(p, e - p));
      p = e + 2;
    }
    return out;
  }
  bool noFile() const { return fs::is_empty(dir); }
};

TEST_F(WriterRun, CounterNumbersEveryRecordAndFineFollowsEntries) {
  const Cells r = baseRow();
  run("brasil", {with(r, {{"CODIGO_INSTRUCAO_COBRANCA", "02"}}), r, with(r, {{"CODIGO_INSTRUCAO_COBRANCA", "02"}})});
  const auto l = lines();
  ASSERT_EQ(l.size(), 6u);
  const char* types = "077579";
  for (std::size_t i = 0; i < l.size(); ++i) {
    EXPECT_EQ(l[i].size(), 400u);
    EXPECT_EQ(l[i][0], types[i]);
    EXPECT_EQ(l[i].substr(394), "00000" + std::to_string(i + 1));
  }
  EXPECT_EQ(ctx.registros, 6);
  EXPECT_TRUE(ui.shown.empty()) << "a writer shows no message when the file was written";
  // Names and addresses upper-cased and plain, in Windows-1252.
  EXPECT_EQ(l[0].substr(46, 30), "INDuSTRIA EXEMPLO LTDA        ");
  EXPECT_EQ(l[1].substr(234, 37), fromWindows1252("COMeRCIO SaO JOaO                    "));
  EXPECT_EQ(l[1].substr(88, 3), "AI ");
}

TEST_F(WriterRun, VariantsDifferWhereTheirLayoutsDo) {
  run("brasil_cbr641_7pos", {baseRow()});
  auto l = lines();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[1].substr(88, 3), "   ");

  fs::remove(ctx.nome_arquivo);
  run("fidcs_exodus", {with(baseRow(), {{"TOTAL_LINHAS", "000004"}}),
                       with(baseRow(), {{"SEQUENCIAL_LINHA", "000003"}, {"TOTAL_LINHAS", "000004"}})});
  l = lines();
  ASSERT_EQ(l.size(), 4u) << "no fine record";
  EXPECT_EQ(l[1][0], '1');
  EXPECT_EQ(l[1].substr(391, 2), "00");
  EXPECT_EQ(l[1].substr(394), "000002");
  EXPECT_EQ(l[2].substr(394), "000003");
  EXPECT_EQ(l[3].substr(394), "000004") << "trailer carries TOTAL_LINHAS of the first row";
}

TEST_F(WriterRun, RefusedLayoutsShowTheirMessageAndLeaveNoFile) {
  struct {
    const char* writer;
    int layout;
    const char* convenio;
    const char* message;
  } cases[] = {
      {"brasil", 0, "1234567", "Layout \"CNAB240\" não disponível para o Banco do Brasil."},
      {"brasil", 2, "1234567", "Layout não disponível para o Banco do Brasil."},
      {"brasil", 1, "123456", "Layout \"CNAB400\" não disponível para convênios de 6 dígitos do Banco do Brasil."},
      {"brasil_cbr641_7pos", 1, "12345678",
       "Layout \"CNAB400\" para convênios de 8 dígitos não disponível para o Banco do Brasil.\r"
       "Convênio informado: 12345678"},
      {"fidcs_exodus", 0, "1234567",
       "Layout \"CNAB240\" não disponível para o Banco do Brasil utilizando a Factoring FIDCS EXODUS."},
      {"fidcs_exodus", 3, "1234567",
       "Layout não disponível para o Banco do Brasil com a utilização da Factoring FIDCS EXODUS."},
  };
  for (const auto& c : cases) {
    ui.shown.clear();
    EXPECT_THROW(run(c.writer, {with(baseRow(), {{"CODIGO_EMPRESA_BANCO", c.convenio}})}, c.layout), Abort);
    ASSERT_EQ(ui.shown.size(), 1u) << c.writer;
    EXPECT_EQ(ui.shown[0].kind, MessageKind::erro);
    EXPECT_EQ(ui.shown[0].text, c.message);
    EXPECT_TRUE(noFile()) << c.message;
  }
}

TEST_F(WriterRun, BadDataStopsWithoutAFile) {
  // Protest days the bank does not take, on the second row.
  EXPECT_THROW(run("brasil", {baseRow(), with(baseRow(), {{"DIAS_PROTESTO", 50.0}, {"INSTRUCAO_1", "06"}})}),
               Abort);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text.rfind("Dias de Protesto Inválido", 0), 0u);
  EXPECT_TRUE(noFile());

  // A numeric value wider than its field names the title.
  ui.shown.clear();
  EXPECT_THROW(run("brasil", {with(baseRow(), {{"VALOR", "12345678901234"}})}), Abort);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find("127 a 139 (VALOR)"), std::string::npos) << ui.shown[0].text;
  EXPECT_NE(ui.shown[0].text.find("Título: 000123-1 (chave 42)"), std::string::npos) << ui.shown[0].text;
  EXPECT_TRUE(noFile());
}

}  // namespace
}  // namespace cobranca::writers
