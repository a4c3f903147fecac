#pragma once
// SHA-256 of a stream, worked out on a thread of its own one piece behind
// the reader. Fingerprinting a large return costs about as much as reading
// its records; on two cores the two go side by side.
//
// The worker owns a few pieces of memory. The reader asks for one, fills
// it, hands it over, and goes on reading it while it is hashed; a piece is
// given out again only once it has been hashed, so the reader waits only
// when it is three pieces ahead. Pieces are hashed in the order handed over.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "session/sha256.hpp"

namespace cobranca {

class Sha256Worker {
 public:
  explicit Sha256Worker(std::size_t pieceBytes);
  ~Sha256Worker();  // stops the thread; pieces not yet hashed are dropped
  Sha256Worker(const Sha256Worker&) = delete;
  Sha256Worker& operator=(const Sha256Worker&) = delete;

  std::size_t pieceBytes() const { return pieceBytes_; }
  // A piece to fill. The piece handed over before it stays readable until
  // the next call; this one, until two calls later.
  char* piece();
  // Hands the piece from piece() over with its first `n` bytes.
  void hash(std::size_t n);
  // Waits for every piece handed over: their digest in lowercase hex. The
  // worker starts afresh after it. Throws what hashing threw.
  std::string hex();
  // Starts afresh, waiting for the pieces already handed over.
  void reset();

 private:
  static constexpr std::size_t kPieces = 3;
  void run();
  void drain(std::unique_lock<std::mutex>& lock);

  const std::size_t pieceBytes_;
  std::unique_ptr<char[]> memory_;
  std::size_t sizes_[kPieces] = {};
  std::size_t handed_ = 0, hashed_ = 0;  // pieces handed over, and hashed, since the start
  bool stop_ = false;
  std::exception_ptr failure_;
  Sha256 sha_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
};

}  // namespace cobranca
