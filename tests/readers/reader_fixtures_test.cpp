// Real return files, byte for byte (../shared/fixtures/retorno/cnab400,
// from the public test suites of open-source CNAB libraries; see the
// folder's README for each file's origin), read by the reader of their bank
// without a database: the values of a few records, not only a count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "readers/fields.hpp"
#include "readers/reader_engine.hpp"
#include "readers/readers.hpp"
#include "support/scripted_ui.hpp"
#include "support/fixtures.hpp"

namespace cobranca::readers {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) { return std::string(COBRANCA_SHARED_DIR) + "/fixtures/retorno/cnab400/" + name; }

struct Imported {
  MemoryReturnScreen screen;
  ImportReport report;
  test::ScriptedUi ui;
  const Value& at(std::size_t row, std::string_view col) const { return screen.cdsRetorno.at(row, col); }
};

std::unique_ptr<Imported> import(const std::string& reader, const std::string& path, int layout = 1) {
  setCenturyReferenceYear(2025);
  auto r = std::make_unique<Imported>();
  r->screen.file = path;
  r->screen.layoutIndex = layout;
  ParseOnlyLookups none;
  const ReaderDef* def = findReader(reader);
  EXPECT_NE(def, nullptr) << reader;
  r->report = importReturn(*def, r->screen, none, reasonTexts(), r->ui);
  return r;
}

DateTime d(int y, int m, int day) { return {y, m, day}; }

struct Expect {
  std::size_t row;
  std::string nosso;
  int occurrence;
  std::optional<DateTime> movement, credit;
  double paid, charges;
  bool settles;
};

struct FileCase {
  std::string file, reader;
  std::size_t rows;
  std::vector<Expect> expect;
};

class RealFiles : public testing::TestWithParam<FileCase> {};

