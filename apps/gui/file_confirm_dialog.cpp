/*
 * Shows the folder and file name held by a screen object and writes the edited name back when the
 * clerk confirms. The screen itself decides in btnOKClick whether the dialog may close, while
 * Cancela copies nothing back. Only a reference to the screen is kept, so it must outlive the
 * dialog.
 */
#include "file_confirm_dialog.hpp"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt_ui.hpp"

namespace cobranca::desktop {

FileConfirmDialog::FileConfirmDialog(remessa::TF_ArquivoRemessaDetalheArquivo& tela, QWidget* parent)
    : QDialog(parent), tela_(tela) {
  setObjectName(QStringLiteral("TF_ArquivoRemessaDetalheArquivo"));
  // Built from pointer and length, which does not depend on a terminating zero.
  setWindowTitle(QString::fromUtf8(tela.caption().data(), static_cast<qsizetype>(tela.caption().size())));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* diretorio = new QLabel(QString::fromStdString(tela.fDiretorioArquivo), this);
  diretorio->setObjectName(QStringLiteral("lblDiretorio"));
  form->addRow(QStringLiteral("Diretório"), diretorio);
  nome_ = new QLineEdit(QString::fromStdString(tela.fNomeArquivo), this);
  nome_->setObjectName(QStringLiteral("edtArquivo"));
  form->addRow(QStringLiteral("Nome Arquivo"), nome_);
  layout->addLayout(form);
  auto* aviso = new QLabel(QString::fromUtf8(tela.kAviso.data(), static_cast<qsizetype>(tela.kAviso.size())), this);
  aviso->setWordWrap(true);
  layout->addWidget(aviso);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  auto* cancela = new QPushButton(QStringLiteral("&Cancela"), this);
  cancela->setObjectName(QStringLiteral("btnCancela"));
  botoes->addWidget(ok);
  botoes->addWidget(cancela);
  layout->addLayout(botoes);
  // accept is virtual, so this connection runs the override below and not the plain closing of
  // QDialog.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 160);
}

// The name is stored first because btnOKClick receives only the UI, not the text from the edit
// box.
void FileConfirmDialog::accept() {
  tela_.fNomeArquivo = nome_->text().toStdString();
  // An empty name is refused and the screen stays open.
  if (tela_.btnOKClick(ui())) QDialog::accept();
}

}  // namespace cobranca::desktop
