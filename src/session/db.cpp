/*
 * Opens a session's connection and runs SQL on it, through SOCI except where SQLite rows are read
 * or a script is run. A server text is parsed into a ConnectionInfo, the Db constructor opens it,
 * and on SQLite the ERP schemas are attached before the routines are created. Values are bound
 * through Binder, and SOCI failures leave as DbError with a tidied message. begin(), commit() and
 * rollback() share one depth counter, which lets transactions nest.
 */
#include "session/db.hpp"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <cstdlib>
#include <algorithm>
#include <deque>
#include <filesystem>

#include "session/erp_schema.hpp"
#include "session/settings.hpp"
#include "session/soci_cells.hpp"
#include "session/sqlite_rows.hpp"
#include "session/sqlite_routines.hpp"

namespace cobranca {
namespace fs = std::filesystem;

namespace {

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The loop takes unsigned chars so that a UTF-8 byte above 127 stays positive, both for isalnum()
// and as an index: '@' (0x40) gives "%40", the bytes C3 A7 give "%C3%A7".
std::string percentEncode(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Keeps the values a statement binds alive while it runs.
struct Binder {
  // SOCI's use() keeps references to these elements until the statement has run. A deque does not
  // move its elements when it grows at the end, as a vector would, so parameters bound earlier
  // stay valid while later ones are added.
  std::deque<std::string> texts;
  std::deque<double> doubles;
  std::deque<long long> ints;
  std::deque<soci::indicator> inds;

  void bind(soci::details::prepare_temp_type& p, const Param& prm) {
    const Value& v = prm.value;
    if (v.isNull()) {
      texts.emplace_back();
      inds.push_back(soci::i_null);
      p, soci::use(texts.back(), inds.back(), prm.name);
    } else if (v.isInt()) {
      ints.push_back(v.asInt());
      p, soci::use(ints.back(), prm.name);
    } else if (v.isDouble()) {
      doubles.push_back(v.asDouble());
      p, soci::use(doubles.back(), prm.name);
    } else {
      // Dates travel as ISO text: both engines read them by context, and on
      // SQLite they compare with the stored text.
      texts.push_back(v.asString());
      p, soci::use(texts.back(), prm.name);
    }
  }
};

}  // namespace

// Shared with PreparedQuery (session/soci_cells.hpp).
Value readCell(const soci::row& r, std::size_t i) {
  // The null test comes first because SOCI's get() throws on a null cell when it has no default.
  if (r.get_indicator(i) == soci::i_null) return {};
  switch (r.get_properties(i).get_data_type()) {
    case soci::dt_string:
    case soci::dt_xml:
      return Value(r.get<std::string>(i));
    case soci::dt_double:
      return Value(r.get<double>(i));
    case soci::dt_integer:
      return Value(r.get<int>(i));
    case soci::dt_long_long:
      return Value(static_cast<long long>(r.get<long long>(i)));
    case soci::dt_unsigned_long_long:
      return Value(static_cast<long long>(r.get<unsigned long long>(i)));
    case soci::dt_date: {
      const std::tm t = r.get<std::tm>(i);
      // A std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
      return Value(DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec});
    }
    default:
      return Value(r.get<std::string>(i));
  }
}

// The engine's own message (shared with PreparedQuery), without SOCI's backend prefixes and on one line.
std::string engineMessage(const soci::soci_error& e) {
  std::string m = e.get_error_message().empty() ? e.what() : e.get_error_message();
  for (std::string_view prefix : {"sqlite3_statement_backend::prepare: ", "sqlite3_statement_backend::loadOne: ",
                                  "sqlite3_statement_backend::loadRS: ", "sqlite3_statement_backend::bindAndExecute: ",
                                  "Cannot execute query. Fatal error. ", "Cannot prepare statement. "}) {
    if (auto at = m.find(prefix); at != std::string::npos) m.erase(at, prefix.size());
  }
  std::string out;
  bool space = false;
  for (char c : m) {
    if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
      // A run of blanks is only remembered here and written before the next visible character.
      // Leading blanks are dropped because out is still empty, trailing ones because no character
      // follows.
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

namespace {

// Turns a soci_error from f into a DbError. Other exceptions pass unchanged, so a MissingDatabase
// thrown inside f keeps its type, and guarded calls may nest, as when open() calls exec().
template <class F>
auto guarded(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const soci::soci_error& e) {
    throw DbError(engineMessage(e));
  }
}

}  // namespace

namespace {

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "%41" -> "A"; a malformed escape stays as it is.
std::string percentDecode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// "NAME=" at the start: a keyword connection string, not a path.
bool looksLikeKeywords(std::string_view v) {
  std::size_t i = 0;
  while (i < v.size() && (std::isalnum(static_cast<unsigned char>(v[i])) || v[i] == '_')) ++i;
  // A name cannot start with a digit. "host = db1" counts as keywords; "data/x=1.db" does not,
  // because the scan stops at '/'.
  if (i == 0 || std::isdigit(static_cast<unsigned char>(v[0]))) return false;
  while (i < v.size() && v[i] == ' ') ++i;
  return i < v.size() && v[i] == '=';
}

// "scheme://" with a scheme of any kind.
bool looksLikeUrl(std::string_view v) {
  const auto p = v.find("://");
  if (p == std::string_view::npos || p == 0) return false;
  for (std::size_t i = 0; i < p; ++i) {
    const unsigned char c = static_cast<unsigned char>(v[i]);
    if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.')) return false;
  }
  return std::isalpha(static_cast<unsigned char>(v[0]));
}

// Where a URL's user part ends: the last '@' before the query, if any.
std::size_t userInfoEnd(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::string_view::npos;
  const auto query = url.find('?', scheme + 3);
  const auto at = url.substr(0, query).rfind('@');
  return at == std::string_view::npos || at < scheme + 3 ? std::string_view::npos : at;
}

}  // namespace

// The PostgreSQL prefixes must be tested before looksLikeUrl(), which matches them too and would
// have them refused.
ConnectionInfo ConnectionInfo::parse(std::string_view server) {
  ConnectionInfo s;
  std::string_view v = server;
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
  if (startsWith(v, "postgresql://") || startsWith(v, "postgres://")) {
    s.engine = Engine::postgresql;
    s.target = std::string(v);
  } else if (startsWith(v, "sqlite:")) {
    // Text after this prefix is taken as a path with no further test, so "sqlite:a=b" names a file
    // while a bare "a=b" is refused below.
    s.target = std::string(v.substr(7));
  } else if (looksLikeUrl(v) || looksLikeKeywords(v)) {
    throw DbError(
        "Banco de dados não reconhecido: informe o caminho do arquivo (ou sqlite:CAMINHO) ou uma URL "
        "postgresql://; conexões no formato NOME=VALOR não são aceitas.");
  } else {
    s.target = std::string(v);
  }
  if (s.engine == Engine::sqlite && s.target.empty()) s.target = ConnectionInfo::parse(defaultServer()).target;
  return s;
}

// Gathers the password field and, for PostgreSQL, the passwords in the URL's user part and query,
// then replaces each form of them found in the text.
std::string ConnectionInfo::mask(std::string_view text) const {
  std::vector<std::string> secrets;
  auto add = [&](std::string_view raw) {
    if (raw.empty()) return;
    secrets.emplace_back(raw);
    secrets.push_back(percentDecode(raw));
    secrets.push_back(percentEncode(raw));
    // A URL the engine cannot parse may be cut at a delimiter the password
    // holds, and a piece echoed back: the pieces are masked too.
    std::size_t from = 0;
    // The loop runs one past the last character so that the final piece is closed too. Pieces
    // under three characters are left out, as they would blank out ordinary text: "ab/cdef" adds
    // "cdef" but not "ab".
    for (std::size_t i = 0; i <= raw.size(); ++i) {
      if (i < raw.size() && std::string_view("/@:?&=#").find(raw[i]) == std::string_view::npos) continue;
      if (i - from >= 3 && i - from < raw.size()) secrets.emplace_back(raw.substr(from, i - from));
      from = i + 1;
    }
  };
  add(password);
  if (engine == Engine::postgresql) {
    std::string_view t = target;
    if (const auto at = userInfoEnd(t); at != std::string_view::npos) {
      const std::string_view user = t.substr(t.find("://") + 3, at - t.find("://") - 3);
      if (const auto colon = user.find(':'); colon != std::string_view::npos) add(user.substr(colon + 1));
    }
    if (const auto q = t.find('?'); q != std::string_view::npos) {
      std::string_view rest = t.substr(q + 1);
      while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos) {
          std::string key = lowerAscii(percentDecode(pair.substr(0, eq)));
          while (!key.empty() && key.back() == ' ') key.pop_back();
          while (!key.empty() && key.front() == ' ') key.erase(key.begin());
          if (key == "password") add(pair.substr(eq + 1));
        }
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
      }
    }
  }
  // Longest first, so that a secret holding another is masked whole.
  std::sort(secrets.begin(), secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  std::string out(text);
  for (const auto& secret : secrets) {
    if (secret.empty()) continue;
    // The search resumes after the three asterisks just written; starting again at the same place
    // would never end for a secret such as "*".
    for (auto at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 3)) out.replace(at, secret.size(), "***");
  }
  return out;
}

