/*
 * Registers C++ routines as SQL functions on a SQLite connection and carries values between the
 * two. On the session's connection, add() stores each routine with a pointer back to its
 * SqliteRoutines and gives that pair to SQLite as user data; dispatch() gets it back on a call,
 * converts the arguments, runs the routine and sets the result or the error. Routines that look
 * things up can go through query(), scalar() or prepared(), which share one cache of statements.
 * addTextRoutines() serves a connection without a session, through dispatchTextOnly(), whose user
 * data is the routine itself.
 */
#include "session/sqlite_routines.hpp"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <stdexcept>

#include "session/db.hpp"
#include "session/prepared_query.hpp"

namespace cobranca {
namespace {

using Call = SqliteRoutines::Call;

Value fromSqlite(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return Value(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
      return Value(sqlite3_value_double(v));
    case SQLITE_TEXT:
      return Value(std::string_view(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                    static_cast<std::size_t>(sqlite3_value_bytes(v))));
    case SQLITE_NULL:
      return {};
    default:
      return Value(std::string_view(static_cast<const char*>(sqlite3_value_blob(v)),
                                    static_cast<std::size_t>(sqlite3_value_bytes(v))));
  }
}

void toSqlite(sqlite3_context* ctx, const Value& v) {
  if (v.isNull()) sqlite3_result_null(ctx);
  else if (v.isInt()) sqlite3_result_int64(ctx, v.asInt());
  else if (v.isDouble()) sqlite3_result_double(ctx, v.asDouble());
  else if (v.isText()) {
    const std::string_view s = v.textView();
    // SQLITE_TRANSIENT makes SQLite copy the characters before returning; the view points into v,
    // which is gone once dispatch() ends.
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  } else {
    const std::string s = v.asString();
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
}

// A text rule's call: the arguments are read where SQLite holds them.
void dispatchText(sqlite3_context* ctx, SqliteRoutines::TextFn rule, int argc, sqlite3_value** argv) {
  constexpr int kMost = 8;
  // Eight arguments pass and nine throw; the callers turn the exception into an SQL error. The
  // check must come before the loop, which indexes the fixed arrays.
  if (argc > kMost) throw std::invalid_argument("too many arguments");
  std::array<std::string_view, kMost> texts;
  // Owns the characters that texts points to for arguments that are not text, so it has to live
  // until the rule has returned.
  std::array<std::string, kMost> shown;  // a number's text, as any routine reads it
  for (int i = 0; i < argc; ++i) {
    const auto at = static_cast<std::size_t>(i);
    switch (sqlite3_value_type(argv[i])) {
      // The view stays empty, so a rule cannot tell a null from an empty text.
      case SQLITE_NULL: break;
      case SQLITE_TEXT:
        texts[at] = std::string_view(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])),
                                     static_cast<std::size_t>(sqlite3_value_bytes(argv[i])));
        break;
      default:
        shown[at] = fromSqlite(argv[i]).display();
        texts[at] = shown[at];
    }
  }
  const std::string answer = rule(std::span<const std::string_view>(texts.data(), static_cast<std::size_t>(argc)));
  sqlite3_result_text(ctx, answer.data(), static_cast<int>(answer.size()), SQLITE_TRANSIENT);
}

