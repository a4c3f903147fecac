/*
 * Replaces accented and special characters in UTF-8 text with one plain character each. The text
 * is decoded one code point at a time, looked up in a fixed table, and copied unchanged when the
 * table has no entry.
 */
#include "writers/remove_acentos.hpp"

#include <string_view>
#include <utility>

namespace cobranca::writers {
namespace {

// {characters replaced, replacement}: accented and special characters
// become one plain character each, so widths do not change.
constexpr std::pair<std::u32string_view, char> kTable[] = {
    {U"\"'£¤©¬±¶¼½¾¿Þ÷þ\u201D\u2020\u2021", ' '},
    {U"ÀÁÂÃÄÅÆ", 'A'},
    {U"àáâãäåæ¦ª", 'a'},
    {U"Ç", 'C'},
    {U"ç¢", 'c'},
    {U"Ð", 'D'},
    {U"ÈÉÊË", 'E'},
    {U"èéêë", 'e'},
    {U"ÌÍÎÏ¡", 'I'},
    {U"ìíîï", 'i'},
    {U"Ñ", 'N'},
    {U"ñ", 'n'},
    {U"ÒÓÔÕÖØ", 'O'},
    {U"òóôõöø§°º", 'o'},
    {U"ÙÚÛ", 'U'},
    {U"ùúûµ", 'u'},
    {U"Ý\u0178", 'Y'},
    {U"ýÿ¥", 'y'},
    {U"ß", 'b'},
    {U"²", '2'},
    {U"³", '3'},
    {U"\u0152", 'R'},
    {U"\u0153\u0160", 'S'},
    {U"\u017D", 'Z'},
    {U"\u017E", 'z'},
    {U"\u0192", 'f'},
};

char replacementOf(char32_t cp) {
  for (const auto& [chars, rep] : kTable)
    if (chars.find(cp) != std::u32string_view::npos) return rep;
  return 0;
}

}  // namespace

std::string removeAcentos(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length. A stray continuation byte, or a sequence cut off by
    // the end of the text, counts as one byte, so the loop still advances and never reads past the
    // end.
    std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    if (i + len > s.size()) len = 1;
    // The mask drops the length bits: "ç" is C3 A7, so C3 gives 3, and 3 << 6 | 0x27 is E7.
    char32_t cp = len == 1 ? b : b & (0xFF >> (len + 1));
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    if (const char rep = replacementOf(cp)) out += rep;
    else out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace cobranca::writers
