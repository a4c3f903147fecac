/*
 * Supplies the fallback answers of the UI port and holds the one shared instance, created as a
 * StderrUi on first use and exchanged through setUi.
 */
#include "forms/ui.hpp"

#include <iostream>

namespace cobranca {

std::string_view captionOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::alerta: return ".:: Advertência ::.";
    case MessageKind::erro: return ".:: Erro ::.";
    case MessageKind::confirmacao: return ".:: Confirmação ::.";
    case MessageKind::informacao: return ".:: Informação ::.";
  }
  return "";
}

Answer StderrUi::message(MessageKind, std::string_view caption, std::string_view text, Buttons buttons) {
  std::cerr << caption << ' ' << text << '\n';
  switch (buttons) {
    case Buttons::ok: return Answer::ok;
    // With nobody to ask, the answer is a refusal, so confirm() returns false.
    case Buttons::yesNo: return Answer::no;
    default: return Answer::cancel;
  }
}

bool Ui::runModal(Screen&) { return false; }

namespace {
std::shared_ptr<Ui>& current() {
  static std::shared_ptr<Ui> u = std::make_shared<StderrUi>();
  return u;
}
}  // namespace

Ui& ui() { return *current(); }
// Null brings a StderrUi back, which lets ui() dereference without a check.
void setUi(std::shared_ptr<Ui> u) { current() = u ? std::move(u) : std::make_shared<StderrUi>(); }

}  // namespace cobranca
