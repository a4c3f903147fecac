// Industrial do Brasil, Pine, Fibra (fourth and fifth revisions) and
// Rendimento writers over an in-memory row set: the rules that branch as
// case tables, which records follow each title and how they are numbered,
// every record exactly 400 positions whatever the bank code, fine or nosso
// número, and each writer's whole file against a golden file.
//
// The golden files were checked position by position: industrial_brasil.rem
// against the Industrial header and detail tables and the drawer record
// (type 5); industrial_brasilv2/v3.rem against the Industrial revisions'
// header and their table of differences from the Pine detail, the drawer
// and the invoice record (type 4); pine.rem against the Pine header and
// detail tables and the invoice record; fibra_v4/v5.rem against the Fibra
// header and table of differences from the Pine detail; rendimento.rem
// against the Rendimento header and detail tables; rendimento_v2.rem against
// its table of differences, the drawer and the invoice record. Every
// trailer: "9", blanks, the record count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/drawer_invoice_records.hpp"
#include "writers/fibra_revisions.hpp"
#include "writers/industrial_brasil.hpp"
#include "writers/pine_family.hpp"
#include "writers/rendimento.hpp"
#include "writers/row.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::Cells;
using test::with;

const char* const kWriters[] = {"industrial_brasil", "industrial_brasilv2", "industrial_brasilv3", "pine",
                                "fibra_v4",          "fibra_v5",            "rendimento",          "rendimento_v2"};

Cells baseRow() {
  return {{"CODIGO_EMPRESA_BANCO", "4412345"},
          {"IDENTIFICACAO_EMPRESA_COBRANCA", "778899"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"NOME_BANCO", "Banco Correspondente S/A"},
          {"TIPO_CNPJ_REMESSA", "E"},
          {"DATA_REMESSA", "050324"},
          {"CODIGO_BANCO", 604.0},
          {"TIPO_INSCRICAO_EMPRESA", "02"},
          {"INSCRICAO_EMPRESA", "12345678000199"},
          {"TIPO_INSCRICAO_SACADOR", "02"},
          {"TIPO_INSCRICAO_SACADOR2", "02"},
          {"INSCRICAO_EMPRESA_SACADOR", "12345678000199"},
          {"TIPO_INSCRICAO_AGENCIA", "02"},
          {"INSCRICAO_AGENCIA", "60123456000111"},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"NOSSO_NUMERO", "12345678901"},
          {"NOSSO_NUMERO_BRADESCO", "09000001234"},
          {"CARTEIRA_IMPRESSAO", "1"},
          {"PORCENTAGEM_MULTA", 2.0},
          {"PORCENTAGEM_MULTA_4C", "0000000020000"},
          {"PORCENTAGEM_MULTA_CHAR", "0200"},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "000123-1"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000123456"},
          {"ESPECIE_BOLETO", "DM"},
          {"ACEITE_COBRANCA", "N"},
          {"DATA_EMISSAO", "050324"},
          {"INSTRUCAO_1", "06"},
          {"INSTRUCAO_2", "00"},
          {"VALOR_MORA_DIARIA", "0000000000041"},
          {"DATA_DESCONTO", "000000"},
          {"VALOR_DESCONTO", "0000000000000"},
          {"VALOR_ABATIMENTO", "0000000000000"},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"CPF_CNPJ_CLIENTE", "98765432000155"},
          {"RAZAO_SOCIAL_CLIENTE", "Comércio São João"},
          {"ENDERECO_CLIENTE", "Rua das Acácias 100"},
          {"BAIRRO_CLIENTE", "Jardim América"},
          {"CEP_CLIENTE", "12245000"},
          {"CIDADE_CLIENTE", "São José dos Campos"},
          {"UF_CLIENTE", "sp"},
          {"IMPRIME_SACADOR_AVALISTA", 0.0},
          {"SACADOR_AVALISTA", "Fomento Mercantil Ltda"},
          {"LOGRADOURO_SACADOR", "Av. Paulista 1000"},
          {"BAIRRO_SACADOR", "Bela Vista"},
          {"CEP_SACADOR", "01310100"},
          {"CIDADE_SACADOR", "São Paulo"},
          {"ESTADO_SACADOR", "SP"},
          {"DIAS_PROTESTO", 5.0},
          {"MOEDA", 9.0},
          {"NOTA_SAIDA", Value()},
          {"VALOR_TOTAL_NOTA_FORMATADO", "0000000000000"},
          {"DATA_EMISSAO_NOTA", ""},
          {"CHAVE_ACESSO_NFE", ""},
          {"SEQUENCIAL_TITULO_RECEBER", 42.0},
          {"SEQUENCIAL_LINHA", "000002"},
          {"TOTAL_LINHAS", "000005"}};
}

