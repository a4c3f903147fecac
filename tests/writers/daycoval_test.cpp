// Banco Daycoval writers (daycoval, daycovalv1, daycovalv2,
// daycoval_102018) over an in-memory row set: the nosso-número sources by
// title's bank and instruction as case tables, the revisions' differences
// as a table of positions, the invoice record and its numbering, the
// refusals, and each writer's whole file against a golden file.
// daycoval_102018.rem was checked position by position against the Daycoval
// header, detail (type 1), correspondent block, invoice record (type 4) and
// trailer tables; daycoval.rem, daycovalv1.rem and daycovalv2.rem against
// the table of the revisions' detail fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/remittance_check.hpp"
#include "support/writer_rows.hpp"
#include "writers/daycoval.hpp"
#include "writers/row.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;
using test::at;
using test::Cells;
using test::with;

// Tests the Daycoval revisions first rule by rule on a single row, then as complete files.
// threeTitles() is the batch behind both the golden files and the table of differences, so editing
// one of its cells affects the two together. DaycovalRun holds what must be true of each of the
// four writers, and DetailFieldsDiffer at the end holds the positions where they part. Cells that
// a case does not mention come from baseRow().
Cells baseRow() {
  return {{"IDENTIFICACAO_EMPRESA_COBRANCA", "49801110533315798292"},
          {"NOME_EMPRESA", "Distribuidora Vale Verde Comércio de Alimentos Ltda"},
          {"DATA_REMESSA", "100325"},
          {"TIPO_INSCRICAO_SACADOR", "02"},
          {"TIPO_INSCRICAO_SACADOR2", "02"},
          {"INSCRICAO_EMPRESA", "28455739000107"},
          {"INSCRICAO_EMPRESA_SACADOR", "28455739000107"},
          {"SEU_NUMERO", "0000000002000000000001092"},
          {"CODIGO_BANCO", "707"},
          {"NOSSO_NUMERO", "00000310"},
          {"NOSSO_NUMERO_BCOCORRESPONDENTE", Value()},
          {"NOSSO_NUMERO_BRADESCO", Value()},
          {"USO_BANCO_COBRANCA", "USO DO BANCO 77"},
          {"CARTEIRA_REMESSA", "3"},
          {"CODIGO_INSTRUCAO_COBRANCA", "1"},
          {"NUMERO_TITULO", "3306-1"},
          {"DATA_VENCIMENTO", "160425"},
          {"VALOR", "0000001540000"},
          {"ACEITE_COBRANCA", "N"},
          {"DATA_EMISSAO", "020325"},
          {"VALOR_MORA_DIARIA", "0000000000508"},
          {"DATA_DESCONTO", "000000"},
          {"VALOR_DESCONTO", "0000000000000"},
          {"VALOR_ABATIMENTO", "0000000000000"},
          {"TIPO_INSCRICAO_CLIENTE", "02"},
          {"CPF_CNPJ_CLIENTE", "16039825000150"},
          {"RAZAO_SOCIAL_CLIENTE", "Cooperativa Agroindustrial Alvorada"},
          {"ENDERECO_CLIENTE", "Caixa Postal 118"},
          {"BAIRRO_CLIENTE", "Centro"},
          {"CEP_CLIENTE", "89801970"},
          {"CIDADE_CLIENTE", "Chapecó"},
          {"UF_CLIENTE", "sc"},
          {"IMPRIME_SACADOR_AVALISTA", 0.0},
          {"SACADOR_AVALISTA", Value()},
          {"SACADOR_AVALISTA_PREENCHIDO", "Distribuidora Vale Verde Comércio"},
          {"DIAS_PROTESTO", 0.0},
          {"MOEDA", 0.0},
          {"NOTA_SAIDA", Value()},
          {"VALOR_TOTAL_NOTA_FORMATADO", Value()},
          {"DATA_EMISSAO_NOTA", Value()},
          {"CHAVE_ACESSO_NFE", Value()},
          {"SEQUENCIAL_TITULO_RECEBER", 1092.0}};
}

Dataset rowsOf(const std::vector<Cells>& rows) { return test::rowsOf(baseRow(), rows); }

// The row is the base title with the given cells replaced, so a case that says nothing of the bank
// tests a 707 title with instruction "1" and carteira "3".
std::string apply(Rule r, const Cells& changes) {
  Dataset ds = rowsOf({with(baseRow(), changes)});
  return r(Row(ds, 0));
}

// The rules for position 71 return 13 spaces when there is no number, while those for position 84
// return an empty string; the table has to keep the two apart.
const std::string kBlank13(13, ' ');

