// The hidden files of a batch's generations: which ones belong to the batch
// (never a file of another batch, nor a file a person or a bank program put
// there), and what becomes of them by the batch's recording.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "remessa/arquivo_pendente.hpp"

namespace cobranca::remessa {
namespace {

namespace fs = std::filesystem;

class ArquivoPendente : public testing::Test {
 protected:
  void SetUp() override {
    char t[] = "/tmp/cobranca-pendente.XXXXXX";
    pasta = ::mkdtemp(t);
  }
  void TearDown() override { fs::remove_all(pasta); }
  void cria(const std::string& nome, const std::string& texto = "x") { std::ofstream(pasta / nome) << texto; }
  std::vector<std::string> nomes(const std::vector<std::string>& caminhos) const {
    std::vector<std::string> n;
    for (const auto& c : caminhos) n.push_back(fs::path(c).filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
  std::vector<std::string> naPasta() const {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(pasta)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
  fs::path pasta;
};

TEST_F(ArquivoPendente, OnlyTheBatchsOwnHiddenFilesAreItsRests) {
  EXPECT_EQ(caminhoPendente((pasta / "CB0503.REM").string(), 12), (pasta / ".CB0503.REM.12.pendente").string());
  for (const char* nome : {".CB0503.REM.12.pendente", "..CB0503.REM.12.pendente.tmp.AbC123",  // batch 12
                           ".CB0503.REM.112.pendente", "..CB0503.REM.112.pendente.tmp.AbC123",  // batch 112
                           "CB0503.REM.12.pendente",    // not hidden: not ours
                           ".CB0503.REM.12.pendente.bak", "..CB0503.REM.12.pendente.tmp.AbC",  // other shapes
                           "CB0503.REM", ".CB0503.REM.tmp.AbC123"})
    cria(nome);
  EXPECT_EQ(nomes(restosDaGeracao(pasta.string(), 12)),
            (std::vector<std::string>{"..CB0503.REM.12.pendente.tmp.AbC123", ".CB0503.REM.12.pendente"}));
  EXPECT_EQ(nomes(restosDaGeracao(pasta.string(), 112)),
            (std::vector<std::string>{"..CB0503.REM.112.pendente.tmp.AbC123", ".CB0503.REM.112.pendente"}));
  EXPECT_TRUE(restosDaGeracao((pasta / "nenhuma").string(), 12).empty());
}

TEST_F(ArquivoPendente, TheRecordedPendingFileTakesItsNameAndEveryOtherRestGoes) {
  const std::string destino = (pasta / "CB0503.REM").string();
  cria(".CB0503.REM.12.pendente", "completo");
  cria("..CB0503.REM.12.pendente.tmp.AbC123");
  cria(".OUTRO.REM.12.pendente");
  cria("CB0503.REM", "de uma geração anterior");
  cria(".CB0503.REM.7.pendente");  // another batch's

  // Recorded under that name: the pending file is complete and replaces the
  // earlier file; the other rests of the batch go.
  ResultadoConferencia r = resolveRestos({pasta.string(), pasta.string() + "/"}, 12, true, destino);
  EXPECT_EQ(r.concluido, destino);
  EXPECT_EQ(nomes(r.removidos), (std::vector<std::string>{"..CB0503.REM.12.pendente.tmp.AbC123",
                                                          ".OUTRO.REM.12.pendente"}));
  EXPECT_EQ(naPasta(), (std::vector<std::string>{".CB0503.REM.7.pendente", "CB0503.REM"}));
  std::ifstream in(destino);
  std::string texto;
  std::getline(in, texto);
  EXPECT_EQ(texto, "completo");

  // Not recorded: nothing of the batch may become a file.
  cria(".CB0503.REM.7.pendente");
  r = resolveRestos({pasta.string()}, 7, false, "");
  EXPECT_TRUE(r.concluido.empty());
  EXPECT_EQ(naPasta(), (std::vector<std::string>{"CB0503.REM"}));
  EXPECT_FALSE(concluiArquivo((pasta / ".CB0503.REM.7.pendente").string(), destino));
}

}  // namespace
}  // namespace cobranca::remessa
