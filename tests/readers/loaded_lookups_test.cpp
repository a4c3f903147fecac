// The import's lookups answered from what was read once give the rows, the
// error rows and the counts that asking the database record by record gives,
// on the demo business: a Bradesco return that names its titles by key, by
// nosso número only, titles written off (not among those read at once),
// unknown keys and accounts, and every real return file at hand.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "readers/fields.hpp"
#include "readers/reader_engine.hpp"
#include "readers/readers.hpp"
#include "readers/return_services.hpp"
#include "session/nosso_numero.hpp"
#include "support/fixtures.hpp"
#include "support/scripted_ui.hpp"
#include "support/test_db.hpp"

namespace cobranca::readers {
namespace {

namespace fs = std::filesystem;

struct Imported {
  MemoryReturnScreen screen;
  ImportReport report;
};

class LoadedLookupsTest : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    setCenturyReferenceYear(2025);
    std::string pattern = (fs::temp_directory_path() / "cobranca_loaded_lookups.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    fs::remove_all(dir_);
    DbTest::TearDown();
  }

  Imported import(const std::string& reader, const std::string& file, double bank, double account, int layout,
                  LookupMode mode) {
    Imported r;
    r.screen.file = file;
    r.screen.layoutIndex = layout;
    r.screen.bank = bank;
    r.screen.currentBatch = {bank, account};
    test::ScriptedUi ui;
    r.report = importWithDatabase(*findReader(reader), r.screen, lib(), ui, mode);
    return r;
  }

  // Both ways, compared value by value; gives how many titles were found.
  long same(const std::string& reader, const std::string& file, double bank, double account = 0, int layout = 1) {
    SCOPED_TRACE(file);
    const Imported loaded = import(reader, file, bank, account, layout, LookupMode::loadedOnce);
    const Imported each = import(reader, file, bank, account, layout, LookupMode::statementPerRecord);
    EXPECT_EQ(loaded.report.rows, each.report.rows);
    EXPECT_EQ(loaded.report.titlesFound, each.report.titlesFound);
    EXPECT_EQ(loaded.report.titlesNotFound, each.report.titlesNotFound);
    auto compare = [](const Dataset& a, const Dataset& b) {
      ASSERT_EQ(a.size(), b.size());
      ASSERT_EQ(a.fieldNames(), b.fieldNames());
      for (std::size_t r = 0; r < a.size(); ++r)
        for (std::size_t c = 0; c < a.fieldNames().size(); ++c) {
          const Value &x = a.row(r)[c], &y = b.row(r)[c];
          EXPECT_TRUE(x == y && x.display() == y.display() && x.isNull() == y.isNull())
              << "row " << r << " " << a.fieldNames()[c] << ": " << x.display() << " / " << y.display();
        }
    };
    compare(loaded.screen.cdsRetorno, each.screen.cdsRetorno);
    // Error rows draw their keys from a sequence: compared without them.
    EXPECT_EQ(loaded.screen.cdsErros.size(), each.screen.cdsErros.size());
    for (std::size_t r = 0; r < std::min(loaded.screen.cdsErros.size(), each.screen.cdsErros.size()); ++r)
      EXPECT_EQ(loaded.screen.cdsErros.at(r, "MENSAGEM").asString(), each.screen.cdsErros.at(r, "MENSAGEM").asString());
    return each.report.titlesFound;
  }

