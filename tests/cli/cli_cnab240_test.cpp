// The CNAB 240 accounts of the demo business on the command line: the Banco
// do Brasil account that sends through the generic cnab240 writer and the
// Sicoob account on its CNAB 240 layout each get a new batch, its pending
// instructions and a file of one lot.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/run_command.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;
using test::runCli;

class CliCnab240 : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    char t[] = "/tmp/cobranca-cli-cnab240.XXXXXX";
    dir = ::mkdtemp(t);
    db().exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = :d "
              "WHERE SEQUENCIAL_CONTA_CORRENTE IN (14, 15)",
              {{"d", dir.string()}});
    lib().disconnect();  // the command line opens its own session
  }
  void TearDown() override {
    fs::remove_all(dir);
    DbTest::TearDown();
  }
  std::string cli() const { return "--db '" + scratch_->server() + "' --empresa 2 "; }
  fs::path dir;
};

TEST_P(CliCnab240, BothAccountsGenerateOneLotFiles) {
  struct {
    const char* conta;
    const char* banco;
    std::size_t titulos;
  } accounts[] = {{"55203", "001", 2}, {"7654321", "756", 2}};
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

    std::ifstream in(arquivo, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 3 * a.titulos + 4);
    EXPECT_EQ(gerado["registros"].get<std::size_t>(), lines.size());
    for (const auto& l : lines) {
      ASSERT_EQ(l.size(), 241u);  // 240 and the CR
      EXPECT_EQ(l.substr(0, 3), a.banco);
    }
    EXPECT_EQ(lines[2].substr(13, 1), "P");
    auto six = [](std::size_t n) {
      std::string s = std::to_string(n);
      return std::string(6 - s.size(), '0') + s;
    };
    EXPECT_EQ(lines[lines.size() - 2].substr(17, 6), six(3 * a.titulos + 2));
    EXPECT_EQ(lines.back().substr(23, 6), six(3 * a.titulos + 4));
  }
}

COBRANCA_DB_TEST_SUITE(CliCnab240);

}  // namespace
}  // namespace cobranca
