// The Industrial do Brasil, Pine, Fibra and Rendimento demo accounts' batches
// on the command line: a new batch, all its pending instructions, the file,
// which passes the shared file check and carries the drawer record 5 and
// the invoice record 4 where the account and the titles ask for them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/cli_generation.hpp"
#include "support/run_command.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;
using test::runCli;

class CliIndustrialPineRendimento : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    char t[] = "/tmp/cobranca-cli-industrial.XXXXXX";
    dir = ::mkdtemp(t);
    db().exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = :d "
              "WHERE SEQUENCIAL_CONTA_CORRENTE BETWEEN 180 AND 183",
              {{"d", dir.string()}});
    lib().disconnect();  // the command line opens its own session
  }
  void TearDown() override {
    fs::remove_all(dir);
    DbTest::TearDown();
  }
  std::string cli() const { return "--db '" + scratch_->server() + "' "; }
  fs::path dir;
};

TEST_P(CliIndustrialPineRendimento, BatchesGenerateWithDrawerAndInvoiceRecords) {
  struct {
    const char* conta;
    const char* banco;  // header, positions 77-94
    long drawers, invoices;
  } accounts[] = {{"604180", "604BCO INDUSTRIAL ", 2, 1},
                  {"643181", "643PINE S/A       ", 0, 1},
                  {"224182", "224BANCO FIBRA S/A", 0, 1},
                  {"633183", "633BCO RENDIMENTO ", 2, 1}};
  for (const auto& a : accounts) {
    SCOPED_TRACE(a.conta);
    const auto b = test::generateBatchFromCli(cli(), a.conta);
    ASSERT_TRUE(b.generated) << b.gerar.err << b.gerar.out;
    EXPECT_EQ(fs::path(b.arquivo).parent_path(), dir);
    EXPECT_TRUE(b.faults.empty()) << b.faults.front();
    const auto& lines = b.lines;
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(b.registros, static_cast<long>(lines.size()));
    EXPECT_EQ(lines.front().substr(76, 18), a.banco);
    const auto count = [&](char type) {
      return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l[0] == type; });
    };
    EXPECT_EQ(count('1'), 2);
    EXPECT_EQ(count('5'), a.drawers);
    EXPECT_EQ(count('4'), a.invoices);
  }
}

COBRANCA_DB_TEST_SUITE(CliIndustrialPineRendimento);

}  // namespace
}  // namespace cobranca
