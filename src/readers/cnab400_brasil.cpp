// Banco do Brasil's return layout and the members that follow it (a fund,
// and the CNAB 400 path of Sicoob).
//
// Real returns of these banks carry the collection charge in the 7-digit
// field 182–188 and leave 189–201 at zeros, so the charge is read from
// 182–188 and 189–201 added to it: reading 189–201 alone always gave 0.00.
#include "readers/cnab240_members.hpp"
#include "readers/cnab400_members.hpp"

namespace cobranca::readers {
namespace {

const HeaderValue kHeaderCredit95{"02", 95, 6, HeaderValue::Use::creditFallback};

std::vector<ReaderDef> build() {
  std::vector<ReaderDef> v;

  ReaderDef brasil;
  brasil.exportName = "ex_importa_retorno_cobranca_brasil";
  brasil.suffix = "brasil";
  brasil.nameBank = brasil.titleBank = brasil.accountBank = 1;
  brasil.detailTypes = "7";
  brasil.headers = {kHeaderCredit95};
  brasil.nameMessageEnd = "o Banco do Brasil.";
  brasil.layoutMessageEnd = "o Banco do Brasil.";
  brasil.cuts = cnab400({
      number(23, 30, In::accountNumber),
      text(39, 63, Col::SEU_NUMERO),
      text(39, 63, In::identification),
      number(39, 48, In::accountKey),
      number(49, 63, In::titleKey),
      text(64, 80, Col::NOSSO_NUMERO),
      number(81, 81, Col::TIPO_COBRANCA1),
      number(82, 82, Col::TIPO_COBRANCA2),
      amount(182, 188, Col::VALOR_DESPESA),
      plusAmount(189, 201, Col::VALOR_DESPESA),
      amount(254, 266, Col::VALOR_PAGO),
  });
  brasil.credit = creditOrHeader(176, 181);
  brasil.reasons = reasonCode(87, 88, brasilReasons());
  brasil.settling = {5, 6, 7, 8, 15};
  brasil.copyMovementToOperation = true;
  v.push_back(brasil);

  ReaderDef exodus = brasil;
  exodus.exportName = "ex_importa_retorno_cobranca_fidcs_exodus";
  exodus.suffix = "fidcs_exodus";
  exodus.detailTypes = "1";
  exodus.layoutMessageEnd = "a Factoring FIDCS EXODUS.";
  exodus.cuts = cnab400({
      number(18, 28, In::accountNumber),
      text(38, 62, Col::SEU_NUMERO),
      text(38, 62, In::identification),
      number(38, 47, In::accountKey),
      number(48, 62, In::titleKey),
      text(63, 77, Col::NOSSO_NUMERO),
      amount(182, 188, Col::VALOR_DESPESA),
      plusAmount(189, 201, Col::VALOR_DESPESA),
      amount(254, 266, Col::VALOR_PAGO),
  });
  exodus.reasons = {};
  exodus.settling = {1, 2, 3, 4, 5, 6, 32, 33, 67, 68, 69, 77, 79, 80, 82, 83, 84};
  exodus.copyMovementToOperation = false;
  v.push_back(exodus);

  // Sicoob's account number is 23–30 (its check digit at 31); 32–37 holds
  // zeros in real returns.
  ReaderDef sicoob = exodus;
  sicoob.exportName = "ex_importa_retorno_cobranca_sicoob";
  sicoob.suffix = "sicoob";
  sicoob.nameBank = sicoob.titleBank = sicoob.accountBank = 756;
  sicoob.nameMessageEnd = "o Banco do Sicoob.";
  sicoob.layoutMessageEnd = "";
  sicoob.layoutZero = &sicoobCnab240();  // index 0 is its CNAB 240 path
  sicoob.cuts = cnab400({
      number(23, 30, In::accountNumber),
      text(38, 62, Col::SEU_NUMERO),
      text(38, 62, In::identification),
      number(38, 47, In::accountKey),
      number(48, 62, In::titleKey),
      text(63, 73, Col::NOSSO_NUMERO),
      amount(182, 188, Col::VALOR_DESPESA),
      plusAmount(189, 201, Col::VALOR_DESPESA),
      amount(254, 266, Col::VALOR_PAGO),
  });
  sicoob.settling = {5, 6, 9, 10, 15};
  v.push_back(sicoob);
  return v;
}

}  // namespace

const std::vector<ReaderDef>& brasilFamily() {
  static const std::vector<ReaderDef> v = build();
  return v;
}

}  // namespace cobranca::readers
