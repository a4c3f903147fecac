// The online account of the demo business (44501, PlugBoleto Manual) on the
// command line, against the fake boleto service: the wizard makes one batch
// per instruction type, each batch is sent, and the batch shows the outcome.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/fake_plugboleto.hpp"
#include "support/run_command.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;
using test::runCli;

// Long and distinctive, so that finding it in a command's output can only mean the setting leaked;
// the same text must arrive in the service's token-sh header.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// The fake service runs inside the test process while each command runs as its own process. The
// two meet only through the environment set here and the scratch database, so a test can script
// the fake's answers before a command and read the requests it received afterwards.
class CliOnline : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    char t[] = "/tmp/cobranca-cli-online.XXXXXX";
    // mkdtemp writes the final name over the X's, which is why the template is a writable array
    // and not a string literal.
    dir = ::mkdtemp(t);
    lib().disconnect();  // the command line opens its own session
    // Must exist before the table below is built, because its url() is one of the values.
    fake = std::make_unique<test::FakePlugBoleto>();
    // The service's settings reach the command line through its environment.
    const std::pair<const char*, std::string> env[] = {
        {"COBRANCA_CONFIG", (dir / "cobranca.conf").string()},
        {"COBRANCA_PLUGBOLETO_URL", fake->url()},
        {"COBRANCA_PLUGBOLETO_CNPJ_SH", "11222333000181"},
        {"COBRANCA_PLUGBOLETO_TOKEN_SH", kToken},
        {"COBRANCA_PLUGBOLETO_CNPJ_CEDENTE", "44555666000199"},
        {"COBRANCA_PLUGBOLETO_ESPERA_PROTOCOLO_MS", "0"},
    };
    // The final 1 overwrites a value the shell running the tests may already hold. setenv copies
    // the text, so the table may go out of scope.
    for (const auto& [k, v] : env) ::setenv(k, v.c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a name left out here would reach later
    // tests. Keep this list equal to the one in SetUp.
    for (const char* k : {"COBRANCA_CONFIG", "COBRANCA_PLUGBOLETO_URL", "COBRANCA_PLUGBOLETO_CNPJ_SH",
                          "COBRANCA_PLUGBOLETO_TOKEN_SH", "COBRANCA_PLUGBOLETO_CNPJ_CEDENTE",
                          "COBRANCA_PLUGBOLETO_ESPERA_PROTOCOLO_MS"})
      ::unsetenv(k);
    fake.reset();
    fs::remove_all(dir);
    DbTest::TearDown();
  }
  std::string cli() const { return "--db '" + scratch_->server() + "' "; }
  // Checks both streams, since an error message could repeat the token as easily as the answer.
  void expectNoToken(const test::CommandResult& r) {
    EXPECT_EQ(r.out.find(kToken), std::string::npos);
    EXPECT_EQ(r.err.find(kToken), std::string::npos);
  }
  fs::path dir;
  std::unique_ptr<test::FakePlugBoleto> fake;
};

TEST_P(CliOnline, WizardBatchesAreSentAndShowTheOutcome) {
  auto r = runCli(cli() + "remessa nova --conta 44501 --json");
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  const auto remessas = nlohmann::json::parse(r.out)["remessas"];
  ASSERT_EQ(remessas.size(), 2u) << r.out;
  std::string entrada, vencimento;
  for (const auto& b : remessas) {
    EXPECT_EQ(b["TITULOS"], 1);
    (b["TIPO_REMESSA"] == "Entrada de título" ? entrada : vencimento) = b["SEQUENCIAL_REMESSA"].dump();
  }
  // Any type other than the first lands in vencimento. With two batches, both strings being filled
  // proves there is one of each type.
  ASSERT_FALSE(entrada.empty());
  ASSERT_FALSE(vencimento.empty());

  // The remittance batch: the service's file saved where asked.
  const fs::path arquivo = dir / "plug.txt";
  r = runCli(cli() + "remessa gerar " + entrada + " --arquivo '" + arquivo.string() + "' --json");
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  auto gerado = nlohmann::json::parse(r.out);
  EXPECT_EQ(gerado["situacao"], "Gerada");
  EXPECT_EQ(gerado["arquivo"], arquivo.string());
  EXPECT_TRUE(gerado["falhas"].empty());
  EXPECT_TRUE(fs::exists(arquivo));
  // The fixture gives this account no folder of its own, so --arquivo alone must settle where the
  // file goes.
  EXPECT_EQ(r.err.find("Diretório Inválido"), std::string::npos) << r.err;
  expectNoToken(r);
  const auto reqs = fake->requests();
  // Guards the index below. The second request is the lot call, whose body is a JSON array holding
  // the batch's single boleto id.
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[1].method + " " + reqs[1].target, "POST /api/v1/remessas/lote");
  EXPECT_EQ(reqs[1].body, R"(["9pLm3Wc0"])");
  EXPECT_EQ(reqs[1].header("token-sh"), kToken);

  // A new process reads the batch, so the outcome must have been stored, not just printed.
  r = runCli(cli() + "remessa mostrar " + entrada + " --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto mostrado = nlohmann::json::parse(r.out);
  EXPECT_EQ(mostrado["situacao"]["DESC_SITUACAO"], "Gerada");
  EXPECT_EQ(mostrado["situacao"]["MENSAGENS"], "Remessa gerada com sucesso");

  // The due-date change: the service refuses the boleto in its lot result.
  fake->script("GET", "/api/v1/boletos/altera/lote/",
               {200, test::FakePlugBoleto::lote({}, {{"9pLm3Wc0", ": vencimento anterior à emissão"}})});
  r = runCli(cli() + "remessa gerar " + vencimento + " --json");
  // No ASSERT: a failed command still prints its JSON answer, which the next lines read.
  EXPECT_NE(r.status, 0);
  gerado = nlohmann::json::parse(r.out);
  EXPECT_TRUE(gerado["situacao"].is_null());
  // The text is the id joined to the scripted message, which brings its own ": " at the front.
  EXPECT_EQ(gerado["falhas"], nlohmann::json::array({"9pLm3Wc0: vencimento anterior à emissão"}));
  r = runCli(cli() + "remessa mostrar " + vencimento + " --json");
  EXPECT_EQ(nlohmann::json::parse(r.out)["situacao"]["MENSAGENS"], "Existem 1 falha(s)");
  expectNoToken(r);

  // The refused change must leave the boleto as it was issued.
  r = runCli(cli() + "boleto consultar --id 9pLm3Wc0 --json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)[0]["SITUACAO"], "EMITIDO");
}

COBRANCA_DB_TEST_SUITE(CliOnline);

}  // namespace
}  // namespace cobranca
