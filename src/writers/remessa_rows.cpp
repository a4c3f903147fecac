#include "writers/remessa_rows.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <string_view>
#include <utility>

#include "session/finance_rules.hpp"
#include "session/rows_ahead.hpp"
#include "session/text.hpp"

namespace cobranca::writers {

namespace forms {

long long cents(double amount) {
  // Amounts come from decimal columns; undo the binary representation error
  // (1.005 × 100 = 100.49999...) before rounding half away from zero.
  const double scaled = std::round(amount * 100.0 * 1e6) / 1e6;
  return std::llround(scaled);
}

std::string zeroPad(std::string text, std::size_t n) {
  if (text.size() < n) text.insert(0, n - text.size(), '0');
  return text;
}

std::string amount(double value, std::size_t n) {
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, std::llabs(cents(value)));
  const auto length = static_cast<std::size_t>(written.ptr - digits);
  std::string text(length < n ? n - length : 0, '0');
  return text.append(digits, length);
}

std::string notaFiscalDoTitulo(const std::string& numero) {
  const auto cut = numero.find_last_of("-./\\ ");
  return cut == std::string::npos ? numero : numero.substr(0, cut);
}

std::string ddmmyy(const std::optional<DateTime>& d) {
  if (!d) return {};
  // Written digit by digit: a batch writes several dates per row. Only a
  // negative part needs the general route.
  if (d->day >= 0 && d->month >= 0 && d->year >= 0) {
    const char b[6] = {char('0' + d->day % 100 / 10),  char('0' + d->day % 10), char('0' + d->month % 100 / 10),
                       char('0' + d->month % 10), char('0' + d->year % 100 / 10), char('0' + d->year % 10)};
    return std::string(b, sizeof b);
  }
  char b[16];
  std::snprintf(b, sizeof b, "%02d%02d%02d", d->day % 100, d->month % 100, d->year % 100);
  return b;
}

std::string inscricao(const std::string& cnpjCpf) {
  std::string out;
  out.reserve(cnpjCpf.size());
  for (std::size_t i = 0; i < cnpjCpf.size(); ++i) {
    if (cnpjCpf[i] == 'C' && cnpjCpf.compare(i, 3, "CPF") == 0) {
      i += 2;
      continue;
    }
    const char c = cnpjCpf[i];
    if (c != '.' && c != '-' && c != '/' && c != ' ') out += c;
  }
  return out;
}

}  // namespace forms

namespace {

using namespace forms;

// ---- The query ---------------------------------------------------------

// Arguments of the ERP routines travel as text.
std::string txt(std::string_view expr) { return "CAST(" + std::string(expr) + " AS VARCHAR(60))"; }
std::string call(std::string_view routine, std::initializer_list<std::string> args) {
  std::string s = "\"orvex_fin.pkg_remessa.numero_titulo_" + std::string(routine) + "\"(";
  bool first = true;
  for (const auto& a : args) {
    if (!first) s += ", ";
    s += txt(a);
    first = false;
  }
  return s + ")";
}

constexpr std::string_view kBankNumber = "t.NUMERO_TITULO_BANCO";
constexpr std::string_view kBankNumberOr0 = "COALESCE(t.NUMERO_TITULO_BANCO, '0')";
constexpr std::string_view kPlainNumber =
    "CASE WHEN t.NUMERO_TITULO_BANCO IS NULL OR t.NUMERO_TITULO_BANCO = '.' THEN '0' ELSE t.NUMERO_TITULO_BANCO END";
constexpr std::string_view kCarteira =
    "CASE WHEN TRIM(COALESCE(ca.CARTEIRA_REMESSA, '')) <> '' THEN ca.CARTEIRA_REMESSA ELSE ca.CARTEIRA_IMPRESSAO END";
constexpr std::string_view kPrinting = "ca.CARTEIRA_IMPRESSAO";
constexpr std::string_view kAgency = "ag.CODIGO_AGENCIA";

std::string byTitleBank(std::initializer_list<std::pair<int, std::string>> cases, const std::string& otherwise) {
  std::string s = "CASE";
  for (const auto& [bank, expr] : cases) s += " WHEN t.CODIGO_BANCO = " + std::to_string(bank) + " THEN " + expr;
  return s + " ELSE " + otherwise + " END";
}

// The nosso número of a title that the company prints, in the form the
// remittance bank expects. The bank is a program constant here, so only the
// routines of that bank are named in the query.
std::string nossoNumeroRoutine(long long bank) {
  const std::string bn(kBankNumber), bn0(kBankNumberOr0), cart(kCarteira), pcart(kPrinting), ag(kAgency);
  const std::string plain(kPlainNumber);
  switch (bank) {
    case 1:
      return call("brasil", {bn0, "COALESCE(LENGTH(CASE WHEN cc.LAYOUT_REMESSA = 1 THEN cc.CODIGO_EMPRESA_BANCO "
                                  "ELSE cc.PREFIXO_BOLETO END), 0)"});
    case 104:
      return "SUBSTR(TRIM(" + call("banco_cef", {cart, bn0, "COALESCE(cc.UTILIZA_COBREBEMX, 0)"}) + "), 3, 15)";
    case 237:
    case 633:
    case 229: return call("bradesco", {cart, bn});
    case 348: return call("bradesco", {pcart, bn});
    case 329: return call("qi_quata", {cart, bn});
    case 457: return call("uy3", {cart, bn});
    case 604:
      return byTitleBank({{604, call("industrial", {ag, pcart, bn})}},
                         call("bradesco", {"COALESCE(ca.CARTEIRA_IMPRESSAO, TRIM(ca.CARTEIRA_REMESSA))", bn}));
    case 653: return call("voiter", {bn0});
    case 246: return byTitleBank({{237, call("bradesco", {pcart, bn})}}, call("abc_brasil", {ag, pcart, bn}));
    case 212: return call("original", {ag, pcart, bn});
    case 623: return byTitleBank({{237, call("bradesco", {pcart, bn})}}, "''");
    case 224:
      return byTitleBank({{224, call("fibra", {ag, pcart, bn})}, {237, call("bradesco", {cart, bn})}}, plain);
    case 320: return "'0' || " + call("bicbanco", {ag, bn});
    case 707: return byTitleBank({{707, bn}}, call("bradesco", {"ca.VARIACAO", bn}));
    case 409: return call("unibanco", {bn0});
    case 422: return call("safra", {bn0});
    case 453:
      return call("rural", {"cc.IDENTIFICACAO_EMPRESA_COBRANCA",
                            "COALESCE(SUBSTR(t.NUMERO_TITULO_BANCO, CASE WHEN LENGTH(t.NUMERO_TITULO_BANCO) > 7 "
                            "THEN LENGTH(t.NUMERO_TITULO_BANCO) - 6 ELSE 1 END), '0')"});
    case 745: return call("citibank", {bn0});
    case 353:
    case 33:
    case 4: return call("santander", {bn0});
    case 637:
      return byTitleBank({{237, call("bradesco", {"TRIM(ca.CARTEIRA_IMPRESSAO)", bn})},
                          {33, call("santander", {bn0})},
                          {341, bn}},
                         call("hsbc", {bn0}));
    case 748:
      return call("sicredi", {ag, "cc.POSTO_AGENCIA", "COALESCE(cc.CODIGO_CEDENTE, cc.NUMERO_CONTA)", bn});
    case 756: return call("sicoob", {ag, "cc.CODIGO_CEDENTE || cc.DIGITO_CEDENTE", bn});
    case 643: return call("pine", {ag, pcart, bn});
    case 21: return call("banestes", {bn0});
    default: return plain;
  }
}

// One row per approved instruction of the batch, with what differs from row
// to row. The tables a row only refers to by key (the instruction's rules
// for the bank, the species and its carteira, the banks, the client) are
// read once per batch (kLookups) instead of being joined into every row.
std::string rowQuery(long long bank) {
  return R"(SELECT /*PRG# 7571*/
  it.SEQUENCIAL_INSTRUCAO_RECEBER, it.CODIGO_INSTRUCAO_COBRANCA AS CODIGO_INTERNO, it.COMPLEMENTO,
  it.DATA AS DATA_INSTRUCAO_RAW,
  t.SEQUENCIAL_TITULO_RECEBER, t.NUMERO_TITULO, t.NUMERO_TITULO_BANCO, t.NOSSO_NUMERO_BCOCORRESPONDENTE,
  t.IDENTIFICADOR_TITULO_BANCO, t.CODIGO_BANCO, t.BANCO_CORRESPONDENTE, t.ID_ESPECIE_COBRANCA, t.OBSERVACAO,
  t.VALOR AS VALOR_RAW, t.MORA_DIARIA, t.MULTA, t.DESCONTO, t.DATA_DESCONTO AS DATA_DESCONTO_RAW, t.ABATIMENTO,
  t.DATA_EMISSAO AS DATA_EMISSAO_RAW, t.DATA_VENCIMENTO AS DATA_VENCIMENTO_RAW, t.DATA_VENCIMENTO_ORIGINAL,
  t.CODIGO_CLIENTE AS CHAVE_CLIENTE,
  ns.NOTA_SAIDA, ns.SERIE, ns.DATA_EMISSAO AS DATA_EMISSAO_NOTA_RAW, ns.VALOR_TOTAL AS VALOR_TOTAL_NOTA,
  (SELECT MAX(nf.CHAVE_ACESSO) FROM orvex_nfe.nota_fiscal nf
    WHERE nf.SEQUENCIAL_NOTA_SAIDA = ns.SEQUENCIAL_NOTA_SAIDA) AS CHAVE_ACESSO_NFE,
  (SELECT sum(rt.VALOR_RECEBIDO) FROM orvex_fin.recebimento_titulo rt
    WHERE rt.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER) AS VALOR_RECEBIDO_RAW,
  CASE WHEN t.CODIGO_BANCO IN (237, 457) OR t.BANCO_CORRESPONDENTE = 238
       THEN )" + call("bradesco", {std::string(kPrinting), std::string(kBankNumber)}) + R"( END
    AS NOSSO_NUMERO_BRADESCO,
  CASE WHEN t.CODIGO_BANCO = 341
       THEN )" + call("itau", {std::string(kAgency), "cc.NUMERO_CONTA", std::string(kPrinting),
                                std::string(kBankNumber)}) + R"( END
    AS NOSSO_NUMERO_CREDIT_PARTNERS,
  CASE WHEN ca.IMPRIME_BOLETO = 0 THEN )" + std::string(kPlainNumber) + R"(
       WHEN ca.IMPRIME_BOLETO = 1 THEN TRIM()" + nossoNumeroRoutine(bank) + R"()
       ELSE '' END AS NOSSO_NUMERO_RAW
FROM orvex_fin.instrucao_titulo it
JOIN orvex_fin.remessa r ON r.SEQUENCIAL_REMESSA = it.SEQUENCIAL_REMESSA
JOIN orvex_fin.titulo_receber t ON t.SEQUENCIAL_TITULO_RECEBER = it.SEQUENCIAL_TITULO_RECEBER
JOIN orvex_fin.especie_cobranca ec ON ec.ID_ESPECIE_COBRANCA = t.ID_ESPECIE_COBRANCA
JOIN orvex_fin.carteira ca ON ca.CODIGO_CARTEIRA = ec.CODIGO_CARTEIRA
JOIN orvex_fin.conta_corrente cc ON cc.SEQUENCIAL_CONTA_CORRENTE = r.SEQUENCIAL_CONTA_CORRENTE
JOIN orvex_fin.agencia ag ON ag.SEQUENCIAL_AGENCIA = cc.SEQUENCIAL_AGENCIA
JOIN orvex_fis.empresa e ON e.CODIGO_EMPRESA = cc.CODIGO_EMPRESA
JOIN orvex_fin.parametros p ON p.CODIGO_EMPRESA = t.CODIGO_EMPRESA
LEFT JOIN orvex_fin.relacionamento_titulo_receber rel
  ON rel.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER AND rel.SEQUENCIAL_NOTA_SAIDA IS NOT NULL
LEFT JOIN orvex_mat.nota_saida ns ON ns.SEQUENCIAL_NOTA_SAIDA = rel.SEQUENCIAL_NOTA_SAIDA
WHERE it.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA
  AND it.SITUACAO_APROVACAO = 'A'
ORDER BY it.SEQUENCIAL_INSTRUCAO_RECEBER, rel.ID_RELACIONAMENTO_TITULO)";
}

