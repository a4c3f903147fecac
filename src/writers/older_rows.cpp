/*
 * Builds the row sets of the two older writers from one query and one pass over its rows. The
 * query brings base values, and linhas turns them into the fixed-width texts the writers copy as
 * read. Both layouts share most columns; Leiaute decides which ones are added and how records are
 * numbered. Sums and counts are repeated on every row, so they are worked out before the first row
 * is built. The two public functions differ only in the layout they pass.
 */
#include "writers/older_rows.hpp"

#include <cstdio>
#include <string_view>

#include "session/text.hpp"
#include "writers/remessa_rows.hpp"

namespace cobranca::writers {
namespace {

using forms::amount;
using forms::cents;
using forms::ddmmyy;
using forms::inscricao;
using forms::zeroPad;

// The batch and title joins are inner, so an instruction without its title gives no row, while the
// LEFT JOINs keep a row whose account, client or city is absent. Each joined lookup has to match
// at most one record, since a second match would repeat the instruction and shift the numbering.
// ORDER BY matters for the same reason: line numbers come from the row's position. The CEP is
// stripped of "-" and "." before it is looked up.
constexpr const char* kQuery = R"(SELECT /*PRG# 7571*/
  it.SEQUENCIAL_INSTRUCAO_RECEBER, it.CODIGO_INSTRUCAO_COBRANCA, r.DATA AS DATA_REMESSA,
  t.SEQUENCIAL_TITULO_RECEBER, t.NUMERO_TITULO, t.NUMERO_TITULO_BANCO, t.VALOR, t.MORA_DIARIA, t.DESCONTO,
  t.DATA_DESCONTO, t.DATA_EMISSAO,
  CASE WHEN ec.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN t.DATA_VENCIMENTO_ORIGINAL ELSE t.DATA_VENCIMENTO END
    AS DATA_VENCIMENTO,
  ec.CODIGO_CARTEIRA, ag.CODIGO_AGENCIA, cc.NUMERO_CONTA, cc.DIGITO AS DIGITO_CONTA,
  COALESCE(cc.UTILIZA_COBREBEMX, b.UTILIZA_COBREBEMX, 0) AS UTILIZA_COBREBEMX,
  e.RAZAO_SOCIAL AS NOME_EMPRESA, e.CNPJ AS CNPJ_EMPRESA,
  cl.RAZAO_SOCIAL, cl.TIPO_PESSOA, cl.CNPJ_CPF, cl.ENDERECO, cl.NUMERO, cl.BAIRRO, cl.CEP,
  cl.ENDERECO_COBRANCA, cl.NUMERO_COBRANCA, cl.BAIRRO_COBRANCA, cl.CIDADE_COBRANCA, cl.UF_COBRANCA,
  cl.CEP_COBRANCA, cid.NOME_CIDADE AS CIDADE_CEP, cid.UF AS UF_CEP,
  CASE WHEN it.SITUACAO_APROVACAO = 'A'
       THEN "orvex_fin.valor_abatimento_remessa"(r.SEQUENCIAL_REMESSA, t.SEQUENCIAL_TITULO_RECEBER,
              it.SEQUENCIAL_INSTRUCAO_RECEBER, it.CODIGO_INSTRUCAO_COBRANCA)
       ELSE 0 END AS ABATIMENTO
FROM orvex_fin.instrucao_titulo it
JOIN orvex_fin.remessa r ON r.SEQUENCIAL_REMESSA = it.SEQUENCIAL_REMESSA
JOIN orvex_fin.titulo_receber t ON t.SEQUENCIAL_TITULO_RECEBER = it.SEQUENCIAL_TITULO_RECEBER
LEFT JOIN orvex_fin.especie_cobranca ec ON ec.ID_ESPECIE_COBRANCA = t.ID_ESPECIE_COBRANCA
LEFT JOIN orvex_fin.conta_corrente cc ON cc.SEQUENCIAL_CONTA_CORRENTE = r.SEQUENCIAL_CONTA_CORRENTE
LEFT JOIN orvex_fin.agencia ag ON ag.SEQUENCIAL_AGENCIA = cc.SEQUENCIAL_AGENCIA
LEFT JOIN orvex_fin.banco b ON b.CODIGO_BANCO = r.CODIGO_BANCO
LEFT JOIN orvex_fis.empresa e ON e.CODIGO_EMPRESA = r.CODIGO_EMPRESA
LEFT JOIN orvex_fin.cliente cl ON cl.CODIGO_CLIENTE = t.CODIGO_CLIENTE
LEFT JOIN orvex_fin.cep cep ON cep.CEP = REPLACE(REPLACE(cl.CEP, '-', ''), '.', '')
LEFT JOIN orvex_fin.cidade cid ON cid.CODIGO_CIDADE = cep.CODIGO_CIDADE
WHERE it.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA
  AND "orvex_fin.possue_instrucao_remessa"(r.SEQUENCIAL_REMESSA, t.SEQUENCIAL_TITULO_RECEBER,
        it.CODIGO_INSTRUCAO_COBRANCA) = 0
ORDER BY it.SEQUENCIAL_INSTRUCAO_RECEBER)";

// Removes blanks only, not tabs or line breaks. An all-blank text returns early, because substr
// from npos would throw.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The first n characters (not bytes).
std::string primeiros(const std::string& s, std::size_t n) {
  // Cutting by code points keeps an accented letter, two bytes in UTF-8, from being split at the
  // limit.
  const std::u32string cps = utf8::decode(s);
  return cps.size() <= n ? s : utf8::encode(std::u32string_view(cps).substr(0, n));
}

std::string semHifen(const std::string& s) { return SubstituiTodos(s, "-", ""); }

// The amount in the session's form: at least one integer digit, two
// decimals after a comma.
std::string reais(double valor) {
  // Working on whole cents keeps the two halves consistent: 1234.5 becomes 123450, then "1234,50",
  // with no thousands separator. The sign is written apart because -5 cents has an integer part of
  // 0, which would lose it; the result is "-0,05".
  const long long c = cents(valor);
  char b[32];
  std::snprintf(b, sizeof b, "%s%lld,%02lld", c < 0 ? "-" : "", std::llabs(c) / 100, std::llabs(c) % 100);
  return b;
}

enum class Leiaute { itau, real };

// A batch with no rows gives an empty set that still has all the layout's columns.
Dataset linhas(Db& db, double sequencialRemessa, Leiaute leiaute) {
  const Dataset raw = db.query(kQuery, {{"SEQUENCIAL_REMESSA", sequencialRemessa}});
  // These names fix the columns and their order. Any name passed to set below must be here or in
  // the layout's additions.
  std::vector<std::string> nomes = {
      "AGENCIA", "NOME_EMPRESA", "DATA_REMESSA", "SEQUENCIAL_TITULO_RECEBER", "NUMERO_TITULO_BANCO", "CARTEIRA",
      "CODIGO_INSTRUCAO_COBRANCA", "NUMERO_TITULO", "DATA_VENCIMENTO", "DATA_EMISSAO", "VALOR", "MORA_DIARIA",
      "DATA_DESCONTO", "DESCONTO", "ABATIMENTO", "TIPO_INSCRICAO", "CNPJ", "RAZAO_SOCIAL", "ENDERECO", "BAIRRO",
      "CIDADE", "UF", "CEP", "QUANTIDADE_TITULOS", "VALOR_TOTAL", "UTILIZA_COBREBEMX"};
  if (leiaute == Leiaute::itau) {
    for (const char* c : {"NUMERO_CONTA", "DIGITO_CONTA", "NUMERO_INSCRICAO", "SEQUENCIAL_LINHA", "TOTAL_LINHAS"})
      nomes.emplace_back(c);
  } else {
    for (const char* c : {"CONTA", "CNPJ_EMPRESA", "QUEBRA", "MENSAGEM1", "MENSAGEM2", "SEQUENCIAL_LINHA",
                          "SEQUENCIAL_LINHA2", "TOTAL_LINHAS"})
      nomes.emplace_back(c);
  }
  Dataset out(nomes);
  const std::size_t n = raw.size();
  double total = 0;
  // VALOR_TOTAL goes on every row, so the sum needs a pass of its own first.
  for (std::size_t i = 0; i < n; ++i) total += raw.at(i, "VALOR").asDouble();

  for (std::size_t i = 0; i < n; ++i) {
    auto get = [&](std::string_view c) -> const Value& { return raw.at(i, c); };
    auto str = [&](std::string_view c) { return get(c).asString(); };
    std::vector<Value> vals(nomes.size());
    // Places a value by column name, so the set calls may come in any order; a column not set
    // keeps a default Value.
    auto set = [&](std::string_view c, Value v) { vals[static_cast<std::size_t>(out.indexOf(c))] = std::move(v); };

    const double valor = get("VALOR").asDouble();
    // MORA_DIARIA is a percentage of the title value. At 0.033, a title of 1234.50 gives 0.407385,
    // rounded to 41 cents and kept as 0.41. Rounding here makes the amount field and the text in
    // MENSAGEM1 agree, and lets an interest that rounds to nothing compare equal to 0.
    const double mora = static_cast<double>(cents(valor * get("MORA_DIARIA").asDouble() / 100)) / 100;
    // The joining blank means the text is never empty by itself, hence the trim. Only street and
    // number count: a billing city or CEP alone does not select the billing address.
    const bool cobranca = !trim(str("ENDERECO_COBRANCA") + " " + str("NUMERO_COBRANCA")).empty();
    const std::string bancoTitulo = str("NUMERO_TITULO_BANCO");

    set("AGENCIA", zeroPad(str("CODIGO_AGENCIA"), 4));
    set("NOME_EMPRESA", primeiros(str("NOME_EMPRESA"), 30));
    set("DATA_REMESSA", ddmmyy(get("DATA_REMESSA").asDate()));
    set("SEQUENCIAL_TITULO_RECEBER", "S" + get("SEQUENCIAL_TITULO_RECEBER").display());
    set("NUMERO_TITULO_BANCO", std::string(bancoTitulo.size() < 7 ? 7 - bancoTitulo.size() : 0, ' ') + bancoTitulo);
    set("CARTEIRA", get("CODIGO_CARTEIRA").isNull() ? std::string("0") : get("CODIGO_CARTEIRA").display());
    set("CODIGO_INSTRUCAO_COBRANCA", zeroPad(get("CODIGO_INSTRUCAO_COBRANCA").display(), 2));
    set("NUMERO_TITULO", primeiros(str("NUMERO_TITULO"), 10));
    set("DATA_VENCIMENTO", ddmmyy(get("DATA_VENCIMENTO").asDate()));
    set("DATA_EMISSAO", ddmmyy(get("DATA_EMISSAO").asDate()));
    set("VALOR", amount(valor, 13));
    set("MORA_DIARIA", amount(mora, 12));
    // Only the date falls back to zeros; the discount amount is written whether or not there is a
    // date.
    const auto desconto = get("DATA_DESCONTO").asDate();
    set("DATA_DESCONTO", desconto ? ddmmyy(desconto) : std::string("000000"));
    set("DESCONTO", amount(get("DESCONTO").asDouble(), 13));
    set("ABATIMENTO", amount(get("ABATIMENTO").asDouble(), 13));
    const bool juridica = str("TIPO_PESSOA") == "J";
    set("TIPO_INSCRICAO", juridica ? "02" : "01");
    set("CNPJ", inscricao(str("CNPJ_CPF")) + (str("TIPO_PESSOA") == "F" ? "000" : ""));
    set("RAZAO_SOCIAL", str("RAZAO_SOCIAL"));
    // All address fields come from the same source, so a billing street is never paired with the
    // main city.
    if (cobranca) {
      set("ENDERECO", str("ENDERECO_COBRANCA") + " " + str("NUMERO_COBRANCA"));
      set("BAIRRO", str("BAIRRO_COBRANCA"));
      set("CIDADE", str("CIDADE_COBRANCA"));
      set("UF", str("UF_COBRANCA"));
      set("CEP", semHifen(str("CEP_COBRANCA")));
    } else {
      set("ENDERECO", str("ENDERECO") + " " + str("NUMERO"));
      set("BAIRRO", str("BAIRRO"));
      set("CIDADE", str("CIDADE_CEP"));
      set("UF", str("UF_CEP"));
      set("CEP", semHifen(str("CEP")));
    }
    set("QUANTIDADE_TITULOS", zeroPad(std::to_string(n), 6));
    set("VALOR_TOTAL", amount(total, 13));
    set("UTILIZA_COBREBEMX", get("UTILIZA_COBREBEMX").asDouble());
    if (leiaute == Leiaute::itau) {
      set("NUMERO_CONTA", trim(str("NUMERO_CONTA")));
      set("DIGITO_CONTA", str("DIGITO_CONTA"));
      set("NUMERO_INSCRICAO", inscricao(str("CNPJ_EMPRESA")));
      set("SEQUENCIAL_LINHA", zeroPad(std::to_string(i + 2), 6));
      set("TOTAL_LINHAS", zeroPad(std::to_string(n + 2), 6));
    } else {
      set("CONTA", trim(str("NUMERO_CONTA")));
      set("CNPJ_EMPRESA", inscricao(str("CNPJ_EMPRESA")));
      set("QUEBRA", "\r\n8");
      set("MENSAGEM1", mora == 0 ? std::string(" ") : "JUROS POR UM DIA: *  R$ " + reais(mora));
      set("MENSAGEM2", "PROTESTO NO 03. DIA APOS VENCIMENTO");
      set("SEQUENCIAL_LINHA", zeroPad(std::to_string(2 * (i + 1)), 6));
      set("SEQUENCIAL_LINHA2", zeroPad(std::to_string(2 * (i + 1) + 1), 6));
      set("TOTAL_LINHAS", zeroPad(std::to_string(2 * n + 2), 6));
    }
    out.appendRow(std::move(vals));
  }
  // Hands the set over on its first row, where generation reads UTILIZA_COBREBEMX.
  out.first();
  return out;
}

}  // namespace

Dataset Q_ArquivoItau(Db& db, double sequencialRemessa) { return linhas(db, sequencialRemessa, Leiaute::itau); }
Dataset Q_ArquivoReal(Db& db, double sequencialRemessa) { return linhas(db, sequencialRemessa, Leiaute::real); }

}  // namespace cobranca::writers
