#pragma once
// A file read, and fingerprinted with SHA-256, on a thread of its own a few
// pieces ahead of the one who reads it. Copying a large return out of the
// system's cache and hashing it cost about as much as reading its records;
// on two cores the records are read while the next pieces arrive.
//
// The thread owns a few pieces of memory. It fills one, hashes it and hands
// it over; a piece is filled again only once the reader has asked for the
// one after it, so the piece handed over last stays the reader's until it
// asks for the next.
//
// Without a fingerprint (the pass that only counts lines), a reader that
// would wait reads the next piece nobody has begun into a piece of its own,
// and hands it over in its turn. Counting lines is quicker than copying
// them, so both cores copy.
#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "session/sha256.hpp"

namespace cobranca::readers {

class ReadAhead {
 public:
  // Reads `fd` from where it stands to its end, `pieceBytes` at a time,
  // fingerprinting what it reads unless told not to. The descriptor stays
  // the caller's, and must not be read or moved meanwhile.
  ReadAhead(int fd, std::size_t pieceBytes, bool fingerprint = true);
  ~ReadAhead();  // stops the thread
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next piece of the file, empty at its end. Throws the error of a
  // read that failed (errno's text).
  std::string_view next();
  // The SHA-256 of every byte handed over, in lowercase hex, once next()
  // has come to the end (empty when not fingerprinting).
  std::string hex();

 private:
  static constexpr std::size_t kPieces = 4;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  void run();
  // Piece `index` of the file into `into`: its size, 0 past the end.
  std::size_t readPiece(std::size_t index, char* into) const;

  const int fd_;
  const std::size_t pieceBytes_;
  const bool fingerprint_;
  const off_t start_;
  std::unique_ptr<char[]> memory_;  // the thread's pieces, then the reader's own
  std::size_t sizes_[kPieces] = {};
  std::size_t holds_[kPieces] = {kNone, kNone, kNone, kNone};  // which piece each one holds, once read
  std::size_t claimed_ = 0, taken_ = 0;  // pieces begun (by either), and handed over
  std::size_t ownHolds_ = kNone, ownSize_ = 0;  // the piece the reader read itself
  std::size_t end_ = kNone;              // the first piece past the end
  bool stop_ = false;
  std::exception_ptr failure_;
  Sha256 sha_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
};

}  // namespace cobranca::readers
