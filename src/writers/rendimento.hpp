#pragma once
// Banco Rendimento CNAB 400 writers rendimento and rendimento_v2: the
// rules their details branch on.
#include <string>

namespace cobranca::writers {

class Row;

namespace rendimento_rules {
// Position 394 of rendimento: "1" for a title in reais (MOEDA 9), else "2".
std::string moeda(const Row& row);
// rendimento_v2, positions 74-86: the nosso número Bradesco assigned for a
// title of bank 237, else the title's nosso número.
std::string nossoNumero(const Row& row);
// rendimento_v2, positions 91-103: the fine percentage's four digits
// followed by "00".
std::string multaPercentual(const Row& row);
}  // namespace rendimento_rules

}  // namespace cobranca::writers
