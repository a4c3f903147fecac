// The remittance road through the desktop windows, as a clerk walks it on
// the demo business: the batch list, a new batch, its titles, the file
// through the confirmation screen, and undo.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QtTest/QTest>
#include <filesystem>

#include "batch_list_window.hpp"
#include "desktop_fixture.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "roteiro.hpp"
#include "support/demo_remessa.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;
using test::filho;
using test::Roteiro;

// Walks the remittance screens on the demo database: choosing an account, creating a batch,
// picking its titles, generating the file, undoing it, and the refusals on the way. The fixture
// holds the list model and the window built on it; the tests act on widgets found by object name
// and read the results from grids, labels, tables and the disk. The windows a button opens are
// modal, so their steps are queued on a Roteiro first and the click returns once they have closed.
// A batch prepared by SQL must be opened in the model and followed by atualizar() before the grid
// is used.
class RemessaDesktop : public test::DesktopTest {
 protected:
  // The base comes first because it brings up the database and the desktop UI. The model is built
  // and registered before the window, which is constructed from it.
  void SetUp() override {
    DesktopTest::SetUp();
    lista = std::make_unique<remessa::ArquivoRemessa>();
    remessa::setF_ArquivoRemessa(lista.get());
    lista->show();
    janela = std::make_unique<desktop::BatchListWindow>(*lista, nullptr);
    janela->show();
  }
  // Undoes SetUp in reverse: the window goes before the model it was built on, the global pointer
  // is cleared before that model is freed, and the database goes last.
  void TearDown() override {
    janela.reset();
    remessa::setF_ArquivoRemessa(nullptr);
    lista.reset();
    DesktopTest::TearDown();
  }
  QPushButton* botao(const char* nome) { return filho<QPushButton>(janela.get(), nome); }
  // Sends real key presses, since setText() would emit neither textEdited nor returnPressed.
  // Return may open an error box, and then this call does not come back until the box is answered.
  void digitarConta(const char* numero) {
    auto* conta = filho<QLineEdit>(janela.get(), "EDT_ContaCorrente");
    QTest::keyClicks(conta, QString::fromLatin1(numero));
    QTest::keyClick(conta, Qt::Key_Return);
  }
  // Gives the text as the grid shows it, by visible row and field name, so numbers need converting
  // by the caller.
  QString celula(int linha, const char* campo) { return janela->grade()->texto(linha, campo); }

  // Declared before janela because members are destroyed in reverse order, which keeps the model
  // alive longer than its window.
  std::unique_ptr<remessa::ArquivoRemessa> lista;
  std::unique_ptr<desktop::BatchListWindow> janela;
};

