/*
 * Cleans, splits and converts short texts, with UTF-8 read in one place, nextCodePoint. The
 * routines that count, replace or decode characters step by the length it returns, so a change to
 * what it accepts reaches them all. A bad byte is copied through by RemoveAcentos and ApagaTrecho
 * but becomes U+FFFD in utf8::decode, and so in SeparaValores and toUtf16, which start from
 * decode. Nothing is kept between calls.
 */
#include "session/text.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace cobranca {
namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Reads one code point at text[i]; on a byte that starts no valid sequence
// returns kInvalid and a length of 1, so callers can keep the byte as it is.
char32_t nextCodePoint(std::string_view text, std::size_t i, std::size_t& len) {
  const auto b = static_cast<unsigned char>(text[i]);
  len = 1;
  if (b < 0x80) return b;
  int extra;
  char32_t cp;
  // The lead byte gives the number of continuation bytes and the top bits of the value. For C3 A7,
  // extra is 1 and cp starts at 3; the loop then makes (3 << 6) | 0x27 = 0xE7, the letter ç.
  if ((b & 0xE0) == 0xC0) extra = 1, cp = b & 0x1F;
  else if ((b & 0xF0) == 0xE0) extra = 2, cp = b & 0x0F;
  else if ((b & 0xF8) == 0xF0) extra = 3, cp = b & 0x07;
  else return kInvalid;
  // i + extra is the index of the last byte needed. len is still 1 on this and the later failures,
  // so a caller moves past the lead byte only and looks at the next byte afresh.
  if (i + static_cast<std::size_t>(extra) >= text.size()) return kInvalid;
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((c & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
  // The table is indexed by extra: C0 80 decodes to 0, under the 0x80 a two-byte form must reach,
  // and is refused.
  if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  len = static_cast<std::size_t>(extra) + 1;
  return cp;
}

// Control characters such as tab, CR and LF count as blank too. Without the cast, the bytes of an
// accented letter could be negative and be trimmed away.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Byte offset of the 1-based character position `pos` (text.size() when the
// text is shorter).
std::size_t offsetOfChar(std::string_view text, std::size_t pos) {
  // Walks pos - 1 characters: in "ação" position 3 lies after a (1 byte) and ç (2 bytes), at
  // offset 3. A bad byte counts as one character.
  std::size_t i = 0;
  for (std::size_t n = 1; n < pos && i < text.size(); ++n) {
    std::size_t len;
    nextCodePoint(text, i, len);
    i += len;
  }
  return i;
}

struct Accent {
  char32_t from;
  char to;
};

// One character for one, so that fixed widths hold after the replacement.
constexpr Accent kAccents[] = {
    {U'"', ' '},     {U'\'', ' '},    {U'£', ' '},     {U'¤', ' '},     {U'©', ' '},     {U'¬', ' '},
    {U'±', ' '},     {U'¶', ' '},     {U'¼', ' '},     {U'½', ' '},     {U'¾', ' '},     {U'¿', ' '},
    {U'Þ', ' '},     {U'÷', ' '},     {U'þ', ' '},     {U'\u201D', ' '}, {U'\u2020', ' '}, {U'\u2021', ' '},
    {U'À', 'A'},     {U'Á', 'A'},     {U'Â', 'A'},     {U'Ã', 'A'},     {U'Ä', 'A'},     {U'Å', 'A'},
    {U'Æ', 'A'},     {U'à', 'a'},     {U'á', 'a'},     {U'â', 'a'},     {U'ã', 'a'},     {U'ä', 'a'},
    {U'å', 'a'},     {U'æ', 'a'},     {U'\u00A6', 'a'}, {U'ª', 'a'},     {U'Ç', 'C'},     {U'ç', 'c'},
    {U'¢', 'c'},     {U'Ð', 'D'},     {U'È', 'E'},     {U'É', 'E'},     {U'Ê', 'E'},     {U'Ë', 'E'},
    {U'è', 'e'},     {U'é', 'e'},     {U'ê', 'e'},     {U'ë', 'e'},     {U'Ì', 'I'},     {U'Í', 'I'},
    {U'Î', 'I'},     {U'Ï', 'I'},     {U'¡', 'I'},     {U'ì', 'i'},     {U'í', 'i'},     {U'î', 'i'},
    {U'ï', 'i'},     {U'Ñ', 'N'},     {U'ñ', 'n'},     {U'Ò', 'O'},     {U'Ó', 'O'},     {U'Ô', 'O'},
    {U'Õ', 'O'},     {U'Ö', 'O'},     {U'Ø', 'O'},     {U'ò', 'o'},     {U'ó', 'o'},     {U'ô', 'o'},
    {U'õ', 'o'},     {U'ö', 'o'},     {U'ø', 'o'},     {U'§', 'o'},     {U'°', 'o'},     {U'º', 'o'},
    {U'Ù', 'U'},     {U'Ú', 'U'},     {U'Û', 'U'},     {U'ù', 'u'},     {U'ú', 'u'},     {U'û', 'u'},
    {U'µ', 'u'},     {U'Ý', 'Y'},     {U'\u0178', 'Y'}, {U'ý', 'y'},     {U'ÿ', 'y'},     {U'¥', 'y'},
    {U'ß', 'b'},     {U'²', '2'},     {U'³', '3'},     {U'\u0152', 'R'}, {U'\u0153', 'S'}, {U'\u0160', 'S'},
    {U'\u017D', 'Z'}, {U'\u017E', 'z'}, {U'\u0192', 'f'},
};

const Accent* findAccent(char32_t cp) {
  for (const auto& a : kAccents)
    if (a.from == cp) return &a;
  return nullptr;
}

}  // namespace

std::string Espacos(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }

std::string SomenteNumeros(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::string RemoveAcentos(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len;
    const char32_t cp = nextCodePoint(text, i, len);
    if (const Accent* a = cp == kInvalid ? nullptr : findAccent(cp)) out += a->to;
    else out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

double TextoParaValor(std::string_view text, double padrao) {
  std::string s;
  // Dots go first, whatever they stood for: "1.234,56" becomes "1234.56", but "12.5" becomes "125"
  // and reads as 125.
  for (char c : trimBlanks(text))
    if (c != '.') s += c == ',' ? '.' : c;
  // Only a plain decimal number: an optional sign, digits with at most one
  // decimal separator, an optional exponent; no "inf", "nan" or hex.
  std::string_view v = s;
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) v.remove_prefix(1);
  if (v.empty() || !(std::isdigit(static_cast<unsigned char>(v.front())) || v.front() == '.')) return padrao;
  double result = 0;
  const char* begin = s.data();
  // from_chars takes a leading minus but not a plus.
  if (*begin == '+') ++begin;
  auto r = std::from_chars(begin, s.data() + s.size(), result, std::chars_format::general);
  // The whole text must be used up, so "12 kg" and "1,2,3" give the default, as does a number too
  // large for a double.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return padrao;
  return result;
}

double ArredondaDecimais(int decimals, double value) {
  if (decimals < 0 || decimals > 255) throw std::invalid_argument("ArredondaDecimais: casas decimais fora de 0 a 255");
  const double f = std::pow(10.0, decimals);
  // With two places 0.125 becomes 12.5, goes to the even 12 and returns 0.12; 0.375 becomes 37.5,
  // then 38 and 0.38.
  const double scaled = value * f;
  // Past 2^53 a double holds no fraction, so there is nothing to round; and
  // such a value does not fit the 64-bit integer the rounding goes through.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9007199254740992.0) return value;
  const auto whole = static_cast<std::int64_t>(std::nearbyint(scaled));  // ties to even by default
  return static_cast<double>(whole) / f;
}

std::string ApagaTrecho(std::string_view text, int start, int count) {
  if (start < 1 || count <= 0) return std::string(text);
  const std::size_t from = offsetOfChar(text, static_cast<std::size_t>(start));
  if (from >= text.size()) return std::string(text);
  // offsetOfChar is 1-based, so skipping count characters means asking for position count + 1; the
  // cast comes before the + 1 so the largest int does not overflow. For "ação" with start 2 and
  // count 2, from is 1 and to is 1 + 4 = 5, which leaves "ao".
  const std::size_t to = from + offsetOfChar(text.substr(from), static_cast<std::size_t>(count) + 1);
  std::string out(text.substr(0, from));
  out.append(text.substr(to));
  return out;
}

void SeparaPorCaractere(char32_t separator, std::string_view text, std::vector<std::string>& list) {
  // text must not view an item of list, since this destroys the items before text is read.
  list.clear();
  std::string sep;
  utf8::append(sep, separator);
  if (text.find(sep) == std::string_view::npos) {
    list.emplace_back(text);
    return;
  }
  std::string_view rest = text;
  while (true) {
    const std::size_t at = rest.find(sep);
    if (at == std::string_view::npos) {
      if (!rest.empty()) list.emplace_back(rest);
      return;
    }
    // The separator is still on the piece when it is trimmed, so blanks before it stay: with ";"
    // the piece " A* ;" becomes "A ;". A separator that is itself a blank or "*" is lost here.
    std::string piece(trimBlanks(rest.substr(0, at + sep.size())));
    piece.erase(std::remove(piece.begin(), piece.end(), '*'), piece.end());
    if (!piece.empty()) list.push_back(std::move(piece));
    rest.remove_prefix(at + sep.size());
  }
}

std::string SubstituiTodos(std::string_view text, std::string_view piece, std::string_view replacement) {
  // An empty piece would be found at every position without moving from forward, and the loop
  // would not end.
  if (piece.empty()) return std::string(text);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(piece, from)) != std::string_view::npos; from = at + piece.size()) {
    out.append(text.substr(from, at - from));
    out.append(replacement);
  }
  out.append(text.substr(from));
  return out;
}

