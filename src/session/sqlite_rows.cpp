#include "session/sqlite_rows.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <span>
#include <vector>

namespace cobranca {
namespace {

enum class Kind { text, int32, int64, real, date };

// The declared types the access layer knows, without blanks, in lower case
// and cut before any size ("VARCHAR(20)" is "varchar").
bool knownType(const std::string& t, Kind& kind) {
  struct Entry {
    const char* name;
    Kind kind;
  };
  static constexpr Entry kTypes[] = {
      {"blob", Kind::text},         {"date", Kind::date},           {"time", Kind::date},
      {"datetime", Kind::date},     {"decimal", Kind::real},        {"double", Kind::real},
      {"doubleprecision", Kind::real}, {"float", Kind::real},       {"number", Kind::real},
      {"numeric", Kind::real},      {"real", Kind::real},           {"boolean", Kind::int32},
      {"int", Kind::int32},         {"integer", Kind::int32},       {"int2", Kind::int32},
      {"mediumint", Kind::int32},   {"smallint", Kind::int32},      {"tinyint", Kind::int32},
      {"bigint", Kind::int64},      {"int8", Kind::int64},          {"unsignedbigint", Kind::int64},
      {"char", Kind::text},         {"character", Kind::text},      {"clob", Kind::text},
      {"nativecharacter", Kind::text}, {"nchar", Kind::text},       {"nvarchar", Kind::text},
      {"text", Kind::text},         {"varchar", Kind::text},        {"varyingcharacter", Kind::text},
  };
  for (const Entry& e : kTypes)
    if (t == e.name) {
      kind = e.kind;
      return true;
    }
  return false;
}

// The kind of column c, read once the statement stands on its first row.
Kind kindOf(sqlite3_stmt* st, int c) {
  const char* declared = sqlite3_column_decltype(st, c);
  std::string t = declared ? declared : "char";  // an expression reads as text
  t.erase(std::remove_if(t.begin(), t.end(), [](unsigned char ch) { return std::isspace(ch); }), t.end());
  t.erase(std::find_if(t.begin(), t.end(), [](unsigned char ch) { return !std::isalnum(ch); }), t.end());
  for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  Kind kind = Kind::text;
  if (knownType(t, kind)) return kind;
  switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: return Kind::int32;
    case SQLITE_FLOAT: return Kind::real;
    default: return Kind::text;
  }
}

// One number of a date or time and the separator after it.
int dateField(const char*& from, const char* end) {
  if (from > end) throw DbError("Cannot parse date/time field component.");
  char* stop = nullptr;
  const long v = std::strtol(from, &stop, 10);
  if (stop == from) throw DbError("Cannot parse date/time field component.");
  if (v < 0) throw DbError("Negative date/time field component.");
  if (v > INT_MAX) throw DbError("Out of range date/time field component.");
  from = stop + 1;
  return static_cast<int>(v);
}

long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long daysFromCivil(long long y, long long m, long long d) {
  y -= m <= 2;
  const long long era = floorDiv(y, 400);
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, long long& y, long long& m, long long& d) {
  z += 719468;
  const long long era = floorDiv(z, 146097);
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

// The cell of column c; `previous` is the same column's cell of the row
// before, which a repeated text shares instead of copying its characters.
// The column is read through its value object, under the connection's lock
// that the caller holds (RowLock): each sqlite3_column_* call would take
// that lock again, three times per cell of a hundred thousand rows.
Value cell(sqlite3_stmt* st, int c, Kind kind, const Value& previous) {
  sqlite3_value* v = sqlite3_column_value(st, c);
  if (sqlite3_value_type(v) == SQLITE_NULL) return {};
  switch (kind) {
    case Kind::int32: return Value(sqlite3_value_int(v));
    case Kind::int64: return Value(static_cast<long long>(sqlite3_value_int64(v)));
    case Kind::real: return Value(sqlite3_value_double(v));
    case Kind::date: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
      return Value(sqliteDateFromText(text ? text : ""));
    }
    case Kind::text: break;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
  const std::string_view chars(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
  // The rows of a join repeat the texts of the tables on its one side (the
  // company's and the account's names on every title of a batch): a long
  // text equal to the previous row's shares its block, so that neither an
  // allocation nor a copy is made for it per row.
  if (previous.isText() && previous.textView() == chars) return previous;
  return Value(chars);
}

class RowLock {
 public:
  explicit RowLock(sqlite3* db) : mutex_(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(mutex_); }
  ~RowLock() { sqlite3_mutex_leave(mutex_); }
  RowLock(const RowLock&) = delete;
  RowLock& operator=(const RowLock&) = delete;

 private:
  sqlite3_mutex* mutex_;  // null when the connection is not shared between threads
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st_, nullptr) != SQLITE_OK)
      fail();
  }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(const Param& p) {
    const int at = sqlite3_bind_parameter_index(st_, (":" + p.name).c_str());
    if (at == 0) throw DbError("Cannot bind to (by name) " + p.name);
    const Value& v = p.value;
    int rc;
    if (v.isNull()) rc = sqlite3_bind_null(st_, at);
    else if (v.isInt()) rc = sqlite3_bind_int64(st_, at, v.asInt());
    else if (v.isDouble()) rc = sqlite3_bind_double(st_, at, v.asDouble());
    else {
      // Dates travel as ISO text, as everywhere else.
      const std::string text = v.asString();
      rc = sqlite3_bind_text(st_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail();
  }
  bool step() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) fail();
    return false;
  }
  sqlite3_stmt* get() const { return st_; }