TEST_P(RemessaDesktop, NewBatchTitlesFileThroughTheConfirmationAndUndo) {
  // No account yet: nothing to create or change.
  EXPECT_FALSE(botao("B_Novo")->isEnabled());
  EXPECT_FALSE(botao("B_Altera")->isEnabled());
  EXPECT_EQ(filho<QLabel>(janela.get(), "LBL_DescBanco")->text(), "-");

  digitarConta("1121");
  EXPECT_TRUE(botao("B_Novo")->isEnabled());
  // Only the start is compared, the number and its padding, so the description after it is left
  // open.
  EXPECT_TRUE(filho<QLabel>(janela.get(), "LBL_DescBanco")->text().startsWith("1      "));
  EXPECT_EQ(janela->grade()->model()->rowCount(), 0);

  // Both variables outlive the two scripts below: instrucoes is set inside the first and compared
  // with the list afterwards, while arquivo is read from the list and compared inside the second.
  long instrucoes = 0;
  QString arquivo;
  {
    Roteiro r;
    // First in the queue because this window opens first. Its step keeps running while the later
    // ones are taken: b_Adiciona brings up the selection window and b_Enviar the confirmation and
    // its messages.
    r.quando("TF_ArquivoRemessaDetalhe", [&](QWidget* d) {
      // A batch being inserted: number editable, nothing to remove yet.
      EXPECT_FALSE(filho<QLineEdit>(d, "DBEditNUMERO_REMESSA")->isReadOnly());
      EXPECT_EQ(filho<QLineEdit>(d, "DBEditNUMERO_CONTA")->text(), "1121");
      EXPECT_FALSE(filho<QPushButton>(d, "b_Exclui")->isEnabled());
      EXPECT_FALSE(filho<QPushButton>(d, "b_cancela")->isEnabled());
      // Returns once the selection window has closed, so the grid read below already holds the
      // titles it added.
      filho<QPushButton>(d, "b_Adiciona")->click();

      auto* grade = d->findChild<desktop::Grade*>("cxGrid1");
      instrucoes = grade->model()->rowCount();
      // A failed ASSERT leaves this lambda only; Roteiro then closes the window, so the test does
      // not hang.
      ASSERT_GT(instrucoes, 0);
      EXPECT_EQ(grade->texto(0, "SITUACAO"), "Não Envio  ");
      // With titles in the batch the state is the reverse of the one checked on opening: removal
      // opens and the number locks.
      EXPECT_TRUE(filho<QPushButton>(d, "b_Exclui")->isEnabled());
      EXPECT_TRUE(filho<QLineEdit>(d, "DBEditNUMERO_REMESSA")->isReadOnly());
      EXPECT_GT(d->findChild<desktop::Grade*>("cxGrid2")->model()->rowCount(), 0);
      EXPECT_EQ(filho<QPushButton>(d, "b_Enviar")->text(), "Ge&rar Arquivo");
      filho<QPushButton>(d, "b_Enviar")->click();
      // The recorded batch closes the screen.
      EXPECT_FALSE(d->isVisible());
    });
    r.quando("TF_ArquivoRemessaDetalheAdiciona", [](QWidget* s) {
      EXPECT_TRUE(filho<QRadioButton>(s, "cxRadioButton1")->isChecked());
      EXPECT_FALSE(filho<QDateEdit>(s, "cxDateEdit1")->isEnabled());
      EXPECT_FALSE(filho<QLineEdit>(s, "Edit2")->isEnabled());
      // Button 3 opens Edit2. Button 1 is chosen again before OK, so the selection runs in its
      // initial mode, which needs no typed value.
      filho<QRadioButton>(s, "cxRadioButton3")->click();
      EXPECT_TRUE(filho<QLineEdit>(s, "Edit2")->isEnabled());
      filho<QRadioButton>(s, "cxRadioButton1")->click();
      filho<QPushButton>(s, "B_OK")->click();
    });
    r.quando("TF_ArquivoRemessaDetalheArquivo", [&](QWidget* c) {
      // The folder is the one the fixture wrote to the account, so the generated file lands where
      // teardown deletes it.
      EXPECT_EQ(filho<QLabel>(c, "lblDiretorio")->text().toStdString(), dir.string());
      EXPECT_FALSE(filho<QLineEdit>(c, "edtArquivo")->text().isEmpty());
      filho<QPushButton>(c, "btnOK")->click();
    });
    // The demo's Banco do Brasil account is still being certified.
    r.mensagem("ATENÇÃO! Conta Corrente em Homologação!");
    // Messages share one queue with the windows, so the order is tested too: the certification
    // warning must come before this one.
    r.mensagem("Processo de Geração do Arquivo concluído!");
    botao("B_Novo")->click();
    // Guards the back() below, which is undefined on an empty vector.
    ASSERT_FALSE(r.mensagens.empty());
    EXPECT_EQ(r.mensagens.back().titulo, ".:: Informação ::.");
  }

  // The list shows the batch as generated.
  ASSERT_EQ(janela->grade()->model()->rowCount(), 1);
  EXPECT_EQ(celula(0, "TITULOS").toLong(), instrucoes);
  arquivo = celula(0, "NOME_ARQUIVO");
  EXPECT_EQ(fs::path(arquivo.toStdString()).parent_path(), dir);
  EXPECT_TRUE(fs::exists(arquivo.toStdString()));
  // The file must consist of whole 402-byte units: three make 1206 bytes, and losing a single byte
  // would leave a remainder of 401.
  EXPECT_EQ(fs::file_size(arquivo.toStdString()) % 402, 0u);
  EXPECT_EQ(celula(0, "DATA_ENVIO").toStdString(), DateTime::now().br());
  EXPECT_TRUE(botao("B_Altera")->isEnabled());

  {
    Roteiro r;
    r.quando("TF_ArquivoRemessaDetalhe", [&](QWidget* d) {
      // Generated: only undo is open.
      EXPECT_FALSE(filho<QPushButton>(d, "b_Enviar")->isEnabled());
      EXPECT_FALSE(filho<QPushButton>(d, "b_Adiciona")->isEnabled());
      EXPECT_FALSE(filho<QPushButton>(d, "b_Exclui")->isEnabled());
      EXPECT_TRUE(filho<QPushButton>(d, "b_cancela")->isEnabled());
      EXPECT_EQ(filho<QLabel>(d, "NOME_ARQUIVO")->text(), arquivo);
      EXPECT_EQ(d->findChild<desktop::Grade*>("cxGrid1")->texto(0, "SITUACAO"), "Enviado");
      // Raises the question queued below, answered with "&Sim". When the click returns the same
      // window is still open with its buttons swapped: sending and adding are open again, undo is
      // closed.
      filho<QPushButton>(d, "b_cancela")->click();
      EXPECT_TRUE(filho<QPushButton>(d, "b_Enviar")->isEnabled());
      EXPECT_TRUE(filho<QPushButton>(d, "b_Adiciona")->isEnabled());
      EXPECT_FALSE(filho<QPushButton>(d, "b_cancela")->isEnabled());
      filho<QPushButton>(d, "B_Sair")->click();
    });
    r.mensagem("Deseja desfazer essa remessa ?", "&Sim");
    janela->grade()->selecionarLinha(0);
    botao("B_Altera")->click();
    ASSERT_FALSE(r.mensagens.empty());
    EXPECT_EQ(r.mensagens.back().titulo, ".:: Confirmação ::.");
  }
  // The test does not call atualizar() here, so the list must have refreshed itself after the
  // undo.
  EXPECT_EQ(celula(0, "DATA_ENVIO"), "");
}

