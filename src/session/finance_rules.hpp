#pragma once
// The ERP's finance routines (orvex_fin) that are rules rather than lookups,
// shared by the embedded engine's functions; the server engine has the same
// rules in PL/pgSQL (db/postgresql/003_routines.sql).
//
// The account credited for a returned title is a row-returning routine in
// the ERP. The embedded engine has no row-returning functions, so portable
// SQL reads it column by column, with the same arguments (account key, title
// key, the bank's carteira) on both engines:
//   "orvex_fin.pkg_conta_corrente.conta_liquidacao_retorno"(...)  SEQUENCIAL_CONTA_LIQUIDACAO
//   "orvex_fin.pkg_conta_corrente.historico_retorno"(...)         CODIGO_HISTORICO
//   "orvex_fin.pkg_conta_corrente.tipo_baixa_retorno"(...)        CODIGO_TIPO_BAIXA
//   "orvex_fin.pkg_conta_corrente.carteira_retorno"(...)          CARTEIRA_TITULO
// each null when the account has no settings row. On PostgreSQL the
// row-returning "orvex_fin.pkg_conta_corrente.ppl_conta_corrente_retorno"
// exists too (the ERP's own form).
#include <optional>
#include <string>
#include <string_view>

#include "session/value.hpp"

namespace cobranca::finance {

// Internal instruction code of a title's entry (registration) at the bank.
inline constexpr long long kInstrucaoEntrada = 1;

// An instruction's complement read as an amount: "1.234,56" (Brazilian,
// when it holds a comma) or "1234.56"; anything else reads 0.
double complementoComoNumero(std::string_view complemento);

// "/NN": the instalment after the last "/" or "-" of the title number, two
// digits (its last two); a number without one is instalment 1.
std::string parcela(std::string_view numeroTitulo);

// The cedente code in the bank's written form.
std::string formataCodigoCedente(long long banco, std::string_view cedenteComDigito);

// The batch date in the bank's header form: YYYYMMDD for Sicredi (748),
// DDMMYY for every other bank.
std::string formataDataRemessa(long long banco, const DateTime& data);

}  // namespace cobranca::finance