// The columns that come from the batch itself, its account, agency and
// company, the remittance bank and the ERP's settings: one row per batch.
// The row query joins the same rows (a batch without them has no rows),
// but reads only what differs from row to row.
std::string batchQuery() {
  return R"(SELECT /*PRG# 7571*/
  r.SEQUENCIAL_REMESSA, r.NUMERO_REMESSA, r.DATA AS DATA_REMESSA_RAW,
  cc.SEQUENCIAL_CONTA_CORRENTE, cc.CODIGO_CEDENTE, cc.DIGITO_CEDENTE, cc.NUMERO_CONTA, cc.DIGITO AS DIGITO_CONTA,
  cc.CODIGO_EMPRESA_BANCO, cc.IDENTIFICACAO_EMPRESA_COBRANCA, cc.ACEITE_COBRANCA, cc.USO_BANCO_COBRANCA,
  cc.TIPO_CNPJ_REMESSA, cc.LAYOUT_REMESSA, cc.DIAS_RECEB_APOS_VENCIMENTO, cc.NUMERACAO_REMESSA_ANUAL,
  cc.NOME_EMPRESA_MAE, cc.NOME_BENEFICIARIO, cc.IMPRIME_SACADOR_AVALISTA, cc.SACADOR_AVALISTA,
  cc.TIPO_PESSOA_AVALISTA, cc.CPF_CNPJ_AVALISTA AS CNPJ_AVALISTA_RAW, cc.PREFIXO_BOLETO,
  COALESCE(cc.UTILIZA_COBREBEMX, br.UTILIZA_COBREBEMX, 0) AS UTILIZA_COBREBEMX,
  ag.CODIGO_AGENCIA, ag.DIGITO_AGENCIA, ag.CNPJ_AGENCIA,
  e.RAZAO_SOCIAL AS NOME_EMPRESA, e.CNPJ AS CNPJ_EMPRESA, e.TIPO_PESSOA AS TIPO_PESSOA_EMPRESA,
  e.ENDERECO AS ENDERECO_EMPRESA, e.BAIRRO AS BAIRRO_EMPRESA, e.CIDADE AS CIDADE_EMPRESA, e.UF AS UF_EMPRESA,
  e.CEP AS CEP_EMPRESA,
  br.NOME AS NOME_BANCO_REMESSA, br.DENSIDADE_GRAVACAO, br.VERSAO_LEIAUTE_ARQUIVO, br.VERSAO_LEIAUTE_LOTE,
  (SELECT MAX(co.CALCULO_MORA) FROM orvex.config_orvex co) AS CALCULO_MORA,
  (SELECT MAX(co.CALCULO_MULTA) FROM orvex.config_orvex co) AS CALCULO_MULTA
FROM orvex_fin.remessa r
JOIN orvex_fin.conta_corrente cc ON cc.SEQUENCIAL_CONTA_CORRENTE = r.SEQUENCIAL_CONTA_CORRENTE
JOIN orvex_fin.agencia ag ON ag.SEQUENCIAL_AGENCIA = cc.SEQUENCIAL_AGENCIA
JOIN orvex_fis.empresa e ON e.CODIGO_EMPRESA = cc.CODIGO_EMPRESA
LEFT JOIN orvex_fin.banco br ON br.CODIGO_BANCO = :CODIGO_BANCO
WHERE r.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA)";
}

// A table the rows refer to by key, read once per batch. Its query gives the
// key first and then columns of kRawColumns by name; the row query gives the
// key in its column `key`. An inner join (`required`) drops a row whose key
// it lacks, as the join in the row query did; an outer join gives NULLs.
struct LookupDef {
  std::string_view key;
  bool required;
  enum class Param { none, bank, batch } param;
  std::string_view sql;
};
constexpr LookupDef kLookups[] = {
    // The instructions the bank takes: sent to remittance, with a rule for
    // the bank (its first), and none of its rules saying not to send them.
    {"CODIGO_INTERNO", true, LookupDef::Param::bank, R"(SELECT /*PRG# 7571*/
  ic.CODIGO_INSTRUCAO_COBRANCA, ic.CAMPO_MODIFICACAO AS CAMPO_MODIFICACAO_INSTRUCAO,
  ib.RETORNA_TIT_CARTEIRA_COBRANCA, ib.TIPO_COBRANCA1, ib.TIPO_COBRANCA2
FROM orvex_fin.instrucao_cobranca ic
JOIN orvex_fin.instrucao_banco ib ON ib.ID_INSTRUCAO_BANCO =
  (SELECT MIN(ib2.ID_INSTRUCAO_BANCO) FROM orvex_fin.instrucao_banco ib2
    WHERE ib2.CODIGO_BANCO = :CODIGO_BANCO AND ib2.CODIGO_INSTRUCAO_COBRANCA = ic.CODIGO_INSTRUCAO_COBRANCA)
WHERE ic.GERA_REMESSA = 1
  AND NOT EXISTS (SELECT 1 FROM orvex_fin.instrucao_banco nb
                   WHERE nb.CODIGO_BANCO = :CODIGO_BANCO
                     AND nb.CODIGO_INSTRUCAO_COBRANCA = ic.CODIGO_INSTRUCAO_COBRANCA AND nb.NAO_ENVIAR = 1))"},
    // The species and its carteira (the row query joins them too: the
    // nosso-número routines read the carteira).
    {"ID_ESPECIE_COBRANCA", true, LookupDef::Param::none, R"(SELECT /*PRG# 7571*/
  ec.ID_ESPECIE_COBRANCA, ec.IMPRESSAO_VENCIMENTO_FAT, ec.COBRANCA_REGISTRADA, ec.CODIGO_CARTEIRA,
  ca.CARTEIRA_REMESSA AS CA_REMESSA, ca.CARTEIRA_IMPRESSAO AS CA_IMPRESSAO, ca.VARIACAO, ca.INSTRUCAO_1,
  ca.INSTRUCAO_2, ca.ESPECIE_BOLETO, ca.TIPO_COBRANCA AS CA_TIPO_COBRANCA, ca.IMPRIME_BOLETO, ca.DIAS_PROTESTO,
  ca.DIAS_DEVOLUCAO
FROM orvex_fin.especie_cobranca ec
JOIN orvex_fin.carteira ca ON ca.CODIGO_CARTEIRA = ec.CODIGO_CARTEIRA)"},
    {"CODIGO_BANCO", false, LookupDef::Param::none,
     "SELECT /*PRG# 7571*/ CODIGO_BANCO, NOME AS NOME_BANCO_TITULO FROM orvex_fin.banco"},
    {"BANCO_CORRESPONDENTE", false, LookupDef::Param::none,
     "SELECT /*PRG# 7571*/ CODIGO_BANCO, NOME AS NOME_BANCO_CORRESPONDENTE FROM orvex_fin.banco"},
    // The batch's clients, with the city of their postal code.
    {"CHAVE_CLIENTE", false, LookupDef::Param::batch, R"(SELECT /*PRG# 7571*/
  cl.CODIGO_CLIENTE AS CHAVE_CLIENTE, cl.CODIGO_CLIENTE, cl.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE,
  cl.TIPO_PESSOA AS TIPO_PESSOA_CLIENTE, cl.CNPJ_CPF, cl.ENDERECO, cl.NUMERO, cl.BAIRRO, cl.CEP, cl.UF, cl.FONE,
  cl.ENDERECO_COBRANCA, cl.NUMERO_COBRANCA, cl.BAIRRO_COBRANCA, cl.CIDADE_COBRANCA, cl.UF_COBRANCA,
  cl.CEP_COBRANCA, cl.FONE_COBRANCA, cid.NOME_CIDADE AS CIDADE_CEP, cid.UF AS UF_CEP
FROM orvex_fin.cliente cl
LEFT JOIN orvex_fin.cep cep ON cep.CEP = REPLACE(REPLACE(cl.CEP, '-', ''), '.', '')
LEFT JOIN orvex_fin.cidade cid ON cid.CODIGO_CIDADE = cep.CODIGO_CIDADE
WHERE cl.CODIGO_CLIENTE IN (SELECT t.CODIGO_CLIENTE FROM orvex_fin.instrucao_titulo it
  JOIN orvex_fin.titulo_receber t ON t.SEQUENCIAL_TITULO_RECEBER = it.SEQUENCIAL_TITULO_RECEBER
  WHERE it.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA))"},
};

