/*
 * Turns the shared command-line options into a connected session, in layers. The login is checked
 * first, then the raw connection is opened, and session() adds the schema check and the
 * after-connect steps. All of them work on the one global library object, so a connection already
 * open is reused. Failures on the way come out as CliError, with text fit for the user.
 */
#include "context.hpp"

#include <algorithm>
#include <cctype>

#include "session/erp_schema.hpp"

namespace cobranca::cli {

LoginParams Context::login() const {
  LoginParams p;
  p.serverName = db.empty() ? defaultServer() : db;
  p.userName = user;
  // At most nine digits, so 999999999 passes and still fits a 32-bit integer; "12a" is refused.
  if (!empresa.empty() && (empresa.size() > 9 || !std::all_of(empresa.begin(), empresa.end(), [](unsigned char c) {
                             return std::isdigit(c);
                           })))
    throw CliError("--empresa deve ser o código numérico da empresa, não \"" + empresa + "\".");
  p.defaultCompany = empresa.empty() ? "1" : empresa;
  return p;
}

GlobalLibrary& Context::rawSession() {
  auto& g = globalLibrary();
  if (g.connected()) return g;
  const LoginParams p = login();
  // Parsed only for the messages: describe() names the database and mask() filters the driver's
  // text. The connection itself is made from p.
  ConnectionInfo conn;
  try {
    conn = ConnectionInfo::parse(p.serverName);
    conn.password = p.password;
  } catch (const DbError& e) {
    throw CliError(e.what());
  }
  try {
    g.connectRaw(p, create);
  } catch (const MissingDatabase&) {
    throw CliError("O banco " + conn.describe() + " não existe; crie-o com 'cobranca db init'.");
  } catch (const std::exception& e) {
    throw CliError("Não foi possível conectar a " + conn.describe() + ": " + conn.mask(e.what()));
  }
  return g;
}

GlobalLibrary& Context::session() {
  auto& g = rawSession();
  const std::string where = g.db().connection().describe();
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
