/*
 * Shows a message box through the UI port, and offers a variant that throws Abort once the box is
 * answered.
 */
#include "remessa/mensagem.hpp"

namespace cobranca::remessa {

Answer ExibeMensagem(std::string_view msg, TtipoMensagem tipoMensagem) {
  return ui().message(tipoMensagem, msg, tipoMensagem == MessageKind::confirmacao ? Buttons::yesNo : Buttons::ok);
}

void ExibeMensagemEAborta(std::string_view msg, TtipoMensagem tipoMensagem) {
  ExibeMensagem(msg, tipoMensagem);
  throw Abort{};
}

}  // namespace cobranca::remessa
