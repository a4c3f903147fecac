#pragma once
// Banco Real CNAB 400 writer real (bank 356): the rules of its records,
// over the older row set Q_ArquivoReal.
#include <string>

namespace cobranca::writers {

class Row;

namespace real_rules {
// Detail 4-17: the company's CNPJ in its three parts (root, branch, check
// digits), characters 1-8, 9-12 and 13-14.
std::string cnpjRaiz(const Row& row);
std::string cnpjFilial(const Row& row);
std::string cnpjControle(const Row& row);
// Detail 65-71: the title's bank number right-aligned in 7 positions,
// blanks in front (7 blanks without one).
std::string numeroBanco(const Row& row);
}  // namespace real_rules

}  // namespace cobranca::writers
