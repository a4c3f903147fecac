/*
 * Lets the user choose which instructions join a batch, by mode, dates, title, borderô and
 * species, on top of a selection model held by reference. paraModelo copies the typed values into
 * the model, and atualizar brings back the enabled states and the species data. Mode changes,
 * searches and OK copy first, so that the model works on what is on screen. OK closes the window
 * only when the model's confirmation went through.
 */
#include "selection_dialog.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "qt_ui.hpp"

namespace cobranca::desktop {

namespace {
// Only the calendar day survives the round trip: 10/03/2025 08:00 in the model comes back from
// deQDate as 10/03/2025 00:00.
QDate paraQDate(const DateTime& d) { return QDate(d.year, d.month, d.day); }
DateTime deQDate(const QDate& d) { return DateTime{d.year(), d.month(), d.day(), 0, 0, 0}; }
QPushButton* lupa(QWidget* pai, const char* nome) {
  auto* b = new QPushButton(QStringLiteral("..."), pai);
  b->setObjectName(QString::fromLatin1(nome));
  // Buttons in a QDialog are auto-default unless told otherwise; turning it off keeps Enter in a
  // field from opening a search instead of pressing OK.
  b->setAutoDefault(false);
  b->setMaximumWidth(32);
  return b;
}
}  // namespace

SelectionDialog::SelectionDialog(remessa::ArquivoRemessaDetalheAdiciona& s, QWidget* parent) : QDialog(parent), s_(s) {
  setObjectName(QStringLiteral("TF_ArquivoRemessaDetalheAdiciona"));
  setWindowTitle(QString::fromUtf8(s.caption().data(), static_cast<qsizetype>(s.caption().size())));
  auto* layout = new QVBoxLayout(this);
  auto* grade = new QGridLayout;
  const char* textos[] = {"Todas instruções não enviadas", "Instruções geradas em", "Título Avulso",
                          "Todos os Títulos de Pastas Fechadas", "Borderô"};
  for (int i = 0; i < 5; ++i) {
    modos_[i] = new QRadioButton(QString::fromUtf8(textos[i]), this);
    modos_[i]->setObjectName(QStringLiteral("cxRadioButton%1").arg(i + 1));
    grade->addWidget(modos_[i], i, 0);
    // A change of mode fires this twice, for the button going off and for the one going on; only
    // the latter acts. The fields are saved before atualizar, which would otherwise put the
    // model's older species back over the typed one.
    connect(modos_[i], &QRadioButton::toggled, this, [this, i](bool marcado) {
      if (!marcado) return;
      paraModelo();
      s_.setModo(static_cast<remessa::ModoSelecao>(i + 1));
      atualizar();
    });
  }
  de_ = new QDateEdit(this);
  de_->setObjectName(QStringLiteral("cxDateEdit1"));
  ate_ = new QDateEdit(this);
  ate_->setObjectName(QStringLiteral("cxDateEdit2"));
  for (auto* d : {de_, ate_}) {
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
  }
  auto* datas = new QHBoxLayout;
  datas->addWidget(de_);
  datas->addWidget(new QLabel(QStringLiteral("a"), this));
  datas->addWidget(ate_);
  // The grid row ties the fields to their mode: dates beside the second button, title beside the
  // third, borderô beside the fifth.
  grade->addLayout(datas, 1, 1);
  titulo_ = new QLineEdit(this);
  titulo_->setObjectName(QStringLiteral("Edit2"));
  pesqTitulo_ = lupa(this, "sgPesquisa1");
  auto* linhaTitulo = new QHBoxLayout;
  linhaTitulo->addWidget(titulo_);
  linhaTitulo->addWidget(pesqTitulo_);
  grade->addLayout(linhaTitulo, 2, 1);
  bordero_ = new QLineEdit(this);
  bordero_->setObjectName(QStringLiteral("Edit3"));
  pesqBordero_ = lupa(this, "sgPesquisa3");
  auto* linhaBordero = new QHBoxLayout;
  linhaBordero->addWidget(bordero_);
  linhaBordero->addWidget(pesqBordero_);
  grade->addLayout(linhaBordero, 4, 1);
  layout->addLayout(grade);

  auto* linhaEspecie = new QHBoxLayout;
  temEspecie_ = new QCheckBox(QStringLiteral("Espécie"), this);
  temEspecie_->setObjectName(QStringLiteral("CheckBox1"));
  especie_ = new QLineEdit(this);
  especie_->setObjectName(QStringLiteral("Edit1"));
  especie_->setMaximumWidth(80);
  pesqEspecie_ = lupa(this, "sgPesquisa2");
  descEspecie_ = new QLabel(this);
  descEspecie_->setObjectName(QStringLiteral("Label1"));
  linhaEspecie->addWidget(temEspecie_);
  linhaEspecie->addWidget(especie_);
  linhaEspecie->addWidget(pesqEspecie_);
  linhaEspecie->addWidget(descEspecie_, 1);
  layout->addLayout(linhaEspecie);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("B_OK"));
  ok->setDefault(true);
  auto* cancela = new QPushButton(QStringLiteral("&Cancela"), this);
  cancela->setObjectName(QStringLiteral("B_Cancela"));
  botoes->addWidget(ok);
  botoes->addWidget(cancela);
  layout->addLayout(botoes);

