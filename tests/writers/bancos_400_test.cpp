// CNAB 400 writers of the smaller banks and of Factoring NA (intercap,
// indusval, rural, voiter, prosper, votorantim, fibra, fibra_v3, paulista,
// factoring_na) over an in-memory row set: the rules that branch as case
// tables, the refusals, and each writer's file against a golden file. The
// golden files were checked position by position against each bank's
// header and detail tables (every line of them) and the trailer "9", 393
// blanks and the line total; paulista's also against its message record
// (positions 1-400).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/bancos_400.hpp"
#include "writers/bradesco_family.hpp"
#include "writers/row.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::Cells;
using test::with;

// One row serves the ten writers, which read different columns for similar data, so changing a
// cell here can alter several golden files at once. NOSSO_NUMERO and NOSSO_NUMERO_BRADESCO are
// separate cells: overriding one leaves the other at 12345678. DIAS_PROTESTO is two-digit text
// here. TOTAL_LINHAS counts a header, two titles and a trailer, so a test with one title that is
// to be written sets it to 000003.
Cells baseRow() {
  return {{"CODIGO_EMPRESA_BANCO", "4412345"},
          {"IDENTIFICACAO_EMPRESA_COBRANCA", "0001234567"},
          {"NOME_EMPRESA", "Indústria Exemplo Ltda"},
          {"NOME_BANCO", "Banco Paulista S/A"},
          {"TIPO_CNPJ_REMESSA", "E"},
          {"DATA_REMESSA", "050324"},
          {"NUMERO_REMESSA", "17"},
          {"USO_BANCO_COBRANCA", "7"},
          {"TIPO_INSCRICAO_EMPRESA", "02"},
          {"INSCRICAO_EMPRESA", "12345678000199"},
          {"SEU_NUMERO", "0000000001000000000000042"},
          {"NOSSO_NUMERO", "12345678"},
          {"NOSSO_NUMERO_BRADESCO", "12345678"},
          {"CARTEIRA_IMPRESSAO", "1"},
          {"CARTEIRA_REMESSA", "9"},
          {"TIPO_CARTEIRA", "I"},
          {"PREFIXO_AGENCIA", "57"},
          {"CODIGO_BANCO", 453.0},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "000123-1"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000123456"},
          {"ESPECIE_BOLETO", "DM"},
          {"ACEITE_COBRANCA", "S"},
          {"IMPRIME_BOLETO", 1.0},
          {"DATA_EMISSAO", "050324"},
          {"INSTRUCAO_1", "06"},
          {"INSTRUCAO_2", "00"},
          {"VALOR_MORA_DIARIA", "0000000000041"},
          {"PORCENTAGEM_MORA_DIARIA", "0000000000033"},
          {"DATA_DESCONTO", "000000"},
          {"VALOR_DESCONTO", "0000000000100"},
          {"VALOR_ABATIMENTO", "0000000000200"},
          {"TIPO_COBRANCA", 0.0},
          {"POSSUE_APENAS_INST_ABATIMENTO", 0.0},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"TIPO_INSCRICAO_CLIENTE_NA", "2"},
          {"CPF_CNPJ_CLIENTE", "98765432000155"},
          {"RAZAO_SOCIAL_CLIENTE", "Comércio São João"},
          {"ENDERECO_CLIENTE", "Rua das Acácias 100"},
          {"BAIRRO_CLIENTE", "Centro"},
          {"CEP_CLIENTE", "12245000"},
          {"CIDADE_CLIENTE", "São José dos Campos"},
          {"UF_CLIENTE", "sp"},
          {"IMPRIME_SACADOR_AVALISTA", 0.0},
          {"SACADOR_AVALISTA", "Fomento Mercantil Ltda"},
          {"TIPO_INSCRICAO_SAC_AVALISTA", "02"},
          {"CPF_CNPJ_AVALISTA", "11222333000144"},
          {"DIAS_PROTESTO", "00"},
          {"MOEDA", 9.0},
          {"SEQUENCIAL_TITULO_RECEBER", 42.0},
          {"SEQUENCIAL_LINHA", "000002"},
          {"TOTAL_LINHAS", "000004"}};
}

