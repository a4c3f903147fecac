#include "readers/return_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "readers/read_ahead.hpp"
#include "session/sha256.hpp"

namespace cobranca::readers {
namespace {

std::runtime_error fileError(const std::string& path, const std::string& what) {
  return std::runtime_error("O arquivo de retorno \"" + path + "\" " + what);
}

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "é uma pasta";
  if (S_ISFIFO(mode)) return "é um pipe (FIFO)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "é um dispositivo";
  if (S_ISSOCK(mode)) return "é um socket";
  return "não é um arquivo comum";
}

// The Windows-1252 byte of a Unicode character, or 0 when it has none.
unsigned char toCp1252(char32_t cp) {
  static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (unsigned i = 0; i < 32; ++i)
    if (high[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return 0;
}

// One UTF-8 sequence from s[i]; false when it is not well formed (overlong
// forms, surrogates and values beyond U+10FFFF included).
bool utf8At(std::string_view s, std::size_t& i, char32_t& cp) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  int n;
  if (c < 0x80) {
    cp = c;
    ++i;
    return true;
  }
  if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07;
  else return false;
  if (i + static_cast<std::size_t>(n) >= s.size()) return false;
  for (int k = 1; k <= n; ++k) {
    const unsigned char t = b(i + static_cast<std::size_t>(k));
    if ((t & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (t & 0x3F);
  }
  if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return false;
  i += static_cast<std::size_t>(n) + 1;
  return true;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Where the first CR or LF of `n` bytes is (n when there is none), found a
// run at a time rather than a byte at a time.
std::size_t lineEndIn(const char* begin, std::size_t n) {
  const void* lf = std::memchr(begin, '\n', n);
  const std::size_t upToLf = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : n;
  const void* cr = std::memchr(begin, '\r', upToLf);
  return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - begin) : upToLf;
}

// Most return files are plain ASCII: 64 bytes at a time tell so.
bool isAscii(std::string_view s) {
  std::size_t i = 0;
  std::uint64_t high = 0;
#if defined(__SSE2__)
  __m128i any = _mm_setzero_si128();
  for (; i + 64 <= s.size(); i += 64) {
    const auto* p = reinterpret_cast<const __m128i*>(s.data() + i);
    any = _mm_or_si128(any, _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                                         _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3))));
  }
  if (_mm_movemask_epi8(any) != 0) return false;
#endif
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    high |= w;
  }
  for (; i < s.size(); ++i) high |= static_cast<unsigned char>(s[i]);
  return (high & 0x8080808080808080ull) == 0;
}

}  // namespace

std::string_view encodingName(ReturnEncoding e) {
  switch (e) {
    case ReturnEncoding::utf8:
      return "UTF-8";
    case ReturnEncoding::utf8Bom:
      return "UTF-8 com BOM";
    case ReturnEncoding::cp1252:
      break;
  }
  return "Windows-1252";
}

struct ReturnFile::Source {
  int fd = -1;                 // a file, or
  std::string memory;          // bytes in memory
  std::size_t memoryAt = 0;
  std::uint64_t maxBytes = kMaxReturnFileBytes;
  std::uint64_t openedBytes = 0;  // the file's size when it was opened
  std::unique_ptr<char[]> own{new char[kReadPiece]};
  const char* data = nullptr;  // the piece being read: in `own`, in `ahead`'s, or in `memory`
  std::size_t at = 0, size = 0;
  bool hashing = true;         // the counting pass needs no fingerprint
  bool asciiPiece = false;     // the counting pass: the piece read holds no byte above 0x7F
  Sha256 sha;
  std::unique_ptr<ReadAhead> ahead;  // reads and hashes a large file beside the records

  ~Source() {
    if (fd >= 0) ::close(fd);
  }
};

ReturnFile::ReturnFile(std::unique_ptr<Source> src) : src_(std::move(src)) {}
ReturnFile::ReturnFile(ReturnFile&&) noexcept = default;
ReturnFile& ReturnFile::operator=(ReturnFile&&) noexcept = default;
ReturnFile::~ReturnFile() = default;

