// The batch report and the divergence report: shown in the preview, and
// exported to PDF files whose text holds the figures (read back with
// pdftotext).
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "batch_list_window.hpp"
#include "desktop_fixture.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "remessa/homologacao_telas.hpp"
#include "reports.hpp"
#include "roteiro.hpp"
#include "support/demo_remessa.hpp"
#include "support/run_command.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;
using test::filho;
using test::Roteiro;

// Takes the two printed reports from the model's rows to the preview window and to a PDF on disk,
// then reads the PDF back as text and searches it for the figures. Both tests depend on pdftotext
// and skip without it. The preview is modal, so the steps that work it are queued on a Roteiro
// before the call that opens it. The PDFs go to the fixture's own folder, which is removed at
// teardown.
class RelatoriosDesktop : public test::DesktopTest {
 protected:
  // The PDF's text as pdftotext lays it out; empty when the tool is absent.
  std::string textoDoPdf(const fs::path& pdf) {
    // The closing dash sends the text to standard output, where r.out picks it up. The path is
    // single-quoted for the shell, so it must not hold a quote itself.
    const auto r = test::runCommand("pdftotext -layout '" + pdf.string() + "' -");
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
  bool temPdftotext() {
    if (test::runCommand("command -v pdftotext").status == 0) return true;
    // The caller skips when this returns false. With CI set a failure is recorded first, so a
    // missing package cannot pass there as a mere skip.
    if (std::getenv("CI")) ADD_FAILURE() << "pdftotext ausente em CI (poppler-utils)";
    return false;
  }
};

TEST_P(RelatoriosDesktop, BatchReportPreviewAndPdfHoldTheBatchFigures) {
  if (!temPdftotext()) GTEST_SKIP() << "pdftotext ausente";
  const double lote = test::novaRemessaDemo(db());
  remessa::ArquivoRemessa lista;
  remessa::setF_ArquivoRemessa(&lista);
  lista.show();
  ASSERT_TRUE(lista.abrirRemessa(lote));
  desktop::BatchListWindow janela(lista, nullptr);
  janela.show();
  ASSERT_TRUE(filho<QPushButton>(&janela, "B_Imprime")->isEnabled());

  // What the report must add up to: the model's rows.
  Dataset linhas = lista.relatorioRemessa(lote);
  ASSERT_GT(linhas.size(), 0u);
  double total = 0;
  // Added up here from the rows, so the total printed in the PDF is checked against a sum the
  // report did not supply.
  for (std::size_t i = 0; i < linhas.size(); ++i) total += linhas.at(i, "VALOR").asDouble();
  const fs::path pdf = dir / "remessa.pdf";
  {
    Roteiro r;
    r.quando("Visualizacao", [&](QWidget* v) {
      EXPECT_EQ(v->windowTitle(), "Visualização");
      EXPECT_EQ(filho<QLabel>(v, "status")->text(), "Página 1 de 1");
      EXPECT_FALSE(filho<QLabel>(v, "folha")->pixmap().isNull());
      // Opens the save dialog modally, so this click returns only after the "salvarArquivo" step
      // has accepted it. This step is still running meanwhile, and then closes the preview.
      filho<QPushButton>(v, "B_Pdf")->click();
      filho<QPushButton>(v, "B_Sair")->click();
    });
    r.quando("salvarArquivo", [&](QWidget* w) {
      auto* d = static_cast<QFileDialog*>(w);
      d->selectFile(QString::fromStdString(pdf.string()));
      // QFileDialog makes accept() protected while QDialog has it public, hence the cast; the call
      // is virtual and still runs QFileDialog's version.
      static_cast<QDialog*>(d)->accept();
    });
    // Blocks until the preview closes, so the whole script above runs inside this click. The
    // Roteiro dies just after it and fails the test if a step was never reached.
    filho<QPushButton>(&janela, "B_Imprime")->click();
  }
  ASSERT_TRUE(fs::exists(pdf));
  const std::string texto = textoDoPdf(pdf);
  for (const std::string& esperado : std::vector<std::string>{
           "Remessa de Títulos Bancários", "Empresa:", linhas.at(0, "NOME_EMPRESA").asString(),
           linhas.at(0, "NOME_BANCO").asString(), "Número Remessa: 1", "Conta Corrente: 1121",
           linhas.at(0, "NUMERO_TITULO").asString(), "Total", desktop::valorBr(total).toStdString(), "Pag.: 1",
           "Orvex - Sistemas Corporativos"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  // lista is a local of this test, so the global pointer to it is cleared before it goes out of
  // scope.
  remessa::setF_ArquivoRemessa(nullptr);
}

TEST_P(RelatoriosDesktop, DivergenceReportOverManyPagesNumbersThemAll) {
  if (!temPdftotext()) GTEST_SKIP() << "pdftotext ausente";
  const Value titulo = db().scalar(
      "SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM orvex_fin.titulo_receber WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
  // Read from the same title chosen above, so the key and the species in the inserted rows agree.
  const Value especie = db().scalar("SELECT ID_ESPECIE_COBRANCA FROM orvex_fin.titulo_receber "
                                    "WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                                    {{"t", titulo}});
  // Enough changed fields for three pages, one with a value that wraps.
  for (int i = 0; i < 120; ++i)
    db().exec("INSERT INTO orvex_fin.divergencia_homologacao_boleto (SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, "
              "SEQUENCIAL_TITULO_RECEBER, CAMPO_ALTERADO, VALOR_ANTIGO, VALOR_NOVO) VALUES (1, :e, :t, :c, :a, :n)",
              {{"e", especie},
               {"t", titulo},
               {"c", "CAMPO_" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i)},
               {"a", i == 0 ? std::string(300, 'A') : "antigo " + std::to_string(i)},
               {"n", "novo " + std::to_string(i)}});
  remessa::TF_Rel_DivergenciaHomologacaoRemessa tela(db());
  int paginas = 0;
  {
    Roteiro r;
    r.quando("Visualizacao", [&](QWidget* v) {
      auto* preview = static_cast<desktop::PreviewDialog*>(v);
      paginas = preview->paginas();
      EXPECT_GE(paginas, 3);
      filho<QPushButton>(v, "B_Ultima")->click();
      // arg() replaces both %1 markers at once: with 4 pages the expected text is "Página 4 de 4".
      EXPECT_EQ(filho<QLabel>(v, "status")->text(), QStringLiteral("Página %1 de %1").arg(paginas));
      filho<QPushButton>(v, "B_Sair")->click();
    });
    tela.Pr_ImprimeDivergenciaHomologacao();
  }
  ASSERT_EQ(tela.Q_DivergenciaHomologacaoBoleto.size(), 120u);

  const fs::path pdf = dir / "divergencias.pdf";
  // The export works from the form whose query was filled for the preview, and needs no preview
  // window open.
  ASSERT_TRUE(desktop::exportarPdf(desktop::relatorioDivergencia(tela), QString::fromStdString(pdf.string())));
  const std::string texto = textoDoPdf(pdf);
  // CAMPO_000 and CAMPO_119 are the first and last of the 120 names inserted, so finding both
  // shows that the rows run through to the end.
  for (const std::string& esperado : std::vector<std::string>{
           "Divergências Homologação Remessa/Retorno", "Campo Alterado", "Valor Antigo", "Valor Novo", "CAMPO_000",
           "CAMPO_119", "novo 119", "TELLWIND Software", "Usuário: " + tela.usuario, "Espécie Cobrança:"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado;
  // Every page carries its number and the count; pdftotext ends each page with a form feed.
  const auto paginasPdf = std::count(texto.begin(), texto.end(), '\f');
  EXPECT_GE(paginasPdf, 3);
  // With three pages this looks for 1/3, 2/3 and 3/3.
  for (int p = 1; p <= paginasPdf; ++p)
    EXPECT_NE(texto.find(std::to_string(p) + "/" + std::to_string(paginasPdf)), std::string::npos) << p;
}

COBRANCA_DB_TEST_SUITE(RelatoriosDesktop);

}  // namespace
}  // namespace cobranca
