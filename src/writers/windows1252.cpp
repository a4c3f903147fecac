/*
 * Converts text between UTF-8 and Windows-1252, using one table for the bytes whose code points
 * differ from their value. Encoding copies runs of printable ASCII whole, decodes other sequences
 * by hand and passes each code point through encodeOne; decoding maps byte by byte and hands the
 * result to appendUtf8. Malformed input does not stop either direction, since a substitute is
 * written and the conversion goes on.
 */
#include "writers/windows1252.hpp"

#include <array>
#include <cstdint>

namespace cobranca::writers {
namespace {

// Code points of the bytes 0x80 to 0x9F (0 where the code page defines none);
// every other byte is the code point of the same number.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Code points 0x80 to 0x9F match neither range nor table and become the replacement. The table
// index gives the byte: U+2019 is entry 18, so 0x80 + 18 writes 0x92.
char encodeOne(char32_t cp, char replacement) {
  if (cp < 0x20 || cp == 0x7F) return ' ';
  if (cp < 0x80) return static_cast<char>(cp);
  if (cp >= 0xA0 && cp <= 0xFF) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp && cp != 0) return static_cast<char>(0x80 + i);
  return replacement;
}

// Three bytes are enough because the largest code point passed in is U+FFFD; a caller with larger
// ones would need a four-byte branch.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

void appendWindows1252(std::string& out, std::string_view s) { appendWindows1252(out, s, kReplacement); }

void appendWindows1252(std::string& out, std::string_view s, char replacement) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    const unsigned char b = *p;
    if (b >= 0x20 && b < 0x7F) {
      // A run of printable ASCII is the same bytes in this code page.
      const auto* run = p;
      while (p < end && *p >= 0x20 && *p < 0x7F) ++p;
      out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
      continue;
    }
    if (b < 0x80) {
      out += encodeOne(b, replacement);
      ++p;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0) len = 2, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) len = 3, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) len = 4, cp = b & 0x07;
    // The length test comes first so that a sequence cut off at the end of the text is rejected
    // before its missing bytes are read. A stray continuation byte leaves len at 0 and fails here
    // too.
    bool ok = len > 0 && end - p >= len;
    for (int i = 1; ok && i < len; ++i) {
      if ((p[i] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms and surrogates are malformed too.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
               (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
      ok = false;
    // Skipping one byte rather than len lets decoding resume at the next valid character: a lone
    // E2 82 before "A" gives two replacements and then "A".
    if (!ok) {
      out += replacement;
      ++p;
      continue;
    }
    out += encodeOne(cp, replacement);
    p += len;
  }
}

std::string toWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  appendWindows1252(out, utf8);
  return out;
}

std::string fromWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    char32_t cp = b;
    if (b >= 0x80 && b < 0xA0) cp = kHigh[b - 0x80] ? kHigh[b - 0x80] : 0xFFFD;
    appendUtf8(out, cp);
  }
  return out;
}

}  // namespace cobranca::writers
