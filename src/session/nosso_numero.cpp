#include "session/nosso_numero.hpp"

#include <algorithm>

#include "session/dataset.hpp"
#include "session/text.hpp"

namespace cobranca::pkg_remessa {
namespace {

// The bank number's digits, zero-padded to the bank's width (never cut).
std::string numberOf(Text numero, std::size_t width) {
  std::string d = SomenteNumeros(numero);
  if (d.size() < width) d.insert(0, width - d.size(), '0');
  return d;
}

// A fixed-width part of the computation (agency, account, carteira): the
// digits before any "-" (a check digit the register may carry), zero-padded,
// or the last `width` of them when longer.
std::string partOf(Text text, std::size_t width) {
  std::string d = SomenteNumeros(text.substr(0, text.find('-')));
  if (d.size() < width) d.insert(0, width - d.size(), '0');
  return d.substr(d.size() - width);
}

// 11 minus the remainder, 0 when that gives 10 or 11: the usual form.
char dv11(std::string_view digits, int base) {
  const int v = 11 - dv::somaModulo11(digits, base) % 11;
  return static_cast<char>('0' + (v >= 10 ? 0 : v));
}

char digit(int v) { return static_cast<char>('0' + v); }

// The modulo 10 family over agency(4) + carteira(3) + number(10): the rule
// of the banks whose boletos follow the correspondent layout of agency,
// carteira and nosso número (Fibra's return files bear it out).
std::string agencyCarteiraModulo10(Text agencia, Text carteira, Text numero) {
  const std::string nn = numberOf(numero, 10);
  return nn + digit(dv::modulo10(partOf(agencia, 4) + partOf(carteira, 3) + nn));
}

Text arg(std::span<const Text> a, std::size_t i) { return i < a.size() ? a[i] : Text(); }

}  // namespace

namespace dv {

int somaModulo11(std::string_view digits, int base) {
  int sum = 0, weight = 2;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = weight == base ? 2 : weight + 1;
  }
  return sum;
}

int modulo10(std::string_view digits) {
  int sum = 0, weight = 2;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    const int p = (*it - '0') * weight;
    sum += p / 10 + p % 10;
    weight = 3 - weight;
  }
  return (10 - sum % 10) % 10;
}

}  // namespace dv

// Banco do Brasil. With a 7-digit convênio the nosso número is the convênio
// followed by a 10-digit sequence, 17 digits without check digit. With a
// convênio of 4 to 6 digits it is 11 digits (convênio + sequence) and a check
// digit modulo 11 base 9, "X" where the remainder gives 10. The stored number
// holds convênio and sequence; the caller passes the convênio's length.
// Any other length (none registered) is read as the 17-digit form, the one
// of current agreements.
std::string numero_titulo_brasil(Text numero, Text tamanhoConvenio) {
  const std::string len = SomenteNumeros(tamanhoConvenio);
  const int tamanho = len.empty() || len.size() > 2 ? 0 : std::stoi(len);
  if (tamanho < 4 || tamanho > 6) return numberOf(numero, 17);
  const std::string nn = numberOf(numero, 11);
  const int v = 11 - dv::somaModulo11(nn, 9) % 11;
  return nn + (v == 10 ? 'X' : digit(v == 11 ? 0 : v));
}

// Caixa, SIGCB: modality (2 digits: 1 registered / 2 not registered, then 4
// "issued by the beneficiary") + 15 digits + check digit modulo 11 base 9
// over the 17, 0 when it gives 10 or 11. The modality comes from the
// carteira: two digits are taken as they are; "1"/"RG" registered, "2"/"SR"
// not registered; anything else is the registered kind. Accounts that hand
// the number to the CobreBemX component get the modality, the last 14 digits
// and the same check digit, so that the 15 characters after the modality are
// the sequence and its digit (the component's caller strips the digit).
std::string numero_titulo_banco_cef(Text carteira, Text numero, Text utilizaCobreBemX) {
  std::string c = SomenteNumeros(carteira);
  std::string modalidade;
  if (c.size() == 2) modalidade = c;
  else if (c == "2" || upperAscii(std::string(carteira)).find("SR") != std::string::npos) modalidade = "24";
  else modalidade = "14";
  const std::string nn = numberOf(numero, 15);
  const char d = dv11(modalidade + nn, 9);
  if (SomenteNumeros(utilizaCobreBemX) == "1") return modalidade + nn.substr(nn.size() - 14) + d;
  return modalidade + nn + d;
}