  fs::path dir_;
};

// One Bradesco detail: the account and title keys in the control field
// (blank when 0), the printed nosso número, the occurrence and the carteira.
std::string detail(int seq, long long account, long long title, const std::string& nosso, const char* occurrence,
                   const char* carteira) {
  std::string line(400, '0');
  line[0] = '1';
  line.replace(20, 17, std::string("0") + carteira + "014670019669P");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%010lld%015lld", account, title);
  line.replace(37, 25, title ? std::string(buf) : std::string(25, ' '));
  line.replace(70, 12, nosso.empty() ? std::string(12, '0') : pkg_remessa::numero_titulo_bradesco(std::string(carteira).substr(1), nosso));
  line.replace(108, 2, occurrence);
  line.replace(110, 6, "150525");
  line.replace(253, 13, "0000000630000");
  line.replace(295, 6, "160525");
  line.replace(318, 20, std::string(20, ' '));
  std::snprintf(buf, sizeof buf, "%06d", seq);
  line.replace(394, 6, buf);
  return line;
}

TEST_P(LoadedLookupsTest, DemoTitlesByKeyByNossoNumeroWrittenOffAndUnknown) {
  Db& d = db();
  // One title written off (the open titles read at once leave it out), one
  // with a receipt and a discount, one settling through the account's
  // return settings for carteira 9.
  d.exec("UPDATE orvex_fin.titulo_receber SET DATA_BAIXA = '2025-05-01' WHERE SEQUENCIAL_TITULO_RECEBER = 1011");
  d.exec("UPDATE orvex_fin.titulo_receber SET DESCONTO = 2, DATA_DESCONTO = '2025-06-01' "
         "WHERE SEQUENCIAL_TITULO_RECEBER = 1012");
  d.exec("INSERT INTO orvex_fin.conta_corrente_retorno (SEQUENCIAL_CONTA_CORRENTE, CARTEIRA_BANCO, "
         "SEQUENCIAL_CONTA_LIQUIDACAO, CODIGO_HISTORICO, CODIGO_TIPO_BAIXA) VALUES (2, 9, 11, 102, NULL)");
  const Dataset titles = d.query(
      "SELECT SEQUENCIAL_TITULO_RECEBER, COALESCE(SEQUENCIAL_CONTA_CORRENTE, 0), NUMERO_TITULO_BANCO "
      "FROM orvex_fin.titulo_receber WHERE CODIGO_BANCO = 237 OR BANCO_CORRESPONDENTE = 237 "
      "ORDER BY SEQUENCIAL_TITULO_RECEBER");
  ASSERT_GT(titles.size(), 3u);
  const std::string file = (dir_ / "CB150525.RET").string();
  {
    std::ofstream f(file, std::ios::binary);
    std::string header(400, ' ');
    header.replace(0, 19, "02RETORNO01COBRANCA");
    header.replace(379, 6, "150525");
    header.replace(394, 6, "000001");
    f << header << "\r\n";
    int seq = 2;
    const char* occurrences[] = {"02", "06", "09", "10", "03"};
    for (std::size_t i = 0; i < titles.size(); ++i) {
      const long long key = titles.row(i)[0].asInt(), account = titles.row(i)[1].asInt();
      const std::string nosso = titles.row(i)[2].isNull() ? "" : titles.row(i)[2].asString();
      const char* occurrence = occurrences[i % 5];
      f << detail(seq++, account, key, nosso, occurrence, i % 2 ? "009" : "006") << "\r\n";
      f << detail(seq++, 0, 0, nosso, occurrence, "009") << "\r\n";
    }
    f << detail(seq++, 999, 999999, "", "06", "009") << "\r\n";  // neither the account nor the title exists
    f << detail(seq++, 8, 1010, "", "06", "009") << "\r\n";       // the title under another account
    f << "9201237" << std::string(387, ' ') << "000000\r\n";
  }
  EXPECT_GE(same("bradesco", file, 237, 2), static_cast<long>(titles.size()));
  EXPECT_GE(same("bradesco", file, 237, 0), static_cast<long>(titles.size()));
}

TEST_P(LoadedLookupsTest, RealReturnFiles) {
  const std::string root = std::string(COBRANCA_SHARED_DIR) + "/fixtures/retorno";
  COBRANCA_REQUIRE_FIXTURE(root);
  struct Case {
    const char* file;
    const char* reader;
    double bank;
    int layout;
  };
  const Case cases[] = {
      {"cnab400/001-brasil-a.ret", "brasil", 1, 1},         {"cnab400/004-nordeste-a.ret", "banconordeste", 4, 1},
      {"cnab400/033-santander-a.ret", "santander", 33, 1},  {"cnab400/104-caixa-a.ret", "caixa", 104, 1},
      {"cnab400/224-fibra-a.ret", "fibrav4", 224, 1},       {"cnab400/237-bradesco-a.ret", "bradesco", 237, 1},
      {"cnab400/237-bradesco-b.ret", "bradesco", 237, 1},   {"cnab400/341-itau-a.ret", "itau_jan00", 341, 1},
      {"cnab400/707-daycoval-a.ret", "daycoval", 707, 1},   {"cnab400/748-sicredi-a.ret", "sicredi", 748, 1},
      {"cnab240/001-brasil-a.ret", "cnab240", 1, 0},        {"cnab240/033-santander-a.ret", "cnab240", 33, 0},
      {"cnab240/104-caixa-a.ret", "cnab240", 104, 0},
  };
  for (const Case& c : cases) {
    const std::string path = root + "/" + c.file;
    COBRANCA_REQUIRE_FIXTURE(path);
    same(c.reader, path, c.bank, 0, c.layout);
  }
}

COBRANCA_DB_TEST_SUITE(LoadedLookupsTest);

}  // namespace
}  // namespace cobranca::readers
