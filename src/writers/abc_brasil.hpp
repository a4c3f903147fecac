#pragma once
// Banco ABC Brasil CNAB 400 writers abc_brasil and abc_brasilv2: the rules
// of their detail records. The remittance bank is the batch's bank
// (CODIGO_BANCO_REMESSA: an account at Itaú, 341, may send this layout);
// the title's bank is the row's CODIGO_BANCO (Bradesco, 237, or another
// correspondent that keeps its own nosso número).
#include <string>

namespace cobranca::writers {

class Row;

namespace abc_rules {
// Positions 63-73: the nosso número of carteira "6" (never for a remittance
// through 341); abc_brasil sends the correspondent's number otherwise.
std::string nossoNumeroCarteira(const Row& row);
std::string nossoNumeroCarteiraV1(const Row& row);
// Positions 74-86: through 341 the first 8 characters of the nosso número;
// a Bradesco title its nosso número; abc_brasilv2 the correspondent's
// number (13 blanks without one), abc_brasil zeros for any other bank.
std::string nossoNumeroBanco(const Row& row);
std::string nossoNumeroBancoV1(const Row& row);
// abc_brasilv2, positions 90-105: "2", the fine percentage (13 digits, 4
// decimals) and "01", or 16 zeros without a fine. abc_brasil, 90-107: the
// same and 2 blanks, or 18 blanks.
std::string multa(const Row& row);
std::string multaV1(const Row& row);
// Position 108: "A" through 341, else the printing carteira.
std::string carteira(const Row& row);
// Positions 140-142 of abc_brasil: "246" for a title of ABC itself, else
// the title's bank.
std::string bancoCobrador(const Row& row);
// Position 150: "A" when ACEITE_COBRANCA is exactly "S".
std::string aceite(const Row& row);
// Position 394: "1" through 341, else MOEDA.
std::string moeda(const Row& row);
// Positions 352-381: the guarantor's name when the account sends one.
std::string sacadorAvalista(const Row& row);
}  // namespace abc_rules

}  // namespace cobranca::writers
