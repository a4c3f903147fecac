#pragma once
// The rules of Sicoob's CNAB 400 layout (layout index 1 of the sicoob
// writer; index 0 is CNAB 240, writers/cnab240.hpp).
#include <string>

#include "writers/emit.hpp"

namespace cobranca::writers::sicoob_rules {
// The beneficiary: the guarantor when the account's TIPO_CNPJ_REMESSA is
// "S", else the company (header 47-76, detail 2-17).
std::string beneficiarioTipo(const Row& row);
std::string beneficiarioInscricao(const Row& row);
std::string beneficiarioNome(const Row& row);
// Detail 82 and 352-391: the guarantor printed on the boleto.
std::string avalista(const Row& row);
std::string nomeAvalista(const Row& row);
// Detail 150: "1" when the acceptance starts with S (either case).
std::string aceite(const Row& row);
// Detail 161-166 and 167-172: monthly interest and fine with 4 implied decimals.
std::string moraMensal(const Row& row);
std::string multa(const Row& row);
// Trailer 195-394: the two fixed messages when the first row's standing
// instructions are both "01".
std::string mensagemTrailer(const Emission& e);
}  // namespace cobranca::writers::sicoob_rules
