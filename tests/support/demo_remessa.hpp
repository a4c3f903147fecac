#pragma once
// The demo business's Banco do Brasil batch: a new batch for account 1
// (bank 1) dated 2025-03-10 08:00, carrying every pending instruction of the
// account's titles, as "remessa nova" and "remessa incluir" leave it.
#include "session/db.hpp"

namespace cobranca::test {

inline double novaRemessaDemo(Db& db, long long conta = 1, const char* data = "2025-03-10 08:00:00",
                              long long numero = 1) {
  const double chave = db.scalar("SELECT nextval('orvex_fin.sq_remessa')").asDouble();
  db.exec(
      "INSERT INTO orvex_fin.remessa (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, DATA, NUMERO_REMESSA, "
      "SEQUENCIAL_CONTA_CORRENTE) SELECT :chave, cc.CODIGO_EMPRESA, ag.CODIGO_BANCO, :data, :numero, "
      "cc.SEQUENCIAL_CONTA_CORRENTE FROM orvex_fin.conta_corrente cc "
      "JOIN orvex_fin.agencia ag ON ag.SEQUENCIAL_AGENCIA = cc.SEQUENCIAL_AGENCIA "
      "WHERE cc.SEQUENCIAL_CONTA_CORRENTE = :conta",
      {{"chave", chave}, {"data", DateTime::parse(data).value()}, {"numero", numero}, {"conta", conta}});
  db.exec(
      "UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = :chave WHERE SEQUENCIAL_REMESSA IS NULL "
      "AND SEQUENCIAL_TITULO_RECEBER IN (SELECT SEQUENCIAL_TITULO_RECEBER FROM orvex_fin.titulo_receber "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = :conta)",
      {{"chave", chave}, {"conta", conta}});
  return chave;
}

}  // namespace cobranca::test
