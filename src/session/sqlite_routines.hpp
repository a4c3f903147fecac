#pragma once
// The ERP's stored routines on the embedded engine: SQL functions registered
// on the SQLite connection under the ERP's own names, so that the same SQL
// text runs on both engines (PostgreSQL has them as PL/pgSQL, db/postgresql/).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "session/db.hpp"

namespace cobranca {

class SqliteRoutines {
 public:
  explicit SqliteRoutines(Db& db);

  using Fn = std::function<Value(SqliteRoutines&, const std::vector<Value>&)>;
  struct Routine {
    const char* name;  // lower case, as called: "orvex.pkg_orvex.get_empresa"
    int args;          // -1 = any number
    Fn fn;
  };
  // Registers routines on the connection; a routine that throws fails the
  // statement that called it with the exception's message.
  void add(const std::vector<Routine>& routines);

  Db& db() { return db_; }

  // What the routines' own lookups use instead of Db::query and Db::scalar:
  // the same binding and results, on a statement prepared once per SQL text
  // (and kinds of values) for this connection. A remittance row set calls
  // several routines per row, and preparing their statements anew every
  // time cost more than running them.
  Dataset query(std::string_view sql, const Params& params = {});
  Value scalar(std::string_view sql, const Params& params = {});

  // Session state the PostgreSQL side keeps in the server session.
  double empresa = 0;
  std::string user;
  bool replicationMode = false;

  struct Call {
    SqliteRoutines* self;
    const Routine* routine;
  };

 private:
  struct Statement;
  Db& db_;
  std::deque<Routine> registered_;  // deques: sqlite keeps pointers into them
  std::deque<Call> calls_;
  std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;

 public:
  ~SqliteRoutines();
};

// Groups of routines, each defined next to the rule it serves.
std::vector<SqliteRoutines::Routine> sessionRoutines();
std::vector<SqliteRoutines::Routine> financeRoutines();

}  // namespace cobranca
