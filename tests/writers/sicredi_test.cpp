// Sicredi writers (sicredi, sicrediv1) over an in-memory row set: which
// records follow each detail and in what order, the rules that branch as
// case tables, the message lines of sicrediv1, and each writer's file
// against a golden file. sicredi.rem was checked position by position
// against the Sicredi header, detail (type 1, both the company-printed and
// the bank-printed forms), message (2), guarantor (6), discount (7) and
// trailer tables; sicrediv1.rem against the sicrediv1 differences table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/row.hpp"
#include "writers/sicredi.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::at;
using test::Cells;
using test::with;

// The tests start from one complete title that is registered and printed by the company, and
// change just the cells a case is about, so a wrong result points at those cells. apply() hands
// such a row to a single rule and looks at the bare text it returns. SicrediRun sends rows through
// a whole writer instead, and w then holds the bytes, lines and message of the latest run, so
// lines must be read before the next one. Flags and numbers are doubles, while codes, dates and
// amounts are text that already has its leading zeros.
Cells baseRow() {
  return {{"CODIGO_CEDENTE_FORMATADO", "99999"},
          {"CODIGO_CEDENTE", "999"},
          {"INSCRICAO_EMPRESA", "12345678000199"},
          {"INSCRICAO_EMPRESA_SACADOR", "12345678000199"},
          {"DATA_REMESSA", "20240305"},
          {"NUMERO_REMESSA", 17.0},
          {"COBRANCA_REGISTRADA", 1.0},
          {"IMPRIME_BOLETO", 1.0},
          {"IMPRIME_SACADOR_AVALISTA", 0.0},
          {"PROTESTAR", 1.0},
          {"NOSSO_NUMERO", "2420001"},
          {"DATA_INSTRUCAO", "20240305"},
          {"PORCENTAGEM_MULTA", 2.0},
          {"CODIGO_INSTRUCAO_COBRANCA", "01"},
          {"NUMERO_TITULO", "000123-1"},
          {"DATA_VENCIMENTO", "100424"},
          {"VALOR", "0000000010000"},
          {"ESPECIE_BOLETO", "A"},
          {"ACEITE_COBRANCA", "S"},
          {"DATA_EMISSAO", "050324"},
          {"DIAS_PROTESTO", 3.0},
          {"VALOR_MORA_DIARIA", "0000000000033"},
          {"DATA_DESCONTO", "000000"},
          {"VALOR_DESCONTO", "0000000000000"},
          {"VALOR_ABATIMENTO", "0000000000000"},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"CPF_CNPJ_CLIENTE", "98765432000155"},
          {"RAZAO_SOCIAL_CLIENTE", "Comércio São João"},
          {"ENDERECO_CLIENTE", "Rua das Acácias 100"},
          {"CEP_CLIENTE", "89801000"},
          {"CIDADE_CLIENTE", "Chapecó"},
          {"UF_CLIENTE", "sc"},
          {"CODIGO_CLIENTE", "101"},
          {"SACADOR_AVALISTA", "Vale Verde Participações S.A."},
          {"LOGRADOURO_SACADOR", "Rua Nereu Ramos, 75"},
          {"CIDADE_SACADOR", "Chapecó"},
          {"CEP_SACADOR", "89801023"},
          {"ESTADO_SACADOR", "SC"},
          {"CHAVE", "00000000042"},
          {"SEQUENCIAL_TITULO_RECEBER", 42.0}};
}

Dataset rowsOf(const std::vector<Cells>& rows) { return test::rowsOf(baseRow(), rows); }

// Runs one rule outside a writer, on a dataset whose single row is baseRow() with the changes laid
// over it. The dataset is a named local so that it is still alive while the rule reads through the
// Row.
std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

