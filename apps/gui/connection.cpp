#include "connection.hpp"

#include "session/db.hpp"
#include "session/erp_schema.hpp"
#include "session/global_library.hpp"

namespace cobranca::desktop {

std::optional<std::string> conectar(const Conexao& c) {
  LoginParams p;
  p.serverName = c.db.empty() ? defaultServer() : c.db;
  p.userName = c.usuario;
  p.defaultCompany = c.empresa.empty() ? "1" : c.empresa;
  auto& g = globalLibrary();
  if (g.connected()) g.disconnect();
  try {
    g.connectRaw(p);
  } catch (const std::exception& e) {
    // A connection text that is neither a path nor a URL is refused by the
    // parse itself; its message never repeats the text.
    try {
      const ConnectionInfo conn = ConnectionInfo::parse(p.serverName);
      return "Não foi possível conectar a " + conn.describe() + ": " + conn.mask(e.what());
    } catch (const std::exception&) {
      return std::string(e.what());
    }
  }
  const std::string onde = g.db().connection().describe();
  if (schemaVersion(g.db()) == 0)
    return "O banco " + onde + " não tem o esquema do ERP; execute 'cobranca db init'.";
  try {
    g.afterConnect();
  } catch (const std::exception& e) {
    return "Falha ao iniciar a sessão em " + onde + ": " + e.what();
  }
  return std::nullopt;
}

}  // namespace cobranca::desktop
