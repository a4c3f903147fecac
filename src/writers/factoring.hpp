#pragma once
// Factoring layout writers kobold, zfac and trend_bank: their rules, each
// over the current row.
#include <string>

namespace cobranca::writers {

class Row;

namespace factoring_rules {
// kobold, positions 63-72: the nosso número followed by its check digit
// (agency, account in 5 digits, carteira and nosso número, modulo 10); "."
// and "0" go as they are.
std::string nossoNumeroKobold(const Row& row);
// kobold and zfac, positions 396-400: the row's SEQUENCIAL_LINHA in five digits.
std::string sequenciaCinco(const Row& row);
// zfac, positions 176-185: the last 10 characters of the client's phone.
std::string foneFinal(const Row& row);
}  // namespace factoring_rules

}  // namespace cobranca::writers