// Passing the base row fixes the columns, so a cell left out of a row reads as null and not as an
// unknown column.
Dataset rowsOf(const std::vector<Cells>& rows) { return test::rowsOf(baseRow(), rows); }

// Returns the rule's own text, before any padding or cutting by the record layout.
std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

// One column is changed per case and the rest of the row stays at its base values. A rule that
// depends on two columns is therefore tested only against the base value of the other.
struct Case {
  Rule rule;
  const char* column;
  Value value;
  const char* text;
};

TEST(Bancos400Rules, EachBranchGivesItsCode) {
  // Several cases fix an order of steps. Rural trims before keeping the last 8 characters: "
  // 123456789 " gives 23456789, where cutting first would leave a blank at the end. Voiter keeps
  // the last 10 of NF-0000012345/1, which is 00012345/1. Paulista's daily interest drops a leading
  // zero to fit 12 digits but leaves 1000000000041 at 13, so no significant digit is lost.
  // Factoring NA trims, then keeps the first 12, and turns ".", "0" and empty text into twelve
  // zeros.
  const Case cases[] = {
      {bradesco_rules::especie, "ESPECIE_BOLETO", "DM", "01"},  // intercap 148-149
      {bradesco_rules::especie, "ESPECIE_BOLETO", "NP", "02"},
      {bradesco_rules::especie, "ESPECIE_BOLETO", "DS", "99"},
      {indusval_rules::instrucaoAbatimento, "VALOR_ABATIMENTO", "0000000000200", "07"},
      {indusval_rules::instrucaoAbatimento, "VALOR_ABATIMENTO", "0000000000000", "00"},
      {rural_rules::nossoNumero, "NOSSO_NUMERO", "12345678901", "45678901"},
      {rural_rules::nossoNumero, "NOSSO_NUMERO", "1234567", "1234567"},
      {rural_rules::nossoNumero, "NOSSO_NUMERO", "abcdefgh", "abcdefgh"},
      {rural_rules::nossoNumero, "NOSSO_NUMERO", " 123456789 ", "23456789"},
      {rural_rules::especie, "IMPRIME_BOLETO", 1.0, "01"},
      {rural_rules::especie, "IMPRIME_BOLETO", 0.0, "21"},
      {rural_rules::aceite, "ACEITE_COBRANCA", "S", "A"},
      {rural_rules::aceite, "ACEITE_COBRANCA", "N", "B"},
      {voiter_rules::numeroTitulo, "NUMERO_TITULO", "NF-0000012345/1", "00012345/1"},
      {voiter_rules::numeroTitulo, "NUMERO_TITULO", "123-4", "123-4"},
      {voiter_rules::moraDiaria, "VALOR_MORA_DIARIA", "0000000000041", "41"},
      {votorantim_rules::instrucaoProtesto, "DIAS_PROTESTO", "05", "81"},
      {votorantim_rules::instrucaoProtesto, "DIAS_PROTESTO", "00", "05"},
      {votorantim_rules::instrucaoProtesto, "DIAS_PROTESTO", Value(), "05"},
      {paulista_rules::nomeEmpresa, "TIPO_CNPJ_REMESSA", "E", "Indústria Exemplo Ltda"},
      {paulista_rules::nomeEmpresa, "TIPO_CNPJ_REMESSA", "B", "Banco Paulista S/A"},
      {paulista_rules::seuNumero, "SEU_NUMERO", "AB12345678CD1234567890123", "123456781234567890123"},
      {paulista_rules::seuNumero, "SEU_NUMERO", "AB1234", "1234"},
      {paulista_rules::aceite, "ACEITE_COBRANCA", "sim", "A"},
      {paulista_rules::aceite, "ACEITE_COBRANCA", "N", "N"},
      {paulista_rules::aceite, "ACEITE_COBRANCA", "", "N"},
      {paulista_rules::moraDiaria, "VALOR_MORA_DIARIA", "0000000000041", "000000000041"},
      {paulista_rules::moraDiaria, "VALOR_MORA_DIARIA", "1000000000041", "1000000000041"},
      {factoring_na_rules::nossoNumero, "NOSSO_NUMERO", " 12345678901234 ", "123456789012"},
      {factoring_na_rules::nossoNumero, "NOSSO_NUMERO", ".", "000000000000"},
      {factoring_na_rules::nossoNumero, "NOSSO_NUMERO", "0", "000000000000"},
      {factoring_na_rules::nossoNumero, "NOSSO_NUMERO", "", "000000000000"},
      {factoring_na_rules::emissaoBoleto, "IMPRIME_BOLETO", 1.0, "2"},
      {factoring_na_rules::emissaoBoleto, "IMPRIME_BOLETO", 0.0, "1"},
      {factoring_na_rules::tipoInscricaoAvalista, "IMPRIME_SACADOR_AVALISTA", 1.0, "02"},
      {factoring_na_rules::tipoInscricaoAvalista, "IMPRIME_SACADOR_AVALISTA", 0.0, "00"},
      {factoring_na_rules::cpfCnpjAvalista, "IMPRIME_SACADOR_AVALISTA", 1.0, "11222333000144"},
      {factoring_na_rules::cpfCnpjAvalista, "IMPRIME_SACADOR_AVALISTA", 0.0, "00000000000000"},
  };
  // A failure is labelled with the column and value, not the rule. Rules that share a column, such
  // as the two on IMPRIME_BOLETO, are told apart by the expected code.
  for (const Case& c : cases)
    EXPECT_EQ(apply(c.rule, {{c.column, c.value}}), c.text) << c.column << " = " << c.value.asString();
}

