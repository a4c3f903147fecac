#include "session/sqlite_reader.hpp"

#include <sqlite3.h>

#include "session/erp_schema.hpp"
#include "session/sqlite_routines.hpp"

namespace cobranca {

std::unique_ptr<SqliteReader> SqliteReader::open(Db& db) {
  auto* session = static_cast<sqlite3*>(db.sqliteHandle());
  const std::string& file = db.connection().target;
  if (!session || file == ":memory:" || db.inTransaction() || !sqlite3_get_autocommit(session)) return nullptr;
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close(handle);
    return nullptr;
  }
  std::unique_ptr<SqliteReader> reader(new SqliteReader(handle));
  sqlite3_busy_timeout(handle, lockWaitSeconds() * 1000);
  // The schemas as the session attached them, the files bound as values.
  for (const auto& schema : erpSchemas()) {
    const std::string sql = "ATTACH DATABASE ?1 AS " + schema;
    const std::string attached = attachedSchemaFile(file, schema);
    sqlite3_stmt* st = nullptr;
    const bool done = sqlite3_prepare_v2(handle, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                      sqlite3_bind_text(st, 1, attached.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                      sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    if (!done) return nullptr;
  }
  addTextRoutines(handle);
  return reader;
}

SqliteReader::~SqliteReader() { sqlite3_close(static_cast<sqlite3*>(handle_)); }

}  // namespace cobranca
