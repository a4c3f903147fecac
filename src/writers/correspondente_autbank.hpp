#pragma once
// CNAB 400 writer correspondente_autbank: one layout for several remittance
// banks that collect through a correspondent. The remittance bank is the
// batch's bank (CODIGO_BANCO_REMESSA); the title's bank is the row's
// CODIGO_BANCO. Banks 623 and 212 send the nosso número of carteira 6 and
// the fine; Itaú (341) and Bradesco titles (237) take their own nosso
// número positions; bank 212 follows each detail with an assignment
// record 2.
#include <string>

namespace cobranca::writers {

class Row;
struct Emission;

namespace autbank_rules {
// Header 27-46 and detail 18-37: the company's code at the bank, blanks
// after it for bank 212, zeros in front for the others.
std::string identificacaoEmpresa(const Row& row);
// Header 77-94: the correspondent's code and name; banks 623 and 212 fall
// back on the title's bank when the title has no correspondent.
std::string bancoCorrespondente(const Row& row);
// Detail 63-107 of banks 623 and 212.
std::string nossoNumeroCarteira(const Row& row);  // 63-73
std::string multa(const Row& row);                // 90-107
// Detail 63-107 of the other banks.
std::string nossoNumeroCurto(const Row& row);  // 63-70
std::string nossoNumeroBanco(const Row& row);  // 71-83
// Position 108: "A" through 341, else the printing carteira.
std::string carteira(const Row& row);
// Position 150: "A" when ACEITE_COBRANCA is exactly "S", else "N".
std::string aceite(const Row& row);
// Positions 352-381: the guarantor's name when the account sends one.
std::string sacador(const Row& row);
// Position 394: "1" through 341 and 212, else MOEDA.
std::string moeda(const Row& row);
// Positions 395-400 of every record after the header: numbered on from the
// first row's line number (SEQUENCIAL_LINHA, 2), one more per record.
std::string numeroRegistro(const Emission& e);
// Which detail the row takes, and whether the assignment record follows.
bool viaCorrespondente(const Emission& e);  // banks 623 and 212
bool viaOutroBanco(const Emission& e);
bool cedidoAoOriginal(const Emission& e);  // bank 212
}  // namespace autbank_rules

}  // namespace cobranca::writers