TEST(DaycovalRules, NossoNumeroAndCorrespondentBlock) {
  struct {
    const char* banco;
    const char* instrucao;
    const char* carteira;
    std::string nosso63;     // daycovalv2, daycoval_102018
    std::string nosso71;
    std::string uso84;
    // The older revisions decide by carteira alone. With carteira 4 the block is filled even for
    // instruction "02", and even for a 707 title, which then repeats its own nosso número.
    std::string nosso71V0;   // daycoval, daycovalv1 (by carteira)
    std::string uso84V0;
  } cases[] = {
      // Daycoval's own title: its nosso número, no correspondent block.
      {"707", "1", "3", "00000310", kBlank13, "", kBlank13, ""},
      // A new Bradesco title: the correspondent's numbers.
      {"237", "1", "3", "51350000", "0900000000042", "USO DO BANCO 77", kBlank13, ""},
      // Any other instruction, and an instruction held as "01": blanks.
      {"237", "02", "3", "51350000", kBlank13, "", kBlank13, ""},
      {"237", "01", "3", "51350000", kBlank13, "", kBlank13, ""},
      // Another correspondent sends the nosso número of the row.
      {"341", "1", "3", "51350000", "00000310", "USO DO BANCO 77", kBlank13, ""},
      // Carteira 4 (correspondent collection) in the older revisions.
      {"237", "02", "4", "51350000", kBlank13, "", "0900000000042", "USO DO BANCO 77"},
      {"707", "1", "4", "00000310", kBlank13, "", "00000310", "USO DO BANCO 77"},
  };
  for (const auto& c : cases) {
    // Both alternative number columns are filled in every case, so the expected text shows which
    // source was chosen: 51350000 from the correspondent column, 0900000000042 from the Bradesco
    // one, 00000310 from the base row's NOSSO_NUMERO.
    const Cells row = {{"CODIGO_BANCO", c.banco},
                       {"CODIGO_INSTRUCAO_COBRANCA", c.instrucao},
                       {"CARTEIRA_REMESSA", c.carteira},
                       {"NOSSO_NUMERO_BCOCORRESPONDENTE", "51350000"},
                       {"NOSSO_NUMERO_BRADESCO", "0900000000042"}};
    // Adds bank, instruction and carteira to a failure of any of the five expectations, which
    // otherwise would not say which case they belong to.
    SCOPED_TRACE(std::string(c.banco) + "/" + c.instrucao + "/" + c.carteira);
    EXPECT_EQ(apply(daycoval_rules::nossoNumero, row), c.nosso63);
    EXPECT_EQ(apply(daycoval_rules::correspondente, row), c.nosso71);
    EXPECT_EQ(apply(daycoval_rules::usoBanco, row), c.uso84);
    EXPECT_EQ(apply(daycoval_rules::correspondenteCarteira, row), c.nosso71V0);
    EXPECT_EQ(apply(daycoval_rules::usoBancoCarteira, row), c.uso84V0);
  }
}

TEST(DaycovalRules, AbatementOnlyWithTheAbatementInstruction) {
  struct {
    const char* instrucao;
    const char* texto;
  } cases[] = {{"04", "0000000001200"}, {"4", "0000000001200"}, {"1", ""}, {"02", ""}, {"40", ""}};
  // Both "04" and "4" count as the abatement instruction, unlike the new-title instruction above,
  // where "01" does not match "1". The "40" case guards against matching a mere part of the code.
  for (const auto& c : cases)
    EXPECT_EQ(apply(daycoval_rules::abatimento,
                    {{"CODIGO_INSTRUCAO_COBRANCA", c.instrucao}, {"VALOR_ABATIMENTO", "0000000001200"}}),
              c.texto)
        << c.instrucao;
  // The base row has the flag at 0, so a filled name alone sends nothing.
  EXPECT_EQ(apply(daycoval_rules::sacadorAvalista, {{"SACADOR_AVALISTA", "Fomento"}}), "");
  EXPECT_EQ(apply(daycoval_rules::sacadorAvalista,
                  {{"SACADOR_AVALISTA", "Fomento"}, {"IMPRIME_SACADOR_AVALISTA", 1.0}}),
            "Fomento");
}

