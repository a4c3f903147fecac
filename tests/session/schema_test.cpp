// The ERP schema and the demo business: both engines build the same tables,
// upgrades are idempotent, and the demo holds together the way the remittance
// and return code walks it (accounts -> agencies -> banks, instructions ->
// titles -> invoices, accounts that answer the real return files).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "session/erp_schema.hpp"
#include "support/test_db.hpp"
#include "support/fixtures.hpp"

namespace cobranca {
namespace {

namespace fs = std::filesystem;
using test::DbTest;

// The cast to unsigned char matters because toupper is undefined for negative values, which a byte
// of an accented letter has where char is signed. Schema, table and column names go through here
// so that two spellings which differ only in case compare equal.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Keeps the digits in their order and drops everything else, so "12.345-6" gives "123456". A text
// without digits gives an empty string.
std::string digits(const std::string& s) {
  std::string d;
  for (char c : s)
    if (std::isdigit(static_cast<unsigned char>(c))) d += c;
  return d;
}

// "schema.table" -> column names in order, as the CREATE TABLE texts of an
// engine's migrations declare them (from version `from` on: the base of
// version 1 differs by engine on purpose).
std::map<std::string, std::vector<std::string>> declaredColumns(Engine engine, int from = 1) {
  std::map<std::string, std::vector<std::string>> tables;
  // This is a line reader and not an SQL parser. It relies on CREATE TABLE standing at the very
  // start of a line, one column per line below it, and the closing parenthesis at the start of a
  // line of its own.
  for (const auto& m : migrations(engine)) {
    if (m.version < from) continue;
    std::istringstream in{std::string(m.sql)};
    std::string line, current;
    while (std::getline(in, line)) {
      if (line.rfind("CREATE TABLE ", 0) == 0) {
        // 13 is the length of "CREATE TABLE ". The name ends at the next white space, so an
        // opening parenthesis written directly against it would become part of the name.
        std::istringstream words(line.substr(13));
        words >> current;
        current = upper(current);
        // Naming the entry creates it, so a table shows up in the result even when no column line
        // follows it.
        tables[current];
        continue;
      }
      // Outside a table body a line is ignored, which skips indexes, inserts and other statements
      // between two tables.
      if (current.empty()) continue;
      if (line.rfind(")", 0) == 0) {
        current.clear();
        continue;
      }
      std::istringstream words(line);
      std::string first;
      words >> first;
      // Blank lines, comments and the two kinds of table constraint are not columns. The first
      // word of any other line is taken for a column name, so a table constraint that begins with
      // another word, such as FOREIGN or CHECK, would need adding here.
      if (first.empty() || first == "PRIMARY" || first == "UNIQUE" || first.rfind("--", 0) == 0) continue;
      tables[current].push_back(upper(first));
    }
  }
  return tables;
}

std::vector<std::string> liveColumns(Db& db, std::string qualified) {
  // PostgreSQL folds unquoted names to lower case and its information_schema is compared exactly,
  // so the upper-case names from declaredColumns would find nothing there.
  for (char& c : qualified) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto dot = qualified.find('.');
  const std::string schema = qualified.substr(0, dot), table = qualified.substr(dot + 1);
  // Each engine lists its columns from its own catalogue, in declared order. Both texts use the
  // same parameter names, so one Params serves either.
  const char* sql = db.engine() == Engine::sqlite
                        ? "SELECT name FROM pragma_table_info(:t, :s) ORDER BY cid"
                        : "SELECT column_name FROM information_schema.columns WHERE table_schema = :s "
                          "AND table_name = :t ORDER BY ordinal_position";
  const Params params{{"t", table}, {"s", schema}};
  Dataset ds = db.query(sql, params);
  std::vector<std::string> out;
  // Upper case again, to match what declaredColumns returns. A table the database lacks yields no
  // rows and so an empty list, which then differs from the declared one.
  for (std::size_t i = 0; i < ds.size(); ++i) out.push_back(upper(ds.row(i)[0].asString()));
  return out;
}

// Both engines' scripts declare the same tables with the same columns in the
// same order (the code reads rows by name, the host by position), and the
// live database has exactly what the scripts declare.
TEST(ErpSchemaScripts, EnginesDeclareTheSameTablesAndColumns) {
  const auto pg = declaredColumns(Engine::postgresql, 2);
  const auto lite = declaredColumns(Engine::sqlite, 2);
  // Without this check, two empty maps would compare equal and the test would pass if the reader
  // stopped recognising the scripts.
  ASSERT_GT(pg.size(), 40u);
  // The column lists are vectors, so a column that is present in both engines but at another
  // position also fails here.
  EXPECT_EQ(pg, lite);
}

// Starts from a database without the ERP schema, because these tests run the upgrade themselves
// and look at the state before and after it.
class ErpSchemaTest : public DbTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp is called, so the choice is already made when the base class
    // prepares the database.
    withSchema_ = false;
    DbTest::SetUp();
  }
};

