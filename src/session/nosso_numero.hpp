#pragma once
// The nosso número of a title in each bank's written form, check digit
// included: the rules behind the ERP routines
// "orvex_fin.pkg_remessa.numero_titulo_<bank>". The same rules exist in
// PL/pgSQL for the server engine (db/postgresql/003_routines.sql); both are
// checked against one table of known-good numbers.
//
// Arguments are texts as the callers pass them (the title's bank number, the
// carteira, the agency ...). Only their digits count; the bank number is
// zero-padded on the left to the bank's width, and a longer one keeps all its
// digits (the check digit is computed over all of them) rather than losing
// any.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cobranca::pkg_remessa {

using Text = std::string_view;

std::string numero_titulo_brasil(Text numero, Text tamanhoConvenio);
std::string numero_titulo_banco_cef(Text carteira, Text numero, Text utilizaCobreBemX);
std::string numero_titulo_bradesco(Text carteira, Text numero);
std::string numero_titulo_qi_quata(Text carteira, Text numero);
std::string numero_titulo_uy3(Text carteira, Text numero);
std::string numero_titulo_industrial(Text agencia, Text carteira, Text numero);
std::string numero_titulo_voiter(Text numero);
std::string numero_titulo_abc_brasil(Text agencia, Text carteira, Text numero);
std::string numero_titulo_original(Text agencia, Text carteira, Text numero);
std::string numero_titulo_fibra(Text agencia, Text carteira, Text numero);
std::string numero_titulo_bicbanco(Text agencia, Text numero);
std::string numero_titulo_unibanco(Text numero);
std::string numero_titulo_safra(Text numero);
std::string numero_titulo_rural(Text identificacao, Text numero);
std::string numero_titulo_citibank(Text numero);
std::string numero_titulo_santander(Text numero);
std::string numero_titulo_hsbc(Text numero);
std::string numero_titulo_sicredi(Text agencia, Text posto, Text cedente, Text numero);
std::string numero_titulo_sicoob(Text agencia, Text cedenteComDigito, Text numero);
std::string numero_titulo_pine(Text agencia, Text carteira, Text numero);
std::string numero_titulo_banestes(Text numero);
std::string numero_titulo_itau(Text agencia, Text conta, Text carteira, Text numero);
// Only the check digit of the number given (agency, account, carteira and
// nosso número already joined by the caller).
std::string numero_titulo_kobold(Text numero);

// Every routine above by its SQL name, for registering them on an engine and
// for checking one table of cases against every implementation.
struct NossoNumeroRoutine {
  const char* name;  // "orvex_fin.pkg_remessa.numero_titulo_bradesco"
  int args;
  // The arguments as texts (a null reads as an empty text).
  std::string (*fn)(std::span<const Text> args);
};
const std::vector<NossoNumeroRoutine>& nossoNumeroRoutines();

// Check-digit building blocks, with the weights counted from the rightmost
// digit.
namespace dv {
// Sum of the digits times the weights 2, 3, ... base, 2, 3 ...
int somaModulo11(std::string_view digits, int base);
// The FEBRABAN modulo 10: weights 2, 1, 2 ..., products above 9 summed digit
// by digit; the digit is 10 minus the remainder (0 when that is 10).
int modulo10(std::string_view digits);
}  // namespace dv

}  // namespace cobranca::pkg_remessa
