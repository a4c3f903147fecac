#pragma once
// The Banco Santander CNAB 400 rules that branch (writers santander,
// santanderV2_0 and banespa), exposed for their case tables.
#include <string>

#include "writers/row.hpp"

namespace cobranca::writers::santander_rules {

// Positions 30-37: the account cut to 9 characters, zero-padded to 9, and
// its first 8 characters.
std::string conta(const Row& row);
// Positions 63-70: the nosso número read as a whole number and written in
// decimal (0012345 gives 12345). Anything that is not a whole number
// (letters, inner blanks, a sign, nothing) is refused naming the title.
std::string nossoNumero(const Row& row);
// Position 78: "4" when the title carries a fine amount, else "0"; 79-82:
// the fine percentage with two implied decimals ("0200" for 2 %), or zeros.
std::string codigoMulta(const Row& row);
std::string percentualMulta(const Row& row);
// Positions 143-147: the collecting agency and its digit when the company
// prints the boleto, else "00000".
std::string agenciaCobradora(const Row& row);
// Position 150: "A" when ACEITE_COBRANCA is exactly "S".
std::string aceite(const Row& row);
// Positions 352-381: the guarantor's name when the account sends one.
std::string sacadorAvalista(const Row& row);
// Positions 383-385: "I", the account's units digit and the account digit,
// when account and digit together have 9 characters or more; else blanks.
// banespa writes a lower-case "i".
std::string complementoConta(const Row& row);
std::string complementoContaBanespa(const Row& row);

}  // namespace cobranca::writers::santander_rules
