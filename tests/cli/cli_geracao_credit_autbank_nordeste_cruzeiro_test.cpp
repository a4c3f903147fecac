// Batches of the Credit Partners, Banco Original (through the correspondent
// layout), Banco do Nordeste, Cruzeiro do Sul and Sofisa (revision 2) demo
// accounts generated from the command line: each file passes the shared
// check and carries the records its layout writes for those titles.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/cli_generation.hpp"
#include "support/run_command.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;
using test::runCli;

class CliGeracaoCorrespondentes : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    char t[] = "/tmp/cobranca-cli-correspondentes.XXXXXX";
    dir = ::mkdtemp(t);
    db().exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = :d "
              "WHERE SEQUENCIAL_CONTA_CORRENTE IN (8, 200, 201, 202, 203)",
              {{"d", dir.string()}});
    lib().disconnect();  // the command line opens its own session
  }
  void TearDown() override {
    fs::remove_all(dir);
    DbTest::TearDown();
  }
  std::string cli(const std::string& empresa) const {
    return "--db '" + scratch_->server() + "' --empresa " + empresa + " ";
  }
  fs::path dir;
};

TEST_P(CliGeracaoCorrespondentes, BatchesGenerate) {
  struct {
    const char* empresa;
    const char* conta;
    const char* cabecalho;  // header 77-94 begins with it
    const char* tipos;      // first character of each record
  } accounts[] = {
      {"1", "200999", "999CREDIT PARTNERS", "014319"},  // invoice and fine after the first title
      {"2", "201212", "212Banco Original", "012129"},   // assignment record after each detail
      {"2", "999", "004B.DO NORDESTE", "0119"},
      {"2", "202229", "                  ", "0119"},
      {"2", "203637", "637SOFISA S/A", "015159"},  // the account's guarantor: a drawer record after each detail
  };
  for (const auto& a : accounts) {
    SCOPED_TRACE(a.conta);
    const auto b = test::generateBatchFromCli(cli(a.empresa), a.conta);
    ASSERT_TRUE(b.generated) << b.gerar.err << b.gerar.out;
    EXPECT_TRUE(b.faults.empty()) << b.faults.front();
    const auto& lines = b.lines;
    EXPECT_EQ(b.registros, static_cast<long>(lines.size()));
    std::string tipos;
    for (const auto& l : lines) tipos += l.substr(0, 1);
    EXPECT_EQ(tipos, a.tipos);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().substr(76, 18).find(a.cabecalho), 0u) << lines.front();
  }
}

COBRANCA_DB_TEST_SUITE(CliGeracaoCorrespondentes);

}  // namespace
}  // namespace cobranca
