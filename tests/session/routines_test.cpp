// The ERP's finance routines as SQL functions, on every engine: the results
// their callers rely on, over small rows inserted here.
#include <gtest/gtest.h>

#include <optional>

#include "nosso_numero_cases.hpp"
#include "session/nosso_numero.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

using test::DbTest;

// Tests build their rows with the helpers below, in order: business() first, since titles and
// batches name its company, bank, account and collection kind, then title() and batch(), and last
// instruction(), which names a title and a batch.
class FinanceRoutinesTest : public DbTest {
 protected:
  Value one(const std::string& sql, const Params& params = {}) { return db().scalar(sql, params); }

  // A company, bank 237 with an account, instruction types (1 entry,
  // 2 write-off, 4 abatement, 6 due date) and their bank codes, one
  // carteira and collection kind.
  void business() {
    db().exec("INSERT INTO orvex_fis.empresa (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Empresa')");
    db().exec("INSERT INTO orvex_fin.banco (CODIGO_BANCO, NOME) VALUES (237, 'Bradesco')");
    db().exec("INSERT INTO orvex_fin.agencia (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA) VALUES (1, 237, '1234')");
    // Batches use account 10; accounts 11 and 12 serve as the settlement accounts in the
    // returned-title test.
    db().exec("INSERT INTO orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, SEQUENCIAL_AGENCIA, "
              "NUMERO_CONTA) VALUES (10, 1, 1, '55555'), (11, 1, 1, '66666'), (12, 1, 1, '77777')");
    db().exec("INSERT INTO orvex_fin.instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, GERA_REMESSA, "
              "CAMPO_MODIFICACAO) VALUES (1, 'Entrada', 1, NULL), (2, 'Baixa', 1, NULL), (4, 'Abatimento', 1, 'A'), "
              "(6, 'Vencimento', 1, 'V'), (50, 'Liquidação', 0, NULL)");
    // The overlaps are deliberate test data: instruction 2 has two bank codes, 2 and 6, and bank
    // code 6 stands for both instruction 2 and instruction 50. InstructionCodesBothWays depends on
    // which one is chosen, so keep these rows and their order.
    db().exec("INSERT INTO orvex_fin.instrucao_banco (ID_INSTRUCAO_BANCO, CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, "
              "CODIGO_INSTRUCAO) VALUES (1, 237, 1, 1), (2, 237, 2, 2), (3, 237, 4, 4), (4, 237, 6, 106), "
              "(5, 237, 2, 6), (6, 237, 50, 6)");
    // A title reaches its printed carteira in two steps: collection kind 7 gives carteira 3, which
    // prints as '09'. The internal code and the printed one differ so that a mix-up shows.
    db().exec("INSERT INTO orvex_fin.carteira (CODIGO_CARTEIRA, CARTEIRA_IMPRESSAO, IMPRIME_BOLETO) VALUES (3, '09', 1)");
    db().exec("INSERT INTO orvex_fin.especie_cobranca (ID_ESPECIE_COBRANCA, DESCRICAO, CODIGO_CARTEIRA) "
              "VALUES (7, 'Boleto', 3)");
  }

  void title(long long key, const std::string& numero, double valor) {
    db().exec("INSERT INTO orvex_fin.titulo_receber (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, CODIGO_EMPRESA, "
              "ID_ESPECIE_COBRANCA, CODIGO_BANCO) VALUES (:k, :n, :v, 1, 7, 237)",
              {{"k", key}, {"n", numero}, {"v", valor}});
  }

  // The approval letter decides whether the abatement routines count the row: "A" counts, "P" does
  // not. Without a complemento the column is bound as NULL, not as an empty text.
  void instruction(long long key, long long batch, long long titulo, int code, const char* approval,
                   const char* complemento = nullptr) {
    db().exec("INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
              "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, SITUACAO_APROVACAO, COMPLEMENTO) "
              "VALUES (:k, :b, :c, :t, sysdate(), :a, :comp)",
              {{"k", key}, {"b", batch}, {"c", code}, {"t", titulo}, {"a", approval},
               {"comp", complemento ? Value(complemento) : Value()}});
  }

  void batch(long long key) {
    db().exec("INSERT INTO orvex_fin.remessa (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, DATA, "
              "SEQUENCIAL_CONTA_CORRENTE) VALUES (:k, 1, 237, sysdate(), 10)",
              {{"k", key}});
  }
};