ReturnFile ReturnFile::open(const std::string& path, std::uint64_t maxBytes) {
  // Look before opening: opening a FIFO for reading waits for a writer.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    throw fileError(path, std::string("não pôde ser aberto: ") + std::strerror(errno) + ".");
  if (!S_ISREG(st.st_mode)) throw fileError(path, kindOf(st.st_mode) + ", não um arquivo: não foi lido.");
  auto src = std::make_unique<Source>();
  src->fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (src->fd < 0) throw fileError(path, std::string("não pôde ser aberto: ") + std::strerror(errno) + ".");
  // What was opened may not be what was looked at.
  if (::fstat(src->fd, &st) != 0 || !S_ISREG(st.st_mode))
    throw fileError(path, kindOf(st.st_mode) + ", não um arquivo: não foi lido.");
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
    throw fileError(path, "tem " + std::to_string(st.st_size) + " bytes, mais que o limite de " +
                              std::to_string(maxBytes) + " bytes de um arquivo de retorno: não foi lido.");
  src->maxBytes = maxBytes;
  src->openedBytes = static_cast<std::uint64_t>(st.st_size);
  ReturnFile f(std::move(src));
  f.path_ = path;
  return f;
}

ReturnFile ReturnFile::fromBytes(std::string bytes) {
  auto src = std::make_unique<Source>();
  src->memory = std::move(bytes);
  ReturnFile f(std::move(src));
  f.path_ = "(memória)";
  return f;
}

void ReturnFile::rewind() { restart(true); }

void ReturnFile::restart(bool fingerprint) {
  Source& s = *src_;
  s.ahead.reset();  // its thread reads the descriptor
  if (s.fd >= 0 && ::lseek(s.fd, 0, SEEK_SET) < 0)
    throw fileError(path_, std::string("não pôde ser relido: ") + std::strerror(errno) + ".");
  s.memoryAt = 0;
  s.at = s.size = 0;
  s.sha = Sha256();
  s.hashing = fingerprint;
  // The counting pass too: copying the file out of the system's cache is
  // then the second core's work.
  const std::uint64_t size = scanned_ ? bytes_ : s.openedBytes;
  if (s.fd >= 0 && size >= kReadAheadBytes && std::thread::hardware_concurrency() > 1)
    s.ahead = std::make_unique<ReadAhead>(s.fd, kReadPiece, fingerprint);
  lineNo_ = 0;
  passBytes_ = 0;
}

// Reads the next piece of the file into the buffer; false at the end.
bool ReturnFile::refill() {
  Source& s = *src_;
  std::size_t got = 0;
  if (s.ahead) {
    std::string_view piece;
    try {
      piece = s.ahead->next();
    } catch (const std::system_error& e) {
      throw fileError(path_, "não pôde ser lido: " + e.code().message() + ".");
    }
    s.data = piece.data();
    got = piece.size();
  } else if (s.fd >= 0) {
    s.data = s.own.get();
    ssize_t n;
    do n = ::read(s.fd, s.own.get(), kReadPiece);
    while (n < 0 && errno == EINTR);
    if (n < 0) throw fileError(path_, std::string("não pôde ser lido: ") + std::strerror(errno) + ".");
    got = static_cast<std::size_t>(n);
  } else {
    // Bytes in memory are read where they lie.
    got = std::min(kReadPiece, s.memory.size() - s.memoryAt);
    s.data = s.memory.data() + s.memoryAt;
    s.memoryAt += got;
  }
  s.at = s.size = 0;
  if (got == 0) return false;
  passBytes_ += got;
  // A file that grows while it is read (or says it has no size) stops at the limit too.
  if (s.fd >= 0 && passBytes_ > s.maxBytes)
    throw fileError(path_, "passa do limite de " + std::to_string(s.maxBytes) +
                               " bytes de um arquivo de retorno: não foi lido.");
  if (s.hashing && !s.ahead) s.sha.update(std::string_view(s.data, got));
  if (!s.hashing) s.asciiPiece = isAscii(std::string_view(s.data, got));
  s.size = got;
  return true;
}

