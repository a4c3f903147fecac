#pragma once
// Credit Partners CNAB 400 writer creditpartners (factoring collection,
// code 999): the rules of its detail, and when its invoice (4) and fine (3)
// records follow the detail.
#include <string>

namespace cobranca::writers {

class Row;
struct Emission;

namespace creditpartners_rules {
// Positions 2-3 and 219-220: the factoring company reads the inscription
// types the other way round ("02" company or client is sent as "01").
std::string tipoEmpresa(const Row& row);
std::string tipoCliente(const Row& row);
// Positions 63-79: the nosso número with the check character the bank's
// number ends in (its last character), first 9, zeros in front, blanks
// after. When the bank prints the boleto (IMPRIME_BOLETO 0) there is no
// number of ours: "00" and blanks, so the fields after keep their places.
std::string nossoNumero(const Row& row);
// Position 83: "2" when the company prints the boleto, else "1".
std::string emissaoBoleto(const Row& row);
// Positions 352-385: the guarantor's name, inscription type and number
// when the account sends one, blanks otherwise.
std::string sacador(const Row& row);
std::string tipoSacador(const Row& row);
std::string inscricaoSacador(const Row& row);
// The invoice record follows a title linked to an invoice; the fine record
// a title with a fine.
bool comNota(const Emission& e);
bool comMulta(const Emission& e);
}  // namespace creditpartners_rules

}  // namespace cobranca::writers
