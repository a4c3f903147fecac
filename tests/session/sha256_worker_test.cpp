// The fingerprint worked out on a second thread must be the one worked out
// in line, however the bytes are cut into pieces, and start afresh where
// the inline one does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "session/sha256.hpp"
#include "session/sha256_worker.hpp"

namespace cobranca {
namespace {

std::string inlineHex(const std::string& bytes) {
  Sha256 sha;
  sha.update(bytes);
  return sha.hex();
}

// Hands `bytes` to the worker in pieces of at most its size, checking that
// the piece read just before each handover is still what was put in it.
void feed(Sha256Worker& w, const std::string& bytes) {
  const char* previous = nullptr;
  std::string previousBytes;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t n = std::min(w.pieceBytes(), bytes.size() - at);
    char* p = w.piece();
    if (previous) {
      ASSERT_EQ(std::string(previous, previousBytes.size()), previousBytes);
    }
    std::memcpy(p, bytes.data() + at, n);
    w.hash(n);
    previous = p;
    previousBytes.assign(bytes, at, n);
    at += n;
  }
}

TEST(Sha256Worker, SameDigestAsInlineForEveryPieceSize) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += "1" + std::to_string(i * 7919) + "\r\n";
  for (std::size_t piece : {1u, 7u, 64u, 1000u, 1u << 20}) {
    SCOPED_TRACE(piece);
    Sha256Worker w(piece);
    feed(w, bytes);
    EXPECT_EQ(w.hex(), inlineHex(bytes));
    // Afresh after the digest, and after a reset in the middle of a stream.
    feed(w, "abc");
    EXPECT_EQ(w.hex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    feed(w, bytes);
    w.reset();
    EXPECT_EQ(w.hex(), inlineHex(""));
  }
}

TEST(Sha256Worker, StopsWithPiecesStillToHash) {
  Sha256Worker w(4);
  for (int i = 0; i < 3; ++i) {
    std::memcpy(w.piece(), "abcd", 4);
    w.hash(4);
  }
}  // the destructor joins without hanging

}  // namespace
}  // namespace cobranca
