#include "session/prepared_query.hpp"

#include <soci/soci.h>

#include <optional>

#include "session/soci_cells.hpp"

namespace cobranca {

struct PreparedQuery::Impl {
  std::vector<ParamDef> defs;
  // Sized once: SOCI keeps the addresses of these between runs.
  std::vector<double> numbers;
  std::vector<long long> integers;
  std::vector<std::string> texts;
  std::vector<soci::indicator> indicators;
  soci::row row;
  std::unique_ptr<soci::statement> st;
  // The result's fields, named once: a prepared statement's columns do not
  // change between runs, and naming them costs more than a row.
  std::optional<Dataset> shape;
};

namespace {
template <class F>
auto guarded(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const soci::soci_error& e) {
    throw DbError(engineMessage(e));
  }
}
}  // namespace

PreparedQuery::PreparedQuery(Db& db, std::string_view sql, std::vector<ParamDef> params)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.defs = std::move(params);
  const std::size_t n = m.defs.size();
  m.numbers.assign(n, 0.0);
  m.integers.assign(n, 0);
  m.texts.assign(n, std::string());
  m.indicators.assign(n, soci::i_ok);
  guarded([&] {
    auto p = (db.session().prepare << std::string(sql));
    for (std::size_t i = 0; i < n; ++i) {
      switch (m.defs[i].kind) {
        case ParamKind::number: p, soci::use(m.numbers[i], m.indicators[i], m.defs[i].name); break;
        case ParamKind::integer: p, soci::use(m.integers[i], m.indicators[i], m.defs[i].name); break;
        case ParamKind::text: p, soci::use(m.texts[i], m.indicators[i], m.defs[i].name); break;
      }
    }
    p, soci::into(m.row);
    m.st = std::make_unique<soci::statement>(p);
    return 0;
  });
}

PreparedQuery::~PreparedQuery() = default;

Dataset PreparedQuery::run(const std::vector<Value>& values) {
  Impl& m = *impl_;
  if (values.size() != m.defs.size()) throw DbError("PreparedQuery: wrong number of values");
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Value& v = values[i];
    m.indicators[i] = v.isNull() ? soci::i_null : soci::i_ok;
    switch (m.defs[i].kind) {
      case ParamKind::number: m.numbers[i] = v.asDouble(); break;
      case ParamKind::integer: m.integers[i] = v.asInt(); break;
      case ParamKind::text: m.texts[i] = v.asString(); break;
    }
  }
  return guarded([&] {
    m.st->execute(false);
    bool fetched = m.st->fetch();
    // A statement that returns no rows (an insert, an update) has no
    // columns: there is nothing to fetch, whatever the engine's answer.
    if (m.row.size() == 0) fetched = false;
    // The columns are known once the statement has run (SOCI describes them
    // on execution).
    if (!m.shape) {
      m.shape.emplace();
      for (std::size_t i = 0; i < m.row.size(); ++i) m.shape->addField(m.row.get_properties(i).get_name());
    }
    Dataset ds = *m.shape;
    for (; fetched; fetched = m.st->fetch()) {
      std::vector<Value> cells;
      cells.reserve(m.row.size());
      for (std::size_t i = 0; i < m.row.size(); ++i) cells.push_back(readCell(m.row, i));
      ds.appendRow(std::move(cells));
    }
    ds.first();
    return ds;
  });
}

Value PreparedQuery::scalar(const std::vector<Value>& values) {
  Dataset ds = run(values);
  if (ds.empty() || ds.fieldNames().empty()) return {};
  return ds.row(0)[0];
}

}  // namespace cobranca
