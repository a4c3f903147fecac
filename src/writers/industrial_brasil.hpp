#pragma once
// Banco Industrial do Brasil CNAB 400 writers industrial_brasil,
// industrial_brasilv2 and industrial_brasilv3: the rules their records
// branch on. An account sends either the company's own registration
// (TIPO_CNPJ_REMESSA "E") or the agency's.
#include <string>

namespace cobranca::writers {

class Row;
struct Emission;

namespace industrial_rules {
// Header 47-76 of the revisions: the correspondent bank's name, or the
// company's name when the account sends the company's registration.
std::string nomeCabecalho(const Row& row);
// Detail 2-3: the agency's inscription type, or with the company's
// registration "04" for a company CNPJ ("02") and "03" otherwise (v2), or
// the company's type itself (v3).
std::string tipoInscricaoV2(const Row& row);
std::string tipoInscricaoV3(const Row& row);
// Detail 4-17: the company's or the agency's CNPJ.
std::string inscricao(const Row& row);
// Detail 63-73: the nosso número of a carteira starting with "6", else
// empty (zeros).
std::string nossoNumeroCarteira(const Row& row);
// Detail 74-86: the nosso número of a Bradesco (237) title, else 13 blanks.
std::string nossoNumeroBradesco(const Row& row);
// Record 5 of the revisions: a title with guarantor whose carteira does not
// start with "4".
bool comSacadorForaCarteira4(const Emission& e);
}  // namespace industrial_rules

}  // namespace cobranca::writers
