// cobranca-desktop: the desktop host. Connects like the command line (--db,
// else $COBRANCA_DB, else the embedded database), installs its windows as
// the library's UI and opens the batch list.
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <cstdio>

#include "connection.hpp"
#include "main_window.hpp"
#include "online/remessa_plugboleto.hpp"
#include "qt_ui.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("cobranca-desktop"));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("cobranca: remessas e retornos de cobrança bancária"));
  parser.addHelpOption();
  QCommandLineOption db(QStringLiteral("db"),
                        QStringLiteral("Banco: caminho ou sqlite:CAMINHO, ou postgresql://... (padrão: $COBRANCA_DB)"),
                        QStringLiteral("banco"));
  QCommandLineOption usuario(QStringLiteral("usuario"), QStringLiteral("Usuário do banco"), QStringLiteral("usuario"));
  QCommandLineOption empresa(QStringLiteral("empresa"), QStringLiteral("Empresa de trabalho (padrão 1)"),
                             QStringLiteral("empresa"));
  parser.addOptions({db, usuario, empresa});
  parser.process(app);

  using namespace cobranca::desktop;
  instalarUiDesktop();
  // Online accounts: the wizard behind "Novo" and generation's sending.
  cobranca::online::instalaWizardPlugBoleto();
  Conexao c;
  c.db = parser.value(db).toStdString();
  c.usuario = parser.value(usuario).toStdString();
  c.empresa = parser.value(empresa).toStdString();
  if (auto erro = conectar(c)) {
    std::fprintf(stderr, "cobranca-desktop: %s\n", erro->c_str());
    QMessageBox::critical(nullptr, QStringLiteral(".:: Erro ::."), QString::fromStdString(*erro));
    return 1;
  }
  JanelaPrincipal janela;
  janela.show();
  return QApplication::exec();
}