// The bytes of the next line without its end (CR LF, LF or CR); false at
// the end of the file. A line that lies whole in the piece read is handed
// over where it lies, without a copy; one that goes on into the next piece
// (or whose CR is the piece's last byte, with a LF perhaps to come) is put
// together in raw_. Either way it stays valid until the next call.
bool ReturnFile::nextRaw(std::string_view& line, std::size_t& length) {
  Source& s = *src_;
  length = 0;
  if (s.at == s.size && !refill()) return false;
  constexpr std::size_t kKept = kMaxKeptLine * 4;  // room for UTF-8 sequences
  {
    const char* begin = s.data + s.at;
    const std::size_t left = s.size - s.at;
    const std::size_t n = lineEndIn(begin, left);
    if (n < left && (begin[n] == '\n' || n + 1 < left)) {
      length = n;
      line = std::string_view(begin, std::min(n, kKept));
      s.at += n + 1;
      if (begin[n] == '\r' && begin[n + 1] == '\n') ++s.at;
      return true;
    }
  }
  std::string& raw = raw_;
  raw.clear();
  do {
    const char* begin = s.data + s.at;
    const std::size_t left = s.size - s.at;
    const std::size_t n = lineEndIn(begin, left);
    length += n;
    if (raw.size() < kKept) raw.append(begin, std::min(n, kKept - raw.size()));
    s.at += n;
    if (n == left) continue;  // the line goes on in the next piece
    const char end = s.data[s.at++];
    if (end == '\r' && (s.at < s.size || refill()) && s.data[s.at] == '\n') ++s.at;
    break;
  } while (refill());
  line = raw;
  return true;
}

void ReturnFile::scan() {
  restart(false);
  std::string_view raw;
  std::size_t length = 0;
  bool valid = true, multibyte = false, bom = false;
  long count = 0;
  while (nextRaw(raw, length)) {
    std::string_view s = raw;
    if (count == 0 && s.substr(0, kBom.size()) == kBom) {
      bom = true;
      s.remove_prefix(kBom.size());
    }
    ++count;
    if (length > raw.size()) valid = false;  // a line too long to keep is no text anyway
    // A line of an ASCII piece needs no look of its own; one put together
    // across pieces (in raw_) does.
    const bool putTogether = raw.data() == raw_.data();
    if (!valid || (!putTogether && src_->asciiPiece) || isAscii(s)) continue;
    for (std::size_t i = 0; i < s.size();) {
      const bool wide = static_cast<unsigned char>(s[i]) >= 0x80;
      char32_t cp;
      if (!utf8At(s, i, cp)) {
        valid = false;
        break;
      }
      multibyte = multibyte || wide;
    }
  }
  lineCount_ = count;
  bytes_ = passBytes_;
  encoding_ = bom && valid ? ReturnEncoding::utf8Bom : valid && multibyte ? ReturnEncoding::utf8 : ReturnEncoding::cp1252;
  scanned_ = true;
  rewind();
}

bool ReturnFile::next(FileLine& line) {
  if (!scanned_) scan();
  std::string_view raw;
  std::size_t length = 0;
  if (!nextRaw(raw, length)) {
    hash_ = src_->ahead ? src_->ahead->hex() : src_->sha.hex();
    if (passBytes_ != bytes_ || lineNo_ != lineCount_)
      throw fileError(path_, "mudou enquanto era lido (" + std::to_string(bytes_) + " bytes antes, " +
                                 std::to_string(passBytes_) + " depois): leia-o de novo quando estiver completo.");
    return false;
  }
  line.number = ++lineNo_;
  line.unmapped = 0;
  std::string_view s = raw;
  if (encoding_ == ReturnEncoding::cp1252) {
    line.length = length;
    line.text = s.substr(0, kMaxKeptLine);
    return true;
  }
  if (line.number == 1 && encoding_ == ReturnEncoding::utf8Bom) s.remove_prefix(std::min(s.size(), kBom.size()));
  std::string& text = decoded_;
  text.clear();
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    if (!utf8At(s, i, cp)) {  // cannot happen after scan(); read the byte as it is
      cp = static_cast<unsigned char>(s[i++]);
    }
    ++chars;
    if (text.size() >= kMaxKeptLine) continue;
    const unsigned char b = toCp1252(cp);
    if (b == 0 && cp != 0) {
      text += '?';
      ++line.unmapped;
    } else {
      text += static_cast<char>(b);
    }
  }
  line.text = text;
  // Bytes beyond what was kept count as characters of one byte each.
  line.length = chars + (length - raw.size());
  return true;
}

}  // namespace cobranca::readers