  connect(temEspecie_, &QCheckBox::toggled, this, [this](bool marcado) {
    s_.setEspecie(marcado);
    atualizar();
    // Must follow atualizar, because a disabled field cannot take the focus.
    if (marcado) especie_->setFocus();
  });
  connect(pesqTitulo_, &QPushButton::clicked, this, [this] { pesquisar(s_.sgPesquisa1, titulo_, nullptr); });
  connect(pesqBordero_, &QPushButton::clicked, this, [this] { pesquisar(s_.sgPesquisa3, bordero_, nullptr); });
  connect(pesqEspecie_, &QPushButton::clicked, this, [this] { pesquisar(s_.sgPesquisa2, especie_, descEspecie_); });
  connect(ok, &QPushButton::clicked, this, &SelectionDialog::accept);
  connect(cancela, &QPushButton::clicked, this, &QDialog::reject);

  // The fields are filled before a mode is checked. Checking one fires its handler, which copies
  // the fields into the model and would overwrite the stored values with those of unfilled
  // widgets. The handler also calls atualizar, so every widget must exist by then.
  de_->setDate(paraQDate(s_.dataInicial));
  ate_->setDate(paraQDate(s_.dataFinal));
  titulo_->setText(QString::fromStdString(s_.Edit2));
  bordero_->setText(QString::fromStdString(s_.Edit3));
  especie_->setText(QString::fromStdString(s_.Edit1));
  // Modes count from 1 and the array from 0: mode 4 checks modos_[3].
  modos_[static_cast<int>(s_.modo()) - 1]->setChecked(true);
  atualizar();
}

// The model's names do not follow screen order: Edit2 is the title, Edit3 the borderô and Edit1
// the species. The mode and the species box are absent because their own handlers send them.
void SelectionDialog::paraModelo() {
  s_.dataInicial = deQDate(de_->date());
  s_.dataFinal = deQDate(ate_->date());
  s_.Edit2 = titulo_->text().toStdString();
  s_.Edit3 = bordero_->text().toStdString();
  s_.Edit1 = especie_->text().toStdString();
}

void SelectionDialog::atualizar() {
  de_->setEnabled(s_.datasHabilitadas());
  ate_->setEnabled(s_.datasHabilitadas());
  titulo_->setEnabled(s_.tituloHabilitado());
  pesqTitulo_->setEnabled(s_.tituloHabilitado());
  bordero_->setEnabled(s_.borderoHabilitado());
  pesqBordero_->setEnabled(s_.borderoHabilitado());
  {
    // Without the blocker, setting the box from the model would fire its handler, which calls
    // setEspecie and then this method again.
    QSignalBlocker b(temEspecie_);
    temEspecie_->setChecked(s_.CheckBox1);
  }
  temEspecie_->setEnabled(s_.especieHabilitada());
  especie_->setEnabled(s_.campoEspecieHabilitado());
  pesqEspecie_->setEnabled(s_.campoEspecieHabilitado());
  descEspecie_->setEnabled(s_.campoEspecieHabilitado());
  // Written only when different, since setText would move the cursor to the end.
  if (especie_->text().toStdString() != s_.Edit1) especie_->setText(QString::fromStdString(s_.Edit1));
  descEspecie_->setText(QString::fromStdString(s_.Label1));
}

// Saves the typed values, runs the lookup, then shows the model field that belongs to it. The
// lookup is recognised by its address: sgPesquisa2 reads Edit1, sgPesquisa1 reads Edit2 and any
// other reads Edit3. Nothing is copied unless click() returned true.
void SelectionDialog::pesquisar(forms::Lookup& l, QLineEdit* campo, QLabel* descricao) {
  paraModelo();
  bool escolhido = false;
  executar([&] { escolhido = l.click(); });
  if (!escolhido) return;
  campo->setText(QString::fromStdString(&l == &s_.sgPesquisa2 ? s_.Edit1 : &l == &s_.sgPesquisa1 ? s_.Edit2 : s_.Edit3));
  if (descricao) {
    // Kept in the model as well, because atualizar redraws the label from there and would bring
    // back the old description.
    s_.Label1 = l.Description;
    descricao->setText(QString::fromStdString(l.Description));
  }
}

// The count is stored only after executar reports success, so a refusal leaves the earlier value
// in place. A count of zero still closes the window.
void SelectionDialog::accept() {
  paraModelo();
  long long n = -1;
  if (!executar([&] { n = s_.confirmar(); })) return;  // the screen stays
  incluidas_ = n;
  QDialog::accept();
}

}  // namespace cobranca::desktop
