// A query's rows read on a thread of their own arrive in the query's order,
// with what the reading side worked out (which may come from other
// statements on the connection), across many more groups than are ever in
// flight. An error of either side ends both, reaches the caller, and leaves
// the connection ready for the next statement.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "session/nosso_numero.hpp"
#include "session/rows_ahead.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

class RowsAhead : public test::DbTest {};

constexpr const char* kNumbers =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
    "SELECT i AS N, 'x' || CAST(i AS VARCHAR(10)) AS T FROM n ORDER BY i";

TEST_P(RowsAhead, RowsArriveInOrderWithWhatTheReadingSideAdded) {
  std::vector<std::string> taken;
  eachRowAhead(
      db(), kNumbers, {},
      [&](const std::vector<std::string>& names, const std::vector<Value>& row, std::vector<Value>& cells) {
        EXPECT_EQ(names, (std::vector<std::string>{"N", "T"}));
        const long long n = row[0].asInt();
        if (n % 7 == 0) return false;
        cells.insert(cells.end(), row.begin(), row.end());
        // Now and then a statement of the reading side's own.
        cells.push_back(n % 500 == 1 ? db().scalar("SELECT CAST(:n AS INTEGER) * 2", {{"n", n}}) : Value(n * 2));
        return true;
      },
      [&](const std::vector<std::string>& names, std::span<const Value> cells) {
        ASSERT_EQ(names.size(), 2u);
        ASSERT_EQ(cells.size(), 3u);
        taken.push_back(std::to_string(cells[0].asInt()) + cells[1].asString() + std::to_string(cells[2].asInt()));
      });
  std::vector<std::string> expected;
  for (long long n = 1; n <= 3000; ++n)
    if (n % 7 != 0) expected.push_back(std::to_string(n) + "x" + std::to_string(n) + std::to_string(n * 2));
  EXPECT_EQ(taken, expected);
}

TEST_P(RowsAhead, AnErrorOfEitherSideEndsBothAndReachesTheCaller) {
  struct Case {
    const char* sql;
    long long readFailsAt, takeFailsAt;
    const char* message;
  } cases[] = {
      {kNumbers, 0, 1000, "take"},     // the taking side, many groups before the end
      {kNumbers, 2999, 0, "read"},     // the reading side, at the last group
      {kNumbers, 0, 3000, "take"},     // the last row taken
      {"SELECT NO_SUCH_COLUMN FROM orvex_fin.banco", 0, 0, "NO_SUCH_COLUMN"},
  };
  for (const Case& c : cases) {
    long long taken = 0;
    try {
      eachRowAhead(
          db(), c.sql, {},
          [&](const std::vector<std::string>&, const std::vector<Value>& row, std::vector<Value>& cells) {
            if (row[0].asInt() == c.readFailsAt) throw std::runtime_error("read");
            cells.push_back(row[0]);
            return true;
          },
          [&](const std::vector<std::string>&, std::span<const Value> cells) {
            ++taken;
            if (cells[0].asInt() == c.takeFailsAt) throw std::runtime_error("take");
          });
      ADD_FAILURE() << c.message << ": no error";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    if (c.takeFailsAt) {
      EXPECT_EQ(taken, c.takeFailsAt);
    }
    // The connection serves the next statement.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM orvex_fin.banco WHERE 1 = 1").asInt(), 0) << c.message;
  }
}

TEST_P(RowsAhead, RowsAreReadAsTheSessionSeesThemCommittedOrNot) {
  // A routine the row queries call, beside each bank's row.
  auto read = [&] {
    std::vector<std::string> rows;
    eachRowAhead(
        db(),
        "SELECT CODIGO_BANCO, NOME, \"orvex_fin.pkg_remessa.numero_titulo_bradesco\"('09', "
        "CAST(CODIGO_BANCO AS VARCHAR(10))) AS NN FROM orvex_fin.banco ORDER BY CODIGO_BANCO",
        {},
        [&](const std::vector<std::string>&, const std::vector<Value>& row, std::vector<Value>& cells) {
          cells.insert(cells.end(), row.begin(), row.end());
          return true;
        },
        [&](const std::vector<std::string>&, std::span<const Value> cells) {
          rows.push_back(cells[0].display() + " " + cells[1].asString() + " " + cells[2].asString());
        });
    return rows;
  };
  const std::string first = "901 PRIMEIRO " + pkg_remessa::numero_titulo_bradesco("09", "901");
  const std::string second = "902 SEGUNDO " + pkg_remessa::numero_titulo_bradesco("09", "902");
  db().exec("INSERT INTO orvex_fin.banco (CODIGO_BANCO, NOME) VALUES (901, 'PRIMEIRO')");
  EXPECT_EQ(read(), std::vector<std::string>{first});
  {
    Transaction tx(db());
    db().exec("INSERT INTO orvex_fin.banco (CODIGO_BANCO, NOME) VALUES (902, 'SEGUNDO')");
    EXPECT_EQ(read(), (std::vector<std::string>{first, second})) << "a row not yet committed";
  }  // undone
  EXPECT_EQ(read(), std::vector<std::string>{first});
}

COBRANCA_DB_TEST_SUITE(RowsAhead);

}  // namespace
}  // namespace cobranca