TEST_P(ErpSchemaTest, UpgradeAppliesEveryVersionOnceAndBuildsTheDeclaredTables) {
  EXPECT_EQ(schemaVersion(db()), 0);
  const int latest = latestSchemaVersion(GetParam());
  // The upgrade returns how many migrations it applied: all of them on an empty database, and none
  // when it is repeated below.
  EXPECT_EQ(upgradeSchema(db()), static_cast<int>(migrations(GetParam()).size()));
  EXPECT_EQ(schemaVersion(db()), latest);
  EXPECT_EQ(upgradeSchema(db()), 0);
  // This compares a number of rows with the highest version number, so it holds only while
  // versions are numbered from 1 without gaps and each leaves one row.
  EXPECT_EQ(db().scalar("SELECT count(*) FROM orvex.schema_version").asInt(), latest);
  EXPECT_EQ(db().scalar("SELECT nome FROM orvex.schema_version WHERE versao = 2").asString(), "erp_tables");

  // Version 1 is included this time, since each engine is compared with its own scripts and not
  // with the other engine's.
  for (const auto& [table, columns] : declaredColumns(GetParam()))
    EXPECT_EQ(liveColumns(db(), table), columns) << table;
}

TEST_P(ErpSchemaTest, DemoLoadsOnceAndRefusesASecondLoad) {
  upgradeSchema(db());
  lib().afterConnect();
  EXPECT_FALSE(hasDemo(db()));
  // The machine's folder goes where the demo names its folders, whatever
  // characters it holds; the caller learns which folders to create.
  const std::string folder = "/home/o'neil/dados demo";
  // The folder is passed with a trailing slash, yet the expected paths have a single one before
  // "remessa". The apostrophe in the name would end an SQL literal early if it were put into the
  // script unescaped.
  const auto folders = cobranca::loadDemo(db(), folder + "/");
  EXPECT_EQ(folders, (std::vector<std::string>{folder + "/remessa", folder + "/remessa/bb"}));
  EXPECT_EQ(db().scalar("SELECT DIRETORIO_REMESSA_CONTA FROM orvex_fin.conta_corrente "
                        "WHERE SEQUENCIAL_CONTA_CORRENTE = 1").asString(),
            folder + "/remessa/bb");
  EXPECT_EQ(db().scalar("SELECT NOME_ARQUIVO FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = 1").asString(),
            folder + "/remessa/CB1202001.REM");
  // No row may still carry the marker that stands for the folder in the demo's texts.
  EXPECT_EQ(db().scalar("SELECT count(*) FROM orvex_fin.remessa WHERE NOME_ARQUIVO LIKE '%PASTA_DEMO%'").asInt(), 0);
  EXPECT_TRUE(hasDemo(db()));
  // Counted before the second load, so that the check after the exception shows the refused load
  // left no extra titles behind.
  const auto titles = db().scalar("SELECT count(*) FROM orvex_fin.titulo_receber").asInt();
  EXPECT_THROW(cobranca::loadDemo(db(), test::kDemoFolder), DbError);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM orvex_fin.titulo_receber").asInt(), titles);
  // Keys given explicitly by the demo are behind the sequence.
  EXPECT_GT(lib().proximoSequencial("orvex_fin.sq_remessa"),
            db().scalar("SELECT max(SEQUENCIAL_REMESSA) FROM orvex_fin.remessa").asDouble());
}

COBRANCA_DB_TEST_SUITE(ErpSchemaTest);

class DemoTest : public DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
  }
  // Shorthand for queries that return one number; most checks below count the rows that break a
  // rule and expect 0.
  std::int64_t count(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).asInt(); }
};

