// The ERP's finance routines (orvex_fin) and rights routines on the embedded
// engine, under the names the ERP gives them, so that the same SQL runs on
// both engines. The server engine has them in db/postgresql/003_routines.sql;
// each rule below says what callers rely on and is kept equal on both.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "session/db.hpp"
#include "session/finance_rules.hpp"
#include "session/nosso_numero.hpp"
#include "session/sqlite_routines.hpp"

namespace cobranca {
namespace {

using A = const std::vector<Value>&;
using S = SqliteRoutines&;

std::string textOf(const Value& v) { return v.isNull() ? std::string() : v.display(); }

double round2(double v) { return std::round(v * 100) / 100; }

// The user's missing right (1 = lacks it); a user without a row has all.
Value missingRight(S s, const char* column) {
  const Value v = s.scalar(std::string("SELECT ") + column +
                               " FROM orvex.direito_usuario WHERE upper(USERNAME) = upper(:u)",
                           {{"u", s.user}});
  return Value(v.asInt(0));
}

// Whether an instruction type is an abatement (its complement holds the
// amount to abate).
bool isAbatement(S s, const Value& codigo) {
  return s.scalar("SELECT count(*) FROM orvex_fin.instrucao_cobranca "
                  "WHERE CODIGO_INSTRUCAO_COBRANCA = :c AND CAMPO_MODIFICACAO = 'A'",
                  {{"c", codigo.asInt()}})
             .asInt() > 0;
}

// Sum of the title's approved abatement instructions in the batch.
double abatementsInBatch(S s, const Value& remessa, const Value& titulo) {
  Dataset rows = s.query(
      "SELECT it.COMPLEMENTO FROM orvex_fin.instrucao_titulo it "
      "JOIN orvex_fin.instrucao_cobranca ic ON ic.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA "
      "WHERE it.SEQUENCIAL_REMESSA = :r AND it.SEQUENCIAL_TITULO_RECEBER = :t "
      "AND it.SITUACAO_APROVACAO = 'A' AND ic.CAMPO_MODIFICACAO = 'A'",
      {{"r", remessa.asInt()}, {"t", titulo.asInt()}});
  double sum = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) sum += finance::complementoComoNumero(rows.row(i)[0].asString());
  return round2(sum);
}

// Approved instructions of the title in the batch, counted by kind.
long long countInBatch(S s, const Value& remessa, const Value& titulo, const std::string& condition) {
  return s.scalar(std::string("SELECT count(*) FROM orvex_fin.instrucao_titulo it "
                              "JOIN orvex_fin.instrucao_cobranca ic "
                              "ON ic.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA "
                              "WHERE it.SEQUENCIAL_REMESSA = :r AND it.SEQUENCIAL_TITULO_RECEBER = :t "
                              "AND it.SITUACAO_APROVACAO = 'A' AND ") +
                      condition,
                  {{"r", remessa.asInt()}, {"t", titulo.asInt()}})
      .asInt();
}

// The settings row of orvex_fin.conta_corrente_retorno for the account and
// the bank's carteira, or its row for any carteira (0): of the two, the row
// of the higher carteira. Read as point lookups on the table's key, one
// carteira at a time: the routine runs for every record of a return file,
// and an IN list with ORDER BY costs a temporary table per call.
Dataset contaCorrenteRetorno(S s, A a) {
  const long long conta = a[0].asInt(), carteira = a[2].asInt(0);
  PreparedQuery& row = s.prepared(
      "SELECT r.SEQUENCIAL_CONTA_LIQUIDACAO, r.CODIGO_HISTORICO, r.CODIGO_TIPO_BAIXA, "
      "COALESCE(r.CODIGO_CARTEIRA, (SELECT ec.CODIGO_CARTEIRA FROM orvex_fin.titulo_receber t "
      "JOIN orvex_fin.especie_cobranca ec ON ec.ID_ESPECIE_COBRANCA = t.ID_ESPECIE_COBRANCA "
      "WHERE t.SEQUENCIAL_TITULO_RECEBER = :t)) AS CARTEIRA_TITULO "
      "FROM orvex_fin.conta_corrente_retorno r "
      "WHERE r.SEQUENCIAL_CONTA_CORRENTE = :c AND r.CARTEIRA_BANCO = :carteira",
      {{"t", ParamKind::number}, {"c", ParamKind::number}, {"carteira", ParamKind::number}});
  const Value titulo(a[1].asInt());
  Dataset d = row.run({titulo, Value(conta), Value(std::max(carteira, 0LL))});
  if (d.empty() && carteira != 0) d = row.run({titulo, Value(conta), Value(std::min(carteira, 0LL))});
  return d;
}

Value columnOf(const Dataset& d, int i) { return d.empty() ? Value() : d.row(0)[static_cast<std::size_t>(i)]; }

}  // namespace

