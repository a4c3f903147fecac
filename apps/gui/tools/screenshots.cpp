// Saves the pictures of the README: the batch list of the demo business on
// Banco do Brasil's account and the detail of its newest batch.
//
//   desktop_screenshots --db DB PASTA
#include <QApplication>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "connection.hpp"
#include "main_window.hpp"
#include "qt_ui.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Banco"), QStringLiteral("banco"));
  parser.addOption(db);
  parser.addPositionalArgument(QStringLiteral("pasta"), QStringLiteral("Pasta das imagens"));
  parser.process(app);
  if (parser.positionalArguments().size() != 1) parser.showHelp(64);
  const QString pasta = parser.positionalArguments().front();

  using namespace cobranca::desktop;
  instalarUiDesktop();
  Conexao c;
  c.db = parser.value(db).toStdString();
  if (auto erro = conectar(c)) {
    fprintf(stderr, "%s\n", erro->c_str());
    return 1;
  }
  JanelaPrincipal janela;
  janela.resize(1100, 600);
  janela.show();
  auto* conta = janela.findChild<QLineEdit*>(QStringLiteral("EDT_ContaCorrente"));
  QTest::keyClicks(conta, QStringLiteral("1121"));
  QTest::keyClick(conta, Qt::Key_Return);
  QApplication::processEvents();
  bool ok = janela.grab().save(pasta + QStringLiteral("/lista-de-remessas.png"));

  // The detail opens modally: its picture is taken from inside its loop.
  std::function<void()> capturar = [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d) {
      QTimer::singleShot(50, capturar);
      return;
    }
    d->resize(1200, 700);
    QApplication::processEvents();
    ok = d->grab().save(pasta + QStringLiteral("/detalhe-da-remessa.png")) && ok;
    d->findChild<QPushButton*>(QStringLiteral("B_Sair"))->click();
  };
  QTimer::singleShot(0, capturar);
  janela.lista()->grade()->selecionarLinha(0);
  janela.findChild<QPushButton*>(QStringLiteral("B_Altera"))->click();
  return ok ? 0 : 1;
}