// A lookup's rows by key. Keys are the tables' integer keys.
class Lookup {
 public:
  Lookup(Db& db, const LookupDef& def, long long bank, double batch) : def_(def) {
    Params params;
    if (def.param == LookupDef::Param::bank) params = {{"CODIGO_BANCO", bank}};
    if (def.param == LookupDef::Param::batch) params = {{"SEQUENCIAL_REMESSA", batch}};
    rows_ = db.query(def.sql, params);
    rowOf_.reserve(rows_.size());
    // A key found twice keeps its first row (the keys are the tables' own).
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (const Value& k = rows_.row(i)[0]; !k.isNull()) rowOf_.emplace(k.asInt(), i);
    nulls_.resize(rows_.fieldNames().size());
  }
  const LookupDef& def() const { return def_; }
  const std::vector<std::string>& names() const { return rows_.fieldNames(); }
  // The cells of the key's row; NULLs for an outer join without it; none
  // for an inner join without it.
  const Value* find(const Value& key) const {
    if (!key.isNull())
      if (auto it = rowOf_.find(key.asInt()); it != rowOf_.end()) return rows_.row(it->second).data();
    return def_.required ? nullptr : nulls_.data();
  }

 private:
  const LookupDef& def_;
  Dataset rows_;
  std::unordered_map<long long, std::size_t> rowOf_;
  std::vector<Value> nulls_;
};

// ---- The derived forms --------------------------------------------------

// Every column of the row set, in order. A row is built by these positions
// (col("NAME"), resolved when the program is compiled): a hundred thousand
// rows of some 160 columns are never searched by name.
constexpr std::string_view kColumns[] = {
    // company and account
    "CODIGO_CEDENTE", "DIGITO_CEDENTE", "CODIGO_CEDENTE_FORMATADO", "TIPO_INSCRICAO_EMPRESA",
    "TIPO_INSCRICAO_AGENCIA", "INSCRICAO_EMPRESA", "INSCRICAO_EMPRESA_SACADOR", "INSCRICAO_AGENCIA",
    "NOME_EMPRESA", "NOME_EMPRESA_MAE", "NOME_BENEFICIARIO", "PREFIXO_AGENCIA", "DIGITO_AGENCIA",
    "CONTA_CORRENTE", "DIGITO_CONTA_CORRENTE", "CODIGO_EMPRESA_BANCO", "IDENTIFICACAO_EMPRESA_COBRANCA",
    "ACEITE_COBRANCA", "USO_BANCO_COBRANCA", "TIPO_CNPJ_REMESSA", "LAYOUT_REMESSA", "DIAS_RECEB_APOS_VENCIMENTO",
    "NUMERACAO_REMESSA_ANUAL", "SEQUENCIAL_CONTA_CORRENTE", "CODIGO_BANCO_REMESSA", "NOME_BANCO_REMESSA",
    "DENSIDADE_GRAVACAO", "VERSAO_LEIAUTE_ARQUIVO", "VERSAO_LEIAUTE_LOTE", "MOEDA",
    // drawer and guarantor
    "TIPO_INSCRICAO_SACADOR", "TIPO_INSCRICAO_SACADOR2", "TIPO_INSCRICAO_SACADOR3", "TIPO_INSCRICAO_SAC_AVAL_240",
    "TIPO_INSCRICAO_SAC_AVALISTA", "TIPO_INSCRICAO_SAC_AVALISTA637", "LOGRADOURO_SACADOR", "BAIRRO_SACADOR",
    "CIDADE_SACADOR", "ESTADO_SACADOR", "CEP_SACADOR", "IMPRIME_SACADOR_AVALISTA", "SACADOR_AVALISTA",
    "TIPO_PESSOA_AVALISTA", "SACADOR_AVALISTA_PREENCHIDO", "CPF_CNPJ_AVALISTA",
    // carteira and instruction
    "CODIGO_CARTEIRA", "CARTEIRA_IMPRESSAO", "CARTEIRA_REMESSA", "TIPO_CARTEIRA", "VARIACAO_CARTEIRA",
    "INSTRUCAO_1", "INSTRUCAO_2", "ESPECIE_BOLETO", "TIPO_COBRANCA", "IMPRIME_BOLETO", "DIAS_PROTESTO",
    "DIAS_PROTESTO_FORMATADO", "PROTESTAR", "DIAS_DEVOLUCAO", "COBRANCA_REGISTRADA", "CODIGO_INSTRUCAO_COBRANCA",
    "COMPLEMENTO", "DATA_INSTRUCAO", "POSSUE_APENAS_INST_ABATIMENTO", "RETORNA_TIT_CARTEIRA_COBRANCA",
    "TIPO_COBRANCA1", "TIPO_COBRANCA2",
    // title and customer
    "SEQUENCIAL_TITULO_RECEBER", "NUMERO_TITULO", "NOTA_FISCAL", "SEU_NUMERO", "CHAVE", "PARCELA",
    "NUMERO_TITULO_BANCO", "NOSSO_NUMERO", "NOSSO_NUMERO_BRADESCO", "NOSSO_NUMERO_CREDIT_PARTNERS",
    "NOSSO_NUMERO_BCOCORRESPONDENTE", "IDENTIFICADOR_TITULO_BANCO", "CODIGO_BANCO", "DESC_BANCO",
    "BANCO_CORRESPONDENTE", "DESC_BANCO_CORRESPONDENTE", "NOME_BANCO", "ID_ESPECIE_COBRANCA",
    "IMPRESSAO_VENCIMENTO_FAT", "OBSERVACAO", "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "TIPO_INSCRICAO_CLIENTE",
    "TIPO_INSCRICAO_CLIENTE_NA", "CPF_CNPJ_CLIENTE", "ENDERECO_CLIENTE", "BAIRRO_CLIENTE", "CIDADE_CLIENTE",
    "UF_CLIENTE", "CEP_CLIENTE", "FONE_CLIENTE",
    // amounts
    "VALOR", "VALOR_ABERTO", "VALOR_MORA_DIARIA", "VALOR_MORA_DIARIA_S_FORMATO", "PORCENTAGEM_MORA_DIARIA",
    "PORCENTAGEM_MORA_MES", "VALOR_MULTA", "VALOR_MULTA_FORMATADO", "VALOR_MULTA_DIARIA", "PORCENTAGEM_MULTA",
    "PORCENTAGEM_MULTA_CHAR", "PORCENTAGEM_MULTA_2C", "PORCENTAGEM_MULTA_4C", "VALOR_DESCONTO",
    "PORCENTAGEM_DESCONTO", "VALOR_ABATIMENTO", "QTD_TITULOS", "VALOR_TOTAL_TITULOS", "QTDE_COBRANCA_SIMPLES",
    "QTDE_COBRANCA_CAUCIONADA", "QTDE_COBRANCA_DESCONTADA", "QTDE_COBRANCA_VINCULADA", "VALOR_COBRANCA_SIMPLES",
    "VALOR_COBRANCA_CAUCIONADA", "VALOR_COBRANCA_DESCONTADA", "VALOR_COBRANCA_VINCULADA", "VALOR_TOTAL_NOTA",
    "VALOR_TOTAL_NOTA_FORMATADO",
    // dates
    "DATA_REMESSA", "DATA_REMESSA_240", "DATA_HORA_REMESSA_240", "DATA_EMISSAO", "DATA_EMISSAO_240",
    "DATA_VENCIMENTO", "DATA_VENCIMENTO_240", "DATA_MULTA", "DATA_MULTA_240", "DATA_MORA", "DATA_DESCONTO",
    "DATA_DESCONTO_240", "DATA_EMISSAO_NOTA", "DATA_EMISSAO_NS", "DATA_PROCESSAMENTO", "NUMERO_REMESSA",
    "SEQUENCIAL_REMESSA",
    // linked invoice
    "NOTA_SAIDA", "SERIE", "CHAVE_ACESSO_NFE",
    // the ERP settings the homologation key reads
    "CALCULO_MORA", "CALCULO_MULTA",
    // counters
    "SEQUENCIAL_LINHA", "TOTAL_LINHAS",
    // what only the CobreBemX route reads
    "UTILIZA_COBREBEMX", "PREFIXO_BOLETO", "CODIGO_AGENCIA_PBX", "DIGITO_AGENCIAA_PBX", "CONTA_CORRENTEA_PBX",
    "DIGITO_CONTA_CORRENTEA_PBX", "DATA_REMESSA_CBX", "DATA_EMISSAO_CBX", "DATA_VENCIMENTO_CBX"};