std::vector<SqliteRoutines::Routine> financeRoutines() {
  std::vector<SqliteRoutines::Routine> r = {
      {"orvex.pkg_orvex.get_no_insert", 0, [](S s, A) { return missingRight(s, "NO_INSERT"); }},
      {"orvex.pkg_orvex.get_no_update", 0, [](S s, A) { return missingRight(s, "NO_UPDATE"); }},
      {"orvex.pkg_orvex.get_no_delete", 0, [](S s, A) { return missingRight(s, "NO_DELETE"); }},

      // Instalment of a title, "/NN" (callers use characters 2 and 3).
      {"orvex_fin.parcela", 1,
       [](S s, A a) {
         const Value n = s.scalar(
             "SELECT NUMERO_TITULO FROM orvex_fin.titulo_receber WHERE SEQUENCIAL_TITULO_RECEBER = :t",
             {{"t", a[0].asInt()}});
         return n.isNull() ? Value() : Value(finance::parcela(n.asString()));
       }},

      // Open amount: the title's value less what was received (reversals
      // are negative receipts), never below 0; null for an unknown title.
      {"orvex_fin.pkg_titulo_receber.valor_aberto", 1,
       [](S s, A a) {
         Dataset d = s.prepared(
                          "SELECT t.VALOR, (SELECT sum(r.VALOR_RECEBIDO) FROM orvex_fin.recebimento_titulo r "
                          "WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER) "
                          "FROM orvex_fin.titulo_receber t WHERE t.SEQUENCIAL_TITULO_RECEBER = :t",
                          {{"t", ParamKind::number}})
                         .run({Value(a[0].asInt())});
         if (d.empty()) return Value();
         return Value(std::max(0.0, round2(d.row(0)[0].asDouble() - d.row(0)[1].asDouble())));
       }},

      // Reversed amount: the negative receipts of the title, as a positive
      // amount; null for an unknown title.
      {"orvex_fin.pkg_remessa.valor_estorno_parcial", 1,
       [](S s, A a) {
         Dataset d = s.query(
             "SELECT (SELECT sum(r.VALOR_RECEBIDO) FROM orvex_fin.recebimento_titulo r "
             "WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER AND r.VALOR_RECEBIDO < 0) "
             "FROM orvex_fin.titulo_receber t WHERE t.SEQUENCIAL_TITULO_RECEBER = :t",
             {{"t", a[0].asInt()}});
         if (d.empty()) return Value();
         return Value(round2(-d.row(0)[0].asDouble()));
       }},

      // Abatement of the title in the batch: its approved abatement
      // instructions' amounts.
      {"orvex_fin.valor_abatimento_remessa", 2, [](S s, A a) { return Value(abatementsInBatch(s, a[0], a[1])); }},
      // Abatement of one instruction: an abatement carries its own amount;
      // an entry carries the title's abatements of the same batch (they
      // travel in the entry record, see possue_instrucao_remessa); any
      // other instruction none.
      {"orvex_fin.valor_abatimento_remessa", 4,
       [](S s, A a) {
         Dataset own = s.query(
             "SELECT it.COMPLEMENTO, ic.CAMPO_MODIFICACAO, it.CODIGO_INSTRUCAO_COBRANCA "
             "FROM orvex_fin.instrucao_titulo it JOIN orvex_fin.instrucao_cobranca ic "
             "ON ic.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA "
             "WHERE it.SEQUENCIAL_INSTRUCAO_RECEBER = :k",
             {{"k", a[2].asInt()}});
         if (!own.empty() && own.row(0)[1].asString() == "A")
           return Value(round2(finance::complementoComoNumero(own.row(0)[0].asString())));
         const long long codigo = own.empty() ? a[3].asInt() : own.row(0)[2].asInt();
         return Value(codigo == finance::kInstrucaoEntrada ? abatementsInBatch(s, a[0], a[1]) : 0.0);
       }},

      // 1 when the instruction need not travel on its own: an abatement of a
      // title whose entry is in the same batch (the entry record carries the
      // abatement). 0 otherwise: the instruction gets its own record.
      {"orvex_fin.possue_instrucao_remessa", 3,
       [](S s, A a) {
         if (!isAbatement(s, a[2])) return Value(0);
         return Value(countInBatch(s, a[0], a[1], "it.CODIGO_INSTRUCAO_COBRANCA = " + std::to_string(finance::kInstrucaoEntrada)) > 0 ? 1 : 0);
       }},

      // 1 when the instruction is an abatement and the title has nothing but
      // abatements in the batch.
      {"orvex_fin.apenas_instrucao_abatimento", 3,
       [](S s, A a) {
         if (!isAbatement(s, a[2])) return Value(0);
         return Value(countInBatch(s, a[0], a[1], "COALESCE(ic.CAMPO_MODIFICACAO, ' ') <> 'A'") == 0 ? 1 : 0);
       }},

      // Detaches every instruction of the batch; returns how many.
      {"orvex_fin.pkg_instrucao_titulo.remove_instrucao_remessa", 1,
       [](S s, A a) {
         return Value(s.db().exec(
             "UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = NULL WHERE SEQUENCIAL_REMESSA = :r",
             {{"r", a[0].asInt()}}));
       }},
      // Detaches the instructions whose keys are listed under IN-list key 0.
      {"orvex_fin.pkg_instrucao_titulo.remove_instrucao_remessa", 0,
       [](S s, A) {
         return Value(s.db().exec(
             "UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = NULL WHERE SEQUENCIAL_INSTRUCAO_RECEBER IN "
             "(SELECT NUMERO FROM orvex.clausula_in WHERE CHAVE = 0)"));
       }},

      // "REM": the bank's code for an internal instruction, at least two
      // digits ("01"); "RET": the internal code of a bank occurrence,
      // preferring return-only types (not remittance instructions). Null
      // when the bank has no such entry.
      {"orvex_fin.pkg_instrucao_cobranca.troca_instrucao_cobranca", 3,
       [](S s, A a) {
         const std::string dir = a[2].asString();
         if (dir == "REM") {
           const Value v = s.scalar(
               "SELECT CODIGO_INSTRUCAO FROM orvex_fin.instrucao_banco WHERE CODIGO_BANCO = :b "
               "AND CODIGO_INSTRUCAO_COBRANCA = :c AND CODIGO_INSTRUCAO IS NOT NULL ORDER BY ID_INSTRUCAO_BANCO LIMIT 1",
               {{"b", a[0].asInt()}, {"c", a[1].asInt()}});
           if (v.isNull()) return Value();
           std::string code = std::to_string(v.asInt());
           return Value(code.size() < 2 ? "0" + code : code);
         }
         if (dir == "RET") {
           const Value v = s.scalar(
               "SELECT ib.CODIGO_INSTRUCAO_COBRANCA FROM orvex_fin.instrucao_banco ib "
               "JOIN orvex_fin.instrucao_cobranca ic ON ic.CODIGO_INSTRUCAO_COBRANCA = ib.CODIGO_INSTRUCAO_COBRANCA "
               "WHERE ib.CODIGO_BANCO = :b AND ib.CODIGO_INSTRUCAO = :c "
               "ORDER BY CASE WHEN COALESCE(ic.GERA_REMESSA, 0) = 0 THEN 0 ELSE 1 END, ib.ID_INSTRUCAO_BANCO LIMIT 1",
               {{"b", a[0].asInt()}, {"c", a[1].asInt()}});
           return v.isNull() ? Value() : Value(std::to_string(v.asInt()));
         }
         throw std::runtime_error("troca_instrucao_cobranca: direção '" + dir + "' inválida (use REM ou RET)");
       }},

      // The account credited for a returned title, column by column (the
      // embedded engine has no row-returning functions; on the server the
      // row-returning form exists too).
      {"orvex_fin.pkg_conta_corrente.conta_liquidacao_retorno", 3,
       [](S s, A a) { return columnOf(contaCorrenteRetorno(s, a), 0); }},
      {"orvex_fin.pkg_conta_corrente.historico_retorno", 3,
       [](S s, A a) { return columnOf(contaCorrenteRetorno(s, a), 1); }},
      {"orvex_fin.pkg_conta_corrente.tipo_baixa_retorno", 3,
       [](S s, A a) { return columnOf(contaCorrenteRetorno(s, a), 2); }},
      {"orvex_fin.pkg_conta_corrente.carteira_retorno", 3,
       [](S s, A a) { return columnOf(contaCorrenteRetorno(s, a), 3); }},

      {"orvex_fin.pkg_remessa.formata_codigo_cedente", 2,
       [](S, A a) {
         return a[1].isNull() ? Value() : Value(finance::formataCodigoCedente(a[0].asInt(), textOf(a[1])));
       }},
      {"orvex_fin.pkg_remessa.formata_data_remessa", 2,
       [](S, A a) {
         const auto d = a[1].asDate();
         return d ? Value(finance::formataDataRemessa(a[0].asInt(), *d)) : Value();
       }},
  };
  // The nosso-número rules, one function per bank; a null argument reads
  // as an empty text.
  for (const auto& nn : pkg_remessa::nossoNumeroRoutines()) r.push_back({nn.name, nn.args, nullptr, nn.fn});
  return r;
}

}  // namespace cobranca
