/*
 * Builds the screen of one batch and keeps its widgets in step with the model it refers to. Button
 * clicks go through `acao`, which runs a model operation, copies the model's state back to the
 * widgets and closes the dialog if the model reports success. Generation takes the same path
 * inside a long-work guard. Leaving by the button or the window frame goes through `reject`, which
 * asks the model first. `fechando_` marks a close already decided, so that it is not asked about
 * twice.
 */
#include "batch_detail_dialog.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "progress.hpp"
#include "remessa/geracao.hpp"
#include "qt_ui.hpp"

namespace cobranca::desktop {

namespace {
QPushButton* botao(QWidget* pai, const char* texto, const char* nome) {
  auto* b = new QPushButton(QString::fromUtf8(texto), pai);
  b->setObjectName(QString::fromLatin1(nome));
  // In a QDialog, push buttons are auto-default, so Enter in a text field would press one of them.
  // Turning this off keeps Enter for ending the edit.
  b->setAutoDefault(false);
  return b;
}

// A label the clerk clicks (the file name, the failures).
class Clicavel : public QLabel {
 public:
  using QLabel::QLabel;
  // Run after the label's own handling of the mouse release; while it is empty a click does
  // nothing.
  std::function<void()> aoClicar;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    QLabel::mouseReleaseEvent(e);
    if (aoClicar) aoClicar();
  }
};

QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The dialog keeps a reference to the model, and its grids are built over the model's datasets, so
// the model must outlive the dialog.
BatchDetailDialog::BatchDetailDialog(remessa::ArquivoRemessaDetalhe& d, QWidget* parent) : QDialog(parent), d_(d) {
  setObjectName(QStringLiteral("TF_ArquivoRemessaDetalhe"));
  setWindowTitle(QString::fromUtf8(d.caption().data(), static_cast<qsizetype>(d.caption().size())));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);

  auto* barra = new QHBoxLayout;
  novo_ = botao(this, "&Novo", "B_Novo");
  novo_->setToolTip(QStringLiteral("Gravar e inserir um registro"));
  grava_ = botao(this, "&Grava", "B_Grava");
  grava_->setToolTip(QStringLiteral("Gravar e fechar a tela"));
  grava_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  enviar_ = botao(this, "Ge&rar Arquivo", "b_Enviar");
  cancela_ = botao(this, "Desfazer Remessa", "b_cancela");
  sair_ = botao(this, "&Sair", "B_Sair");
  for (auto* b : {novo_, grava_, enviar_, cancela_}) barra->addWidget(b);
  barra->addStretch();
  barra->addWidget(sair_);
  layout->addLayout(barra);

