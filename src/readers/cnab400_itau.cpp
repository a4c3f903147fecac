// The members that follow Itaú's return layout.
#include "readers/cnab400_members.hpp"

namespace cobranca::readers {
namespace {

// Each definition is copied into the vector when pushed, so a variant such as voiter starts from a
// finished one and later edits leave the pushed copy alone.
std::vector<ReaderDef> build() {
  std::vector<ReaderDef> v;

  ReaderDef itau;
  itau.exportName = "ex_importa_retorno_cobranca_itau_jan00";
  itau.suffix = "itau_jan00";
  itau.nameBank = itau.titleBank = itau.accountBank = 341;
  itau.nameMessageEnd = "o Banco Itaú.";
  itau.layoutMessageEnd = "o Itaú.";
  itau.cuts = cnab400({
      text(18, 29, In::identification),
      number(24, 28, In::accountNumber),
      number(38, 47, In::accountKey),
      number(48, 62, In::titleKey),
      text(63, 70, Col::NOSSO_NUMERO),
      text(117, 126, Col::SEU_NUMERO),
      amount(176, 188, Col::VALOR_DESPESA),
      amount(241, 253, Col::VALOR_DESCONTO),
      amount(254, 266, Col::VALOR_PAGO),
  });
  itau.paidPlusCharges = true;
  itau.credit = creditAt(296, 301);
  // Positions 378–385 are 8 characters, so there is room for four two-character codes. The rule
  // keeps only the table's address, so the table must outlive this family.
  itau.reasons = reasonPairs(378, 385, itauReasons());
  itau.settling = {6, 8};
  itau.copyMovementToOperation = true;
  itau.errorLog = ErrorLog::prefix;
  v.push_back(itau);

  // Starts as a copy, so the cuts, credit rule, paidPlusCharges and copyMovementToOperation of
  // itau carry over; a change to those above changes this member as well.
  ReaderDef voiter = itau;
  voiter.exportName = "ex_importa_retorno_cobranca_voiter";
  voiter.suffix = "voiter";
  voiter.nameBank = voiter.titleBank = voiter.accountBank = 653;
  voiter.layoutMessageEnd = "o Voiter.";
  voiter.reasons = reasonPairs(378, 385, voiterReasons());
  // Has to follow the assignment above, which replaces the whole rule and would reset this limit.
  voiter.reasons.onlyOccurrence = 3;
  voiter.settling = {6, 17};
  voiter.errorLog = ErrorLog::none;
  v.push_back(voiter);

  // Built from a blank definition, so itau's settings for paidPlusCharges and
  // copyMovementToOperation do not carry over.
  ReaderDef kobold;
  kobold.exportName = "ex_importa_retorno_cobranca_kobold";
  kobold.suffix = "kobold";
  kobold.nameBank = kobold.titleBank = kobold.accountBank = 341;
  kobold.nameMessageEnd = "o Banco Itaú .";
  kobold.nameMessageAccount = true;
  kobold.layoutMessageEnd = "o Kobold.";
  kobold.cuts = cnab400({
      text(23, 30, In::identification),
      number(31, 40, In::accountKey),
      number(41, 55, In::titleKey),
      text(63, 72, Col::NOSSO_NUMERO),
      text(139, 148, Col::SEU_NUMERO),
      zero(Col::VALOR_DESPESA),
      amount(227, 239, Col::VALOR_DESCONTO),
      plusAmount(240, 252, Col::VALOR_DESCONTO),
      amount(253, 265, Col::VALOR_PAGO),
  });
  kobold.credit = creditAt(279, 284);
  // One four-character code: reasonCode() uses the field's length, 305 - 302 + 1 = 4, as the code
  // width too.
  kobold.reasons = reasonCode(302, 305, koboldReasons());
  kobold.settling = {6, 10, 66};
  kobold.errorLog = ErrorLog::prefix;
  v.push_back(kobold);

  ReaderDef ubs;
  ubs.exportName = "ex_importa_retorno_cobranca_ubspactual";
  ubs.suffix = "ubspactual";
  ubs.nameBank = ubs.titleBank = ubs.accountBank = 208;
  ubs.nameMessageEnd = "o Banco Ubs Pactual.";
  ubs.layoutMessageEnd = "o Ubs Pactual.";
  ubs.cuts = cnab400({
      text(18, 29, In::identification),
      number(38, 47, In::accountKey),
      number(48, 62, In::titleKey),
      text(63, 70, Col::NOSSO_NUMERO),
      text(117, 126, Col::SEU_NUMERO),
      amount(176, 188, Col::VALOR_DESPESA),
      amount(254, 266, Col::VALOR_PAGO),
  });
  ubs.credit = creditOrMovementWhenCaucionada(296, 301);
  ubs.reasons = reasonPairs(378, 385, itauReasons());
  ubs.settling = {6, 8};
  v.push_back(ubs);
  return v;
}

}  // namespace

// The list is built on the first call, once even with several threads, and the reference stays
// valid until the program ends.
const std::vector<ReaderDef>& itauFamily() {
  static const std::vector<ReaderDef> v = build();
  return v;
}

}  // namespace cobranca::readers
