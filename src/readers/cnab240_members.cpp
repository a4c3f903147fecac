/*
 * Builds the reader definitions as plain data: sicoob() copies generic() and overwrites what
 * differs, so a change to generic()'s segment T or U cuts, or to its header date, reaches Sicoob
 * too. Each accessor builds its definition on the first call and returns a reference to a
 * function-local static, which stays valid for the rest of the run.
 */
#include "readers/cnab240_members.hpp"

namespace cobranca::readers {
namespace {

ReaderDef generic() {
  ReaderDef d;
  d.exportName = "ex_importa_retorno_cobranca_cnab240";
  d.suffix = "cnab240";
  d.nameBank = d.titleBank = d.accountBank = kScreenBank;
  d.nameMessageBankCode = true;
  d.layouts = {0, 1};  // index 1 still reads the file by CNAB 240 positions
  d.recordLength = 240;
  d.typePosition = 8;
  d.detailTypes = "3";
  d.lotTypes = "15";
  // The lot header's credit date: a pledged-collection title without an
  // occurrence date is credited on it.
  d.headers = {{"1", 200, 8, HeaderValue::Use::creditFallback, false, 8}};
  // Segment T.
  d.cuts = {
      number(16, 17, Col::CODIGO_OCORRENCIA),
      number(24, 35, In::accountNumber),
      text(38, 57, Col::NOSSO_NUMERO),
      text(106, 130, Col::SEU_NUMERO),
      text(106, 130, In::identification),
      number(106, 115, In::accountKey),
      number(116, 130, In::titleKey),
  };
  // These re-read fields already cut above, from narrower columns: the nosso número at 47–57 or
  // 41–49 instead of 38–57, the account number at 31–35 instead of 24–35.
  d.overrides = {
      {0, 1, text(47, 57, Col::NOSSO_NUMERO)},
      {341, -1, text(41, 49, Col::NOSSO_NUMERO)},
      {341, -1, number(31, 35, In::accountNumber)},
  };
  // Segment U.
  d.segments = {14,
                'T',
                'U',
                4,
                4,
                9,
                5,
                {
                    amount(78, 92, Col::VALOR_PAGO),
                    amount(108, 122, Col::VALOR_DESPESA),
                    date8(138, 145, Col::DATA_MOVIMENTO),
                    empty(Col::MOTIVO_REJEICAO),
                },
                146,
                {6, 9, 17, 25}};
  // Itaú settles at the T segment already.
  d.settling = {6, 8, 9, 10, 17, 25, 32};
  d.settlingOnlyForBank = 341;
  return d;
}

ReaderDef sicoob() {
  ReaderDef d = generic();
  d.exportName = "ex_importa_retorno_cobranca_sicoob";
  d.suffix = "sicoob";
  d.nameBank = d.titleBank = d.accountBank = 756;
  d.nameMessageBankCode = false;
  d.nameMessageEnd = "o Banco do Sicoob.";
  d.layouts = {0};
  // Emptied because the copy brought generic()'s narrower cuts along; here the nosso número stays
  // 38–57 and the account number 24–35.
  d.overrides = {};
  d.settling = {6, 9, 17};
  d.settlingOnlyForBank = 0;
  // Replaces this one member only; the segment U cuts keep generic()'s positions.
  d.segments.settlingAtSecond = {6, 9, 17};
  return d;
}

}  // namespace

const std::vector<ReaderDef>& cnab240Family() {
  static const std::vector<ReaderDef> v = {generic()};
  return v;
}

const ReaderDef& sicoobCnab240() {
  static const ReaderDef d = sicoob();
  return d;
}

}  // namespace cobranca::readers
