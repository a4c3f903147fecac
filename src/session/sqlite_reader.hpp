#pragma once
// A second connection to an embedded database, for one long query read on a
// thread of its own (a remittance's row query): SQLite takes a connection's
// lock for every cell read from it, and a connection no other thread ever
// uses is opened without one. It reads what is committed, so it is offered
// only while the session has nothing uncommitted; its query may call the
// ERP's text routines (the nosso-número rules), which are registered on it.
#include <memory>

#include "session/db.hpp"

namespace cobranca {

class SqliteReader {
 public:
  // Null when the session's rows cannot be read this way (not an embedded
  // database, one in memory, a session inside a transaction) or the
  // connection cannot be made: the session's own then serves.
  static std::unique_ptr<SqliteReader> open(Db& db);
  ~SqliteReader();
  SqliteReader(const SqliteReader&) = delete;
  SqliteReader& operator=(const SqliteReader&) = delete;

  // For eachSqliteRow; used by one thread at a time.
  void* handle() const { return handle_; }

 private:
  explicit SqliteReader(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace cobranca
