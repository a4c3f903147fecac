#pragma once
// "Remessa Detalhe Salvar Arquivo": the account's folder (shown, not
// changeable here) and the file name, which the clerk may edit.
#include <QDialog>
#include <QLineEdit>

#include "remessa/arquivo_detalhe_arquivo.hpp"

namespace cobranca::desktop {

class FileConfirmDialog : public QDialog {
 public:
  FileConfirmDialog(remessa::TF_ArquivoRemessaDetalheArquivo& tela, QWidget* parent);
  void accept() override;

 private:
  remessa::TF_ArquivoRemessaDetalheArquivo& tela_;
  QLineEdit* nome_;
};

}  // namespace cobranca::desktop