TEST_P(DemoTest, AccountsReachTheirAgencyAndBankAndNameWritersAndReaders) {
  EXPECT_GE(count("SELECT count(*) FROM orvex_fin.conta_corrente WHERE ATIVA = 'S'"), 10);
  // The joins are outer ones on purpose: an account whose agency, bank or company is missing stays
  // in the result with NULLs and is counted. Inner joins would drop it, and the count would be 0
  // whatever the data.
  EXPECT_EQ(count("SELECT count(*) FROM orvex_fin.conta_corrente c "
                  "LEFT JOIN orvex_fin.agencia a ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA "
                  "LEFT JOIN orvex_fin.banco b ON b.CODIGO_BANCO = a.CODIGO_BANCO "
                  "LEFT JOIN orvex_fis.empresa e ON e.CODIGO_EMPRESA = c.CODIGO_EMPRESA "
                  "WHERE c.ATIVA = 'S' AND (b.CODIGO_BANCO IS NULL OR e.CODIGO_EMPRESA IS NULL)"),
            0);
  // Banks named in the brief, each with an active account of its own.
  for (int bank : {1, 4, 33, 104, 224, 237, 341, 707, 748, 756})
    EXPECT_GE(count("SELECT count(*) FROM orvex_fin.conta_corrente c JOIN orvex_fin.agencia a "
                    "ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA WHERE c.ATIVA = 'S' AND a.CODIGO_BANCO = :b",
                    {{"b", bank}}),
              1)
        << bank;
  // A bank's default account is one of that bank's accounts.
  EXPECT_EQ(count("SELECT count(*) FROM orvex_fin.banco b JOIN orvex_fin.conta_corrente c "
                  "ON c.SEQUENCIAL_CONTA_CORRENTE = b.SEQ_CONTA_PADRAO JOIN orvex_fin.agencia a "
                  "ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA WHERE a.CODIGO_BANCO <> b.CODIGO_BANCO"),
            0);

  // Accounts and banks are checked in one pass. The columns take their names from the first
  // SELECT, so the loop can read both kinds of row by the same names.
  Dataset names = db().query(
      "SELECT SEQUENCIAL_CONTA_CORRENTE, REMESSA_COBRANCA_ELETRONICA, RETORNO_COBRANCA_ELETRONICA "
      "FROM orvex_fin.conta_corrente UNION ALL "
      "SELECT CODIGO_BANCO, REMESSA_COBRANCA_ELETRONICA, RETORNO_COBRANCA_ELETRONICA FROM orvex_fin.banco");
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string w = names.at(i, "REMESSA_COBRANCA_ELETRONICA").asString();
    const std::string r = names.at(i, "RETORNO_COBRANCA_ELETRONICA").asString();
    // rfind with position 0 tests only the start of the text. The prefix is 25 characters long, so
    // the size check after it demands that something follows; for the return name the prefix is
    // 28.
    EXPECT_EQ(w.rfind("ex_gera_remessa_cobranca_", 0), 0u) << w;
    EXPECT_GT(w.size(), 25u) << w;
    EXPECT_EQ(r.rfind("ex_importa_retorno_cobranca_", 0), 0u) << r;
    EXPECT_GT(r.size(), 28u) << r;
  }
  // The convênio of Banco do Brasil's CNAB 400 account has seven digits.
  EXPECT_EQ(count("SELECT count(*) FROM orvex_fin.conta_corrente c JOIN orvex_fin.agencia a "
                  "ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA WHERE a.CODIGO_BANCO = 1 AND c.ATIVA = 'S' "
                  "AND c.LAYOUT_REMESSA = 1 AND length(c.CODIGO_EMPRESA_BANCO) = 7"),
            1);
}

