#pragma once
// One generation of a batch at a time. The generation of a batch, from the
// homologation check to the recording, runs inside one transaction that
// holds the batch's lock: a row lock on PostgreSQL, the write lock of the
// database on SQLite. A second session that wants the same batch waits for
// the lock (lockWaitSeconds()) and then reads the batch as the first one
// left it; a session that dies loses its lock with its connection, so a held
// lock always means a generation that is still running.
#include <stdexcept>
#include <string>

#include "session/db.hpp"

namespace cobranca::remessa {

// The batch is held by another session for longer than the wait.
struct RemessaOcupada : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TravaRemessa {
 public:
  // Begins the transaction and takes the batch's lock, waiting for it up to
  // lockWaitSeconds() (or not at all when `esperar` is false); throws
  // RemessaOcupada when it stays held. Then reads the batch as it stands.
  TravaRemessa(Db& db, double sequencialRemessa, bool esperar = true);
  TravaRemessa(const TravaRemessa&) = delete;
  TravaRemessa& operator=(const TravaRemessa&) = delete;

  // The batch under the lock: whether it still exists, whether it has been
  // generated (DATA_ENVIO) and the file it records.
  bool existe = false;
  bool gerada = false;
  std::string nomeArquivo;

  // Makes what was done under the lock permanent and releases it; leaving
  // the scope without commit() undoes it.
  void commit() { tx_.commit(); }

 private:
  Transaction tx_;
};

}  // namespace cobranca::remessa
