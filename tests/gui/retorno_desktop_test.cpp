// A bank's return file read through the import window: the rows with their
// reasons, the summary, and the batch stored.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>

#include "desktop_fixture.hpp"
#include "readers/fields.hpp"
#include "return_import_window.hpp"
#include "roteiro.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;
using test::filho;
using test::Roteiro;

// Reads a bank's return file through the import window and checks what the clerk gets: the rows
// with their reasons, the summary, the state of the store button and the records in the database.
// The file comes from a shared folder whose path the build supplies as COBRANCA_SHARED_DIR.
// B_Importar needs a reader chosen and an existing file; B_Gravar opens after a successful reading
// and closes once the rows are stored.
const std::string kBradesco = std::string(COBRANCA_SHARED_DIR) + "/fixtures/retorno/cnab400/237-bradesco-a.ret";

class RetornoDesktop : public test::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // The year is set through a free function and not on the window, so it would carry over to
    // later tests if TearDown did not put 0 back.
    readers::setCenturyReferenceYear(2025);
    janela = std::make_unique<desktop::ReturnImportWindow>(nullptr);
    janela->show();
  }
  void TearDown() override {
    janela.reset();
    readers::setCenturyReferenceYear(0);
    DesktopTest::TearDown();
  }
  // Looks the reader up by its item data, so the caption may change freely. findData() gives -1
  // when there is none, and the failed ASSERT then leaves this helper but not the calling test.
  void escolherLeitor(const char* exportacao) {
    auto* leitor = filho<QComboBox>(janela.get(), "leitor");
    const int i = leitor->findData(QString::fromLatin1(exportacao));
    ASSERT_GE(i, 0) << exportacao;
    leitor->setCurrentIndex(i);
  }
  QPushButton* botao(const char* nome) { return filho<QPushButton>(janela.get(), nome); }
  std::unique_ptr<desktop::ReturnImportWindow> janela;
};

TEST_P(RetornoDesktop, BradescoFileShowsItsRowsWithReasonsAndIsStored) {
  if (!fs::exists(kBradesco)) {
    // FAIL() returns from the test, so in CI the skip below is not reached.
    if (std::getenv("CI")) FAIL() << "fixtures ausentes em CI: " << kBradesco;
    GTEST_SKIP() << "fixtures ausentes: " << kBradesco;
  }
  EXPECT_FALSE(botao("B_Gravar")->isEnabled());
  escolherLeitor("ex_importa_retorno_cobranca_bradesco");
  filho<QLineEdit>(janela.get(), "arquivo")->setText(QString::fromStdString(kBradesco));
  botao("B_Importar")->click();

  desktop::Grade* linhas = janela->linhas();
  ASSERT_EQ(linhas->model()->rowCount(), 6);
  EXPECT_EQ(linhas->texto(0, "NOSSO_NUMERO"), "00000000030");
  EXPECT_EQ(linhas->texto(0, "SEQUENCIAL_TITULO_RECEBER"), "1010");
  EXPECT_EQ(linhas->texto(0, "VALOR_TITULO"), "1.450,00");
  // Records whose title the demo does not have stay, and say why.
  EXPECT_EQ(linhas->texto(2, "OBS_IMPORTACAO"), "Chave Tít(0) não encontrado!");
  EXPECT_EQ(janela->descartadas()->model()->rowCount(), 0);
  // The 3 found and 3 not found add up to the 6 rows of the grid, with none discarded.
  EXPECT_TRUE(janela->resumo()->toPlainText().contains("Títulos encontrados: 3; não encontrados: 3"))
      << janela->resumo()->toPlainText().toStdString();
  ASSERT_TRUE(botao("B_Gravar")->isEnabled());

  {
    Roteiro r;
    // Uses quando() because mensagem() compares the whole text, and the number in the middle of
    // this one is known only after storing.
    r.quando("mensagem", [](QWidget* w) {
      EXPECT_TRUE(static_cast<QMessageBox*>(w)->text().startsWith("Gravado no retorno "));
      EXPECT_TRUE(static_cast<QMessageBox*>(w)->text().endsWith(": 6 linha(s), 0 erro(s)."));
      Roteiro::clicar(w, "&OK");
    });
    botao("B_Gravar")->click();
  }
  // Counts by the key this storing produced, so other returns do not matter. The 6 include the
  // rows whose title was not found.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM orvex_fin.arquivo_retorno WHERE SEQUENCIAL_RETORNO = :r",
                        {{"r", janela->importacao().gravacao.retorno}})
                .asInt(),
            6);
  // Stored once: the button closes until another file is read.
  EXPECT_FALSE(botao("B_Gravar")->isEnabled());
}

TEST_P(RetornoDesktop, ImportWithoutReaderOrFileSaysWhatIsMissing) {
  {
    // The checks come in a fixed order: reader, then path, then the file's existence. Each has a
    // script of its own, so a message out of turn fails at its own stage.
    Roteiro r;
    r.mensagem("Escolha o leiaute de retorno (leitor).");
    botao("B_Importar")->click();
  }
  escolherLeitor("ex_importa_retorno_cobranca_bradesco");
  {
    Roteiro r;
    r.mensagem("Escolha o arquivo de retorno.");
    botao("B_Importar")->click();
  }
  // The fixture's folder is newly made for the test, so this name cannot exist in it.
  const std::string ausente = (dir / "nao-existe.ret").string();
  filho<QLineEdit>(janela.get(), "arquivo")->setText(QString::fromStdString(ausente));
  {
    Roteiro r;
    r.mensagem("Arquivo de retorno não encontrado: " + ausente);
    botao("B_Importar")->click();
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].titulo, ".:: Erro ::.");
  }
  EXPECT_EQ(janela->linhas()->model()->rowCount(), 0);
  EXPECT_FALSE(botao("B_Gravar")->isEnabled());
}

COBRANCA_DB_TEST_SUITE(RetornoDesktop);

}  // namespace
}  // namespace cobranca
