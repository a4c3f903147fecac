// A real Bradesco return read against the demo business on both engines:
// the titles are found by the digits of their nosso número (the file's
// control field is blank), and a record whose title is not there stays in
// the import with its reason and is counted, never lost.
#include <gtest/gtest.h>

#include <filesystem>

#include "readers/fields.hpp"
#include "readers/reader_engine.hpp"
#include "readers/readers.hpp"
#include "readers/return_services.hpp"
#include "support/scripted_ui.hpp"
#include "support/test_db.hpp"
#include "support/fixtures.hpp"

namespace cobranca::readers {
namespace {

namespace fs = std::filesystem;

const std::string kFile = std::string(COBRANCA_SHARED_DIR) + "/fixtures/retorno/cnab400/237-bradesco-a.ret";

class ReturnDemoTest : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    setCenturyReferenceYear(2025);
  }

  ImportReport import(MemoryReturnScreen& screen) {
    screen.file = kFile;
    screen.currentBatch = {237, 0};  // no account: the file keeps its own name
    ReturnServices services(lib(), screen.currentBatch, ui_);
    return importReturn(*findReader("bradesco"), screen, services, reasonTexts(), ui_);
  }

  test::ScriptedUi ui_;
};

// The first record's nosso número 00000000030 is followed by a check digit
// that the Bradesco rule does not give; the digits match does not read it.
TEST_P(ReturnDemoTest, BradescoFileFindsItsTitlesByTheDigitsOfTheNossoNumero) {
  COBRANCA_REQUIRE_FIXTURE(kFile);
  MemoryReturnScreen screen;
  ImportReport rep = import(screen);
  ASSERT_EQ(screen.cdsRetorno.size(), 6u);
  const Dataset& ds = screen.cdsRetorno;
  EXPECT_EQ(ds.at(0, "NOSSO_NUMERO").asString(), "00000000030");
  EXPECT_EQ(ds.at(0, "SEQUENCIAL_TITULO_RECEBER").asInt(), 1010);
  EXPECT_EQ(ds.at(0, "SEQUENCIAL_CONTA_CORRENTE").asInt(), 2);
  EXPECT_TRUE(ds.at(0, "OBS_IMPORTACAO").isNull());
  EXPECT_DOUBLE_EQ(ds.at(0, "VALOR_TITULO").asDouble(), 1450.00);
  EXPECT_EQ(ds.at(5, "SEQUENCIAL_TITULO_RECEBER").asInt(), 1012);
  // The demo has no title for three of them: they stay, say so and are counted.
  for (std::size_t r : {2u, 3u, 4u}) {
    EXPECT_EQ(ds.at(r, "SEQUENCIAL_TITULO_RECEBER").asInt(), 0) << r;
    EXPECT_EQ(ds.at(r, "OBS_IMPORTACAO").asString(), "Chave Tít(0) não encontrado!") << r;
  }
  EXPECT_EQ(rep.titlesFound, 3);
  EXPECT_EQ(rep.titlesNotFound, 3);
  EXPECT_TRUE(rep.dropped.empty());
  EXPECT_TRUE(ui_.shown.empty());

  // Without its title the first record is still a row, named in the summary.
  db().exec("UPDATE orvex_fin.titulo_receber SET NUMERO_TITULO_BANCO = '.' WHERE SEQUENCIAL_TITULO_RECEBER = 1010");
  MemoryReturnScreen again;
  rep = import(again);
  ASSERT_EQ(again.cdsRetorno.size(), 6u);
  EXPECT_EQ(again.cdsRetorno.at(0, "SEQUENCIAL_TITULO_RECEBER").asInt(), 0);
  EXPECT_EQ(again.cdsRetorno.at(0, "OBS_IMPORTACAO").asString(), "Chave Tít(0) não encontrado!");
  const std::vector<std::string> summary = rep.summary();
  EXPECT_NE(std::find(summary.begin(), summary.end(), "Títulos encontrados: 2; não encontrados: 4"), summary.end());
}

COBRANCA_DB_TEST_SUITE(ReturnDemoTest);

}  // namespace
}  // namespace cobranca::readers
