/*
 * Reduces text to printable ASCII, one byte per character, through a single 256-entry table
 * indexed by the Windows-1252 byte. The table combines the replacements of plainInPlace with those
 * of fold. UTF-8 input is converted to Windows-1252 before the lookup; the in-place functions
 * expect that encoding already, since UTF-8 would turn one accented letter into two characters.
 */
#include "writers/bank_text.hpp"

#include <array>

#include "writers/plain_text.hpp"
#include "writers/windows1252.hpp"

namespace cobranca::writers {
namespace {

// Plain forms of the Windows-1252 bytes RemoveAcentos leaves as they are.
char fold(unsigned char b) {
  // Each result is a single character, even for a ligature or an ellipsis (0x8C gives "O", 0x85
  // gives "."), because a longer form would shift the fields after it.
  switch (b) {
    case 0x82: return ',';
    case 0x84: case 0x93: case 0x94: return '"';
    case 0x85: case 0x95: case 0xB7: return '.';
    case 0x8A: return 'S';
    case 0x8C: return 'O';
    case 0x8E: return 'Z';
    case 0x91: case 0x92: case 0xB4: case 0x8B: case 0x9B: return '\'';
    case 0x96: case 0x97: case 0xAD: return '-';
    case 0x98: return '~';
    case 0x9A: return 's';
    case 0x9C: return 'o';
    case 0x9E: return 'z';
    case 0x9F: case 0xDD: return 'Y';
    case 0xAA: return 'a';
    case 0xBA: return 'o';
    case 0xD7: return 'x';
    case 0xD0: return 'D';
    case 0xDF: return 's';
    case 0xF0: return 'd';
    case 0xFD: case 0xFF: return 'y';
    default: break;
  }
  if (b >= 0xC0 && b <= 0xC6) return 'A';
  if (b == 0xC7) return 'C';
  if (b >= 0xC8 && b <= 0xCB) return 'E';
  if (b >= 0xCC && b <= 0xCF) return 'I';
  if (b == 0xD1) return 'N';
  if ((b >= 0xD2 && b <= 0xD6) || b == 0xD8) return 'O';
  if (b >= 0xD9 && b <= 0xDC) return 'U';
  if (b >= 0xE0 && b <= 0xE6) return 'a';
  if (b == 0xE7) return 'c';
  if (b >= 0xE8 && b <= 0xEB) return 'e';
  if (b >= 0xEC && b <= 0xEF) return 'i';
  if (b == 0xF1) return 'n';
  if ((b >= 0xF2 && b <= 0xF6) || b == 0xF8) return 'o';
  if (b >= 0xF9 && b <= 0xFC) return 'u';
  return ' ';
}

std::array<char, 256> buildTable() {
  std::array<char, 256> t{};
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    // Control characters become blanks, so a line break inside a value cannot split a record.
    if (b < 0x20 || b == 0x7F) {
      t[static_cast<std::size_t>(b)] = ' ';
      continue;
    }
    if (b >= 0x80) plainInPlace(one);  // the accents as RemoveAcentos replaces them
    const char c = one[0];
    // Where RemoveAcentos gives a blank or leaves the byte, the plain form
    // of the character itself (a closing quote stays a quote).
    const char own = fold(static_cast<unsigned char>(b));
    // Both candidates end up printable: c is checked here, and fold returns nothing else. A real
    // space stays a space, since fold gives a blank for it too.
    t[static_cast<std::size_t>(b)] = isBankByte(c) && (c != ' ' || own == ' ') ? c : own;
  }
  return t;
}

const std::array<char, 256>& table() {
  static const std::array<char, 256> t = buildTable();
  return t;
}

}  // namespace

void bankTextInPlace(std::string& s) { bankTextInPlace(std::span<char>(s)); }

void bankTextInPlace(std::span<char> s) {
  const auto& t = table();
  // Without the cast, bytes from 0x80 up would be negative indexes where char is signed.
  for (char& c : s) c = t[static_cast<unsigned char>(c)];
}

void appendBankText(std::string& out, std::string_view utf8) {
  // Remembers where the new text starts, so that what out already held is not mapped again.
  const std::size_t start = out.size();
  appendWindows1252(out, utf8, ' ');
  const auto& t = table();
  for (std::size_t i = start; i < out.size(); ++i) out[i] = t[static_cast<unsigned char>(out[i])];
}

}  // namespace cobranca::writers
