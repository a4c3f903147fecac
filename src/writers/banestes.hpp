#pragma once
// Banestes CNAB 400 writer banestes: the rules of its records. The
// account's TIPO_CNPJ_REMESSA names the beneficiary ("E" the company, any
// other value the agency), and a title sent with a guarantor under
// instruction "24" gets a second record 1 with the guarantor's name and the
// company's address.
#include <string>

namespace cobranca::writers {

class Row;
struct Emission;

namespace banestes_rules {
// Header 47-76: the company's name when it is the beneficiary, else the bank's.
std::string nomeBeneficiario(const Row& row);
// Detail 2-3 and 4-17: the beneficiary's inscription type and number.
std::string tipoInscricao(const Row& row);
std::string inscricao(const Row& row);
// 73: "1" with a fine, else "0"; 74-82 of the detail: the fine percentage
// with a fine, else zeros; 74-82 of the guarantor record: the fine amount
// from its second character.
std::string comMulta(const Row& row);
std::string percentualMulta(const Row& row);
std::string valorMulta(const Row& row);
// Detail 93 and 94-107: the company's inscription type (its first
// character) and number when the account sends a guarantor, else blanks.
std::string tipoInscricaoSacador(const Row& row);
std::string inscricaoSacador(const Row& row);
// 143-147: "00501" when the carteira has the bank print the boleto.
std::string impressaoBoleto(const Row& row);
// 150: "A" when ACEITE_COBRANCA starts with "S" (any case), else "N".
std::string aceite(const Row& row);
// 162-173: the daily interest without its first digit.
std::string moraDiaria(const Row& row);
// The guarantor record is due: the account sends a guarantor and the
// instruction is "24".
bool registroSacador(const Emission& e);
}  // namespace banestes_rules

}  // namespace cobranca::writers
