/*
 * Computes the next batch number from the largest stored one, and locks the account row so that
 * two sessions cannot read the same maximum. travaConta() needs an open transaction: outside one,
 * the lock would end with its own statement.
 */
#include "remessa/numeracao.hpp"

namespace cobranca::remessa {

void travaConta(Db& db, double sequencialConta) {
  if (db.engine() == Engine::postgresql) {
    db.query("SELECT SEQUENCIAL_CONTA_CORRENTE FROM orvex_fin.conta_corrente "
             "WHERE SEQUENCIAL_CONTA_CORRENTE = :conta FOR UPDATE",
             {{"conta", sequencialConta}});
  } else {
    // Writing ATIVA back to itself changes no data but makes SQLite take its write lock.
    db.exec("UPDATE orvex_fin.conta_corrente SET ATIVA = ATIVA WHERE SEQUENCIAL_CONTA_CORRENTE = :conta",
            {{"conta", sequencialConta}});
  }
}

long long proximoNumeroRemessa(Db& db, double empresa, double conta) {
  return db
             .scalar("SELECT COALESCE(MAX(NUMERO_REMESSA), 0) + 1 FROM orvex_fin.remessa "
                     "WHERE CODIGO_EMPRESA = :empresa AND SEQUENCIAL_CONTA_CORRENTE = :conta",
                     {{"empresa", empresa}, {"conta", conta}})
             .asInt(1);
}

long long proximoNumeroRemessaAnual(Db& db, double empresa, double banco, double conta, int ano) {
  // The range is half-open: for 2024 it runs from 1 January 2024 up to, but excluding, 1 January
  // 2025.
  return db
             .scalar("SELECT COALESCE(MAX(NUMERO_REMESSA), 0) + 1 FROM orvex_fin.remessa "
                     "WHERE CODIGO_EMPRESA = :empresa AND CODIGO_BANCO = :banco "
                     "AND SEQUENCIAL_CONTA_CORRENTE = :conta AND DATA >= :inicio AND DATA < :fim",
                     {{"empresa", empresa},
                      {"banco", banco},
                      {"conta", conta},
                      {"inicio", DateTime{ano, 1, 1}},
                      {"fim", DateTime{ano + 1, 1, 1}}})
             .asInt(1);
}

}  // namespace cobranca::remessa
