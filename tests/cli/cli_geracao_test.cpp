// The remittance road on the command line over the demo business: a new
// batch, its instructions, the file, the recording, undo and the same name
// again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/cli_generation.hpp"
#include "support/remittance_check.hpp"
#include "support/run_command.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;
using test::runCli;

class CliGeracao : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    char t[] = "/tmp/cobranca-cli-geracao.XXXXXX";
    dir = ::mkdtemp(t);
    // Banco do Brasil, Bradesco, Santander, Caixa, Sicredi, Itaú, Daycoval,
    // Banestes, Banco Real, HSBC, Citibank, Unibanco and BIC accounts write
    // here.
    db().exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = :d "
              "WHERE SEQUENCIAL_CONTA_CORRENTE IN (1, 2, 16, 3, 5, 6, 10, 100, 101, 120, 121, 140, 141, 142, 143)",
              {{"d", dir.string()}});
    // The session's user may undo a generated batch.
    db().exec("INSERT INTO orvex_rh.funcionario (CODIGO_FUNCIONARIO, NOME, USERNAME, PERMITE_DESFAZER_REMESSA_BANC) "
              "VALUES (99, 'Teste', :u, 1)",
              {{"u", lib().usuarioBanco()}});
    usuario = lib().usuarioBanco();
    lib().disconnect();  // the command line opens its own session
  }
  void TearDown() override {
    fs::remove_all(dir);
    DbTest::TearDown();
  }
  std::string cli() const { return "--db '" + scratch_->server() + "' "; }
  fs::path dir;
  std::string usuario;
};

