/*
 * Shows the caller's rows in a grid above a single button, which closes the dialog with the
 * rejected result.
 */
#include "rows_dialog.hpp"

#include <QPushButton>
#include <QVBoxLayout>

namespace cobranca::desktop {

RowsDialog::RowsDialog(std::string_view caption, const Dataset& rows, std::vector<Coluna> colunas, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("RowsDialog"));
  setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  // With no columns given, each field name becomes both key and heading, shown as text. This must
  // run before the list is moved into the grid.
  if (colunas.empty())
    for (const auto& f : rows.fieldNames()) colunas.push_back({f, f, Formato::texto});
  auto* layout = new QVBoxLayout(this);
  grade_ = new Grade(rows, std::move(colunas), this);
  grade_->setObjectName(QStringLiteral("grade"));
  grade_->recarregar();
  layout->addWidget(grade_);
  auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
  sair->setObjectName(QStringLiteral("B_Sair"));
  connect(sair, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(sair, 0, Qt::AlignRight);
  resize(640, 360);
}

}  // namespace cobranca::desktop