int lockWaitSeconds() {
  const std::string v = settings().getOr(setting::lockWait, "");
  char* end = nullptr;
  const long n = std::strtol(v.c_str(), &end, 10);
  // The whole text must be a number from 0 to 3600. "5s" stops at the 's', and strtol() returns an
  // overflow as a value outside the range, so both give 10.
  if (v.empty() || *end != '\0' || n < 0 || n > 3600) return 10;
  return static_cast<int>(n);
}

std::string ConnectionInfo::describe() const {
  if (engine == Engine::sqlite) return "sqlite:" + target;
  // Drop any password the URL itself carries, wherever it stands.
  std::string t = target;
  if (const auto at = userInfoEnd(t); at != std::string::npos) {
    const auto colon = t.find(':', t.find("://") + 3);
    if (colon != std::string::npos && colon < at) t.replace(colon, at - colon, ":***");
  }
  return mask(t);
}

std::string attachedSchemaFile(const std::string& mainFile, const std::string& schema) {
  // SQLite makes a new private database each time ":memory:" is attached, so one name serves every
  // schema.
  if (mainFile == ":memory:") return mainFile;
  const fs::path main(mainFile);
  const std::string name = main.filename().string();
  // The default database's files keep the names they always had.
  const bool dotDb = main.extension() == ".db" && name.size() > 3;
  // Changing this naming would make open() attach other files than those holding an existing
  // database's data, and ATTACH creates a missing file without an error.
  const std::string file = dotDb ? main.stem().string() + "." + schema + ".db" : name + "-" + schema + ".db";
  return (main.parent_path() / file).string();
}