// Three titles: Daycoval's own with a linked invoice, a new Bradesco title
// with a guarantor, and an abatement of another correspondent's title.
std::vector<Cells> threeTitles() {
  // Only the first title has NOTA_SAIDA, so the batch yields one invoice record. The second
  // combines a discount of 5.00 and an abatement of 3.00 with a zero discount date, the mix that
  // the revisions treat differently. The third has an abatement of 12.00 under instruction "04"
  // and a discount with a real date.
  return {with(baseRow(), {{"NOTA_SAIDA", "3306"},
                           {"VALOR_TOTAL_NOTA_FORMATADO", "0000001540000"},
                           {"DATA_EMISSAO_NOTA", "02032025"},
                           {"CHAVE_ACESSO_NFE", "42250328455739000107550020000033061100033064"}}),
          with(baseRow(), {{"CODIGO_BANCO", "237"},
                           {"NOSSO_NUMERO_BCOCORRESPONDENTE", "51350000"},
                           {"NOSSO_NUMERO_BRADESCO", "0900000000042"},
                           {"CARTEIRA_REMESSA", "4"},
                           {"NUMERO_TITULO", "1146"},
                           {"IMPRIME_SACADOR_AVALISTA", 1.0},
                           {"SACADOR_AVALISTA", "Vale Verde Participações S.A."},
                           {"SACADOR_AVALISTA_PREENCHIDO", "Vale Verde Participações S.A."},
                           {"DATA_DESCONTO", "000000"},
                           {"VALOR_DESCONTO", "0000000000500"},
                           {"VALOR_ABATIMENTO", "0000000000300"},
                           {"DIAS_PROTESTO", 5.0}}),
          with(baseRow(), {{"CODIGO_BANCO", "341"},
                           {"NOSSO_NUMERO_BCOCORRESPONDENTE", "77"},
                           {"CODIGO_INSTRUCAO_COBRANCA", "04"},
                           {"NUMERO_TITULO", "59723666-D"},
                           {"VALOR_ABATIMENTO", "0000000001200"},
                           {"DATA_DESCONTO", "100425"},
                           {"VALOR_DESCONTO", "0000000000100"}})};
}

// GoogleTest builds a new fixture for each test and parameter, so w starts fresh every time; runs
// inside one test share it.
struct DaycovalRun : testing::TestWithParam<const char*> {
  test::WriterRun w;
};

TEST_P(DaycovalRun, FileMatchesTheGoldenFile) {
  const std::string writer = GetParam();
  ASSERT_TRUE(w.run(writer, rowsOf(threeTitles()))) << w.message();
  // The file name is built from the writer's name, so a new entry in the instantiation also needs
  // a fixture of that name.
  const fs::path golden = fs::path(COBRANCA_SOURCE_DIR) / "tests/fixtures/remessa" / (writer + ".rem");
  // Regenerating happens before the read, which makes the comparison pass for that run whatever
  // the writer produced.
  if (std::getenv("COBRANCA_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << w.bytes();
  std::ifstream g(golden, std::ios::binary);
  ASSERT_TRUE(g) << golden;
  std::stringstream s;
  s << g.rdbuf();
  EXPECT_EQ(w.bytes(), s.str());
  const auto faults = test::checkRemittance(w.bytes(), {{400}});
  EXPECT_TRUE(faults.empty()) << faults.front();
  // Header 1, detail 2, invoice 3, details 4 and 5, trailer 6.
  const auto lines = w.lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(w.ctx.registros, 6);
  const char* types = "014119";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i][0], types[i]) << i;
    EXPECT_EQ(at(lines[i], 395, 6), "00000" + std::to_string(i + 1));
  }
  EXPECT_EQ(at(lines[0], 77, 18), "707DAYCOVAL SA    ");
  // The 44-digit access key fills positions 38 to 81 of the invoice record, uncut.
  EXPECT_EQ(at(lines[2], 38, 44), "42250328455739000107550020000033061100033064");
}

TEST_P(DaycovalRun, RefusesOtherLayoutsAndLeavesNothing) {
  const std::string writer = GetParam();
  // Layouts 0 and 2 are refused with different texts, and the folder is checked after both, so
  // neither refusal may leave a file behind.
  EXPECT_FALSE(w.run(writer, rowsOf({baseRow()}), 0));
  EXPECT_EQ(w.message(), "Layout \"CNAB240\" não disponível para o Banco Daycoval.");
  EXPECT_FALSE(w.run(writer, rowsOf({baseRow()}), 2));
  EXPECT_EQ(w.message(), "Layout não disponível para o Banco Daycoval.");
  EXPECT_TRUE(w.folderEmpty());
}