// googletest builds a new fixture for each test, so a message changed in one test does not reach
// the next.
struct SicrediRun : testing::Test {
  test::WriterRun w;
  std::string message = "Pagável em qualquer banco.";
  SicrediRun() {
    // The callback reads the message member when the writer calls it, so a test can assign a new
    // text between two runs. Another bank number than 748 yields "banco errado", which then shows
    // up in the message record and fails the field comparison.
    w.ctx.MensagemBoleto = [this](long long banco, double, double) {
      return banco == 748 ? message : std::string("banco errado");
    };
  }
  // The record types of the file, in order.
  std::string types(const std::string& writer, const std::vector<Cells>& rows) {
    // A refused run returns its reason in place of the record types, so the caller's EXPECT_EQ
    // prints why there is no file.
    if (!w.run(writer, rowsOf(rows))) return "refused: " + w.message();
    std::string t;
    for (const auto& l : w.lines()) t += l[0];
    const auto faults = test::checkRemittance(w.bytes(), {{400}});
    // EXPECT is used because the ASSERT macros return void and cannot stand in a function that
    // returns a string. The streamed part is evaluated on failure alone, so front() is not called
    // on an empty list.
    EXPECT_TRUE(faults.empty()) << writer << ": " << faults.front();
    return t;
  }
};

