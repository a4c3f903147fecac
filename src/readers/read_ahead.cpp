#include "readers/read_ahead.hpp"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace cobranca::readers {

ReadAhead::ReadAhead(int fd, std::size_t pieceBytes, bool fingerprint)
    : fd_(fd), pieceBytes_(pieceBytes ? pieceBytes : 1), fingerprint_(fingerprint),
      memory_(new char[pieceBytes_ * kPieces]) {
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

std::string_view ReadAhead::next() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return filled_ > taken_ || ended_; });
  if (filled_ == taken_) {
    if (failure_) std::rethrow_exception(failure_);
    return {};
  }
  const std::size_t slot = taken_ % kPieces;
  ++taken_;  // the piece handed over before goes back to the thread
  changed_.notify_all();
  return {memory_.get() + slot * pieceBytes_, sizes_[slot]};
}

std::string ReadAhead::hex() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return ended_; });
  if (failure_) std::rethrow_exception(failure_);
  return fingerprint_ ? sha_.hex() : std::string();
}

void ReadAhead::run() {
  for (;;) {
    std::size_t slot;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The piece handed over last is still being read: fill every other one.
      changed_.wait(lock, [&] { return stop_ || filled_ + 1 < taken_ + kPieces; });
      if (stop_) return;
      slot = filled_ % kPieces;
    }
    char* into = memory_.get() + slot * pieceBytes_;
    ssize_t n;
    do n = ::read(fd_, into, pieceBytes_);
    while (n < 0 && errno == EINTR);
    std::exception_ptr failed;
    if (n < 0) {
      failed = std::make_exception_ptr(std::system_error(errno, std::generic_category()));
    } else if (n > 0 && fingerprint_) {
      try {
        sha_.update(std::string_view(into, static_cast<std::size_t>(n)));
      } catch (...) {
        failed = std::current_exception();
      }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (failed || n == 0) {
      failure_ = failed;
      ended_ = true;
      changed_.notify_all();
      return;
    }
    sizes_[slot] = static_cast<std::size_t>(n);
    ++filled_;
    changed_.notify_all();
  }
}

}  // namespace cobranca::readers
