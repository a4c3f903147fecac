// Rows handed over one at a time (Db::each) are read straight from SQLite:
// every column must read as the same row read through Db::query, whatever
// its declared type, its first row and the values stored in it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "session/db.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

std::string describe(const Value& v) {
  if (v.isNull()) return "null";
  if (v.isInt()) return "int:" + std::to_string(v.asInt());
  if (v.isDouble()) {
    char b[64];
    std::snprintf(b, sizeof b, "double:%a", v.asDouble());
    return b;
  }
  if (v.isDate()) return "date:" + v.asDate()->iso();
  return "text:" + v.asString();
}

// Each row as described values, or the error the read ended with.
std::vector<std::string> viaQuery(Db& db, const std::string& sql, const Params& params = {}) {
  std::vector<std::string> out;
  try {
    const Dataset ds = db.query(sql, params);
    for (std::size_t i = 0; i < ds.size(); ++i) {
      std::string row = "|";
      for (std::size_t c = 0; c < ds.fieldNames().size(); ++c) row += ds.fieldNames()[c] + "=" + describe(ds.row(i)[c]) + "|";
      out.push_back(row);
    }
  } catch (const DbError& e) {
    out.push_back(std::string("error: ") + e.what());
  }
  return out;
}

std::vector<std::string> viaEach(Db& db, const std::string& sql, const Params& params = {}) {
  std::vector<std::string> out;
  try {
    db.each(sql, params, [&](const std::vector<std::string>& names, const std::vector<Value>& row) {
      std::string text = "|";
      for (std::size_t c = 0; c < names.size(); ++c) text += names[c] + "=" + describe(row[c]) + "|";
      out.push_back(text);
    });
  } catch (const DbError& e) {
    out.push_back(std::string("error: ") + e.what());
  }
  return out;
}

class SqliteRowsTest : public testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<test::ScratchDatabase>(Engine::sqlite, test::ScratchDatabase::Content::empty);
    ConnectionInfo ci = ConnectionInfo::parse(scratch_->server());
    ci.create = true;
    db_ = std::make_unique<Db>(ci);
  }
  void TearDown() override {
    db_.reset();
    scratch_.reset();
  }
  std::unique_ptr<test::ScratchDatabase> scratch_;
  std::unique_ptr<Db> db_;
};

TEST_F(SqliteRowsTest, EveryDeclaredTypeReadsAsThroughQuery) {
  // The types of the ERP's tables and the others SQLite accepts; "TIMESTAMP"
  // and "BYTEA" are unknown to the access layer (their first row decides).
  const std::vector<std::string> types = {
      "BIGINT", "BLOB", "BOOLEAN", "BYTEA", "CHAR(1)", "DATE", "DECIMAL(15,2)", "INT", "INTEGER", "NUMBER(10)",
      "NUMERIC(15,2)", "REAL", "TEXT", "TIMESTAMP", "VARCHAR(20)", "DOUBLE PRECISION", "FLOAT", "SMALLINT",
      "DATETIME", "TIME", "CLOB", "NVARCHAR(3)", "INT8", "UNSIGNED BIG INT", "TINYINT", "MEDIUMINT", "INT2",
      "VARCHAR2(10)", "MONEY"};
  const std::vector<std::string> stored = {"12",   "'7'",  "1.5",        "'2025-03-01'", "'2025-03-10 08:00:00'",
                                           "'abc'", "NULL", "3000000000", "'4.25'",       "-3"};
  std::string ddl = "CREATE TABLE t (ORDEM INTEGER";
  for (std::size_t c = 0; c < types.size(); ++c) ddl += ", C" + std::to_string(c) + " " + types[c];
  db_->exec(ddl + ")");
  for (std::size_t r = 0; r < stored.size(); ++r) {
    std::string insert = "INSERT INTO t VALUES (" + std::to_string(r);
    for (std::size_t c = 0; c < types.size(); ++c) insert += ", " + stored[r];
    db_->exec(insert + ")");
  }
  // Every column with every stored value as its first row: a date column
  // fails on the first text that is no date, on both paths alike.
  for (std::size_t c = 0; c < types.size(); ++c)
    for (std::size_t first = 0; first < stored.size(); ++first) {
      const std::string sql = "SELECT C" + std::to_string(c) + " AS V FROM t ORDER BY ORDEM = " +
                              std::to_string(first) + " DESC, ORDEM";
      const auto each = viaEach(*db_, sql);
      const auto query = viaQuery(*db_, sql);
      // A failing read fails on the same row, after handing over the rows
      // before it.
      if (query.size() == 1 && query[0].rfind("error:", 0) == 0) {
        ASSERT_FALSE(each.empty());
        EXPECT_EQ(each.back(), query[0]) << types[c] << ", first row " << stored[first];
      } else {
        EXPECT_EQ(each, query) << types[c] << ", first row " << stored[first];
      }
    }
}