consteval std::size_t col(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kColumns); ++i)
    if (kColumns[i] == name) return i;
  throw "not a column of the row set";
}

const std::vector<std::string>& columnNames() {
  static const std::vector<std::string> names(std::begin(kColumns), std::end(kColumns));
  return names;
}

// The columns of the row query that the row set is built from. Their
// positions in the query's result are found once per query (by name, so the
// query's column order may change); raw("NAME") is this list's position.
constexpr std::string_view kRawColumns[] = {
    "SEQUENCIAL_INSTRUCAO_RECEBER", "CODIGO_INTERNO", "COMPLEMENTO", "DATA_INSTRUCAO_RAW", "SEQUENCIAL_REMESSA",
    "NUMERO_REMESSA", "DATA_REMESSA_RAW", "SEQUENCIAL_TITULO_RECEBER", "NUMERO_TITULO", "NUMERO_TITULO_BANCO",
    "NOSSO_NUMERO_BCOCORRESPONDENTE", "IDENTIFICADOR_TITULO_BANCO", "CODIGO_BANCO", "BANCO_CORRESPONDENTE",
    "ID_ESPECIE_COBRANCA", "OBSERVACAO", "VALOR_RAW", "MORA_DIARIA", "MULTA", "DESCONTO", "DATA_DESCONTO_RAW",
    "ABATIMENTO", "DATA_EMISSAO_RAW", "DATA_VENCIMENTO_RAW", "DATA_VENCIMENTO_ORIGINAL",
    "IMPRESSAO_VENCIMENTO_FAT", "COBRANCA_REGISTRADA", "CODIGO_CARTEIRA", "CA_REMESSA", "CA_IMPRESSAO", "VARIACAO",
    "INSTRUCAO_1", "INSTRUCAO_2", "ESPECIE_BOLETO", "CA_TIPO_COBRANCA", "IMPRIME_BOLETO", "DIAS_PROTESTO",
    "DIAS_DEVOLUCAO", "SEQUENCIAL_CONTA_CORRENTE", "CODIGO_CEDENTE", "DIGITO_CEDENTE", "NUMERO_CONTA",
    "DIGITO_CONTA", "CODIGO_EMPRESA_BANCO", "IDENTIFICACAO_EMPRESA_COBRANCA", "ACEITE_COBRANCA",
    "USO_BANCO_COBRANCA", "TIPO_CNPJ_REMESSA", "LAYOUT_REMESSA", "DIAS_RECEB_APOS_VENCIMENTO",
    "NUMERACAO_REMESSA_ANUAL", "NOME_EMPRESA_MAE", "NOME_BENEFICIARIO", "IMPRIME_SACADOR_AVALISTA",
    "SACADOR_AVALISTA", "TIPO_PESSOA_AVALISTA", "CNPJ_AVALISTA_RAW", "PREFIXO_BOLETO", "UTILIZA_COBREBEMX",
    "CODIGO_AGENCIA", "DIGITO_AGENCIA", "CNPJ_AGENCIA", "NOME_EMPRESA", "CNPJ_EMPRESA", "TIPO_PESSOA_EMPRESA",
    "ENDERECO_EMPRESA", "BAIRRO_EMPRESA", "CIDADE_EMPRESA", "UF_EMPRESA", "CEP_EMPRESA", "NOME_BANCO_REMESSA",
    "DENSIDADE_GRAVACAO", "VERSAO_LEIAUTE_ARQUIVO", "VERSAO_LEIAUTE_LOTE", "NOME_BANCO_TITULO",
    "NOME_BANCO_CORRESPONDENTE", "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "TIPO_PESSOA_CLIENTE", "CNPJ_CPF",
    "ENDERECO", "NUMERO", "BAIRRO", "CEP", "UF", "FONE", "ENDERECO_COBRANCA", "NUMERO_COBRANCA", "BAIRRO_COBRANCA",
    "CIDADE_COBRANCA", "UF_COBRANCA", "CEP_COBRANCA", "FONE_COBRANCA", "CIDADE_CEP", "UF_CEP", "NOTA_SAIDA",
    "SERIE", "DATA_EMISSAO_NOTA_RAW", "VALOR_TOTAL_NOTA", "CHAVE_ACESSO_NFE", "CALCULO_MORA", "CALCULO_MULTA",
    "RETORNA_TIT_CARTEIRA_COBRANCA", "TIPO_COBRANCA1", "TIPO_COBRANCA2", "CAMPO_MODIFICACAO_INSTRUCAO",
    "VALOR_RECEBIDO_RAW", "NOSSO_NUMERO_BRADESCO", "NOSSO_NUMERO_CREDIT_PARTNERS", "NOSSO_NUMERO_RAW"};

consteval std::size_t raw(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kRawColumns); ++i)
    if (kRawColumns[i] == name) return i;
  throw "not a column of the row query";
}

// Columns carried over as they are: as text, or as a number.
struct Copy {
  std::size_t to, from;
};
constexpr Copy kTextCopies[] = {
    {col("NOME_EMPRESA"), raw("NOME_EMPRESA")},
    {col("NOME_EMPRESA_MAE"), raw("NOME_EMPRESA_MAE")},
    {col("NOME_BENEFICIARIO"), raw("NOME_BENEFICIARIO")},
    {col("DIGITO_AGENCIA"), raw("DIGITO_AGENCIA")},
    {col("CODIGO_EMPRESA_BANCO"), raw("CODIGO_EMPRESA_BANCO")},
    {col("IDENTIFICACAO_EMPRESA_COBRANCA"), raw("IDENTIFICACAO_EMPRESA_COBRANCA")},
    {col("ACEITE_COBRANCA"), raw("ACEITE_COBRANCA")},
    {col("USO_BANCO_COBRANCA"), raw("USO_BANCO_COBRANCA")},
    {col("TIPO_CNPJ_REMESSA"), raw("TIPO_CNPJ_REMESSA")},
    {col("NOME_BANCO_REMESSA"), raw("NOME_BANCO_REMESSA")},
    {col("DENSIDADE_GRAVACAO"), raw("DENSIDADE_GRAVACAO")},
    {col("VERSAO_LEIAUTE_ARQUIVO"), raw("VERSAO_LEIAUTE_ARQUIVO")},
    {col("VERSAO_LEIAUTE_LOTE"), raw("VERSAO_LEIAUTE_LOTE")},
    {col("SACADOR_AVALISTA"), raw("SACADOR_AVALISTA")},
    {col("TIPO_PESSOA_AVALISTA"), raw("TIPO_PESSOA_AVALISTA")},
    {col("VARIACAO_CARTEIRA"), raw("VARIACAO")},
    {col("INSTRUCAO_1"), raw("INSTRUCAO_1")},
    {col("INSTRUCAO_2"), raw("INSTRUCAO_2")},
    {col("COMPLEMENTO"), raw("COMPLEMENTO")},
    {col("NUMERO_TITULO"), raw("NUMERO_TITULO")},
    {col("NUMERO_TITULO_BANCO"), raw("NUMERO_TITULO_BANCO")},
    {col("NOSSO_NUMERO_BCOCORRESPONDENTE"), raw("NOSSO_NUMERO_BCOCORRESPONDENTE")},
    {col("IMPRESSAO_VENCIMENTO_FAT"), raw("IMPRESSAO_VENCIMENTO_FAT")},
    {col("RAZAO_SOCIAL_CLIENTE"), raw("RAZAO_SOCIAL_CLIENTE")},
    {col("SERIE"), raw("SERIE")},
    {col("CHAVE_ACESSO_NFE"), raw("CHAVE_ACESSO_NFE")},
    {col("CALCULO_MORA"), raw("CALCULO_MORA")},
    {col("CALCULO_MULTA"), raw("CALCULO_MULTA")},
    {col("PREFIXO_BOLETO"), raw("PREFIXO_BOLETO")},
};
constexpr Copy kNumberCopies[] = {
    {col("LAYOUT_REMESSA"), raw("LAYOUT_REMESSA")},
    {col("DIAS_RECEB_APOS_VENCIMENTO"), raw("DIAS_RECEB_APOS_VENCIMENTO")},
    {col("NUMERACAO_REMESSA_ANUAL"), raw("NUMERACAO_REMESSA_ANUAL")},
    {col("SEQUENCIAL_CONTA_CORRENTE"), raw("SEQUENCIAL_CONTA_CORRENTE")},
    {col("IMPRIME_BOLETO"), raw("IMPRIME_BOLETO")},
    {col("DIAS_PROTESTO"), raw("DIAS_PROTESTO")},
    {col("DIAS_DEVOLUCAO"), raw("DIAS_DEVOLUCAO")},
    {col("COBRANCA_REGISTRADA"), raw("COBRANCA_REGISTRADA")},
    {col("TIPO_COBRANCA1"), raw("TIPO_COBRANCA1")},
    {col("TIPO_COBRANCA2"), raw("TIPO_COBRANCA2")},
    {col("SEQUENCIAL_TITULO_RECEBER"), raw("SEQUENCIAL_TITULO_RECEBER")},
    {col("CODIGO_BANCO"), raw("CODIGO_BANCO")},
    {col("BANCO_CORRESPONDENTE"), raw("BANCO_CORRESPONDENTE")},
    {col("ID_ESPECIE_COBRANCA"), raw("ID_ESPECIE_COBRANCA")},
    {col("CODIGO_CLIENTE"), raw("CODIGO_CLIENTE")},
    {col("NUMERO_REMESSA"), raw("NUMERO_REMESSA")},
    {col("SEQUENCIAL_REMESSA"), raw("SEQUENCIAL_REMESSA")},
    {col("NOTA_SAIDA"), raw("NOTA_SAIDA")},
    {col("CODIGO_CARTEIRA"), raw("CODIGO_CARTEIRA")},
    {col("UTILIZA_COBREBEMX"), raw("UTILIZA_COBREBEMX")},
};

