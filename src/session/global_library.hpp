#pragma once
// The session: the one database connection with its after-connect steps,
// and the database routines every screen, writer and reader shares.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "session/db.hpp"

namespace cobranca {

// The login text a host hands over: NAME=VALUE lines separated by CR, LF or
// CR LF; names matched without regard to case; a missing name is empty.
struct LoginParams {
  std::string serverName;
  std::string userName;
  std::string password;
  std::string defaultCompany;

  static LoginParams parse(std::string_view text);
};

// A value for the IN-list table, with the types the ERP's routine accepts.
struct Currency {
  double value;
};
using ClauseValue = std::variant<std::monostate, bool, std::int16_t, std::int32_t, std::uint8_t, std::int64_t, float,
                                 double, Currency, DateTime, std::string>;

class GlobalLibrary {
 public:
  GlobalLibrary() = default;

  // Opens the connection for the login and runs the after-connect steps; on
  // failure the session stays closed and the error propagates.
  void connect(const LoginParams& login);
  // Opens without the after-connect steps (schema set-up, which must work on
  // an empty database). Only the set-up passes `create`: a missing embedded
  // database is otherwise refused (MissingDatabase).
  void connectRaw(const LoginParams& login, bool create = false);
  void disconnect();
  bool connected() const { return db_ != nullptr; }
  Db& db();

  // DBXConnectionAfterConnect: role, session formats, default company.
  void afterConnect();
  void setEmpresa(double codigoEmpresa);
  const std::string& defaultCompany() const { return defaultCompany_; }

  // Database routines
  std::optional<std::vector<std::uint8_t>> logotipoEmpresa();
  std::string usuarioBanco();
  std::optional<std::string> buscaCampo(std::string_view table, std::string_view column, std::string_view keyColumn,
                                        const Value& key, std::string_view condition = {});
  int empresaAtual();
  double proximoSequencial(std::string_view name);
  DateTime dataHoraServidor();
  void limpaClausulaIn(int key);
  void insereClausulaIn(int key, const ClauseValue& value);
  bool existeHomologacao(double especie, double conta);

 private:
  std::unique_ptr<Db> db_;
  std::string defaultCompany_;
};

// The library-wide session (Global_Library).
GlobalLibrary& globalLibrary();

}  // namespace cobranca
