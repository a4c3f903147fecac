#pragma once
// Banco Safra CNAB 400 writers safra, safrav1, safrav2 and safrav3: the
// rules of their detail records, each over the current row.
#include <string>

namespace cobranca::writers {

class Row;
struct Emission;

namespace safra_rules {
// An entry: CODIGO_INSTRUCAO_COBRANCA read as a number is 1.
bool entrada(const Row& row);
// Position 108: the collection kind, "1" simple (TIPO_COBRANCA 0), "2"
// caucionada or vinculada (1 and 4), "0" any other.
std::string tipoCobranca(const Row& row);
// Position 150: "A" when ACEITE_COBRANCA is exactly "S".
std::string aceite(const Row& row);
// Positions 157-158 of safrav1 and safrav2: "08" without daily interest, else "01".
std::string primeiraInstrucaoV1(const Row& row);
// Positions 159-160 of safra, safrav1 and safrav2: "10" (protest) when the
// title has protest days, else "00".
std::string segundaInstrucao(const Row& row);
// Positions 157-160 of safrav3: both instruction codes from the title's
// interest, fine and protest settings (only entries carry any).
std::string primeiraInstrucaoV3(const Row& row);
std::string segundaInstrucaoV3(const Row& row);
// Positions 161-173, in cents: safra the daily interest plus a thirtieth of
// the fine; safrav1 and safrav2 the same rounded half to even; safrav3 the
// daily interest alone, rounded half to even.
std::string juros(const Row& row);
std::string jurosArredondados(const Row& row);
std::string jurosSemMulta(const Row& row);
// Positions 174-179: the due date when the title has no discount date but
// a discount (safrav1: discount or abatement), else the discount date.
std::string dataDescontoV1(const Row& row);
std::string dataDescontoV2(const Row& row);
// Positions 180-192: safrav1 the discount plus the abatement (Safra reads
// both as one discount there), safrav2 and safrav3 the discount alone.
std::string descontoV1(const Row& row);
std::string descontoV2(const Row& row);
// Positions 206-218 of safrav2: an entry's abatement goes to its own
// record 6, so the field holds 0; any other row its abatement.
std::string abatimentoV2(const Row& row);
// safrav3: as safrav2, but an entry with a fine and no abatement here
// carries the fine date, the fine percentage (4 digits) and "000".
std::string abatimentoV3(const Row& row);
// The fine percentage in four digits, two decimals ("0250" for 2.5 %).
std::string percentualMulta(const Row& row);
// Record 6 of safrav2 and safrav3: written after an entry with abatement.
bool registroAbatimento(const Emission& e);
// Positions 87-101 of record 6: the abatement in cents.
std::string valorAbatimento(const Row& row);
}  // namespace safra_rules

}  // namespace cobranca::writers
