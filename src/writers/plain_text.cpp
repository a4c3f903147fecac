#include "writers/plain_text.hpp"

#include <array>

#include "session/text.hpp"
#include "writers/windows1252.hpp"

namespace cobranca::writers {
namespace {

std::array<char, 256> buildTable() {
  std::array<char, 256> t{};
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string back = toWindows1252(RemoveAcentos(fromWindows1252(one)));
    // One character for one; anything else would break widths, so keep the byte.
    t[static_cast<std::size_t>(b)] = back.size() == 1 ? back[0] : static_cast<char>(b);
  }
  return t;
}

}  // namespace

void plainInPlace(std::string& s) { plainInPlace(std::span<char>(s)); }

void plainInPlace(std::span<char> s) {
  static const std::array<char, 256> table = buildTable();
  for (char& c : s) c = table[static_cast<unsigned char>(c)];
}

}  // namespace cobranca::writers
