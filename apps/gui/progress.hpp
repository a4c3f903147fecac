#pragma once
// Long work on the GUI thread (a large generation or import): the screens'
// models talk to the clerk in the middle of their work (confirmations,
// refusals) and use the one session connection, so the work cannot move to
// another thread. While it lasts a progress window shows, and the window
// keeps painting and answering between records.
#include <QString>
#include <QWidget>

class QProgressDialog;

namespace cobranca::desktop {

class TrabalhoLongo {
 public:
  TrabalhoLongo(QWidget* dono, const QString& texto);
  ~TrabalhoLongo();
  TrabalhoLongo(const TrabalhoLongo&) = delete;
  TrabalhoLongo& operator=(const TrabalhoLongo&) = delete;

 private:
  QProgressDialog* dialogo_;
};

}  // namespace cobranca::desktop
