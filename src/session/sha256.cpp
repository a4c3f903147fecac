/*
 * Computes SHA-256 through an OpenSSL digest context owned by a private state object. Updates feed
 * the context, and finishing it also initialises it again, so one object can serve several digests
 * in turn.
 */
#include "session/sha256.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace cobranca {

struct Sha256::State {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  State() {
    // The destructor does not run when a constructor throws, so the context is freed here.
    if (!ctx || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1) {
      EVP_MD_CTX_free(ctx);
      throw std::runtime_error("SHA-256 indisponível na biblioteca de criptografia do sistema.");
    }
  }
  ~State() { EVP_MD_CTX_free(ctx); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}
Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::update(std::string_view bytes) {
  if (!state_) state_ = std::make_unique<State>();  // a moved-from digest starts afresh
  if (bytes.empty()) return;
  if (EVP_DigestUpdate(state_->ctx, bytes.data(), bytes.size()) != 1)
    throw std::runtime_error("SHA-256: falha ao processar os dados.");
}

std::string Sha256::hex() {
  // A moved-from object has no state; it gives the digest of empty input.
  if (!state_) state_ = std::make_unique<State>();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(state_->ctx, digest, &size) != 1 || EVP_DigestInit_ex(state_->ctx, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256: falha ao terminar o cálculo.");
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: the byte 0x3f becomes "3f".
    out += digits[digest[i] >> 4];
    out += digits[digest[i] & 0xF];
  }
  return out;
}

}  // namespace cobranca
