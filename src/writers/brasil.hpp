#pragma once
// Banco do Brasil CNAB 400 writers (writers/writer_list.hpp): brasil
// (detail record 7 and fine record 5, writer counter), brasil_cbr641_7pos
// (the same without the collection modality) and fidcs_exodus (the layout
// through the FIDCS EXODUS fund: detail record 1, row-set numbering, no fine
// record). Here: the rules their tables use.
#include <string>

namespace cobranca::writers {

class Row;

// The layout's per-bank rules, each over the current row.
namespace brasil_rules {
// Positions 89-91: collection modality.
std::string modalidade(const Row& row);
// Positions 102-106: collection type text.
std::string tipoCobranca(const Row& row);
// Position 150: acceptance.
std::string aceite(const Row& row);
// Positions 157-158: first instruction code.
std::string primeiraInstrucao(const Row& row);
// Positions 392-393: protest days (two blanks when none apply; refuses
// days the bank does not accept with RowRefused).
std::string diasProtesto(const Row& row);
// fidcs_exodus: "00" when none apply, the days blank-padded when they do.
std::string diasProtestoExodus(const Row& row);
// Fine record, positions 4, 5-10 and 11-22.
std::string multaCodigo(const Row& row);
std::string multaData(const Row& row);
std::string multaPercentual(const Row& row);
}  // namespace brasil_rules

}  // namespace cobranca::writers