TEST_P(FinanceRoutinesTest, NossoNumeroKnownGoodOnTheEngine) {
  for (const auto& c : test::nossoNumeroCases()) {
    // The dots belong to the routine's name, so the whole name is quoted as one identifier;
    // unquoted, the engine would read them as separators.
    std::string sql = std::string("SELECT \"orvex_fin.pkg_remessa.numero_titulo_") + c.routine + "\"(";
    Params params;
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      // Builds one named parameter per argument, such as (:a0, :a1), with names that match those
      // pushed on the next line.
      sql += (i ? ", :a" : ":a") + std::to_string(i);
      params.push_back({"a" + std::to_string(i), c.args[i]});
    }
    EXPECT_EQ(one(sql + ")", params).asString(), c.expected) << c.routine << " (" << c.source << ")";
  }
}

TEST_P(FinanceRoutinesTest, NossoNumeroOddInputsAsInCpp) {
  // Whatever a column may hold, the engine's routine and the C++ rule agree
  // (a null reads as an empty text).
  const std::optional<std::string> odd[] = {std::nullopt, "", "0", "12-3", "abc", "0001234567890123456", " 7 "};
  for (const auto& r : pkg_remessa::nossoNumeroRoutines()) {
    // Puts each odd value in one position at a time and "1234" in the others, so a two-argument
    // routine is called 14 times and a mismatch points to a single argument.
    for (int pos = 0; pos < r.args; ++pos) {
      for (const auto& v : odd) {
        std::vector<std::string> args(static_cast<std::size_t>(r.args), "1234");
        args[static_cast<std::size_t>(pos)] = v.value_or("");
        std::string sql = std::string("SELECT \"") + r.name + "\"(";
        Params params;
        for (int i = 0; i < r.args; ++i) {
          sql += (i ? ", :a" : ":a") + std::to_string(i);
          // The engine gets a real NULL where the value is missing, while the C++ rule gets the
          // empty text stored in args; the two results must still be equal.
          params.push_back({"a" + std::to_string(i), i == pos ? Value(v) : Value(args[static_cast<std::size_t>(i)])});
        }
        EXPECT_EQ(one(sql + ")", params).asString(), r.fn(std::vector<std::string_view>(args.begin(), args.end())))
            << r.name << " argument " << pos << " = " << (v ? "'" + *v + "'" : "null");
      }
    }
  }
}

TEST_P(FinanceRoutinesTest, NossoNumeroFromColumnsNumbersAndNulls) {
  // Callers pass numbers (lengths, flags) and columns, not only texts.
  EXPECT_EQ(one("SELECT \"orvex_fin.pkg_remessa.numero_titulo_brasil\"(:n, 7)", {{"n", "32948600000000196"}}).asString(),
            "32948600000000196");
  // length() gives the integer 6, which has to select the same form as the text "6" in the case
  // table.
  EXPECT_EQ(one("SELECT \"orvex_fin.pkg_remessa.numero_titulo_brasil\"(:n, length(:c))",
                {{"n", "12345600005"}, {"c", "123456"}})
                .asString(),
            "12345600005X");
  EXPECT_EQ(one("SELECT \"orvex_fin.pkg_remessa.numero_titulo_banco_cef\"('24', :n, 1)", {{"n", "11136997"}}).asString(),
            "24000000111369979");
  // With the carteira null only the number weighs in: 2 x 2 = 4 and 11 - 4 = 7. Carteira 19 with
  // the same number gives 8.
  EXPECT_EQ(one("SELECT \"orvex_fin.pkg_remessa.numero_titulo_bradesco\"(NULL, '2')").asString(), "000000000027");
  business();
  title(1, "100/2", 10);
  db().exec("UPDATE orvex_fin.titulo_receber SET NUMERO_TITULO_BANCO = '51350000004' WHERE SEQUENCIAL_TITULO_RECEBER = 1");
  EXPECT_EQ(one("SELECT \"orvex_fin.pkg_remessa.numero_titulo_bradesco\"(c.CARTEIRA_IMPRESSAO, t.NUMERO_TITULO_BANCO) "
                "FROM orvex_fin.titulo_receber t JOIN orvex_fin.especie_cobranca e "
                "ON e.ID_ESPECIE_COBRANCA = t.ID_ESPECIE_COBRANCA JOIN orvex_fin.carteira c "
                "ON c.CODIGO_CARTEIRA = e.CODIGO_CARTEIRA")
                .asString(),
            "51350000004P");
  // Hyphens and spaces do not count: both texts hold the same nineteen digits, so both calls must
  // give the same check digit.
  EXPECT_EQ(one("SELECT \"orvex_fin.pkg_remessa.numero_titulo_kobold\"(:p) DIGITO", {{"p", "0057123451101234567"}})
                .asString(),
            one("SELECT \"orvex_fin.pkg_remessa.numero_titulo_kobold\"(:p)", {{"p", "0057-12345 110 1234567"}}).asString());
}