std::string userDataFolder() {
  fs::path base;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    base = x;
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    base = fs::path(h) / ".local" / "share";
  } else {
    base = fs::current_path();
  }
  return (base / "cobranca").string();
}

std::string defaultServer() {
  if (const char* env = std::getenv("COBRANCA_DB"); env && *env) return env;
  return "sqlite:" + (fs::path(userDataFolder()) / "cobranca.db").string();
}

Db::Db(const ConnectionInfo& conn) : conn_(conn), sql_(std::make_unique<soci::session>()) {
  try {
    open();
  } catch (const DbError& e) {
    // An engine may repeat the connection text in its message.
    if (dynamic_cast<const MissingDatabase*>(&e)) throw;
    // Masking needs a new exception, a plain DbError. MissingDatabase is rethrown above instead,
    // to keep its type; its text was built from describe().
    throw DbError(conn_.mask(e.what()));
  }
}

void Db::open() {
  guarded([&] {
    if (conn_.engine == Engine::sqlite) {
      fs::path main(conn_.target);
      if (conn_.target != ":memory:") {
        std::error_code ec;
        // SQLite would create a missing file on opening, so this check has to come before
        // sql_->open().
        if (!conn_.create && !fs::exists(main, ec))
          throw MissingDatabase("O banco de dados " + conn_.describe() + " não existe.");
        if (conn_.create && main.has_parent_path()) fs::create_directories(main.parent_path());
      }
      sql_->open(soci::sqlite3, "db=\"" + conn_.target + "\" timeout=" + std::to_string(lockWaitSeconds()) + " synchronous=normal");
      // SQLite keeps this switch per connection and ignores a change made inside a transaction, so
      // it is set right after opening.
      exec("PRAGMA foreign_keys = ON");
      for (const auto& schema : erpSchemas())
        exec("ATTACH DATABASE :f AS " + schema, {{"f", attachedSchemaFile(conn_.target, schema)}});
      routines_ = std::make_unique<SqliteRoutines>(*this);
    } else {
      std::string target = conn_.target;
      if (!conn_.user.empty() || !conn_.password.empty()) {
        target += target.find('?') == std::string::npos ? '?' : '&';
        if (!conn_.user.empty()) target += "user=" + percentEncode(conn_.user);
        if (!conn_.password.empty()) {
          if (!conn_.user.empty()) target += '&';
          target += "password=" + percentEncode(conn_.password);
        }
      }
      sql_->open(soci::postgresql, target);
    }
    return 0;
  });
}

Db::~Db() = default;

void* Db::sqliteHandle() {
  if (conn_.engine != Engine::sqlite) return nullptr;
  return static_cast<soci::sqlite3_session_backend*>(sql_->get_backend())->conn_;
}

