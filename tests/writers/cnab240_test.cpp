// CNAB 240 writers (cnab240 and sicoob on index 0) and Sicoob's CNAB 400
// layout (sicoob on index 1) over an in-memory row set: the lot's record
// order and counts, the fields that depend on the remittance bank and the
// layout index as a table of cases, Sicoob's own rules, and whole files
// against golden files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "catalogue/registry.hpp"
#include "support/remittance_check.hpp"
#include "support/scripted_ui.hpp"
#include "writers/cnab240.hpp"
#include "writers/sicoob.hpp"
#include "writers/writer.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using Cells = std::map<std::string, Value>;

const fs::path kFixtures = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa";

// A unified remittance row with every column the CNAB 240 and Sicoob CNAB
// 400 layouts read (bank 756, a title with interest, fine and discount).
Cells baseRow() {
  return {{"CODIGO_BANCO_REMESSA", 756.0},
          {"NOME_BANCO_REMESSA", "Banco Cooperativo Sicoob S.A."},
          {"VERSAO_LEIAUTE_ARQUIVO", "081"},
          {"VERSAO_LEIAUTE_LOTE", "040"},
          {"DENSIDADE_GRAVACAO", "01600"},
          {"TIPO_INSCRICAO_EMPRESA", "02"},
          {"INSCRICAO_EMPRESA", "28455739000107"},
          {"NOME_EMPRESA", "Distribuidora Vale Verde Comércio de Alimentos Ltda"},
          {"TIPO_CNPJ_REMESSA", "N"},
          {"TIPO_INSCRICAO_SACADOR3", "02"},
          {"INSCRICAO_EMPRESA_SACADOR", "39566840000151"},
          {"SACADOR_AVALISTA", "Vale Verde Participações S.A."},
          {"IMPRIME_SACADOR_AVALISTA", 0.0},
          {"TIPO_INSCRICAO_SAC_AVAL_240", "02"},
          {"CPF_CNPJ_AVALISTA", "39566840000151"},
          {"IDENTIFICACAO_EMPRESA_COBRANCA", "3128557"},
          {"PREFIXO_AGENCIA", "4321"},
          {"DIGITO_AGENCIA", "x"},
          {"CONTA_CORRENTE", "1234567"},
          {"DIGITO_CONTA_CORRENTE", "4"},
          {"CODIGO_CEDENTE", "765432"},
          {"DIGITO_CEDENTE", "1"},
          {"DATA_REMESSA", "100325"},
          {"DATA_REMESSA_240", "10032025"},
          {"DATA_HORA_REMESSA_240", "10032025080000"},
          {"NUMERO_REMESSA", 7.0},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NOSSO_NUMERO", "0000131"},
          {"TIPO_COBRANCA", 0.0},
          {"CARTEIRA_IMPRESSAO", "1"},
          {"VARIACAO_CARTEIRA", "01"},
          {"IMPRIME_BOLETO", 1.0},
          {"NUMERO_TITULO", "3309-1/ABCDEFGHIJKL"},
          {"SEU_NUMERO", "0000000002000000000001151"},
          {"DATA_VENCIMENTO", "040425"},
          {"DATA_VENCIMENTO_240", "04042025"},
          {"DATA_EMISSAO", "050325"},
          {"DATA_EMISSAO_240", "05032025"},
          {"DATA_MULTA_240", "05042025"},
          {"VALOR", "0000000125000"},
          {"ACEITE_COBRANCA", "N"},
          {"PORCENTAGEM_MORA_DIARIA", 0.03},
          {"PORCENTAGEM_MORA_MES", "0000000000090"},
          {"VALOR_MORA_DIARIA", "0000000000041"},
          {"VALOR_DESCONTO", "0000000000100"},
          {"DATA_DESCONTO", "200325"},
          {"DATA_DESCONTO_240", "20032025"},
          {"VALOR_ABATIMENTO", "0000000000000"},
          {"PORCENTAGEM_MULTA", 2.0},
          {"PORCENTAGEM_MULTA_2C", "000000000000200"},
          {"DIAS_PROTESTO", 0.0},
          {"INSTRUCAO_1", "00"},
          {"INSTRUCAO_2", "00"},
          {"MOEDA", 9.0},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"CPF_CNPJ_CLIENTE", "81357246000117"},
          {"RAZAO_SOCIAL_CLIENTE", "Supermercados Oeste Forte Ltda"},
          {"ENDERECO_CLIENTE", "Rua Marechal Deodoro 455"},
          {"BAIRRO_CLIENTE", "Centro"},
          {"CEP_CLIENTE", "89802112"},
          {"CIDADE_CLIENTE", "Chapecó"},
          {"UF_CLIENTE", "SC"},
          {"BANCO_CORRESPONDENTE", "237"},
          {"NOSSO_NUMERO_BCOCORRESPONDENTE", ""},
          {"QTDE_COBRANCA_SIMPLES", "000006"},
          {"VALOR_COBRANCA_SIMPLES", "00000000000250000"},
          {"QTDE_COBRANCA_VINCULADA", "000000"},
          {"VALOR_COBRANCA_VINCULADA", "00000000000000000"},
          {"QTDE_COBRANCA_CAUCIONADA", "000000"},
          {"VALOR_COBRANCA_CAUCIONADA", "00000000000000000"},
          {"QTDE_COBRANCA_DESCONTADA", "000000"},
          {"VALOR_COBRANCA_DESCONTADA", "00000000000000000"},
          {"SEQUENCIAL_TITULO_RECEBER", 1151.0},
          {"SEQUENCIAL_LINHA", "000002"},
          {"TOTAL_LINHAS", "000004"}};
}