TEST_P(FinanceRoutinesTest, RightsOfTheUser) {
  const std::string sql =
      "SELECT \"orvex.pkg_orvex.get_no_insert\"(), \"orvex.pkg_orvex.get_no_update\"(), "
      "\"orvex.pkg_orvex.get_no_delete\"()";
  Dataset all = db().query(sql);
  // The -1 default stands in for a null, so three nulls would add up to -3 and not pass as three
  // zeros.
  EXPECT_EQ(all.row(0)[0].asInt(-1) + all.row(0)[1].asInt(-1) + all.row(0)[2].asInt(-1), 0) << "no row: every right";
  // The name is stored in capitals, as the routines must find it. The second row denies everything
  // to another user and must not affect this one, and the NULL flag has to read as 0.
  db().exec("INSERT INTO orvex.direito_usuario (USERNAME, NO_INSERT, NO_UPDATE, NO_DELETE) "
            "VALUES (upper(\"orvex.user\"()), 1, NULL, 0), ('someone_else', 1, 1, 1)");
  Dataset r = db().query(sql);
  EXPECT_EQ(r.row(0)[0].asInt(-1), 1);
  EXPECT_EQ(r.row(0)[1].asInt(-1), 0);
  EXPECT_EQ(r.row(0)[2].asInt(-1), 0);
}

TEST_P(FinanceRoutinesTest, TitleAmountsAndInstalment) {
  business();
  title(1, "4711/3", 100);
  title(2, "4712", 50);
  title(3, "4713-12", 80);
  // A negative receipt is a reversal: it raises the open amount again, and its value without the
  // sign is what valor_estorno_parcial adds up. Title 2 gets no receipt at all.
  db().exec("INSERT INTO orvex_fin.recebimento_titulo (SEQUENCIAL_RECEBIMENTO, SEQUENCIAL_TITULO_RECEBER, "
            "VALOR_RECEBIDO) VALUES (1, 1, 30.10), (2, 1, 20), (3, 1, -5.05), (4, 3, 90)");
  const auto aberto = [&](int t) {
    return one("SELECT \"orvex_fin.pkg_titulo_receber.valor_aberto\"(:t)", {{"t", t}});
  };
  EXPECT_DOUBLE_EQ(aberto(1).asDouble(), 54.95);  // 100 - 30.10 - 20 + 5.05
  EXPECT_DOUBLE_EQ(aberto(2).asDouble(), 50);
  EXPECT_DOUBLE_EQ(aberto(3).asDouble(), 0);  // overpaid: nothing open
  // An unknown title gives null, which callers can tell from a paid title's 0.
  EXPECT_TRUE(aberto(99).isNull());
  const auto estorno = [&](int t) {
    return one("SELECT \"orvex_fin.pkg_remessa.valor_estorno_parcial\"(:t)", {{"t", t}});
  };
  EXPECT_DOUBLE_EQ(estorno(1).asDouble(), 5.05);
  // A known title without reversals gives a real 0; a null would show as -1.
  EXPECT_EQ(estorno(2).asDouble(-1), 0);
  EXPECT_TRUE(estorno(99).isNull());
  // Characters 2 and 3 are what callers use.
  EXPECT_EQ(one("SELECT substr(\"orvex_fin.parcela\"(1), 2, 2)").asString(), "03");
  // A number with no separator counts as the first instalment. The next title shows that a hyphen
  // separates as well as a slash does.
  EXPECT_EQ(one("SELECT \"orvex_fin.parcela\"(2)").asString(), "/01");
  EXPECT_EQ(one("SELECT \"orvex_fin.parcela\"(3)").asString(), "/12");
  EXPECT_TRUE(one("SELECT \"orvex_fin.parcela\"(99)").isNull());
}

