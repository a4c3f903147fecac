#pragma once
// The ERP's stored routines on the embedded engine: SQL functions registered
// on the SQLite connection under the ERP's own names, so that the same SQL
// text runs on both engines (PostgreSQL has them as PL/pgSQL, db/postgresql/).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/db.hpp"
#include "session/prepared_query.hpp"

namespace cobranca {

class SqliteRoutines {
 public:
  explicit SqliteRoutines(Db& db);

  using Fn = std::function<Value(SqliteRoutines&, const std::vector<Value>&)>;
  // A rule on texts alone (the nosso-número routines, run for every row of
  // a batch): its arguments reach it as they stand in the statement, a null
  // as an empty text, with no cells made for them.
  using TextFn = std::string (*)(std::span<const std::string_view> args);
  struct Routine {
    const char* name;  // lower case, as called: "orvex.pkg_orvex.get_empresa"
    int args;          // -1 = any number
    Fn fn;
    TextFn text = nullptr;  // instead of fn
  };
  // Registers routines on the connection; a routine that throws fails the
  // statement that called it with the exception's message.
  void add(const std::vector<Routine>& routines);

  Db& db() { return db_; }
  ~SqliteRoutines();

  // A routine's statement, prepared the first time and kept with the
  // connection: a routine runs once per row of the statement that calls it,
  // and parsing its SQL each time costs more than running it. The statement
  // must not call the routine that runs it (it would be re-run mid-fetch).
  PreparedQuery& prepared(std::string_view sql, std::vector<ParamDef> params);

  // What the routines' other lookups use instead of Db::query and
  // Db::scalar: the same binding (integers as integers, other numbers as
  // doubles, the rest as text) and results, on a statement kept as above,
  // per SQL text and kinds of values. A statement that its own run needs
  // again is not re-run mid-fetch: that inner call prepares anew.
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
  Db& db_;
  std::deque<Routine> registered_;  // deques: sqlite keeps pointers into them
  std::deque<Call> calls_;
  std::map<std::string, std::unique_ptr<PreparedQuery>, std::less<>> statements_;
  std::set<const PreparedQuery*> running_;
};

// Groups of routines, each defined next to the rule it serves.
std::vector<SqliteRoutines::Routine> sessionRoutines();
std::vector<SqliteRoutines::Routine> financeRoutines();
// Registers the routines on texts alone (Routine::text) on a connection of
// its own, which needs no session (session/sqlite_reader.hpp).
void addTextRoutines(void* handle);

}  // namespace cobranca
