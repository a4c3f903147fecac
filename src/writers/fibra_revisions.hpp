#pragma once
// Banco Fibra CNAB 400 writers fibra_v4 and fibra_v5: the rules their
// details branch on.
#include <string>

namespace cobranca::writers {

class Row;

namespace fibra_rules {
// Positions 63-73: the nosso número when the carteira starts with "6"
// (fibra_v4) or "D" (fibra_v5), else empty (zeros).
std::string nossoNumeroCarteira6(const Row& row);
std::string nossoNumeroCarteiraD(const Row& row);
// fibra_v5, positions 74-86: the nosso número, or empty (zeros) for a
// title of Fibra itself (224).
std::string nossoNumeroOutroBanco(const Row& row);
}  // namespace fibra_rules

}  // namespace cobranca::writers
