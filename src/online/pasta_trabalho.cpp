/*
 * Makes and removes a run's folder: the constructor turns the prefix into a mkdtemp template and
 * keeps the resulting path, which the destructor deletes.
 */
#include "online/pasta_trabalho.hpp"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace cobranca::online {

PastaTrabalho::PastaTrabalho(std::string_view prefixo) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string modelo = (base / (std::string(prefixo) + "XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(modelo.begin(), modelo.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr)
    throw std::runtime_error("Não foi possível criar a pasta de trabalho em \"" + base.string() +
                             "\": " + std::strerror(errno));
  caminho_ = buffer.data();
}

PastaTrabalho::~PastaTrabalho() {
  // With ec, a failed removal is ignored rather than thrown from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(caminho_, ec);
}

}  // namespace cobranca::online
