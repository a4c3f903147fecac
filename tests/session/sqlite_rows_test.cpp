// SQLite rows are read straight from the engine, by Db::query and Db::each
// alike: a column's declared type picks the kind of its cells, a type the
// access layer does not know takes the kind of the first row, and dates are
// read from their text with out-of-range parts carried over. Odd values
// stored in a column (a short text in a date column) give a clear error,
// never a read past the text.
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
    std::snprintf(b, sizeof b, "double:%g", v.asDouble());
    return b;
  }
  if (v.isDate()) return "date:" + v.asDate()->iso();
  return "text:" + v.asString();
}

// Each row as "|NAME=value|...", or the error the read ended with.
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

// The same through Db::each; a failing read keeps the rows handed over
// before it.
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
  // One column of type `type` holding each of `stored` (SQL literals) in
  // its own row, numbered from 0 in ORDEM.
  void table(const std::string& type, const std::vector<std::string>& stored) {
    db_->exec("DROP TABLE IF EXISTS t");
    db_->exec("CREATE TABLE t (ORDEM INTEGER, V " + type + ")");
    for (std::size_t r = 0; r < stored.size(); ++r)
      db_->exec("INSERT INTO t VALUES (" + std::to_string(r) + ", " + stored[r] + ")");
  }
  std::unique_ptr<test::ScratchDatabase> scratch_;
  std::unique_ptr<Db> db_;
};

TEST_F(SqliteRowsTest, DeclaredTypePicksTheKind) {
  const std::string cannotParse = "error: Cannot parse date/time field component.";
  const std::string outOfRange = "error: Out of range date/time field component.";
  // Each type with the reads of a number past 32 bits and of a text that is
  // no number. An unknown type ("TIMESTAMP", "VARCHAR2") takes the kind of
  // the value in the first (here the only) row, as the engine stored it.
  struct Case {
    std::string type, bigNumber, text;
  };
  const std::vector<Case> cases = {
      {"INTEGER", "|V=int:-1294967296|", "|V=int:0|"},  // read as 32 bits, as ever
      {"INT", "|V=int:-1294967296|", "|V=int:0|"},
      {"SMALLINT", "|V=int:-1294967296|", "|V=int:0|"},
      {"BOOLEAN", "|V=int:-1294967296|", "|V=int:0|"},
      {"BIGINT", "|V=int:3000000000|", "|V=int:0|"},
      {"INT8", "|V=int:3000000000|", "|V=int:0|"},
      {"UNSIGNED BIG INT", "|V=int:3000000000|", "|V=int:0|"},
      {"NUMERIC(15,2)", "|V=double:3e+09|", "|V=double:0|"},
      {"DECIMAL(15,2)", "|V=double:3e+09|", "|V=double:0|"},
      {"NUMBER(10)", "|V=double:3e+09|", "|V=double:0|"},
      {"DOUBLE PRECISION", "|V=double:3e+09|", "|V=double:0|"},
      {"REAL", "|V=double:3e+09|", "|V=double:0|"},
      {"VARCHAR(20)", "|V=text:3000000000|", "|V=text:abc|"},
      {"CHAR(1)", "|V=text:3000000000|", "|V=text:abc|"},
      {"NVARCHAR(3)", "|V=text:3000000000|", "|V=text:abc|"},
      {"TEXT", "|V=text:3000000000|", "|V=text:abc|"},
      {"CLOB", "|V=text:3000000000|", "|V=text:abc|"},
      {"BLOB", "|V=text:3000000000|", "|V=text:abc|"},
      {"DATE", outOfRange, cannotParse},
      {"DATETIME", outOfRange, cannotParse},
      {"TIME", outOfRange, cannotParse},
      {"TIMESTAMP", "|V=int:-1294967296|", "|V=text:abc|"},
      {"VARCHAR2(10)", "|V=text:3000000000|", "|V=text:abc|"},  // the engine stored the number as text
  };
  for (const auto& c : cases) {
    table(c.type, {"3000000000", "'abc'"});
    for (const auto& [ordem, expected] : {std::pair{0, c.bigNumber}, std::pair{1, c.text}}) {
      const std::string sql = "SELECT V FROM t WHERE ORDEM = " + std::to_string(ordem);
      EXPECT_EQ(viaQuery(*db_, sql), std::vector<std::string>{expected}) << c.type << ", row " << ordem;
      EXPECT_EQ(viaEach(*db_, sql), std::vector<std::string>{expected}) << c.type << ", row " << ordem;
    }
  }
}

