// The export that installs the desktop windows as the UI of the library it
// is built into (libcobranca-desktop.so).
#include <QApplication>

#include "cobranca/cobranca_desktop.h"
#include "qt_ui.hpp"

namespace {
// A C host has no toolkit of its own: the library starts one for the life
// of the process.
int argc = 1;
char nome[] = "cobranca";
char* argv[] = {nome, nullptr};
}  // namespace

extern "C" COBRANCA_API int cobranca_use_desktop_ui(void) {
  if (!QApplication::instance()) {
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
      return 1;
    new QApplication(argc, argv);
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 1;
  cobranca::desktop::instalarUiDesktop();
  return 0;
}
