#pragma once
// Storing an import as a return batch (ORVEX_FIN.RETORNO) with its rows
// (ORVEX_FIN.ARQUIVO_RETORNO) and its error log, all in one transaction:
// what the host does with the rows of its screen when it saves them.
#include <string>

#include "readers/return_screen.hpp"
#include "session/global_library.hpp"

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

}  // namespace cobranca::readers
