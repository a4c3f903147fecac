#pragma once
// A return file as the readers see it: a sequence of lines, one byte per
// character in the banks' code page (Windows-1252), whatever the file's own
// encoding and line ends were.
//
// Banks write CR LF, LF, or (old transfer software) CR alone; each of them
// ends a line. A file written in UTF-8 (with or without a byte-order mark)
// is read as UTF-8, so that positions count characters and not bytes; any
// other file is Windows-1252. Only a regular file is opened (a FIFO or a
// device would hang the import or never end), up to a size limit, and it is
// streamed: a large return is never held whole in memory, and a line is
// kept only up to a bound, beyond which only its length is counted.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace cobranca::readers {

enum class ReturnEncoding : std::uint8_t { cp1252, utf8, utf8Bom };

// What the summary calls the encoding ("Windows-1252", "UTF-8", "UTF-8 com BOM").
std::string_view encodingName(ReturnEncoding e);

// The largest return file read: about 600 000 CNAB 400 records.
inline constexpr std::uint64_t kMaxReturnFileBytes = 256ull * 1024 * 1024;
// The longest line kept whole; a longer one keeps its length only.
inline constexpr std::size_t kMaxKeptLine = 64 * 1024;
// The file is read this much at a time.
inline constexpr std::size_t kReadPiece = 256 * 1024;
// From this size on, the file is read on a second thread (and fingerprinted,
// when the records are read) while the first one reads the lines.
inline constexpr std::uint64_t kReadAheadBytes = 2 * kReadPiece;

// Valid until the next call to next() or rewind() of its file.
struct FileLine {
  std::string_view text;    // one byte per character (Windows-1252)
  std::size_t length = 0;   // characters of the line, also beyond what `text` keeps
  long number = 0;          // 1-based
  std::size_t unmapped = 0; // UTF-8 characters without a Windows-1252 form (read as '?')
};

class ReturnFile {
 public:
  // Opens `path` for reading; throws std::runtime_error with the message the
  // user sees when it is not a regular file, cannot be opened or is too large.
  static ReturnFile open(const std::string& path, std::uint64_t maxBytes = kMaxReturnFileBytes);
  // The bytes of a file already in memory (the fuzz targets, tests).
  static ReturnFile fromBytes(std::string bytes);

  ReturnFile(ReturnFile&&) noexcept;
  ReturnFile& operator=(ReturnFile&&) noexcept;
  ~ReturnFile();

  // One pass over the whole file: counts its lines and decides its encoding.
  // Call before lines().
  void scan();
  long lineCount() const { return lineCount_; }
  ReturnEncoding encoding() const { return encoding_; }
  std::uint64_t bytes() const { return bytes_; }

  // Starts again at the first line (each pass reads the file afresh).
  void rewind();
  // The next line; false at the end of the file. Throws when the file
  // changed since scan() (a different size) or cannot be read.
  bool next(FileLine& line);
  // SHA-256 of the file's bytes as read by the last complete pass of next(),
  // in lowercase hex; empty before such a pass ends.
  const std::string& contentHash() const { return hash_; }

 private:
  struct Source;
  explicit ReturnFile(std::unique_ptr<Source> src);
  // rewind(), with or without the fingerprint of the pass.
  void restart(bool fingerprint);
  bool nextRaw(std::string_view& line, std::size_t& length);
  bool refill();

  std::unique_ptr<Source> src_;
  std::string path_;
  long lineCount_ = 0;
  long lineNo_ = 0;
  std::uint64_t bytes_ = 0, passBytes_ = 0;
  ReturnEncoding encoding_ = ReturnEncoding::cp1252;
  bool scanned_ = false;
  std::string hash_;
  // A line put together across pieces, and a line decoded from UTF-8: kept
  // between lines so that they are not allocated afresh.
  std::string raw_, decoded_;
};

}  // namespace cobranca::readers