TEST_P(RealFiles, ReadWithTheReaderOfTheirBank) {
  const FileCase& c = GetParam();
  COBRANCA_REQUIRE_FIXTURE(fixture(c.file));
  auto r = import(c.reader, fixture(c.file));
  ASSERT_EQ(r->screen.cdsRetorno.size(), c.rows);
  EXPECT_TRUE(r->report.dropped.empty());
  EXPECT_TRUE(r->ui.shown.empty()) << r->ui.shown.front().text;
  for (const auto& e : c.expect) {
    SCOPED_TRACE(c.file + " row " + std::to_string(e.row));
    EXPECT_EQ(r->at(e.row, "NOSSO_NUMERO").asString(), e.nosso);
    EXPECT_EQ(r->at(e.row, "CODIGO_OCORRENCIA").asInt(), e.occurrence);
    EXPECT_EQ(r->at(e.row, "DATA_MOVIMENTO").asDate(), e.movement);
    EXPECT_EQ(r->at(e.row, "DATA_CREDITO").asDate(), e.credit);
    EXPECT_DOUBLE_EQ(r->at(e.row, "VALOR_PAGO").asDouble(), e.paid);
    EXPECT_DOUBLE_EQ(r->at(e.row, "VALOR_DESPESA").asDouble(), e.charges);
    EXPECT_EQ(r->at(e.row, "EXECUTA_MOV_BANCARIO").asInt(), e.settles ? 1 : 0);
    EXPECT_EQ(r->at(e.row, "EXECUTA_RET_INSTRUCAO").asInt(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cnab400, RealFiles,
    testing::Values(
        // The collection charge sits at 182–188 (9.00); 189–201 is zeros.
        FileCase{"001-brasil-a.ret", "brasil", 1,
                 {{0, "11122450000000290", 6, d(2015, 9, 8), d(2015, 9, 10), 25.00, 9.00, true}}},
        // The second detail has a blank credit date: the header's (150515) is taken.
        FileCase{"237-bradesco-a.ret", "bradesco", 6,
                 {{0, "00000000030", 2, d(2015, 5, 15), d(2015, 5, 15), 1450.00, 1.60, false},
                  {1, "51350000004", 2, d(2015, 5, 15), d(2015, 5, 15), 0, 1.60, false},
                  {5, "50980000002", 10, d(2015, 5, 15), d(2015, 5, 15), 0, 0, false}}},
        FileCase{"237-bradesco-b.ret", "bradesco", 9,
                 {{0, "OCRJN6Z90W", 6, d(2022, 12, 31), d(2022, 12, 11), 9359.38, 0.42, true},
                  {1, "FHRYKGOGNE", 46, d(2022, 12, 23), d(2022, 12, 17), 8120.18, 3.92, false}}},
        // Itaú reports the net amount: the charge is added back.
        FileCase{"341-itau-a.ret", "itau_jan00", 9,
                 {{0, "OCRJN6Z9", 6, d(2022, 12, 31), d(2022, 12, 11), 9359.80, 0.42, true}}},
        FileCase{"104-caixa-a.ret", "caixa", 9,
                 {{0, "11OCRJN6Z90W", 6, d(2022, 12, 31), d(2022, 12, 11), 9359.38, 0.42, false}}},
        FileCase{"033-santander-a.ret", "santander", 9,
                 {{0, "OCRJN6Z9", 6, d(2022, 12, 31), d(2022, 12, 11), 9359.38, 0.42, true}}},
        FileCase{"707-daycoval-a.ret", "daycoval", 9,
                 {{0, "OCRJN6Z9", 6, d(2022, 12, 31), d(2022, 12, 31), 9359.38, 0.42, true}}},
        // The detail with occurrence 28 (the bank's charges) is skipped by the layout;
        // no title has 48–62 (no database here), so the number without its digit (48–55) stays.
        FileCase{"748-sicredi-a.ret", "sicredi", 1,
                 {{0, "16200001", 6, d(2016, 12, 5), d(2016, 12, 7), 5.00, 0, true}}},
        FileCase{"004-nordeste-a.ret", "banconordeste", 10,
                 {{0, "09908714", 2, d(2017, 3, 7), std::nullopt, 0, 2.46, false}}},
        // An 11-digit nosso número at 63–73 and the credit date at 386–391: the v4 layout.
        FileCase{"224-fibra-a.ret", "fibrav4", 11,
                 {{0, "00113365383", 6, d(2023, 1, 13), d(2023, 1, 16), 58590.00, 0, true}}}));

TEST(RealFileDetails, ColumnsBeyondTheCommonOnes) {
  COBRANCA_REQUIRE_FIXTURE(fixture("001-brasil-a.ret"));
  auto bb = import("brasil", fixture("001-brasil-a.ret"));
  EXPECT_EQ(bb->at(0, "TIPO_COBRANCA1").asInt(), 1);
  EXPECT_EQ(bb->at(0, "DATA_OPERACAO").asDate(), d(2015, 9, 8));
  EXPECT_EQ(bb->at(0, "LINHA").asInt(), 2);

  auto itau = import("itau_jan00", fixture("341-itau-a.ret"));
  EXPECT_EQ(itau->at(0, "SEU_NUMERO").asString(), "59723666-D");

  auto sicredi = import("sicredi", fixture("748-sicredi-a.ret"));
  EXPECT_EQ(sicredi->report.skippedByRule, 1);

  auto fibra = import("fibrav4", fixture("224-fibra-a.ret"));
  EXPECT_EQ(fibra->at(0, "CARTEIRA_BANCO").asInt(), 2);
}

// A Banco do Brasil reader given a file whose details are of another type
// says which type it reads, which it found and which lines it skipped.
TEST(RealFileVariants, WrongDetailTypeIsNamed) {
  COBRANCA_REQUIRE_FIXTURE(fixture("237-bradesco-a.ret"));
  auto r = import("brasil", fixture("237-bradesco-a.ret"));
  EXPECT_EQ(r->screen.cdsRetorno.size(), 0u);
  ASSERT_EQ(r->ui.shown.size(), 1u);
  EXPECT_EQ(r->ui.shown[0].text,
            "O leitor brasil lê registros de detalhe do tipo \"7\"; o arquivo não tem nenhum, mas tem 6 linha(s) de "
            "detalhe do tipo \"1\" (linhas 2, 3, 4, 5, 6, 7), que não foram lidas.");
  EXPECT_EQ(r->report.notices.size(), 1u);
}

TEST(RealFileVariants, LayoutIndexesTheReaderDoesNotRead) {
  COBRANCA_REQUIRE_FIXTURE(fixture("237-bradesco-a.ret"));
  auto cnab240 = import("bradesco", fixture("237-bradesco-a.ret"), 0);
  ASSERT_EQ(cnab240->ui.texts(), std::vector<std::string>{"Layout \"CNAB240\" não disponível para o Bradesco."});
  EXPECT_EQ(cnab240->screen.cdsRetorno.size(), 0u);
  auto autbank = import("bradesco", fixture("237-bradesco-a.ret"), 3);
  EXPECT_TRUE(autbank->ui.shown.empty());
  EXPECT_EQ(autbank->screen.cdsRetorno.size(), 0u);
  EXPECT_TRUE(autbank->report.refused);
  auto cnab444 = import("bradesco", fixture("237-bradesco-a.ret"), 2);
  EXPECT_EQ(cnab444->screen.cdsRetorno.size(), 6u);
}

}  // namespace
}  // namespace cobranca::readers
