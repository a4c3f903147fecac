#include "session/finance_rules.hpp"

#include <charconv>
#include <cstdio>

#include "session/text.hpp"

namespace cobranca::finance {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Optional sign, digits with at most one ".", at least one digit; nothing
// else (the server engine applies the same pattern).
bool plainDecimal(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  int digits = 0, dots = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.' && ++dots == 1) continue;
    else return false;
  }
  return digits > 0;
}

}  // namespace

double complementoComoNumero(std::string_view complemento) {
  std::string s(trimmed(complemento));
  if (s.find(',') != std::string::npos) {
    s = SubstituiTodos(s, ".", "");
    s = SubstituiTodos(s, ",", ".");
  }
  if (!plainDecimal(s)) return 0;
  double v = 0;
  const char* b = s.data() + (s.front() == '+' ? 1 : 0);
  std::from_chars(b, s.data() + s.size(), v);
  return v;
}

std::string parcela(std::string_view numeroTitulo) {
  const auto at = numeroTitulo.find_last_of("/-");
  std::string n = at == std::string_view::npos ? "" : SomenteNumeros(numeroTitulo.substr(at + 1));
  if (n.empty()) n = "1";
  if (n.size() < 2) n.insert(0, 2 - n.size(), '0');
  return "/" + n.substr(n.size() - 2);
}

std::string formataCodigoCedente(long long banco, std::string_view cedenteComDigito) {
  // Caixa (6 digits) and Sicredi (5 digits) write the code without its
  // check digit: drop it when the text is longer than the code.
  std::size_t width = banco == 104 ? 6 : banco == 748 ? 5 : 0;
  if (width == 0) return std::string(trimmed(cedenteComDigito));
  std::string d = SomenteNumeros(cedenteComDigito);
  if (d.size() > width) d.pop_back();
  if (d.size() < width) d.insert(0, width - d.size(), '0');
  return d;
}

std::string formataDataRemessa(long long banco, const DateTime& data) {
  char buf[16];
  if (banco == 748) std::snprintf(buf, sizeof buf, "%04d%02d%02d", data.year, data.month, data.day);
  else std::snprintf(buf, sizeof buf, "%02d%02d%02d", data.day, data.month, data.year % 100);
  return buf;
}

}  // namespace cobranca::finance
