#pragma once
// SHA-256, fed in pieces: the fingerprint of a file's contents (a return
// file stored once is known again by it). The system's crypto library does
// the work: it uses the processor's SHA instructions where there are some,
// and every byte of every return is fingerprinted on import.
#include <memory>
#include <string>
#include <string_view>

namespace cobranca {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(Sha256&&) noexcept;
  Sha256& operator=(Sha256&&) noexcept;

  void update(std::string_view bytes);
  // The digest as 64 lowercase hex digits; the object starts afresh after it.
  std::string hex();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace cobranca
