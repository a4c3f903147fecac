#pragma once
// Caixa Econômica Federal CNAB 400 writers caixa and caixav2: the rules of
// their detail and message records, each over the current row.
#include <string>

namespace cobranca::writers {

class Row;
struct Emission;

namespace caixa_rules {
// The carteira prints the boleto itself (IMPRIME_BOLETO 1); registered
// collection (COBRANCA_REGISTRADA 1).
bool impressoPelaEmpresa(const Row& row);
bool registrada(const Row& row);
// Positions 28-29: "20" when the company prints and delivers the boleto,
// else "11" (the bank does).
std::string emissao(const Row& row);
// Positions 57-58, the collection modality: "14" printed by the company and
// registered, "24" printed by the company without registration, otherwise
// "11" registered and "21" not.
std::string modalidade(const Row& row);
// Positions 59-73: the nosso número when the company prints, else zeros.
std::string nossoNumero(const Row& row);
// Positions 107-108: "01" registered, "02" not.
std::string registro(const Row& row);
// Position 150: the acceptance flag of a registered title, else blank.
std::string aceite(const Row& row);
// Positions 219-220: the client's inscription type read as a number.
std::string tipoInscricaoCliente(const Row& row);
// Positions 157-158: "01" protest, "02" not; 392-393 the protest days, or
// the carteira's return days without protest.
std::string protesto(const Row& row);
std::string prazo(const Row& row);
// Positions 352-357: the fine date, or zeros for a title without a fine.
std::string dataMulta(const Row& row);
// Record 2 follows the detail of a row whose carteira has the bank print
// the boleto (IMPRIME_BOLETO exactly 0).
bool registroMensagem(const Emission& e);
// Positions 143-382 of record 2: the bank's boleto message for the title,
// line breaks and tabs as blanks, its first 240 characters.
std::string mensagem(const Emission& e);
}  // namespace caixa_rules

}  // namespace cobranca::writers