TEST_F(SqliteRowsTest, ExpressionsDatesAndParametersReadAsThroughQuery) {
  db_->exec("CREATE TABLE d (ORDEM INTEGER, DIA DATE, QUANDO TIMESTAMP, VALOR NUMERIC(15,2), NOME VARCHAR(10))");
  const std::vector<std::string> dates = {
      "2025-02-30", "2025-13-01",  "2025-03-10 25:00:00", "2025-03-10T08:00:00", "08:30:00",     "2025-3-1",
      "2025-03-10 08:00:00.123",   "2025/03/10",          " 2025-03-10",         "0000-00-00",   "1899-12-30",
      "2025-03-10 08:00:61",       "2025-01-01x",         "2024-02-29 23:59:59", "1600-03-01",   "-5-01-01",
      "",                          "99999999999-01-01",   "abc"};
  for (std::size_t i = 0; i < dates.size(); ++i)
    db_->exec("INSERT INTO d VALUES (:o, :d, :d, :v, :n)",
              {{"o", static_cast<long long>(i)}, {"d", dates[i]}, {"v", 1.25 * static_cast<double>(i)},
               {"n", "n" + std::to_string(i)}});
  for (std::size_t i = 0; i < dates.size(); ++i) {
    const std::string sql = "SELECT DIA, QUANDO FROM d WHERE ORDEM = " + std::to_string(i);
    EXPECT_EQ(viaEach(*db_, sql), viaQuery(*db_, sql)) << dates[i];
  }
  const std::vector<std::pair<std::string, Params>> cases = {
      {"SELECT 1 + 1 AS SOMA, 1.5 * 2 AS PRODUTO, 'x' AS LETRA, NULL AS NADA, CAST(VALOR AS VARCHAR(10)) AS TEXTO, "
       "COALESCE(NOME, 0) AS NOME, MAX(VALOR) AS MAIOR, count(*) AS QUANTOS FROM d GROUP BY ORDEM ORDER BY ORDEM",
       {}},
      {"SELECT ORDEM, NOME, VALOR FROM d WHERE ORDEM >= :de AND ORDEM < :ate AND (NOME <> :nome OR :nome IS NULL) "
       "AND VALOR >= :valor ORDER BY ORDEM",
       {{"de", 2}, {"ate", 9.0}, {"nome", "n4"}, {"valor", 2.5}}},
      {"SELECT ORDEM FROM d WHERE ORDEM > :k ORDER BY ORDEM", {{"k", 17}}},
      {"SELECT ORDEM FROM d WHERE QUANDO >= :dia ORDER BY ORDEM", {{"dia", DateTime{2025, 3, 1}}}},
      {"SELECT ORDEM FROM d WHERE ORDEM = :ausente", {{"outro", 1}}},
      {"SELECT NAO_EXISTE FROM d", {}},
      {"SELECT ORDEM FROM d WHERE 0", {}},
  };
  for (const auto& [sql, params] : cases) {
    const auto each = viaEach(*db_, sql, params);
    const auto query = viaQuery(*db_, sql, params);
    // The engine's own message for a statement it refuses may be worded
    // differently; that it is refused is what must agree.
    if (!query.empty() && query[0].rfind("error:", 0) == 0) {
      ASSERT_EQ(each.size(), 1u) << sql;
      EXPECT_EQ(each[0].rfind("error:", 0), 0u) << sql;
    } else {
      EXPECT_EQ(each, query) << sql;
    }
  }
}

}  // namespace
}  // namespace cobranca
