/*
 * Turns the embedded SQL files into numbered migrations, brings a database up to the newest one
 * and loads the demo data. The files of a folder are picked by path prefix and sorted by the
 * number that starts their name. upgradeSchema() runs those above the version recorded in the
 * database, and loadDemo() needs the resulting tables to be there.
 */
#include "session/erp_schema.hpp"

#include <algorithm>
#include <charconv>

namespace cobranca_embedded {
const std::vector<std::pair<std::string_view, std::string_view>>& embedded_files();
}

namespace cobranca {
namespace {

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// What the demo's script writes where the machine's demo folder goes.
constexpr std::string_view kDemoFolderMark = "{PASTA_DEMO}";

// "db/sqlite/003_retorno.sql" -> 3, "retorno"
std::vector<Migration> filesUnder(std::string_view folder) {
  std::vector<Migration> out;
  for (const auto& [path, sql] : cobranca_embedded::embedded_files()) {
    if (!startsWith(path, folder)) continue;
    std::string_view file = path.substr(folder.size());
    int version = 0;
    auto r = std::from_chars(file.data(), file.data() + file.size(), version);
    // Files without a positive leading number are passed over. For "003_retorno.sql" the parse
    // stops at '_', which is then dropped along with the four characters of ".sql".
    if (r.ec != std::errc() || version <= 0) continue;
    std::string_view name = file.substr(static_cast<std::size_t>(r.ptr - file.data()));
    if (!name.empty() && name.front() == '_') name.remove_prefix(1);
    if (name.size() > 4) name.remove_suffix(4);
    out.push_back({version, std::string(name), sql});
  }
  // std::sort does not keep the order of equal elements, so a version number must be unique within
  // its folder for the order to be settled.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.version < b.version; });
  return out;
}

}  // namespace

// Db::open() attaches one file per name and puts the name into the SQL as text, so each must be a
// plain identifier.
const std::vector<std::string>& erpSchemas() {
  static const std::vector<std::string> names = {"orvex",     "orvex_fin", "orvex_fis", "orvex_mat",
                                                 "orvex_nfe", "orvex_ven", "orvex_rh"};
  return names;
}

std::vector<Migration> migrations(Engine engine) {
  return filesUnder(engine == Engine::sqlite ? "db/sqlite/" : "db/postgresql/");
}

int latestSchemaVersion(Engine engine) {
  auto m = migrations(engine);
  return m.empty() ? 0 : m.back().version;
}

// The table is looked up in the catalogue first, because reading it before the first migration has
// made it would be an error.
int schemaVersion(Db& db) {
  const char* probe = db.engine() == Engine::sqlite
                          ? "SELECT count(*) FROM orvex.sqlite_master WHERE type = 'table' AND name = 'schema_version'"
                          : "SELECT count(*) FROM information_schema.tables WHERE table_schema = 'orvex' "
                            "AND table_name = 'schema_version'";
  if (db.scalar(probe).asInt() == 0) return 0;
  return static_cast<int>(db.scalar("SELECT max(versao) FROM orvex.schema_version").asInt());
}

int upgradeSchema(Db& db) {
  const int current = schemaVersion(db);
  int applied = 0;
  for (const auto& m : migrations(db.engine())) {
    if (m.version <= current) continue;
    // The script and its version row share one transaction, so a failure records nothing and a new
    // run resumes at the same migration. From version 2 with files 1 to 4, it runs 3 and 4 and
    // returns 2. The first migration must itself create orvex.schema_version, as the INSERT
    // follows at once.
    Transaction tx(db);
    db.script(m.sql);
    db.exec("INSERT INTO orvex.schema_version (versao, nome, aplicada_em) VALUES (:v, :n, sysdate())",
            {{"v", m.version}, {"n", m.name}});
    tx.commit();
    ++applied;
  }
  return applied;
}

// Any company row counts, demo or not, so loadDemo() also refuses a database already in real use.
bool hasDemo(Db& db) { return db.scalar("SELECT count(*) FROM orvex_fis.empresa").asInt() > 0; }

std::vector<std::string> loadDemo(Db& db, const std::string& folder) {
  if (hasDemo(db)) throw DbError("O banco de dados já possui empresas cadastradas; os dados de demonstração não foram carregados.");
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  Transaction tx(db);
  for (const auto& m : filesUnder("db/demo/")) db.script(m.sql);
  // The folders travel as bound values: a path is never part of the SQL.
  const Params placeholder{
      {"marca", std::string(kDemoFolderMark)}, {"prefixo", std::string(kDemoFolderMark) + "%"}, {"pasta", base}};
  db.exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = replace(DIRETORIO_REMESSA_CONTA, :marca, :pasta) "
          "WHERE DIRETORIO_REMESSA_CONTA LIKE :prefixo",
          placeholder);
  db.exec("UPDATE orvex_fin.parametros SET DIRETORIO_REMESSA = replace(DIRETORIO_REMESSA, :marca, :pasta) "
          "WHERE DIRETORIO_REMESSA LIKE :prefixo",
          placeholder);
  db.exec("UPDATE orvex_fin.remessa SET NOME_ARQUIVO = replace(NOME_ARQUIVO, :marca, :pasta) "
          "WHERE NOME_ARQUIVO LIKE :prefixo",
          placeholder);
  // Read after the updates, so the real folders are returned instead of the mark. UNION drops
  // duplicates, and the sort below makes the order independent of the engine's collation.
  const Dataset named = db.query(
      "SELECT DIRETORIO_REMESSA_CONTA FROM orvex_fin.conta_corrente WHERE DIRETORIO_REMESSA_CONTA IS NOT NULL "
      "UNION SELECT DIRETORIO_REMESSA FROM orvex_fin.parametros WHERE DIRETORIO_REMESSA IS NOT NULL");
  tx.commit();
  std::vector<std::string> folders;
  for (std::size_t i = 0; i < named.size(); ++i) folders.push_back(named.row(i)[0].asString());
  std::sort(folders.begin(), folders.end());
  return folders;
}

}  // namespace cobranca
