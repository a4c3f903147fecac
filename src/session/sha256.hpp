#pragma once
// SHA-256, fed in pieces: the fingerprint of a file's contents (a return
// file stored once is known again by it).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cobranca {

class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  // The digest as 64 lowercase hex digits; the object starts afresh after it.
  std::string hex();

 private:
  void block(const unsigned char* p);
  std::array<std::uint32_t, 8> h_;
  std::array<unsigned char, 64> buf_{};
  std::size_t used_ = 0;
  std::uint64_t total_ = 0;
};

}  // namespace cobranca
