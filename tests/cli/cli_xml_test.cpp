// remessa xml on the demo business: a Daycoval batch of company 2 filled
// with the account's pending instructions queues one e-mail with one ZIP
// archive of the invoice XML the loopback document server holds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fake_edoc_server.hpp"
#include "support/run_command.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

// Points company 2's document server settings at a loopback server, then lets the command line
// find that server through the database. The test's own session is closed whenever a command runs
// and opened again only to inspect the queued notifications. The test fills a batch, exports it
// twice with the server up, and once more after the server is gone.
class CliXmlTest : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    servidor_ = std::make_unique<fake::FakeEDocServer>();
    // Six documents are loaded but the batch needs one, so the test also shows that the command
    // picks the right one. A failed ASSERT here keeps the test body from running.
    ASSERT_EQ(servidor_->carregarPasta(COBRANCA_SOURCE_DIR "/db/demo/nfe"), 6);
    // Needs the running server's port and the still open session, so it stands between the
    // server's start and the disconnect.
    db().exec("UPDATE orvex_nfe.parametros SET EDOC_HOST = '127.0.0.1', EDOC_PORTA = :p WHERE CODIGO_EMPRESA = 2",
              {{"p", std::to_string(servidor_->porta())}});
    lib().disconnect();  // the command line opens its own session
  }
  void TearDown() override {
    // The test may already have dropped the server; resetting an empty pointer does nothing.
    servidor_.reset();
    DbTest::TearDown();
  }
  test::CommandResult cli(const std::string& args) {
    // The company must match the row changed in SetUp. With empty input no command can wait for an
    // answer, hence --sim where one is asked.
    return test::runCli("--db '" + scratch_->server() + "' --empresa 2 " + args + " </dev/null");
  }
  std::unique_ptr<fake::FakeEDocServer> servidor_;
};

TEST_P(CliXmlTest, QueuesOneEMailWithOneZipOfTheBatchsInvoices) {
  auto r = cli("remessa nova --conta 702233 --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string lote = nlohmann::json::parse(r.out)["SEQUENCIAL_REMESSA"].dump();
  r = cli("remessa incluir " + lote + " --modo todas --sim --json");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GT(nlohmann::json::parse(r.out)["INCLUIDAS"].get<int>(), 0);

  r = cli("remessa xml " + lote + " --json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Arquivo XML enviado com sucesso."), std::string::npos) << r.err;
  const auto out = nlohmann::json::parse(r.out);
  ASSERT_EQ(out["notas"].size(), 1u);
  EXPECT_EQ(out["notas"][0]["NUMERO_DOCUMENTO"], "3302");
  EXPECT_EQ(out["notas"][0]["SITUACAO"], "obtida");
  EXPECT_EQ(out["arquivo"]["nome"], "XML_" + lote + ".zip");
  // A ZIP archive with no entries is exactly 22 bytes, its end record alone, so a larger size
  // means it has content.
  EXPECT_GT(out["arquivo"]["bytes"].get<long long>(), 22);
  EXPECT_TRUE(out["enviado"].get<bool>());

  lib().connect(login("2"));
  Dataset n = db().query("SELECT n.ID_NOTIFICACAO, n.CHAVE, a.NOME_ARQUIVO FROM orvex.notificacao n "
                         "JOIN orvex.notificacao_anexo a ON a.ID_NOTIFICACAO = n.ID_NOTIFICACAO");
  // The join gives one row per attachment, so a second e-mail with a file or a second file on the
  // same e-mail would both make this 2.
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n["CHAVE"].asString(), lote);
  EXPECT_EQ(n["NOME_ARQUIVO"].asString(), "XML_" + lote + ".zip");
  EXPECT_EQ(out["ID_NOTIFICACAO"].get<long long>(), n["ID_NOTIFICACAO"].asInt());
  lib().disconnect();

  // For a person; then with the server gone: the failure, nothing more queued.
  r = cli("remessa xml " + lote);
  // Exporting the same batch again is allowed and queues a second notification.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Nota 3302 série 2 (42250328455739000107550020000033021100033027): obtida"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Arquivo XML_" + lote + ".zip: "), std::string::npos) << r.out;
  // The database still holds the old port, so the next run tries to connect and fails.
  servidor_.reset();
  r = cli("remessa xml " + lote);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find(".:: Erro ::. Problemas ao exportar XML!\nNão foi possível conectar"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("demo-senha-2"), std::string::npos);
  // The invoice is still listed for the reader, now as failed, although the command ends in error.
  EXPECT_NE(r.out.find("falhou"), std::string::npos) << r.out;
  lib().connect(login("2"));
  // One from the --json run, one from the plain run, none from the failed one.
  EXPECT_EQ(db().scalar("SELECT count(*) FROM orvex.notificacao").asInt(), 2);
}

COBRANCA_DB_TEST_SUITE(CliXmlTest);

}  // namespace
}  // namespace cobranca
