// Generation of one batch on the command line when things go wrong: two
// sessions generating it at once, and a generation killed at each step
// between the file and the recording. Whatever happens, the batch ends with
// one file under its name and one recording, or with neither, and nothing
// hidden left in the folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/demo_remessa.hpp"
#include "support/run_command.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;
using test::CommandResult;
using test::runCommand;

class CliGeracaoFalhas : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    char t[] = "/tmp/cobranca-cli-falhas.XXXXXX";
    dir = ::mkdtemp(t);
    pasta = dir / "remessas";
    fs::create_directories(pasta);
    db().exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = :d WHERE SEQUENCIAL_CONTA_CORRENTE = 1",
              {{"d", pasta.string()}});
    db().exec("INSERT INTO orvex_rh.funcionario (CODIGO_FUNCIONARIO, NOME, USERNAME, PERMITE_DESFAZER_REMESSA_BANC) "
              "VALUES (99, 'Teste', :u, 1)",
              {{"u", lib().usuarioBanco()}});
    lote = Value(test::novaRemessaDemo(db())).display();
    lib().disconnect();  // the command line opens its own sessions
  }
  void TearDown() override {
    fs::remove_all(dir);
    DbTest::TearDown();
  }
  // The command line with environment settings before it.
  CommandResult cli(const std::string& args, const std::string& env = {}) const {
    return runCommand(env + " " + COBRANCA_CLI_PATH + " --db '" + scratch_->server() + "' " + args);
  }
  // The batch as the database holds it (a session of the test's own).
  Dataset remessa() {
    Db db(ConnectionInfo::parse(scratch_->server()));
    return db.query("SELECT NOME_ARQUIVO, DATA_ENVIO FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = :s",
                    {{"s", std::stod(lote)}});
  }
  long long titulosMarcados() {
    Db db(ConnectionInfo::parse(scratch_->server()));
    return db.scalar("SELECT count(*) FROM orvex_fin.titulo_receber WHERE SEQUENCIAL_CONTA_CORRENTE = 1 "
                     "AND TIPO_REMESSA = 'SM'")
        .asInt();
  }
  void desmarcaTitulos() {
    Db db(ConnectionInfo::parse(scratch_->server()));
    db.exec("UPDATE orvex_fin.titulo_receber SET TIPO_REMESSA = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
  }
  // Every file of the folder, hidden ones included.
  std::vector<std::string> arquivos() const {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  }

  fs::path dir, pasta;
  std::string lote;
};