TEST_P(DemoTest, EveryAccountHasPendingInstructionsOnTitlesThatExist) {
  EXPECT_EQ(count("SELECT count(*) FROM orvex_fin.instrucao_titulo i "
                  "LEFT JOIN orvex_fin.titulo_receber t ON t.SEQUENCIAL_TITULO_RECEBER = i.SEQUENCIAL_TITULO_RECEBER "
                  "LEFT JOIN orvex_fin.instrucao_cobranca ic "
                  "ON ic.CODIGO_INSTRUCAO_COBRANCA = i.CODIGO_INSTRUCAO_COBRANCA "
                  "WHERE t.SEQUENCIAL_TITULO_RECEBER IS NULL OR ic.CODIGO_INSTRUCAO_COBRANCA IS NULL"),
            0);
  // An instruction is pending while it has no SEQUENCIAL_REMESSA. It counts for the correspondent
  // account when the title has one, and otherwise for the title's own account. Inactive accounts
  // are held to this too, as there is no filter on ATIVA.
  EXPECT_EQ(count("SELECT count(*) FROM orvex_fin.conta_corrente c WHERE NOT EXISTS ("
                  "SELECT 1 FROM orvex_fin.instrucao_titulo i JOIN orvex_fin.titulo_receber t "
                  "ON t.SEQUENCIAL_TITULO_RECEBER = i.SEQUENCIAL_TITULO_RECEBER "
                  "WHERE i.SEQUENCIAL_REMESSA IS NULL "
                  "AND COALESCE(t.SEQ_CONTA_CORRESPONDENTE, t.SEQUENCIAL_CONTA_CORRENTE) = c.SEQUENCIAL_CONTA_CORRENTE)"),
            0);
  // Each bank has its code for the instructions the demo sends, and the
  // due-date change is internal code 6 with its date as complement.
  EXPECT_EQ(count("SELECT count(*) FROM orvex_fin.instrucao_titulo i "
                  "JOIN orvex_fin.titulo_receber t ON t.SEQUENCIAL_TITULO_RECEBER = i.SEQUENCIAL_TITULO_RECEBER "
                  "WHERE i.SEQUENCIAL_REMESSA IS NULL AND NOT EXISTS (SELECT 1 FROM orvex_fin.instrucao_banco ib "
                  "WHERE ib.CODIGO_BANCO = COALESCE(t.BANCO_CORRESPONDENTE, t.CODIGO_BANCO) "
                  "AND ib.CODIGO_INSTRUCAO_COBRANCA = i.CODIGO_INSTRUCAO_COBRANCA)"),
            0);
  Dataset due = db().query("SELECT COMPLEMENTO FROM orvex_fin.instrucao_titulo WHERE CODIGO_INSTRUCAO_COBRANCA = 6");
  // Guards the loop below, which would pass without checking anything if the query found no rows.
  ASSERT_GE(due.size(), 2u);
  for (std::size_t i = 0; i < due.size(); ++i) {
    const std::string c = due.at(i, "COMPLEMENTO").asString();
    // The size is tested first so that positions 2 and 5 exist. Only the shape is checked:
    // 31/12/2024 passes and 2024-12-31 does not.
    EXPECT_TRUE(c.size() == 10 && c[2] == '/' && c[5] == '/') << c;
  }
  // Settling return occurrences exist for the banks of the fixtures.
  EXPECT_EQ(count("SELECT count(DISTINCT ib.CODIGO_BANCO) FROM orvex_fin.instrucao_banco ib "
                  "JOIN orvex_fin.instrucao_cobranca ic ON ic.CODIGO_INSTRUCAO_COBRANCA = ib.CODIGO_INSTRUCAO_COBRANCA "
                  "WHERE COALESCE(ic.GERA_REMESSA, 0) = 0 AND ib.LIQUIDA_TITULO > 0"),
            10);
}

// Check digit of a 44-digit NF-e access key (modulo 11, weights 2..9).
bool validAccessKey(const std::string& k) {
  // Comparing the key with its own digits rejects any other character, so the arithmetic below can
  // subtract '0' without further checks.
  if (k.size() != 44 || digits(k) != k) return false;
  int sum = 0;
  // Runs from the last digit before the check digit back to the first, with weights 2 to 9 and
  // then 2 again.
  for (int i = 42, w = 2; i >= 0; --i, w = w == 9 ? 2 : w + 1) sum += (k[static_cast<std::size_t>(i)] - '0') * w;
  const int r = sum % 11;
  // Remainders 0 and 1 give check digit 0, since 11 minus them would not fit in one digit. For a
  // key of zeros with a 5 at index 42, the sum is 10, the remainder 10 and the check digit 1.
  return k[43] - '0' == (r < 2 ? 0 : 11 - r);
}