TEST_P(FinanceRoutinesTest, AbatementsAndWhichInstructionsTravel) {
  business();
  batch(100);
  batch(200);
  title(1, "1", 500);
  title(2, "2", 500);
  title(3, "3", 500);
  // Title 1: entry and abatement in the same batch (plus an abatement not
  // approved, and one in another batch).
  instruction(11, 100, 1, 1, "A");
  instruction(12, 100, 1, 4, "A", "150,50");
  instruction(13, 100, 1, 4, "P", "99");
  instruction(14, 200, 1, 4, "A", "7");
  // Title 2: only abatements.
  instruction(21, 100, 2, 4, "A", "1.234,56");
  instruction(22, 100, 2, 4, "A", "10.5");
  // Title 3: a due-date change and an abatement with an unreadable amount.
  instruction(31, 100, 3, 6, "A", "31/12/2030");
  instruction(32, 100, 3, 4, "A", "abc");

  const auto call = [&](const char* routine, const char* args, const Params& p) {
    return one(std::string("SELECT \"orvex_fin.") + routine + "\"(" + args + ")", p);
  };
  const auto total = [&](int b, int t) { return call("valor_abatimento_remessa", ":b, :t", {{"b", b}, {"t", t}}).asDouble(-1); };
  // The pending 99 and the 7 of batch 200 stay out of the sum.
  EXPECT_DOUBLE_EQ(total(100, 1), 150.50);
  EXPECT_DOUBLE_EQ(total(200, 1), 7);
  EXPECT_DOUBLE_EQ(total(100, 2), 1245.06);
  // The unreadable "abc" counts as 0 instead of raising an error, and the date held by the
  // due-date change is not taken for an amount.
  EXPECT_DOUBLE_EQ(total(100, 3), 0);
  EXPECT_DOUBLE_EQ(total(300, 3), 0);  // nothing: 0, not null

  // With an instruction's key and code added, the routine answers for that one record and not for
  // the whole title.
  const auto own = [&](int b, int t, int k, int c) {
    return call("valor_abatimento_remessa", ":b, :t, :k, :c", {{"b", b}, {"t", t}, {"k", k}, {"c", c}}).asDouble(-1);
  };
  EXPECT_DOUBLE_EQ(own(100, 1, 11, 1), 150.50);  // the entry carries the batch's abatement
  EXPECT_DOUBLE_EQ(own(100, 1, 12, 4), 150.50);
  // Instruction 22 reports its own 10.5, not the 1245.06 of both abatements.
  EXPECT_DOUBLE_EQ(own(100, 2, 22, 4), 10.5);
  EXPECT_DOUBLE_EQ(own(100, 3, 31, 6), 0);

  // Answers 1 when an abatement shares its batch with the title's entry. Title 3 also has a second
  // instruction, but that is a due-date change, so its abatement keeps a record of its own.
  const auto possue = [&](int t, int c) {
    return call("possue_instrucao_remessa", ":b, :t, :c", {{"b", 100}, {"t", t}, {"c", c}}).asInt(-1);
  };
  EXPECT_EQ(possue(1, 1), 0);
  EXPECT_EQ(possue(1, 4), 1) << "the abatement travels in the entry record";
  EXPECT_EQ(possue(2, 4), 0);
  EXPECT_EQ(possue(3, 6), 0);
  EXPECT_EQ(possue(3, 4), 0);

  // Answers 1 when the title's instructions in the batch are abatements and nothing else: title 1
  // also has an entry and title 3 a due-date change, so only title 2 qualifies.
  const auto apenas = [&](int t, int c) {
    return call("apenas_instrucao_abatimento", ":b, :t, :c", {{"b", 100}, {"t", t}, {"c", c}}).asInt(-1);
  };
  EXPECT_EQ(apenas(1, 4), 0);
  EXPECT_EQ(apenas(1, 1), 0);
  EXPECT_EQ(apenas(2, 4), 1);
  EXPECT_EQ(apenas(3, 4), 0);
}