TEST_P(CliGeracao, NewIncludeGenerateUndoGenerateAgain) {
  auto r = runCli(cli() + "remessa nova --conta 1121 --sim --json");
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  const std::string lote = nlohmann::json::parse(r.out)["SEQUENCIAL_REMESSA"].dump();
  r = runCli(cli() + "remessa incluir " + lote + " --modo todas --sim");
  ASSERT_EQ(r.status, 0) << r.err;

  r = runCli(cli() + "remessa gerar " + lote + " --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto gerado = nlohmann::json::parse(r.out);
  const std::string arquivo = gerado["arquivo"];
  EXPECT_EQ(fs::path(arquivo).parent_path(), dir);
  EXPECT_GT(gerado["registros"].get<long>(), 2);
  EXPECT_EQ(static_cast<long>(fs::file_size(arquivo)), gerado["registros"].get<long>() * 402);
  EXPECT_NE(r.err.find("Processo de Geração do Arquivo concluído!"), std::string::npos) << r.err;

  r = runCli(cli() + "remessa mostrar " + lote + " --json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(arquivo), std::string::npos);
  EXPECT_NE(r.out.find("\"USUARIO\": \"" + usuario + "\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"DATA_ENVIO\": \"" + DateTime::now().isoDate()), std::string::npos) << r.out;

  // A generated batch is generated again only after undo, under its name.
  r = runCli(cli() + "remessa gerar " + lote);
  EXPECT_NE(r.status, 0);
  r = runCli(cli() + "remessa desfazer " + lote + " --sim");
  ASSERT_EQ(r.status, 0) << r.err;
  fs::remove(arquivo);
  r = runCli(cli() + "remessa gerar " + lote + " --arquivo OUTRO.REM --json");
  ASSERT_EQ(r.status, 0) << r.err;
  // --arquivo names the file in the account's folder; the folder stays.
  EXPECT_EQ(nlohmann::json::parse(r.out)["arquivo"], (dir / "OUTRO.REM").string());

  r = runCli(cli() + "remessa escritores");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* w : {"ex_gera_remessa_cobranca_brasil", "ex_gera_remessa_cobranca_brasil_cbr641_7pos",
                        "ex_gera_remessa_cobranca_fidcs_exodus", "ex_gera_remessa_cobranca_bradesco_sacador_registro7",
                        "ex_gera_remessa_cobranca_santanderV2_0", "ex_gera_remessa_cobranca_banespa"})
    EXPECT_NE(r.out.find(w), std::string::npos) << w;
}

// --arquivo is honoured or refused, never moved: on an account with its own
// folder only a bare name (or that same folder) is taken; on an account
// without one the path is the file. An existing file other than the batch's
// own earlier file is written over only when confirmed. Each step runs on
// the same batch, undone after every file it writes.
TEST_P(CliGeracao, ArquivoIsHonouredOrRefused) {
  char t[] = "/tmp/cobranca-cli-outra.XXXXXX";
  const fs::path outra = ::mkdtemp(t);
  auto r = runCli(cli() + "remessa nova --conta 1121 --sim --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string lote = nlohmann::json::parse(r.out)["SEQUENCIAL_REMESSA"].dump();
  ASSERT_EQ(runCli(cli() + "remessa incluir " + lote + " --modo todas --sim").status, 0);
  std::ofstream(dir / "EXISTE.REM") << "x";

  struct Step {
    const char* setup;      // SQL run before the step, or null
    std::string arquivo;    // --arquivo, or empty
    const char* flags;
    std::string written;    // the file written, or empty when refused
    std::string message;    // on stderr
  } steps[] = {
      {nullptr, (outra / "FORA.REM").string(), "", "", "informe em --arquivo só o nome do arquivo"},
      {nullptr, "EXISTE.REM", "", "",
       "a pergunta \"O arquivo " + (dir / "EXISTE.REM").string() +
           " já existe. Deseja substituí-lo?\" foi respondida \"não\""},
      {nullptr, "EXISTE.REM", " --sim", (dir / "EXISTE.REM").string(), "Deseja substituí-lo?"},
      // The batch's own earlier file is written again without a question.
      {nullptr, "EXISTE.REM", "", (dir / "EXISTE.REM").string(), "concluído"},
      {nullptr, "../" + dir.filename().string() + "/NOME.REM", "", "", "só o nome do arquivo"},
      {nullptr, (dir / "MESMA.REM").string(), "", (dir / "MESMA.REM").string(), "concluído"},
      {nullptr, "NOVO.REM", "", (dir / "NOVO.REM").string(), "concluído"},
      {"UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 1", "",
       "", "", "informe o caminho do arquivo em --arquivo"},
      {nullptr, (outra / "SEM_PASTA.REM").string(), "", (outra / "SEM_PASTA.REM").string(), "concluído"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.arquivo + s.flags);
    if (s.setup) {
      GlobalLibrary g;
      g.connect(login());
      g.db().exec(s.setup);
    }
    r = runCli(cli() + "remessa gerar " + lote + (s.arquivo.empty() ? "" : " --arquivo '" + s.arquivo + "'") +
               s.flags + " --json");
    EXPECT_NE(r.err.find(s.message), std::string::npos) << r.err;
    if (s.written.empty()) {
      EXPECT_NE(r.status, 0);
      if (s.message.find("respondida") != std::string::npos) {
        EXPECT_EQ(fs::file_size(dir / "EXISTE.REM"), 1u);
      }
      const auto shown = runCli(cli() + "remessa mostrar " + lote + " --json");
      EXPECT_TRUE(nlohmann::json::parse(shown.out)["remessa"]["DATA_ENVIO"].is_null()) << shown.out;
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["arquivo"], s.written);
    EXPECT_EQ(r.err.find("respondida"), std::string::npos) << r.err;
    EXPECT_GT(fs::file_size(s.written), 400u);
    ASSERT_EQ(runCli(cli() + "remessa desfazer " + lote + " --sim").status, 0);
  }
  EXPECT_FALSE(fs::exists(outra / "FORA.REM"));
  EXPECT_FALSE(fs::exists(dir / "NOME.REM"));
  fs::remove_all(outra);
}

// The demo's Bradesco and Santander accounts: a batch of every pending
// instruction generates a file that passes the check every remittance
// file must pass.
TEST_P(CliGeracao, BradescoAndSantanderBatchesGenerate) {
  struct {
    const char* conta;
    const char* banco;
  } accounts[] = {{"19669", "237BRADESCO"}, {"13000123", "033SANTANDER"}};
  for (const auto& a : accounts) {
    SCOPED_TRACE(a.conta);
    const auto b = test::generateBatchFromCli(cli(), a.conta, {{400, 444}});
    ASSERT_TRUE(b.generated) << b.gerar.err << b.gerar.out;
    EXPECT_EQ(fs::path(b.arquivo).parent_path(), dir);
    EXPECT_TRUE(b.faults.empty()) << b.faults.front();
    const auto& lines = b.lines;
    EXPECT_GT(lines.size(), 2u);
    EXPECT_EQ(b.registros, static_cast<long>(lines.size()));
    EXPECT_EQ(lines.front().substr(76, 18).find(a.banco), 0u) << lines.front();
  }
}

// The demo's Caixa, Sicredi and Itaú CNAB 400 accounts generate files that
// pass the shared check; the account on the oldest Itaú layout is refused
// with the layout message and leaves no file.
TEST_P(CliGeracao, CaixaSicrediAndItauBatchesGenerate) {
  struct {
    const char* conta;
    const char* empresa;
    const char* banco;
  } accounts[] = {{"272671", "1", "104C ECON FEDERAL"},
                  {"272672", "1", "104C ECON FEDERAL"},
                  {"99999", "2", "748SICREDI"},
                  {"27300", "1", "341BANCO ITAU SA"},
                  {"27267", "1", nullptr}};
  for (const auto& a : accounts) {
    SCOPED_TRACE(a.conta);
    const std::string cli = this->cli() + "--empresa " + a.empresa + " ";
    const auto b = test::generateBatchFromCli(cli, a.conta);
    if (!a.banco) {
      EXPECT_NE(b.gerar.status, 0);
      EXPECT_NE((b.gerar.out + b.gerar.err).find("Layout não disponível para o Banco Itaú."), std::string::npos)
          << b.gerar.err;
      EXPECT_TRUE(fs::is_empty(dir));
      continue;
    }
    ASSERT_TRUE(b.generated) << b.gerar.err << b.gerar.out;
    EXPECT_EQ(fs::path(b.arquivo).parent_path(), dir);
    EXPECT_TRUE(b.faults.empty()) << b.faults.front();
    const auto& lines = b.lines;
    EXPECT_GT(lines.size(), 2u);
    EXPECT_EQ(b.registros, static_cast<long>(lines.size()));
    EXPECT_EQ(lines.front().substr(76, 18).find(a.banco), 0u) << lines.front();
    // The Caixa account whose boletos the bank prints: a message record
    // after each detail, with Caixa's message naming the first invoice.
    if (std::string(a.conta) == "272672") {
      ASSERT_EQ(lines.size(), 6u);
      EXPECT_EQ(lines[2].substr(0, 1) + lines[4].substr(0, 1), "22");
      EXPECT_EQ(lines[2].substr(142, 30), "Referente a NF 12001. Nao rece");
    }
    fs::remove(b.arquivo);
  }
}

// The demo's Daycoval, Banestes and Banco Real accounts: each batch of
// every pending instruction generates a file that passes the shared check,
// with the bank in the header (Real on its older row set, with a message
// record after every detail; Banestes with its guarantor records).
TEST_P(CliGeracao, DaycovalBanestesAndRealBatchesGenerate) {
  struct {
    const char* empresa;
    const char* conta;
    const char* banco;
    std::size_t registros;  // 0: the demo's other Daycoval instructions vary
  } accounts[] = {{"2", "702233", "707DAYCOVAL SA", 0},
                  {"1", "5700123", "021BANESTES", 7},
                  {"1", "4455667", "356BANCO REAL", 8}};
  for (const auto& a : accounts) {
    SCOPED_TRACE(a.conta);
    const std::string cmd = cli() + "--empresa " + a.empresa + " ";
    const auto b = test::generateBatchFromCli(cmd, a.conta);
    ASSERT_TRUE(b.generated) << b.gerar.err << b.gerar.out;
    EXPECT_TRUE(b.faults.empty()) << b.faults.front();
    const auto& lines = b.lines;
    if (a.registros) {
      EXPECT_EQ(lines.size(), a.registros);
    }
    EXPECT_GT(lines.size(), 2u);
    EXPECT_EQ(b.registros, static_cast<long>(lines.size()));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().substr(76, 18).find(a.banco), 0u) << lines.front();
  }
}

// One demo account of each bank whose header carries "01600" and "BPI":
// the batch of its pending entries generates; a BIC file has two records a
// title.
TEST_P(CliGeracao, HsbcCitibankUnibancoAndBicBatchesGenerate) {
  struct {
    const char* conta;
    const char* banco;
    std::size_t registros;
  } accounts[] = {{"45821", "399HSBC", 4},
                  {"30418275", "745CITIBANK", 4},
                  {"104577", "409UNIBANCO", 4},
                  {"220931", "320BICBANCO", 6}};
  for (const auto& a : accounts) {
    SCOPED_TRACE(a.conta);
    const auto b = test::generateBatchFromCli(cli(), a.conta);
    ASSERT_TRUE(b.generated) << b.gerar.err << b.gerar.out;
    EXPECT_EQ(fs::path(b.arquivo).parent_path(), dir);
    EXPECT_TRUE(b.faults.empty()) << b.faults.front();
    const auto& lines = b.lines;
    EXPECT_EQ(lines.size(), a.registros);
    EXPECT_EQ(b.registros, static_cast<long>(lines.size()));
    EXPECT_EQ(lines.front().substr(76, 18).find(a.banco), 0u) << lines.front();
    EXPECT_EQ(lines.front().substr(100, 8), "01600BPI") << lines.front();
  }
}

COBRANCA_DB_TEST_SUITE(CliGeracao);

}  // namespace
}  // namespace cobranca
