// A prepared statement keeps giving the right rows when it is run again
// with new values, nulls included, on both engines.
#include <gtest/gtest.h>

#include "session/prepared_query.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

class PreparedQueryTest : public test::DbTest {};

TEST_P(PreparedQueryTest, RerunsWithNewValues) {
  db().exec("CREATE TEMP TABLE pq_t (k NUMERIC, t VARCHAR(10), d DATE)");
  db().exec("INSERT INTO pq_t VALUES (1, 'um', '2024-01-31'), (2, 'dois', NULL), (3, NULL, NULL)");
  PreparedQuery q(db(), "SELECT k, t, d FROM pq_t WHERE k = :k OR t = :t ORDER BY k",
                  {{"k", ParamKind::number}, {"t", ParamKind::text}});
  for (int round = 0; round < 2; ++round) {
    Dataset a = q.run({1, "dois"});
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a.at(0, "T").asString(), "um");
    EXPECT_EQ(a.at(0, "D").asDate(), (DateTime{2024, 1, 31}));
    EXPECT_EQ(a.at(1, "K").asInt(), 2);
    EXPECT_TRUE(q.run({Value(), Value()}).empty());
    EXPECT_EQ(q.scalar({3, Value()}).asInt(), 3);
    EXPECT_TRUE(q.scalar({9, "x"}).isNull());
  }
}

COBRANCA_DB_TEST_SUITE(PreparedQueryTest);

}  // namespace
}  // namespace cobranca
