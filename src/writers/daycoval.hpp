#pragma once
// Banco Daycoval CNAB 400 writers daycoval, daycovalv1, daycovalv2 and
// daycoval_102018: the rules of their detail records. The title's bank is
// the row's CODIGO_BANCO: Daycoval's own titles (707) and titles registered
// at a correspondent bank (Bradesco, 237, keeps its number in
// NOSSO_NUMERO_BRADESCO) go in the same file.
#include <string>

namespace cobranca::writers {

class Row;

namespace daycoval_rules {
// Positions 63-70 of daycovalv2 and daycoval_102018: Daycoval's own nosso
// número for its titles, the correspondent's for the others.
std::string nossoNumero(const Row& row);
// Positions 71-83 and 84-107 of daycovalv2 and daycoval_102018: for a new
// correspondent title (instruction held as the text "1") the
// correspondent's nosso número and USO_BANCO_COBRANCA; else blanks.
std::string correspondente(const Row& row);
std::string usoBanco(const Row& row);
// The same positions in daycoval and daycovalv1, decided by carteira "4"
// (correspondent collection) instead.
std::string correspondenteCarteira(const Row& row);
std::string usoBancoCarteira(const Row& row);
// Positions 206-218 of daycovalv2 and daycoval_102018: the abatement only
// with the abatement instruction "04".
std::string abatimento(const Row& row);
// Positions 352-381 of daycoval and daycovalv1: the guarantor's name when
// the account sends one, else blanks.
std::string sacadorAvalista(const Row& row);
}  // namespace daycoval_rules

}  // namespace cobranca::writers
