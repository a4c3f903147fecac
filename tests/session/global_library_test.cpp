// The session: login text, after-connect steps and the database routines.
#include <gtest/gtest.h>

#include "session/global_library.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

// Each kind of line end (CR alone, CRLF, LF) ends an entry here, and an entry splits at its first
// equals sign, so "PASSWORD=s=3" keeps "s=3". The unknown name "other" is passed over without an
// error.
TEST(LoginParams, NamesIgnoreCaseAndAnyLineBreak) {
  auto p = LoginParams::parse("server name=sqlite:/x.db\rUser Name=ana\r\nPASSWORD=s=3\nother=1\ndefault company=12");
  EXPECT_EQ(p.serverName, "sqlite:/x.db");
  EXPECT_EQ(p.userName, "ana");
  EXPECT_EQ(p.password, "s=3");
  EXPECT_EQ(p.defaultCompany, "12");
  // A name absent from the text leaves its field empty.
  EXPECT_EQ(LoginParams::parse("SERVER NAME=a").defaultCompany, "");
}

using test::DbTest;
class SessionTest : public DbTest {};

// Spaces around the number are tolerated, so " 7 " selects company 7, while text that is no number
// falls back to 0 instead of stopping the login.
TEST_P(SessionTest, DefaultCompanyEmptyOrNotANumberSelectsZero) {
  for (const char* company : {"", "abc", " 7 "}) {
    auto s = secondSession(company);
    EXPECT_EQ(s->empresaAtual(), std::string(company) == " 7 " ? 7 : 0) << "'" << company << "'";
  }
  lib().setEmpresa(3);
  EXPECT_EQ(lib().empresaAtual(), 3);
}

TEST_P(SessionTest, SequenceNamesAndTheirFailure) {
  // Both spellings must reach one sequence: the second call trims nothing and is in capitals, yet
  // has to give the very next number.
  const double a = lib().proximoSequencial(" orvex_fin.sq_remessa ");
  EXPECT_EQ(lib().proximoSequencial("ORVEX_FIN.SQ_REMESSA"), a + 1);
  try {
    lib().proximoSequencial("  orvex_fin.sq_nada  ");
    // FAIL() returns from the test rather than throwing, so the catch below does not swallow it.
    // The expected message shows the name trimmed but in the caller's own letter case.
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Sequence orvex_fin.sq_nada não existe!");
  }
}

TEST_P(SessionTest, ClauseInAcceptsOnlyItsTypes) {
  // Rows left under key 5 would upset the count of four below.
  lib().limpaClausulaIn(5);
  lib().insereClausulaIn(5, std::int32_t{10});
  lib().insereClausulaIn(5, 2.5);
  lib().insereClausulaIn(5, std::string("x"));
  lib().insereClausulaIn(5, DateTime{2024, 2, 29});
  // Width matters: a 32-bit integer is stored above, while the 64-bit one is refused like the bool
  // and the default value.
  for (const ClauseValue& bad : {ClauseValue{true}, ClauseValue{std::int64_t{1}}, ClauseValue{}}) {
    try {
      lib().insereClausulaIn(5, bad);
      FAIL() << "accepted";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
    }
  }
  Dataset ds = db().query("SELECT NUMERO, DATA, CARACTER FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 5 ORDER BY NUMERO");
  // Four rows for four accepted values also proves that the three refusals stored nothing.
  ASSERT_EQ(ds.size(), 4u);
  // 10 + 2.5; the text and date rows add nothing to the sum.
  EXPECT_EQ(db().scalar("SELECT sum(NUMERO) FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 5").asDouble(), 12.5);
  EXPECT_EQ(db().scalar("SELECT DATA FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 5 AND DATA IS NOT NULL").asDate(),
            (DateTime{2024, 2, 29}));
  lib().limpaClausulaIn(5);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 5").asInt(), 0);
}

TEST_P(SessionTest, ServerClockAndUser) {
  const DateTime server = lib().dataHoraServidor();
  // With serials counted in days, 1.0 / 24 is one hour, so a server clock in another time zone
  // fails here too.
  EXPECT_LT(std::abs(server.serial() - DateTime::now().serial()), 1.0 / 24);
  EXPECT_FALSE(lib().usuarioBanco().empty());
}

COBRANCA_DB_TEST_SUITE(SessionTest);

}  // namespace
}  // namespace cobranca

namespace cobranca {
namespace {

class SessionDemoTest : public test::DbTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp runs, so that the flag is already there when the database is
    // prepared.
    withDemo_ = true;
    DbTest::SetUp();
  }
};

TEST_P(SessionDemoTest, BuscaCampoBindsTheKeyAndAddsTheCondition) {
  EXPECT_EQ(lib().buscaCampo("ORVEX_FIN.BANCO", "CODIGO_BANCO", "CODIGO_BANCO", 237), "237");
  // Bank 237 exists, as the line above shows, so the empty result comes from the extra condition
  // being joined to the key with AND.
  EXPECT_EQ(lib().buscaCampo("ORVEX_FIN.BANCO", "CODIGO_BANCO", "CODIGO_BANCO", 237, "CODIGO_BANCO = 1"),
            std::nullopt);
  // The key is a value, never SQL.
  EXPECT_EQ(lib().buscaCampo("ORVEX_FIN.BANCO", "CODIGO_BANCO", "NOME", "x' OR '1'='1"), std::nullopt);
}

TEST_P(SessionDemoTest, HomologationProbe) {
  Dataset pair = db().query("SELECT ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE FROM orvex_fin.homologacao_boleto");
  // The pair comes from the demo rows, so the test must stop here if there are none to read.
  ASSERT_FALSE(pair.empty());
  EXPECT_TRUE(lib().existeHomologacao(pair["ID_ESPECIE_COBRANCA"].asDouble(),
                                      pair["SEQUENCIAL_CONTA_CORRENTE"].asDouble()));
  EXPECT_FALSE(lib().existeHomologacao(-1, pair["SEQUENCIAL_CONTA_CORRENTE"].asDouble()));
}

TEST_P(SessionDemoTest, LogoOnlyWhenItIsAPicture) {
  // No logo, or bytes no picture loader accepts: nothing, never an error.
  db().exec("UPDATE orvex_fis.empresa SET LOGOTIPO = NULL");
  EXPECT_EQ(lib().logotipoEmpresa(), std::nullopt);
  // Binary literals differ: PostgreSQL needs decode(), SQLite takes x'...'.
  const char* setText = pg() ? "UPDATE orvex_fis.empresa SET LOGOTIPO = decode('6e616461', 'hex')"
                             : "UPDATE orvex_fis.empresa SET LOGOTIPO = x'6e616461'";
  db().exec(setText);
  EXPECT_EQ(lib().logotipoEmpresa(), std::nullopt);
  const char* setPng = pg() ? "UPDATE orvex_fis.empresa SET LOGOTIPO = decode('89504e470d0a1a0a', 'hex')"
                            : "UPDATE orvex_fis.empresa SET LOGOTIPO = x'89504e470d0a1a0a'";
  db().exec(setPng);
  auto logo = lib().logotipoEmpresa();
  ASSERT_TRUE(logo.has_value());
  // The eight bytes come back whole with no image data after them, so the check does not need a
  // complete picture.
  EXPECT_EQ(logo->size(), 8u);
}

COBRANCA_DB_TEST_SUITE(SessionDemoTest);

}  // namespace
}  // namespace cobranca