Dataset rowsOf(const std::vector<Cells>& rows) { return test::rowsOf(baseRow(), rows); }

template <typename R>
std::string apply(R r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

// Three titles: a plain one; a Bradesco title in carteira 6 with guarantor
// and a linked invoice; a title of bank 33 in carteira 4 with guarantor,
// without a fine (its four-decimal percentage empty), with a nosso número
// of 12 characters and names longer than their fields.
std::vector<Cells> goldenRows() {
  return {baseRow(),
          with(baseRow(), {{"CODIGO_BANCO", 237.0},
                           {"CARTEIRA_IMPRESSAO", "6"},
                           {"IMPRIME_SACADOR_AVALISTA", 1.0},
                           {"TIPO_INSCRICAO_SACADOR", "04"},
                           {"TIPO_INSCRICAO_SACADOR2", "03"},
                           {"INSCRICAO_EMPRESA_SACADOR", "11222333000181"},
                           {"ACEITE_COBRANCA", "s"},
                           {"ESPECIE_BOLETO", "NP"},
                           {"MOEDA", 1.0},
                           {"NOTA_SAIDA", 4711.0},
                           {"VALOR_TOTAL_NOTA_FORMATADO", "0000000123456"},
                           {"DATA_EMISSAO_NOTA", "01032024"},
                           {"CHAVE_ACESSO_NFE", "35240312345678000199550010000047111000047110"},
                           {"SEQUENCIAL_TITULO_RECEBER", 43.0},
                           {"SEQUENCIAL_LINHA", "000003"}}),
          with(baseRow(), {{"CODIGO_BANCO", 33.0},
                           {"CARTEIRA_IMPRESSAO", "4"},
                           {"IMPRIME_SACADOR_AVALISTA", 1.0},
                           {"NOSSO_NUMERO", "123456789012"},
                           {"PORCENTAGEM_MULTA", 0.0},
                           {"PORCENTAGEM_MULTA_4C", ""},
                           {"PORCENTAGEM_MULTA_CHAR", "0000"},
                           {"ESPECIE_BOLETO", "XX"},
                           {"RAZAO_SOCIAL_CLIENTE", "Distribuidora de Alimentos Paraná do Norte Ltda ME"},
                           {"SEQUENCIAL_TITULO_RECEBER", 44.0},
                           {"SEQUENCIAL_LINHA", "000004"}})};
}

TEST(IndustrialPineRendimentoRules, FineSlotAndCompany) {
  EXPECT_EQ(apply(pine_rules::multaIndicador, {}), "2");
  EXPECT_EQ(apply(pine_rules::multaCodigo, {}), "01");
  EXPECT_EQ(apply(pine_rules::multaIndicador, {{"PORCENTAGEM_MULTA", 0.0}}), "0");
  EXPECT_EQ(apply(pine_rules::multaCodigo, {{"PORCENTAGEM_MULTA", Value()}}), "00");
  EXPECT_EQ(apply(rendimento_rules::multaPercentual, {}), "020000");

  struct {
    const char* aceite;
    const char* inicial;  // industrial, pine: first letter, either case
  } aceites[] = {{"S", "A"}, {"s", "A"}, {"Sim", "A"}, {"N", "N"}, {"", "N"}, {" S", "N"}};
  for (const auto& c : aceites)
    EXPECT_EQ(apply(pine_rules::aceiteInicial, {{"ACEITE_COBRANCA", c.aceite}}), c.inicial) << c.aceite;

  struct {
    Value codigo;
    const char* empresa;
  } codigos[] = {{Value("4412345"), "4412345"}, {Value(""), "778899"}, {Value("   "), "778899"}, {Value(), "778899"}};
  for (const auto& c : codigos) {
    Dataset ds = rowsOf({with(baseRow(), {{"CODIGO_EMPRESA_BANCO", c.codigo}})});
    EXPECT_EQ(pine_rules::codigoEmpresa(Emission{Row(ds, 0), Row(ds, 0)}), c.empresa) << c.codigo.asString();
  }
}

TEST(IndustrialPineRendimentoRules, RegistrationAndNossoNumero) {
  struct {
    const char* tipoCnpj;
    const char* tipoEmpresa;
    const char* v2;
    const char* v3;
    const char* inscricao;
  } inscricoes[] = {
      {"E", "02", "04", "02", "12345678000199"},
      {"E", "01", "03", "01", "12345678000199"},
      {"A", "02", "02", "02", "60123456000111"},
      {"", "01", "02", "02", "60123456000111"},
  };
  for (const auto& c : inscricoes) {
    const Cells row = {{"TIPO_CNPJ_REMESSA", c.tipoCnpj}, {"TIPO_INSCRICAO_EMPRESA", c.tipoEmpresa}};
    EXPECT_EQ(apply(industrial_rules::tipoInscricaoV2, row), c.v2) << c.tipoCnpj << c.tipoEmpresa;
    EXPECT_EQ(apply(industrial_rules::tipoInscricaoV3, row), c.v3) << c.tipoCnpj << c.tipoEmpresa;
    EXPECT_EQ(apply(industrial_rules::inscricao, row), c.inscricao) << c.tipoCnpj;
  }
  EXPECT_EQ(apply(industrial_rules::nomeCabecalho, {}), "Indústria Exemplo Ltda");
  EXPECT_EQ(apply(industrial_rules::nomeCabecalho, {{"TIPO_CNPJ_REMESSA", "A"}}), "Banco Correspondente S/A");

  struct {
    const char* carteira;
    double banco;
    const char* industrial63;  // before padding
    const char* industrial74;
    const char* fibra4_63;
    const char* fibra5_63;
    const char* fibra5_74;
    const char* rendimento74;
  } nossos[] = {
      {"6", 237, "12345678901", "12345678901", "12345678901", "", "12345678901", "09000001234"},
      {"61", 604, "12345678901", "             ", "12345678901", "", "12345678901", "12345678901"},
      {"D", 224, "", "             ", "", "12345678901", "", "12345678901"},
      {"4", 33, "", "             ", "", "", "12345678901", "12345678901"},
      {"", 224, "", "             ", "", "", "", "12345678901"},
  };
  for (const auto& c : nossos) {
    const Cells row = {{"CARTEIRA_IMPRESSAO", c.carteira}, {"CODIGO_BANCO", c.banco}};
    const std::string what = std::string(c.carteira) + "/" + std::to_string(c.banco);
    EXPECT_EQ(apply(industrial_rules::nossoNumeroCarteira, row), c.industrial63) << what;
    EXPECT_EQ(apply(industrial_rules::nossoNumeroBradesco, row), c.industrial74) << what;
    EXPECT_EQ(apply(fibra_rules::nossoNumeroCarteira6, row), c.fibra4_63) << what;
    EXPECT_EQ(apply(fibra_rules::nossoNumeroCarteiraD, row), c.fibra5_63) << what;
    EXPECT_EQ(apply(fibra_rules::nossoNumeroOutroBanco, row), c.fibra5_74) << what;
    EXPECT_EQ(apply(rendimento_rules::nossoNumero, row), c.rendimento74) << what;
  }

  struct {
    Value moeda;
    const char* texto;
  } moedas[] = {{Value(9.0), "1"}, {Value(1.0), "2"}, {Value(), "2"}};
  for (const auto& c : moedas) EXPECT_EQ(apply(rendimento_rules::moeda, {{"MOEDA", c.moeda}}), c.texto);
}

TEST(IndustrialPineRendimentoRules, DrawerAndInvoiceConditions) {
  struct {
    double sacador;
    const char* carteira;
    Value nota;
    bool drawer, drawerRevisao, invoice;
  } cases[] = {
      {1, "6", Value(10.0), true, true, true},
      {1, "4", Value(), true, false, false},
      {1, "41", Value(10.0), true, false, true},
      {0, "6", Value(), false, false, false},
      {1, "", Value(), true, true, false},
  };
  for (const auto& c : cases) {
    Dataset ds = rowsOf({with(baseRow(), {{"IMPRIME_SACADOR_AVALISTA", c.sacador},
                                          {"CARTEIRA_IMPRESSAO", c.carteira},
                                          {"NOTA_SAIDA", c.nota}})});
    const Emission e{Row(ds, 0), Row(ds, 0)};
    EXPECT_EQ(withGuarantor(e), c.drawer) << c.sacador << c.carteira;
    EXPECT_EQ(industrial_rules::comSacadorForaCarteira4(e), c.drawerRevisao) << c.sacador << c.carteira;
    EXPECT_EQ(withInvoice(e), c.invoice) << c.carteira;
  }
}

struct WriterFile : testing::TestWithParam<const char*> {
  test::WriterRun w;
  std::vector<std::string> lines;
  bool run(const std::string& writer, std::vector<Cells> r, int layout = 1) {
    if (!w.run(writer, rowsOf(r), layout)) return false;
    lines.clear();
    const auto faults = test::checkRemittance(w.bytes(), {{400}}, &lines);
    EXPECT_TRUE(faults.empty()) << writer << ": " << faults.front();
    return true;
  }
  std::string at(std::size_t line, int from, int width) const { return test::at(lines.at(line), from, width); }
};

TEST_P(WriterFile, MatchesTheGoldenFile) {
  const std::string writer = GetParam();
  ASSERT_TRUE(run(writer, goldenRows())) << w.message();
  const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa" / (writer + ".rem");
  if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << w.bytes();
  std::ifstream g(golden, std::ios::binary);
  ASSERT_TRUE(g) << golden;
  std::stringstream s;
  s << g.rdbuf();
  EXPECT_EQ(w.bytes(), s.str());
  EXPECT_EQ(w.ctx.registros, static_cast<int>(lines.size()));
}

// Which records follow each title, in order, and their numbers: a drawer
// record after a title with guarantor (the Industrial revisions not in
// carteira 4), an invoice record after a title with a linked invoice.
TEST_P(WriterFile, RecordsOfEachTitleNumberedInTurn) {
  const std::string writer = GetParam();
  const std::map<std::string, std::string> types = {
      {"industrial_brasil", "0115159"}, {"industrial_brasilv2", "0115419"}, {"industrial_brasilv3", "0115419"},
      {"pine", "011419"},               {"fibra_v4", "011419"},            {"fibra_v5", "011419"},
      {"rendimento", "01119"},          {"rendimento_v2", "01154159"}};
  ASSERT_TRUE(run(writer, goldenRows()));
  std::string written;
  for (const auto& l : lines) written += l[0];
  EXPECT_EQ(written, types.at(writer));
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(at(i, 395, 6), std::string(5, '0') + std::to_string(i + 1)) << writer << " record " << i;
}

// A bank code of two digits, an empty fine percentage and a nosso número
// of 12 characters keep every record at 400 positions and every field in
// place; the invoice slots after the first stay empty.
TEST_P(WriterFile, ShortBankCodeEmptyFineAndLongNossoNumeroKeepTheWidth) {
  const std::string writer = GetParam();
  ASSERT_TRUE(run(writer, goldenRows()));
  std::size_t third = 0;  // the last title's detail
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i][0] == '1') third = i;
  EXPECT_EQ(at(third, 392, 2), "05") << writer;  // still in place at the end
  if (writer == "pine" || writer == "industrial_brasilv2" || writer == "industrial_brasilv3" ||
      writer.rfind("fibra", 0) == 0) {
    EXPECT_EQ(at(third, 140, 3), "033") << writer;
    EXPECT_EQ(at(third, 90, 16), "0000000000000000") << writer;
    EXPECT_EQ(at(1, 90, 16), "2000000002000001") << writer;
  }
  if (writer == "rendimento_v2") {
    EXPECT_EQ(at(third, 140, 3), "033");
    EXPECT_EQ(at(third, 90, 16), "0000000000000000");
    EXPECT_EQ(at(1, 90, 16), "2000000002000001");
  }
  if (writer == "pine") {
    EXPECT_EQ(at(third, 63, 11), "12345678901");
  }
  for (const auto& l : lines)
    if (l[0] == '4') {
      EXPECT_EQ(test::at(l, 2, 15), "4711           ") << writer;
      EXPECT_EQ(test::at(l, 17, 13), "0000000123456") << writer;
      EXPECT_EQ(test::at(l, 38, 44), "35240312345678000199550010000047111000047110") << writer;
      EXPECT_EQ(test::at(l, 82, 160), std::string(15, ' ') + std::string(13, '0') + std::string(67, ' ') +
                                          std::string(13, '0') + std::string(52, ' '))
          << writer;
    }
}

