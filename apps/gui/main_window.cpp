/*
 * Owns the batch list model and builds the main window around its view. The model is registered
 * and loaded before the view is created, and its registration is withdrawn before it is destroyed.
 */
#include "main_window.hpp"

#include <QMenuBar>

#include "qt_ui.hpp"
#include "return_import_window.hpp"

namespace cobranca::desktop {

JanelaPrincipal::JanelaPrincipal() {
  setObjectName(QStringLiteral("JanelaPrincipal"));
  setWindowTitle(QStringLiteral("Cobrança"));
  lista_ = std::make_unique<remessa::ArquivoRemessa>();
  // The detail screen, generation and the writers read the current batch
  // through the library-wide reference.
  remessa::setF_ArquivoRemessa(lista_.get());
  // A failure while loading is handled inside executar, so the window is still built.
  executar([&] { lista_->show(); });
  listaView_ = new BatchListWindow(*lista_, this);
  // A QDialog is a separate window by default; this flag lets it sit inside the main window.
  listaView_->setWindowFlags(Qt::Widget);
  setCentralWidget(listaView_);
  connect(listaView_, &QDialog::finished, this, &QMainWindow::close);

  auto* menu = menuBar()->addMenu(QStringLiteral("&Cobrança"));
  auto* retorno = menu->addAction(QStringLiteral("Importar &Retorno..."));
  retorno->setObjectName(QStringLiteral("acaoImportarRetorno"));
  connect(retorno, &QAction::triggered, this, [this] { importarRetorno(); });
  menu->addSeparator();
  auto* sair = menu->addAction(QStringLiteral("&Sair"));
  connect(sair, &QAction::triggered, this, &QMainWindow::close);
  resize(1000, 640);
}

JanelaPrincipal::~JanelaPrincipal() {
  // Clears the reference only if it still points here, so a list registered later is kept.
  if (remessa::F_ArquivoRemessa() == lista_.get()) remessa::setF_ArquivoRemessa(nullptr);
}

void JanelaPrincipal::importarRetorno() {
  ReturnImportWindow janela(this);
  janela.exec();
}

}  // namespace cobranca::desktop