TEST_P(RemessaDesktop, UnknownAccountIsRefusedAndLeavesNothingToCreate) {
  Roteiro r;
  // Queued before the typing because the Return in digitarConta opens this box and waits for its
  // answer.
  r.mensagem("Conta não encontrada ou não pertence a esta empresa, ou não está homologada! Por favor, verifique!");
  digitarConta("999");
  ASSERT_EQ(r.mensagens.size(), 1u);
  EXPECT_EQ(r.mensagens[0].titulo, ".:: Erro ::.");
  EXPECT_EQ(filho<QLineEdit>(janela.get(), "EDT_ContaCorrente")->text(), "");
  EXPECT_EQ(filho<QLabel>(janela.get(), "LBL_DescBanco")->text(), "-");
  EXPECT_FALSE(botao("B_Novo")->isEnabled());
}

TEST_P(RemessaDesktop, LeavingANewBatchAsksToSaveAndNoLeavesNoBatch) {
  digitarConta("1121");
  Roteiro r;
  r.quando("TF_ArquivoRemessaDetalhe", [](QWidget* d) {
    // The question comes up at both exits with the same text. The two answers are taken in queue
    // order, "&Cancelar" here and "&Não" at the second click.
    filho<QPushButton>(d, "B_Sair")->click();
    // Cancel keeps the screen and the batch being typed.
    EXPECT_TRUE(d->isVisible());
    filho<QPushButton>(d, "B_Sair")->click();
    EXPECT_FALSE(d->isVisible());
  });
  r.mensagem("Deseja gravar os dados alterados ?", "&Cancelar");
  r.mensagem("Deseja gravar os dados alterados ?", "&Não");
  botao("B_Novo")->click();
  EXPECT_EQ(janela->grade()->model()->rowCount(), 0);
  // The table is checked as well, since an empty grid alone would not prove that no row was
  // written. The count of zero needs a demo without batches for account 1.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM orvex_fin.remessa WHERE SEQUENCIAL_CONTA_CORRENTE = 1").asInt(), 0);
}

