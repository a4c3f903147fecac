/*
 * Turns a host's login text into one open database session and runs the shared queries on it. The
 * text is parsed into login fields, connectRaw opens the connection from them, and afterConnect
 * then sets role, formats and working company on it. The company number stays as text from login
 * until that last step converts it. The query methods reach the connection through db(), which
 * throws while the session is closed, so a connect must come first.
 */
#include "session/global_library.hpp"

#include <charconv>

#include "session/sqlite_routines.hpp"

namespace cobranca {

namespace {

std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

// "DEFAULT COMPANY" as a number; empty or not a number gives 0.
double companyNumber(const std::string& text) {
  const std::string t = trimmed(text);
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be consumed: "12" gives 12, but "12abc" stops at "a" and gives 0 instead
  // of 12.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return 0;
  return v;
}

bool looksLikeImage(const std::vector<std::uint8_t>& b) {
  auto starts = [&](std::initializer_list<std::uint8_t> sig) {
    // The size test comes first, so data shorter than a signature is never read past its end.
    return b.size() >= sig.size() && std::equal(sig.begin(), sig.end(), b.begin());
  };
  return starts({'B', 'M'}) || starts({0x89, 'P', 'N', 'G'}) || starts({0xFF, 0xD8, 0xFF}) ||
         starts({'G', 'I', 'F', '8'});
}

// Two hex digits make one byte, in either letter case: "424D" gives 0x42, 0x4D. An odd last digit
// is dropped by the loop bound.
std::vector<std::uint8_t> fromHex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    unsigned v = 0;
    std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
    out.push_back(static_cast<std::uint8_t>(v));
  }
  return out;
}

}  // namespace