  auto* cabecalho = new QGridLayout;
  data_ = new QLineEdit(this);
  data_->setObjectName(QStringLiteral("cxDBDateEditDATA"));
  data_->setReadOnly(true);
  numero_ = new QLineEdit(this);
  numero_->setObjectName(QStringLiteral("DBEditNUMERO_REMESSA"));
  conta_ = new QLineEdit(this);
  conta_->setObjectName(QStringLiteral("DBEditNUMERO_CONTA"));
  pesquisaConta_ = botao(this, "...", "sgPesquisa1");
  nomeConta_ = new QLabel(this);
  nomeConta_->setObjectName(QStringLiteral("DBTextNOME_CONTA_CORRENTE"));
  cabecalho->addWidget(new QLabel(QStringLiteral("Data Remessa"), this), 0, 0);
  cabecalho->addWidget(data_, 1, 0);
  cabecalho->addWidget(new QLabel(QStringLiteral("Número Remessa"), this), 0, 1);
  cabecalho->addWidget(numero_, 1, 1);
  cabecalho->addWidget(new QLabel(QStringLiteral("Conta Corrente"), this), 0, 2);
  auto* linhaConta = new QHBoxLayout;
  linhaConta->addWidget(conta_);
  linhaConta->addWidget(pesquisaConta_);
  linhaConta->addWidget(nomeConta_, 1);
  cabecalho->addLayout(linhaConta, 1, 2);
  auto* grupoLayout = new QGroupBox(QStringLiteral(" Layout do Arquivo  "), this);
  grupoLayout->setObjectName(QStringLiteral("rgLayout"));
  auto* radios = new QHBoxLayout(grupoLayout);
  layout_ = new QButtonGroup(this);
  // The button ids 0 to 3 are the indexes of kLayouts, and `atualizar` finds the button to check
  // by the model's rgLayout, so the order must stay the same in both.
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(remessa::kLayouts[i]), grupoLayout);
    r->setEnabled(false);  // the account's setting, read-only here
    layout_->addButton(r, i);
    radios->addWidget(r);
  }
  cabecalho->addWidget(grupoLayout, 0, 3, 2, 1);
  layout->addLayout(cabecalho);

  auto* situacao = new QGroupBox(QStringLiteral("Situação da Remessa"), this);
  situacao->setObjectName(QStringLiteral("GBX_SituacaoRemessa"));
  auto* sit = new QFormLayout(situacao);
  tipo_ = new QLabel(situacao);
  tipo_->setObjectName(QStringLiteral("DESC_TIPO_REMESSA"));
  situacao_ = new QLabel(situacao);
  situacao_->setObjectName(QStringLiteral("DESC_SITUACAO"));
  auto* arquivo = new Clicavel(situacao);
  arquivo->setObjectName(QStringLiteral("NOME_ARQUIVO"));
  arquivo->setCursor(Qt::PointingHandCursor);
  // The lambda reaches the model through `this`. Going through `acao` makes a click on the label
  // refresh the screen just as a button does.
  arquivo->aoClicar = [this] { acao([&] { d_.abrirArquivo(); }); };
  arquivo_ = arquivo;
  mensagem_ = new QLabel(situacao);
  mensagem_->setObjectName(QStringLiteral("MENSAGEM"));
  mensagem_->setWordWrap(true);
  auto* msgs = new Clicavel(situacao);
  msgs->setObjectName(QStringLiteral("LBL_Msgs"));
  msgs->aoClicar = [this] { acao([&] { d_.clicarMensagens(); }); };
  msgs_ = msgs;
  sit->addRow(QStringLiteral("Tipo"), tipo_);
  sit->addRow(QStringLiteral("Situação"), situacao_);
  sit->addRow(QStringLiteral("Arquivo"), arquivo_);
  sit->addRow(QStringLiteral("Mensagem"), mensagem_);
  sit->addRow(QStringLiteral("Mensagens"), msgs_);
  layout->addWidget(situacao);

  aviso_ = new QLabel(this);
  aviso_->setObjectName(QStringLiteral("LBL_AvisoRemessa"));
  aviso_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  layout->addWidget(aviso_);

  abas_ = new QTabWidget(this);
  auto* abaRemessa = new QWidget(abas_);
  auto* remessaLayout = new QHBoxLayout(abaRemessa);
  auto* esquerda = new QVBoxLayout;
  // Each column pairs a field name of the dataset with its heading and display format. The field
  // names must match the dataset's; the headings are free text.
  instrucoes_ = new Grade(d_.Q_InstrucaoTitulo,
                          {{"SELECIONA", "Excluir", Formato::marca},
                           {"NUMERO_TITULO", "No. Título", Formato::texto},
                           {"CODIGO_ESPECIE", "Espécie", Formato::texto},
                           {"RAZAO_SOCIAL", "Sacado", Formato::texto},
                           {"DATA_EMISSAO", "Emissão", Formato::data},
                           {"DATA_VENCIMENTO_ORIGINAL", "Vencimento", Formato::data},
                           {"SITUACAO", "Situação", Formato::texto},
                           {"VALOR", "Valor Título", Formato::valor},
                           {"DESCRICAO", "Instrução", Formato::texto},
                           {"NUMERO_TITULO_BANCO", "Número Título Banco", Formato::texto},
                           {"NOSSO_NUMERO_BCOCORRESPONDENTE", "Nosso Nº Corresp.", Formato::texto},
                           {"CONTA_CORRENTE_TITULO", "Conta Corrente", Formato::texto},
                           {"SEQUENCIAL_BORDERO", "Borderô", Formato::texto},
                           {"ID_ESPECIE_COBRANCA", "Código", Formato::texto},
                           {"DESCRICAO_ESPECIE_COBRANCA", "Espécie de Cobrança", Formato::texto}},
                          abaRemessa);
  instrucoes_->setObjectName(QStringLiteral("cxGrid1"));
  // A mark goes straight to the model and not through `acao`, so ticking a row does not reload the
  // grid being clicked.
  instrucoes_->modelo().aoMarcar = [this](std::size_t linha, bool marcado) { d_.marcar(linha, marcado); };
  // The grid asks the model about a row when it needs to know whether to highlight it, so no copy
  // of that state is kept here.
  instrucoes_->modelo().linhaDestacada = [this](std::size_t linha) { return d_.linhaAdvertencia(linha); };
  esquerda->addWidget(instrucoes_, 1);
  auto* selecao = new QHBoxLayout;
  todos_ = botao(abaRemessa, "Selecionar Todos", "B_SelecionarTodos");
  nenhum_ = botao(abaRemessa, "Desmarcar Todos", "B_DesmarcarTodos");
  inverte_ = botao(abaRemessa, "Inverter Seleção", "B_InverterSelecao");
  for (auto* b : {todos_, nenhum_, inverte_}) selecao->addWidget(b);
  selecao->addStretch();
  esquerda->addLayout(selecao);
  remessaLayout->addLayout(esquerda, 1);
  auto* lado = new QVBoxLayout;
  adiciona_ = botao(abaRemessa, "Incluir Registro", "b_Adiciona");
  exclui_ = botao(abaRemessa, "Excluir Registro", "b_Exclui");
  remove_ = botao(abaRemessa, "Excluir Todos os Registros", "b_remove");
  for (auto* b : {adiciona_, exclui_, remove_}) lado->addWidget(b);
  lado->addStretch();
  remessaLayout->addLayout(lado);
  abas_->addTab(abaRemessa, QStringLiteral("Remessa"));
  resumo_ = new Grade(d_.Q_Resumo,
                      {{"CODIGO_INSTRUCAO_COBRANCA", "Instrução", Formato::texto},
                       {"DESCRICAO_INSTRUCAO", "Descrição", Formato::texto},
                       {"QUANTIDADE_TITULO", "Quantidade", Formato::inteiro},
                       {"VALOR", "Valor", Formato::valor}},
                      abas_);
  resumo_->setObjectName(QStringLiteral("cxGrid2"));
  abas_->addTab(resumo_, QStringLiteral("Resumo"));
  layout->addWidget(abas_, 1);

  connect(numero_, &QLineEdit::editingFinished, this, [this] {
    // editingFinished comes on Enter and when the focus leaves, even if nothing was typed, so the
    // field is written only when it is open to the user and the record is being edited.
    if (numero_->isReadOnly() || !d_.remessa().editing()) return;
    const std::string texto = numero_->text().trimmed().toStdString();
    // An empty text stores an empty Value and not zero; " 12 " is trimmed and stored as the
    // integer 12.
    acao([&] { d_.remessa().set("NUMERO_REMESSA", texto.empty() ? Value() : Value(std::stoll(texto))); });
  });
  connect(conta_, &QLineEdit::editingFinished, this, [this] {
    if (conta_->isReadOnly()) return;
    // The text must reach the model before the exit handler runs: the handler works on the model,
    // and the refresh after it may write the model's text back into this field.
    d_.DBEditNUMERO_CONTA = conta_->text().toStdString();
    acao([&] { d_.sairNumeroConta(); });
  });
  connect(pesquisaConta_, &QPushButton::clicked, this, [this] { acao([&] { d_.pesquisarConta(); }); });
  connect(novo_, &QPushButton::clicked, this, [this] { acao([&] { d_.novo(); }); });
  connect(grava_, &QPushButton::clicked, this, [this] { acao([&] { d_.lista.control.post(); }); });
  connect(enviar_, &QPushButton::clicked, this, [this] { gerar(); });
  connect(cancela_, &QPushButton::clicked, this, [this] { acao([&] { d_.desfazer(); }); });
  // `reject` is virtual, so this reaches the override below, which asks the model before closing;
  // the Escape key of a QDialog ends there too.
  connect(sair_, &QPushButton::clicked, this, &BatchDetailDialog::reject);
  connect(adiciona_, &QPushButton::clicked, this, [this] { acao([&] { d_.adicionar(); }); });
  connect(exclui_, &QPushButton::clicked, this, [this] { acao([&] { d_.removerSelecionados(); }); });
  connect(remove_, &QPushButton::clicked, this, [this] { acao([&] { d_.removerTodos(); }); });
  connect(todos_, &QPushButton::clicked, this, [this] { acao([&] { d_.MarcaSelecao(true); }); });
  connect(nenhum_, &QPushButton::clicked, this, [this] { acao([&] { d_.MarcaSelecao(false); }); });
  connect(inverte_, &QPushButton::clicked, this, [this] { acao([&] { d_.InverteSelecao(); }); });

  resize(1100, 680);
  // The constructor sets only captions and structure; the values and enabled states come from this
  // first refresh.
  atualizar();
}

