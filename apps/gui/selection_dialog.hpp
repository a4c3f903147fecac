#pragma once
// "Adicionar Instruções na Remessa": the five selection modes, the species
// box and the searches, over the title selection model. OK runs the
// model's claim; a refusal keeps the window open.
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "remessa/selecao_titulos.hpp"

namespace cobranca::desktop {

class SelectionDialog : public QDialog {
 public:
  SelectionDialog(remessa::ArquivoRemessaDetalheAdiciona& selecao, QWidget* parent);
  void accept() override;
  // How many instructions the last OK claimed (-1 before).
  long long incluidas() const { return incluidas_; }

 private:
  void paraModelo();
  void atualizar();
  void pesquisar(forms::Lookup& l, QLineEdit* campo, QLabel* descricao);

  remessa::ArquivoRemessaDetalheAdiciona& s_;
  QRadioButton* modos_[5];
  QDateEdit *de_, *ate_;
  QLineEdit *titulo_, *bordero_, *especie_;
  QPushButton *pesqTitulo_, *pesqBordero_, *pesqEspecie_;
  QCheckBox* temEspecie_;
  QLabel* descEspecie_;
  long long incluidas_ = -1;
};

}  // namespace cobranca::desktop