Dataset Db::query(std::string_view sqlText, const Params& params) {
  if (conn_.engine == Engine::sqlite) return sqliteQuery(sqliteHandle(), sqlText, params);
  return guarded([&] {
    // The binder and the row are declared before the statement that refers to them, so they are
    // destroyed after it.
    Binder binder;
    soci::row r;
    auto p = (sql_->prepare << std::string(sqlText));
    for (const auto& prm : params) binder.bind(p, prm);
    p, soci::into(r);
    soci::statement st(p);
    st.execute();
    Dataset ds;
    bool shaped = false;
    while (st.fetch()) {
      if (!shaped) {
        for (std::size_t i = 0; i < r.size(); ++i) ds.addField(r.get_properties(i).get_name());
        shaped = true;
      }
      std::vector<Value> values;
      values.reserve(r.size());
      for (std::size_t i = 0; i < r.size(); ++i) values.push_back(readCell(r, i));
      ds.appendRow(std::move(values));
    }
    // With no row fetched, the fields are still taken from the row's description, so that an empty
    // result can keep its columns.
    if (!shaped) {
      for (std::size_t i = 0; i < r.size(); ++i) ds.addField(r.get_properties(i).get_name());
    }
    ds.first();
    return ds;
  });
}

void Db::each(std::string_view sqlText, const Params& params, const RowHandler& onRow) {
  if (conn_.engine == Engine::sqlite) return eachSqliteRow(sqliteHandle(), sqlText, params, onRow);
  guarded([&] {
    Binder binder;
    soci::row r;
    auto p = (sql_->prepare << std::string(sqlText));
    for (const auto& prm : params) binder.bind(p, prm);
    p, soci::into(r);
    soci::statement st(p);
    st.execute();
    std::vector<std::string> names;
    std::vector<Value> values;
    while (st.fetch()) {
      if (names.empty())
        for (std::size_t i = 0; i < r.size(); ++i) names.push_back(upperAscii(r.get_properties(i).get_name()));
      // The same vector serves each row in turn: a handler that wants to keep a row must copy it
      // before returning.
      values.clear();
      values.reserve(r.size());
      for (std::size_t i = 0; i < r.size(); ++i) values.push_back(readCell(r, i));
      onRow(names, values);
    }
    return 0;
  });
}

long long Db::exec(std::string_view sqlText, const Params& params) {
  return guarded([&] {
    Binder binder;
    auto p = (sql_->prepare << std::string(sqlText));
    for (const auto& prm : params) binder.bind(p, prm);
    soci::statement st(p);
    st.execute(true);
    return st.get_affected_rows();
  });
}

// Builds the full result through query() first, so the cost grows with the rows matched, not with
// the one value returned.
Value Db::scalar(std::string_view sqlText, const Params& params) {
  Dataset ds = query(sqlText, params);
  if (ds.empty() || ds.fieldNames().empty()) return {};
  return ds.row(0)[0];
}

void Db::script(std::string_view text) {
  guarded([&] {
    if (conn_.engine == Engine::sqlite) {
      char* err = nullptr;
      // sqlite3_exec() needs a terminated text, which a string_view does not promise. It stops at
      // the first failing statement, and earlier ones keep their effect unless the caller holds a
      // transaction, as upgradeSchema() does.
      const std::string s(text);
      if (sqlite_api::sqlite3_exec(static_cast<sqlite_api::sqlite3*>(sqliteHandle()), s.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "sqlite error";
        sqlite_api::sqlite3_free(err);
        throw DbError(msg);
      }
    } else {
      // libpq runs a multi-statement text in one simple query.
      auto* be = static_cast<soci::postgresql_session_backend*>(sql_->get_backend());
      PGresult* res = PQexec(be->conn_, std::string(text).c_str());
      const auto status = PQresultStatus(res);
      // The message belongs to the result, so it is copied before PQclear() frees it. A script
      // ending in a SELECT reports PGRES_TUPLES_OK, which is success too.
      std::string msg = PQresultErrorMessage(res);
      PQclear(res);
      if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw DbError(msg);
    }
    return 0;
  });
}

void Db::begin() {
  if (txDepth_ > 0) {
    ++txDepth_;
    return;
  }
  guarded([&] {
    // On SQLite a transaction takes the write lock when it begins: one that
    // first reads and later writes cannot wait for another writer (SQLite
    // refuses it at once with "database is locked" to avoid a deadlock),
    // whereas a writer that asks first queues behind the busy timeout.
    if (conn_.engine == Engine::sqlite) *sql_ << "BEGIN IMMEDIATE";
    else sql_->begin();
    return 0;
  });
  // Set only after the engine has begun: a failed BEGIN throws past this line and leaves the depth
  // at 0.
  txDepth_ = 1;
}

void Db::commit() {
  // Going from depth 2 to 1 does not touch the engine; only the step from 1 to 0 commits. At depth
  // 0 the call does nothing.
  if (txDepth_ > 0 && --txDepth_ == 0) guarded([&] { sql_->commit(); return 0; });
}

// Undoes the whole transaction from whatever depth it is called, as there are no savepoints. The
// depth is then 0, so a later commit() or rollback() of an enclosing Transaction does nothing.
void Db::rollback() {
  if (txDepth_ > 0) {
    txDepth_ = 0;
    guarded([&] { sql_->rollback(); return 0; });
  }
}

}  // namespace cobranca
