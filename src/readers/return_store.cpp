#include "readers/return_store.hpp"

namespace cobranca::readers {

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

void storeReturnRows(Db& db, const MemoryReturnScreen& screen, StoredBatch& stored) {
  const auto& names = screen.cdsRetorno.fieldNames();
  std::string columns = "SEQUENCIAL_ARQUIVO_RETORNO, SEQUENCIAL_RETORNO", values = ":seq_arquivo, :seq_retorno";
  for (const auto& n : names) {
    columns += ", " + n;
    values += ", :" + n;
  }
  const std::string insert = "INSERT INTO orvex_fin.arquivo_retorno (" + columns + ") VALUES (" + values + ")";
  double next = db.scalar("SELECT COALESCE(MAX(SEQUENCIAL_ARQUIVO_RETORNO), 0) + 1 FROM orvex_fin.arquivo_retorno")
                    .asDouble();
  for (std::size_t r = 0; r < screen.cdsRetorno.size(); ++r) {
    Params p{{"seq_arquivo", next++}, {"seq_retorno", stored.retorno}};
    for (std::size_t c = 0; c < names.size(); ++c) p.push_back({names[c], screen.cdsRetorno.row(r)[c]});
    db.exec(insert, p);
    ++stored.rows;
  }
  for (std::size_t r = 0; r < screen.cdsErros.size(); ++r) {
    const auto& e = screen.cdsErros;
    db.exec("INSERT INTO orvex_fin.log_retorno_erro (ID_LOG_RETORNO_ERRO, ID_LOG_RETORNO, LINHA, MENSAGEM) "
            "VALUES (:id, :log, :linha, :mensagem)",
            {{"id", e.at(r, "ID_LOG_RETORNO_ERRO")},
             {"log", stored.log},
             {"linha", e.at(r, "LINHA")},
             {"mensagem", e.at(r, "MENSAGEM")}});
    ++stored.errors;
  }
}

std::optional<double> storedReturnWith(Db& db, const ReturnBatch& batch, const std::string& contentHash) {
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
