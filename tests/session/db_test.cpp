// What the access layer hands back must read the same on both engines.
#include <gtest/gtest.h>

#include <thread>

#include "session/prepared_query.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

using test::DbTest;
class DbValuesTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The session runs as the ERP role, which may not create tables.
    if (pg()) db().exec("RESET ROLE");
    db().exec("CREATE TABLE orvex.tipos_teste (CHAVE BIGINT, VALOR NUMERIC(15,2), NOME VARCHAR(40), "
              "DIA DATE, MOMENTO TIMESTAMP)");
    if (pg()) db().exec("SET ROLE orvex_user");
  }
};

TEST_P(DbValuesTest, TypesRoundTrip) {
  db().exec("INSERT INTO orvex.tipos_teste VALUES (:c, :v, :n, :d, :m)",
            {{"c", 12345678901.0}, {"v", 1234.56}, {"n", "Ação"}, {"d", DateTime{2026, 2, 28}},
             {"m", DateTime{2026, 2, 28, 13, 45, 7}}});
  db().exec("INSERT INTO orvex.tipos_teste VALUES (2, NULL, NULL, NULL, NULL)");
  Dataset ds = db().query("SELECT * FROM orvex.tipos_teste ORDER BY CHAVE DESC");
  ASSERT_EQ(ds.size(), 2u);
  EXPECT_EQ(ds["CHAVE"].asDouble(), 12345678901.0);
  EXPECT_DOUBLE_EQ(ds["VALOR"].asDouble(), 1234.56);
  EXPECT_EQ(ds["nome"].asString(), "Ação");
  EXPECT_EQ(ds["DIA"].asDate(), (DateTime{2026, 2, 28}));
  EXPECT_EQ(ds["MOMENTO"].asDate(), (DateTime{2026, 2, 28, 13, 45, 7}));
  ds.next();
  for (const char* f : {"VALOR", "NOME", "DIA", "MOMENTO"}) EXPECT_TRUE(ds[f].isNull()) << f;
}

TEST_P(DbValuesTest, DatesCompareWithBoundDatesAndNamesRepeat) {
  db().exec("INSERT INTO orvex.tipos_teste (CHAVE, DIA) VALUES (1, '2026-01-10'), (2, '2026-01-20')");
  Dataset ds = db().query("SELECT CHAVE FROM orvex.tipos_teste WHERE DIA >= :d AND (CHAVE = :k OR :k = 0)",
                          {{"d", DateTime{2026, 1, 15}}, {"k", 0}});
  ASSERT_EQ(ds.size(), 1u);
  EXPECT_EQ(ds["CHAVE"].asInt(), 2);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM orvex.tipos_teste").asInt(), 2);
}

TEST_P(DbValuesTest, ASecondWriterWaitsForTheFirstInsteadOfFailing) {
  // The first session writes inside a transaction after reading; the second
  // one does the same on its own connection meanwhile. It must queue behind
  // the first and then succeed, never fail with "database is locked".
  db().exec("INSERT INTO orvex.tipos_teste (CHAVE, VALOR) VALUES (1, 0)");
  Db outra(ConnectionInfo::parse(scratch_->server()));
  if (!pg()) {
    EXPECT_EQ(outra.scalar("PRAGMA busy_timeout").asInt(), lockWaitSeconds() * 1000);
  }
  Transaction primeira(db());
  db().scalar("SELECT VALOR FROM orvex.tipos_teste WHERE CHAVE = 1");
  db().exec("UPDATE orvex.tipos_teste SET VALOR = VALOR + 1 WHERE CHAVE = 1");
  std::string erro;
  std::thread segunda([&] {
    try {
      Transaction tx(outra);
      outra.scalar("SELECT VALOR FROM orvex.tipos_teste WHERE CHAVE = 1");
      outra.exec("UPDATE orvex.tipos_teste SET VALOR = VALOR + 10 WHERE CHAVE = 1");
      tx.commit();
    } catch (const std::exception& e) {
      erro = e.what();
    }
  });
  primeira.commit();
  segunda.join();
  EXPECT_EQ(erro, "");
  EXPECT_EQ(db().scalar("SELECT VALOR FROM orvex.tipos_teste WHERE CHAVE = 1").asInt(), 11);
}

TEST_P(DbValuesTest, RollbackLeavesNothing) {
  {
    Transaction tx(db());
    db().exec("INSERT INTO orvex.tipos_teste (CHAVE) VALUES (1)");
  }
  EXPECT_EQ(db().scalar("SELECT count(*) FROM orvex.tipos_teste").asInt(), 0);
}

// An insert prepared once and run for many rows (how return rows are
// stored): each run inserts its row and hands back an empty table, on both
// engines, without fetching what an insert does not return.
TEST_P(DbValuesTest, PreparedInsertRunsOncePerRowAndReturnsNothing) {
  PreparedQuery insert(db(), "INSERT INTO orvex.tipos_teste (CHAVE, NOME, DIA) VALUES (:c, :n, :d)",
                       {{"c", ParamKind::integer}, {"n", ParamKind::text}, {"d", ParamKind::text}});
  for (int i = 1; i <= 3; ++i) {
    const Dataset none = insert.run({i, "linha " + std::to_string(i), Value(DateTime{2026, 2, i})});
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(none.fieldNames().empty());
  }
  Dataset ds = db().query("SELECT CHAVE, NOME, DIA FROM orvex.tipos_teste ORDER BY CHAVE");
  ASSERT_EQ(ds.size(), 3u);
  EXPECT_EQ(ds.at(2, "NOME").asString(), "linha 3");
  EXPECT_EQ(ds.at(2, "DIA").asDate(), (DateTime{2026, 2, 3}));
}

COBRANCA_DB_TEST_SUITE(DbValuesTest);

}  // namespace
}  // namespace cobranca
