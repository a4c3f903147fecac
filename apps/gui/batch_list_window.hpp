#pragma once
// "Arquivo de Remessa": the batch list over its screen model. The window
// shows the company and account choice, the account's batches and the tool
// bar; every button runs the model's operation and the window then shows
// the model's state again (button states included).
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dataset_model.hpp"
#include "remessa/arquivo_remessa.hpp"

namespace cobranca::desktop {

class BatchListWindow : public QDialog {
 public:
  BatchListWindow(remessa::ArquivoRemessa& lista, QWidget* parent);
  remessa::ArquivoRemessa& lista() { return l_; }
  Grade* grade() const { return grade_; }
  // Shows the model's state.
  void atualizar();

 private:
  void acao(const std::function<void()>& f, bool releitura = false);
  void linhaParaModelo();
  void imprimir();

  remessa::ArquivoRemessa& l_;
  QComboBox* empresa_;
  QLineEdit* conta_;
  QLabel* nomeBanco_;
  QLabel* descBanco_;
  QLabel* descAgencia_;
  Grade* grade_;
  QPushButton *novo_, *altera_, *exclui_, *localiza_, *imprime_, *sair_;
};

}  // namespace cobranca::desktop
