#include "terminal_ui.hpp"

#include <unistd.h>

#include <iostream>
#include <string>

namespace cobranca::cli {

TerminalUi::TerminalUi(bool yes, std::istream& in, std::ostream& err, bool interactive)
    : yes_(yes), in_(in), err_(err), interactive_(interactive) {}

bool TerminalUi::stdinIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

Answer TerminalUi::message(MessageKind, std::string_view caption, std::string_view text, Buttons buttons) {
  err_ << caption << ' ' << text << '\n';
  if (buttons == Buttons::ok) return Answer::ok;
  if (yes_) return Answer::yes;
  if (!interactive_) {
    err_ << "Sem confirmação: a operação não foi feita (use --sim para confirmar).\n";
    refused = true;
    return buttons == Buttons::yesNo ? Answer::no : Answer::cancel;
  }
  const bool withCancel = buttons == Buttons::yesNoCancel || buttons == Buttons::okCancel;
  for (;;) {
    err_ << (withCancel ? "[s]im, [n]ão ou [c]ancelar? " : "[s]im ou [n]ão? ") << std::flush;
    std::string line;
    if (!std::getline(in_, line)) {
      refused = true;
      return withCancel ? Answer::cancel : Answer::no;
    }
    const char c = line.empty() ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
    if (c == 's' || c == 'y') return buttons == Buttons::okCancel ? Answer::ok : Answer::yes;
    if (c == 'n' && buttons != Buttons::okCancel) return Answer::no;
    if (c == 'c' && withCancel) return Answer::cancel;
  }
}

std::optional<std::string> TerminalUi::chooseSaveFile(const SaveRequest&) { return std::nullopt; }

bool TerminalUi::runModal(Screen& screen) { return onModal ? onModal(screen) : false; }

void TerminalUi::openFile(const std::string& path) { std::cout << path << '\n'; }

}  // namespace cobranca::cli
