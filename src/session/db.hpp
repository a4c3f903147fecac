#pragma once
// The one database connection of a session, over SOCI. SQLite is the
// embedded default (one file per ERP schema, attached under the schema's
// name so that orvex_fin.remessa reads the same on both engines);
// PostgreSQL is the server for shared use.
//
// SQL is written once for both engines: the ERP routines are functions named
// as the ERP names them, quoted ("orvex_fin.pkg_remessa.numero_titulo_itau"),
// sequences are read with nextval('orvex_fin.sq_remessa'), the clock with
// sysdate(). Values always travel as bound :name parameters.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "session/dataset.hpp"
#include "session/value.hpp"

namespace soci {
class session;
}

namespace cobranca {

enum class Engine { sqlite, postgresql };

struct Param {
  std::string name;
  Value value;
};
using Params = std::vector<Param>;

// A database failure, with the engine's own message.
class DbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An embedded database whose file is not there: only the set-up creates one,
// so that a mistyped path never becomes a new empty database.
class MissingDatabase : public DbError {
 public:
  using DbError::DbError;
};

struct ConnectionInfo {
  Engine engine = Engine::sqlite;
  std::string target;  // SQLite main file path, or the PostgreSQL URL
  std::string user;
  std::string password;
  // SQLite: create the database when its file is missing (the set-up only).
  bool create = false;

  // "sqlite:PATH", a plain path, or a postgresql:// URL ("" = default place).
  // Anything else (a NAME=VALUE connection string, another scheme) is
  // refused with a DbError that does not repeat the text, as it may hold a
  // password.
  static ConnectionInfo parse(std::string_view server);
  // What may be shown to a person: never the password.
  std::string describe() const;
  // `text` with every password this connection carries replaced by "***",
  // in whatever form it appears (as typed, percent-decoded or encoded).
  std::string mask(std::string_view text) const;
};

// The files an embedded database attaches, one per ERP schema, beside the
// main file and named from its whole file name: "cobranca.db" keeps
// "cobranca.orvex_fin.db", any other name gets "NAME-orvex_fin.db" (so that
// "erp.2024" and "erp.2025" never share one).
std::string attachedSchemaFile(const std::string& mainFile, const std::string& schema);

// The user's data folder of this program: $XDG_DATA_HOME/cobranca, else
// ~/.local/share/cobranca.
std::string userDataFolder();
// The default embedded database: $COBRANCA_DB, else cobranca.db in the
// user's data folder.
std::string defaultServer();

// How long a session waits for a lock another session holds (a busy SQLite
// database, a batch being generated) before it reports it: the setting
// lock_wait_seconds ($COBRANCA_LOCK_WAIT), 10 seconds when unset.
int lockWaitSeconds();

class SqliteRoutines;  // the ERP routines registered on a SQLite connection

class Db {
 public:
  explicit Db(const ConnectionInfo& conn);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  Engine engine() const { return conn_.engine; }
  const ConnectionInfo& connection() const { return conn_; }
  soci::session& session() { return *sql_; }

  // On SQLite, query() and each() read cells straight from the engine
  // (session/sqlite_rows.hpp), typed by their declared types as the access
  // layer types them.
  Dataset query(std::string_view sql, const Params& params = {});
  long long exec(std::string_view sql, const Params& params = {});
  // First column of the first row, or null when there is no row.
  Value scalar(std::string_view sql, const Params& params = {});
  // Runs a query and hands each row to `onRow` as it is fetched, with the
  // column names in upper case (as a Dataset keeps them); no row is kept.
  // For results too large to hold twice, such as the rows a remittance of a
  // hundred thousand titles is built from. `onRow` may run other statements
  // on this connection.
  using RowHandler = std::function<void(const std::vector<std::string>& names, const std::vector<Value>& row)>;
  void each(std::string_view sql, const Params& params, const RowHandler& onRow);
  // Runs a script of ';'-separated statements (schema files).
  void script(std::string_view sql);

  void begin();
  void commit();
  void rollback();
  bool inTransaction() const { return txDepth_ > 0; }

  // The SQLite handle, for the routines registered on it (null on PostgreSQL).
  void* sqliteHandle();
  // Working company as session state on SQLite (PostgreSQL keeps it in the session).
  SqliteRoutines* sqliteRoutines() { return routines_.get(); }

 private:
  void open();

  ConnectionInfo conn_;
  std::unique_ptr<soci::session> sql_;
  std::unique_ptr<SqliteRoutines> routines_;
  int txDepth_ = 0;
};

// Commits on commit(), rolls back when it leaves scope otherwise.
class Transaction {
 public:
  explicit Transaction(Db& db) : db_(db) { db_.begin(); }
  ~Transaction() {
    if (!done_) {
      try {
        db_.rollback();
      } catch (...) {
      }
    }
  }
  void commit() {
    db_.commit();
    done_ = true;
  }

 private:
  Db& db_;
  bool done_ = false;
};

}  // namespace cobranca