TEST_F(SqliteRowsTest, EveryRowTakesTheKindOfTheColumn) {
  // A known type converts every cell; an unknown one converts every cell to
  // the first row's kind; a date column fails on the first text that is no
  // date, after handing over the rows before it.
  struct Case {
    std::string type;
    std::vector<std::string> stored, rows;
  };
  const std::vector<Case> cases = {
      {"INTEGER",
       {"12", "'7'", "1.5", "'2025-03-01'", "'abc'", "NULL", "'4.25'", "-3"},
       {"|V=int:12|", "|V=int:7|", "|V=int:1|", "|V=int:2025|", "|V=int:0|", "|V=null|", "|V=int:4|", "|V=int:-3|"}},
      {"NUMERIC(15,2)",
       {"12", "'7'", "1.5", "'abc'", "NULL", "'4.25'"},
       {"|V=double:12|", "|V=double:7|", "|V=double:1.5|", "|V=double:0|", "|V=null|", "|V=double:4.25|"}},
      {"VARCHAR(20)",
       {"12", "1.5", "'2025-03-01'", "NULL", "-3"},
       {"|V=text:12|", "|V=text:1.5|", "|V=text:2025-03-01|", "|V=null|", "|V=text:-3|"}},
      {"TIMESTAMP", {"12", "1.5", "'abc'", "NULL"}, {"|V=int:12|", "|V=int:1|", "|V=int:0|", "|V=null|"}},
      {"TIMESTAMP", {"'abc'", "12", "1.5"}, {"|V=text:abc|", "|V=text:12|", "|V=text:1.5|"}},
      {"DATE",
       {"'2025-03-01'", "NULL", "'2025-03-10 08:00:00'"},
       {"|V=date:2025-03-01|", "|V=null|", "|V=date:2025-03-10 08:00:00|"}},
      {"DATE", {"'2025-03-01'", "12"}, {"|V=date:2025-03-01|", "error: Cannot parse date/time field component."}},
      {"DATE", {"-3"}, {"error: Negative date/time field component."}},
  };
  for (const auto& c : cases) {
    table(c.type, c.stored);
    const std::string sql = "SELECT V FROM t ORDER BY ORDEM";
    EXPECT_EQ(viaEach(*db_, sql), c.rows) << c.type << ", first row " << c.stored[0];
    // A table is whole or not at all.
    const auto whole = c.rows.back().rfind("error:", 0) == 0 ? std::vector<std::string>{c.rows.back()} : c.rows;
    EXPECT_EQ(viaQuery(*db_, sql), whole) << c.type << ", first row " << c.stored[0];
  }
}

TEST_F(SqliteRowsTest, RepeatedTextsReadAsStored) {
  // A text that repeats the row before shares that row's cell: each row
  // still reads as stored, whatever came before it (a null, a shorter text,
  // a text of the same length that differs in its last character).
  const std::string longText = "'METALURGICA HORIZONTE AZUL LTDA'", other = "'METALURGICA HORIZONTE AZUL LTDX'";
  table("VARCHAR(40)", {longText, longText, "NULL", longText, other, "'curto'", "'curto'", "''", other, other});
  const std::vector<std::string> rows = {
      "|V=text:METALURGICA HORIZONTE AZUL LTDA|", "|V=text:METALURGICA HORIZONTE AZUL LTDA|", "|V=null|",
      "|V=text:METALURGICA HORIZONTE AZUL LTDA|", "|V=text:METALURGICA HORIZONTE AZUL LTDX|", "|V=text:curto|",
      "|V=text:curto|",                           "|V=text:|",
      "|V=text:METALURGICA HORIZONTE AZUL LTDX|", "|V=text:METALURGICA HORIZONTE AZUL LTDX|"};
  const std::string sql = "SELECT V FROM t ORDER BY ORDEM";
  EXPECT_EQ(viaEach(*db_, sql), rows);
  // The cells a table keeps stay as read after the rows that follow them.
  EXPECT_EQ(viaQuery(*db_, sql), rows);
}

