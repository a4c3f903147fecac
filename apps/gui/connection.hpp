#pragma once
// The session of the desktop host, opened as the command line opens it.
#include <optional>
#include <string>

namespace cobranca::desktop {

struct Conexao {
  std::string db;       // --db, else $COBRANCA_DB, else the default embedded database
  std::string usuario;  // --usuario
  std::string empresa;  // --empresa (1 when empty)
};

// Connects the library-wide session and runs its after-connect steps; the
// reason in the clerk's words when it cannot.
std::optional<std::string> conectar(const Conexao& c);

}  // namespace cobranca::desktop