Cells with(Cells c, const Cells& changes) {
  for (const auto& [k, v] : changes) c[k] = v;
  return c;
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

// Positions as the layouts print them (1-based from, width).
std::string at(const std::string& line, int from, int width) {
  return line.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(width));
}

std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

class Cnab240Run : public ::testing::Test {
 protected:
  void SetUp() override {
    char t[] = "/tmp/cobranca-cnab240.XXXXXX";
    dir = ::mkdtemp(t);
    ctx.nome_arquivo = (dir / "REMESSA.REM").string();
    ctx.ui = &ui;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the writer as generation does; the file's lines, or nothing on a refusal.
  std::vector<std::string> run(std::string_view writer, std::vector<Cells> r, int layout) {
    rows = rowsOf(r);
    ctx.qryRemessaCNAB400 = &rows;
    ctx.rgLayout = layout;
    const auto* e = findExport("ex_gera_remessa_cobranca_" + std::string(writer));
    EXPECT_NE(e, nullptr);
    WriterContext* screen = &ctx;
    try {
      e->entry(&screen);
    } catch (const Abort&) {
      return {};
    }
    return linesOf(bytes());
  }
  std::string bytes() const {
    std::ifstream in(ctx.nome_arquivo, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The file against a golden file; on a difference the file written is
  // kept beside the test's folder for comparison.
  void expectGolden(const std::string& name) {
    std::ifstream golden(kFixtures / name, std::ios::binary);
    std::stringstream g;
    g << golden.rdbuf();
    if (!golden || bytes() != g.str()) {
      const fs::path kept = fs::temp_directory_path() / ("cobranca-actual-" + name);
      fs::copy_file(ctx.nome_arquivo, kept, fs::copy_options::overwrite_existing);
      ADD_FAILURE() << name << " differs; written to " << kept;
    }
  }

  fs::path dir;
  Dataset rows;
  WriterContext ctx;
  test::ScriptedUi ui;
};

// A batch of two rows: file header, lot header, P Q R of each row numbered
// 1 to 6 in the lot, the lot trailer counting 8 records and the file
// trailer 10, for both writers and both cnab240 indexes.
TEST_F(Cnab240Run, TwoRowsGiveTenRecordsInOrderWithTheirCounts) {
  for (auto [writer, layout] : {std::pair{"sicoob", 0}, {"cnab240", 0}, {"cnab240", 1}}) {
    SCOPED_TRACE(std::string(writer) + " " + std::to_string(layout));
    const auto lines = run(writer, {baseRow(), with(baseRow(), {{"NUMERO_TITULO", "3309-2"}})}, layout);
    ASSERT_EQ(lines.size(), 10u);
    const char* kinds[] = {"0 ", "1 ", "3P", "3Q", "3R", "3P", "3Q", "3R", "5 ", "9 "};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(at(lines[i], 1, 3), "756") << i;
      EXPECT_EQ(at(lines[i], 8, 1) + (at(lines[i], 8, 1) == "3" ? at(lines[i], 14, 1) : " "), kinds[i]) << i;
      if (i >= 2 && i <= 7) {
        EXPECT_EQ(at(lines[i], 9, 5), "0000" + std::to_string(i - 1)) << i;
      }
    }
    EXPECT_EQ(at(lines[1], 4, 4), "0001");
    EXPECT_EQ(at(lines[8], 4, 4), "0001");
    EXPECT_EQ(at(lines[8], 18, 6), "000008");
    EXPECT_EQ(at(lines[9], 4, 4), "9999");
    EXPECT_EQ(at(lines[9], 18, 6), "000001");
    EXPECT_EQ(at(lines[9], 24, 6), "000010");
    EXPECT_EQ(at(lines[5], 63, 6), "3309-2");
    EXPECT_EQ(ctx.registros, 10);
    EXPECT_TRUE(test::checkRemittance(bytes(), {{240}, false}).empty());
  }
}

// The fields of cnab240 that follow the remittance bank and the layout
// index (banks 1, 341, 756 and Caixa's 104 as any other bank).
TEST_F(Cnab240Run, BankAndIndexDependentFields) {
  const std::string agency0 = "04321X0000012345674";  // agency, digit, account, digit
  const std::string itau0 = "04321 000000012345 ";   // "0", agency (4), blank, zeros, account (5), blank
  const std::string convenio1 = "00000000000003128557";
  const std::string blanks20(20, ' ');
  struct Case {
    double bank;
    int index;
    std::string convenio;     // file header 33-52 (lot header 34-53)
    std::string conta;        // file header 53-72 without its last position
    std::string nossoNumero;  // P 38-57
    std::string carteira;     // P 58-62
    std::string documento;    // P 63-77
    std::string juros;        // P 127-141
    std::string desconto;     // P 142
    std::string correspondente;  // Q 210-232
    bool itauReserved;        // file header 172-240 and lot header 12-13
    std::string totais;       // lot trailer 24-115, first 23
  };
  const std::string nn756 = "0000000131" "01" "01" "4" "     ";
  const std::string nn1 = "0000131" + std::string(13, ' ');
  const std::string totals = "000006" "00000000000250000";
  const Case cases[] = {
      {1, 0, "3128557" + std::string(13, ' '), agency0, nn1, "10 22", "3309-1/ABCDEFGH", "000000000000090", "1",
       "237" + std::string(20, '0'), false, std::string(23, ' ')},
      {1, 1, "3128557" + std::string(13, ' '), convenio1.substr(0, 19), blanks20, "10 22", "3309-1/ABCDEFGH",
       "000000000000090", "1", "237" + std::string(20, '0'), false, std::string(23, ' ')},
      {341, 0, blanks20, itau0, blanks20, "00000", "3309-1/ABC     ", "000000000000041", "0", "000" + blanks20,
       true, totals},
      {341, 1, blanks20, convenio1.substr(0, 19), blanks20, "00000", "3309-1/ABC     ", "000000000000041", "0",
       "000" + blanks20, true, totals},
      {756, 0, blanks20, agency0, nn756, "10 22", "3309-1/ABCDEFGH", "000000000000090", "1",
       "237" + std::string(20, '0'), false, totals},
      {756, 1, blanks20, convenio1.substr(0, 19), nn756, "10 22", "3309-1/ABCDEFGH", "000000000000090", "1",
       "237" + std::string(20, '0'), false, totals},
      {104, 0, "3128557" + std::string(13, ' '), agency0, blanks20, "10 22", "3309-1/ABCDEFGH", "000000000000090",
       "1", "237" + std::string(20, '0'), false, totals},
      {104, 1, "3128557" + std::string(13, ' '), convenio1.substr(0, 19), blanks20, "10 22", "3309-1/ABCDEFGH",
       "000000000000090", "1", "237" + std::string(20, '0'), false, totals},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.bank)) + " index " + std::to_string(c.index));
    const auto l = run("cnab240", {with(baseRow(), {{"CODIGO_BANCO_REMESSA", c.bank}})}, c.index);
    ASSERT_EQ(l.size(), 7u);
    const std::string& fh = l[0];
    const std::string& lh = l[1];
    const std::string& p = l[2];
    const std::string& q = l[3];
    const std::string& r = l[4];
    const std::string& lt = l[5];
    char code[4];
    std::snprintf(code, sizeof code, "%03d", static_cast<int>(c.bank));
    for (const auto& line : l) EXPECT_EQ(at(line, 1, 3), code);
    EXPECT_EQ(at(fh, 33, 20), c.convenio);
    EXPECT_EQ(at(lh, 34, 20), c.convenio);
    EXPECT_EQ(at(fh, 53, 20), c.conta + (c.index == 1 ? "7" : "0"));
    EXPECT_EQ(at(lh, 54, 20), c.conta + (c.index == 1 ? "7" : " "));
    EXPECT_EQ(at(p, 18, 20), c.conta + (c.index == 1 ? "7" : " "));
    EXPECT_EQ(at(p, 38, 20), c.nossoNumero);
    EXPECT_EQ(at(p, 58, 5), c.carteira);
    EXPECT_EQ(at(p, 63, 15), c.documento);
    EXPECT_EQ(at(p, 118, 9), "204042025");  // interest code, the due date
    EXPECT_EQ(at(p, 127, 15), c.juros);
    EXPECT_EQ(at(p, 142, 1), c.desconto);
    EXPECT_EQ(at(q, 210, 23), c.correspondente);
    EXPECT_EQ(at(r, 66, 9), "204042025");  // fine code, the due date whether or not there is a fine
    EXPECT_EQ(at(fh, 103, 30), "BANCO COOPERATIVO SICOOB S.A. ");
    EXPECT_EQ(at(fh, 164, 8), "08101600");
    EXPECT_EQ(at(lh, 14, 3), "040");
    EXPECT_EQ(at(fh, 172, 69), c.itauReserved ? std::string(54, ' ') + "000" + std::string(12, ' ')
                                              : std::string(69, ' '));
    EXPECT_EQ(at(lh, 12, 2), c.itauReserved ? "00" : "  ");
    EXPECT_EQ(at(lt, 24, 23), c.totais);
    const std::string rest = at(lt, 47, 69);
    const std::string zeros23 = "000000" "00000000000000000";
    const std::string expectedRest = c.bank == 1     ? std::string(69, ' ')
                                     : c.bank == 341 ? zeros23 + std::string(46, '0')
                                                     : zeros23 + zeros23 + zeros23;
    EXPECT_EQ(rest, expectedRest);
    EXPECT_EQ(at(lt, 116, 125), std::string(125, ' '));
    // The company is the beneficiary whatever TIPO_CNPJ_REMESSA says.
    EXPECT_EQ(at(fh, 73, 30), "DISTRIBUIDORA VALE VERDE COMeR");
    EXPECT_TRUE(test::checkRemittance(bytes(), {{240}, false}).empty());
  }
}

