#pragma once
// The ERP schema this library works on: versioned DDL per engine (db/),
// embedded in the library, applied in order and recorded in
// orvex.schema_version, plus the demo business of db/demo/.
#include <string>
#include <vector>

#include "session/db.hpp"

namespace cobranca {

const std::vector<std::string>& erpSchemas();

struct Migration {
  int version;
  std::string name;
  std::string_view sql;
};

// The engine's migrations in version order.
std::vector<Migration> migrations(Engine engine);
int latestSchemaVersion(Engine engine);
// 0 when the database holds no schema of ours yet.
int schemaVersion(Db& db);
// Applies every migration newer than the database's version, each in its
// own transaction; returns how many ran.
int upgradeSchema(Db& db);
// Fills the demo business (refuses when it is there already). Its accounts
// keep their remittance files under `folder` (created by the caller, from
// the list returned: the folders the demo's accounts and parameters name).
std::vector<std::string> loadDemo(Db& db, const std::string& folder);
bool hasDemo(Db& db);

}  // namespace cobranca
