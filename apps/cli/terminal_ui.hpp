#pragma once
// The UI of the command line: every message goes to stderr as the screen
// words it; a confirmation is answered by --sim, else asked on the terminal
// when stdin is one, else refused. A modal screen is worked by the command
// that opened it (its handler), as a person would work the window.
#include <functional>
#include <iosfwd>

#include "forms/screen.hpp"
#include "forms/ui.hpp"

namespace cobranca::cli {

class TerminalUi : public Ui {
 public:
  TerminalUi(bool yes, std::istream& in, std::ostream& err, bool interactive);
  using Ui::message;
  Answer message(MessageKind kind, std::string_view caption, std::string_view text, Buttons buttons) override;
  std::optional<std::string> chooseSaveFile(const SaveRequest& request) override;
  bool runModal(Screen& screen) override;
  void openFile(const std::string& path) override;

  std::function<bool(Screen&)> onModal;
  // Whether a confirmation was refused for want of an answer.
  bool refused = false;

  // stdin is a terminal.
  static bool stdinIsTerminal();

 private:
  bool yes_;
  std::istream& in_;
  std::ostream& err_;
  bool interactive_;
};

}  // namespace cobranca::cli