TEST_P(CliGeracaoFalhas, TwoGenerationsOfOneBatchWriteOneFileAndRecordOnce) {
  // The first holds the batch's lock until told to go on; meanwhile the
  // second waits its second and gives up with a clear message.
  const fs::path fifos = dir / "fifos";
  fs::create_directories(fifos);
  ASSERT_EQ(::mkfifo((fifos / "travada").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((fifos / "continua").c_str(), 0600), 0);
  CommandResult primeira;
  std::thread t([&] {
    primeira = cli("remessa gerar " + lote + " --json", "COBRANCA_TEST_GERACAO_PAUSA=" + fifos.string());
    // Ended without reaching the lock: free the test's wait below.
    const int fd = ::open((fifos / "travada").c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  std::string linha;
  {
    std::ifstream travada(fifos / "travada");
    std::getline(travada, linha);
  }
  if (linha != "travada") {
    t.join();
    FAIL() << "the first generation never held the lock: " << primeira.err;
  }
  const CommandResult segunda = cli("remessa gerar " + lote + " --json", "COBRANCA_LOCK_WAIT=1");
  std::ofstream(fifos / "continua") << "continua" << std::endl;
  t.join();

  ASSERT_EQ(primeira.status, 0) << primeira.err;
  EXPECT_NE(segunda.status, 0);
  EXPECT_NE(segunda.err.find("Esta remessa está sendo gerada em outra sessão."), std::string::npos) << segunda.err;
  const std::string arquivo = nlohmann::json::parse(primeira.out)["arquivo"];
  EXPECT_EQ(arquivos(), std::vector<std::string>{fs::path(arquivo).filename().string()});
  const Dataset r = remessa();
  EXPECT_EQ(r["NOME_ARQUIVO"].asString(), arquivo);
  EXPECT_FALSE(r["DATA_ENVIO"].isNull());

  // Undone, and two generations let loose at once: one wins, the other is
  // refused (it waits for the winner and finds the batch generated, or sees
  // it generated from the start); one file, one recording.
  ASSERT_EQ(cli("remessa desfazer " + lote + " --sim").status, 0);
  fs::remove(arquivo);
  CommandResult a, b;
  std::thread ta([&] { a = cli("remessa gerar " + lote + " --json"); });
  std::thread tb([&] { b = cli("remessa gerar " + lote + " --json"); });
  ta.join();
  tb.join();
  EXPECT_EQ((a.status == 0) + (b.status == 0), 1) << a.err << "\n---\n" << b.err;
  EXPECT_EQ(arquivos(), std::vector<std::string>{fs::path(arquivo).filename().string()});
  EXPECT_FALSE(remessa()["DATA_ENVIO"].isNull());
}

TEST_P(CliGeracaoFalhas, GenerationKilledAtEveryStepEndsConsistent) {
  // A first generation gives the file's name and its size; then undone.
  CommandResult r = cli("remessa gerar " + lote + " --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path arquivo = std::string(nlohmann::json::parse(r.out)["arquivo"]);
  const auto tamanho = fs::file_size(arquivo);

  struct Caso {
    const char* etapa;
    bool gravada;  // whether the kill came after the commit
  };
  for (const Caso c : {Caso{"arquivo", false}, Caso{"gravacao", false}, Caso{"confirmacao", true}}) {
    SCOPED_TRACE(c.etapa);
    ASSERT_EQ(cli("remessa desfazer " + lote + " --sim").status, 0);
    fs::remove(arquivo);
    desmarcaTitulos();
    r = cli("remessa gerar " + lote, std::string("COBRANCA_TEST_GERACAO_PARA=") + c.etapa);
    ASSERT_EQ(r.status, 86) << r.err;
    EXPECT_FALSE(fs::exists(arquivo));
    EXPECT_EQ(remessa()["DATA_ENVIO"].isNull(), !c.gravada);
    EXPECT_EQ(titulosMarcados() > 0, c.gravada);
    EXPECT_EQ(arquivos().size(), 1u);  // the complete file under its pending name
    // And the rest of a writer killed while writing, from another crash.
    std::ofstream(pasta / ("..QUALQUER.REM." + lote + ".pendente.tmp.AbC123")) << "incompleto";

    // The next look at the batch tells what happened and leaves the folder
    // as the batch says: the file complete when recorded, nothing otherwise.
    r = cli("remessa mostrar " + lote);
    ASSERT_EQ(r.status, 0) << r.err;
    if (c.gravada) {
      EXPECT_NE(r.err.find("foi concluído agora"), std::string::npos) << r.err;
      EXPECT_EQ(arquivos(), std::vector<std::string>{arquivo.filename().string()});
      EXPECT_EQ(fs::file_size(arquivo), tamanho);
    } else {
      EXPECT_NE(r.err.find("nenhum arquivo foi gerado"), std::string::npos) << r.err;
      EXPECT_TRUE(arquivos().empty());
    }

    // And the next generation: refused for a recorded batch, done otherwise.
    r = cli("remessa gerar " + lote + " --json");
    if (c.gravada) {
      EXPECT_NE(r.status, 0);
    } else {
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_FALSE(remessa()["DATA_ENVIO"].isNull());
    }
    EXPECT_EQ(arquivos(), std::vector<std::string>{arquivo.filename().string()});
    EXPECT_EQ(fs::file_size(arquivo), tamanho);
    EXPECT_GT(titulosMarcados(), 0);
  }
}

COBRANCA_DB_TEST_SUITE(CliGeracaoFalhas);

}  // namespace
}  // namespace cobranca