 private:
  [[noreturn]] void fail() { throw DbError(sqlite3_errmsg(db_)); }
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

}  // namespace

DateTime sqliteDateFromText(const char* text) {
  if (const auto d = DateTime::parseStored(text)) return *d;
  const char* from = text;
  const char* end = text + std::strlen(text);
  int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  const int a = dateField(from, end);
  const char separator = from[-1];
  const int b = dateField(from, end);
  const int c = dateField(from, end);
  if (from[-1] == ' ') {
    year = a, month = b, day = c;
    hour = dateField(from, end);
    minute = dateField(from, end);
    second = dateField(from, end);
  } else if (separator == '-') {
    year = a, month = b, day = c;
  } else {
    hour = a, minute = b, second = c;
  }
  // Parts out of range carry over, month first, then the time of day.
  const long long months = static_cast<long long>(month) - 1;
  const long long y = year + floorDiv(months, 12);
  const long long m = months - floorDiv(months, 12) * 12 + 1;
  const long long seconds = (daysFromCivil(y, m, 1) + day - 1) * 86400LL + hour * 3600LL + minute * 60LL + second;
  const long long days = floorDiv(seconds, 86400);
  const long long rest = seconds - days * 86400;
  long long cy = 0, cm = 0, cd = 0;
  civilFromDays(days, cy, cm, cd);
  return DateTime{static_cast<int>(cy), static_cast<int>(cm), static_cast<int>(cd), static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
}

namespace {

// Runs `sql` and hands the upper-cased column names once, then each row.
template <class OnNames, class OnRow>
void readRows(void* handle, std::string_view sql, const Params& params, OnNames&& onNames, OnRow&& onRow) {
  auto* db = static_cast<sqlite3*>(handle);
  Statement st(db, sql);
  for (const Param& p : params) st.bind(p);
  const int n = sqlite3_column_count(st.get());
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c) names.push_back(upperAscii(sqlite3_column_name(st.get(), c)));
  onNames(names);
  std::vector<Kind> kinds;
  // Each row's cells are written over the previous row's, which they may share.
  std::vector<Value> values(static_cast<std::size_t>(n));
  while (st.step()) {
    if (kinds.empty())
      for (int c = 0; c < n; ++c) kinds.push_back(kindOf(st.get(), c));
    {
      // The connection's lock taken once for the row; the cells are read
      // under it (see cell()).
      RowLock lock(db);
      for (int c = 0; c < n; ++c) {
        const auto at = static_cast<std::size_t>(c);
        values[at] = cell(st.get(), c, kinds[at], values[at]);
      }
    }
    onRow(names, values);
  }
}

}  // namespace

void eachSqliteRow(void* handle, std::string_view sql, const Params& params, const Db::RowHandler& onRow) {
  readRows(handle, sql, params, [](const std::vector<std::string>&) {}, onRow);
}

Dataset sqliteQuery(void* handle, std::string_view sql, const Params& params) {
  Dataset ds;
  readRows(
      handle, sql, params,
      [&](const std::vector<std::string>& names) {
        for (const auto& name : names) ds.addField(name);
      },
      [&](const std::vector<std::string>&, const std::vector<Value>& row) { ds.appendRow(std::span<const Value>(row)); });
  ds.first();
  return ds;
}

}  // namespace cobranca