// Punctuation is dropped first, so formatted and plain documents both work. The number of digits
// left picks the rule, 14 for a CNPJ and 11 for a CPF, and any other length is invalid.
bool validCnpjOrCpf(const std::string& text) {
  const std::string d = digits(text);
  // Returns only the weighted sum of the first n digits; the callers below turn it into a check
  // digit. The weight list must hold at least n entries.
  auto dv = [&](std::size_t n, const std::vector<int>& w) {
    int s = 0;
    for (std::size_t i = 0; i < n; ++i) s += (d[i] - '0') * w[i];
    return s;
  };
  if (d.size() == 14) {
    const std::vector<int> w1{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}, w2{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    // The second sum covers the first check digit as well, hence 13 digits against 12. For
    // 112223330001 the sums are 102 and 120, the remainders 3 and 10, and the check digits 8 and
    // 1.
    const int r1 = dv(12, w1) % 11, r2 = dv(13, w2) % 11;
    return d[12] - '0' == (r1 < 2 ? 0 : 11 - r1) && d[13] - '0' == (r2 < 2 ? 0 : 11 - r2);
  }
  if (d.size() == 11) {
    const std::vector<int> w1{10, 9, 8, 7, 6, 5, 4, 3, 2}, w2{11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    // Multiplying by 10 before the modulo gives the check digit directly, except that 10 stands
    // for 0, which the later % 10 settles. For 111444777 the sums are 162 and 204, so 1620 and
    // 2040 leave 3 and 5.
    const int r1 = dv(9, w1) * 10 % 11, r2 = dv(10, w2) * 10 % 11;
    return d[9] - '0' == r1 % 10 && d[10] - '0' == r2 % 10;
  }
  return false;
}

TEST_P(DemoTest, InvoicesDocumentsAndTitleVariety) {
  // Inner joins keep only titles that lead through an outgoing note to an electronic invoice.
  // Titles without such a link are legitimate, and a later check requires that some exist.
  Dataset keys = db().query(
      "SELECT t.SEQUENCIAL_TITULO_RECEBER, nf.CHAVE_ACESSO FROM orvex_fin.titulo_receber t "
      "JOIN orvex_fin.relacionamento_titulo_receber r ON r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER "
      "JOIN orvex_mat.nota_saida ns ON ns.SEQUENCIAL_NOTA_SAIDA = r.SEQUENCIAL_NOTA_SAIDA "
      "JOIN orvex_nfe.nota_fiscal nf ON nf.SEQUENCIAL_NOTA_SAIDA = ns.SEQUENCIAL_NOTA_SAIDA");
  ASSERT_GE(keys.size(), 8u);
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_TRUE(validAccessKey(keys.at(i, "CHAVE_ACESSO").asString())) << keys.at(i, "CHAVE_ACESSO").asString();
  EXPECT_GT(count("SELECT count(*) FROM orvex_fin.titulo_receber t WHERE NOT EXISTS (SELECT 1 FROM "
                  "orvex_fin.relacionamento_titulo_receber r WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER)"),
            0);

  // Documents from four tables are read by position, as the column is named differently in each.
  // Clients of any TIPO_PESSOA other than F or J are left out of the check.
  Dataset docs = db().query(
      "SELECT CNPJ FROM orvex_fis.empresa UNION ALL SELECT CPF_CNPJ FROM orvex_ven.entidade UNION ALL "
      "SELECT CPF_CNPJ_AVALISTA FROM orvex_fin.conta_corrente WHERE CPF_CNPJ_AVALISTA IS NOT NULL UNION ALL "
      "SELECT CNPJ_CPF FROM orvex_fin.cliente WHERE TIPO_PESSOA IN ('F', 'J')");
  ASSERT_GE(docs.size(), 10u);
  for (std::size_t i = 0; i < docs.size(); ++i)
    EXPECT_TRUE(validCnpjOrCpf(docs.row(i)[0].asString())) << docs.row(i)[0].asString();

  // What the writers branch on is present: fines, daily interest, discounts,
  // carteiras that print and that do not, clients with and without a
  // billing address, a guarantor the account names.
  EXPECT_GT(count("SELECT count(*) FROM orvex_fin.titulo_receber WHERE MULTA > 0 AND MORA_DIARIA > 0"), 0);
  EXPECT_GT(count("SELECT count(*) FROM orvex_fin.titulo_receber WHERE DESCONTO > 0 AND DATA_DESCONTO IS NOT NULL"), 0);
  EXPECT_EQ(count("SELECT count(DISTINCT IMPRIME_BOLETO) FROM orvex_fin.carteira"), 2);
  // NULL and empty addresses both map to 0 and filled ones to 1, so a distinct count of 2 means
  // that both kinds of client are present.
  EXPECT_EQ(count("SELECT count(DISTINCT CASE WHEN COALESCE(ENDERECO_COBRANCA, '') = '' THEN 0 ELSE 1 END) "
                  "FROM orvex_fin.cliente"),
            2);
  // The quotes make "orvex.so_numero" a single function name with a dot in it. Only the account's
  // side is reduced to digits, so the entity's document has to be stored without punctuation to
  // match.
  EXPECT_GE(count("SELECT count(*) FROM orvex_fin.conta_corrente c JOIN orvex_ven.entidade e "
                  "ON e.CPF_CNPJ = \"orvex.so_numero\"(c.CPF_CNPJ_AVALISTA) WHERE c.IMPRIME_SACADOR_AVALISTA = 1"),
            1);
  // Every client's postal code leads to a city.
  EXPECT_EQ(count("SELECT count(*) FROM orvex_fin.cliente c LEFT JOIN orvex_fin.cep z "
                  "ON z.CEP = \"orvex.so_numero\"(c.CEP) LEFT JOIN orvex_fin.cidade m ON m.CODIGO_CIDADE = z.CODIGO_CIDADE "
                  "WHERE m.CODIGO_CIDADE IS NULL"),
            0);
  // This is the count for a user with no company granted; RightsOfTheUser shows it narrowing to
  // one after a grant.
  EXPECT_EQ(count("SELECT count(*) FROM orvex.empresas_permitidas"), 2);
}

// The accounts and titles that the real return files name: for each file the
// reader's positions of the account (or company code) and of the nosso
// número in its first detail record.
struct FixtureMatch {
  const char* file;
  int bank;
  char record;  // record type that holds the account field
  // Positions here and in nossoPos count from 1, as in the bank layouts; cut turns them into
  // string indexes.
  int accountPos, accountLen;
  // Selects the account column that the field from the file is compared with.
  enum { numeroConta, codigoEmpresaBanco, identificacao } accountBy;
  int nossoPos, nossoLen;
};

// Takes len characters from the 1-based position pos and trims spaces at both ends: cut("AB 12
// CD", 3, 4) gives "12". A line that ends before pos gives an empty text, one that ends inside the
// field gives what there is, and pos must be at least 1.
std::string cut(const std::string& line, int pos, int len) {
  if (static_cast<int>(line.size()) < pos) return "";
  std::string s = line.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(len));
  const auto b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

TEST_P(DemoTest, AccountsAndTitlesAnswerTheRealReturnFiles) {
  const fs::path dir = fs::path(COBRANCA_SHARED_DIR) / "fixtures" / "retorno" / "cnab400";
  COBRANCA_REQUIRE_FIXTURE(dir);
  const FixtureMatch cases[] = {
      {"001-brasil-a.ret", 1, '7', 23, 8, FixtureMatch::numeroConta, 64, 17},
      {"004-nordeste-a.ret", 4, '1', 24, 7, FixtureMatch::numeroConta, 63, 8},
      {"033-santander-a.ret", 33, '1', 22, 8, FixtureMatch::numeroConta, 63, 8},
      {"104-caixa-a.ret", 104, '0', 31, 7, FixtureMatch::numeroConta, 57, 17},
      {"224-fibra-a.ret", 224, '1', 18, 12, FixtureMatch::identificacao, 63, 8},
      {"237-bradesco-a.ret", 237, '1', 31, 6, FixtureMatch::numeroConta, 71, 11},
      {"237-bradesco-b.ret", 237, '1', 31, 6, FixtureMatch::numeroConta, 71, 11},
      {"341-itau-a.ret", 341, '1', 24, 5, FixtureMatch::numeroConta, 63, 8},
      {"707-daycoval-a.ret", 707, '1', 18, 20, FixtureMatch::codigoEmpresaBanco, 63, 8},
      {"748-sicredi-a.ret", 748, '9', 6, 5, FixtureMatch::numeroConta, 48, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(dir / c.file, std::ios::binary);
    ASSERT_TRUE(in) << c.file;
    std::string line, account, nosso;
    // The whole file is scanned because the account may stand in the header (type 0) or the
    // trailer (type 9) and not in a detail record. The first non-blank value wins; a blank field
    // leaves the variable empty, so the next record of that type is tried.
    while (std::getline(in, line)) {
      // The file is opened in binary mode, so the carriage return of a CRLF line end is still
      // there and has to be removed by hand.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      if (account.empty() && line[0] == c.record) account = cut(line, c.accountPos, c.accountLen);
      // In the file for bank 1 the detail records are of type 7; in the others they are of type 1.
      if (nosso.empty() && line[0] == (c.bank == 1 ? '7' : '1')) nosso = cut(line, c.nossoPos, c.nossoLen);
    }
    // Stops here when nothing was found, since stoll below throws on an empty text.
    ASSERT_FALSE(account.empty());
    ASSERT_FALSE(nosso.empty());
    std::string where;
    Value key;
    switch (c.accountBy) {
      case FixtureMatch::numeroConta:
        where = "c.NUMERO_CONTA = :k";
        // The round trip through a number removes leading zeros: "00012345" becomes "12345". The
        // other two keys stay text, zeros included.
        key = std::to_string(std::stoll(account));  // the readers compare it as a number
        break;
      case FixtureMatch::codigoEmpresaBanco:
        where = "c.CODIGO_EMPRESA_BANCO = :k";
        key = account;
        break;
      case FixtureMatch::identificacao:
        where = "\"orvex.so_numero\"(c.IDENTIFICACAO_EMPRESA_COBRANCA) = :k";
        key = account;
        break;
    }
    // Exactly one active account must answer: none would leave the file without an owner, and two
    // would make the match ambiguous.
    EXPECT_EQ(count("SELECT count(*) FROM orvex_fin.conta_corrente c JOIN orvex_fin.agencia a "
                    "ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA WHERE c.ATIVA = 'S' AND a.CODIGO_BANCO = :b AND " +
                        where,
                    {{"b", c.bank}, {"k", key}}),
              1)
        << account;
    // The nosso número is compared as the file writes it, trimmed of spaces only, so the demo's
    // titles must hold any leading zeros too.
    EXPECT_EQ(count("SELECT count(*) FROM orvex_fin.titulo_receber WHERE CODIGO_BANCO = :b AND NUMERO_TITULO_BANCO = :n",
                    {{"b", c.bank}, {"n", nosso}}),
              1)
        << nosso;
  }
}

TEST_P(DemoTest, RightsOfTheUser) {
  const std::string user = lib().usuarioBanco();
  // Joins the three refusal flags in the order insert, update, delete, so "001" means that only
  // deleting is refused.
  auto rights = [&] {
    return std::to_string(db().scalar("SELECT \"orvex.pkg_orvex.get_no_insert\"()").asInt()) +
           std::to_string(db().scalar("SELECT \"orvex.pkg_orvex.get_no_update\"()").asInt()) +
           std::to_string(db().scalar("SELECT \"orvex.pkg_orvex.get_no_delete\"()").asInt());
  };
  EXPECT_EQ(rights(), "000");  // no row: every right
  // NO_UPDATE is left NULL to show that a missing flag reads as 0, which means the right is kept.
  db().exec("INSERT INTO orvex.direito_usuario (USERNAME, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES (:u, 0, NULL, 1)",
            {{"u", upper(user)}});
  EXPECT_EQ(rights(), "001");
  // A user granted one company sees only that one.
  db().exec("INSERT INTO orvex.empresa_usuario (USERNAME, CODIGO_EMPRESA) VALUES (:u, 2)", {{"u", user}});
  // The smallest code being 2 and the count being 1 together prove that company 2 is the only one
  // left.
  EXPECT_EQ(db().scalar("SELECT min(CODIGO_EMPRESA) FROM orvex.empresas_permitidas").asInt(), 2);
  EXPECT_EQ(count("SELECT count(*) FROM orvex.empresas_permitidas"), 1);
}

COBRANCA_DB_TEST_SUITE(DemoTest);

}  // namespace
}  // namespace cobranca
