#include "context.hpp"

#include "session/erp_schema.hpp"

namespace cobranca::cli {

LoginParams Context::login() const {
  LoginParams p;
  p.serverName = db.empty() ? defaultServer() : db;
  p.userName = user;
  p.defaultCompany = empresa.empty() ? "1" : empresa;
  return p;
}

GlobalLibrary& Context::rawSession() {
  auto& g = globalLibrary();
  if (g.connected()) return g;
  const LoginParams p = login();
  try {
    g.connectRaw(p);
  } catch (const std::exception& e) {
    throw CliError("Não foi possível conectar a " + ConnectionSpec::parse(p.serverName).describe() + ": " + e.what());
  }
  return g;
}

GlobalLibrary& Context::session() {
  auto& g = rawSession();
  const std::string where = g.db().spec().describe();
  if (schemaVersion(g.db()) == 0)
    throw CliError("O banco " + where + " não tem o esquema do ERP; execute 'cobranca db init'.");
  try {
    g.afterConnect();
  } catch (const std::exception& e) {
    throw CliError("Falha ao iniciar a sessão em " + where + ": " + e.what());
  }
  return g;
}

}  // namespace cobranca::cli
