#pragma once
// The UI port on Qt widgets: message boxes in the system's captions and
// words, the save dialog, and every screen model shown modally in its view.
#include <QWidget>
#include <functional>
#include <memory>

#include "forms/ui.hpp"

namespace cobranca::desktop {

class QtUi : public Ui {
 public:
  using Ui::message;
  Answer message(MessageKind kind, std::string_view caption, std::string_view text, Buttons buttons) override;
  std::optional<std::string> chooseSaveFile(const SaveRequest& request) override;
  bool runModal(Screen& screen) override;
  void showScreen(Screen& screen) override;
  void openFile(const std::string& path) override;
};

// Installs QtUi as the library's UI (the screens' messages, dialogs and
// modal screens from then on open as windows).
void instalarUiDesktop();

// The window that owns a dialog opened now: the active modal window, else
// the active window.
QWidget* janelaAtiva();

// Runs one action of a screen as its button does: a silent abort ends it
// quietly, any other failure reaches the clerk as the database's (or the
// system's) own message. False when the action did not complete.
bool executar(const std::function<void()>& acao);

}  // namespace cobranca::desktop
