/*
 * Reads a file from its current offset in fixed-size pieces, a background thread working ahead
 * while the caller takes the pieces in file order. The thread fills a ring of kPieces slots;
 * next() hands out views into it or, with the wanted piece not ready and no fingerprint asked for,
 * reads one itself into an extra buffer. One mutex guards the counters that say which pieces are
 * claimed, held and taken. A returned view stays valid only until the following next().
 */
#include "readers/read_ahead.hpp"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace cobranca::readers {

// The descriptor must be seekable and stay open while reading goes on; a pipe makes lseek fail and
// the constructor throw before the thread starts.
ReadAhead::ReadAhead(int fd, std::size_t pieceBytes, bool fingerprint)
    : fd_(fd),
      pieceBytes_(pieceBytes ? pieceBytes : 1),
      fingerprint_(fingerprint),
      start_(::lseek(fd, 0, SEEK_CUR)),
      memory_(new char[pieceBytes_ * (kPieces + 1)]) {
  if (start_ < 0) throw std::system_error(errno, std::generic_category());
  thread_ = std::thread([this] { run(); });
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

std::size_t ReadAhead::readPiece(std::size_t index, char* into) const {
  const off_t at = start_ + static_cast<off_t>(index * pieceBytes_);
  std::size_t got = 0;
  // pread may return less than asked, so the loop goes on; only the end of the file leaves a piece
  // short.
  while (got < pieceBytes_) {
    const ssize_t n = ::pread(fd_, into + got, pieceBytes_ - got, at + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::system_error(errno, std::generic_category());
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

std::string_view ReadAhead::next() {
  std::unique_lock<std::mutex> lock(mutex_);
  char* own = memory_.get() + kPieces * pieceBytes_;
  for (;;) {
    const std::size_t index = taken_, slot = index % kPieces;
    if (ownHolds_ == index) {
      ++taken_;
      ownHolds_ = kNone;  // free again at the next call, when this piece is done with
      changed_.notify_all();
      return {own, ownSize_};
    }
    if (holds_[slot] == index) {
      ++taken_;  // the piece handed over before goes back to the thread
      changed_.notify_all();
      return {memory_.get() + slot * pieceBytes_, sizes_[slot]};
    }
    if (index >= end_) return {};
    // Checked after the ready pieces, so a wanted piece that was read before the failure is still
    // handed out.
    if (failure_) std::rethrow_exception(failure_);
    if (!fingerprint_ && ownHolds_ == kNone && claimed_ < end_) {
      // Rather than wait, read the next piece nobody has begun.
      const std::size_t mine = claimed_++;
      lock.unlock();
      std::size_t size = 0;
      try {
        size = readPiece(mine, own);
      } catch (...) {
        lock.lock();
        failure_ = std::current_exception();  // the thread stops too
        changed_.notify_all();
        throw;
      }
      lock.lock();
      if (size == 0) {
        if (mine < end_) end_ = mine;
      } else {
        ownHolds_ = mine;
        ownSize_ = size;
      }
      continue;
    }
    changed_.wait(lock);
  }
}

// Call it once next() has returned an empty view: the end is found only when the thread has room
// to read that far, and it pauses while the slots are full.
std::string ReadAhead::hex() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return end_ != kNone || failure_; });
  if (failure_) std::rethrow_exception(failure_);
  return fingerprint_ ? sha_.hex() : std::string();
}

void ReadAhead::run() {
  for (;;) {
    std::size_t index;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The piece handed over last is still being read: fill every other one.
      changed_.wait(lock, [&] { return stop_ || failure_ || claimed_ >= end_ || claimed_ + 1 < taken_ + kPieces; });
      if (stop_ || failure_ || claimed_ >= end_) return;
      index = claimed_++;
    }
    const std::size_t slot = index % kPieces;
    char* into = memory_.get() + slot * pieceBytes_;
    std::exception_ptr failed;
    std::size_t size = 0;
    try {
      size = readPiece(index, into);
      // Only this thread reads when fingerprinting, so the pieces come in order.
      if (size > 0 && fingerprint_) sha_.update(std::string_view(into, size));
    } catch (...) {
      failed = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (failed) {
      failure_ = failed;
    } else if (size == 0) {
      // Both threads may run past the end, so the lowest empty index wins.
      if (index < end_) end_ = index;
    } else {
      sizes_[slot] = size;
      holds_[slot] = index;
    }
    changed_.notify_all();
    if (failed || size == 0) return;
  }
}

}  // namespace cobranca::readers