TEST_P(WriterFile, RefusesOtherLayoutsNamingTheBank) {
  const std::string writer = GetParam();
  const std::string bank = writer.rfind("industrial", 0) == 0 ? "o Banco Industrial do Brasil"
                           : writer == "pine"                  ? "o Banco Pine S/A"
                           : writer.rfind("fibra", 0) == 0     ? "o Banco Fibra"
                                                               : "o Banco Rendimento";
  EXPECT_FALSE(run(writer, {baseRow()}, 0));
  EXPECT_EQ(w.message(), "Layout \"CNAB240\" não disponível para " + bank + ".");
  EXPECT_FALSE(run(writer, {baseRow()}, 2));
  EXPECT_EQ(w.message(), "Layout não disponível para " + bank + ".");
  EXPECT_TRUE(w.folderEmpty());
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterFile, testing::ValuesIn(kWriters));

// The Fibra revisions' own positions, a Fibra title of Fibra itself, and a
// nosso número of 12 characters cut to the 11 positions of 63-73.
TEST(IndustrialPineRendimentoFiles, FibraRevisionsDiffer) {
  test::WriterRun w;
  const Cells fibra =
      with(baseRow(), {{"CODIGO_BANCO", 224.0}, {"CARTEIRA_IMPRESSAO", "D"}, {"NOSSO_NUMERO", "123456789012"}});
  ASSERT_TRUE(w.run("fibra_v5", rowsOf({fibra})));
  auto lines = w.lines();
  EXPECT_EQ(test::at(lines[0], 27, 20), "778899              ");
  EXPECT_EQ(test::at(lines[1], 63, 11), "12345678901");
  EXPECT_EQ(test::at(lines[1], 74, 13), std::string(13, '0'));
  EXPECT_EQ(test::at(lines[1], 18, 20), "778899              ");
  ASSERT_TRUE(w.run("fibra_v4", rowsOf({fibra})));
  lines = w.lines();
  EXPECT_EQ(test::at(lines[0], 27, 20), "000000778899        ");
  EXPECT_EQ(test::at(lines[1], 63, 11), "00000000000");
  EXPECT_EQ(test::at(lines[1], 74, 13), "0123456789012");
  EXPECT_EQ(test::at(lines[1], 18, 20), "000000778899        ");
  EXPECT_EQ(test::at(lines[1], 140, 11), "22400000DMN");
  ASSERT_TRUE(w.run("fibra_v4", rowsOf({with(fibra, {{"CARTEIRA_IMPRESSAO", "6"}})})));
  EXPECT_EQ(test::at(w.lines()[1], 63, 11), "12345678901");
  EXPECT_EQ(test::at(w.lines()[1], 394, 7), "0000002");
}

}  // namespace
}  // namespace cobranca::writers