TEST_P(RemessaDesktop, AccountSearchWindowChoosesTheAccountFoundAlone) {
  {
    Roteiro r;
    r.quando("TF_PesquisaGlobal", [](QWidget* w) {
      EXPECT_EQ(w->windowTitle(), "Pesquisa");
      auto* grade = w->findChild<desktop::Grade*>("grade");
      ASSERT_NE(grade, nullptr);
      // More than one account is listed before the search, so ending with a single match is the
      // work of the typed number.
      EXPECT_GT(grade->model()->rowCount(), 1);
      EXPECT_EQ(grade->model()->headerData(1, Qt::Horizontal).toString(), "Número Conta");
      auto* localizar = filho<QPushButton>(w, "B_Localizar");
      EXPECT_FALSE(localizar->isEnabled());
      QTest::keyClicks(filho<QLineEdit>(w, "ProcurarPor"), "1121");
      ASSERT_TRUE(localizar->isEnabled());
      // One account matches: the window chooses it and closes by itself.
      localizar->click();
      EXPECT_FALSE(w->isVisible());
    });
    // The base class lets the search by type match whatever kind of button B_Conta is.
    filho<QAbstractButton>(janela.get(), "B_Conta")->click();
  }
  // The chosen account must leave the window in the same state as typing it: field filled, bank
  // shown, new batch allowed.
  EXPECT_EQ(filho<QLineEdit>(janela.get(), "EDT_ContaCorrente")->text(), "1121");
  EXPECT_TRUE(filho<QLabel>(janela.get(), "LBL_DescBanco")->text().startsWith("1      "));
  EXPECT_TRUE(botao("B_Novo")->isEnabled());
}

TEST_P(RemessaDesktop, BorderoModeWithoutBorderoIsRefusedAndTheSelectionStaysOpen) {
  const double lote = test::novaRemessaDemo(db());
  // Detaches the instructions already in the batch, so the detail opens empty and the zero rows
  // checked later show that the refused selection added nothing.
  db().exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = NULL WHERE SEQUENCIAL_REMESSA = :l",
            {{"l", lote}});
  ASSERT_TRUE(lista->abrirRemessa(lote));
  // The window was shown before this batch existed, so it has to redraw from the model before row
  // 0 can be selected.
  janela->atualizar();
  Roteiro r;
  r.quando("TF_ArquivoRemessaDetalhe", [](QWidget* d) {
    filho<QPushButton>(d, "b_Adiciona")->click();
    EXPECT_EQ(d->findChild<desktop::Grade*>("cxGrid1")->model()->rowCount(), 0);
    filho<QPushButton>(d, "B_Sair")->click();
  });
  r.quando("TF_ArquivoRemessaDetalheAdiciona", [](QWidget* s) {
    filho<QRadioButton>(s, "cxRadioButton5")->click();
    EXPECT_TRUE(filho<QLineEdit>(s, "Edit3")->isEnabled());
    EXPECT_FALSE(filho<QCheckBox>(s, "CheckBox1")->isEnabled());
    // OK with Edit3 left empty raises the "Borderô" message and must not close the window.
    // B_Cancela then closes it, which lets the b_Adiciona click in the outer step return.
    filho<QPushButton>(s, "B_OK")->click();
    EXPECT_TRUE(s->isVisible());
    filho<QPushButton>(s, "B_Cancela")->click();
  });
  r.mensagem("Borderô não informado!");
  janela->grade()->selecionarLinha(0);
  botao("B_Altera")->click();
  ASSERT_FALSE(r.mensagens.empty());
  EXPECT_EQ(r.mensagens[0].titulo, "Atenção");
}

