#pragma once
// ExibeMensagem: the message box every screen and writer of the batch
// subsystem shows, by kind. The caption and buttons follow the kind; the
// answer is the box's result (yes/no for a confirmation, ok otherwise).
#include <string_view>

#include "forms/ui.hpp"

namespace cobranca::remessa {

// TtipoMensagem of the detail screen.
using TtipoMensagem = MessageKind;

// alerta ".:: Advertência ::.", erro ".:: Erro ::.", informacao
// ".:: Informação ::." with an OK button; confirmacao ".:: Confirmação ::."
// with yes/no. Shown through the library-wide UI port.
Answer ExibeMensagem(std::string_view msg, TtipoMensagem tipoMensagem);

// Shows the message and ends the operation with the silent abort.
[[noreturn]] void ExibeMensagemEAborta(std::string_view msg, TtipoMensagem tipoMensagem);

}  // namespace cobranca::remessa