std::vector<std::string> SeparaValores(std::string_view text, std::string_view separators) {
  std::u32string joined;
  // Line breaks go before the split, so "a", LF, "b" is one piece "ab", and CR or LF among the
  // separators has no effect.
  for (char32_t c : utf8::decode(text))
    if (c != U'\r' && c != U'\n') joined += c;
  std::vector<std::string> out;
  if (joined.empty()) return out;
  const std::u32string seps = utf8::decode(separators);
  std::u32string piece;
  for (char32_t c : joined) {
    if (seps.find(c) != std::u32string::npos) {
      out.push_back(utf8::encode(piece));
      piece.clear();
    } else {
      piece += c;
    }
  }
  // The piece after the last separator is added even when empty, so there is one item more than
  // separators found: "a;" gives "a" and an empty text.
  out.push_back(utf8::encode(piece));
  return out;
}

namespace utf8 {

std::size_t sequenceLength(std::string_view text, std::size_t i) {
  std::size_t len;
  return nextCodePoint(text, i, len) == kInvalid ? 0 : len;
}

// Does not check cp: surrogates and values past U+10FFFF are for the caller to keep out. U+00E7
// gives 0xC0 | 3 = C3 and 0x80 | 0x27 = A7.
void append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::u32string decode(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len;
    const char32_t cp = nextCodePoint(text, i, len);
    // One mark per bad byte: a three-byte sequence cut to E2 82 becomes two U+FFFD, so encoding
    // the result does not give back the input.
    out += cp == kInvalid ? U'\uFFFD' : cp;
    i += len;
  }
  return out;
}

std::string encode(std::u32string_view text) {
  std::string out;
  for (char32_t cp : text) append(out, cp);
  return out;
}

std::u16string toUtf16(std::string_view text) {
  std::u16string out;
  for (char32_t cp : decode(text)) {
    if (cp >= 0x10000) {
      // The 20 bits left after the subtraction are split into two halves: U+1F600 leaves 0xF600,
      // giving D83D and DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string fromUtf16(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high surrogate counts only with a low one right after it; the pair uses two units, hence
    // the extra ++i.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = U'\uFFFD';
    }
    append(out, cp);
  }
  return out;
}

}  // namespace utf8
}  // namespace cobranca
