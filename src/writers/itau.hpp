#pragma once
// Banco Itaú CNAB 400/444 writers itau_jan00 and ubspactual, and the older
// writer itau: the rules of their records, each over the current row.
#include <string>

namespace cobranca::writers {

class Row;

namespace itau_rules {
// Positions 111-120 of itau_jan00: the last 10 characters of the title
// number (the whole number when shorter).
std::string finalNumeroTitulo(const Row& row);
// Position 150: "A" when ACEITE_COBRANCA is exactly "S", else "N".
std::string aceite(const Row& row);
// Positions 161-173: the daily interest read as a number, as an integer.
std::string moraDiaria(const Row& row);
// Positions 353-381: the guarantor when the account sends it
// (IMPRIME_SACADOR_AVALISTA 1), else blanks.
std::string sacador(const Row& row);
// Header positions 47-76 of the CNAB 444 layout: the parent company's name
// when the account has one, else the company's.
std::string nomeEmpresa444(const Row& row);
// Detail positions 395-438 of the CNAB 444 layout: the NF-e access key,
// blank-padded to 44, split where the 400-position record ends (395-400,
// then 401-438).
std::string chaveNfeInicio(const Row& row);
std::string chaveNfeResto(const Row& row);
}  // namespace itau_rules

}  // namespace cobranca::writers
