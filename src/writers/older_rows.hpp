#pragma once
// The older row sets of two writers that predate the unified remittance
// row: Q_ArquivoItau (writer itau, bank 341 with the CNAB 240 layout
// choice) and Q_ArquivoReal (writer real, bank 356). One row per
// instruction of the batch that needs a record of its own (the ERP's
// possue_instrucao_remessa is 0), in instruction order, with columns of
// their own in the forms those writers write as read.
//
// Like the unified row set, each is one query for the base values and one
// pass in C++ for the forms, so that both engines give the same texts.
//
// Columns of both:
//   AGENCIA                    agency code, zero-padded to 4
//   NOME_EMPRESA               first 30 characters of the company's name
//   DATA_REMESSA               batch date, DDMMYY
//   SEQUENCIAL_TITULO_RECEBER  "S" followed by the title key
//   NUMERO_TITULO_BANCO        the bank number blank-padded on the left to 7
//                              (7 blanks when null)
//   CARTEIRA                   carteira code of the title's charging species,
//                              "0" when absent
//   CODIGO_INSTRUCAO_COBRANCA  the instruction code, zero-padded to 2
//   NUMERO_TITULO              first 10 characters of the title number
//   DATA_VENCIMENTO            due date (the original one when the species
//                              prints it), DDMMYY
//   DATA_EMISSAO               issue date, DDMMYY
//   VALOR                      title value, 13 digits, cents
//   MORA_DIARIA                value × daily interest % / 100, rounded to
//                              cents, 12 digits
//   DATA_DESCONTO              discount date, DDMMYY, "000000" when none
//   DESCONTO                   the title's discount, 13 digits, cents
//   ABATIMENTO                 the instruction's abatement (0 unless the
//                              instruction is approved), 13 digits, cents
//   TIPO_INSCRICAO             "02" legal-entity client, else "01"
//   CNPJ                       the client's CNPJ, or CPF followed by "000"
//                              for a person, without punctuation
//   RAZAO_SOCIAL, ENDERECO, BAIRRO, CIDADE, UF, CEP
//                              the client's billing address when it has one
//                              (street or number), else the main one with the
//                              city and state of its postal code; street and
//                              number joined by a blank; CEP without "-"
//   QUANTIDADE_TITULOS         number of rows, 6 digits
//   VALOR_TOTAL                sum of the title values, 13 digits, cents
//   UTILIZA_COBREBEMX          number: the account's (or bank's) CobreBemX
//                              switch, which generation reads on the first row
// Q_ArquivoItau adds NUMERO_CONTA (trimmed), DIGITO_CONTA, NUMERO_INSCRICAO
// (the company's CNPJ without punctuation), SEQUENCIAL_LINHA (n + 1) and
// TOTAL_LINHAS (N + 2): one detail record per row.
// Q_ArquivoReal adds CONTA (trimmed), CNPJ_EMPRESA (without punctuation),
// QUEBRA (CR LF "8": the message record starts inside the detail's pass),
// MENSAGEM1, MENSAGEM2, SEQUENCIAL_LINHA (2n), SEQUENCIAL_LINHA2 (2n + 1)
// and TOTAL_LINHAS (2N + 2): a detail and a message record per row.
// Counters and totals are 6 digits; n counts rows from 1, N is their number.
#include "session/dataset.hpp"
#include "session/db.hpp"

namespace cobranca::writers {

Dataset Q_ArquivoItau(Db& db, double sequencialRemessa);
Dataset Q_ArquivoReal(Db& db, double sequencialRemessa);

}  // namespace cobranca::writers