// What Sicoob's CNAB 240 does its own way: the beneficiary choice in both headers only,
// interest, protest and correspondent nosso número, and names cut.
TEST_F(Cnab240Run, SicoobCnab240Rules) {
  auto l = run("sicoob",
               {with(baseRow(), {{"TIPO_CNPJ_REMESSA", "S"},
                                 {"TIPO_INSCRICAO_SACADOR3", "01"},
                                 {"INSCRICAO_EMPRESA_SACADOR", "52998224725"}})},
               0);
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(at(l[0], 18, 15), "100052998224725");
  EXPECT_EQ(at(l[0], 73, 30), "VALE VERDE PARTICIPAcoES S.A. ");
  EXPECT_EQ(at(l[1], 18, 16), "1000052998224725");
  EXPECT_EQ(at(l[1], 74, 30), "VALE VERDE PARTICIPAcoES S.A. ");
  EXPECT_EQ(at(l[3], 154, 56), std::string(56, ' '));  // not in the segments

  struct {
    Cells change;
    int from, width;
    int line;
    std::string expected;
  } cases[] = {
      // no interest: code 0, no date, the monthly rate zero-padded
      {{{"PORCENTAGEM_MORA_DIARIA", 0.0}, {"PORCENTAGEM_MORA_MES", "0000000000000"}}, 118, 24, 2,
       "0" "00000000" "000000000000000"},
      {{}, 118, 24, 2, "2" "05042025" "000000000000090"},
      {{{"DIAS_PROTESTO", 0.0}}, 221, 3, 2, "300"},
      {{{"DIAS_PROTESTO", 5.0}}, 221, 3, 2, "205"},
      {{{"DIAS_PROTESTO", -2.0}}, 221, 3, 2, "300"},
      {{{"NOSSO_NUMERO_BCOCORRESPONDENTE", ""}}, 213, 20, 3, std::string(20, ' ')},
      {{{"NOSSO_NUMERO_BCOCORRESPONDENTE", "12ab"}}, 213, 20, 3, "000000000000000012AB"},
      {{{"RAZAO_SOCIAL_CLIENTE", "Supermercados Oeste Forte do Vale do Rio Uruguai"}}, 34, 40, 3,
       "SUPERMERCADOS OESTE FORTE DO VALE DO RIO"},
      {{{"IMPRIME_SACADOR_AVALISTA", 1.0}}, 154, 56, 3,
       "2" "039566840000151" "VALE VERDE PARTICIPAcoES S.A.           "},
      {{{"PORCENTAGEM_MULTA", 0.0}}, 66, 9, 4, "0" "00000000"},
      {{}, 66, 9, 4, "2" "05042025"},
      {{{"VALOR_DESCONTO", "0000000000000"}}, 142, 1, 2, "0"},
      {{{"ACEITE_COBRANCA", "sim"}}, 109, 1, 2, "A"},
      {{{"TIPO_COBRANCA", 1.0}, {"IMPRIME_BOLETO", 0.0}}, 48, 15, 2, "01034     10 11"},
  };
  for (const auto& c : cases) {
    l = run("sicoob", {with(baseRow(), c.change)}, 0);
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(at(l[static_cast<std::size_t>(c.line)], c.from, c.width), c.expected) << c.from;
  }
  // A carteira wider than Sicoob's one position is refused naming the title.
  fs::remove(ctx.nome_arquivo);
  ui.shown.clear();
  EXPECT_TRUE(run("sicoob", {with(baseRow(), {{"CARTEIRA_IMPRESSAO", "17"}})}, 0).empty());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find("Título: 3309-1/ABCDEFGHIJKL"), std::string::npos) << ui.shown[0].text;
  EXPECT_FALSE(fs::exists(ctx.nome_arquivo));
}