// The common path of the screen's actions. The refresh comes after the operation whatever it did,
// because one operation can change fields, button states and both grids.
void BatchDetailDialog::acao(const std::function<void()>& f) {
  executar(f);
  atualizar();
  // Saving, or a generation that recorded the batch, closes the screen.
  if (d_.modalResult == ModalResult::ok && isVisible() && !fechando_) {
    // Set before accept(), so that a close event or a reject arriving during the close passes
    // without asking the model again. The visibility and `fechando_` tests keep the dialog from
    // being accepted twice.
    fechando_ = true;
    accept();
  }
}

void BatchDetailDialog::gerar() {
  // The warning label shows while the file is written; the long work runs
  // with the window painting (see progress.hpp).
  aviso_->setText(QString::fromUtf8(remessa::msg::kAguarde));
  QApplication::processEvents();
  {
    // Lives until the end of the inner block, so it covers the generation and also the refresh and
    // possible closing that `acao` does afterwards.
    TrabalhoLongo trabalho(this, QString::fromUtf8(remessa::msg::kAguarde));
    acao([&] { d_.gerarArquivo(); });
  }
}

void BatchDetailDialog::atualizar() {
  auto& r = d_.remessa();
  // With no current row the header fields are shown blank, and the record's fields are not read.
  const bool temLinha = r.active() && !r.eof();
  data_->setText(temLinha ? formatar(r.field("DATA"), Formato::data) : QString());
  // A field the user is typing in is not overwritten by a refresh. Once the model closes it for
  // editing, its value is shown even if it has the focus.
  if (!numero_->hasFocus() || !d_.numeroEditavel)
    numero_->setText(temLinha ? QString::fromStdString(r.field("NUMERO_REMESSA").display()) : QString());
  numero_->setReadOnly(!d_.numeroEditavel);
  // Same rule as for the batch number: the model's text replaces the typed one unless the field
  // has the focus and is editable.
  if (!conta_->hasFocus() || !d_.contaEditavel) conta_->setText(q(d_.DBEditNUMERO_CONTA));
  conta_->setReadOnly(!d_.contaEditavel);
  pesquisaConta_->setEnabled(d_.pesquisaContaHabilitada);
  nomeConta_->setText(q(d_.DBTextNOME_CONTA_CORRENTE));
  // button() gives null for an id outside the group; the checked layout then stays as it was.
  if (auto* b = layout_->button(d_.rgLayout)) b->setChecked(true);

  const Dataset& s = d_.Q_SituacaoRemessa;
  // An empty situation dataset has no row to read, so the four labels are cleared and do not keep
  // the values of an earlier refresh.
  const bool temSituacao = !s.empty();
  tipo_->setText(temSituacao ? q(s["DESC_TIPO_REMESSA"].asString()) : QString());
  situacao_->setText(temSituacao ? q(s["DESC_SITUACAO"].asString()) : QString());
  arquivo_->setText(temSituacao ? q(s["NOME_ARQUIVO"].asString()) : QString());
  mensagem_->setText(temSituacao ? q(s["MENSAGEM"].asString()) : QString());
  msgs_->setText(q(d_.LBL_Msgs));
  // The look follows what a click can do: red, underlined and with a hand cursor only while the
  // model has messages to open.
  msgs_->setStyleSheet(d_.mensagensClicavel() ? QStringLiteral("color: red; text-decoration: underline;") : QString());
  msgs_->setCursor(d_.mensagensClicavel() ? Qt::PointingHandCursor : Qt::ArrowCursor);
  aviso_->setText(q(d_.LBL_AvisoRemessa));
  aviso_->setVisible(!d_.LBL_AvisoRemessa.empty());

  // The model's caption is compared and not copied, because the widget's text carries the "&" of
  // its shortcut letter. A caption other than "Enviar Arquivo" shows as the generate button.
  enviar_->setText(d_.b_EnviarCaption == "Enviar Arquivo" ? QStringLiteral("Enviar Arquivo")
                                                          : QStringLiteral("Ge&rar Arquivo"));
  enviar_->setEnabled(d_.b_EnviarHabilitado);
  cancela_->setVisible(d_.b_cancelaVisivel);
  cancela_->setEnabled(d_.b_cancelaHabilitado);
  adiciona_->setEnabled(d_.b_AdicionaHabilitado);
  exclui_->setEnabled(d_.b_ExcluiHabilitado);
  remove_->setEnabled(d_.b_removeHabilitado);
  // Marking all, none or the inverse needs at least one instruction row.
  const bool linhas = !d_.Q_InstrucaoTitulo.empty();
  for (auto* b : {todos_, nenhum_, inverte_}) b->setEnabled(linhas);
  // The grids do not follow the datasets by themselves here, so each refresh reloads them after
  // the operation.
  instrucoes_->recarregar();
  resumo_->recarregar();
}

// Leaving without saving. The model decides through closeDetail, and the dialog stays open, with
// its widgets refreshed, when the answer is no.
void BatchDetailDialog::reject() {
  if (fechando_) {
    QDialog::reject();
    return;
  }
  // Starts as false, so the screen closes only if closeDetail ran to its end and agreed.
  bool pode = false;
  executar([&] { pode = d_.lista.control.closeDetail(); });
  atualizar();
  if (pode) {
    fechando_ = true;
    QDialog::reject();
  }
}

// The window's close button takes the same path as "Sair". The event is ignored first, because
// accepting it would close the window before the model had answered; `reject` then closes it if
// allowed.
void BatchDetailDialog::closeEvent(QCloseEvent* e) {
  if (fechando_) {
    e->accept();
    return;
  }
  e->ignore();
  reject();
}

}  // namespace cobranca::desktop
