#pragma once
// A working folder private to one run: created with mkdtemp under the
// system's temporary folder (readable by its owner only, a name nobody can
// guess or take first) and removed with everything in it when the run ends.
#include <filesystem>
#include <string_view>

namespace cobranca::online {

class PastaTrabalho {
 public:
  // `prefixo` starts the folder's name, e.g. "cobranca-xml-".
  explicit PastaTrabalho(std::string_view prefixo);
  ~PastaTrabalho();
  PastaTrabalho(const PastaTrabalho&) = delete;
  PastaTrabalho& operator=(const PastaTrabalho&) = delete;

  const std::filesystem::path& caminho() const { return caminho_; }

 private:
  std::filesystem::path caminho_;
};

}  // namespace cobranca::online