TEST_P(FinanceRoutinesTest, RemovingInstructionsFromTheirBatch) {
  business();
  batch(100);
  batch(200);
  title(1, "1", 10);
  for (int k = 1; k <= 3; ++k) instruction(k, 100, 1, 1, "A");
  instruction(4, 200, 1, 2, "A");
  instruction(5, 200, 1, 6, "A");
  const auto inBatch = [&](int b) {
    return one("SELECT count(*) FROM orvex_fin.instrucao_titulo WHERE SEQUENCIAL_REMESSA = :b", {{"b", b}}).asInt();
  };
  // The result is the number of instructions taken out of the batch. Batch 200 must keep its two.
  EXPECT_EQ(one("SELECT \"orvex_fin.pkg_instrucao_titulo.remove_instrucao_remessa\"(:b)", {{"b", 100}}).asInt(), 3);
  EXPECT_EQ(inBatch(100), 0);
  EXPECT_EQ(inBatch(200), 2);

  // Without an argument the routine takes the instruction keys from the rows stored under key 0 of
  // the IN-clause table, so leftovers there must go first or they would be detached too.
  lib().limpaClausulaIn(0);
  lib().insereClausulaIn(0, 4.0);
  lib().insereClausulaIn(7, 5.0);  // another key: left alone
  EXPECT_EQ(one("SELECT \"orvex_fin.pkg_instrucao_titulo.remove_instrucao_remessa\"()").asInt(), 1);
  // Instruction 5 was listed under key 7, so it stays in batch 200.
  EXPECT_EQ(one("SELECT SEQUENCIAL_REMESSA FROM orvex_fin.instrucao_titulo WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 5")
                .asInt(),
            200);
  EXPECT_EQ(db().query("SELECT * FROM orvex_fin.instrucao_titulo").size(), 5u) << "detached, never deleted";
  lib().limpaClausulaIn(0);
  lib().limpaClausulaIn(7);
}

TEST_P(FinanceRoutinesTest, InstructionCodesBothWays) {
  business();
  // "REM" turns an instruction type into the bank's code, as text of at least two digits; "RET"
  // turns the bank's code back into a type.
  const auto troca = [&](int banco, int codigo, const char* dir) {
    return one("SELECT \"orvex_fin.pkg_instrucao_cobranca.troca_instrucao_cobranca\"(:b, :c, :d)",
               {{"b", banco}, {"c", codigo}, {"d", dir}});
  };
  EXPECT_EQ(troca(237, 1, "REM").asString(), "01");
  EXPECT_EQ(troca(237, 6, "REM").asString(), "106");
  EXPECT_EQ(troca(237, 2, "REM").asString(), "02") << "the first entry of the bank wins";
  // An unknown instruction, or below it a bank without codes, gives null rather than an error.
  EXPECT_TRUE(troca(237, 99, "REM").isNull());
  EXPECT_TRUE(troca(341, 1, "REM").isNull());
  EXPECT_EQ(troca(237, 6, "RET").asInt(), 50) << "a return-only type before the remittance instruction";
  EXPECT_EQ(troca(237, 4, "RET").asInt(), 4);
  EXPECT_TRUE(troca(237, 77, "RET").isNull());
  // The direction is case-sensitive, and an unknown one raises an error instead of returning null.
  EXPECT_THROW(troca(237, 1, "rem"), DbError);
}

