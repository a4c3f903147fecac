/*
 * Writes one imported bank return into the database as a batch row, a log row, detail rows and
 * error rows. openReturnBatch runs first and yields the StoredBatch whose keys tie the later rows
 * together; ReturnRowStore::add and storeReturnErrors write under those keys and count what they
 * wrote in the same struct. storedReturnWith and recordReturnContents look up and keep the content
 * hash per bank and account, so that a repeated file can be recognised. No commit is issued here:
 * the transaction belongs to the caller.
 */
#include "readers/return_store.hpp"

#include <stdexcept>

namespace cobranca::readers {

// Both lookups run before the first INSERT, so a missing bank or company ends in a DbError with a
// readable text and no row written. A bank of 0 or less means none was given and skips its lookup;
// the company is checked in either case.
StoredBatch openReturnBatch(GlobalLibrary& session, const ReturnBatch& batch, const std::string& file) {
  Db& db = session.db();
  StoredBatch s;
  // Say plainly what the batch would refer to and is missing, before anything is written.
  if (batch.bank > 0 &&
      db.scalar("SELECT COUNT(*) FROM orvex_fin.banco WHERE CODIGO_BANCO = :b", {{"b", batch.bank}}).asInt() == 0)
    throw DbError("O banco " + Value(batch.bank).display() +
                  " não está cadastrado (orvex_fin.banco); o retorno não foi gravado.");
  const int company = session.empresaAtual();
  if (db.scalar("SELECT COUNT(*) FROM orvex_fis.empresa WHERE CODIGO_EMPRESA = :e", {{"e", company}}).asInt() == 0)
    throw DbError("A empresa " + std::to_string(company) +
                  " não está cadastrada (orvex_fis.empresa); o retorno não foi gravado.");
  // Return batches have no sequence of their own: the next key in the batch's transaction.
  s.retorno = db.scalar("SELECT COALESCE(MAX(SEQUENCIAL_RETORNO), 0) + 1 FROM orvex_fin.retorno").asDouble();
  // An absent bank or account, 0 or less, goes in as null, whereas retorno_conteudo keeps it as 0.
  db.exec("INSERT INTO orvex_fin.retorno (SEQUENCIAL_RETORNO, CODIGO_EMPRESA, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, "
          "DATA, NOME_ARQUIVO, USUARIO) VALUES (:seq, :empresa, :banco, :conta, sysdate(), :arquivo, \"orvex.user\"())",
          {{"seq", s.retorno},
           {"empresa", company},
           {"banco", batch.bank > 0 ? Value(batch.bank) : Value()},
           {"conta", batch.account > 0 ? Value(batch.account) : Value()},
           {"arquivo", file}});
  s.log = session.proximoSequencial("orvex_fin.sq_log_retorno");
  db.exec("INSERT INTO orvex_fin.log_retorno (ID_LOG_RETORNO, SEQUENCIAL_RETORNO, DATA, USUARIO, NOME_ARQUIVO) "
          "VALUES (:id, :seq, sysdate(), \"orvex.user\"(), :arquivo)",
          {{"id", s.log}, {"seq", s.retorno}, {"arquivo", file}});
  return s;
}

namespace {

// Names one parameter per column, the two keys first and then columnNames() in order; add() builds
// its values in this same order.
std::string insertRowSql() {
  std::string columns = "SEQUENCIAL_ARQUIVO_RETORNO, SEQUENCIAL_RETORNO", values = ":seq_arquivo, :seq_retorno";
  for (const auto& n : columnNames()) {
    columns += ", " + std::string(n);
    values += ", :" + std::string(n);
  }
  return "INSERT INTO orvex_fin.arquivo_retorno (" + columns + ") VALUES (" + values + ")";
}

}  // namespace

ReturnRowStore::ReturnRowStore(Db& db, StoredBatch& stored)
    : db_(db), stored_(stored), insert_(insertRowSql()) {
  // The highest key is read once and add() counts on from it: with 500 stored, the rows get 501,
  // 502 and so on.
  next_ = db.scalar("SELECT COALESCE(MAX(SEQUENCIAL_ARQUIVO_RETORNO), 0) + 1 FROM orvex_fin.arquivo_retorno")
              .asDouble();
}

ReturnRowStore::~ReturnRowStore() = default;

void ReturnRowStore::add(std::span<const Value> values) {
  const auto& names = columnNames();
  // A shorter or longer row would put values against the wrong parameters.
  if (values.size() != names.size()) throw std::logic_error("a return row has one value per column");
  bound_.assign({Value(next_), Value(stored_.retorno)});
  bound_.insert(bound_.end(), values.begin(), values.end());
  // Whole numbers as integers, other numbers as doubles, the rest (dates
  // as ISO text) and nulls as text: what a statement run once binds.
  auto kindOf = [](const Value& v) {
    return v.isInt() ? ParamKind::integer : v.isDouble() ? ParamKind::number : ParamKind::text;
  };
  // The shape is one digit per bound value and names the statement to reuse. The two keys are
  // doubles, so a row of integer, text and null has the kinds number, number, integer, text, text;
  // the same column null in one row and an integer in the next makes two shapes.
  std::string shape;
  shape.reserve(bound_.size());
  for (const Value& v : bound_) shape += static_cast<char>('0' + static_cast<int>(kindOf(v)));
  auto it = inserts_.find(shape);
  if (it == inserts_.end()) {
    std::vector<ParamDef> defs{{"seq_arquivo", kindOf(bound_[0])}, {"seq_retorno", kindOf(bound_[1])}};
    for (std::size_t c = 0; c < names.size(); ++c) defs.push_back({std::string(names[c]), kindOf(values[c])});
    it = inserts_.emplace(shape, std::make_unique<PreparedQuery>(db_, insert_, std::move(defs))).first;
  }
  it->second->run(bound_);
  // Reached after a successful insert; when run throws, the key and the count stay as they were.
  ++next_;
  ++stored_.rows;
}

void storeReturnErrors(Db& db, const Dataset& e, StoredBatch& stored) {
  for (std::size_t r = 0; r < e.size(); ++r) {
    db.exec("INSERT INTO orvex_fin.log_retorno_erro (ID_LOG_RETORNO_ERRO, ID_LOG_RETORNO, LINHA, MENSAGEM) "
            "VALUES (:id, :log, :linha, :mensagem)",
            {{"id", e.at(r, "ID_LOG_RETORNO_ERRO")},
             {"log", stored.log},
             {"linha", e.at(r, "LINHA")},
             {"mensagem", e.at(r, "MENSAGEM")}});
    ++stored.errors;
  }
}

void storeReturnRows(Db& db, const MemoryReturnScreen& screen, StoredBatch& stored) {
  ReturnRowStore rows(db, stored);
  for (std::size_t r = 0; r < screen.cdsRetorno.size(); ++r) rows.add(screen.cdsRetorno.row(r));
  storeReturnErrors(db, screen.cdsErros, stored);
}

std::optional<double> storedReturnWith(Db& db, const ReturnBatch& batch, const std::string& contentHash) {
  // Bank and account are compared as 0 when absent, as recordReturnContents writes them, because
  // an SQL equality with null matches no row. MIN picks the lowest batch number and yields null
  // when there is none.
  const Value found =
      db.scalar("SELECT MIN(SEQUENCIAL_RETORNO) FROM orvex_fin.retorno_conteudo WHERE CODIGO_BANCO = :b "
                "AND SEQUENCIAL_CONTA_CORRENTE = :c AND HASH_CONTEUDO = :h",
                {{"b", static_cast<long long>(batch.bank > 0 ? batch.bank : 0)}, {"c", static_cast<long long>(batch.account > 0 ? batch.account : 0)},
                 {"h", contentHash}});
  if (found.isNull()) return std::nullopt;
  return found.asDouble();
}

void recordReturnContents(Db& db, const StoredBatch& stored, const ReturnBatch& batch, const std::string& contentHash,
                          std::uint64_t bytes, bool again) {
  try {
    db.exec("INSERT INTO orvex_fin.retorno_conteudo (SEQUENCIAL_RETORNO, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, "
            "HASH_CONTEUDO, TAMANHO, FORCADO) VALUES (:seq, :b, :c, :h, :t, :f)",
            {{"seq", stored.retorno},
             {"b", static_cast<long long>(batch.bank > 0 ? batch.bank : 0)},
             {"c", static_cast<long long>(batch.account > 0 ? batch.account : 0)},
             {"h", contentHash},
             {"t", static_cast<long long>(bytes)},
             {"f", again ? 1 : 0}});
  } catch (const DbError& e) {
    // The unique rule: another session stored the same file a moment ago.
    throw DbError("Este arquivo de retorno acabou de ser gravado por outra sessão para a mesma conta; "
                  "o retorno não foi gravado de novo. (" + std::string(e.what()) + ")");
  }
}

}  // namespace cobranca::readers