LoginParams LoginParams::parse(std::string_view text) {
  LoginParams p;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Splits at the first "=", so a value may itself hold "=". Lines without one are skipped,
    // including the empty line found between CR and LF.
    if (auto eq = line.find('='); eq != std::string_view::npos) {
      const std::string name = upperAscii(trimmed(line.substr(0, eq)));
      // Unlike the name, the value is kept untrimmed, so spaces in a password survive. If a name
      // repeats, the last line wins.
      std::string value(line.substr(eq + 1));
      if (name == "SERVER NAME") p.serverName = value;
      else if (name == "USER NAME") p.userName = value;
      else if (name == "PASSWORD") p.password = value;
      else if (name == "DEFAULT COMPANY") p.defaultCompany = value;
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return p;
}

void GlobalLibrary::connectRaw(const LoginParams& login, bool create) {
  // The old connection goes first, so a failed open leaves the session closed and not on the
  // previous database.
  db_.reset();
  ConnectionInfo conn = ConnectionInfo::parse(login.serverName);
  conn.user = login.userName;
  conn.password = login.password;
  conn.create = create;
  auto db = std::make_unique<Db>(conn);
  // Only the embedded engine has this object; with an empty login name its user keeps the value it
  // already had.
  if (auto* r = db->sqliteRoutines(); r && !login.userName.empty()) r->user = login.userName;
  db_ = std::move(db);
  // Must be stored before afterConnect runs, which reads it.
  defaultCompany_ = login.defaultCompany;
}

void GlobalLibrary::connect(const LoginParams& login) {
  connectRaw(login);
  try {
    afterConnect();
  } catch (...) {
    // A failed role, format or company step must not leave a half-prepared connection that
    // connected() would report as open.
    db_.reset();
    throw;
  }
}

void GlobalLibrary::disconnect() { db_.reset(); }

// The reference is valid only until the next connect or disconnect, which destroys the object.
Db& GlobalLibrary::db() {
  if (!db_) throw DbError("Não há conexão com o banco de dados.");
  return *db_;
}

void GlobalLibrary::afterConnect() {
  Db& d = db();
  // 1. The ERP role. PostgreSQL switches to it (membership is the check:
  //    it has no role passwords); the embedded engine has no roles.
  if (d.engine() == Engine::postgresql) d.exec("SET ROLE orvex_user");
  // 2. Session formats.
  d.exec("SELECT \"orvex.set_nls_parameters\"()");
  // 3. Working company.
  d.exec("SELECT \"orvex.pkg_orvex.set_empresa\"(:empresa)", {{"empresa", companyNumber(defaultCompany_)}});
}

// Leaves defaultCompany_ alone, so defaultCompany() still returns the login's text after a switch.
void GlobalLibrary::setEmpresa(double codigoEmpresa) {
  db().exec("SELECT \"orvex.pkg_orvex.set_empresa\"(:empresa)", {{"empresa", codigoEmpresa}});
}

// Any failure, even a closed session, counts as having no logo, so callers need handle only the
// empty result.
std::optional<std::vector<std::uint8_t>> GlobalLibrary::logotipoEmpresa() {
  try {
    Db& d = db();
    // Each engine has its own hex function; fetching text from both lets fromHex serve either.
    const char* sql = d.engine() == Engine::sqlite
                          ? "SELECT hex(LOGOTIPO) LOGOTIPO FROM ORVEX_FIS.EMPRESA "
                            "WHERE CODIGO_EMPRESA = \"orvex.pkg_orvex.get_empresa\"()"
                          : "SELECT encode(LOGOTIPO, 'hex') LOGOTIPO FROM ORVEX_FIS.EMPRESA "
                            "WHERE CODIGO_EMPRESA = \"orvex.pkg_orvex.get_empresa\"()";
    Value v = d.scalar(sql);
    if (v.isNull()) return std::nullopt;
    auto bytes = fromHex(v.asString());
    if (!looksLikeImage(bytes)) return std::nullopt;
    return bytes;
  } catch (...) {
    return std::nullopt;
  }
}

std::string GlobalLibrary::usuarioBanco() { return db().scalar("SELECT \"orvex.user\"() \"USER\"").asString(); }

std::optional<std::string> GlobalLibrary::buscaCampo(std::string_view table, std::string_view column,
                                                     std::string_view keyColumn, const Value& key,
                                                     std::string_view condition) {
  std::string sql = "SELECT " + std::string(column) + " FROM " + std::string(table) + " WHERE " +
                    std::string(keyColumn) + " = :1";
  // The parentheses keep an OR inside the condition from bypassing the key test.
  if (!condition.empty()) sql += "\nAND (" + std::string(condition) + ")";
  Dataset ds = db().query(sql, {{"1", key}});
  // No row and a null column both give an empty result; with several rows only the first is read.
  if (ds.empty()) return std::nullopt;
  const Value& v = ds.row(0)[0];
  if (v.isNull()) return std::nullopt;
  return v.display();
}

int GlobalLibrary::empresaAtual() {
  return static_cast<int>(db().scalar("SELECT \"orvex.pkg_orvex.get_empresa\"() EMPRESA").asInt());
}

double GlobalLibrary::proximoSequencial(std::string_view name) {
  const std::string n = trimmed(name);
  try {
    return db().scalar("SELECT nextval(:nome) SEQUENCIAL", {{"nome", n}}).asDouble();
  } catch (...) {
    // Every failure above, a closed session included, surfaces as this one error.
    throw DbError("Sequence " + n + " não existe!");
  }
}

DateTime GlobalLibrary::dataHoraServidor() {
  auto d = db().scalar("SELECT sysdate() \"Data\"").asDate();
  if (!d) throw DbError("Data/hora do servidor inválida.");
  return *d;
}

void GlobalLibrary::limpaClausulaIn(int key) {
  db().exec("DELETE FROM ORVEX.CLAUSULA_IN WHERE CHAVE = :Chave", {{"Chave", key}});
}

// Adds one row per call, so a list is built by repeated calls with one key; limpaClausulaIn
// empties that key before reuse.
void GlobalLibrary::insereClausulaIn(int key, const ClauseValue& value) {
  std::string column;
  Value dados;
  // The type picks both the column and the bound value. The column text carries the closing
  // parenthesis of the column list, as the statement below expects.
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t> ||
                      std::is_same_v<T, std::uint8_t>) {
          column = "NUMERO ) ";
          dados = Value(static_cast<long long>(v));
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
          column = "NUMERO ) ";
          dados = Value(static_cast<double>(v));
        } else if constexpr (std::is_same_v<T, Currency>) {
          column = "NUMERO ) ";
          dados = Value(v.value);
        } else if constexpr (std::is_same_v<T, DateTime>) {
          column = "DATA )";
          dados = Value(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          column = "CARACTER ) ";
          dados = Value(v);
        }
      },
      value);
  // Still empty for an unset value, bool and 64-bit integers, which match no branch above.
  if (column.empty()) throw DbError("Tipo de dado inválido!");
  db().exec("INSERT INTO ORVEX.CLAUSULA_IN ( CHAVE , " + column + "VALUES ( :CHAVE , :DADOS )",
            {{"CHAVE", key}, {"DADOS", dados}});
}

// Only the row's presence counts: one whose homologado is 0 or null still gives true.
bool GlobalLibrary::existeHomologacao(double especie, double conta) {
  return !db()
              .query("SELECT versao_patch, COALESCE(homologado, 0) homologado, chave_remessa_retorno "
                     "FROM orvex_fin.homologacao_boleto WHERE id_especie_cobranca = :especie "
                     "AND sequencial_conta_corrente = :conta",
                     {{"especie", especie}, {"conta", conta}})
              .empty();
}

// Created on the first call and shared by all callers, so a reconnect or company change by one
// affects the others.
GlobalLibrary& globalLibrary() {
  static GlobalLibrary g;
  return g;
}

}  // namespace cobranca