TEST_P(FinanceRoutinesTest, AccountCreditedForAReturnedTitle) {
  business();
  title(1, "1", 10);
  // The row with CARTEIRA_BANCO 0 is the account's general rule and the one with 9 a specific one.
  // Every value differs between them, so each check shows which row was used.
  db().exec("INSERT INTO orvex_fin.conta_corrente_retorno (SEQUENCIAL_CONTA_CORRENTE, CARTEIRA_BANCO, "
            "SEQUENCIAL_CONTA_LIQUIDACAO, CODIGO_HISTORICO, CODIGO_TIPO_BAIXA, CODIGO_CARTEIRA) "
            "VALUES (10, 0, 11, 5, 6, NULL), (10, 9, 12, 7, 8, 4)");
  const std::string sql =
      "SELECT \"orvex_fin.pkg_conta_corrente.conta_liquidacao_retorno\"(:c, :t, :k) SEQUENCIAL_CONTA_LIQUIDACAO, "
      "\"orvex_fin.pkg_conta_corrente.historico_retorno\"(:c, :t, :k) CODIGO_HISTORICO, "
      "\"orvex_fin.pkg_conta_corrente.tipo_baixa_retorno\"(:c, :t, :k) CODIGO_TIPO_BAIXA, "
      "\"orvex_fin.pkg_conta_corrente.carteira_retorno\"(:c, :t, :k) CARTEIRA_TITULO";
  Dataset exact = db().query(sql, {{"c", 10}, {"t", 1}, {"k", 9}});
  EXPECT_EQ(exact.at(0, "SEQUENCIAL_CONTA_LIQUIDACAO").asInt(), 12);
  EXPECT_EQ(exact.at(0, "CODIGO_HISTORICO").asInt(), 7);
  EXPECT_EQ(exact.at(0, "CARTEIRA_TITULO").asInt(), 4);
  // Carteira 3 has no row, so the general one answers. Its CODIGO_CARTEIRA is NULL, which sends
  // carteira_retorno to the title: kind 7 leads to carteira 3.
  Dataset any = db().query(sql, {{"c", 10}, {"t", 1}, {"k", 3}});
  EXPECT_EQ(any.at(0, "SEQUENCIAL_CONTA_LIQUIDACAO").asInt(), 11);
  EXPECT_EQ(any.at(0, "CODIGO_TIPO_BAIXA").asInt(), 6);
  EXPECT_EQ(any.at(0, "CARTEIRA_TITULO").asInt(), 3) << "the carteira of the title's collection kind";
  // Account 11 has no rows, so there is not even a general rule to fall back on.
  Dataset none = db().query(sql, {{"c", 11}, {"t", 1}, {"k", 9}});
  EXPECT_TRUE(none.at(0, "SEQUENCIAL_CONTA_LIQUIDACAO").isNull());
  // The form that returns rows is called in FROM and checked on PostgreSQL alone; it must choose
  // the same row as the single-value routines.
  if (pg()) {
    Dataset rows = db().query(
        "SELECT * FROM \"orvex_fin.pkg_conta_corrente.ppl_conta_corrente_retorno\"(:c, :t, :k)",
        {{"c", 10}, {"t", 1}, {"k", 9}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.at(0, "SEQUENCIAL_CONTA_LIQUIDACAO").asInt(), 12);
  }
}

TEST_P(FinanceRoutinesTest, CedenteAndBatchDateInTheBanksForm) {
  const auto cedente = [&](int banco, const char* c) {
    return one("SELECT \"orvex_fin.pkg_remessa.formata_codigo_cedente\"(:b, :c)", {{"b", banco}, {"c", c}});
  };
  // Bank 748 takes five digits, cutting a longer code on the right and padding a shorter one with
  // zeros; bank 104 keeps the first six. For 237 the outer spaces go but the hyphen stays.
  EXPECT_EQ(cedente(748, "123456").asString(), "12345");
  EXPECT_EQ(cedente(748, "623").asString(), "00623");
  EXPECT_EQ(cedente(104, "1234567").asString(), "123456");
  EXPECT_EQ(cedente(237, " 0012345-6 ").asString(), "0012345-6");
  EXPECT_TRUE(one("SELECT \"orvex_fin.pkg_remessa.formata_codigo_cedente\"(237, NULL)").isNull());
  const auto data = [&](int banco) {
    return one("SELECT \"orvex_fin.pkg_remessa.formata_data_remessa\"(:b, :d)",
               {{"b", banco}, {"d", DateTime{2024, 3, 5, 14, 30, 0}}})
        .asString();
  };
  // 5 March 2024 comes out as day, month and two-digit year for bank 237, but as four-digit year,
  // month and day for 748. The time of day is dropped.
  EXPECT_EQ(data(237), "050324");
  EXPECT_EQ(data(748), "20240305");
  business();
  batch(1);
  // The batch is dated with the current time, so the length is compared and not the text. This
  // also runs the routine on column values instead of bound ones.
  EXPECT_EQ(one("SELECT length(\"orvex_fin.pkg_remessa.formata_data_remessa\"(CODIGO_BANCO, DATA)) "
                "FROM orvex_fin.remessa")
                .asInt(),
            6);
}

COBRANCA_DB_TEST_SUITE(FinanceRoutinesTest);

}  // namespace
}  // namespace cobranca
