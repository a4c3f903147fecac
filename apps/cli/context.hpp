#pragma once
// Options every command shares and the way a command reaches the database.
#include <string>

#include "session/global_library.hpp"

namespace cobranca::cli {

// A failure to show as one line on stderr with a non-zero exit.
struct CliError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Context {
  std::string db;        // --db, else $COBRANCA_DB, else the default embedded database
  std::string user;      // --usuario
  std::string empresa;   // --empresa
  bool json = false;     // --json
  bool yes = false;      // --sim
  bool create = false;   // db init: the one command that may create the database

  // The login of --db, --usuario and --empresa; a company that is not a
  // number is refused.
  LoginParams login() const;
  // The session with the after-connect steps; a database without the
  // ERP schema is refused with a hint.
  GlobalLibrary& session();
  // The session without them (db init).
  GlobalLibrary& rawSession();
};

}  // namespace cobranca::cli