TEST_F(SicrediRun, RecordsFollowingEachDetail) {
  // Switches on both optional records: the guarantor flag brings record 6 and a discount other
  // than zero brings record 7.
  const Cells comTudo = {{"IMPRIME_SACADOR_AVALISTA", 1.0}, {"VALOR_DESCONTO", "0000000000500"}};
  // Each string is the file read by record type, so "012679" is header, detail, message,
  // guarantor, discount, trailer. In sicredi the 2 depends on IMPRIME_BOLETO being 0; sicrediv1
  // writes it in all six cases. The last case shows that a discount of thirteen zeros counts as
  // none.
  struct {
    Cells row;
    const char *sicredi, *sicrediv1;
  } cases[] = {
      {{}, "019", "0129"},
      {comTudo, "01679", "012679"},
      {with(comTudo, {{"IMPRIME_BOLETO", 0.0}}), "012679", "012679"},
      {{{"IMPRIME_BOLETO", 0.0}, {"COBRANCA_REGISTRADA", 0.0}}, "0129", "0129"},
      {{{"IMPRIME_BOLETO", 2.0}}, "019", "0129"},  // neither 0 nor 1: no message in sicredi
      {{{"VALOR_DESCONTO", "0000000000000"}, {"IMPRIME_SACADOR_AVALISTA", 1.0}}, "0169", "01269"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(types("sicredi", {with(baseRow(), c.row)}), c.sicredi);
    EXPECT_EQ(types("sicrediv1", {with(baseRow(), c.row)}), c.sicrediv1);
  }
  // Records numbered one after the other, the trailer carrying the cedente code.
  ASSERT_EQ(types("sicredi", {with(baseRow(), comTudo)}), "01679");
  // These are the lines of the sicredi run just above, which is repeated because the loop ended on
  // sicrediv1. Its ASSERT also guarantees the five records that lines[4] relies on.
  const auto lines = w.lines();
  // Positions count from 1 and the loop index from 0, so lines[0] must carry "000001". The fixed
  // prefix of five zeros fits files of up to nine records.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(at(lines[i], 395, 6), "00000" + std::to_string(i + 1));
  // Reads as type 9, a 1, the bank number 748 and CODIGO_CEDENTE "999" filled to "00999";
  // CODIGO_CEDENTE_FORMATADO would have given "99999".
  EXPECT_EQ(at(lines[4], 1, 10), "9174800999");
}

// In these cases sicredi drops the first character and then keeps ten: "000123-1ab99" becomes
// "00123-1ab9". sicrediv1 keeps the first ten as they are, "000123-1ab".
TEST(SicrediRules, NumbersFineAndInscriptions) {
  struct {
    const char *numero, *sicredi, *sicrediv1;
  } numeros[] = {{"123456789", "23456789", "123456789"}, {"000123-1ab99", "00123-1ab9", "000123-1ab"}, {"", "", ""}};
  for (const auto& c : numeros) {
    EXPECT_EQ(apply(sicredi_rules::numeroTitulo, {{"NUMERO_TITULO", c.numero}}), c.sicredi);
    EXPECT_EQ(apply(sicredi_rules::numeroTituloV1, {{"NUMERO_TITULO", c.numero}}), c.sicrediv1);
  }
  // The seven digits of the base row are filled with zeros on the left to nine.
  EXPECT_EQ(apply(sicredi_rules::nossoNumero9, {}), "002420001");
  // A long client code keeps its last five digits, and a shorter one comes back without filling.
  EXPECT_EQ(apply(sicredi_rules::codigoClienteV1, {{"CODIGO_CLIENTE", "12345678"}}), "45678");
  EXPECT_EQ(apply(sicredi_rules::codigoClienteV1, {{"CODIGO_CLIENTE", "101"}}), "101");

  // Registration outranks the other cells: with it at 0 the protest instruction is two blanks
  // although PROTESTAR is 1, and the acceptance is empty although the base row says "S". When
  // registered, PROTESTAR 1 gives "06" and 2 gives "00".
  struct {
    double registrada, protestar;
    const char *tipo, *carteira, *aceite, *protesto;
  } flags[] = {{1, 1, "A", "A", "S", "06"}, {1, 2, "A", "A", "S", "00"}, {0, 1, "C", "", "", "  "}};
  for (const auto& c : flags) {
    const Cells row = {{"COBRANCA_REGISTRADA", c.registrada}, {"PROTESTAR", c.protestar}};
    EXPECT_EQ(apply(sicredi_rules::tipoCobranca, row), c.tipo);
    EXPECT_EQ(apply(sicredi_rules::tipoCarteira, row), c.carteira);
    EXPECT_EQ(apply(sicredi_rules::aceite, row), c.aceite);
    EXPECT_EQ(apply(sicredi_rules::instrucaoProtesto, row), c.protesto);
  }

  // The base row holds the same number in both inscription columns, so one has to differ here to
  // show which column a rule reads. With the flag on, the sicredi rule still returns the company's
  // number and the V1 rule the guarantor's.
  const Cells sacador = {{"IMPRIME_SACADOR_AVALISTA", 1.0}, {"INSCRICAO_EMPRESA_SACADOR", "39566840000151"}};
  EXPECT_EQ(apply(sicredi_rules::inscricaoSeSacador, sacador), "12345678000199");
  EXPECT_EQ(apply(sicredi_rules::inscricaoSeSacadorV1, sacador), "39566840000151");
  EXPECT_EQ(apply(sicredi_rules::inscricaoSeSacadorV1, {}), "");
  // An empty guarantor column falls back to INSCRICAO_EMPRESA.
  EXPECT_EQ(apply(sicredi_rules::inscricaoSacadorV1, {{"INSCRICAO_EMPRESA_SACADOR", ""}}), "12345678000199");
}

// Lines end at CR, LF or both, blank ones are dropped and a tab becomes a blank. Text over 80
// characters breaks at a blank: longa has 93, and its last blank within 80 is the 51st character,
// leaving lines of 50 and 42. A run of 170 without blanks is cut into 80, 80 and 10.
TEST(SicrediRules, MessageLinesOfSicrediv1) {
  const std::string longa = std::string(50, 'a') + " " + std::string(40, 'b') + " c";
  struct {
    std::string texto;
    std::vector<std::string> linhas;
  } cases[] = {
      {"um\r\n\r\n  \ndois\rtres\tquatro", {"um", "dois", "tres quatro"}},
      {longa, {std::string(50, 'a'), std::string(40, 'b') + " c"}},
      {std::string(170, 'x'), {std::string(80, 'x'), std::string(80, 'x'), std::string(10, 'x')}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(sicredi_rules::linhasMensagem(c.texto), c.linhas) << c.texto;
}

TEST_F(SicrediRun, MessageRecordFields) {
  // sicredi: line breaks as blanks, 320 characters; sicrediv1: four lines of 80.
  message = "l1\nl2\n\nl3\nl4\nl5\nl6";
  // IMPRIME_BOLETO must be 0 here, or sicredi writes no message record and lines[2] is the
  // trailer.
  ASSERT_TRUE(w.run("sicredi", rowsOf({with(baseRow(), {{"IMPRIME_BOLETO", 0.0}})})));
  // Each line break turns into one blank, so the empty line leaves two between l2 and l3.
  std::string expected = "l1 l2  l3 l4 l5 l6";
  expected.resize(320, ' ');
  EXPECT_EQ(at(w.lines()[2], 22, 320), expected);
  EXPECT_EQ(at(w.lines()[2], 13, 9), "002420001");

  ASSERT_TRUE(w.run("sicrediv1", rowsOf({baseRow()})));
  std::string four;
  for (const char* l : {"l1", "l2", "l3", "l4"}) four += std::string(l) + std::string(78, ' ');
  EXPECT_EQ(at(w.lines()[2], 22, 320), four);
  EXPECT_EQ(at(w.lines()[2], 13, 9), "002420001");

  message = "só uma";
  ASSERT_TRUE(w.run("sicrediv1", rowsOf({baseRow()})));
  // The accent is gone before the filling is counted: six characters and 314 blanks make 320,
  // though "ó" takes two bytes in the source text.
  EXPECT_EQ(at(w.lines()[2], 22, 320), "so uma" + std::string(314, ' '));
}

// Two titles: one the company prints, registered, with guarantor and a
// discount; one the bank prints, not registered, with a fine of 2.5 % and
// a title number of 9 characters.
TEST_F(SicrediRun, FilesMatchTheGoldenFiles) {
  const std::vector<Cells> rows = {
      with(baseRow(), {{"IMPRIME_SACADOR_AVALISTA", 1.0},
                       {"INSCRICAO_EMPRESA_SACADOR", "39566840000151"},
                       {"VALOR_DESCONTO", "0000000000500"},
                       {"DATA_DESCONTO", "050424"},
                       {"CODIGO_CLIENTE", "10345"}}),
      with(baseRow(), {{"IMPRIME_BOLETO", 0.0},
                       {"COBRANCA_REGISTRADA", 0.0},
                       {"PORCENTAGEM_MULTA", 2.5},
                       {"NUMERO_TITULO", "123456789"},
                       {"RAZAO_SOCIAL_CLIENTE", "Distribuidora de Alimentos Paraná do Norte Ltda ME"},
                       {"CHAVE", "00000000043"}})};
  message = "NF 12001 - Pedido 45120\r\nNão receber após o vencimento.";
  for (const std::string writer : {"sicredi", "sicrediv1"}) {
    SCOPED_TRACE(writer);
    ASSERT_TRUE(w.run(writer, rowsOf(rows)));
    const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa" / (writer + ".rem");
    // With the variable set, the file is rewritten from this run before it is read back, so the
    // comparison tests the writer only when the variable is unset. The temporary stream closes at
    // the end of the statement, which puts the bytes on disk before the read below.
    if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << w.bytes();
    std::ifstream g(golden, std::ios::binary);
    ASSERT_TRUE(g) << golden;
    std::stringstream s;
    s << g.rdbuf();
    EXPECT_EQ(w.bytes(), s.str());
    const auto faults = test::checkRemittance(w.bytes(), {{400}});
    EXPECT_TRUE(faults.empty()) << faults.front();
    const auto lines = w.lines();
    EXPECT_EQ(at(lines[1], 93, 4), "0200");
    // The second detail comes after the first title's own records: 6 and 7 in sicredi put it at
    // index 4, and the extra 2 in sicrediv1 moves it to 5. The fine is written in hundredths, so
    // 2.5 gives "0250".
    EXPECT_EQ(at(lines[writer == "sicredi" ? 4 : 5], 93, 4), "0250");
  }
}

// The last argument selects the layout. Value 0 gets the message that names CNAB240 and 2 the
// general one, and a refused run must leave no file behind.
TEST_F(SicrediRun, RefusesOtherLayouts) {
  for (const std::string writer : {"sicredi", "sicrediv1"}) {
    EXPECT_FALSE(w.run(writer, rowsOf({baseRow()}), 0));
    EXPECT_EQ(w.message(), "Layout \"CNAB240\" não disponível para o Banco Sicredi.");
    EXPECT_FALSE(w.run(writer, rowsOf({baseRow()}), 2));
    EXPECT_EQ(w.message(), "Layout não disponível para o Banco Sicredi.");
    EXPECT_TRUE(w.folderEmpty());
  }
}

}  // namespace
}  // namespace cobranca::writers
