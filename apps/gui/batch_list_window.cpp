/*
 * Shows the list of batches with its account filter and passes the user's choices to the list
 * model. Typed text and the grid's current row are copied to the model before an operation that
 * uses them; `acao` then runs it, reads the rows again when asked to, and rebuilds the widgets
 * from the model. Between operations the model holds the truth, so the widgets can be refilled at
 * will by `atualizar`.
 */
#include "batch_list_window.hpp"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "qt_ui.hpp"
#include "reports.hpp"

namespace cobranca::desktop {

namespace {
QPushButton* botao(QWidget* pai, const char* texto, const char* nome) {
  auto* b = new QPushButton(QString::fromUtf8(texto), pai);
  b->setObjectName(QString::fromLatin1(nome));
  // Keeps Enter in the account field from pressing a button, as auto-default buttons of a QDialog
  // would.
  b->setAutoDefault(false);
  return b;
}
}  // namespace

BatchListWindow::BatchListWindow(remessa::ArquivoRemessa& lista, QWidget* parent) : QDialog(parent), l_(lista) {
  setObjectName(QStringLiteral("TF_ArquivoRemessa"));
  setWindowTitle(QString::fromUtf8(lista.caption().data(), static_cast<qsizetype>(lista.caption().size())));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);

  auto* barra = new QHBoxLayout;
  novo_ = botao(this, "&Novo", "B_Novo");
  altera_ = botao(this, "&Altera", "B_Altera");
  exclui_ = botao(this, "&Exclui", "B_Exclui");
  localiza_ = botao(this, "&Localiza", "B_Localiza");
  imprime_ = botao(this, "&Imprime", "B_Imprime");
  sair_ = botao(this, "&Sair", "B_Sair");
  for (auto* b : {novo_, altera_, exclui_, localiza_, imprime_}) barra->addWidget(b);
  barra->addStretch();
  barra->addWidget(sair_);
  layout->addLayout(barra);

  auto* filtro = new QFormLayout;
  empresa_ = new QComboBox(this);
  empresa_->setObjectName(QStringLiteral("DBKLP_Empresa"));
  filtro->addRow(QStringLiteral("Empresa"), empresa_);
  auto* linhaConta = new QHBoxLayout;
  conta_ = new QLineEdit(this);
  conta_->setObjectName(QStringLiteral("EDT_ContaCorrente"));
  auto* pesquisa = new QToolButton(this);
  pesquisa->setObjectName(QStringLiteral("B_Conta"));
  pesquisa->setText(QStringLiteral("..."));
  nomeBanco_ = new QLabel(this);
  nomeBanco_->setObjectName(QStringLiteral("LBL_NomeBanco"));
  linhaConta->addWidget(conta_);
  linhaConta->addWidget(pesquisa);
  linhaConta->addWidget(nomeBanco_, 1);
  filtro->addRow(QStringLiteral("Conta Corrente"), linhaConta);
  descBanco_ = new QLabel(this);
  descBanco_->setObjectName(QStringLiteral("LBL_DescBanco"));
  filtro->addRow(QStringLiteral("Banco"), descBanco_);
  descAgencia_ = new QLabel(this);
  descAgencia_->setObjectName(QStringLiteral("LBL_DescAgencia"));
  filtro->addRow(QStringLiteral("Agência"), descAgencia_);
  layout->addLayout(filtro);

  // The grid reads the model's own rows, so a grid row number is also a position in the dataset;
  // `linhaParaModelo` depends on that.
  grade_ = new Grade(l_.Main.rows(),
                     {{"SEQUENCIAL_REMESSA", "Chave", Formato::texto},
                      {"DATA", "Data", Formato::dataHora},
                      {"NUMERO_REMESSA", "Remessa", Formato::texto},
                      {"DESC_TIPO_REMESSA", "Tipo Remessa", Formato::texto},
                      {"TITULOS", "Títulos", Formato::inteiro},
                      {"VALOR_AGREGADO", "Valor", Formato::valor},
                      {"NOME_ARQUIVO", "Arquivo", Formato::texto},
                      {"DATA_ENVIO", "Data Envio", Formato::data},
                      {"USUARIO", "Usuário", Formato::texto}},
                     this);
  grade_->setObjectName(QStringLiteral("cxGrid1"));
  layout->addWidget(grade_, 1);

