#pragma once
// Batch numbers and claims are serialised on the bank account: several users
// share one PostgreSQL database, and "the largest number plus one" or "every
// instruction not yet in a batch" read without a lock lets two sessions take
// the same number or the same instruction. Each reader of the number takes
// the account lock first, inside the transaction that writes the batch or
// the claim, and keeps it until that transaction ends.
#include "session/db.hpp"

namespace cobranca::remessa {

// Locks the account row until the current transaction ends (PostgreSQL: a
// row lock; SQLite: the write lock of the finance database, taken before
// anything in it is read so that two writers queue instead of failing).
void travaConta(Db& db, double sequencialConta);

// The largest NUMERO_REMESSA of the company's batches on the account, plus 1
// (1 when there is none). Not reset per year.
long long proximoNumeroRemessa(Db& db, double empresa, double conta);
// Yearly numbering: the same among the batches of the company, bank and
// account whose DATA falls in `ano`.
long long proximoNumeroRemessaAnual(Db& db, double empresa, double banco, double conta, int ano);

}  // namespace cobranca::remessa
