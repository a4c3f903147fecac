/*
 * Carries out the library's UI requests with Qt widgets: messages, the choice of a save file, and
 * modal or free-standing screens. A screen's window is chosen by the dynamic type of the object,
 * and the window works on that same object, so the caller finds the results there and the returned
 * bool tells only whether it was accepted. Operations started from windows can go through
 * executar, which turns exceptions into a message and a false result.
 */
#include "qt_ui.hpp"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "batch_detail_dialog.hpp"
#include "batch_list_window.hpp"
#include "file_confirm_dialog.hpp"
#include "forms/search_dialog.hpp"
#include "remessa/arquivo_detalhe_arquivo.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "remessa/arquivo_remessa_detalhe.hpp"
#include "remessa/homologacao_telas.hpp"
#include "reports.hpp"
#include "rows_dialog.hpp"
#include "search_window.hpp"
#include "selection_dialog.hpp"

namespace cobranca::desktop {

// The modal window comes first so that a message raised inside a dialog belongs to that dialog and
// not to the window behind it. With no active window the result is null and the new dialog has no
// parent.
QWidget* janelaAtiva() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  return QApplication::activeWindow();
}

Answer QtUi::message(MessageKind kind, std::string_view caption, std::string_view text, Buttons buttons) {
  QMessageBox box(janelaAtiva());
  box.setObjectName(QStringLiteral("mensagem"));
  switch (kind) {
    case MessageKind::alerta: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::erro: box.setIcon(QMessageBox::Critical); break;
    case MessageKind::confirmacao: box.setIcon(QMessageBox::Question); break;
    case MessageKind::informacao: box.setIcon(QMessageBox::Information); break;
  }
  box.setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  // Some messages break their line with a lone CR, as the old screens did.
  QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // The CR LF pairs go first; replacing lone CRs before them would turn each pair into two line
  // breaks.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  box.setText(t);
  // The role given to each button, not its caption, decides the Answer further down, so captions
  // can change freely but roles cannot.
  switch (buttons) {
    case Buttons::ok:
      box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
      break;
    case Buttons::okCancel:
      box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
      box.addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
      break;
    case Buttons::yesNo:
      box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
      box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
      break;
    case Buttons::yesNoCancel:
      box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
      box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
      box.addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
      break;
  }
  box.exec();
  auto* clicked = box.clickedButton();
  // With no button recorded the answer is the one that declines: no for yesNo, cancel where a
  // cancel button exists. A lone OK has nothing to decline and counts as ok.
  if (!clicked) return buttons == Buttons::ok ? Answer::ok : buttons == Buttons::yesNo ? Answer::no : Answer::cancel;
  switch (box.buttonRole(clicked)) {
    case QMessageBox::AcceptRole: return Answer::ok;
    case QMessageBox::YesRole: return Answer::yes;
    case QMessageBox::NoRole: return Answer::no;
    // The Cancelar buttons have RejectRole and arrive here, giving cancel for both sets that
    // contain one.
    default: return buttons == Buttons::ok ? Answer::ok : buttons == Buttons::yesNo ? Answer::no : Answer::cancel;
  }
}

std::optional<std::string> QtUi::chooseSaveFile(const SaveRequest& r) {
  // "Arquivos de Remessa|*.REM" -> "Arquivos de Remessa (*.REM)"
  QString filtro = QString::fromStdString(r.filter);
  QStringList partes = filtro.split(QLatin1Char('|'));
  QStringList filtros;
  // Captions and patterns alternate, so the loop takes them in pairs; a last caption without a
  // pattern is dropped, as B is in A|*.a|B.
  for (int i = 0; i + 1 < partes.size(); i += 2) filtros << partes[i] + QStringLiteral(" (") + partes[i + 1] + QLatin1Char(')');
  QFileDialog dialog(janelaAtiva(), QString::fromStdString(r.title),
                     QString::fromStdString(r.folder.empty() ? std::string() : r.folder));
  dialog.setObjectName(QStringLiteral("salvarArquivo"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (!filtros.isEmpty()) dialog.setNameFilters(filtros);
  dialog.selectFile(QString::fromStdString(r.defaultName));
  // Cancelling and an empty selection both come back as nullopt, so a returned path means the
  // clerk confirmed.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

// Each window lives on the stack and is gone on return, while the screen object stays with the
// caller. The types tested here are the ones that have a window, so a new screen needs its own
// branch.
bool QtUi::runModal(Screen& screen) {
  QWidget* dono = janelaAtiva();
  if (auto* d = dynamic_cast<remessa::ArquivoRemessaDetalhe*>(&screen)) {
    BatchDetailDialog v(*d, dono);
    return v.exec() == QDialog::Accepted;
  }
  if (auto* s = dynamic_cast<remessa::ArquivoRemessaDetalheAdiciona*>(&screen)) {
    SelectionDialog v(*s, dono);
    return v.exec() == QDialog::Accepted;
  }
  if (auto* c = dynamic_cast<remessa::TF_ArquivoRemessaDetalheArquivo*>(&screen)) {
    FileConfirmDialog v(*c, dono);
    return v.exec() == QDialog::Accepted;
  }
  if (auto* s = dynamic_cast<forms::SearchDialog*>(&screen)) {
    SearchWindow v(*s, dono);
    return v.exec() == QDialog::Accepted;
  }
  if (auto* f = dynamic_cast<remessa::TF_RelacaoFalhas*>(&screen)) {
    RowsDialog v(f->caption(), f->falhas, {{"MENSAGEM", "Mensagem", Formato::texto}}, dono);
    v.exec();
    // The failure list is only for reading, so closing it never counts as an acceptance, however
    // it is closed.
    return false;
  }
  if (auto* r = dynamic_cast<remessa::TF_Rel_DivergenciaHomologacaoRemessa*>(&screen)) {
    mostrarRelatorioDivergencia(*r, dono);
    return false;
  }
  if (auto* l = dynamic_cast<remessa::ArquivoRemessa*>(&screen)) {
    BatchListWindow v(*l, dono);
    v.setWindowModality(Qt::ApplicationModal);
    return v.exec() == QDialog::Accepted;
  }
  // A screen that matched no branch is reported to the clerk and treated as not accepted.
  message(MessageKind::erro, std::string("Tela sem janela nesta versão: ") + std::string(screen.caption()), Buttons::ok);
  return false;
}

void QtUi::showScreen(Screen& screen) {
  if (auto* l = dynamic_cast<remessa::ArquivoRemessa*>(&screen)) {
    // This call returns while the window is still open, so the screen object must live until it
    // closes. The window has no parent to delete it, and WA_DeleteOnClose frees it instead.
    auto* v = new BatchListWindow(*l, nullptr);
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->show();
  }
}

void QtUi::openFile(const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))); }

void instalarUiDesktop() { setUi(std::make_shared<QtUi>()); }

// Returns true only when the action ran to its end. Work done before an exception is not undone
// here.
bool executar(const std::function<void()>& acao) {
  try {
    acao();
    return true;
  } catch (const Abort&) {
    // Abort ends the action without a message; the false result is all the caller sees.
    return false;
  } catch (const std::exception& e) {
    ui().message(MessageKind::erro, e.what(), Buttons::ok);
    return false;
  }
}

}  // namespace cobranca::desktop