std::string trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  s.erase(s.find_last_not_of(' ') + 1);
  return s.substr(b);
}

std::string digits(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::string without(std::string s, std::string_view chars) {
  std::string out;
  for (char c : s)
    if (chars.find(c) == std::string_view::npos) out += c;
  return out;
}

std::string replaceAll(std::string s, std::string_view piece, std::string_view by) {
  for (std::size_t p = s.find(piece); p != std::string::npos; p = s.find(piece, p + by.size()))
    s.replace(p, piece.size(), by);
  return s;
}

std::string two(int v) {
  v %= 100;
  if (v >= 0) return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string ddmmyyyy(const std::optional<DateTime>& d) {
  if (!d) return {};
  // Days and months of a date read from the database are never negative;
  // the plain route below serves anything else.
  if (d->day >= 0 && d->month >= 0 && d->year >= 0 && d->year <= 9999) {
    const int y = d->year;
    const char b[8] = {char('0' + d->day % 100 / 10), char('0' + d->day % 10),  char('0' + d->month % 100 / 10),
                       char('0' + d->month % 10),     char('0' + y / 1000),      char('0' + y / 100 % 10),
                       char('0' + y / 10 % 10),       char('0' + y % 10)};
    return std::string(b, sizeof b);
  }
  return two(d->day) + two(d->month) + zeroPad(std::to_string(d->year), 4);
}

double round2(double v) { return static_cast<double>(cents(v)) / 100.0; }

// "01" person, "02" legal entity, other otherwise.
std::string personCode(const std::string& type, std::string_view f, std::string_view j, std::string_view other) {
  return std::string(type == "F" ? f : type == "J" ? j : other);
}

// A text cell is its own text: the copy shares a long text's block.
Value textOrNull(const Value& v) { return v.isNull() ? Value() : v.isText() ? v : Value(v.asString()); }

// Routines whose result depends on a few distinct arguments (the bank's
// instruction code, the cedente and date forms) are asked once per value.
class RoutineCache {
 public:
  explicit RoutineCache(Db& db) : db_(db) {}
  Value troca(long long banco, long long codigo) {
    return memo(troca_, banco, Value(codigo), Value(), [&](const std::string&) {
      return db_.scalar("SELECT \"orvex_fin.pkg_instrucao_cobranca.troca_instrucao_cobranca\"(:b, :c, 'REM')",
                        {{"b", banco}, {"c", codigo}});
    });
  }
  Value cedente(long long banco, const Value& codigo, const Value& digito) {
    return memo(cedente_, banco, codigo, digito, [&](const std::string& c) {
      return db_.scalar("SELECT \"orvex_fin.pkg_remessa.formata_codigo_cedente\"(:b, CAST(:c AS VARCHAR(60)))",
                        {{"b", banco}, {"c", c}});
    });
  }
  Value data(long long banco, const Value& data) {
    return memo(data_, banco, data, Value(), [&](const std::string&) {
      return db_.scalar("SELECT \"orvex_fin.pkg_remessa.formata_data_remessa\"(:b, :d)",
                        {{"b", banco}, {"d", data}});
    });
  }

 private:
  // Answers by the bank and the text of the arguments. The rows of a batch
  // mostly repeat the previous row's arguments: those are compared as cells
  // (by kind and value, as their text would be) before any text is written.
  struct Memo {
    std::map<std::pair<long long, std::string>, Value> answers;
    bool hasLast = false;
    long long lastBanco = 0;
    Value lastFirst, lastSecond, lastAnswer;
  };
  static bool same(const Value& a, const Value& b) {
    if (a.isText() && b.isText()) return a.textView() == b.textView();
    return !a.isText() && !b.isText() && a.isNull() == b.isNull() && a.isInt() == b.isInt() &&
           a.isDouble() == b.isDouble() && a.isDate() == b.isDate() && a == b;
  }
  // `ask` gets the arguments' text and asks the routine.
  template <class Ask>
  Value memo(Memo& m, long long banco, const Value& first, const Value& second, Ask&& ask) {
    if (m.hasLast && m.lastBanco == banco && same(m.lastFirst, first) && same(m.lastSecond, second))
      return m.lastAnswer;
    std::pair<long long, std::string> key{banco, first.asString() + second.asString()};
    auto it = m.answers.find(key);
    if (it == m.answers.end()) {
      Value answer = ask(key.second);
      it = m.answers.emplace(std::move(key), std::move(answer)).first;
    }
    m.hasLast = true;
    m.lastBanco = banco;
    m.lastFirst = first;
    m.lastSecond = second;
    m.lastAnswer = it->second;
    return it->second;
  }
  Db& db_;
  Memo troca_, cedente_, data_;
};

// What the batch's approved instructions say of each title with an
// abatement in it, read in one query instead of asking the ERP's abatement
// routines row by row: whether the title's entry travels in the batch,
// whether anything but abatements does, and the sum of its abatements (the
// entry record carries them). A title without an abatement in the batch has
// none to carry and no abatement row to place, so it is not read.
class InstrucoesDoLote {
 public:
  InstrucoesDoLote(Db& db, double sequencialRemessa) {
    db.each(
        "SELECT it.SEQUENCIAL_TITULO_RECEBER, it.CODIGO_INSTRUCAO_COBRANCA, it.COMPLEMENTO, ic.CAMPO_MODIFICACAO "
        "FROM orvex_fin.instrucao_titulo it JOIN orvex_fin.instrucao_cobranca ic "
        "ON ic.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA "
        "WHERE it.SEQUENCIAL_REMESSA = :r AND it.SITUACAO_APROVACAO = 'A' "
        "AND it.SEQUENCIAL_TITULO_RECEBER IN (SELECT a.SEQUENCIAL_TITULO_RECEBER FROM orvex_fin.instrucao_titulo a "
        "JOIN orvex_fin.instrucao_cobranca aic ON aic.CODIGO_INSTRUCAO_COBRANCA = a.CODIGO_INSTRUCAO_COBRANCA "
        "WHERE a.SEQUENCIAL_REMESSA = :r AND a.SITUACAO_APROVACAO = 'A' AND aic.CAMPO_MODIFICACAO = 'A')",
        {{"r", static_cast<long long>(sequencialRemessa)}},
        [&](const std::vector<std::string>&, const std::vector<Value>& row) {
          Titulo& t = titulos_[row[0].asInt()];
          if (row[1].asInt() == finance::kInstrucaoEntrada) t.temEntrada = true;
          if (row[3].isNull() || row[3].asString() != "A") t.temOutraQueAbatimento = true;
          else t.abatimentos += finance::complementoComoNumero(row[2].asString());
        });
  }
  struct Titulo {
    bool temEntrada = false;
    bool temOutraQueAbatimento = false;
    double abatimentos = 0;
  };
  const Titulo& operator[](long long titulo) const {
    static const Titulo nenhum;
    auto it = titulos_.find(titulo);
    return it == titulos_.end() ? nenhum : it->second;
  }

 private:
  std::unordered_map<long long, Titulo> titulos_;
};

// Two decimals, as the ERP's amount routines round.
double arredonda2(double v) { return std::round(v * 100) / 100; }

using Cells = std::vector<std::pair<std::size_t, Value>>;

// The row set's columns that are worked out from the batch's row alone:
// company and account, drawer and guarantor, the batch's dates. `in` reads
// a column of the batch query, and refuses any other: a column of the row
// query read here would keep the first row's value on every row.
template <class In>
Cells contaColumns(In&& in, const std::string& processamento) {
  auto str = [&](std::size_t c) { return in(c).asString(); };
  Cells out;
  auto set = [&](std::size_t c, Value v) { out.emplace_back(c, std::move(v)); };

  // Company and account
  const std::string empresaTipo = personCode(str(raw("TIPO_PESSOA_EMPRESA")), "01", "02", "");
  const bool sendsGuarantor = in(raw("IMPRIME_SACADOR_AVALISTA")).asDouble() == 1;
  const std::string avalistaCnpj = str(raw("CNPJ_AVALISTA_RAW"));
  const std::string avalistaTipo = str(raw("TIPO_PESSOA_AVALISTA"));
  set(col("CODIGO_CEDENTE"), textOrNull(in(raw("CODIGO_CEDENTE"))));
  set(col("DIGITO_CEDENTE"), textOrNull(in(raw("DIGITO_CEDENTE"))));
  set(col("TIPO_INSCRICAO_EMPRESA"), empresaTipo);
  set(col("TIPO_INSCRICAO_AGENCIA"), "02");
  set(col("INSCRICAO_EMPRESA"), digits(str(raw("CNPJ_EMPRESA"))));
  set(col("INSCRICAO_EMPRESA_SACADOR"),
      digits(sendsGuarantor && !trim(avalistaCnpj).empty() ? avalistaCnpj : str(raw("CNPJ_EMPRESA"))));
  set(col("INSCRICAO_AGENCIA"), digits(str(raw("CNPJ_AGENCIA"))));
  set(col("PREFIXO_AGENCIA"), textOrNull(in(raw("CODIGO_AGENCIA"))));
  set(col("CONTA_CORRENTE"), trim(str(raw("NUMERO_CONTA"))));
  set(col("DIGITO_CONTA_CORRENTE"), textOrNull(in(raw("DIGITO_CONTA"))));

  // Drawer and guarantor
  set(col("TIPO_INSCRICAO_SACADOR"), sendsGuarantor ? std::string("04") : empresaTipo);
  set(col("TIPO_INSCRICAO_SACADOR2"), sendsGuarantor ? personCode(avalistaTipo, "03", "04", "") : empresaTipo);
  set(col("TIPO_INSCRICAO_SACADOR3"), personCode(avalistaTipo, "01", "02", ""));
  set(col("TIPO_INSCRICAO_SAC_AVAL_240"), personCode(avalistaTipo, "01", "02", ""));
  set(col("TIPO_INSCRICAO_SAC_AVALISTA"), personCode(avalistaTipo, "02", "01", ""));
  set(col("TIPO_INSCRICAO_SAC_AVALISTA637"), personCode(avalistaTipo, "01", "02", ""));
  set(col("LOGRADOURO_SACADOR"), textOrNull(in(raw("ENDERECO_EMPRESA"))));
  set(col("BAIRRO_SACADOR"), textOrNull(in(raw("BAIRRO_EMPRESA"))));
  set(col("CIDADE_SACADOR"), textOrNull(in(raw("CIDADE_EMPRESA"))));
  set(col("ESTADO_SACADOR"), textOrNull(in(raw("UF_EMPRESA"))));
  set(col("CEP_SACADOR"), without(str(raw("CEP_EMPRESA")), ".-"));
  set(col("IMPRIME_SACADOR_AVALISTA"), sendsGuarantor ? 1.0 : 0.0);
  set(col("SACADOR_AVALISTA_PREENCHIDO"), sendsGuarantor ? str(raw("SACADOR_AVALISTA")) : str(raw("NOME_EMPRESA")));
  set(col("CPF_CNPJ_AVALISTA"), digits(!trim(avalistaCnpj).empty() ? avalistaCnpj : str(raw("CNPJ_EMPRESA"))));

  // The batch's dates, and the columns of the CobreBemX route
  const auto dataRemessa = in(raw("DATA_REMESSA_RAW")).asDate();
  set(col("DATA_REMESSA_240"), ddmmyyyy(dataRemessa));
  set(col("DATA_HORA_REMESSA_240"),
      dataRemessa ? ddmmyyyy(dataRemessa) + two(dataRemessa->hour) + two(dataRemessa->minute) +
                        two(dataRemessa->second)
                  : std::string());
  set(col("DATA_PROCESSAMENTO"), processamento);
  set(col("CODIGO_AGENCIA_PBX"), textOrNull(in(raw("CODIGO_AGENCIA"))));
  set(col("DIGITO_AGENCIAA_PBX"), textOrNull(in(raw("DIGITO_AGENCIA"))));
  set(col("CONTA_CORRENTEA_PBX"), textOrNull(in(raw("NUMERO_CONTA"))));
  set(col("DIGITO_CONTA_CORRENTEA_PBX"), textOrNull(in(raw("DIGITO_CONTA"))));
  set(col("DATA_REMESSA_CBX"), dataRemessa ? Value(dataRemessa->dateOnly()) : Value());
  return out;
}

}  // namespace

std::size_t qryRemessaCNAB400Bytes(std::size_t rows) { return rows * std::size(kColumns) * sizeof(Value); }

Dataset qryRemessaCNAB400(Db& db, long long codigoBanco, double sequencialRemessa) {
  const DateTime today = db.scalar("SELECT sysdate()").asDate().value_or(DateTime::now());

  Dataset out(columnNames());
  const long long bank = codigoBanco;
  std::vector<long long> titles;  // one per row; counted once each at the end
  double total = 0;
  long long qtd[5] = {0, 0, 0, 0, 0};
  double sum[5] = {0, 0, 0, 0, 0};
  RoutineCache routines(db);
  const std::string processamento = today.br();
  const Params params = {{"CODIGO_BANCO", codigoBanco}, {"SEQUENCIAL_REMESSA", sequencialRemessa}};

  // The batch's own row: without it (no account, agency or company) the
  // row query has no rows either.
  const Dataset lote = db.query(batchQuery(), params);
  if (lote.empty()) {
    out.first();
    return out;
  }
  const std::span<const Value> batchRow = lote.row(0);
  // The lookups' tables. A row reads the batch's row (kBatch), its own
  // (kRow), or a lookup's row for its key.
  std::vector<Lookup> lookups;
  lookups.reserve(std::size(kLookups));
  for (const LookupDef& def : kLookups) lookups.emplace_back(db, def, codigoBanco, sequencialRemessa);
  constexpr std::size_t kBatch = 0, kRow = 1, kFirstLookup = 2;
  using Sources = std::array<const Value*, kFirstLookup + std::size(kLookups)>;
  std::array<std::size_t, std::size(kLookups)> keyAt{};
  struct At {
    std::size_t source = kBatch;
    std::size_t at = 0;
  };
  // Where each of kRawColumns is, found by name on the query's first row.
  std::vector<At> rawAt;
  auto at = [&](const Sources& s, std::size_t c) -> const Value& { return s[rawAt[c].source][rawAt[c].at]; };
  auto batchGet = [&](std::size_t c) -> const Value& {
    if (rawAt[c].source != kBatch)
      throw std::logic_error("coluna da consulta de remessa lida fora da linha do lote");
    return batchRow[rawAt[c].at];
  };
  auto position = [](const std::vector<std::string>& names, std::string_view name, std::size_t from = 0) {
    const auto found = std::find(names.begin() + static_cast<std::ptrdiff_t>(from), names.end(), name);
    return found == names.end() ? std::optional<std::size_t>() : std::optional<std::size_t>(found - names.begin());
  };
  // The account's columns, worked out once with the positions: the rows
  // share their long texts.
  Cells conta;
  auto resolve = [&](const std::vector<std::string>& rawNames) {
    for (std::size_t l = 0; l < lookups.size(); ++l) {
      const auto found = position(rawNames, lookups[l].def().key);
      if (!found) throw std::out_of_range("Field '" + std::string(lookups[l].def().key) + "' not found");
      keyAt[l] = *found;
    }
    // The names of each source, searched in the sources' order; a
    // lookup's key column is its own, not one of the row's.
    std::array<std::pair<const std::vector<std::string>*, std::size_t>, std::tuple_size_v<Sources>> named;
    named[kBatch] = {&lote.fieldNames(), 0};
    named[kRow] = {&rawNames, 0};
    for (std::size_t l = 0; l < lookups.size(); ++l) named[kFirstLookup + l] = {&lookups[l].names(), 1};
    for (std::string_view name : kRawColumns) {
      const std::size_t before = rawAt.size();
      for (std::size_t source = 0; source < named.size() && rawAt.size() == before; ++source)
        if (const auto found = position(*named[source].first, name, named[source].second))
          rawAt.push_back({source, *found});
      if (rawAt.size() == before) throw std::out_of_range("Field '" + std::string(name) + "' not found");
    }
    conta = contaColumns(batchGet, processamento);
  };
  const InstrucoesDoLote doLote(db, sequencialRemessa);
  // The cells a query row reads; false when its instruction or species is
  // unknown (the inner joins): the row does not become a row of the row set.
  auto sourcesOf = [&](const Value* row, Sources& s) {
    s[kBatch] = batchRow.data();
    s[kRow] = row;
    for (std::size_t l = 0; l < lookups.size(); ++l)
      if (!(s[kFirstLookup + l] = lookups[l].find(row[keyAt[l]]))) return false;
    return true;
  };
  // An abatement of a title whose entry is in the batch travels in the entry
  // record, not in a row of its own.
  auto travelsInEntry = [&](const Sources& s) {
    return at(s, raw("CAMPO_MODIFICACAO_INSTRUCAO")).asString() == "A" &&
           doLote[at(s, raw("SEQUENCIAL_TITULO_RECEBER")).asInt()].temEntrada;
  };
  // The ERP routines' answers for a row travel after its own cells.
  enum Answer : std::size_t { kTroca, kCedente, kData };
  Sources readSources{};

  // The query's rows are read on a thread of their own, and turned into
  // row-set rows here as they come: the base values of a large batch are
  // never held beside the row set. The reading side sets the positions and
  // the account's columns on the first row, before it hands any row over.
  eachRowAhead(
      db, rowQuery(codigoBanco), {{"SEQUENCIAL_REMESSA", sequencialRemessa}},
      [&](const std::vector<std::string>& rawNames, const std::vector<Value>& rawRow, std::vector<Value>& cells) {
        if (rawAt.empty()) resolve(rawNames);
        if (!sourcesOf(rawRow.data(), readSources) || travelsInEntry(readSources)) return false;
        const long long titleBank = at(readSources, raw("CODIGO_BANCO")).asInt();
        cells.insert(cells.end(), rawRow.begin(), rawRow.end());
        cells.push_back(routines.troca(bank, at(readSources, raw("CODIGO_INTERNO")).asInt()));
        cells.push_back(
            routines.cedente(titleBank, at(readSources, raw("CODIGO_CEDENTE")), at(readSources, raw("DIGITO_CEDENTE"))));
        cells.push_back(routines.data(titleBank, at(readSources, raw("DATA_REMESSA_RAW"))));
        return true;
      },
      [&](const std::vector<std::string>& rawNames, std::span<const Value> rowCells) {
    Sources source{};
    sourcesOf(rowCells.data(), source);  // kept by the reading side
    const Value* answers = rowCells.data() + rawNames.size();
    const std::size_t i = out.size();
    auto get = [&](std::size_t c) -> const Value& { return at(source, c); };
    auto str = [&](std::size_t c) { return get(c).asString(); };
    auto num = [&](std::size_t c) { return get(c).asDouble(); };

    const InstrucoesDoLote::Titulo& noLote = doLote[get(raw("SEQUENCIAL_TITULO_RECEBER")).asInt()];
    const bool abatimentoDaInstrucao = str(raw("CAMPO_MODIFICACAO_INSTRUCAO")) == "A";
    const double abatimentoRemessa =
        abatimentoDaInstrucao ? arredonda2(finance::complementoComoNumero(str(raw("COMPLEMENTO"))))
        : get(raw("CODIGO_INTERNO")).asInt() == finance::kInstrucaoEntrada ? arredonda2(noLote.abatimentos)
                                                                     : 0.0;
    const bool apenasAbatimento = abatimentoDaInstrucao && !noLote.temOutraQueAbatimento;

    // The row is written in place, in the row set's next row.
    const std::span<Value> cells = out.appendEmptyRow();
    auto set = [&](std::size_t c, Value v) { cells[c] = std::move(v); };
    set(col("CODIGO_CEDENTE_FORMATADO"), answers[kCedente]);
    const Value& dataRemessaBanco = answers[kData];
    const bool cobreBemX = num(raw("UTILIZA_COBREBEMX")) != 0;

    // Company and account, drawer and guarantor, the batch's dates
    for (const auto& [to, value] : conta) set(to, value);
    for (const auto& [to, from] : kTextCopies) set(to, textOrNull(get(from)));
    for (const auto& [to, from] : kNumberCopies) set(to, get(from).isNull() ? Value() : Value(get(from).asDouble()));
    set(col("POSSUE_APENAS_INST_ABATIMENTO"), apenasAbatimento ? 1.0 : 0.0);
    set(col("CODIGO_BANCO_REMESSA"), static_cast<double>(bank));
    set(col("MOEDA"), bank == 246 || bank == 104 ? 1.0
                 : (bank == 422 || bank == 655 || bank == 453 || bank == 707 || bank == 749 || bank == 637 ||
                    bank == 643 || bank == 4 || bank == 623)
                     ? 0.0
                     : 9.0);

    // Carteira and instruction
    const std::string caRemessa = str(raw("CA_REMESSA")), caImpressao = str(raw("CA_IMPRESSAO"));
    const double titleBank = num(raw("CODIGO_BANCO"));
    std::string carteiraImpressao = !trim(caRemessa).empty() ? caRemessa : caImpressao;
    if (bank == 224 && titleBank == 237) carteiraImpressao = "6";
    set(col("CARTEIRA_IMPRESSAO"), carteiraImpressao);
    set(col("CARTEIRA_REMESSA"), get(raw("CA_REMESSA")).isNull() ? textOrNull(get(raw("CA_IMPRESSAO"))) : Value(caRemessa));
    set(col("TIPO_CARTEIRA"), caImpressao == "358" ? "D" : "I");
    set(col("ESPECIE_BOLETO"), cobreBemX ? Value("DM") : textOrNull(get(raw("ESPECIE_BOLETO"))));
    const Value& tipoCarteira = get(raw("CA_TIPO_COBRANCA"));
    Value tipoCobranca = tipoCarteira.isNull() ? Value() : Value(tipoCarteira.asDouble());
    if (bank == 745 || bank == 320) {
      const double t = tipoCarteira.asDouble(-1);
      tipoCobranca = t == 0 ? Value(1.0) : t == 1 ? Value(bank == 745 ? 2.0 : 4.0) : Value();
    }
    set(col("TIPO_COBRANCA"), tipoCobranca);
    const double diasProtesto = num(raw("DIAS_PROTESTO"));
    set(col("DIAS_PROTESTO_FORMATADO"), zeroPad(std::to_string(static_cast<long long>(diasProtesto)), 3));
    set(col("PROTESTAR"), diasProtesto > 0 ? 1.0 : 2.0);
    set(col("CODIGO_INSTRUCAO_COBRANCA"), textOrNull(answers[kTroca]));
    const auto dataInstrucao = get(raw("DATA_INSTRUCAO_RAW")).asDate();
    set(col("DATA_INSTRUCAO"), dataInstrucao ? zeroPad(std::to_string(dataInstrucao->year), 4) +
                                              two(dataInstrucao->month) + two(dataInstrucao->day)
                                        : std::string());
    set(col("RETORNA_TIT_CARTEIRA_COBRANCA"), get(raw("RETORNA_TIT_CARTEIRA_COBRANCA")).asDouble());

    // Title, nosso número and customer
    const long long titleKey = get(raw("SEQUENCIAL_TITULO_RECEBER")).asInt();
    const long long accountKey = get(raw("SEQUENCIAL_CONTA_CORRENTE")).asInt();
    titles.push_back(titleKey);
    set(col("NOTA_FISCAL"), get(raw("NOTA_SAIDA")).isNull() ? notaFiscalDoTitulo(str(raw("NUMERO_TITULO")))
                                                  : get(raw("NOTA_SAIDA")).display());
    set(col("SEU_NUMERO"), zeroPad(std::to_string(accountKey), 10) + zeroPad(std::to_string(titleKey), 15));
    set(col("CHAVE"), zeroPad(std::to_string(titleKey), 11));
    const std::string parcela = get(raw("NUMERO_TITULO")).isNull() ? std::string() : finance::parcela(str(raw("NUMERO_TITULO")));
    set(col("PARCELA"), parcela.size() > 1 ? parcela.substr(1, 2) : std::string());
    set(col("NOSSO_NUMERO"), trim(str(raw("NOSSO_NUMERO_RAW"))));
    set(col("NOSSO_NUMERO_BRADESCO"), str(raw("NOSSO_NUMERO_BRADESCO")));
    set(col("NOSSO_NUMERO_CREDIT_PARTNERS"), str(raw("NOSSO_NUMERO_CREDIT_PARTNERS")));
    set(col("IDENTIFICADOR_TITULO_BANCO"),
        get(raw("IDENTIFICADOR_TITULO_BANCO")).isNull() ? "000000000" : get(raw("IDENTIFICADOR_TITULO_BANCO")).display());
    auto bankDesc = [&](std::size_t code, std::size_t name) {
      if (get(code).isNull()) return std::string();
      // Eighteen characters, not bytes: a cut inside an accented letter
      // would leave a broken character in the batch's homologation key.
      std::string text = zeroPad(get(code).display(), 3) + str(name);
      if (std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
        if (text.size() > 18) text.resize(18);
        return text;
      }
      return utf8::encode(utf8::decode(text).substr(0, 18));
    };
    set(col("DESC_BANCO"), bankDesc(raw("CODIGO_BANCO"), raw("NOME_BANCO_TITULO")));
    set(col("DESC_BANCO_CORRESPONDENTE"), bankDesc(raw("BANCO_CORRESPONDENTE"), raw("NOME_BANCO_CORRESPONDENTE")));
    set(col("NOME_BANCO"), textOrNull(get(raw("NOME_BANCO_CORRESPONDENTE"))));
    const std::string obs = replaceAll(replaceAll(str(raw("OBSERVACAO")), "\r", " "), "\n", " ");
    set(col("OBSERVACAO"), get(raw("OBSERVACAO")).isNull() ? std::string(" ") : obs);
    const std::string clienteTipo = str(raw("TIPO_PESSOA_CLIENTE"));
    set(col("TIPO_INSCRICAO_CLIENTE"), personCode(clienteTipo, "01", "02", "03"));
    set(col("TIPO_INSCRICAO_CLIENTE_NA"), personCode(clienteTipo, "02", "01", ""));
    set(col("CPF_CNPJ_CLIENTE"), inscricao(str(raw("CNPJ_CPF"))));
    const bool noBilling = trim(str(raw("ENDERECO_COBRANCA")) + " " + str(raw("NUMERO_COBRANCA"))).empty();
    if (noBilling) {
      set(col("ENDERECO_CLIENTE"), str(raw("ENDERECO")) + " " + str(raw("NUMERO")));
      set(col("BAIRRO_CLIENTE"), textOrNull(get(raw("BAIRRO"))));
      set(col("CIDADE_CLIENTE"), textOrNull(get(raw("CIDADE_CEP"))));
      set(col("UF_CLIENTE"), textOrNull(get(raw("UF_CEP"))));
      set(col("CEP_CLIENTE"), without(str(raw("CEP")), "-"));
      set(col("FONE_CLIENTE"), trim(without(str(raw("FONE")), "-()")));
    } else {
      set(col("ENDERECO_CLIENTE"), str(raw("ENDERECO_COBRANCA")) + " " + str(raw("NUMERO_COBRANCA")));
      set(col("BAIRRO_CLIENTE"), textOrNull(get(raw("BAIRRO_COBRANCA"))));
      set(col("CIDADE_CLIENTE"), get(raw("CIDADE_COBRANCA")).isNull() ? std::string(" ") : str(raw("CIDADE_COBRANCA")));
      set(col("UF_CLIENTE"), get(raw("UF_COBRANCA")).isNull() ? textOrNull(get(raw("UF"))) : Value(str(raw("UF_COBRANCA"))));
      set(col("CEP_CLIENTE"), without(str(raw("CEP_COBRANCA")), "-"));
      set(col("FONE_CLIENTE"), trim(without(str(raw("FONE_COBRANCA")), "-()")));
    }

    // Amounts
    const double valor = num(raw("VALOR_RAW")), mora = num(raw("MORA_DIARIA")), multa = num(raw("MULTA"));
    const bool moraPercent = str(raw("CALCULO_MORA")) == "METODO_C", multaPercent = str(raw("CALCULO_MULTA")) == "METODO_A";
    const double moraValor = moraPercent ? valor * mora / 100 : mora;
    const double moraPct = moraPercent ? mora : (valor != 0 ? mora / valor * 100 : 0);
    const double multaValor = round2(multaPercent ? valor * multa / 100 : multa);
    const double multaPct = multaPercent ? multa : (valor != 0 ? multa / valor * 100 : 0);
    const double desconto = valor * num(raw("DESCONTO")) / 100;
    const double abatimento = bank == 604 ? num(raw("ABATIMENTO")) : abatimentoRemessa;
    set(col("VALOR"), cobreBemX ? Value(valor) : Value(amount(valor, 13)));
    // The open amount: the value less what was received (reversals are
    // negative receipts), never below 0.
    set(col("VALOR_ABERTO"), amount(std::max(0.0, arredonda2(num(raw("VALOR_RAW")) - num(raw("VALOR_RECEBIDO_RAW")))), 13));
    set(col("VALOR_MORA_DIARIA"), cobreBemX ? Value(round2(moraValor)) : Value(amount(moraValor, 13)));
    set(col("VALOR_MORA_DIARIA_S_FORMATO"), moraValor);
    if (cobreBemX) set(col("PORCENTAGEM_MORA_DIARIA"), round2(moraPct));
    else if (bank == 756) set(col("PORCENTAGEM_MORA_DIARIA"), round2(moraPct));
    else set(col("PORCENTAGEM_MORA_DIARIA"), amount(moraPct, 13));
    if (bank == 1) set(col("PORCENTAGEM_MORA_MES"), amount(round2(moraPct * 30), 15));
    else if (bank == 756) set(col("PORCENTAGEM_MORA_MES"), amount(round2(moraPct) * 30, 13));
    else set(col("PORCENTAGEM_MORA_MES"), amount(moraPct * 30, 13));
    set(col("VALOR_MULTA"), multaValor);
    set(col("VALOR_MULTA_FORMATADO"), amount(multaValor, 10));
    set(col("VALOR_MULTA_DIARIA"), round2(multaValor / 30));
    set(col("PORCENTAGEM_MULTA"), round2(multaPct));
    set(col("PORCENTAGEM_MULTA_CHAR"),
        zeroPad(std::to_string(static_cast<long long>(std::trunc(std::round(multaPct * 1e8) / 1e6))), 4));
    set(col("PORCENTAGEM_MULTA_2C"), amount(multaPct, 15));
    set(col("PORCENTAGEM_MULTA_4C"), zeroPad(std::to_string(std::llround(std::round(multaPct * 1e10) / 1e6)), 13));
    set(col("VALOR_DESCONTO"), cobreBemX ? Value(round2(desconto)) : Value(amount(desconto, 13)));
    set(col("PORCENTAGEM_DESCONTO"), num(raw("DESCONTO")));
    set(col("VALOR_ABATIMENTO"), cobreBemX ? Value(round2(abatimento)) : Value(amount(abatimento, 13)));
    set(col("VALOR_TOTAL_NOTA"), get(raw("VALOR_TOTAL_NOTA")).isNull() ? Value() : Value(num(raw("VALOR_TOTAL_NOTA"))));
    set(col("VALOR_TOTAL_NOTA_FORMATADO"), amount(num(raw("VALOR_TOTAL_NOTA")), 13));
    total += valor;
    const double tipo = tipoCarteira.asDouble(-1);
    for (int k : {0, 1, 2, 4})
      if (tipo == k) {
        ++qtd[k];
        sum[k] += valor;
      }

    // Dates
    const auto emissao = get(raw("DATA_EMISSAO_RAW")).asDate();
    const auto vencimentoAtual = get(raw("DATA_VENCIMENTO_RAW")).asDate();
    std::optional<DateTime> vencimento =
        str(raw("IMPRESSAO_VENCIMENTO_FAT")) == "O" ? get(raw("DATA_VENCIMENTO_ORIGINAL")).asDate() : vencimentoAtual;
    if (num(raw("CODIGO_INTERNO")) == 6) vencimento = DateTime::parse(trim(str(raw("COMPLEMENTO"))));
    const auto multaData = vencimento ? std::optional<DateTime>(vencimento->addDays(1)) : std::nullopt;
    const auto descontoData = get(raw("DATA_DESCONTO_RAW")).asDate();
    const auto notaData = get(raw("DATA_EMISSAO_NOTA_RAW")).asDate();
    set(col("DATA_REMESSA"), trim(dataRemessaBanco.asString()));
    set(col("DATA_EMISSAO"), ddmmyy(emissao));
    set(col("DATA_EMISSAO_240"), ddmmyyyy(emissao));
    set(col("DATA_VENCIMENTO"), ddmmyy(vencimento));
    set(col("DATA_VENCIMENTO_240"), ddmmyyyy(vencimento));
    set(col("DATA_MULTA"), ddmmyy(multaData));
    set(col("DATA_MULTA_240"), ddmmyyyy(multaData));
    set(col("DATA_MORA"), mora == 0 ? std::string("000000") : ddmmyy(vencimentoAtual));
    set(col("DATA_DESCONTO"), descontoData ? ddmmyy(descontoData) : std::string("000000"));
    set(col("DATA_DESCONTO_240"), descontoData ? ddmmyyyy(descontoData) : std::string("00000000"));
    set(col("DATA_EMISSAO_NOTA"), ddmmyyyy(notaData));
    set(col("DATA_EMISSAO_NS"), ddmmyy(notaData));

    // Counters, and the columns of the CobreBemX route
    set(col("SEQUENCIAL_LINHA"), zeroPad(std::to_string(i + 2), 6));
    set(col("DATA_EMISSAO_CBX"), emissao ? Value(emissao->dateOnly()) : Value());
    set(col("DATA_VENCIMENTO_CBX"), vencimento ? Value(vencimento->dateOnly()) : Value());
  });

  // Aggregates over the whole row set, the same on every row.
  std::sort(titles.begin(), titles.end());
  titles.erase(std::unique(titles.begin(), titles.end()), titles.end());
  constexpr std::size_t names[][2] = {{col("QTDE_COBRANCA_SIMPLES"), col("VALOR_COBRANCA_SIMPLES")},
                                      {col("QTDE_COBRANCA_CAUCIONADA"), col("VALOR_COBRANCA_CAUCIONADA")},
                                      {col("QTDE_COBRANCA_DESCONTADA"), col("VALOR_COBRANCA_DESCONTADA")},
                                      {col("QTDE_COBRANCA_VINCULADA"), col("VALOR_COBRANCA_VINCULADA")}};
  const int kinds[] = {0, 1, 2, 4};
  std::vector<std::pair<std::size_t, Value>> aggregates = {
      {col("QTD_TITULOS"), static_cast<double>(titles.size())},
      {col("VALOR_TOTAL_TITULOS"), total},
      {col("TOTAL_LINHAS"), zeroPad(std::to_string(out.size() + 2), 6)}};
  for (int k = 0; k < 4; ++k) {
    aggregates.emplace_back(names[k][0], zeroPad(std::to_string(qtd[kinds[k]] * 3), 6));
    aggregates.emplace_back(names[k][1], amount(sum[kinds[k]], 17));
  }
  for (std::size_t row = 0; row < out.size(); ++row) {
    const std::span<Value> cells = out.cellsOf(row);
    for (const auto& [index, value] : aggregates) cells[index] = value;
  }
  out.first();
  return out;
}

Dataset qMensagemBoleto(Db& db, double sequencialTitulo) {
  return db.query(
      "SELECT MENSAGEM_COMPLETA FROM orvex_fin.titulo_receber_boleto "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO ORDER BY DATA_CRIACAO DESC",
      {{"TITULO", static_cast<long long>(sequencialTitulo)}});
}

Dataset qBradescoRegistro7(Db& db, const std::string& cnpj) {
  Dataset raw = db.query(
      "SELECT /*PRG# 7571*/ ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF FROM orvex_ven.entidade "
      "WHERE \"orvex.so_numero\"(CPF_CNPJ) = :CNPJ ORDER BY ID_ENTIDADE",
      {{"CNPJ", cnpj}});
  Dataset out({"endereco", "cep", "cidade", "uf"});
  auto fit = [](std::string s, std::size_t n) {
    // widths count characters: cut on a character boundary
    std::size_t chars = 0, i = 0;
    for (; i < s.size(); ++i) {
      if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
      if (chars == n) break;
      ++chars;
    }
    s.resize(i);
    s.append(n > chars ? n - chars : 0, ' ');
    return s;
  };
  for (std::size_t i = 0; i < raw.size(); ++i) {
    std::string endereco;
    for (const char* c : {"ENDERECO", "NUMERO", "BAIRRO"}) {
      if (!endereco.empty()) endereco += ", ";
      endereco += raw.at(i, c).asString();
    }
    out.appendRow({fit(endereco, 45), digits(raw.at(i, "CEP").asString()), fit(raw.at(i, "CIDADE").asString(), 20),
                   raw.at(i, "UF").asString()});
  }
  out.first();
  return out;
}

}  // namespace cobranca::writers
