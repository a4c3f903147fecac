// The Industrial do Brasil, Pine, Fibra and Rendimento demo accounts' batches
// on the command line: a new batch, all its pending instructions, the file,
// which passes the shared file check and carries the drawer record 5 and
// the invoice record 4 where the account and the titles ask for them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/remittance_check.hpp"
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
    auto r = runCli(cli() + "remessa nova --conta " + a.conta + " --sim --json");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string lote = nlohmann::json::parse(r.out)["SEQUENCIAL_REMESSA"].dump();
    r = runCli(cli() + "remessa incluir " + lote + " --modo todas --sim");
    ASSERT_EQ(r.status, 0) << r.err;
    r = runCli(cli() + "remessa gerar " + lote + " --sim --json");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const auto gerado = nlohmann::json::parse(r.out);
    const std::string arquivo = gerado["arquivo"];
    EXPECT_EQ(fs::path(arquivo).parent_path(), dir);
    std::vector<std::string> lines;
    const auto faults = test::checkRemittanceFile(arquivo, {{400}}, &lines);
    EXPECT_TRUE(faults.empty()) << faults.front();
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(gerado["registros"].get<long>(), static_cast<long>(lines.size()));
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
