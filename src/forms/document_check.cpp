#include "forms/document_check.hpp"

#include <string>

namespace cobranca::forms {

namespace {

// The digits of the text, or nothing when it holds a character outside
// the document's punctuation.
bool digitsOf(std::string_view text, std::string_view punctuation, std::string& digits) {
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
    else if (c != ' ' && punctuation.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Check digit of the first `count` digits under weights that run from
// `firstWeight` down to 2 and start over at 9 (CNPJ) or run straight (CPF).
int checkDigit(const std::string& d, std::size_t count, int firstWeight, int restartAt) {
  int sum = 0, weight = firstWeight;
  for (std::size_t i = 0; i < count; ++i) {
    sum += (d[i] - '0') * weight;
    weight = weight == 2 ? restartAt : weight - 1;
  }
  const int r = sum % 11;
  return r < 2 ? 0 : 11 - r;
}

}  // namespace

bool CnpjValido(std::string_view text) {
  std::string d;
  if (!digitsOf(text, "-./", d)) return false;
  if (d.empty()) return true;
  if (d.size() != 14) return false;
  return checkDigit(d, 12, 5, 9) == d[12] - '0' && checkDigit(d, 13, 6, 9) == d[13] - '0';
}

bool CpfValido(std::string_view text) {
  std::string d;
  if (!digitsOf(text, "-.", d)) return false;
  if (d.empty()) return true;
  if (d.size() != 11) return false;
  return checkDigit(d, 9, 10, 0) == d[9] - '0' && checkDigit(d, 10, 11, 0) == d[10] - '0';
}

}  // namespace cobranca::forms
