#pragma once
// HSBC CNAB 400 writer and the writers written as its differences
// (citibank, unibanco, bic): the rules of their records, each over the
// current row. Their headers share the service code "01600" and "BPI"
// after the file date.
#include <string>

namespace cobranca::writers {

class Row;
struct Emission;

namespace hsbc_rules {
// Positions 219-220: the client's inscription type when it is 1 or 2 as a
// number; "99" for any other (no document the bank knows).
std::string tipoInscricaoCliente(const Row& row);
// Positions 392-393: the protest days, blanks when there are none.
std::string diasProtesto(const Row& row);
}  // namespace hsbc_rules

namespace citibank_rules {
// Positions 63-64: "02" for a duplicata mercantil ("DM"), "00" for any
// other kind (a "DMI" included).
std::string especieDuplicata(const Row& row);
// Positions 148-149: "07" when the company prints the boleto, else "01".
std::string especieImpressao(const Row& row);
}  // namespace citibank_rules

namespace unibanco_rules {
// Positions 74-103: the title's remark, only on boletos the bank prints
// for the company (IMPRIME_BOLETO 1).
std::string observacao(const Row& row);
// Position 150: "A" when ACEITE_COBRANCA starts with "S" or "s", else "N".
std::string aceite(const Row& row);
}  // namespace unibanco_rules

namespace bic_rules {
// Positions 143-147: "00900" for a boleto the bank prints in carteira
// "09", else "00000".
std::string agenciaCobradora(const Row& row);
// Positions 148-149: the title's kind, "01" when it has none.
std::string especie(const Row& row);
// Positions 161-173: with a fine amount, a thirtieth of it a day (in
// cents, rounded to the cent); without, the daily interest of the row.
std::string juros(const Row& row);
// Positions 353-372: fine code "2" with the due date and the fine
// percentage when the title has a fine percentage, else "3" and zeros.
std::string codigoMulta(const Row& row);
std::string dataMulta(const Row& row);
std::string percentualMulta(const Row& row);
}  // namespace bic_rules

}  // namespace cobranca::writers
