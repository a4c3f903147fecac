// The demo accounts of the smaller banks' CNAB 400 writers on the command
// line: a new batch, all pending instructions, the file. Each file passes
// the shared remittance check and names its bank in the header.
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

class CliBancosCnab400 : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    char t[] = "/tmp/cobranca-cli-bancos.XXXXXX";
    dir = ::mkdtemp(t);
    db().exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = :d "
              "WHERE SEQUENCIAL_CONTA_CORRENTE BETWEEN 160 AND 179",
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

TEST_P(CliBancosCnab400, BatchesOfEachBankGenerate) {
  struct {
    const char* conta;
    int from;  // where the header names the bank
    const char* banco;
    long records;  // header, two details, trailer (Paulista: and a message)
  } accounts[] = {{"30160", 77, "630INTERCAP", 4},          {"30161", 77, "653BANCO INDUSVAL", 4},
                  {"30162", 80, "RURAL", 4},                {"30163", 77, "653VOITER", 4},
                  {"30164", 77, "655BANCO VOTORANTIM S/A", 4}, {"30165", 77, "224BANCO FIBRA S/A", 4},
                  {"30166", 77, "999NAFM", 4},              {"30167", 77, "637SOFISA S/A", 4},
                  {"30168", 77, "611Banco Paulista", 5}};
  for (const auto& a : accounts) {
    SCOPED_TRACE(a.conta);
    const auto b = test::generateBatchFromCli(cli(), a.conta);
    ASSERT_TRUE(b.generated) << b.gerar.err << b.gerar.out;
    EXPECT_EQ(fs::path(b.arquivo).parent_path(), dir);
    EXPECT_TRUE(b.faults.empty()) << b.faults.front();
    const auto& lines = b.lines;
    ASSERT_EQ(static_cast<long>(lines.size()), a.records);
    EXPECT_EQ(b.registros, a.records);
    const std::string banco = a.banco;
    EXPECT_EQ(lines.front().substr(static_cast<std::size_t>(a.from - 1), banco.size()), banco) << lines.front();
  }
}

COBRANCA_DB_TEST_SUITE(CliBancosCnab400);

}  // namespace
}  // namespace cobranca