TEST_F(SqliteRowsTest, DatesAreReadFromTheirText) {
  // Each text stored in a DATE column, and what it reads as.
  const std::vector<std::pair<std::string, std::string>> dates = {
      {"2025-03-01", "2025-03-01"},
      {"2024-02-29 23:59:59", "2024-02-29 23:59:59"},
      {"1899-12-30", "1899-12-30"},
      {"1600-03-01", "1600-03-01"},
      {"2025-3-1", "2025-03-01"},
      {" 2025-03-10", "2025-03-10"},
      {"2000-02-29", "2000-02-29"},
      {"2025-02-30", "2025-03-02"},  // parts out of range carry over
      {"2023-02-29", "2023-03-01"},
      {"1900-02-29", "1900-03-01"},
      {"2025-04-31 10:00:00", "2025-05-01 10:00:00"},
      {"2025-12-31 23:59:60", "2026-01-01"},
      {"2025-13-01", "2026-01-01"},
      {"2025-03-10 25:00:00", "2025-03-11 01:00:00"},
      {"2025-03-10 08:00:61", "2025-03-10 08:01:01"},
      {"0000-00-00", "-001-11-30"},
      {"2025-03-10T08:00:00", "2025-03-10"},  // the time is read only after a blank
      {"2025-03-10 08:00:00.123", "2025-03-10 08:00:00"},
      {"2025-01-01x", "2025-01-01"},
      {"08:30:00", "1900-01-01 08:30:00"},
      {"2025/03/10", "1900-03-26 09:03:10"},  // three numbers without '-' are a time of day
      {"-5-01-01", "error: Negative date/time field component."},
      {"99999999999-01-01", "error: Out of range date/time field component."},
      {"", "error: Cannot parse date/time field component."},
      {"abc", "error: Cannot parse date/time field component."},
      {"2025", "error: Cannot parse date/time field component."},
      {"2025-03", "error: Cannot parse date/time field component."},
      {"2025-03-10 08", "error: Cannot parse date/time field component."},
  };
  for (const auto& [text, read] : dates) {
    table("DATE", {"'" + text + "'"});
    const std::vector<std::string> expected{read.rfind("error:", 0) == 0 ? read : "|V=date:" + read + "|"};
    EXPECT_EQ(viaQuery(*db_, "SELECT V FROM t"), expected) << "'" << text << "'";
    EXPECT_EQ(viaEach(*db_, "SELECT V FROM t"), expected) << "'" << text << "'";
  }
}

TEST_F(SqliteRowsTest, ExpressionsParametersAndErrors) {
  db_->exec("CREATE TABLE d (ORDEM INTEGER, QUANDO DATE, VALOR NUMERIC(15,2), NOME VARCHAR(10))");
  for (int i = 0; i < 6; ++i)
    db_->exec("INSERT INTO d VALUES (:o, :d, :v, :n)",
              {{"o", i}, {"d", DateTime{2025, 3, 1 + i}}, {"v", 1.25 * i}, {"n", "n" + std::to_string(i)}});
  struct Case {
    std::string sql;
    Params params;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      // An expression has no declared type: it reads as text.
      {"SELECT 1 + 1 AS SOMA, 1.5 * 2 AS PRODUTO, NULL AS NADA, CAST(VALOR AS VARCHAR(10)) AS TEXTO, "
       "COALESCE(NOME, 0) AS nome, count(*) AS QUANTOS FROM d WHERE ORDEM = 3 GROUP BY ORDEM",
       {},
       {"|SOMA=text:2|PRODUTO=text:3.0|NADA=null|TEXTO=text:3.75|NOME=text:n3|QUANTOS=text:1|"}},
      {"SELECT ORDEM, NOME, VALOR FROM d WHERE ORDEM >= :de AND ORDEM < :ate AND NOME <> :nome AND VALOR >= :valor "
       "ORDER BY ORDEM",
       {{"de", 1}, {"ate", 5.0}, {"nome", "n3"}, {"valor", 2.5}},
       {"|ORDEM=int:2|NOME=text:n2|VALOR=double:2.5|", "|ORDEM=int:4|NOME=text:n4|VALOR=double:5|"}},
      {"SELECT ORDEM, QUANDO FROM d WHERE QUANDO >= :dia ORDER BY ORDEM",
       {{"dia", DateTime{2025, 3, 4}}},
       {"|ORDEM=int:3|QUANDO=date:2025-03-04|", "|ORDEM=int:4|QUANDO=date:2025-03-05|",
        "|ORDEM=int:5|QUANDO=date:2025-03-06|"}},
      {"SELECT ORDEM FROM d WHERE ORDEM = :k", {{"k", Value()}}, {}},
      {"SELECT ORDEM FROM d WHERE ORDEM = :ausente", {{"outro", 1}}, {"error: Cannot bind to (by name) outro"}},
      {"SELECT NAO_EXISTE FROM d", {}, {"error: no such column: NAO_EXISTE"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(viaQuery(*db_, c.sql, c.params), c.rows) << c.sql;
    EXPECT_EQ(viaEach(*db_, c.sql, c.params), c.rows) << c.sql;
  }
  // A table without rows still names its columns, and stands on its first
  // row when it has some.
  const Dataset none = db_->query("SELECT ORDEM, nome FROM d WHERE 0");
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.fieldNames(), (std::vector<std::string>{"ORDEM", "NOME"}));
  const Dataset some = db_->query("SELECT NOME FROM d ORDER BY ORDEM DESC");
  ASSERT_EQ(some.size(), 6u);
  EXPECT_EQ(some.field("NOME").asString(), "n5");
  EXPECT_EQ(db_->scalar("SELECT count(*) FROM d WHERE ORDEM > :o", {{"o", 3}}).asString(), "2");
}

}  // namespace
}  // namespace cobranca
