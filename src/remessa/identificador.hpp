#pragma once
// The batch identifier that file names are built from: formula L of the
// list rows, its variant without extension (L'), and formula P that a save
// sets on the row until the list is read again.
#include <optional>
#include <string>

#include "session/value.hpp"

namespace cobranca::remessa {

// "1".."9" for January to September, "O", "N", "D" for the last three
// months (the Sicredi naming).
char letraMes(int month);

// NUMERO_REMESSA with at least four digits (leading zeros), except for bank
// 707, which writes it without them.
std::string numeroN4(long long numeroRemessa, std::optional<long long> banco);

// Formula L. `banco` is the bank code the formula branches on (none: no
// comparison holds); `anual` is the account's NUMERACAO_REMESSA_ANUAL.
std::string identificadorL(const DateTime& data, long long numeroRemessa, std::optional<long long> banco, int anual);
// Formula L': DD followed by N4 when the numbering is not yearly, else N4.
std::string identificadorSemExt(const DateTime& data, long long numeroRemessa, std::optional<long long> banco,
                                int anual);
// Formula P: `mesmaData` is how many batches of the bank (any company) have
// exactly this DATA (a batch being inserted is not counted yet).
std::string identificadorP(const DateTime& data, long long banco, long long mesmaData);

}  // namespace cobranca::remessa
