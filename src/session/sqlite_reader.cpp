#include "session/sqlite_reader.hpp"

#include <sqlite3.h>

#include "session/erp_schema.hpp"
#include "session/sqlite_routines.hpp"

namespace cobranca {

std::unique_ptr<SqliteReader> SqliteReader::open(Db& db) {
  auto* session = static_cast<sqlite3*>(db.sqliteHandle());
  if (!session || db.inTransaction() || !sqlite3_get_autocommit(session)) return nullptr;
  // The very files the session has open, by the full names the engine keeps
  // for them (empty for a database in memory).
  const char* file = sqlite3_db_filename(session, "main");
  if (!file || !*file) return nullptr;
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(file, &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close(handle);
    return nullptr;
  }
  std::unique_ptr<SqliteReader> reader(new SqliteReader(handle));
  sqlite3_busy_timeout(handle, lockWaitSeconds() * 1000);
  // The schemas as the session attached them, the files bound as values.
  for (const auto& schema : erpSchemas()) {
    const char* attached = sqlite3_db_filename(session, schema.c_str());
    if (!attached || !*attached) return nullptr;
    const std::string sql = "ATTACH DATABASE ?1 AS " + schema;
    sqlite3_stmt* st = nullptr;
    const bool done = sqlite3_prepare_v2(handle, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                      sqlite3_bind_text(st, 1, attached, -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                      sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    if (!done) return nullptr;
  }
  try {
    addTextRoutines(handle);
  } catch (const DbError&) {
    return nullptr;  // the session's own connection serves instead
  }
  return reader;
}

SqliteReader::~SqliteReader() { sqlite3_close(static_cast<sqlite3*>(handle_)); }

}  // namespace cobranca
