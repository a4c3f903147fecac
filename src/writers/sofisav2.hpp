#pragma once
// Banco Sofisa revisions sofisav2 and sofisav2_sacador: the rules in which
// they differ from sofisa. Both widen the correspondent's nosso número to
// 11 positions, move the bank's own to 74-86 and send the fine at 90-107;
// sofisav2 also names the guarantor at 4-17 and follows its detail with a
// drawer record 5.
#include <string>

namespace cobranca::writers {

class Row;
struct Emission;

namespace sofisav2_rules {
// Positions 4-17 (sofisav2): the guarantor's registration when the account
// sends a guarantor, else the company's.
std::string inscricao(const Row& row);
// Positions 90-107: "2", the fine percentage (13 digits, 4 decimals), "01"
// and two blanks; without a fine 16 zeros and two blanks.
std::string multa(const Row& row);
// Drawer record 5: the company's address in letters and digits only.
std::string logradouroSacadorFiltrado(const Row& row);
std::string bairroSacadorFiltrado(const Row& row);
std::string cidadeSacadorFiltrada(const Row& row);
// The drawer record follows the detail of a title sent with a guarantor.
bool comSacador(const Emission& e);
}  // namespace sofisav2_rules

}  // namespace cobranca::writers
