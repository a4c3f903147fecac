#pragma once
// The boleto message template a bank keeps in the ERP's bank table
// (OBSERVACAO_BOLETO), expanded for one title: the Caixa and Sicredi
// layouts send it in their message record (type 2).
//
// Placeholders, each replaced for the title (exact case):
//   <numero nota>       the invoice linked to the title, empty when none
//   <numero pedido>     the sales order linked to the title, empty when none
//   <codigo cliente>    the title's client code
//   <codigo agente>     the title's sales agent code
//   <valor abatimento>  " Conceder Abatimento de 1.234,50 sobre o Valor do
//                       Título" when the title has an abatement, else empty
#include <string>

#include "session/db.hpp"

namespace cobranca::writers {

struct Emission;

// The template of bank codigoBanco expanded for the title chaveTitulo with
// the abatement in reais. A missing bank row or a database error gives an
// empty template; a failed lookup leaves the text as far as it got.
std::string mensagemBoleto(Db& db, long long codigoBanco, double chaveTitulo, double abatimento);

// The message of the current row's title, through the writer's context
// (WriterContext::MensagemBoleto): the template of bank codigoBanco
// expanded for the row's CHAVE with its VALOR_ABATIMENTO (in cents).
std::string mensagemExpandida(const Emission& e, long long codigoBanco);
// The same with CR, LF and TAB turned into blanks, so that a template typed
// on several lines cannot break the record it is cut into.
std::string mensagemDoTitulo(const Emission& e, long long codigoBanco);
// CR, LF and TAB turned into blanks.
std::string semQuebras(std::string texto);

namespace mensagem_boleto {
// The abatement sentence, empty for an amount of 0 or less.
std::string textoAbatimento(double abatimento);
// The amount with thousands separators and two decimals: "1.234,50".
std::string reais(double valor);
}  // namespace mensagem_boleto

}  // namespace cobranca::writers