TEST_P(RemessaDesktop, MarkOnASortedGridRemovesThatInstruction) {
  const double lote = test::novaRemessaDemo(db());
  ASSERT_TRUE(lista->abrirRemessa(lote));
  janela->atualizar();
  Roteiro r;
  r.quando("TF_ArquivoRemessaDetalhe", [](QWidget* d) {
    auto* grade = d->findChild<desktop::Grade*>("cxGrid1");
    const int antes = grade->model()->rowCount();
    ASSERT_GT(antes, 1);
    // Sorted by title number, last first: the mark lands on the row shown.
    grade->sortByColumn(1, Qt::DescendingOrder);
    // Read after sorting, because this is the number now on row 0 and the one that must disappear.
    const QString titulo = grade->texto(0, "NUMERO_TITULO");
    // The mark goes in by the position shown, and the removal has to reach the record behind it.
    // Kept by unsorted position, it would take out another title.
    ASSERT_TRUE(grade->model()->setData(grade->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(grade->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    filho<QPushButton>(d, "b_Exclui")->click();
    ASSERT_EQ(grade->model()->rowCount(), antes - 1);
    // The row count alone would also pass if the wrong title had been removed, so every remaining
    // row is compared.
    for (int i = 0; i < grade->model()->rowCount(); ++i) EXPECT_NE(grade->texto(i, "NUMERO_TITULO"), titulo);
    filho<QPushButton>(d, "B_Sair")->click();
  });
  r.mensagem("Deseja remover o(s) registro(s) selecionado(s) ?", "&Sim");
  janela->grade()->selecionarLinha(0);
  botao("B_Altera")->click();
}

TEST_P(RemessaDesktop, FailuresLabelOpensTheFailureList) {
  const double lote = test::novaRemessaDemo(db());
  for (int i = 1; i <= 2; ++i)
    db().exec("INSERT INTO orvex_fin.erros_remessa_plugboleto (ID_ERROS_REMESSA_PLUGBOLETO, SEQUENCIAL_REMESSA, ERRO, "
              "DATA_INCLUSAO) VALUES (:i, :l, :e, :d)",
              {{"i", i}, {"l", lote}, {"e", "Falha " + std::to_string(i)}, {"d", DateTime::now()}});
  ASSERT_TRUE(lista->abrirRemessa(lote));
  janela->atualizar();
  Roteiro r;
  r.quando("TF_ArquivoRemessaDetalhe", [](QWidget* d) {
    auto* msgs = filho<QLabel>(d, "LBL_Msgs");
    // The count comes from the two rows inserted above for this batch.
    EXPECT_EQ(msgs->text(), "Existem 2 falha(s)");
    // QLabel has no clicked signal, so a real mouse click is sent to it. The call returns after
    // the "RowsDialog" step has closed the list.
    QTest::mouseClick(msgs, Qt::LeftButton);
    filho<QPushButton>(d, "B_Sair")->click();
  });
  r.quando("RowsDialog", [](QWidget* f) {
    EXPECT_EQ(f->windowTitle(), "Relação de Falhas - Remessa");
    auto* grade = f->findChild<desktop::Grade*>("grade");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(grade->model()->headerData(0, Qt::Horizontal).toString(), "Mensagem");
    EXPECT_EQ(grade->model()->index(1, 0).data().toString(), "Falha 2");
    filho<QPushButton>(f, "B_Sair")->click();
  });
  janela->grade()->selecionarLinha(0);
  botao("B_Altera")->click();
}

COBRANCA_DB_TEST_SUITE(RemessaDesktop);

}  // namespace
}  // namespace cobranca
