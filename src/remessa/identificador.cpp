/*
 * Pieces batch identifiers together from a two-digit day and month and the padded batch number,
 * with exceptions picked by bank code.
 */
#include "remessa/identificador.hpp"

#include <cstdio>

namespace cobranca::remessa {

namespace {
std::string two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}
std::string ddmm(const DateTime& d) { return two(d.day) + two(d.month); }
}  // namespace

char letraMes(int month) {
  if (month >= 1 && month <= 9) return static_cast<char>('0' + month);
  if (month == 10) return 'O';
  if (month == 11) return 'N';
  return 'D';
}

std::string numeroN4(long long numeroRemessa, std::optional<long long> banco) {
  std::string n = std::to_string(numeroRemessa);
  if (banco && *banco == 707) return n;
  // 37 becomes 0037, while 12345 is already longer than four digits and is kept whole.
  if (n.size() < 4) n.insert(0, 4 - n.size(), '0');
  return n;
}

std::string identificadorL(const DateTime& data, long long numeroRemessa, std::optional<long long> banco, int anual) {
  if (banco && *banco == 348) return ddmm(data);
  if (banco && *banco == 623) return ddmm(data) + ".REM";
  // Without a bank code this test and the next both fail, so the number alone is returned even
  // when the numbering is not yearly.
  if (anual == 0 && banco && *banco != 748) return ddmm(data) + numeroN4(numeroRemessa, banco);
  if (anual == 0 && banco && *banco == 748) return std::string(1, letraMes(data.month)) + two(data.day);
  return numeroN4(numeroRemessa, banco);
}

std::string identificadorSemExt(const DateTime& data, long long numeroRemessa, std::optional<long long> banco,
                                int anual) {
  if (anual == 0) return two(data.day) + numeroN4(numeroRemessa, banco);
  return numeroN4(numeroRemessa, banco);
}

std::string identificadorP(const DateTime& data, long long banco, long long mesmaData) {
  if (banco == 748) return std::string(1, letraMes(data.month)) + two(data.day);
  // With no other batch on the date, 5 March 2024 gives 05032024001 for bank 329, 05031 for bank
  // 707 and 0503001 for the remaining banks.
  const std::string sufixo = mesmaData == 0 ? (banco == 707 ? "1" : "001") : "";
  if (banco == 329) return ddmm(data) + std::to_string(data.year) + sufixo;
  return ddmm(data) + sufixo;
}

}  // namespace cobranca::remessa
