#pragma once
// The small text steps the per-bank rules repeat: trimming blanks, padding
// with zeros on the left (RetZero: never cut) and the numeric FormataCampo
// (trimmed, zeros in front, cut to the width).
#include <cstddef>
#include <string>
#include <string_view>

namespace cobranca::writers::rule_text {

// Blanks removed at both ends.
inline std::string trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// Zeros put in front up to n characters; a longer text comes back whole.
inline std::string retZero(std::string s, std::size_t n) {
  if (s.size() < n) s.insert(0, n - s.size(), '0');
  return s;
}

// FormataCampo(value, "N", n, true): trimmed, zeros in front, first n.
inline std::string numeric(std::string_view s, std::size_t n) {
  std::string out = retZero(trimmed(s), n);
  out.resize(n);
  return out;
}

}  // namespace cobranca::writers::rule_text
