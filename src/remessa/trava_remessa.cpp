#include "remessa/trava_remessa.hpp"

#include <algorithm>

namespace cobranca::remessa {
namespace {

constexpr const char* kOcupada = "A remessa está em uso por outra sessão.";

bool mensagemDeBloqueio(const std::string& m) {
  return m.find("lock timeout") != std::string::npos || m.find("could not obtain lock") != std::string::npos ||
         m.find("database is locked") != std::string::npos || m.find("database is busy") != std::string::npos;
}

// SQLite takes the write lock when the transaction begins (Db::begin), so the
// wait is the connection's busy timeout; not to wait, it is zero for that
// moment.
Db& esperaNoInicio(Db& db, bool esperar) {
  if (db.engine() == Engine::sqlite && !esperar) db.exec("PRAGMA busy_timeout = 0");
  return db;
}

void restauraEspera(Db& db, bool esperar) {
  if (db.engine() == Engine::sqlite && !esperar)
    db.exec("PRAGMA busy_timeout = " + std::to_string(lockWaitSeconds() * 1000));
}

}  // namespace

TravaRemessa::TravaRemessa(Db& db, double sequencialRemessa, bool esperar) try
    : tx_(esperaNoInicio(db, esperar)) {
  restauraEspera(db, esperar);
  Dataset r;
  if (db.engine() == Engine::postgresql) {
    // The wait is bounded for this statement only; what follows under the
    // lock keeps the session's own setting.
    db.exec("SET LOCAL lock_timeout = " + std::to_string(esperar ? std::max(1, lockWaitSeconds() * 1000) : 1));
    try {
      r = db.query("SELECT DATA_ENVIO, NOME_ARQUIVO FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = :s FOR UPDATE",
                   {{"s", sequencialRemessa}});
    } catch (const DbError& e) {
      if (mensagemDeBloqueio(e.what())) throw RemessaOcupada(kOcupada);
      throw;
    }
    db.exec("SET LOCAL lock_timeout = DEFAULT");
  } else {
    r = db.query("SELECT DATA_ENVIO, NOME_ARQUIVO FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = :s",
                 {{"s", sequencialRemessa}});
  }
  existe = !r.empty();
  gerada = existe && !r["DATA_ENVIO"].isNull();
  nomeArquivo = existe ? r["NOME_ARQUIVO"].asString() : std::string();
} catch (const DbError& e) {
  // Only the begin of the SQLite transaction reaches here busy.
  restauraEspera(db, esperar);
  if (mensagemDeBloqueio(e.what())) throw RemessaOcupada(kOcupada);
  throw;
}

}  // namespace cobranca::remessa
