/*
 * Answers the return import's questions from the ERP's tables: whether a file is acceptable, which
 * title and account a record belongs to, what its occurrence means, and which values complete the
 * row. The keys that the title and account searches give are what completaRetorno takes. In
 * loadedOnce mode, open titles, accounts, return settings and company parameters are read on first
 * need and kept in maps, and a title missing from them is asked of the database. In
 * statementPerRecord mode those lookups run as prepared statements each time. importWithDatabase
 * creates the services for one import, so the maps last as long as that run.
 */
#include "readers/return_services.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "readers/fields.hpp"
#include "readers/reader_engine.hpp"
#include "session/nosso_numero.hpp"
#include "session/text.hpp"

namespace cobranca::readers {
namespace {

using K = ParamKind;

std::string upper(std::string_view s) { return upperAscii(s); }

// A text column read as a number when it holds only digits (the ERP
// compares these columns with numbers); anything else never matches.
std::string asNumber(std::string_view column) {
  // The CASE keeps the CAST away from text such as '12-3', on which PostgreSQL would stop the
  // whole statement with an error. Such a column gives NULL, and a comparison with NULL is not
  // true. A column holding '00123' is cast to 123 and so matches the number 123.
  const std::string c(column);
  return "CASE WHEN \"orvex.so_numero\"(" + c + ") = TRIM(" + c + ") AND TRIM(" + c + ") <> '' THEN CAST(TRIM(" + c +
         ") AS NUMERIC) END";
}

// The digits of a nosso número without its leading zeros: equal texts are
// equal numbers, however long (a 17-digit number does not fit a double).
std::string digitsKey(std::string_view s) {
  // '0001230-4' becomes '00012304' and then '12304'. Zeros alone give the empty text, as does text
  // with no digits, so a caller that must tell them apart tests SomenteNumeros itself.
  std::string d = SomenteNumeros(s);
  const auto first = d.find_first_not_of('0');
  return first == std::string::npos ? std::string() : d.substr(first);
}

// The text stops after AND, so each user has to append a condition. Inactive accounts and accounts
// without an agency of the bank are left out here, unlike in the search by account key.
const std::string kAccountColumns =
    "SELECT c.SEQUENCIAL_CONTA_CORRENTE, c.SEQ_CONTA_CREDITO, c.COBRANCA_CAUCIONADA "
    "FROM orvex_fin.conta_corrente c JOIN orvex_fin.agencia a ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA "
    "WHERE c.ATIVA = 'S' AND a.CODIGO_BANCO = :banco AND ";

// The lookup behind row completion, title branch: the title with its open
// amount, the account, the financial parameters of the title's local company
// and what the ERP's account-for-return routine gives for the named account
// and the bank's portfolio (its history and kind of write-off win over the
// parameters' when it has them). The routines are the ERP's own, so an
// import and every other part of the system agree on these amounts and
// accounts.
const char* kLocalizaTitulo =
    "SELECT t.SEQUENCIAL_TITULO_RECEBER, t.CODIGO_EMPRESA, t.NUMERO_TITULO, "
    "COALESCE(t.NUMERO_TITULO_BANCO, '.') NOSSO_NUMERO, "
    "\"orvex_fin.pkg_titulo_receber.valor_aberto\"(t.SEQUENCIAL_TITULO_RECEBER) VALOR, "
    "t.DATA_DESCONTO, t.DESCONTO, t.DATA_VENCIMENTO, "
    "(SELECT COUNT(*) FROM orvex_fin.recebimento_titulo r "
    "  WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER) QTD_RECEBIMENTO, "
    "c.SEQUENCIAL_CONTA_CORRENTE, c.NUMERO_CONTA, c.DIGITO DIGITO_CONTA, a.CODIGO_AGENCIA, a.DIGITO_AGENCIA, "
    "h.CODIGO_ESPECIE_MOVIMENTO, "
    "COALESCE(\"orvex_fin.pkg_conta_corrente.historico_retorno\"(:conta_historico, t.SEQUENCIAL_TITULO_RECEBER, "
    "  :carteira_historico), p.CODIGO_HISTORICO) CODIGO_HISTORICO, "
    "COALESCE(\"orvex_fin.pkg_conta_corrente.tipo_baixa_retorno\"(:conta_tipo_baixa, t.SEQUENCIAL_TITULO_RECEBER, "
    "  :carteira_tipo_baixa), p.CODIGO_TIPO_BAIXA) CODIGO_TIPO_BAIXA, "
    "p.CONTA_ACRESCIMO1, p.TIPO_DESCONTO_COBRANCA, p.INSTRUCAO_ABATIMENTO_COBRANCA, p.CONTA_DESCONTO1, "
    "\"orvex_fin.pkg_conta_corrente.carteira_retorno\"(:conta_carteira, t.SEQUENCIAL_TITULO_RECEBER, "
    "  :CARTEIRA_BANCO) CARTEIRA_TITULO, "
    "e.CODIGO_CARTEIRA CARTEIRA_ESP_COBRANCA "
    "FROM orvex_fin.titulo_receber t "
    "LEFT JOIN orvex_fin.conta_corrente c ON c.SEQUENCIAL_CONTA_CORRENTE = :sequencial_conta_corrente "
    "LEFT JOIN orvex_fin.agencia a ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA "
    "LEFT JOIN orvex_fin.parametros p ON p.CODIGO_EMPRESA = COALESCE(t.CODIGO_EMPRESA_LOCAL, t.CODIGO_EMPRESA) "
    "LEFT JOIN orvex_fin.historico_bancario h ON h.CODIGO_HISTORICO = p.CODIGO_HISTORICO "
    "LEFT JOIN orvex_fin.especie_cobranca e ON e.ID_ESPECIE_COBRANCA = t.ID_ESPECIE_COBRANCA "
    "WHERE t.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber";

// The account-only branch, when no title has the key.
const char* kLocalizaConta =
    "SELECT c.SEQUENCIAL_CONTA_CORRENTE, c.NUMERO_CONTA, c.DIGITO DIGITO_CONTA, a.CODIGO_AGENCIA, a.DIGITO_AGENCIA "
    "FROM orvex_fin.conta_corrente c LEFT JOIN orvex_fin.agencia a ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA "
    "WHERE c.SEQUENCIAL_CONTA_CORRENTE = :sequencial_conta_corrente";

constexpr std::string_view kAbatimentoSemInstrucao =
    "Nos parametros financeiros foi informado que quando houver desconto terá que gerar uma instrução de abatimento "
    "porém a mesma não foi configurada, por favor, informe-a na aba \"Cobrança, quadro Arquivos Remessa/Retorno, campo "
    "Forma de Desconto";

std::string keyText(double v) { return Value(v).display(); }

// A key as the map of loaded rows holds it; keys are whole numbers, and
// anything else is never found there (the database is asked instead).
std::optional<long long> wholeKey(double v) {
  // Below 9e15 a double holds every whole number exactly (the limit is 2^53, about 9.007e15), so
  // the cast loses nothing. The negated range test turns NaN away too, since comparisons with NaN
  // are false.
  if (!(v > -9e15 && v < 9e15) || v != std::floor(v)) return std::nullopt;
  return static_cast<long long>(v);
}
std::optional<long long> wholeKey(const Value& v) {
  if (v.isNull()) return std::nullopt;
  return v.isInt() ? std::optional<long long>(v.asInt()) : wholeKey(v.asDouble());
}

// The open titles of a bank (its own or as correspondent), with what row
// completion reads of them: the same columns and rules as kLocalizaTitulo
// and the open-amount routine.
const char* kTitulosAbertos =
    "SELECT t.SEQUENCIAL_TITULO_RECEBER, t.CODIGO_EMPRESA, COALESCE(t.CODIGO_EMPRESA_LOCAL, t.CODIGO_EMPRESA) "
    "EMPRESA_PARAMETROS, t.NUMERO_TITULO, COALESCE(t.NUMERO_TITULO_BANCO, '.') NOSSO_NUMERO, t.VALOR, "
    "(SELECT SUM(r.VALOR_RECEBIDO) FROM orvex_fin.recebimento_titulo r "
    "  WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER) RECEBIDO, "
    "(SELECT COUNT(*) FROM orvex_fin.recebimento_titulo r "
    "  WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER) QTD_RECEBIMENTO, "
    "t.DATA_DESCONTO, t.DESCONTO, t.DATA_VENCIMENTO, e.CODIGO_CARTEIRA "
    "FROM orvex_fin.titulo_receber t "
    "LEFT JOIN orvex_fin.especie_cobranca e ON e.ID_ESPECIE_COBRANCA = t.ID_ESPECIE_COBRANCA "
    "WHERE t.DATA_BAIXA IS NULL AND (t.CODIGO_BANCO = :banco OR t.BANCO_CORRESPONDENTE = :banco_corr)";

}  // namespace

// What row completion reads of the title, its account and its company.
struct ReturnServices::Located {
  // hasRow without titleFound is the account-only case. A found title sets hasRow whether or not
  // its account was found, so completion tests the three flags separately.
  bool hasRow = false, titleFound = false, accountFound = false;
  Value numeroTitulo, codigoEmpresa, carteiraEspecie, contaAcrescimo, contaDesconto, especieMovimento, historico,
      tipoBaixa, tipoDesconto, abatimento, numeroConta, digitoConta, agencia, digitoAgencia;
  // This text is only compared with '.', which stands for a title with no nosso número. That is
  // why the loaded path fills in just '.' or an empty text.
  std::string nossoNumero;
  std::optional<DateTime> vencimento, dataDesconto;
  double valor = 0, desconto = 0;
  long long recebimentos = 0;
};

ReturnServices::ReturnServices(GlobalLibrary& session, ReturnBatch batch, Ui& ui, LookupMode mode)
    : session_(session), db_(session.db()), batch_(batch), ui_(ui), mode_(mode) {}

ReturnServices::~ReturnServices() = default;

// The name alone identifies a statement: a later call with the same name gets the first call's
// query, and its SQL and parameters are ignored. Different SQL therefore needs a different name,
// also because rowsFor builds its memo key on it.
PreparedQuery& ReturnServices::prepared(const char* name, std::string_view sql, std::vector<ParamDef> params) {
  auto it = statements_.find(name);
  if (it == statements_.end())
    it = statements_.emplace(name, std::make_unique<PreparedQuery>(db_, sql, std::move(params))).first;
  return *it->second;
}

Dataset ReturnServices::rowsFor(const char* name, std::string_view sql, std::vector<ParamDef> params,
                                const std::vector<Value>& values) {
  if (mode_ == LookupMode::statementPerRecord) return prepared(name, sql, std::move(params)).run(values);
  std::string key(name);
  // The separator keeps value lists apart: bank 1 with number 23 and bank 12 with number 3 would
  // both end in 123 without it.
  for (const Value& v : values) key += '\x1f' + v.display();
  auto it = memo_.find(key);
  // An empty result is remembered as well, so an account number that names nothing costs one query
  // for the import.
  if (it == memo_.end()) it = memo_.emplace(key, prepared(name, sql, std::move(params)).run(values)).first;
  return it->second;
}

// Every account with its agency, every account's return settings and every
// company's financial parameters: a handful of rows each, read once.
void ReturnServices::loadAccounts() {
  if (accountsLoaded_) return;
  accountsLoaded_ = true;
  // Accounts without an agency and inactive ones are read too, because completion and the search
  // by key accept them. The column order has to match the positions used to build AccountFacts.
  db_.each("SELECT c.SEQUENCIAL_CONTA_CORRENTE, c.SEQ_CONTA_CREDITO, c.COBRANCA_CAUCIONADA, c.NUMERO_CONTA, c.DIGITO, "
           "a.CODIGO_AGENCIA, a.DIGITO_AGENCIA FROM orvex_fin.conta_corrente c "
           "LEFT JOIN orvex_fin.agencia a ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA",
           {}, [&](const std::vector<std::string>&, const std::vector<Value>& r) {
             if (auto k = wholeKey(r[0])) accounts_.emplace(*k, AccountFacts{r[0], r[1], r[2], r[3], r[4], r[5], r[6]});
           });
  db_.each("SELECT SEQUENCIAL_CONTA_CORRENTE, CARTEIRA_BANCO, SEQUENCIAL_CONTA_LIQUIDACAO, CODIGO_HISTORICO, "
           "CODIGO_TIPO_BAIXA FROM orvex_fin.conta_corrente_retorno",
           {}, [&](const std::vector<std::string>&, const std::vector<Value>& r) {
             if (r[0].isNull() || r[1].isNull()) return;
             // The key is the account with its portfolio, 0 being the row for every portfolio.
             // emplace keeps the first row read if a pair repeats.
             settings_.emplace(std::make_pair(r[0].asInt(), r[1].asInt()), ReturnSettings{r[2], r[3], r[4]});
           });
  db_.each("SELECT p.CODIGO_EMPRESA, p.CONTA_ACRESCIMO1, p.CONTA_DESCONTO1, p.CODIGO_HISTORICO, p.CODIGO_TIPO_BAIXA, "
           "p.TIPO_DESCONTO_COBRANCA, p.INSTRUCAO_ABATIMENTO_COBRANCA, h.CODIGO_ESPECIE_MOVIMENTO "
           "FROM orvex_fin.parametros p "
           "LEFT JOIN orvex_fin.historico_bancario h ON h.CODIGO_HISTORICO = p.CODIGO_HISTORICO",
           {}, [&](const std::vector<std::string>&, const std::vector<Value>& r) {
             if (r[0].isNull()) return;
             // Stored under the key's display text, which locateLoaded builds in the same way;
             // both sides must change together.
             companies_.emplace(r[0].display(), CompanyFacts{r[1], r[2], r[3], r[4], r[5], r[6], r[7]});
           });
}

// The open titles of the import's bank, in one query. A title without an
// amount is left to the database's own rule.
void ReturnServices::loadTitles() {
  if (titlesLoaded_) return;
  titlesLoaded_ = true;
  if (batch_.bank <= 0) return;
  db_.each(kTitulosAbertos, {{"banco", batch_.bank}, {"banco_corr", batch_.bank}},
           [&](const std::vector<std::string>&, const std::vector<Value>& r) {
             const auto key = wholeKey(r[0]);
             if (!key || r[5].isNull()) return;
             TitleFacts t;
             t.empresa = r[1];
             t.empresaParametros = r[2];
             t.numero = r[3];
             // The query turns a missing nosso número into '.', so one test covers both a null and
             // a stored '.'.
             t.semNossoNumero = r[4].asString() == ".";
             // A title of 250.00 with 100.10 received leaves 149.90; rounding to cents removes the
             // binary tail the subtraction can leave. One of 100.00 with 120.00 received gives
             // -20.00, which is raised to 0.
             t.aberto = std::max(0.0, std::round((r[5].asDouble() - r[6].asDouble()) * 100) / 100);  // the routine's rounding
             t.recebimentos = r[7].asInt();
             t.dataDesconto = r[8].asDate();
             t.desconto = r[9].asDouble();
             t.vencimento = r[10].asDate();
             t.carteiraEspecie = r[11];
             titles_.emplace(*key, std::move(t));
           });
}

// Row completion's lookup from what was loaded; false when the title was
// not loaded (the database answers then).
bool ReturnServices::locateLoaded(Located& out, double title, double namedAccount, double account, double carteira) {
  if (mode_ == LookupMode::statementPerRecord) return false;
  loadTitles();
  const auto key = wholeKey(title);
  if (!key) return false;
  const auto t = titles_.find(*key);
  if (t == titles_.end()) return false;
  loadAccounts();
  const TitleFacts& tf = t->second;
  out.hasRow = out.titleFound = true;
  out.numeroTitulo = tf.numero;
  out.codigoEmpresa = tf.empresa;
  out.carteiraEspecie = tf.carteiraEspecie;
  out.nossoNumero = tf.semNossoNumero ? "." : "";
  out.vencimento = tf.vencimento;
  out.dataDesconto = tf.dataDesconto;
  out.valor = tf.aberto;
  out.desconto = tf.desconto;
  out.recebimentos = tf.recebimentos;
  // The two account keys play different parts: `account` gives the number and agency written to
  // the row, while `namedAccount` gives the return settings further down.
  if (const auto a = wholeKey(account)) {
    if (auto it = accounts_.find(*a); it != accounts_.end()) {
      out.accountFound = true;
      out.numeroConta = it->second.numero;
      out.digitoConta = it->second.digito;
      out.agencia = it->second.agencia;
      out.digitoAgencia = it->second.digitoAgencia;
    }
  }
  const CompanyFacts* company = nullptr;
  if (!tf.empresaParametros.isNull())
    if (auto it = companies_.find(tf.empresaParametros.display()); it != companies_.end()) company = &it->second;
  if (company) {
    out.contaAcrescimo = company->acrescimo;
    out.contaDesconto = company->desconto;
    out.tipoDesconto = company->tipoDesconto;
    out.abatimento = company->abatimento;
    // Follows the company's history code even if the account's settings replace that history
    // below, as the join in kLocalizaTitulo does.
    out.especieMovimento = company->especieMovimento;
  }
  // The account's return settings for the portfolio win over the company's.
  const ReturnSettings* rs = nullptr;
  if (const auto conta = wholeKey(namedAccount)) {
    const long long c = static_cast<long long>(std::llround(carteira));
    // For portfolio 17 the row of 17 is tried first and then the row of 0. Portfolio 0 needs one
    // lookup. A negative code tries 0 first and then itself, since max(-5, 0) is 0 and min(-5, 0)
    // is -5.
    auto it = settings_.find({*conta, std::max(c, 0LL)});
    if (it == settings_.end() && c != 0) it = settings_.find({*conta, std::min(c, 0LL)});
    if (it != settings_.end()) rs = &it->second;
  }
  // Each of the two fields falls back by itself: settings with a null history and write-off kind 3
  // give the company's history and kind 3.
  out.historico = rs && !rs->historico.isNull() ? rs->historico : company ? company->historico : Value();
  out.tipoBaixa = rs && !rs->tipoBaixa.isNull() ? rs->tipoBaixa : company ? company->tipoBaixa : Value();
  return true;
}

bool ReturnServices::validaPrefixoExtensao(double account) {
  // Without an account there is no setting to read: the check does not run.
  if (account <= 0) return false;
  Dataset ds = db_.query(
      "SELECT COALESCE(VALIDA_PREFIXO_EXT_RETORNO, 0) V FROM orvex_fin.conta_corrente "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = :conta",
      {{"conta", account}});
  // The check is on when the setting is 1, and also when no account row has the key.
  return ds.empty() || ds.row(0)[0].asInt() == 1;
}

bool ReturnServices::validaArquivoRetorno(const std::string& path, int bank) {
  const double account = batch_.account;
  if (!validaPrefixoExtensao(account)) return true;
  namespace fs = std::filesystem;
  const std::string trimmedPath(trimBlanks(path));
  const std::string name = upper(fs::path(path).filename().string());
  std::string ext = fs::path(trimmedPath).extension().string();
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  ext = upper(ext).substr(0, 10);
  if (ext.empty()) return false;  // a file without an extension never matches
  // An empty or null prefix becomes the pattern '%', which fits each name. The extension has no
  // such default: a bank or account without one never matches. Both queries below name their table
  // x so that this text fits either.
  const std::string test =
      " AND :nome LIKE UPPER(COALESCE(x.PREFIXO_RETORNO, '')) || '%' "
      "AND COALESCE(x.EXTENSAO_RETORNO, '') <> '' AND UPPER(x.EXTENSAO_RETORNO) = :extensao";
  if (db_.scalar("SELECT COUNT(*) FROM orvex_fin.banco x WHERE x.CODIGO_BANCO = :banco" + test,
                 {{"banco", bank}, {"nome", name}, {"extensao", ext}})
          .asInt() > 0)
    return true;
  return db_.scalar("SELECT COUNT(*) FROM orvex_fin.conta_corrente x JOIN orvex_fin.agencia a "
                    "ON a.SEQUENCIAL_AGENCIA = x.SEQUENCIAL_AGENCIA WHERE a.CODIGO_BANCO = :banco "
                    "AND (:sem_conta = 1 OR x.SEQUENCIAL_CONTA_CORRENTE = :conta)" +
                        test,
                    {{"banco", bank}, {"sem_conta", account == 0 ? 1 : 0}, {"conta", account},
                     {"nome", name}, {"extensao", ext}})
             .asInt() > 0;
}

double ReturnServices::buscaTitulo(std::string_view nossoNumero, double account, double key, int bank) {
  // A key read from the record wins over any search by number, and neither path compares it with
  // `account` or `bank`.
  if (key > 0 && mode_ == LookupMode::loadedOnce) {
    loadTitles();
    if (const auto k = wholeKey(key); k && titles_.count(*k)) return static_cast<double>(*k);
  }
  if (key > 0) {
    // In loadedOnce mode this still finds the titles that loadTitles leaves out: closed ones,
    // those of other banks and those without an amount.
    const Value v = prepared("titulo_chave",
                             "SELECT SEQUENCIAL_TITULO_RECEBER FROM orvex_fin.titulo_receber "
                             "WHERE SEQUENCIAL_TITULO_RECEBER = :chave",
                             {{"chave", K::number}})
                        .scalar({key});
    if (!v.isNull()) return v.asDouble();
  }
  // A nosso número without digits matches nothing by its digits (its
  // printed form may still match).
  const bool hasDigits = !SomenteNumeros(nossoNumero).empty();
  // '000' has digits though its key is the empty text, so hasDigits is taken from the number as
  // given and not from this key.
  const std::string digits = digitsKey(nossoNumero);
  // The order matters: digits within the account, then the printed form across the bank, then
  // digits across the bank. A match by digits in another account is thus the last resort.
  double found = hasDigits ? digitsMatch(digits, account, bank) : 0;
  if (found <= 0) found = printedFormMatch(nossoNumero, bank);
  // The same search without the account: the first one already was when the account was 0.
  if (found <= 0 && hasDigits && account != 0) found = digitsMatch(digits, 0, bank);
  return found;
}

// Titles of the bank (its own or as correspondent) whose nosso número has
// the same digits, of the account (its own or as correspondent) unless it
// is 0; the first by key. The titles' digits are read once per import and
// bank: comparing them in SQL meant reading and reducing every title of the
// table again for each record.
double ReturnServices::digitsMatch(const std::string& digits, double account, int bank) {
  // Closed titles are included, unlike in loadTitles and printedFormMatch, so a record for a title
  // already closed still finds it. The map isn't refreshed during the import.
  auto it = digits_.find(bank);
  if (it == digits_.end()) {
    Dataset ds = db_.query(
        "SELECT t.SEQUENCIAL_TITULO_RECEBER, t.NUMERO_TITULO_BANCO, t.SEQUENCIAL_CONTA_CORRENTE, "
        "t.SEQ_CONTA_CORRESPONDENTE FROM orvex_fin.titulo_receber t "
        "WHERE (t.CODIGO_BANCO = :banco OR t.BANCO_CORRESPONDENTE = :banco_corr) AND t.NUMERO_TITULO_BANCO IS NOT NULL "
        "ORDER BY t.SEQUENCIAL_TITULO_RECEBER",
        {{"banco", bank}, {"banco_corr", bank}});
    std::unordered_map<std::string, std::vector<DigitsTitle>> byDigits;
    // An empty optional is equal to no number, so a title without an account never matches a given
    // account.
    auto optional = [](const Value& v) { return v.isNull() ? std::nullopt : std::optional<double>(v.asDouble()); };
    for (std::size_t i = 0; i < ds.size(); ++i) {
      const auto& r = ds.row(i);
      const std::string stored = r[1].asString();
      if (SomenteNumeros(stored).empty()) continue;  // a number without digits is never matched
      byDigits[digitsKey(stored)].push_back({r[0].asDouble(), optional(r[2]), optional(r[3])});
    }
    it = digits_.emplace(bank, std::move(byDigits)).first;
  }
  auto hit = it->second.find(digits);
  if (hit == it->second.end()) return 0;
  for (const DigitsTitle& t : hit->second)
    if (account == 0 || t.account == account || t.correspondentAccount == account) return t.title;
  return 0;
}

// The form of each open title is worked out once per bank and kept in a map from form to title
// key, so a record costs one lookup. The text is compared as given with trimmed forms, so it has
// to come without blanks around it.
double ReturnServices::printedFormMatch(std::string_view nossoNumero, int bank) {
  auto it = printed_.find(bank);
  if (it == printed_.end()) {
    Dataset ds = db_.query(
        "SELECT t.SEQUENCIAL_TITULO_RECEBER, t.NUMERO_TITULO_BANCO, t.CODIGO_BANCO, ca.IMPRIME_BOLETO, "
        "ca.CARTEIRA_REMESSA, ca.CARTEIRA_IMPRESSAO, ca.VARIACAO, cc.CODIGO_EMPRESA_BANCO, cc.UTILIZA_COBREBEMX, "
        "cc.IDENTIFICACAO_EMPRESA_COBRANCA, cc.POSTO_AGENCIA, cc.CODIGO_CEDENTE, cc.NUMERO_CONTA, ag.CODIGO_AGENCIA "
        "FROM orvex_fin.titulo_receber t "
        "LEFT JOIN orvex_fin.especie_cobranca e ON e.ID_ESPECIE_COBRANCA = t.ID_ESPECIE_COBRANCA "
        "LEFT JOIN orvex_fin.carteira ca ON ca.CODIGO_CARTEIRA = e.CODIGO_CARTEIRA "
        "LEFT JOIN orvex_fin.conta_corrente cc ON cc.SEQUENCIAL_CONTA_CORRENTE = t.SEQUENCIAL_CONTA_CORRENTE "
        "LEFT JOIN orvex_fin.agencia ag ON ag.SEQUENCIAL_AGENCIA = cc.SEQUENCIAL_AGENCIA "
        "WHERE t.CODIGO_BANCO = :banco AND t.DATA_BAIXA IS NULL AND t.NUMERO_TITULO_BANCO IS NOT NULL "
        "AND t.NUMERO_TITULO_BANCO <> '.' ORDER BY t.SEQUENCIAL_TITULO_RECEBER",
        {{"banco", bank}});
    std::unordered_map<std::string, double> forms;
    namespace rem = cobranca::pkg_remessa;
    for (ds.first(); !ds.eof(); ds.next()) {
      const std::string stored = ds["NUMERO_TITULO_BANCO"].asString();
      std::optional<std::string> form;
      const Value imprime = ds["IMPRIME_BOLETO"];
      // With IMPRIME_BOLETO at 0 the stored number is the form as it stands; at 1 the bank's rule
      // formats it. A null or another value, as when the title has no portfolio row, yields no
      // form, and the title can't be found here.
      if (!imprime.isNull() && imprime.asInt() == 0) {
        form = stored;
      } else if (!imprime.isNull() && imprime.asInt() == 1) {
        std::string carteira(trimBlanks(ds["CARTEIRA_REMESSA"].asString()));
        const std::string impressao = ds["CARTEIRA_IMPRESSAO"].asString();
        if (carteira.empty()) carteira = impressao;
        const int own = static_cast<int>(ds["CODIGO_BANCO"].asInt());
        const std::string agencia = ds["CODIGO_AGENCIA"].asString();
        // The routine and the portfolio column it is given depend on the bank; a bank not listed
        // uses the stored number unchanged.
        switch (bank) {
          case 1:
            // The routine takes the length of the company's code at the bank, as text, and not the
            // code itself: a code of seven characters is passed as '7'.
            form = rem::numero_titulo_brasil(stored, std::to_string(ds["CODIGO_EMPRESA_BANCO"].asString().size()));
            break;
          case 104:
            form = rem::numero_titulo_banco_cef(carteira, stored, ds["UTILIZA_COBREBEMX"].display());
            break;
          case 237:
          case 633:
          case 229:
            form = rem::numero_titulo_bradesco(carteira, stored);
            break;
          case 653:
            form = rem::numero_titulo_bradesco(carteira, stored).substr(0, 12);
            break;
          case 246:
            if (own == 237) form = rem::numero_titulo_bradesco(impressao, stored);
            break;
          case 348:
            form = rem::numero_titulo_bradesco(impressao, stored);
            break;
          case 224:
            form = own == 237 ? rem::numero_titulo_bradesco(carteira, stored) : stored;
            break;
          case 399:
          case 637:
            form = rem::numero_titulo_hsbc(stored);
            break;
          case 320:
            form = "0" + rem::numero_titulo_bicbanco(agencia, stored);
            break;
          case 707:
            form = rem::numero_titulo_bradesco(ds["VARIACAO"].asString(), stored);
            break;
          case 409:
            form = rem::numero_titulo_unibanco(stored);
            break;
          case 422:
            form = rem::numero_titulo_safra(stored);
            break;
          case 453:
            // This routine is given at most the last seven characters: '0012345678' goes in as
            // '2345678'.
            form = rem::numero_titulo_rural(ds["IDENTIFICACAO_EMPRESA_COBRANCA"].asString(),
                                            stored.size() > 7 ? stored.substr(stored.size() - 7) : stored);
            break;
          case 745:
            form = rem::numero_titulo_citibank(stored);
            break;
          case 353:
          case 33:
          case 4:
            form = rem::numero_titulo_santander(stored);
            break;
          case 748: {
            std::string cedente = ds["CODIGO_CEDENTE"].asString();
            if (cedente.empty()) cedente = ds["NUMERO_CONTA"].asString();
            form = rem::numero_titulo_sicredi(agencia, ds["POSTO_AGENCIA"].asString(), cedente, stored);
            break;
          }
          default:
            form = stored;
        }
      }
      // emplace keeps the first entry, so of two titles with the same form the lower key wins,
      // thanks to the query's order.
      if (form) forms.emplace(std::string(trimBlanks(*form)), ds["SEQUENCIAL_TITULO_RECEBER"].asDouble());
    }
    it = printed_.emplace(bank, std::move(forms)).first;
  }
  auto hit = it->second.find(std::string(nossoNumero));
  return hit == it->second.end() ? 0 : hit->second;
}

double ReturnServices::buscaTituloIdentificador(double identifier) {
  if (identifier <= 0) return 0;
  const Value v = prepared("titulo_identificador",
                           "SELECT SEQUENCIAL_TITULO_RECEBER FROM orvex_fin.titulo_receber "
                           "WHERE IDENTIFICADOR_TITULO_BANCO = :identificador ORDER BY SEQUENCIAL_TITULO_RECEBER",
                           {{"identificador", K::number}})
                      .scalar({identifier});
  return v.isNull() ? 0 : v.asDouble();
}

// Goes through the ways to name the account in turn, and a credit account of 0 is what lets the
// next way run; step 5 may then redirect the credit. If nothing is found, both fields stay 0.
AccountMatch ReturnServices::buscaContaCorrente(const AccountQuery& q, double& caucionada) {
  AccountMatch m;
  auto take = [&](const Dataset& ds) {
    if (ds.empty()) return false;
    const Value credit = ds.at(0, "SEQ_CONTA_CREDITO");
    m.named = ds.at(0, "SEQUENCIAL_CONTA_CORRENTE").asDouble();
    // Account 12 with a null SEQ_CONTA_CREDITO is credited itself, giving named 12 and credit 12.
    // With 30 in that column it gives named 12 and credit 30.
    m.credit = credit.isNull() ? m.named : credit.asDouble();
    caucionada = ds.at(0, "COBRANCA_CAUCIONADA").asDouble();
    return true;
  };
  // 1. The account whose key the record carries.
  if (mode_ == LookupMode::loadedOnce) {
    loadAccounts();
    if (const auto k = wholeKey(q.accountKey)) {
      if (auto it = accounts_.find(*k); it != accounts_.end()) {
        const AccountFacts& a = it->second;
        m.named = a.key.asDouble();
        m.credit = a.credit.isNull() ? m.named : a.credit.asDouble();
        caucionada = a.caucionada.asDouble();
      }
    }
  } else {
    take(prepared("conta_chave",
                  "SELECT SEQUENCIAL_CONTA_CORRENTE, SEQ_CONTA_CREDITO, COBRANCA_CAUCIONADA FROM orvex_fin.conta_corrente "
                  "WHERE SEQUENCIAL_CONTA_CORRENTE = :conta",
                  {{"conta", K::number}})
             .run({q.accountKey}));
  }
  // 2. By account number, at an agency of the bank.
  if (m.credit == 0)
    take(rowsFor("conta_numero", kAccountColumns + asNumber("c.NUMERO_CONTA") + " = :numero",
                 {{"banco", K::number}, {"numero", K::number}}, {q.bank, q.accountNumber}));
  // 3. By the company's code at the bank, read as a number.
  if (m.credit == 0) {
    const double ident = TextoParaValor(q.identification, 0);
    // Comparing as numbers finds a code stored as '00123' for a record carrying '123', which the
    // text comparison of step 4 would miss. The value is bound twice because two columns may hold
    // the code.
    take(rowsFor("conta_identificacao_numero",
                 kAccountColumns + "(" + asNumber("c.CODIGO_EMPRESA_BANCO") + " = :ident OR " +
                     asNumber("\"orvex.so_numero\"(c.IDENTIFICACAO_EMPRESA_COBRANCA)") + " = :ident_cobranca)",
                 {{"banco", K::number}, {"ident", K::number}, {"ident_cobranca", K::number}}, {q.bank, ident, ident}));
  }
  // 4. The same as text (an empty text names no account).
  if (m.credit == 0 && !q.identification.empty())
    take(rowsFor("conta_identificacao_texto",
                 kAccountColumns +
                     "(c.CODIGO_EMPRESA_BANCO = :ident OR "
                     "\"orvex.so_numero\"(c.IDENTIFICACAO_EMPRESA_COBRANCA) = :ident_cobranca)",
                 {{"banco", K::number}, {"ident", K::text}, {"ident_cobranca", K::text}},
                 {q.bank, q.identification, q.identification}));
  // 5. The liquidation account of the named account, whenever there is one:
  // the ERP's account-for-return routine, for the title and the portfolio.
  if (m.named > 0 && mode_ == LookupMode::loadedOnce) {
    // The routine's rule over the settings read once: the row of the
    // portfolio, else the row of every portfolio (0).
    loadAccounts();
    // A settings row found here replaces the credit account chosen so far, even one set by steps 1
    // to 4. A null liquidation account leaves it alone, and `named` doesn't change.
    if (const auto conta = wholeKey(m.named)) {
      const long long c = static_cast<long long>(std::llround(q.carteira));
      auto it = settings_.find({*conta, std::max(c, 0LL)});
      if (it == settings_.end() && c != 0) it = settings_.find({*conta, std::min(c, 0LL)});
      if (it != settings_.end() && !it->second.liquidacao.isNull()) m.credit = it->second.liquidacao.asDouble();
    }
  } else if (m.named > 0) {
    const Value v = prepared("conta_liquidacao",
                             "SELECT \"orvex_fin.pkg_conta_corrente.conta_liquidacao_retorno\"(:conta, :titulo, "
                             ":carteira) SEQUENCIAL_CONTA_LIQUIDACAO",
                             {{"conta", K::number}, {"titulo", K::number}, {"carteira", K::number}})
                        .scalar({m.named, q.title, q.carteira});
    if (!v.isNull()) m.credit = v.asDouble();
  }
  // 6. By account number followed by its digit.
  if (m.credit == 0)
    take(rowsFor("conta_numero_digito",
                 kAccountColumns + asNumber("c.NUMERO_CONTA || COALESCE(c.DIGITO, '')") + " = :numero",
                 {{"banco", K::number}, {"numero", K::number}}, {q.bank, q.accountNumber}));
  // 7. Sicredi: by the beneficiary code.
  if (m.credit == 0 && q.bank == 748)
    take(rowsFor("conta_cedente", kAccountColumns + asNumber("c.CODIGO_CEDENTE") + " = :numero",
                 {{"banco", K::number}, {"numero", K::number}}, {q.bank, q.accountNumber}));
  // Steps 6 and 7 run after step 5, so an account they find is returned with its own credit
  // account, not redirected.
  return m;
}

ElectronicReturn ReturnServices::buscaRetornoEletronico(double accountNumber, int bank) {
  // The account's own reader name wins, and the bank's is taken when the account's is null or
  // blank. An account number of 0 lifts the filter, and the first account of the bank by key
  // answers.
  Dataset ds = db_.query(
      "SELECT TRIM(COALESCE(NULLIF(TRIM(c.RETORNO_COBRANCA_ELETRONICA), ''), b.RETORNO_COBRANCA_ELETRONICA)) LEITOR, "
      "c.SEQUENCIAL_CONTA_CORRENTE "
      "FROM orvex_fin.banco b JOIN orvex_fin.agencia a ON a.CODIGO_BANCO = b.CODIGO_BANCO "
      "JOIN orvex_fin.conta_corrente c ON c.SEQUENCIAL_AGENCIA = a.SEQUENCIAL_AGENCIA "
      "WHERE b.CODIGO_BANCO = :banco AND (:todas = 1 OR " +
          asNumber("c.NUMERO_CONTA") + " = :numero) ORDER BY c.SEQUENCIAL_CONTA_CORRENTE",
      {{"banco", bank}, {"todas", accountNumber == 0 ? 1 : 0}, {"numero", accountNumber}});
  if (ds.empty()) return {};
  return {ds.row(0)[0].asString(), ds.row(0)[1].asDouble()};
}

int ReturnServices::trocaInstrucaoRetorno(int occurrence, int bank) {
  const auto key = std::make_pair(occurrence, bank);
  if (auto it = troca_.find(key); it != troca_.end()) return it->second;
  // The ERP routine's "RET" direction: the internal instruction that the
  // bank's occurrence code maps to (null when none, read as 0).
  Dataset ds = prepared("troca_instrucao",
                        "SELECT \"orvex_fin.pkg_instrucao_cobranca.troca_instrucao_cobranca\"(:banco, :ocorrencia, "
                        "'RET') CODIGO",
                        {{"banco", K::number}, {"ocorrencia", K::number}})
                   .run({bank, occurrence});
  // -1 stands for no row at all, and 0 for a code without an instruction. completaRetorno stops on
  // 0 only; with -1 it goes on, with an empty description.
  const int code = ds.empty() ? -1 : static_cast<int>(ds.row(0)[0].asInt());
  troca_[key] = code;
  return code;
}

int ReturnServices::instrucaoLiquidaTitulo(int occurrence, int bank) {
  if (occurrence <= 0 || bank <= 0) return 0;
  const auto key = std::make_pair(occurrence, bank);
  if (auto it = liquida_.find(key); it != liquida_.end()) return it->second;
  // The occurrence is matched among the bank's instructions whose GERA_REMESSA is 0 or null; the
  // sort settles which one counts when the code is registered more than once.
  const Value v = prepared("liquida_titulo",
                           "SELECT COALESCE(ib.LIQUIDA_TITULO, 0) FROM orvex_fin.instrucao_banco ib "
                           "JOIN orvex_fin.instrucao_cobranca ic ON ic.CODIGO_INSTRUCAO_COBRANCA = ib.CODIGO_INSTRUCAO_COBRANCA "
                           "WHERE ib.CODIGO_BANCO = :banco AND ib.CODIGO_INSTRUCAO = :ocorrencia "
                           "AND COALESCE(ic.GERA_REMESSA, 0) = 0 ORDER BY ib.ID_INSTRUCAO_BANCO",
                           {{"banco", K::number}, {"ocorrencia", K::number}})
                      .scalar({bank, occurrence});
  const int result = v.isNull() ? 0 : static_cast<int>(v.asInt());
  liquida_[key] = result;
  return result;
}

std::string ReturnServices::descricaoInstrucao(int code) {
  if (auto it = descricao_.find(code); it != descricao_.end()) return it->second;
  const Value v = prepared("descricao_instrucao",
                           "SELECT DESCRICAO FROM orvex_fin.instrucao_cobranca WHERE CODIGO_INSTRUCAO_COBRANCA = :1",
                           {{"1", K::number}})
                      .scalar({code});
  return descricao_[code] = v.asString();
}

// The steps below can end early, and what the row holds depends on the step reached. The bank's
// portfolio, the occurrence, the paid amount and the dates are read from the row, so the reader
// has to have set them before this call.
bool ReturnServices::completaRetorno(ReturnRow& row, const CompletionSwitches& on, double title, double namedAccount,
                                     double account) {
  // 1. The lookup: from what was loaded, else from the database.
  const double carteira = row.get(Col::CARTEIRA_BANCO).asDouble();
  Located lk;
  if (!locateLoaded(lk, title, namedAccount, account, carteira)) {
    // The values go in by position, in the order of the parameter list: each of the three routines
    // takes the named account and the portfolio, while the account to credit and the title come
    // last.
    Dataset ds = prepared("localiza_titulo", kLocalizaTitulo,
                          {{"conta_historico", K::number},
                           {"carteira_historico", K::number},
                           {"conta_tipo_baixa", K::number},
                           {"carteira_tipo_baixa", K::number},
                           {"conta_carteira", K::number},
                           {"CARTEIRA_BANCO", K::number},
                           {"sequencial_conta_corrente", K::number},
                           {"sequencial_titulo_receber", K::number}})
                     .run({namedAccount, carteira, namedAccount, carteira, namedAccount, carteira, account, title});
    if (ds.empty())
      ds = prepared("localiza_conta", kLocalizaConta, {{"sequencial_conta_corrente", K::number}}).run({account});
    lk.hasRow = !ds.empty();
    // The account-only query lacks the title's columns. A field it doesn't have reads as null,
    // which makes titleFound false without a separate branch.
    auto f = [&](std::string_view name) -> Value { return lk.hasRow && ds.hasField(name) ? ds.at(0, name) : Value(); };
    lk.titleFound = !f("SEQUENCIAL_TITULO_RECEBER").isNull();
    lk.accountFound = !f("SEQUENCIAL_CONTA_CORRENTE").isNull();
    lk.numeroTitulo = f("NUMERO_TITULO");
    lk.codigoEmpresa = f("CODIGO_EMPRESA");
    lk.carteiraEspecie = f("CARTEIRA_ESP_COBRANCA");
    lk.contaAcrescimo = f("CONTA_ACRESCIMO1");
    lk.contaDesconto = f("CONTA_DESCONTO1");
    lk.especieMovimento = f("CODIGO_ESPECIE_MOVIMENTO");
    lk.historico = f("CODIGO_HISTORICO");
    lk.tipoBaixa = f("CODIGO_TIPO_BAIXA");
    lk.tipoDesconto = f("TIPO_DESCONTO_COBRANCA");
    lk.abatimento = f("INSTRUCAO_ABATIMENTO_COBRANCA");
    lk.numeroConta = f("NUMERO_CONTA");
    lk.digitoConta = f("DIGITO_CONTA");
    lk.agencia = f("CODIGO_AGENCIA");
    lk.digitoAgencia = f("DIGITO_AGENCIA");
    lk.nossoNumero = f("NOSSO_NUMERO").asString();
    lk.vencimento = f("DATA_VENCIMENTO").asDate();
    lk.dataDesconto = f("DATA_DESCONTO").asDate();
    lk.valor = f("VALOR").asDouble();
    lk.desconto = f("DESCONTO").asDouble();
    lk.recebimentos = f("QTD_RECEBIMENTO").asInt();
  }
  const bool hasRow = lk.hasRow;
  const bool titleFound = lk.titleFound;
  const bool accountFound = lk.accountFound;
  // 2.
  const bool found = titleFound && accountFound;

  // 4-5. Overdue against the occurrence's date.
  std::optional<DateTime> reference = row.get(Col::DATA_OPERACAO).asDate();
  // The first date present wins, in the order operation, movement, credit, since a record may
  // carry only some of them.
  if (!reference) reference = row.get(Col::DATA_MOVIMENTO).asDate();
  if (!reference) reference = row.get(Col::DATA_CREDITO).asDate();
  const std::optional<DateTime> due = lk.vencimento;
  // The test is strict: a title due on 10 May and paid on 10 May isn't overdue. If either date is
  // missing, the flag is 0.
  row.set(Col::VENCIDO, due && reference && *due < *reference ? 1 : 0);
  row.set(Col::DATA_VENCIMENTO, Value(due));
  row.set(Col::CARTEIRA_TITULO, hasRow ? lk.carteiraEspecie : Value(0));

  // 6. The occurrence's description, by the batch's bank.
  const int occurrence = static_cast<int>(row.get(Col::CODIGO_OCORRENCIA).asInt());
  const int batchBank = static_cast<int>(batch_.bank);
  const int instruction = trocaInstrucaoRetorno(occurrence, batchBank);
  if (on.description) row.set(Col::DESCRICAO_OCORRENCIA, instruction > 0 ? descricaoInstrucao(instruction) : "");

  // 7.
  if (!hasRow) {
    row.set(Col::OBS_IMPORTACAO,
            "Chave Tít(" + keyText(title) + ") Chave Conta Corrente(" + keyText(account) + ") não encontrados!");
    return false;
  }
  // 8.
  if (instruction == 0) {
    // Unlike step 9, this one leaves the row without parameters, amounts and account data, even if
    // title and account were found; the return value still tells whether they were.
    row.set(Col::OBS_IMPORTACAO, "Chave Tít(" + keyText(title) + ") - Código Instrução (" + std::to_string(occurrence) +
                                     ") Não Cadastrado para esse Banco. Por favor Verifique no cadasro de Instrução "
                                     "Cobrança, Grade Instrução Banco !");
    return found;
  }
  // 9.
  if (!found) {
    // A missing half is noted but doesn't end completion: the steps below write what the other
    // half offers.
    if (!titleFound) row.set(Col::OBS_IMPORTACAO, "Chave Tít(" + keyText(title) + ") não encontrado!");
    else row.set(Col::OBS_IMPORTACAO, "Chave Conta Corrente(" + keyText(account) + ") não encontrados!");
  }
  // 10. Discounts that must become abatement instructions need one configured.
  const Value& abatimento = lk.abatimento;
  // A null, 0 or negative instruction counts as not configured. With no title the discount type is
  // null, so the check concerns found titles only.
  if (lk.tipoDesconto.asString() == "I" && (abatimento.isNull() || abatimento.asDouble() <= 0)) {
    ui_.message(MessageKind::alerta, kAbatimentoSemInstrucao);
    // The exception leaves with columns already written to the row by the steps above, so the
    // caller must not take it for a completed one.
    RecordAbort a;
    a.reason = "os parâmetros financeiros pedem instrução de abatimento para descontos, e nenhuma está configurada";
    throw a;
  }
  // 11.
  if (on.parameters) {
    row.set(Col::CODIGO_EMPRESA, lk.codigoEmpresa);
    row.set(Col::CONTA_ACRESCIMO1, lk.contaAcrescimo);
    row.set(Col::CONTA_DESCONTO1, lk.contaDesconto);
    // Both come from an expression (the account's routine, else the
    // parameters), which the embedded engine hands over as text: stored as
    // the numbers they are, as on the server.
    auto code = [](const Value& v) { return v.isNull() ? Value() : Value(static_cast<long long>(v.asInt())); };
    row.set(Col::CODIGO_TIPO_BAIXA, code(lk.tipoBaixa));
    row.set(Col::CODIGO_HISTORICO, code(lk.historico));
    row.set(Col::CODIGO_ESPECIE_MOVIMENTO, lk.especieMovimento);
    row.set(Col::NUMERO_TITULO, titleFound ? lk.numeroTitulo : Value(""));
    // Gives 1 when the title has no nosso número yet, and also when there is no title, since '.'
    // is put in its place.
    row.set(Col::ATUALIZA_NOSSO_NUMERO, (titleFound ? lk.nossoNumero : ".") == "." ? 1 : 0);
  }
  // 12. The amounts of the receipt.
  if (on.values && titleFound) {
    const double open = roundCents(lk.valor);
    const double paid = row.get(Col::VALOR_PAGO).asDouble();
    const double discountPct = lk.desconto;
    const std::optional<DateTime> movement = row.get(Col::DATA_MOVIMENTO).asDate();
    const std::optional<DateTime> discountDate = lk.dataDesconto;
    // A missing date counts as this one. A title with no discount date thus fails the date test
    // against a real movement date, while a record without a movement date passes it.
    const DateTime zero{1899, 12, 30};
    double bruto, acrescimo = 0, desconto = 0;
    if (paid > open) {
      // An open amount of 100.00 and 103.50 paid give a gross of 100.00 and a surcharge of 3.50.
      bruto = open;
      acrescimo = roundCents(paid - open);
    } else if (movement.value_or(zero) <= discountDate.value_or(zero) && discountPct > 0 &&
               lk.recebimentos == 0) {
      // Open 200.00 with a 5 percent discount gives 10.00 off, and 190.00 paid then gives a gross
      // of 200.00. A title with earlier receipts doesn't qualify.
      desconto = roundCents(open * discountPct / 100);
      bruto = roundCents(paid + desconto);
    } else if (paid < open && paid != 0) {
      // Any other shortfall is taken as discount: 100.00 open and 90.00 paid give 10.00, with the
      // gross at the full open amount. A payment of 0 is excluded, or the whole title would become
      // a discount.
      desconto = roundCents(open - paid);
      bruto = open;
    } else {
      bruto = paid;
    }
    row.set(Col::VALOR_BRUTO, bruto);
    row.set(Col::VALOR_ACRESCIMO, acrescimo);
    row.set(Col::VALOR_DESCONTO, desconto);
    row.set(Col::VALOR_TITULO, open);
    row.set(Col::VALOR_PAGO, paid);
  }
  // 13-14.
  if (on.account) {
    row.set(Col::NUMERO_CONTA_CORRENTE, lk.numeroConta);
    row.set(Col::DIGITO_CONTA_CORRENTE, lk.digitoConta);
  }
  if (on.agency) {
    row.set(Col::NUMERO_AGENCIA, lk.agencia);
    row.set(Col::DIGITO_AGENCIA, lk.digitoAgencia);
  }
  return found;
}

std::optional<double> ReturnServices::nextErrorId() {
  return session_.proximoSequencial("ORVEX_FIN.SQ_LOG_RETORNO_ERRO");
}

void ReturnServices::beginRecord() {
  // Once a statement fails, PostgreSQL refuses further ones in the transaction until a rollback;
  // the savepoint confines that to the record. SAVEPOINT outside a transaction is an error, hence
  // the test. The flag tells endRecord whether there is one to close.
  savepoint_ = db_.engine() == Engine::postgresql && db_.inTransaction();
  if (savepoint_) db_.exec("SAVEPOINT cobranca_registro");
}

void ReturnServices::endRecord(bool succeeded) {
  if (!savepoint_) return;
  savepoint_ = false;
  // Rolling back to a savepoint leaves it defined, so the release follows in both cases; otherwise
  // each failed record would leave one behind.
  if (!succeeded) db_.exec("ROLLBACK TO SAVEPOINT cobranca_registro");
  db_.exec("RELEASE SAVEPOINT cobranca_registro");
}

ImportReport importWithDatabase(const ReaderDef& def, ReturnScreen& screen, GlobalLibrary& session, Ui& ui,
                                LookupMode mode) {
  // The batch is taken from the screen at this point, which fixes the bank whose titles are
  // preloaded and the account used to check the file.
  ReturnServices services(session, screen.batch(), ui, mode);
  Db& db = session.db();
  // Other engines get no transaction from here; on PostgreSQL the savepoints work only if one is
  // already open.
  if (db.engine() != Engine::sqlite) return importReturn(def, screen, services, reasonTexts(), ui);
  // On SQLite the whole import runs in one transaction, instead of one for each writing statement.
  Transaction tx(db);
  ImportReport report;
  try {
    report = importReturn(def, screen, services, reasonTexts(), ui);
  } catch (...) {
    try {
      // What the import did before the exception is kept, not undone, and the exception then goes
      // on to the caller.
      tx.commit();
    } catch (...) {
      // The import's own error is the one to report; the transaction rolls back.
    }
    throw;
  }
  tx.commit();
  return report;
}

}  // namespace cobranca::readers
