/*
 * Runs a lookup SQL as a subquery and lets the user narrow, sort and pick from its rows. open must
 * come first, because it fills the rows and the column list that searching and sorting index into.
 * From there a search takes one of two paths: filterLocally rebuilds rows_ from all_ in memory, or
 * localizar writes a WHERE clause and runPacket sends it to the database. Both paths test text,
 * number and date columns differently, using the type typeOf finds in the data. ok then copies one
 * cell of the current row into result_, and cancel empties it.
 */
#include "forms/search_dialog.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "forms/sql_text.hpp"

namespace cobranca::forms {

namespace {

// These marks are SQL comments, so the engine ignores them; they show in lastSql where the search
// condition and the order begin.
constexpr const char* kWhereMark = "/* Clausula WHERE */";
constexpr const char* kOrderMark = "/* Clausula ORDER BY */";
constexpr const char* kValueParam = "pesquisa_valor";

std::string trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

// The whole text must form one number, with a comma or a dot as decimal separator. "12,5" gives
// 12.5, while "12a" and "1.234,5" give nothing, the latter because two dots remain after the
// replacement.
std::optional<double> numberOf(const std::string& text) {
  std::string t = text;
  std::replace(t.begin(), t.end(), ',', '.');
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

// Tests the shape only: length 10 for a date or 19 with a time, digits and dashes in the date
// part. Whether the date exists is left to DateTime::parse.
bool isoDateText(const std::string& s) {
  auto digits = [&](std::size_t from, std::size_t n) {
    for (std::size_t i = from; i < from + n; ++i)
      if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
  };
  return (s.size() == 10 || s.size() == 19) && digits(0, 4) && s[4] == '-' && digits(5, 2) && s[7] == '-' &&
         digits(8, 2);
}

std::string applyCase(const std::string& s, CaseOption c) {
  switch (c) {
    case CaseOption::Maiusculas: return upperText(s);
    case CaseOption::Minusculas: return lowerText(s);
    case CaseOption::Identico: return s;
  }
  return s;
}

const char* sqlOperator(Operador op) {
  switch (op) {
    case Operador::Igual: return "=";
    case Operador::Menor: return "<";
    case Operador::MenorIgual: return "<=";
    case Operador::Maior: return ">";
    case Operador::MaiorIgual: return ">=";
    case Operador::Diferente: return "<>";
    default: return "LIKE";
  }
}

// The wildcards go around the value here, so "ab" becomes "%ab%", "ab%" or "%ab". A % or _ typed
// by the user stays a wildcard.
std::string likePattern(const std::string& v, Operador op) {
  switch (op) {
    case Operador::Contendo: return "%" + v + "%";
    case Operador::Iniciado: return v + "%";
    case Operador::Finalizado: return "%" + v;
    default: return v;
  }
}

// LIKE as the grid's filter does it: '%' any run, '_' one character.
bool likeMatch(std::string_view text, std::string_view pat) {
  if (pat.empty()) return text.empty();
  if (pat[0] == '%') {
    // The run may be empty or take the whole text, hence i <= text.size(): each possible rest is
    // tried against the remaining pattern.
    for (std::size_t i = 0; i <= text.size(); ++i)
      if (likeMatch(text.substr(i), pat.substr(1))) return true;
    return false;
  }
  if (text.empty()) return false;
  if (pat[0] != '_' && pat[0] != text[0]) return false;
  return likeMatch(text.substr(1), pat.substr(1));
}

template <class T>
bool compare(const T& a, const T& b, Operador op) {
  switch (op) {
    case Operador::Igual: return a == b;
    case Operador::Menor: return a < b;
    case Operador::MenorIgual: return a <= b;
    case Operador::Maior: return a > b;
    case Operador::MaiorIgual: return a >= b;
    case Operador::Diferente: return a != b;
    default: return false;
  }
}

// How a cell reads in the grid (and so in a local text search).
std::string cellText(const Value& v) {
  // Takes the time from position 10 of the ISO form, behind the ten characters of the date, and
  // appends it to the Brazilian date.
  if (v.isDate()) {
    auto d = *v.asDate();
    return d.hasTime() ? d.br() + d.iso().substr(10) : d.br();
  }
  if (v.isText() && isoDateText(v.asString())) {
    if (auto d = DateTime::parse(v.asString())) return d->hasTime() ? d->br() + d->iso().substr(10) : d->br();
  }
  return v.display();
}

bool plainIdentifier(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

}  // namespace

// The enum starts at 1, hence the - 1; the names must stay in the order of the enum.
std::string_view operadorName(Operador op) {
  static const char* names[] = {"Iniciado", "Finalizado", "Contendo",   "Igual",     "Menor",
                                "MenorIgual", "Maior",    "MaiorIgual", "Diferente"};
  return names[static_cast<int>(op) - 1];
}

// Both search paths branch on this: these three operators compare the text form of a column, the
// others its typed value.
bool isLikeOperator(Operador op) {
  return op == Operador::Iniciado || op == Operador::Finalizado || op == Operador::Contendo;
}

SearchDialog::SearchDialog(Db& db, SearchOptions options, Kind kind)
    : db_(db), options_(std::move(options)), kind_(kind) {
  // Reads options_, not the options parameter, which has already been moved from. A default
  // operator outside 1 to 9 leaves Contendo in place.
  captions_ = captionsOf(options_.sql);
  if (options_.defaultOperator >= 1 && options_.defaultOperator <= 9)
    operador = static_cast<Operador>(options_.defaultOperator);
  if (!options_.orderColumn.empty()) orderBy_ = "ORDER BY " + orderExpr(options_.orderColumn, true);
}

// The order column: a caption where the query keeps its captions, its
// position where they were removed; a plain column name unquoted, so that
// each engine folds its case as it did in the lookup SQL.
std::string SearchDialog::orderExpr(const std::string& name, bool withCaptions) const {
  // The name must match a caption exactly, letter case included. Without captions in the query,
  // the third caption becomes ORDER BY 3, which relies on captions standing in column order.
  auto it = std::find(captions_.begin(), captions_.end(), name);
  if (it != captions_.end())
    return withCaptions ? quoted(name) : std::to_string(it - captions_.begin() + 1);
  return plainIdentifier(name) ? name : quoted(name);
}

void SearchDialog::open() {
  result_.reset();
  if (!packetMode()) {
    // With the captions removed the outer query sees the columns under their own names, so the
    // order goes by position.
    lastSql_ = "SELECT * FROM (" + withoutCaptions(options_.sql) + ") PESQUISA";
    if (!options_.orderColumn.empty()) lastSql_ += " ORDER BY " + orderExpr(options_.orderColumn, false);
    lastParams_ = options_.params;
    all_ = db_.query(lastSql_, lastParams_);
    rows_ = all_;
  } else {
    runPacket(true);
  }
  // The column list: the captions (the older dialog: the query's own field
  // names, which are the captions where the SQL gives them).
  columns_.clear();
  // Maps each entry of columns_ to its field in the rows, since a skipped ROWID shifts them apart.
  // Captions Nome, ROWID, Cidade give columns Nome, Cidade and fields 0, 2.
  columnField_.clear();
  const auto& names = rows_.fieldNames();
  if (kind_ == Kind::older || captions_.empty()) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::string n = i < captions_.size() ? captions_[i] : names[i];
      if (upperText(n) == "ROWID") continue;
      columns_.push_back(n);
      columnField_.push_back(static_cast<int>(i));
    }
  } else {
    for (std::size_t i = 0; i < captions_.size(); ++i) {
      if (upperText(captions_[i]) == "ROWID") continue;
      columns_.push_back(captions_[i]);
      columnField_.push_back(static_cast<int>(i));
    }
  }
  // The inner max keeps the upper bound at 0 when there are no columns, as std::clamp needs a
  // range that is not reversed.
  column = std::clamp(options_.defaultColumn - 1, 0, std::max(0, static_cast<int>(columns_.size()) - 1));
  currentRow = 0;
}

int SearchDialog::fieldOfColumn(int c) const {
  if (c < 0 || c >= static_cast<int>(columnField_.size())) return -1;
  return columnField_[static_cast<std::size_t>(c)];
}

// A caption is written quoted; a field the SQL left unnamed by a caption
// goes unquoted, so that each engine folds its case as it named it.
std::string SearchDialog::columnExpr(int c) const {
  // The index is not checked here; callers must pass a valid entry of columns_.
  const std::string& name = columns_[static_cast<std::size_t>(c)];
  const bool caption = fieldOfColumn(c) < static_cast<int>(captions_.size());
  return !caption && plainIdentifier(name) ? name : quoted(name);
}

SearchDialog::ColType SearchDialog::typeOf(const Dataset& ds, int field) const {
  // The first value that is not null decides for the whole column. A column without one, or a
  // dataset without rows, counts as text.
  for (std::size_t r = 0; r < ds.size(); ++r) {
    const Value& v = ds.row(r)[static_cast<std::size_t>(field)];
    if (v.isNull()) continue;
    if (v.isNumber()) return ColType::number;
    if (v.isDate() || (v.isText() && isoDateText(v.asString()))) return ColType::date;
    return ColType::text;
  }
  return ColType::text;
}

void SearchDialog::setSearchText(std::string text) {
  searchText_ = std::move(text);
  // In packet mode the text is only stored, and the database is asked when localizar runs.
  if (!packetMode()) filterLocally();
}

void SearchDialog::filterLocally() {
  // Each search starts again from all_, so shortening the text brings back rows that an earlier
  // filter dropped.
  rows_ = Dataset(all_.fieldNames());
  const std::string value = trimmed(searchText_);
  const int field = fieldOfColumn(column);
  if (value.empty() || field < 0) {
    for (std::size_t r = 0; r < all_.size(); ++r) rows_.appendRow(all_.row(r));
    currentRow = 0;
    return;
  }
  // The type comes from all_ rather than the filtered rows, so it stays the same from one search
  // to the next.
  const ColType type = typeOf(all_, field);
  const std::string cased = applyCase(value, caseOption);
  const auto number = numberOf(value);
  const auto date = DateTime::parse(value);
  for (std::size_t r = 0; r < all_.size(); ++r) {
    const Value& cell = all_.row(r)[static_cast<std::size_t>(field)];
    bool keep = false;
    if (isLikeOperator(operador)) {
      keep = !cell.isNull() && likeMatch(applyCase(cellText(cell), caseOption), likePattern(cased, operador));
    } else if (cell.isNull()) {
      // A null cell matches no operator, Diferente included, as in an SQL comparison.
      keep = false;
    } else if (type == ColType::number) {
      // If the typed text is no number, no row is kept; the date branch below works the same way.
      keep = number && compare(cell.asDouble(), *number, operador);
    } else if (type == ColType::date) {
      auto d = cell.asDate();
      keep = d && date && compare(*d, *date, operador);
    } else {
      keep = compare(applyCase(cell.asString(), caseOption), cased, operador);
    }
    if (keep) rows_.appendRow(all_.row(r));
  }
  // The old index could lie beyond the end of the shorter list.
  currentRow = 0;
}

std::string SearchDialog::packetSql() const {
  // The line break after the lookup SQL keeps a trailing -- comment in it from swallowing the
  // closing parenthesis. Captions stay in this form, which is why the condition and the order may
  // name them.
  std::string sql = "SELECT * FROM (\n" + options_.sql + "\n) PESQUISA\n" + kWhereMark + "\n";
  if (!where_.empty()) sql += where_ + "\n";
  sql += std::string(kOrderMark) + "\n";
  if (!orderBy_.empty()) sql += orderBy_ + "\n";
  return sql;
}

void SearchDialog::runPacket(bool reset) {
  if (reset) {
    fetched_ = 0;
    exhausted_ = false;
  }
  // lastSql_ is recorded before LIMIT and OFFSET are added, so it reads the same for each packet
  // of one search.
  lastSql_ = packetSql();
  lastParams_ = options_.params;
  // The search value is added to the lookup's own parameters, which the inner query still needs.
  for (const auto& p : whereParams_) lastParams_.push_back(p);
  std::string sql = lastSql_;
  // Only the global dialog with a positive packet size reads in packets; otherwise one query
  // brings every row and nothing is left to fetch.
  const bool packets = kind_ == Kind::global && options_.packetRecords > 0;
  if (packets)
    sql += "LIMIT " + std::to_string(options_.packetRecords) + " OFFSET " + std::to_string(fetched_);
  Dataset got = db_.query(sql, lastParams_);
  if (reset) {
    rows_ = Dataset(got.fieldNames());
    currentRow = 0;
  }
  for (std::size_t r = 0; r < got.size(); ++r) rows_.appendRow(got.row(r));
  // The row count so far is the next OFFSET: with packets of 50, the second query skips 50 rows. A
  // packet of 30 then marks the end, whereas a full last packet takes one more, empty query to
  // find it.
  fetched_ += got.size();
  if (!packets || got.size() < static_cast<std::size_t>(options_.packetRecords)) exhausted_ = true;
}

// Adds rows behind those shown and leaves currentRow where it is. The result is false when the
// further query brings nothing.
bool SearchDialog::fetchMore() {
  if (!packetMode() || exhausted_) return false;
  const std::size_t before = rows_.size();
  runPacket(false);
  return rows_.size() > before;
}

void SearchDialog::localizar() {
  if (!localizarEnabled()) return;
  if (!packetMode()) {
    filterLocally();
    return;
  }
  const int field = fieldOfColumn(column);
  if (field < 0) return;
  const std::string col = columnExpr(column);
  const std::string value = trimmed(searchText_);
  const ColType type = typeOf(rows_, field);
  // where_ and whereParams_ must always be replaced together, because runPacket binds exactly what
  // the clause names.
  whereParams_.clear();
  auto cased = [&](const std::string& expr) {
    switch (caseOption) {
      case CaseOption::Maiusculas: return "Upper(" + expr + ")";
      case CaseOption::Minusculas: return "Lower(" + expr + ")";
      case CaseOption::Identico: return expr;
    }
    return expr;
  };
  // The value goes through the same case function as the column, so both
  // sides change case alike on every engine.
  const std::string param = cased(std::string(":") + kValueParam);
  if (isLikeOperator(operador)) {
    // Text form of any column, so that numbers and dates can be searched
    // by their digits on every engine.
    where_ = "WHERE " + cased("CAST(" + col + " AS VARCHAR(4000))") + " LIKE " + param;
    // The wildcards travel inside the bound value, so the SQL text is the same whatever was typed.
    whereParams_.push_back({kValueParam, likePattern(value, operador)});
  } else if (type == ColType::number) {
    auto n = numberOf(value);
    // Text that is no number cannot match, yet the query still runs: 1 = 0 returns no rows but
    // keeps the field names. Then no value is bound, since the clause has no parameter.
    where_ = n ? "WHERE " + col + " " + sqlOperator(operador) + " :" + kValueParam : "WHERE 1 = 0";
    if (n) whereParams_.push_back({kValueParam, *n});
  } else if (type == ColType::date) {
    auto d = DateTime::parse(value);
    where_ = d ? "WHERE " + col + " " + sqlOperator(operador) + " :" + kValueParam : "WHERE 1 = 0";
    if (d) whereParams_.push_back({kValueParam, *d});
  } else {
    where_ = "WHERE " + cased(col) + " " + sqlOperator(operador) + " " + param;
    whereParams_.push_back({kValueParam, value});
  }
  runPacket(true);
  // ok also sets modalResult, so in the older dialog a search can end the dialog without a further
  // key.
  if (kind_ == Kind::older && rows_.size() == 1) {
    ok();  // exactly one match: chosen at once
  } else {
    currentRow = 0;
  }
}

// The order given is the order of priority: {1, false}, {0, true} sorts by the second column
// descending, then the first ascending. Entries out of range are skipped, and an empty list
// removes the order, including the one set at construction. The current search condition stays,
// and reading restarts at the first packet.
void SearchDialog::sortBy(const std::vector<std::pair<int, bool>>& columnsAscending) {
  if (!packetMode()) return;
  std::string order;
  for (const auto& [c, asc] : columnsAscending) {
    if (c < 0 || c >= static_cast<int>(columns_.size())) continue;
    if (!order.empty()) order += ", ";
    order += columnExpr(c) + (asc ? " ASC" : " DESC");
  }
  orderBy_ = order.empty() ? "" : "ORDER BY " + order;
  runPacket(true);
}

bool SearchDialog::ok() {
  // result counts the fields of the query, ROWID included, and not the entries of columns_.
  const int field = options_.result - 1;
  // With no current row or no such field the result is cleared and modalResult is left as it was.
  if (currentRow >= rows_.size() || field < 0 || field >= static_cast<int>(rows_.fieldNames().size())) {
    result_.reset();
    return false;
  }
  result_ = rows_.row(currentRow)[static_cast<std::size_t>(field)];
  modalResult = ModalResult::ok;
  return true;
}

void SearchDialog::cancel() {
  result_.reset();
  modalResult = ModalResult::cancel;
}

}  // namespace cobranca::forms