TEST(Bancos400Rules, PaulistaMessageLines) {
  using paulista_rules::linhasMensagem;
  // CR LF and LF both end a line, and the empty line between the two LFs is dropped instead of
  // taking up a slot in the message.
  EXPECT_EQ(linhasMensagem("Não receber após o vencimento\r\nJuros de 1% ao dia\n\nProtestar"),
            (std::vector<std::string>{"Não receber após o vencimento", "Juros de 1% ao dia", "Protestar"}));
  // An asterisk separates lines too, and what follows the fifth line is discarded.
  EXPECT_EQ(linhasMensagem("1*2*3*4*5*6*7"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(linhasMensagem("Uma linha só"), std::vector<std::string>{"Uma linha só"});
}

// The article is part of each name because the refusal reads "para o Banco Rural" but "para a
// Factoring NA". A writer added to the parameter list below needs an entry here, or at() throws in
// the refusal test.
const std::map<std::string, std::string>& institutions() {
  static const std::map<std::string, std::string> names = {
      {"intercap", "o Banco INTERCAP"},   {"indusval", "o Banco Indusval"}, {"rural", "o Banco Rural"},
      {"voiter", "o Banco Voiter"},       {"prosper", "o Banco Prosper"},   {"votorantim", "o Banco Votorantim"},
      {"fibra", "o Banco Fibra"},         {"fibra_v3", "o Banco Fibra"},    {"paulista", "o Banco Paulista"},
      {"factoring_na", "a Factoring NA"}};
  return names;
}

// The stored boleto message of title 42 (the first row's).
Dataset mensagemDoTitulo(double titulo) {
  // A title without a message is an empty row set, not a row with empty text. The CR LF in title
  // 42's message makes it two lines, so a test can see where each one lands.
  Dataset ds({"MENSAGEM_COMPLETA"});
  if (titulo == 42) ds.appendRow({Value("Não receber após o vencimento.\r\nJuros de mora: R$ 0,41 ao dia.")});
  return ds;
}

// The test parameter is the writer's name, and each test gets a new WriterRun with its own
// temporary folder.
struct Bancos400Run : testing::TestWithParam<const char*> {
  test::WriterRun w;
  bool run(const std::string& writer, std::vector<Cells> r, int layout = 1) {
    // The lookup is supplied whichever writer runs; the record counts below show that paulista
    // alone adds a record because of it.
    w.ctx.Q_MensagemBoleto = mensagemDoTitulo;
    return w.run(writer, rowsOf(r), layout);
  }
};

// Two titles: an entry, and a write-off of another title sent with a
// guarantor, with protest days, without abatement, with an eleven-digit
// nosso número and names longer than their fields.
std::vector<Cells> twoTitles() {
  // The second row takes the other side of many rules in the table above: species DS, acceptance
  // N, no printed boleto, protest days 05 and no abatement. Each golden file thus holds both
  // outcomes where its writer uses such a rule. Title number 43 has no stored message, so paulista
  // adds its extra record after the first title only.
  return {baseRow(), with(baseRow(), {{"CODIGO_INSTRUCAO_COBRANCA", "02"},
                                      {"SEQUENCIAL_TITULO_RECEBER", 43.0},
                                      {"IMPRIME_SACADOR_AVALISTA", 1.0},
                                      {"DIAS_PROTESTO", "05"},
                                      {"VALOR_ABATIMENTO", "0000000000000"},
                                      {"NOSSO_NUMERO", "98765432101"},
                                      {"ESPECIE_BOLETO", "DS"},
                                      {"ACEITE_COBRANCA", "N"},
                                      {"IMPRIME_BOLETO", 0.0},
                                      {"RAZAO_SOCIAL_CLIENTE", "Distribuidora de Alimentos Paraná do Norte Ltda ME"},
                                      {"NUMERO_TITULO", "NF-0000012345/1"},
                                      {"SEQUENCIAL_LINHA", "000003"}})};
}

TEST_P(Bancos400Run, FileMatchesTheGoldenFile) {
  const std::string writer = GetParam();
  // Stops here on a refusal, showing its message, because there would be no file to compare or to
  // store as golden.
  ASSERT_TRUE(run(writer, twoTitles())) << w.message();
  const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa" / (writer + ".rem");
  // The variable's presence is what counts, even with an empty value. When it is set, the
  // comparison below passes on whatever was just written.
  if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << w.bytes();
  std::ifstream g(golden, std::ios::binary);
  // Without this check a missing golden file would look like an empty one and show up as a
  // confusing difference.
  ASSERT_TRUE(g) << golden;
  std::stringstream s;
  s << g.rdbuf();
  EXPECT_EQ(w.bytes(), s.str());
  // paulista follows the first title's detail with its message record.
  EXPECT_EQ(w.ctx.registros, writer == "paulista" ? 5 : 4);
  // This does not depend on the golden file, so a record of the wrong length is still reported
  // when the golden files are being rewritten.
  const auto faults = test::checkRemittance(w.bytes(), {{400}});
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_P(Bancos400Run, RefusesOtherLayoutsNamingTheInstitution) {
  const std::string writer = GetParam();
  const std::string& name = institutions().at(writer);
  // WriterRun clears the screen before each run, so each message read below belongs to the refusal
  // just above it.
  EXPECT_FALSE(run(writer, {baseRow()}, 0));
  EXPECT_EQ(w.message(), "Layout \"CNAB240\" não disponível para " + name + ".");
  EXPECT_FALSE(run(writer, {baseRow()}, 2));
  // For layout 2 voiter names the layout in its refusal, while the others use the general
  // sentence. For layout 3 voiter uses the general sentence too.
  EXPECT_EQ(w.message(), writer == "voiter" ? "Layout \"CNAB444\" não disponível para o Banco Voiter."
                                            : "Layout não disponível para " + name + ".");
  EXPECT_FALSE(run(writer, {baseRow()}, 3));
  EXPECT_EQ(w.message(), "Layout não disponível para " + name + ".");
  EXPECT_TRUE(w.folderEmpty());
}

// Each name is used in three places: after the ex_gera_remessa_cobranca_ prefix in the registry,
// as the golden file's name and as the key in institutions(). A new writer needs all three.
INSTANTIATE_TEST_SUITE_P(Writers, Bancos400Run,
                         testing::Values("intercap", "indusval", "rural", "voiter", "prosper", "votorantim", "fibra",
                                         "fibra_v3", "paulista", "factoring_na"));

// Voiter writes the seu número and the value as the row set gives them:
// a longer seu número is cut to its 25 positions, a value of more than 13
// digits is refused naming the title, and no file is left.
TEST(VoiterWriter, KeepsEveryRecordAt400Positions) {
  test::WriterRun w;
  // The seu número has 29 characters, four more than its field, and there is a single title, so
  // the total is three lines.
  ASSERT_TRUE(w.run("voiter", rowsOf({with(baseRow(), {{"SEU_NUMERO", "00000000010000000000000420001"},
                                                       {"TOTAL_LINHAS", "000003"}})})));
  const auto lines = w.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(test::at(lines[1], 38, 25), "0000000001000000000000042");
  // The next field starts right after position 62. Had the last four digits not been cut, they
  // would stand here and push the nosso número to the right.
  EXPECT_EQ(test::at(lines[1], 63, 8), "12345678");
  EXPECT_TRUE(test::checkRemittance(w.bytes(), {{400}}).empty());

  // A second run object has its own folder. In the first one the file just written would make the
  // folder check below fail.
  test::WriterRun refused;
  // The value has 14 digits. Cutting it like the seu número would change the amount, so the title
  // is refused instead.
  EXPECT_FALSE(refused.run("voiter", rowsOf({with(baseRow(), {{"VALOR", "12345678901234"}})})));
  EXPECT_NE(refused.message().find("Título: 000123-1"), std::string::npos) << refused.message();
  EXPECT_TRUE(refused.folderEmpty());
}

// Paulista's message record: only after a title with a stored message; a
// failing lookup leaves the title without it, and the file is still written.
TEST(PaulistaWriter, MessageRecordOnlyWhereTheTitleHasOne) {
  test::WriterRun w;
  w.ctx.Q_MensagemBoleto = mensagemDoTitulo;
  ASSERT_TRUE(w.run("paulista", rowsOf(twoTitles())));
  auto lines = w.lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(test::at(lines[2], 1, 2), "21");
  // The stored text has "Não" and "após"; the record carries them without accents. The sentence is
  // exactly 30 characters long.
  EXPECT_EQ(test::at(lines[2], 38, 30), "Nao receber apos o vencimento.");
  EXPECT_EQ(test::at(lines[2], 107, 1), "3");
  // The second line also has 30 characters, so reading 31 shows the blank that follows it.
  EXPECT_EQ(test::at(lines[2], 108, 31), "Juros de mora: R$ 0,41 ao dia. ");
  EXPECT_EQ(test::at(lines[2], 395, 6), "000003");
  EXPECT_EQ(test::at(lines[3], 1, 1), "1");
  // The trailer is numbered 000005 while the rows give a total of 000004, so the writer has to
  // count the message record itself.
  EXPECT_EQ(test::at(lines[4], 395, 6), "000005");

  // The return type is spelled out because a lambda that only throws would be deduced as returning
  // void. WriterRun catches nothing but Abort, so this error would end the test if the writer let
  // it out.
  w.ctx.Q_MensagemBoleto = [](double) -> Dataset { throw std::runtime_error("tabela indisponível"); };
  ASSERT_TRUE(w.run("paulista", rowsOf(twoTitles())));
  lines = w.lines();
  // The same path is written again, so four records also show that nothing of the earlier
  // five-record file remains.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(test::at(lines[3], 395, 6), "000004");
}

}  // namespace
}  // namespace cobranca::writers
