/*
 * Hashes data on a background thread through a ring of kPieces buffers. The caller gets a buffer
 * from piece(), fills it and passes its length to hash(). The counters handed_ and hashed_ tell
 * both sides which slots are in use, under one mutex and condition variable.
 */
#include "session/sha256_worker.hpp"

#include <string_view>

namespace cobranca {

Sha256Worker::Sha256Worker(std::size_t pieceBytes)
    : pieceBytes_(pieceBytes ? pieceBytes : 1), memory_(new char[pieceBytes_ * kPieces]) {
  thread_ = std::thread([this] { run(); });
}

Sha256Worker::~Sha256Worker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Pieces still waiting are dropped; only one being hashed is finished.
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

char* Sha256Worker::piece() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The next piece was last handed over kPieces pieces ago.
  changed_.wait(lock, [&] { return handed_ - hashed_ < kPieces; });
  return memory_.get() + (handed_ % kPieces) * pieceBytes_;
}

void Sha256Worker::hash(std::size_t n) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The caller must have waited in piece() first: nothing here checks that the slot is free.
    sizes_[handed_ % kPieces] = n < pieceBytes_ ? n : pieceBytes_;
    ++handed_;
  }
  changed_.notify_all();
}

void Sha256Worker::drain(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [&] { return hashed_ == handed_; });
}

std::string Sha256Worker::hex() {
  std::unique_lock<std::mutex> lock(mutex_);
  drain(lock);
  if (failure_) {
    const std::exception_ptr failure = failure_;
    failure_ = nullptr;
    sha_ = Sha256();
    std::rethrow_exception(failure);
  }
  return sha_.hex();
}

void Sha256Worker::reset() {
  std::unique_lock<std::mutex> lock(mutex_);
  drain(lock);
  failure_ = nullptr;
  sha_ = Sha256();
}

void Sha256Worker::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || hashed_ < handed_; });
    if (stop_) return;
    const std::size_t slot = hashed_ % kPieces;
    const std::string_view bytes(memory_.get() + slot * pieceBytes_, sizes_[slot]);
    // Hashing runs unlocked so the caller can fill other slots. This slot and sha_ stay untouched
    // by the others until hashed_ moves on.
    lock.unlock();
    std::exception_ptr failed;
    try {
      sha_.update(bytes);
    } catch (...) {
      failed = std::current_exception();
    }
    lock.lock();
    if (failed && !failure_) failure_ = failed;
    // Counted even after a failure, or drain() would wait forever.
    ++hashed_;
    changed_.notify_all();
  }
}

}  // namespace cobranca
