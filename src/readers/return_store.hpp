#pragma once
// Storing an import as a return batch (ORVEX_FIN.RETORNO) with its rows
// (ORVEX_FIN.ARQUIVO_RETORNO) and its error log, all in one transaction:
// what the host does with the rows of its screen when it saves them.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "readers/return_screen.hpp"
#include "session/global_library.hpp"
#include "session/prepared_query.hpp"

namespace cobranca::readers {

struct StoredBatch {
  double retorno = 0;  // SEQUENCIAL_RETORNO
  double log = 0;      // ID_LOG_RETORNO
  long rows = 0, errors = 0;
};

// Opens a return batch and its log for the import of `file` (the log's key
// goes to the screen, so that error rows refer to it). Call inside a transaction.
StoredBatch openReturnBatch(GlobalLibrary& session, const ReturnBatch& batch, const std::string& file);
// Inserts the screen's rows and error rows into the batch.
void storeReturnRows(Db& db, const MemoryReturnScreen& screen, StoredBatch& stored);

// Inserts return rows into the batch one at a time, as an import posts
// them, so that a large file is never held whole; every column of the row
// is written, null where the reader wrote nothing. The insert is prepared
// once for each way a row's values are typed (a file's rows share a few),
// and each value is bound as its type, as any other statement binds it.
class ReturnRowStore {
 public:
  ReturnRowStore(Db& db, StoredBatch& stored);
  ~ReturnRowStore();
  // Every column, in the order of columnNames().
  void add(std::span<const Value> values);

 private:
  Db& db_;
  StoredBatch& stored_;
  std::string insert_;
  double next_ = 0;
  std::map<std::string, std::unique_ptr<PreparedQuery>, std::less<>> inserts_;  // by the values' kinds
  std::vector<Value> bound_;
};
// Inserts the error rows (ID_LOG_RETORNO_ERRO, LINHA, MENSAGEM) into the batch's log.
void storeReturnErrors(Db& db, const Dataset& errors, StoredBatch& stored);

// The return batch that already holds a file of these contents (SHA-256) for
// the batch's bank and account, if any.
std::optional<double> storedReturnWith(Db& db, const ReturnBatch& batch, const std::string& contentHash);
// Keeps the file's contents with the stored batch. `again`: the user asked to
// store a file stored before. Throws DbError, with a message naming the
// cause, when another session has just stored the same file.
void recordReturnContents(Db& db, const StoredBatch& stored, const ReturnBatch& batch, const std::string& contentHash,
                          std::uint64_t bytes, bool again);

}  // namespace cobranca::readers
