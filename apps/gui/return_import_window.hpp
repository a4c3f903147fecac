#pragma once
// "Importação de Retorno": the clerk picks the reader (the bank's return
// layout), the account, the layout and the file; the window shows the rows
// with their reasons, the dropped lines, the errors and the summary, and
// stores the batch on request.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "dataset_model.hpp"
#include "return_import.hpp"

namespace cobranca::desktop {

class ReturnImportWindow : public QDialog {
 public:
  explicit ReturnImportWindow(QWidget* parent);
  ImportacaoRetorno& importacao() { return imp_; }
  Grade* linhas() const { return linhas_; }
  Grade* descartadas() const { return descartadas_; }
  QPlainTextEdit* resumo() const { return resumo_; }

  void importar();
  void gravar();

 private:
  void paraModelo();
  void atualizar();

  ImportacaoRetorno imp_;
  Dataset contas_;
  Dataset descartadasRows_;
  QComboBox *leitor_, *conta_, *layout_;
  QLineEdit* arquivo_;
  QPushButton *importar_, *gravar_;
  QProgressBar* progresso_;
  QTabWidget* abas_;
  Grade *linhas_, *descartadas_, *erros_;
  QPlainTextEdit* resumo_;
};

}  // namespace cobranca::desktop
