#pragma once
// A ZIP archive written from files: each entry stored under the name given,
// with the file's bytes as they are. An archive without entries is still
// written (the 22-byte empty archive), so that an e-mail about a batch
// without invoices carries a valid, empty attachment.
#include <cstdint>
#include <filesystem>
#include <string>

struct zip;

namespace cobranca::online {

class ArquivoZip {
 public:
  // Creates the archive, replacing any earlier file of that name.
  explicit ArquivoZip(std::filesystem::path caminho);
  ~ArquivoZip();
  ArquivoZip(const ArquivoZip&) = delete;
  ArquivoZip& operator=(const ArquivoZip&) = delete;

  // Adds the file under `nomeEntrada`; its bytes are read when the archive
  // is closed.
  void adicionar(const std::string& nomeEntrada, const std::filesystem::path& arquivo);
  // Writes the archive; throws with the reason when it cannot.
  void fechar();
  std::int64_t entradas() const { return entradas_; }

  // The number of entries of a written archive (throws when it is no ZIP).
  static std::int64_t contarEntradas(const std::filesystem::path& caminho);

 private:
  std::filesystem::path caminho_;
  ::zip* za_ = nullptr;
  std::int64_t entradas_ = 0;
};

}  // namespace cobranca::online