TEST_F(Cnab240Run, LayoutRefusals) {
  for (auto [writer, layout] : {std::pair{"sicoob", 2}, {"cnab240", 2}, {"cnab240", 3}}) {
    ui.shown.clear();
    EXPECT_TRUE(run(writer, {baseRow()}, layout).empty());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Layout não disponível para o Banco informado.");
    EXPECT_EQ(ui.shown[0].kind, MessageKind::erro);
    EXPECT_TRUE(fs::is_empty(dir));
  }
}

// Sicoob CNAB 400 (index 1): rates, acceptance, beneficiary and the trailer text.
TEST_F(Cnab240Run, SicoobCnab400Rules) {
  struct {
    Cells change;
    int from, width;
    int line;
    std::string expected;
  } cases[] = {
      {{}, 161, 12, 1, "009000" "020000"},  // 0.03 % a day, 2 % fine
      {{{"PORCENTAGEM_MORA_DIARIA", 0.0}, {"PORCENTAGEM_MULTA", 0.0}}, 161, 12, 1, "000000000000"},
      {{{"ACEITE_COBRANCA", "s"}}, 150, 1, 1, "1"},
      {{{"ACEITE_COBRANCA", "N"}}, 150, 1, 1, "0"},
      {{{"TIPO_CNPJ_REMESSA", "S"}}, 2, 16, 1, "0239566840000151"},
      {{{"TIPO_CNPJ_REMESSA", "S"}}, 47, 30, 0, "VALE VERDE PARTICIPAcoES S.A. "},
      {{}, 2, 16, 1, "0228455739000107"},
      {{{"IMPRIME_SACADOR_AVALISTA", 1.0}}, 82, 1, 1, "A"},
      {{{"IMPRIME_SACADOR_AVALISTA", 1.0}}, 352, 40, 1, "VALE VERDE PARTICIPAcoES S.A.           "},
      {{}, 352, 40, 1, std::string(40, ' ')},
      {{{"INSTRUCAO_1", "01"}, {"INSTRUCAO_2", "1"}}, 195, 80, 2,
       "Apos vencimento cobrar multa de 2% e    Juros de mora de 0,3% ao dia            "},
      {{{"INSTRUCAO_1", "01"}, {"INSTRUCAO_2", "00"}}, 195, 200, 2, std::string(200, ' ')},
  };
  for (const auto& c : cases) {
    const auto l = run("sicoob", {with(with(baseRow(), {{"TOTAL_LINHAS", "000003"}}), c.change)}, 1);
    ASSERT_EQ(l.size(), 3u) << (ui.shown.empty() ? "" : ui.shown[0].text);
    EXPECT_EQ(at(l[static_cast<std::size_t>(c.line)], c.from, c.width), c.expected) << c.from;
    EXPECT_TRUE(test::checkRemittance(bytes(), {{400}}).empty());
  }
}

