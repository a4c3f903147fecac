#include "session/scrambler.hpp"

#include <random>

#include "session/settings.hpp"
#include "session/text.hpp"

namespace cobranca {
namespace {

// The scrambler works on the 16-bit codes of the characters.
class KeyStream {
 public:
  explicit KeyStream(std::u16string key) : key_(std::move(key)) {
    if (key_.empty()) throw ScramblerError("A chave de criptografia está vazia.");
    for (char16_t k : key_)
      // A key code above 255 would make a scrambled value longer than its
      // two hexadecimal digits, and the text could not be read back.
      if (k > 255) throw ScramblerError("A chave de criptografia tem caracteres fora do intervalo 0 a 255.");
  }
  unsigned next() {
    const unsigned k = key_[pos_];
    pos_ = (pos_ + 1) % key_.size();
    return k;
  }

 private:
  std::u16string key_;
  std::size_t pos_ = 0;
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

unsigned readPair(std::string_view text, std::size_t at) {
  if (at + 2 > text.size())
    throw ScramblerError("'" + std::string(text) + "' não é um texto criptografado válido.");
  const int hi = hexDigit(text[at]), lo = hexDigit(text[at + 1]);
  if (hi < 0 || lo < 0) throw ScramblerError("'" + std::string(text) + "' não é um texto criptografado válido.");
  return static_cast<unsigned>(hi * 16 + lo);
}

void writePair(std::string& out, unsigned v) {
  static const char digits[] = "0123456789ABCDEF";
  out += digits[(v >> 4) & 0xF];
  out += digits[v & 0xF];
}

unsigned randomStart() {
  static std::random_device rd;
  return std::uniform_int_distribution<unsigned>(0, 255)(rd);
}

std::string scramble(std::u16string_view text, KeyStream& key) {
  // Unscrambling recovers a code modulo 255 (and 0 comes back as 255): a
  // character outside 1..254 would come back as another one, so it is
  // refused here instead of being stored in a form that reads back wrong.
  for (char16_t c : text)
    if (c == 0 || c > 254)
      throw ScramblerError("O texto contém caracteres que não podem ser criptografados (código fora de 1 a 254).");
  unsigned previous = randomStart();
  std::string out;
  out.reserve(2 + 2 * text.size());
  writePair(out, previous);
  for (char16_t c : text) {
    const unsigned v = ((previous + c) % 255) ^ key.next();
    writePair(out, v);
    previous = v;
  }
  return out;
}

std::string unscramble(std::string_view text, KeyStream& key) {
  // At least one character: fewer than four digits cannot be read back.
  if (text.size() < 4 || text.size() % 2 != 0)
    throw ScramblerError("'" + std::string(text) + "' não é um texto criptografado válido.");
  unsigned previous = readPair(text, 0);
  std::u16string out;
  for (std::size_t at = 2; at < text.size(); at += 2) {
    const unsigned c = readPair(text, at);
    const unsigned d = c ^ key.next();
    out += static_cast<char16_t>(previous < d ? d - previous : d + 255 - previous);
    previous = c;
  }
  return utf8::fromUtf16(out);
}

}  // namespace

std::string CriptografaTexto(std::string_view mode, std::string_view text, std::string_view extraKey,
                             std::string_view scramblerKey) {
  if (mode != "E" && mode != "D") return {};
  KeyStream key(utf8::toUtf16(std::string(extraKey) + std::string(scramblerKey)));
  return mode == "E" ? scramble(utf8::toUtf16(text), key) : unscramble(text, key);
}

std::string CriptografaTexto(std::string_view mode, std::string_view text, std::string_view extraKey) {
  if (mode != "E" && mode != "D") return {};
  return CriptografaTexto(mode, text, extraKey, settings().scramblerKey());
}

}  // namespace cobranca
