/*
 * Pads and cuts UTF-8 text for fixed-width records; FormataCampo trims first, so outer blanks take
 * no positions, then pads through RetSpace or RetZero and cuts last.
 */
#include "remessa/field_format.hpp"

namespace cobranca::remessa {

namespace {

// Continuation bytes look like 10xxxxxx: "É" is C3 89, and only C3 counts.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The trim of the ERP's language: every control character and blank goes.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Compared before subtracting, since the sizes are unsigned: 5 characters with quant 3 give 0, not
// a huge count.
std::size_t missing(std::string_view text, int quant) {
  const std::size_t have = charCount(text);
  return quant > 0 && static_cast<std::size_t>(quant) > have ? static_cast<std::size_t>(quant) - have : 0;
}

}  // namespace

std::size_t charCount(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if (!isContinuation(c)) ++n;
  return n;
}

std::string firstChars(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isContinuation(static_cast<unsigned char>(text[i]))) continue;
    // Stops at the next character's first byte, so none is split: "AÉB" with count 2 returns three
    // bytes.
    if (seen == count) return std::string(text.substr(0, i));
    ++seen;
  }
  return std::string(text);
}

std::string RetSpace(std::string_view space, int quant) {
  std::string out(space);
  out.append(missing(space, quant), ' ');
  return out;
}

std::string RetZero(std::string_view zeros, int quant) {
  std::string out(missing(zeros, quant), '0');
  out += zeros;
  return out;
}

std::string FormataCampo(std::string_view dado, char tipoDado, int qtdPosicoes, bool cortar) {
  const std::string_view t = trimmed(dado);
  std::string out;
  if (tipoDado == 'A') out = RetSpace(t, qtdPosicoes);
  else if (tipoDado == 'N') out = RetZero(t, qtdPosicoes);
  else out = std::string(t);
  // A negative width becomes 0, giving an empty text, because the cast would turn it into a huge
  // count.
  if (cortar) out = firstChars(out, qtdPosicoes > 0 ? static_cast<std::size_t>(qtdPosicoes) : 0);
  return out;
}

}  // namespace cobranca::remessa
