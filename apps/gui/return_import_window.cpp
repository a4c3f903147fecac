/*
 * Puts the return import in a dialog: the clerk's choices on top, the action buttons below them,
 * and tabs with the rows, the dropped lines, the errors and the summary. The work is done by imp_,
 * the model without widgets. paraModelo copies the choices into it, importar and gravar run its
 * two steps through executar, which turns failures into messages, and atualizar then brings the
 * tabs and the Gravar button in line with the model. That last call is needed after a failed step
 * too, since the model may have changed before it stopped.
 */
#include "return_import_window.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "progress.hpp"
#include "qt_ui.hpp"
#include "readers/readers.hpp"
#include "remessa/arquivo_remessa_detalhe.hpp"

namespace cobranca::desktop {

namespace {
QPushButton* botao(QWidget* pai, const char* texto, const char* nome) {
  auto* b = new QPushButton(QString::fromUtf8(texto), pai);
  b->setObjectName(QString::fromLatin1(nome));
  // Keeps Enter in the file field from pressing a button of the dialog.
  b->setAutoDefault(false);
  return b;
}
}  // namespace

ReturnImportWindow::ReturnImportWindow(QWidget* parent) : QDialog(parent), imp_(globalLibrary()) {
  setObjectName(QStringLiteral("ImportacaoRetorno"));
  setWindowTitle(QStringLiteral("Importação de Retorno"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  leitor_ = new QComboBox(this);
  leitor_->setObjectName(QStringLiteral("leitor"));
  // The first choice carries empty data, which the model's importar answers by asking for a
  // reader.
  leitor_->addItem(QString(), QString());
  for (const auto* d : readers::allReaders())
    leitor_->addItem(QString::fromUtf8(d->suffix.data(), static_cast<qsizetype>(d->suffix.size())) +
                         QStringLiteral("  (") +
                         QString::fromUtf8(d->exportName.data(), static_cast<qsizetype>(d->exportName.size())) +
                         QLatin1Char(')'),
                     QString::fromUtf8(d->exportName.data(), static_cast<qsizetype>(d->exportName.size())));
  form->addRow(QStringLiteral("Leitor"), leitor_);
  conta_ = new QComboBox(this);
  conta_->setObjectName(QStringLiteral("conta"));
  // The value 0 stands for no account; paraModelo then leaves the bank at 0 as well, and the model
  // falls back to the reader's own.
  conta_->addItem(QStringLiteral("(sem conta: o nome do arquivo não é conferido)"), 0.0);
  // If the query fails, its message is shown and the window still opens, offering only the choice
  // without an account.
  executar([&] { contas_ = imp_.contas(); });
  for (std::size_t i = 0; i < contas_.size(); ++i)
    conta_->addItem(QString::fromStdString(contas_.at(i, "TEXTO").asString()),
                    contas_.at(i, "SEQUENCIAL_CONTA_CORRENTE").asDouble());
  form->addRow(QStringLiteral("Conta Corrente"), conta_);
  layout_ = new QComboBox(this);
  layout_->setObjectName(QStringLiteral("layout"));
  for (const char* l : remessa::kLayouts) layout_->addItem(QString::fromUtf8(l));
  // Index 1 is CNAB 400, the model's own default. The index itself goes to the model as the layout
  // number, so the order of the entries matters.
  layout_->setCurrentIndex(1);
  form->addRow(QStringLiteral("Layout"), layout_);
  auto* linhaArquivo = new QHBoxLayout;
  arquivo_ = new QLineEdit(this);
  arquivo_->setObjectName(QStringLiteral("arquivo"));
  auto* procurar = botao(this, "...", "procurarArquivo");
  linhaArquivo->addWidget(arquivo_);
  linhaArquivo->addWidget(procurar);
  form->addRow(QStringLiteral("Arquivo"), linhaArquivo);
  layout->addLayout(form);

  auto* barra = new QHBoxLayout;
  importar_ = botao(this, "&Importar", "B_Importar");
  gravar_ = botao(this, "&Gravar Retorno", "B_Gravar");
  auto* sair = botao(this, "&Sair", "B_Sair");
  progresso_ = new QProgressBar(this);
  progresso_->setObjectName(QStringLiteral("progresso"));
  progresso_->setVisible(false);
  barra->addWidget(importar_);
  barra->addWidget(gravar_);
  barra->addWidget(progresso_, 1);
  barra->addStretch();
  barra->addWidget(sair);
  layout->addLayout(barra);

  abas_ = new QTabWidget(this);
  linhas_ = new Grade(imp_.tela().cdsRetorno,
                      {{"LINHA", "Linha", Formato::texto},
                       {"NUMERO_TITULO", "No. Título", Formato::texto},
                       {"SEU_NUMERO", "Seu Número", Formato::texto},
                       {"NOSSO_NUMERO", "Nosso Número", Formato::texto},
                       {"SEQUENCIAL_TITULO_RECEBER", "Título", Formato::texto},
                       {"CODIGO_OCORRENCIA", "Ocorrência", Formato::texto},
                       {"DESCRICAO_OCORRENCIA", "Descrição da Ocorrência", Formato::texto},
                       {"DATA_MOVIMENTO", "Movimento", Formato::data},
                       {"DATA_CREDITO", "Crédito", Formato::data},
                       {"DATA_VENCIMENTO", "Vencimento", Formato::data},
                       {"VALOR_TITULO", "Valor Título", Formato::valor},
                       {"VALOR_PAGO", "Valor Pago", Formato::valor},
                       {"MOTIVO_REJEICAO", "Motivos", Formato::texto},
                       {"OBS_IMPORTACAO", "Observação", Formato::texto}},
                      abas_);
  linhas_->setObjectName(QStringLiteral("linhas"));
  abas_->addTab(linhas_, QStringLiteral("Linhas"));
  descartadas_ = new Grade(descartadasRows_,
                           {{"LINHA", "Linha", Formato::texto}, {"MOTIVO", "Motivo", Formato::texto}}, abas_);
  descartadas_->setObjectName(QStringLiteral("descartadas"));
  abas_->addTab(descartadas_, QStringLiteral("Linhas descartadas"));
  erros_ = new Grade(imp_.tela().cdsErros,
                     {{"LINHA", "Linha", Formato::texto}, {"MENSAGEM", "Mensagem", Formato::texto}}, abas_);
  erros_->setObjectName(QStringLiteral("erros"));
  abas_->addTab(erros_, QStringLiteral("Erros"));
  resumo_ = new QPlainTextEdit(abas_);
  resumo_->setObjectName(QStringLiteral("resumo"));
  resumo_->setReadOnly(true);
  abas_->addTab(resumo_, QStringLiteral("Resumo"));
  layout->addWidget(abas_, 1);

  connect(procurar, &QPushButton::clicked, this, [this] {
    const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Arquivo de Retorno"), arquivo_->text(),
                                                   QStringLiteral("Arquivos de Retorno (*.ret *.RET *.txt *.TXT);;Todos (*)"),
                                                   nullptr, QFileDialog::DontUseNativeDialog);
    // A cancelled dialog returns an empty name, and the path already typed stays.
    if (!f.isEmpty()) arquivo_->setText(f);
  });
  connect(importar_, &QPushButton::clicked, this, [this] { importar(); });
  connect(gravar_, &QPushButton::clicked, this, [this] { gravar(); });
  connect(sair, &QPushButton::clicked, this, &QDialog::reject);
  // The reader reports its place in the file: the bar follows and the
  // window keeps painting.
  imp_.aoProgredir = [this](long pos, long max) {
    // The maximum is kept at 1 or more, because a bar whose range is 0 to 0 shows a busy animation
    // instead of progress. With pos 5 and max 0 the bar gets maximum 1 and value 1.
    progresso_->setMaximum(static_cast<int>(std::max(max, 1L)));
    progresso_->setValue(static_cast<int>(std::min(pos, std::max(max, 1L))));
    // Events run only at multiples of 200 and at the end, to limit the cost. User input is held
    // back, so a click cannot start a second import or a store inside the running one.
    if (pos % 200 == 0 || pos == max) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  resize(1100, 640);
  // Starts with the Gravar button disabled, as nothing has been imported yet.
  atualizar();
}

// Reads the widgets at the moment of the import, so a choice changed later does not reach the
// model until the next one.
void ReturnImportWindow::paraModelo() {
  imp_.leitor = leitor_->currentData().toString().toStdString();
  imp_.conta = conta_->currentData().toDouble();
  // Reset first, so the bank of an earlier account does not remain when none is chosen now.
  imp_.banco = 0;
  // Finds the bank of the chosen account. Comparing doubles for equality works because both sides
  // come from the same dataset value, one of them kept as the item's data.
  for (std::size_t i = 0; i < contas_.size(); ++i)
    if (contas_.at(i, "SEQUENCIAL_CONTA_CORRENTE").asDouble() == imp_.conta) imp_.banco = contas_.at(i, "CODIGO_BANCO").asDouble();
  imp_.layout = layout_->currentIndex();
  imp_.arquivo = arquivo_->text().toStdString();
}

void ReturnImportWindow::importar() {
  paraModelo();
  progresso_->setValue(0);
  progresso_->setVisible(true);
  {
    // The block ends the long-work object before the bar is hidden and the tabs are refreshed.
    TrabalhoLongo trabalho(this, QStringLiteral("Importando o arquivo de retorno. Por favor, aguarde..."));
    // The result is not needed: on success or failure, atualizar reads the outcome from the
    // model's flags.
    executar([&] { imp_.importar(); });
  }
  progresso_->setVisible(false);
  atualizar();
}

void ReturnImportWindow::gravar() {
  executar([&] { imp_.gravar(); });
  atualizar();
  // After a failure gravado is false and executar has dealt with the message. When it is true,
  // resumo ends with the line about the stored batch, so back() has an element to return.
  if (imp_.gravado) ui().message(MessageKind::informacao, imp_.resumo().back());
}

void ReturnImportWindow::atualizar() {
  // Every import reads into a fresh screen: the grids follow it.
  linhas_->ligar(imp_.tela().cdsRetorno);
  erros_->ligar(imp_.tela().cdsErros);
  // The dropped lines live in the report and not in the screen, so they are copied into a dataset
  // of the window. Its grid stays bound to that same member and only needs to reload.
  descartadasRows_ = Dataset({"LINHA", "MOTIVO"});
  for (const auto& d : imp_.relatorio.dropped) descartadasRows_.appendRow({static_cast<long long>(d.line), d.reason});
  descartadas_->recarregar();
  QStringList resumo;
  for (const auto& l : imp_.resumo()) resumo << QString::fromStdString(l);
  // A refused file still shows its summary; before the first import the tab stays empty.
  resumo_->setPlainText(imp_.importado || imp_.relatorio.refused ? resumo.join(QLatin1Char('\n')) : QString());
  // Matches the conditions gravar checks in the model, so the button offers each import for
  // storing only once.
  gravar_->setEnabled(imp_.importado && !imp_.gravado);
}

}  // namespace cobranca::desktop
