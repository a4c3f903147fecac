#pragma once
// A window that only shows rows (the failure list of a batch): a read-only
// grid and "&Sair".
#include <QDialog>
#include <string_view>

#include "dataset_model.hpp"

namespace cobranca::desktop {

class RowsDialog : public QDialog {
 public:
  // Without columns every field of the rows is shown under its own name.
  RowsDialog(std::string_view caption, const Dataset& rows, std::vector<Coluna> colunas, QWidget* parent);
  Grade* grade() const { return grade_; }

 private:
  Grade* grade_;
};

}  // namespace cobranca::desktop