// A client's CNPJ longer than its field is refused naming the title (cutting
// it would register the title to another client); a company identification
// longer than its 20 positions is cut to them.
TEST_P(DaycovalRun, EveryRecordKeepsItsWidth) {
  const std::string writer = GetParam();
  // The first title is sound and the second has a 15-digit CNPJ for the 14 places 221 to 234. One
  // bad title refuses the whole batch, and no partial file with the good one may remain.
  EXPECT_FALSE(w.run(writer, rowsOf({baseRow(), with(baseRow(), {{"CPF_CNPJ_CLIENTE", "160398250001509"}})})));
  EXPECT_NE(w.message().find("Título: 3306-1"), std::string::npos) << w.message();
  EXPECT_NE(w.message().find("221 a 234"), std::string::npos) << w.message();
  EXPECT_TRUE(w.folderEmpty());

  // The same run object must succeed after a refusal. The identification has 22 digits and loses
  // its last two; the company's inscription has 15 and loses one.
  ASSERT_TRUE(w.run(writer, rowsOf({with(baseRow(), {{"IDENTIFICACAO_EMPRESA_COBRANCA", "4980111053331579829277"},
                                                     {"INSCRICAO_EMPRESA_SACADOR", "284557390001070"},
                                                     {"INSCRICAO_EMPRESA", "284557390001070"}})})));
  const auto lines = w.lines();
  EXPECT_TRUE(test::checkRemittance(w.bytes(), {{400}}).empty());
  // The identification starts at 27 in the header but at 18 in the detail, so the cut is checked
  // in both records.
  EXPECT_EQ(at(lines[0], 27, 20), "49801110533315798292");
  EXPECT_EQ(at(lines[1], 18, 20), "49801110533315798292");
  EXPECT_EQ(at(lines[1], 4, 14), "28455739000107");
}

// No name generator is given, so the tests are numbered by their place in this list; reordering it
// changes which writer a number means.
INSTANTIATE_TEST_SUITE_P(Writers, DaycovalRun,
                         testing::Values("daycoval", "daycovalv1", "daycovalv2", "daycoval_102018"));

// What each revision writes differently, on the three titles above.
TEST(DaycovalRevisions, DetailFieldsDiffer) {
  // Positions 174 to 192 hold a six-digit date and a 13-digit amount. For the second title
  // daycoval keeps the discount, 500, there and the abatement, 300, at 206. daycovalv1 sends the
  // sum, 800, and zeros at 206. daycovalv2 does the same and also fills the empty date with the
  // due date, 160425.
  struct {
    const char* writer;
    std::size_t line;  // 2: first title's detail, 4: second's, 5: third's
    int from, width;
    // The text must be exactly width characters long. The 37 at position 71 are 13 for the number,
    // 15 for USO DO BANCO 77 and 9 spaces. Accented letters are expected as plain lower-case ones,
    // hence COMeR for the start of Comércio.
    std::string text;
  } cases[] = {
      {"daycoval", 2, 63, 8, "00000000"},
      {"daycovalv1", 2, 63, 8, "00000000"},
      {"daycovalv2", 2, 63, 8, "00000310"},
      {"daycoval_102018", 2, 63, 8, "00000310"},
      {"daycoval", 4, 71, 37, "0900000000042USO DO BANCO 77         "},
      {"daycovalv2", 4, 71, 37, "0900000000042USO DO BANCO 77         "},
      {"daycoval", 5, 71, 37, std::string(37, ' ')},
      // The abatement of a correspondent's title is no registration: blanks.
      {"daycoval_102018", 5, 71, 37, std::string(37, ' ')},
      {"daycoval", 2, 161, 13, "0000000000508"},
      {"daycovalv1", 2, 161, 13, "0000000000000"},
      {"daycovalv2", 2, 161, 13, "0000000000000"},
      {"daycoval_102018", 2, 161, 13, "0000000000000"},
      // Discount 5.00 plus abatement 3.00 without a discount date.
      {"daycoval", 4, 174, 19, "0000000000000000500"},
      {"daycovalv1", 4, 174, 19, "0000000000000000800"},
      {"daycovalv2", 4, 174, 19, "1604250000000000800"},
      {"daycoval_102018", 4, 174, 19, "0000000000000000500"},
      {"daycoval", 4, 206, 13, "0000000000300"},
      {"daycovalv1", 4, 206, 13, "0000000000000"},
      {"daycovalv2", 4, 206, 13, "0000000000000"},
      {"daycoval_102018", 5, 206, 13, "0000000001200"},
      {"daycoval", 5, 206, 13, "0000000001200"},
      {"daycoval", 2, 2, 16, "0228455739000107"},
      {"daycoval", 2, 352, 30, std::string(30, ' ')},
      {"daycoval", 4, 352, 30, "VALE VERDE PARTICIPAcoES S.A. "},
      {"daycoval_102018", 2, 352, 30, "DISTRIBUIDORA VALE VERDE COMeR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.writer) + " line " + std::to_string(c.line) + " at " + std::to_string(c.from));
    test::WriterRun w;
    // A failed ASSERT leaves the whole test, so the cases after it are not run; a differing text
    // below is an EXPECT and lets the table go on.
    ASSERT_TRUE(w.run(c.writer, rowsOf(threeTitles()))) << w.message();
    const auto lines = w.lines();
    // line counts from 1, so this check is what makes the index line - 1 valid.
    ASSERT_GE(lines.size(), c.line);
    EXPECT_EQ(at(lines[c.line - 1], c.from, c.width), c.text);
  }
}

}  // namespace
}  // namespace cobranca::writers
