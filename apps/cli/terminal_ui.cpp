/*
 * Shows the screens' messages on a text stream and turns each confirmation into an answer. A
 * message first passes through the text helpers, which tame line breaks and control characters; a
 * plain notice ends there. A question takes the first source that applies: the standing yes, the
 * fixed refusal when nobody can reply, or the prompt loop. A refusal given for want of a reply
 * also sets `refused`, which a typed "não" leaves alone.
 */
#include "terminal_ui.hpp"

#include <unistd.h>

#include <iostream>
#include <string>

#include "output.hpp"

namespace cobranca::cli {
namespace {

// A message as the terminal shows it: its line breaks as line breaks, one
// blank line at most between paragraphs, no control character let through.
std::string shown(std::string_view text) {
  const std::string t = forTerminal(text, true);
  std::string out;
  // A line break is dropped when two more follow it, so only the last two of a run stay: four in a
  // row become two, which is one blank line.
  for (std::size_t i = 0; i < t.size(); ++i)
    if (!(t[i] == '\n' && i + 1 < t.size() && t[i + 1] == '\n' && i + 2 < t.size() && t[i + 2] == '\n')) out += t[i];
  return out;
}

// The question on one line, for the note that says how it was answered.
std::string oneLine(std::string_view text) {
  std::string out;
  for (char c : forTerminal(text, true)) {
    if (c == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

TerminalUi::TerminalUi(bool yes, std::istream& in, std::ostream& err, bool interactive)
    : yes_(yes), in_(in), err_(err), interactive_(interactive) {}

bool TerminalUi::stdinIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

Answer TerminalUi::message(MessageKind, std::string_view caption, std::string_view text, Buttons buttons) {
  err_ << caption << ' ' << shown(text) << '\n';
  if (buttons == Buttons::ok) return Answer::ok;
  if (yes_) return buttons == Buttons::okCancel ? Answer::ok : Answer::yes;
  const bool withCancel = buttons == Buttons::yesNoCancel || buttons == Buttons::okCancel;
  // Without a reply the answer is the one that does nothing: no for a yes/no question, cancel for
  // the others.
  const Answer refusal = buttons == Buttons::yesNo ? Answer::no : Answer::cancel;
  const char* refusalWord = refusal == Answer::no ? "não" : "cancelar";
  if (!interactive_) {
    err_ << "Sem terminal para responder, a pergunta \"" << oneLine(text) << "\" foi respondida \"" << refusalWord
         << "\": a operação não foi feita (use --sim para responder sim).\n";
    refused = true;
    return refusal;
  }
  for (;;) {
    err_ << (withCancel ? "[s]im, [n]ão ou [c]ancelar? " : "[s]im ou [n]ão? ") << std::flush;
    std::string line;
    if (!std::getline(in_, line)) {
      err_ << "\nSem resposta, a pergunta \"" << oneLine(text) << "\" foi respondida \"" << refusalWord << "\".\n";
      refused = true;
      return refusal;
    }
    // The cast keeps std::tolower defined for bytes above 127. An empty line becomes a space,
    // which matches no choice, so the question is asked again.
    const char c = line.empty() ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
    if (c == 's' || c == 'y') return buttons == Buttons::okCancel ? Answer::ok : Answer::yes;
    if (c == 'n' && buttons != Buttons::okCancel) return Answer::no;
    if (c == 'c' && withCancel) return Answer::cancel;
  }
}

std::optional<std::string> TerminalUi::chooseSaveFile(const SaveRequest&) { return std::nullopt; }

// Without a handler the screen counts as not confirmed.
bool TerminalUi::runModal(Screen& screen) { return onModal ? onModal(screen) : false; }

void TerminalUi::openFile(const std::string& path) { std::cout << forTerminal(path) << '\n'; }

}  // namespace cobranca::cli