// Bradesco: 11 digits + check digit modulo 11 base 7 over carteira (2) and
// the 11 digits; remainder 0 gives "0", remainder 1 gives "P".
std::string numero_titulo_bradesco(Text carteira, Text numero) {
  const std::string nn = numberOf(numero, 11);
  const int r = dv::somaModulo11(partOf(carteira, 2) + nn, 7) % 11;
  return nn + (r == 0 ? '0' : r == 1 ? 'P' : digit(11 - r));
}

// QI SCD and UY3 issue their boletos through Bradesco as correspondent: the
// nosso número is Bradesco's.
std::string numero_titulo_qi_quata(Text carteira, Text numero) { return numero_titulo_bradesco(carteira, numero); }
std::string numero_titulo_uy3(Text carteira, Text numero) { return numero_titulo_bradesco(carteira, numero); }

// Industrial do Brasil, ABC Brasil, Original, Fibra and Pine: 10 digits +
// modulo 10 over agency, carteira and number.
std::string numero_titulo_industrial(Text agencia, Text carteira, Text numero) {
  return agencyCarteiraModulo10(agencia, carteira, numero);
}
std::string numero_titulo_abc_brasil(Text agencia, Text carteira, Text numero) {
  return agencyCarteiraModulo10(agencia, carteira, numero);
}
std::string numero_titulo_original(Text agencia, Text carteira, Text numero) {
  return agencyCarteiraModulo10(agencia, carteira, numero);
}
std::string numero_titulo_fibra(Text agencia, Text carteira, Text numero) {
  return agencyCarteiraModulo10(agencia, carteira, numero);
}
std::string numero_titulo_pine(Text agencia, Text carteira, Text numero) {
  return agencyCarteiraModulo10(agencia, carteira, numero);
}

// Voiter: 11 digits + Bradesco's digit rule (modulo 11 base 7, remainder 1
// gives "P") over the number alone, as its titles travel in Bradesco's
// layout but the routine is given no carteira.
std::string numero_titulo_voiter(Text numero) { return numero_titulo_bradesco("", numero); }

// BIC: 6 digits + check digit modulo 11 base 9 over agency (4) and the 6
// digits; the caller puts a "0" in front, giving the 8 positions of its
// return files.
std::string numero_titulo_bicbanco(Text agencia, Text numero) {
  const std::string nn = numberOf(numero, 6);
  return nn + dv11(partOf(agencia, 4) + nn, 9);
}

// Unibanco: 9 digits + check digit modulo 11 base 9 (the 10 positions its
// return files carry).
std::string numero_titulo_unibanco(Text numero) {
  const std::string nn = numberOf(numero, 9);
  return nn + dv11(nn, 9);
}

// Safra: 8 digits + check digit modulo 11 base 9, where remainder 0 gives 1
// and remainder 1 gives 0.
std::string numero_titulo_safra(Text numero) {
  const std::string nn = numberOf(numero, 8);
  const int r = dv::somaModulo11(nn, 9) % 11;
  return nn + digit(r == 0 ? 1 : r == 1 ? 0 : 11 - r);
}

// Rural: the company's identification at the bank, then 7 digits and a
// check digit modulo 11 base 9 over both (the writer keeps the last 8).
std::string numero_titulo_rural(Text identificacao, Text numero) {
  const std::string base = SomenteNumeros(identificacao) + numberOf(numero, 7);
  return base + dv11(base, 9);
}

// Citibank: 11 digits + check digit modulo 11 base 9, 0 for remainders 0, 1.
std::string numero_titulo_citibank(Text numero) {
  const std::string nn = numberOf(numero, 11);
  return nn + dv11(nn, 9);
}

// Santander: 7 digits (CNAB 400 width; longer numbers up to the 12 of
// CNAB 240 keep their digits) + check digit modulo 11 base 9: remainders 0
// and 1 give 0, remainder 10 gives 1.
std::string numero_titulo_santander(Text numero) {
  const std::string nn = numberOf(numero, 7);
  return nn + dv11(nn, 9);
}

// HSBC (registered collection): 10 digits + check digit modulo 11 base 7,
// 0 for remainders 0 and 1.
std::string numero_titulo_hsbc(Text numero) {
  const std::string nn = numberOf(numero, 10);
  return nn + dv11(nn, 7);
}