  // `activated` comes only from a choice by the user, not from setCurrentIndex, so a refresh does
  // not select the company again. The item's data holds the company code as a double.
  connect(empresa_, &QComboBox::activated, this, [this](int i) {
    acao([&] { l_.selecionarEmpresa(empresa_->itemData(i).toDouble()); });
  });
  // textEdited is not sent for setText, so the refresh does not come back here as typing. The
  // model is told at each key, without `acao`, and the screen is refreshed only when the edit
  // ends.
  connect(conta_, &QLineEdit::textEdited, this, [this](const QString& t) { l_.digitarConta(t.toStdString()); });
  connect(conta_, &QLineEdit::editingFinished, this, [this] { acao([&] { l_.sairConta(); }); });
  // With WidgetShortcut, F3 opens the account search only while the account field has the focus;
  // F9 and F10 below work in the whole window.
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), conta_, nullptr, nullptr, Qt::WidgetShortcut);
  connect(f3, &QShortcut::activated, this, [this] { acao([&] { l_.pesquisarConta(); }); });
  connect(pesquisa, &QToolButton::clicked, this, [this] { acao([&] { l_.pesquisarConta(); }); });
  // `true` asks for the list to be read again after the detail screen is left.
  connect(novo_, &QPushButton::clicked, this, [this] { acao([&] { l_.novo(); }, true); });
  connect(altera_, &QPushButton::clicked, this, [this] {
    // The model edits its own current row, which may differ from the one selected in the grid, so
    // the selection is passed on first. Double click, delete and print do the same.
    linhaParaModelo();
    acao([&] { l_.alterar(); }, true);
  });
  connect(grade_, &QTableView::doubleClicked, this, [this] {
    linhaParaModelo();
    acao([&] { l_.alterar(); }, true);
  });
  connect(exclui_, &QPushButton::clicked, this, [this] {
    linhaParaModelo();
    acao([&] { l_.excluir(); });
  });
  connect(localiza_, &QPushButton::clicked, this, [this] { acao([&] { l_.localizar(); }); });
  connect(imprime_, &QPushButton::clicked, this, [this] {
    linhaParaModelo();
    imprimir();
  });
  connect(sair_, &QPushButton::clicked, this, &QDialog::reject);
  novo_->setShortcut(QKeySequence(Qt::Key_Insert));
  exclui_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  imprime_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  auto* localizar = new QShortcut(QKeySequence(Qt::Key_F9), this);
  connect(localizar, &QShortcut::activated, this, [this] { acao([&] { l_.filtro.search(); }); });
  auto* limpar = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(limpar, &QShortcut::activated, this, [this] { acao([&] { l_.filtro.clear(); }); });

  resize(980, 560);
  atualizar();
}

void BatchListWindow::linhaParaModelo() {
  // Negative when no row is selected; the model then keeps its position. It is also left alone
  // during an edit, so that the record being edited stays the current one.
  const int linha = grade_->linhaAtual();
  if (linha >= 0 && l_.Main.active() && !l_.Main.editing()) l_.Main.moveTo(static_cast<std::size_t>(linha));
}

void BatchListWindow::acao(const std::function<void()>& f, bool releitura) {
  executar(f);
  // The detail screen changed the batch's instructions and file: the list
  // reads its rows again (the counts and totals are the query's), on the
  // same batch.
  if (releitura && l_.Main.active() && !l_.Main.editing()) executar([&] { l_.Main.refresh(); });
  atualizar();
}

void BatchListWindow::atualizar() {
  {
    // Clearing and refilling the combo changes its current index several times; the blocker keeps
    // those changes silent until the end of the block.
    QSignalBlocker bloqueio(empresa_);
    empresa_->clear();
    for (std::size_t i = 0; i < l_.empresas.size(); ++i)
      empresa_->addItem(QString::fromStdString(l_.empresas.at(i, "TEXTO").asString()),
                        l_.empresas.at(i, "CODIGO_EMPRESA").asDouble());
    // findData gives -1 when the model's company is not in the list. The combo then stays on the
    // item Qt selected while filling, the first one.
    const int atual = empresa_->findData(l_.empresa);
    if (atual >= 0) empresa_->setCurrentIndex(atual);
  }
  // Written only when it differs, since setText moves the cursor to the end of the field.
  if (conta_->text().toStdString() != l_.EDT_ContaCorrente) conta_->setText(QString::fromStdString(l_.EDT_ContaCorrente));
  nomeBanco_->setText(QString::fromStdString(l_.LBL_NomeBanco));
  descBanco_->setText(QString::fromStdString(l_.LBL_DescBanco));
  descAgencia_->setText(QString::fromStdString(l_.LBL_DescAgencia));
  grade_->recarregar();
  // Comes after the reload, so that the selection is made on the rows now shown and follows the
  // model's current record.
  if (l_.Main.active() && !l_.Main.eof()) grade_->selecionarLinha(l_.Main.rows().recNo());
  novo_->setEnabled(l_.novoHabilitado());
  altera_->setEnabled(l_.alteraHabilitado());
  exclui_->setEnabled(l_.buttons().exclui);
  imprime_->setEnabled(l_.buttons().imprime);
}

void BatchListWindow::imprimir() {
  // With no current row there is no batch key to read, so nothing is printed.
  if (!l_.Main.active() || l_.Main.eof()) return;
  // The key is taken before the report starts, so the report is tied to this batch and not to
  // whichever row is current later.
  const double lote = l_.Main.field("SEQUENCIAL_REMESSA").asDouble();
  executar([&] { mostrarRelatorioRemessa(l_, lote, this); });
}

}  // namespace cobranca::desktop
