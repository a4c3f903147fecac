/*
 * Puts a search model on screen and feeds the user's choices back to it. Field, operator and case
 * choices are written straight to the model, while typing and locating run through executar and
 * are followed by a reload of the grid. Accepting hands over the index of the current grid row and
 * lets the model decide whether the window may close. The search row is built only if the model
 * asks for it, so its pointers are null otherwise. The model is held by reference and must outlive
 * the window.
 */
#include "search_window.hpp"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "qt_ui.hpp"

namespace cobranca::desktop {

namespace {
// Captions are matched to fields by position. Skipping ROWID does not shift that position: with
// fields ROWID, NOME and captions A, B, the one column is NOME headed B. A field beyond the last
// caption is headed by its own name.
std::vector<Coluna> colunasDe(const forms::SearchDialog& p) {
  std::vector<Coluna> c;
  const auto& campos = p.rows().fieldNames();
  for (std::size_t i = 0; i < campos.size(); ++i) {
    if (campos[i] == "ROWID") continue;
    c.push_back({campos[i], i < p.captions().size() ? p.captions()[i] : campos[i], Formato::texto});
  }
  return c;
}
}  // namespace

SearchWindow::SearchWindow(forms::SearchDialog& p, QWidget* parent) : QDialog(parent), p_(p) {
  setObjectName(QStringLiteral("TF_PesquisaGlobal"));
  setWindowTitle(QString::fromUtf8(p.caption().data(), static_cast<qsizetype>(p.caption().size())));
  auto* layout = new QVBoxLayout(this);
  if (p.searchRowVisible()) {
    auto* linha = new QGridLayout;
    linha->addWidget(new QLabel(QString::fromUtf8(forms::SearchDialog::kCampo), this), 0, 0);
    linha->addWidget(new QLabel(QString::fromUtf8(forms::SearchDialog::kOperador), this), 0, 1);
    linha->addWidget(new QLabel(QString::fromUtf8(forms::SearchDialog::kProcurarPor), this), 0, 2);
    campo_ = new QComboBox(this);
    campo_->setObjectName(QStringLiteral("Campo"));
    for (const auto& c : p.columns()) campo_->addItem(QString::fromStdString(c));
    campo_->setCurrentIndex(p.column);
    operador_ = new QComboBox(this);
    operador_->setObjectName(QStringLiteral("Operador"));
    for (int op = 1; op <= 9; ++op) {
      const auto nome = forms::operadorName(static_cast<forms::Operador>(op));
      operador_->addItem(QString::fromUtf8(nome.data(), static_cast<qsizetype>(nome.size())));
    }
    // Operators count from 1 and box entries from 0, so operator 3 is entry 2; the change handler
    // adds the 1 back.
    operador_->setCurrentIndex(static_cast<int>(p.operador) - 1);
    texto_ = new QLineEdit(this);
    texto_->setObjectName(QStringLiteral("ProcurarPor"));
    localizar_ = new QPushButton(QStringLiteral("&Localizar"), this);
    localizar_->setObjectName(QStringLiteral("B_Localizar"));
    localizar_->setEnabled(false);
    linha->addWidget(campo_, 1, 0);
    linha->addWidget(operador_, 1, 1);
    linha->addWidget(texto_, 1, 2);
    linha->addWidget(localizar_, 1, 3);
    auto* casos = new QHBoxLayout;
    auto* grupo = new QButtonGroup(this);
    const char* nomes[] = {"&Maiúsculas", "Mi&núsculas", "&Idêntico"};
    for (int i = 0; i < 3; ++i) {
      auto* r = new QRadioButton(QString::fromUtf8(nomes[i]), this);
      r->setChecked(i == static_cast<int>(p.caseOption));
      // The button id is the numeric value of the case option, which lets the click handler cast
      // it straight back.
      grupo->addButton(r, i);
      casos->addWidget(r);
    }
    casos->addStretch();
    layout->addLayout(linha);
    layout->addLayout(casos);
    // Connected after the starting entries are set, so filling the boxes does not write to the
    // model.
    connect(campo_, &QComboBox::currentIndexChanged, this, [this](int i) { p_.column = i; });
    connect(operador_, &QComboBox::currentIndexChanged, this,
            [this](int i) { p_.operador = static_cast<forms::Operador>(i + 1); });
    connect(grupo, &QButtonGroup::idClicked, this,
            [this](int id) { p_.caseOption = static_cast<forms::CaseOption>(id); });
    // The model gets the text first, because it then decides whether the locate button is enabled
    // and which rows the grid reloads.
    connect(texto_, &QLineEdit::textChanged, this, [this](const QString& t) {
      executar([&] { p_.setSearchText(t.toStdString()); });
      localizar_->setEnabled(p_.localizarEnabled());
      atualizar();
    });
    connect(texto_, &QLineEdit::returnPressed, this, [this] { localizar(); });
    connect(localizar_, &QPushButton::clicked, this, [this] { localizar(); });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, [this] { localizar(); });
  }
  grade_ = new Grade(p.rows(), colunasDe(p), this);
  grade_->setObjectName(QStringLiteral("grade"));
  layout->addWidget(grade_);
  // Goes through the override below, so the row index reaches the model before the window closes.
  connect(grade_, &QTableView::doubleClicked, this, [this] { accept(); });
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("B_OK"));
  auto* cancela = new QPushButton(QStringLiteral("&Cancela"), this);
  cancela->setObjectName(QStringLiteral("B_Cancela"));
  botoes->addWidget(ok);
  botoes->addWidget(cancela);
  layout->addLayout(botoes);
  connect(ok, &QPushButton::clicked, this, &SearchWindow::accept);
  connect(cancela, &QPushButton::clicked, this, &SearchWindow::reject);
  atualizar();
  // 468 is the least width: an option of 300 opens at 468, one of 600 at 600.
  resize(std::max(p.options().width, 468), 400);
  if (texto_) texto_->setFocus();
}

// Selects the first row after each reload, so that accepting has a row to hand over; an empty
// result selects nothing.
void SearchWindow::atualizar() {
  grade_->recarregar();
  if (!p_.rows().empty()) grade_->selecionarLinha(0);
}

void SearchWindow::localizar() {
  executar([&] { p_.localizar(); });
  // Reloads whatever the outcome of the search, since the result of executar is not consulted
  // here.
  atualizar();
  // The older window chooses by itself when one row matched.
  if (p_.modalResult == ModalResult::ok) QDialog::accept();
}

// With no current row the index sent is 0, even when there are no rows at all, so ok() has to cope
// with that. If it returns false the window stays open.
void SearchWindow::accept() {
  const int linha = grade_->linhaAtual();
  p_.currentRow = linha < 0 ? 0 : static_cast<std::size_t>(linha);
  if (p_.ok()) QDialog::accept();
}

// Qt also routes Escape and the title bar's close button here, so the model hears of those
// cancellations too.
void SearchWindow::reject() {
  p_.cancel();
  QDialog::reject();
}

}  // namespace cobranca::desktop
