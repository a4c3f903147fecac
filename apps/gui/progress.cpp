#include "progress.hpp"

#include <QApplication>
#include <QProgressDialog>

namespace cobranca::desktop {

TrabalhoLongo::TrabalhoLongo(QWidget* dono, const QString& texto) {
  dialogo_ = new QProgressDialog(texto, QString(), 0, 0, dono);
  dialogo_->setObjectName(QStringLiteral("progresso"));
  dialogo_->setWindowTitle(QStringLiteral("Aguarde"));
  // Shown only when the work lasts: a short generation does not flash it.
  dialogo_->setMinimumDuration(800);
  dialogo_->setWindowModality(Qt::NonModal);
  dialogo_->setValue(0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
}

TrabalhoLongo::~TrabalhoLongo() {
  QApplication::restoreOverrideCursor();
  delete dialogo_;
}

}  // namespace cobranca::desktop