// Golden files, each compared position by position with the bank's tables:
// sicoob240.rem against the file header, lot header, segments P, Q and R,
// lot trailer and file trailer tables of Sicoob's CNAB 240 (every row of
// each), sicoob400.rem against the header, detail and trailer tables of its
// CNAB 400 layout (every row). The second title has a guarantor, protest
// days, a correspondent nosso número and no interest, fine or discount.
TEST_F(Cnab240Run, SicoobFilesMatchTheGoldenFiles) {
  const Cells second = {{"NUMERO_TITULO", "3309-2"},
                        {"NOSSO_NUMERO", "0000132"},
                        {"SEU_NUMERO", "0000000002000000000001152"},
                        {"IMPRIME_SACADOR_AVALISTA", 1.0},
                        {"DIAS_PROTESTO", 5.0},
                        {"NOSSO_NUMERO_BCOCORRESPONDENTE", "9988776655"},
                        {"PORCENTAGEM_MORA_DIARIA", 0.0},
                        {"PORCENTAGEM_MORA_MES", "0000000000000"},
                        {"PORCENTAGEM_MULTA", 0.0},
                        {"PORCENTAGEM_MULTA_2C", "000000000000000"},
                        {"VALOR_DESCONTO", "0000000000000"},
                        {"DATA_DESCONTO", "000000"},
                        {"DATA_DESCONTO_240", "00000000"},
                        {"ACEITE_COBRANCA", "S"},
                        {"SEQUENCIAL_LINHA", "000003"}};
  ASSERT_EQ(run("sicoob", {baseRow(), with(baseRow(), second)}, 0).size(), 10u);
  expectGolden("sicoob240.rem");
  ASSERT_EQ(run("sicoob", {baseRow(), with(baseRow(), second)}, 1).size(), 4u);
  expectGolden("sicoob400.rem");
}

}  // namespace
}  // namespace cobranca::writers