// Entry point for what add() registers. Exceptions are caught here because they must not unwind
// through SQLite's C code; the message becomes the error of the calling statement.
void dispatch(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto* call = static_cast<Call*>(sqlite3_user_data(ctx));
  try {
    // A routine with a text rule is answered by it and its fn is never looked at.
    if (call->routine->text) {
      dispatchText(ctx, call->routine->text, argc, argv);
      return;
    }
    std::vector<Value> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) args.push_back(fromSqlite(argv[i]));
    toSqlite(ctx, call->routine->fn(*call->self, args));
  } catch (const std::exception& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

// A text rule on a connection without a session: the rule is its routine's.
void dispatchTextOnly(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  try {
    // The user data here is a Routine, not a Call as in dispatch(), so the two callbacks cannot be
    // swapped at registration. The text pointer is not tested: addTextRoutines() registers only
    // routines that have one.
    dispatchText(ctx, static_cast<const SqliteRoutines::Routine*>(sqlite3_user_data(ctx))->text, argc, argv);
  } catch (const std::exception& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

// Oracle's HEXTORAW: the bytes a hexadecimal text spells, as a BLOB. A
// binary file (an e-mail attachment) travels to the database as such a text,
// since bound values are numbers or texts.
void hexToRaw(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto* hex = sqlite3_value_text(argv[0]);
  const int n = sqlite3_value_bytes(argv[0]);
  auto nibble = [](unsigned char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Two digits make one byte, so an odd length is refused before any pair is read; the loop can
  // then always read hex[i + 1]. An empty text passes and gives an empty BLOB.
  if (n % 2 != 0) {
    sqlite3_result_error(ctx, "hextoraw: texto hexadecimal de tamanho ímpar", -1);
    return;
  }
  std::string bytes(static_cast<std::size_t>(n / 2), '\0');
  for (int i = 0; i < n; i += 2) {
    const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) {
      sqlite3_result_error(ctx, "hextoraw: texto hexadecimal inválido", -1);
      return;
    }
    // For "4A6f" the first pair gives 4 * 16 + 10 = 74 at index 0, and the second 6 * 16 + 15 =
    // 111 at index 1.
    bytes[static_cast<std::size_t>(i / 2)] = static_cast<char>(hi * 16 + lo);
  }
  sqlite3_result_blob(ctx, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// "12.345-6" becomes "123456"; a text without digits becomes an empty text, not a null.
std::string digitsOnly(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

}  // namespace

SqliteRoutines::SqliteRoutines(Db& db) : db_(db) {
  // No database users on the embedded engine: the login's user name when
  // given (set by the session), else the operating-system user.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) user = pw->pw_name;
  else if (const char* u = std::getenv("USER"); u && *u) user = u;
  add(sessionRoutines());
  add(financeRoutines());
  // Registered apart from add() because it works on the raw SQLite values and needs no user data.
  // Its result depends on its argument alone, hence the deterministic flag, which add() does not
  // set for routines that may read session state.
  if (sqlite3_create_function_v2(static_cast<sqlite3*>(db_.sqliteHandle()), "hextoraw", 1,
                                 SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, hexToRaw, nullptr, nullptr,
                                 nullptr) != SQLITE_OK)
    throw DbError("cannot register routine hextoraw");
}

SqliteRoutines::~SqliteRoutines() = default;

// The kinds in params count only when the text is first seen; later calls with the same text get
// the statement as first prepared. The reference survives later insertions, since the map holds
// pointers.
PreparedQuery& SqliteRoutines::prepared(std::string_view sql, std::vector<ParamDef> params) {
  auto it = statements_.find(sql);
  if (it == statements_.end())
    it = statements_.emplace(std::string(sql), std::make_unique<PreparedQuery>(db_, sql, std::move(params))).first;
  return *it->second;
}

Dataset SqliteRoutines::query(std::string_view sql, const Params& params) {
  // Kept under the text and the kinds of its values (the text alone is
  // prepared()'s key: a NUL never occurs in SQL text).
  std::string key(sql);
  // An integer followed by a text adds a NUL and "it" to the key, so the same SQL with two texts
  // ("tt") gets a statement of its own. A null counts as text.
  key += '\0';
  std::vector<ParamDef> defs;
  std::vector<Value> values;
  defs.reserve(params.size());
  values.reserve(params.size());
  for (const auto& p : params) {
    const ParamKind kind = p.value.isInt()      ? ParamKind::integer
                           : p.value.isDouble() ? ParamKind::number
                                                : ParamKind::text;
    key += kind == ParamKind::integer ? 'i' : kind == ParamKind::number ? 'n' : 't';
    defs.push_back({p.name, kind});
    values.push_back(p.value);
  }
  auto it = statements_.find(key);
  if (it == statements_.end())
    it = statements_.emplace(std::move(key), std::make_unique<PreparedQuery>(db_, sql, std::move(defs))).first;
  PreparedQuery* statement = it->second.get();
  // A failed insert means this statement is already running further up the stack. Returning before
  // the guard below exists leaves the outer run's mark in place.
  if (!running_.insert(statement).second) return db_.query(sql, params);
  struct Done {
    std::set<const PreparedQuery*>& running;
    const PreparedQuery* statement;
    // Clears the mark even when run() throws; otherwise every later call would take the uncached
    // path.
    ~Done() { running.erase(statement); }
  } done{running_, statement};
  return statement->run(values);
}

Value SqliteRoutines::scalar(std::string_view sql, const Params& params) {
  Dataset ds = query(sql, params);
  // No row gives a null, which the caller cannot tell from a null in the first cell.
  if (ds.empty() || ds.fieldNames().empty()) return {};
  return ds.row(0)[0];
}

void SqliteRoutines::add(const std::vector<Routine>& routines) {
  auto* handle = static_cast<sqlite3*>(db_.sqliteHandle());
  for (const auto& r : routines) {
    // The routine is stored first so that the Call can point to the stored copy, not to the
    // caller's vector, which may be a temporary.
    registered_.push_back(r);
    calls_.push_back({this, &registered_.back()});
    void* userData = &calls_.back();
    if (sqlite3_create_function_v2(handle, r.name, r.args, SQLITE_UTF8, userData, dispatch, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
      throw DbError(std::string("cannot register routine ") + r.name);
  }
}

std::vector<SqliteRoutines::Routine> sessionRoutines() {
  using A = const std::vector<Value>&;
  using S = SqliteRoutines&;
  return {
      {"sysdate", 0, [](S, A) { return Value(DateTime::now()); }},
      {"orvex.user", 0, [](S s, A) { return Value(s.user); }},
      {"orvex.empresas_permitidas", 0,
       [](S s, A) {
         // A user without any row in empresa_usuario gets every company; one with rows gets only
         // those listed. The answer is a JSON array as text, such as [1,3], or [] when there is
         // none.
         Dataset ds = s.db().query(
             "SELECT e.CODIGO_EMPRESA FROM orvex_fis.empresa e "
             "WHERE NOT EXISTS (SELECT 1 FROM orvex.empresa_usuario u WHERE upper(u.USERNAME) = upper(:u)) "
             "OR EXISTS (SELECT 1 FROM orvex.empresa_usuario u WHERE upper(u.USERNAME) = upper(:u) "
             "AND u.CODIGO_EMPRESA = e.CODIGO_EMPRESA) ORDER BY e.CODIGO_EMPRESA",
             {{"u", s.user}});
         std::string json = "[";
         for (std::size_t i = 0; i < ds.size(); ++i) json += (i ? "," : "") + ds.row(i)[0].display();
         return Value(json + "]");
       }},
      {"nextval", 1,
       [](S s, A a) {
         const std::string name = a[0].asString();
         // Raises and reads the counter in one statement: a stored 41 becomes 42 and 42 is
         // returned. The argument is lowered but the stored name is not, so names must be stored
         // in lower case.
         Dataset r = s.db().query(
             "UPDATE orvex.sequencia SET valor = valor + 1 WHERE nome = lower(:n) RETURNING valor", {{"n", name}});
         if (r.empty()) throw std::runtime_error("sequence \"" + name + "\" does not exist");
         return r.row(0)[0];
       }},
      {"setval", 2,
       [](S s, A a) {
         const std::string name = a[0].asString();
         // The value set counts as already used: after setting 100, nextval gives 101. Zero rows
         // changed means the name is unknown.
         if (s.db().exec("UPDATE orvex.sequencia SET valor = :v WHERE nome = lower(:n)",
                         {{"v", a[1].asInt()}, {"n", name}}) == 0)
           throw std::runtime_error("sequence \"" + name + "\" does not exist");
         return a[1];
       }},
      {"orvex.pkg_orvex.set_empresa", 1,
       [](S s, A a) {
         s.empresa = a[0].asDouble();
         return Value();
       }},
      {"orvex.pkg_orvex.get_empresa", 0, [](S s, A) { return Value(static_cast<long long>(s.empresa)); }},
      {"orvex.set_nls_parameters", 0, [](S, A) { return Value(); }},
      {"orvex.so_numero", 1,
       [](S, A a) { return a[0].isNull() ? Value() : Value(digitsOnly(a[0].asString())); }},
      {"orvex.pkg_rpl.enable_replication_mode", 0,
       [](S s, A) {
         s.replicationMode = true;
         return Value();
       }},
      {"orvex.pkg_rpl.disable_replication_mode", 0,
       [](S s, A) {
         s.replicationMode = false;
         return Value();
       }},
  };
}

void addTextRoutines(void* handle) {
  // Built on the first call and kept for the life of the program, because SQLite holds pointers to
  // its elements; it must not change afterwards. All connections share it.
  static const std::vector<SqliteRoutines::Routine> routines = [] {
    std::vector<SqliteRoutines::Routine> text;
    for (auto& r : financeRoutines())
      if (r.text) text.push_back(std::move(r));
    return text;
  }();
  // A failure throws with the earlier routines already registered; SqliteReader::open() then drops
  // the connection and returns null.
  for (const auto& r : routines)
    if (sqlite3_create_function_v2(static_cast<sqlite3*>(handle), r.name, r.args, SQLITE_UTF8,
                                   const_cast<SqliteRoutines::Routine*>(&r), dispatchTextOnly, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
      throw DbError(std::string("cannot register routine ") + r.name);
}

}  // namespace cobranca