// Sicredi: year (2) + generation byte (1) + sequence (5), then a check digit
// modulo 11 base 9 over agency (4), posto (2), cedente (5) and those 8
// digits, 0 where it gives 10 or 11. The stored number holds the 8 digits.
std::string numero_titulo_sicredi(Text agencia, Text posto, Text cedente, Text numero) {
  const std::string nn = numberOf(numero, 8);
  return nn + dv11(partOf(agencia, 4) + partOf(posto, 2) + partOf(cedente, 5) + nn, 9);
}

// Sicoob: 7 digits + check digit over cooperative (4), client code with its
// digit (10) and the 7 digits with the weights 3, 1, 9, 7 repeated from the
// left; 11 minus the remainder, 0 for remainders 0 and 1.
std::string numero_titulo_sicoob(Text agencia, Text cedenteComDigito, Text numero) {
  const std::string nn = numberOf(numero, 7);
  std::string cliente = SomenteNumeros(cedenteComDigito);
  cliente = cliente.size() < 10 ? std::string(10 - cliente.size(), '0') + cliente : cliente.substr(cliente.size() - 10);
  const std::string all = partOf(agencia, 4) + cliente + nn;
  static constexpr int weights[] = {3, 1, 9, 7};
  int sum = 0;
  for (std::size_t i = 0; i < all.size(); ++i) sum += (all[i] - '0') * weights[i % 4];
  const int r = sum % 11;
  return nn + digit(r <= 1 ? 0 : 11 - r);
}

// Banestes: 8 digits + two check digits modulo 11, the first base 9 over the
// 8 digits, the second base 10 over the 8 digits and the first; 0 for
// remainders 0 and 1.
std::string numero_titulo_banestes(Text numero) {
  std::string nn = numberOf(numero, 8);
  nn += dv11(nn, 9);
  return nn + dv11(nn, 10);
}

// Itaú: 8 digits + DAC modulo 10 over agency (4), account without its digit
// (5), carteira (3) and the 8 digits; for the carteiras 126, 131, 146, 150
// and 168 over carteira and number only.
std::string numero_titulo_itau(Text agencia, Text conta, Text carteira, Text numero) {
  const std::string nn = numberOf(numero, 8);
  const std::string cart = partOf(carteira, 3);
  static constexpr std::string_view onlyCarteira[] = {"126", "131", "146", "150", "168"};
  const bool short_ = std::find(std::begin(onlyCarteira), std::end(onlyCarteira), cart) != std::end(onlyCarteira);
  const std::string base = short_ ? cart + nn : partOf(agencia, 4) + partOf(conta, 5) + cart + nn;
  return nn + digit(dv::modulo10(base));
}

// Kobold: the DAC modulo 10 (as Itaú's) of the digits the writer joins.
std::string numero_titulo_kobold(Text numero) { return std::string(1, digit(dv::modulo10(SomenteNumeros(numero)))); }

const std::vector<NossoNumeroRoutine>& nossoNumeroRoutines() {
  using A = std::span<const Text>;
#define NN1(bank) {"orvex_fin.pkg_remessa.numero_titulo_" #bank, 1, [](A a) { return numero_titulo_##bank(arg(a, 0)); }}
#define NN2(bank) \
  {"orvex_fin.pkg_remessa.numero_titulo_" #bank, 2, [](A a) { return numero_titulo_##bank(arg(a, 0), arg(a, 1)); }}
#define NN3(bank)                                                                                   \
  {"orvex_fin.pkg_remessa.numero_titulo_" #bank, 3,                                                 \
   [](A a) { return numero_titulo_##bank(arg(a, 0), arg(a, 1), arg(a, 2)); }}
#define NN4(bank)                                                                                   \
  {"orvex_fin.pkg_remessa.numero_titulo_" #bank, 4,                                                 \
   [](A a) { return numero_titulo_##bank(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3)); }}
  static const std::vector<NossoNumeroRoutine> routines = {
      NN2(brasil),     NN3(banco_cef), NN2(bradesco), NN2(qi_quata), NN2(uy3),      NN3(industrial),
      NN1(voiter),     NN3(abc_brasil), NN3(original), NN3(fibra),  NN2(bicbanco), NN1(unibanco),
      NN1(safra),      NN2(rural),     NN1(citibank), NN1(santander), NN1(hsbc),   NN4(sicredi),
      NN3(sicoob),     NN3(pine),      NN1(banestes), NN4(itau),     NN1(kobold),
  };
#undef NN1
#undef NN2
#undef NN3
#undef NN4
  return routines;
}

}  // namespace cobranca::pkg_remessa
