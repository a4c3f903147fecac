#pragma once
// The global search window ("Pesquisa") every lookup opens: the grid of the
// lookup's rows, the search row ("Campo", "Operador", case options,
// "Procurar por", "&Localizar") and "&OK" / "&Cancela".
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "dataset_model.hpp"
#include "forms/search_dialog.hpp"

namespace cobranca::desktop {

class SearchWindow : public QDialog {
 public:
  SearchWindow(forms::SearchDialog& pesquisa, QWidget* parent);
  void accept() override;
  void reject() override;
  Grade* grade() const { return grade_; }

 private:
  void localizar();
  void atualizar();
  forms::SearchDialog& p_;
  Grade* grade_;
  QComboBox* campo_ = nullptr;
  QComboBox* operador_ = nullptr;
  QLineEdit* texto_ = nullptr;
  QPushButton* localizar_ = nullptr;
};

}  // namespace cobranca::desktop
