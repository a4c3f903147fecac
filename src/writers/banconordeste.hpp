#pragma once
// Banco do Nordeste (004) CNAB 400 writer banconordeste: the rules of its
// detail record.
#include <string>

namespace cobranca::writers {

class Row;

namespace nordeste_rules {
// Positions 32-33: the fine's whole percentage (fraction dropped), first 2
// characters, zeros in front: 2.5 % is "02", 10 % "10".
std::string multa(const Row& row);
// Position 150: "A" when ACEITE_COBRANCA is exactly "S", else "B".
std::string aceite(const Row& row);
// Positions 352-391: the guarantor's name when the account sends one.
std::string sacador(const Row& row);
}  // namespace nordeste_rules

}  // namespace cobranca::writers
