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
  // A bank's own file is what its layout says, line by line, and its trailer's count agrees.
  EXPECT_FALSE(r->report.damaged()) << testing::PrintToString(r->report.summary());
  EXPECT_EQ(r->report.headerLine, 1);
  EXPECT_EQ(r->report.trailerLine, r->report.lines);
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

// Every row of a file is what its record reads as alone, between the
// file's header and trailer: a value taken again from an earlier record
// (fields that repeat are converted once) is never one of another record.
// LINHA, the record's place in the file, is left out.
void expectRowsAsRecordsAlone(const std::string& reader, const std::string& path, const fs::path& dir) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l + "\n");
  ASSERT_GE(lines.size(), 3u);
  auto whole = import(reader, path);
  std::size_t next = 0;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string alonePath = (dir / "alone.ret").string();
    std::ofstream(alonePath, std::ios::binary) << lines.front() << lines[i] << lines.back();
    auto alone = import(reader, alonePath);
    for (std::size_t r = 0; r < alone->screen.cdsRetorno.size(); ++r, ++next) {
      ASSERT_LT(next, whole->screen.cdsRetorno.size()) << "line " << i + 1;
      const auto& names = whole->screen.cdsRetorno.fieldNames();
      for (std::size_t c = 0; c < names.size(); ++c) {
        if (names[c] == "LINHA") continue;
        EXPECT_EQ(whole->screen.cdsRetorno.row(next)[c], alone->screen.cdsRetorno.row(r)[c])
            << "line " << i + 1 << ", column " << names[c];
      }
    }
  }
  EXPECT_EQ(next, whole->screen.cdsRetorno.size());
}

fs::path testDir() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::temp_directory_path() / ("cobranca_" + std::string(info->test_suite_name()) + "_" +
                                              std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

TEST_P(RealFiles, EveryRowReadsAsItsRecordAlone) {
  const FileCase& c = GetParam();
  COBRANCA_REQUIRE_FIXTURE(fixture(c.file));
  const fs::path dir = testDir();
  expectRowsAsRecordsAlone(c.reader, fixture(c.file), dir);
  fs::remove_all(dir);
}

// Fields that repeat, alternate, and change on every record, for long
// enough that a field changing every time is no longer kept.
TEST(RealFileDetails, RepeatingAndChangingFieldsReadAsTheirRecordsAlone) {
  const fs::path dir = testDir();
  std::string file = "02RETORNO01COBRANCA" + std::string(381, ' ') + "\r\n";
  file.replace(379, 6, "150525");
  char buf[32];
  for (int i = 1; i <= 60; ++i) {
    std::string line(400, '0');
    line[0] = '1';
    line.replace(20, 17, i % 5 ? "0009014670019669P" : "0009014670019670X");
    std::snprintf(buf, sizeof buf, "%010d%015d", 2, 1000 + i);
    line.replace(37, 25, buf);
    std::snprintf(buf, sizeof buf, "%011d%c", 80000 + i, i % 3 ? 'P' : '1');
    line.replace(70, 12, buf);
    line.replace(108, 2, i % 3 ? "06" : i % 2 ? "02" : "03");
    std::snprintf(buf, sizeof buf, "%02d0525", 10 + i / 7);
    line.replace(110, 6, buf);
    line.replace(253, 13, i % 3 == 1 ? "0000000630000" : i % 3 ? "0000000000000" : "0000001250075");
    line.replace(295, 6, i % 4 ? "160525" : "000000");
    line.replace(318, 20, i % 6 ? std::string(20, ' ') : "0102" + std::string(16, ' '));
    std::snprintf(buf, sizeof buf, "%06d", i + 1);
    line.replace(394, 6, buf);
    file += line + "\r\n";
  }
  file += "9201237" + std::string(387, ' ') + "000062\r\n";
  const std::string path = (dir / "CB150525.RET").string();
  std::ofstream(path, std::ios::binary) << file;
  expectRowsAsRecordsAlone("bradesco", path, dir);
  fs::remove_all(dir);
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
