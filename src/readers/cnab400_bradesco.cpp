// The members that follow Bradesco's return layout, and the factoring
// companies and funds that took it over.
#include "readers/cnab400_members.hpp"

namespace cobranca::readers {
namespace {

// The telling member's detail record; the others change a field or two.
std::vector<Cut> bradescoCuts(int nossoTo = 81) {
  // The 25 columns of the seu número, 38–62, are cut twice more as two keys: 38–47 is the account
  // key (10 digits) and 48–62 the title key (15 digits). The charge is the sum of two fields, so
  // 150 at 176–188 and 30 at 189–201 give 180.
  return cnab400({
      clear(Col::CODIGO_EMPRESA_BANCO),
      text(38, 62, Col::SEU_NUMERO),
      number(48, 62, In::titleKey),
      text(71, nossoTo, Col::NOSSO_NUMERO),
      text(21, 37, In::identification),
      number(38, 47, In::accountKey),
      number(31, 36, In::accountNumber),
      amount(176, 188, Col::VALOR_DESPESA),
      plusAmount(189, 201, Col::VALOR_DESPESA),
      amount(254, 266, Col::VALOR_PAGO),
  });
}

const HeaderValue kHeaderCredit380{"02", 380, 6, HeaderValue::Use::creditFallback};

// Fills a definition with the values the members share; build() then overwrites single fields on
// the returned copy. A default changed here therefore reaches each member that does not set that
// field itself. The three bank numbers are separate because they can differ: qi_quata passes 329,
// 237 and 329.
ReaderDef bradescoType(std::string_view exportName, std::string_view suffix, int nameBank, int titleBank,
                       int accountBank, std::vector<int> layouts, std::string_view nameEnd,
                       std::string_view layoutEnd) {
  // Fields not assigned below, such as title, account and detailTypes, keep ReaderDef's own
  // defaults.
  ReaderDef d;
  d.exportName = exportName;
  d.suffix = suffix;
  d.nameBank = nameBank;
  d.titleBank = titleBank;
  d.accountBank = accountBank;
  d.layouts = std::move(layouts);
  d.headers = {kHeaderCredit380};
  d.nameMessageEnd = nameEnd;
  d.layoutMessageEnd = layoutEnd;
  d.cuts = bradescoCuts();
  // Paired with the header date set above: a member that empties headers also needs a credit rule
  // that does not rely on it, as creditpartners, rendimento and trend_bank have.
  d.credit = creditOrHeader(296, 301);
  // Twenty columns, so up to ten two-character reason codes.
  d.reasons = reasonPairs(319, 338, bradescoReasons());
  d.settling = {6, 15, 17};
  d.copyMovementToOperation = true;
  return d;
}

// push_back stores a copy, so a member's fields must be changed before it is pushed; a later
// change to the local would not reach the list.
std::vector<ReaderDef> build() {
  std::vector<ReaderDef> v;

  ReaderDef bradesco = bradescoType("ex_importa_retorno_cobranca_bradesco", "bradesco", 237, 237, 237, {1, 2},
                                    "o Banco Bradesco.", "o Bradesco.");
  v.push_back(bradesco);

  v.push_back(bradescoType("ex_importa_retorno_cobranca_athena", "athena", 237, 237, 237, {1, 2}, "o Banco Athena.",
                           "o Athena."));

  ReaderDef bocombbm = bradescoType("ex_importa_retorno_cobranca_bocombbm", "bocombbm", 107, 33, 33, {1, 2},
                                    "o Banco Bocom BBM.", "o Bocom BBM.");
  // One column more than the default: 71–82 gives a nosso número of 12 characters instead of 11.
  bocombbm.cuts = bradescoCuts(82);
  // Drops the inherited 6, 15 and 17; the bank number set next takes the place of a fixed list.
  bocombbm.settling = {};
  bocombbm.settlingByInstructionBank = 107;
  v.push_back(bocombbm);

  v.push_back(bradescoType("ex_importa_retorno_cobranca_qi_quata", "qi_quata", 329, 237, 329, {1, 2},
                           "o Banco QI SCD.", "o Bradesco."));

  ReaderDef uy3 = bradescoType("ex_importa_retorno_cobranca_uy3", "uy3", 457, 457, 457, {1, 2}, "o Banco UY3.",
                               "o UY3.");
  uy3.settling = {};
  uy3.settlingByInstructionBank = 457;
  v.push_back(uy3);

  ReaderDef sulinvest = bradescoType("ex_importa_retorno_cobranca_sulinvest", "sulinvest", 237, 237, 237, {1},
                                     "o Banco Bradesco.", "o Bradesco.");
  // Assignment replaces the inherited list, so 6, 15 and 17 are repeated beside the added 90 and
  // 92.
  sulinvest.settling = {6, 15, 17, 90, 92};
  v.push_back(sulinvest);

  v.push_back(bradescoType("ex_importa_retorno_cobranca_vale_cred", "vale_cred", 237, 237, 237, {1},
                           "o Factoring ValeCred.", "a ValeCred."));

  ReaderDef red = bradescoType("ex_importa_retorno_RedFactoring", "RedFactoring", 237, 237, 237, {1},
                               "o Banco Bradesco.", "o Bradesco.");
  // Only the detail's date moves; the header date at 380–385 is still inherited as the fallback.
  red.credit = creditOrHeader(111, 116);
  red.copyMovementToOperation = false;
  v.push_back(red);

  ReaderDef na = bradescoType("ex_importa_retorno_cobranca_factoring_na", "factoring_na", 237, 237, 237, {1},
                              "o Banco Bradesco.", "o Factoring NA.");
  na.headers = {{"02", 296, 6, HeaderValue::Use::creditFallback}};
  // Replaces the whole inherited list: 189–201 is not added to the charge here, and no
  // identification is cut.
  na.cuts = cnab400({
      clear(Col::CODIGO_EMPRESA_BANCO),
      text(38, 62, Col::SEU_NUMERO),
      number(48, 62, In::titleKey),
      text(63, 79, Col::NOSSO_NUMERO),
      number(38, 47, In::accountKey),
      number(31, 36, In::accountNumber),
      amount(176, 188, Col::VALOR_DESPESA),
      amount(254, 266, Col::VALOR_PAGO),
  });
  na.credit = creditOrHeader(296, 301);
  // Must follow the assignment of credit, which would otherwise overwrite the flag.
  na.credit.zerosTakeMovement = true;
  na.reasons = reasonPairs(319, 338, factoringReasons());
  na.settling = {5, 36, 37, 53};
  na.copyMovementToOperation = false;
  v.push_back(na);

  ReaderDef sifra = bradescoType("ex_importa_retorno_cobranca_sifra_opiniao", "sifra_opiniao", 348, 348, 348, {1},
                                 "o Banco Sifra/Opinião.", "o Bradesco.");
  sifra.headers = {{"02", 126, 6, HeaderValue::Use::creditFallback}};
  // No cut fills the charge, so 176–201 is left unread for this member.
  sifra.cuts = cnab400({
      clear(Col::CODIGO_EMPRESA_BANCO),
      text(38, 62, Col::SEU_NUMERO),
      number(48, 62, In::titleKey),
      text(127, 141, Col::NOSSO_NUMERO),
      text(18, 28, In::identification),
      number(38, 47, In::accountKey),
      number(31, 36, In::accountNumber),
      amount(254, 266, Col::VALOR_PAGO),
  });
  sifra.credit = creditOrHeader(111, 116);
  sifra.settling = {2, 6, 8, 9, 14, 22, 28, 37};
  sifra.copyMovementToOperation = false;
  v.push_back(sifra);

  ReaderDef cp = bradescoType("ex_importa_retorno_cobranca_creditpartners", "creditpartners", 237, 341, 0, {1},
                              "o Banco Bradesco.", "o Bradesco.");
  cp.headers = {};
  // No account or title key is cut. The title search chosen below goes by the bank's identifier
  // (189–197) and then the nosso número (63–79), so both cuts have to stay.
  cp.cuts = cnab400({
      number(24, 29, Col::CODIGO_EMPRESA_BANCO),
      text(38, 62, Col::SEU_NUMERO),
      text(63, 79, Col::NOSSO_NUMERO),
      text(117, 126, Col::NUMERO_TITULO),
      date(147, 152, Col::DATA_VENCIMENTO),
      text(189, 197, Col::IDENTIFICADOR_TITULO_BANCO),
      amount(241, 253, Col::VALOR_DESCONTO),
      amount(254, 266, Col::VALOR_PAGO),
  });
  cp.title = TitleSearch::identifierThenNosso;
  // Goes with the account bank 0 passed above and with the lack of an account cut.
  cp.account = AccountSearch::none;
  cp.credit = creditAt(296, 301);
  cp.reasons = reasonPairs(378, 385, creditPartnersReasons());
  cp.settling = {5, 36, 37, 43, 72};
  cp.copyMovementToOperation = false;
  v.push_back(cp);

  ReaderDef rend = bradescoType("ex_importa_retorno_cobranca_rendimento", "rendimento", 633, 633, 633, {1},
                                "o Banco Rendimento.", "o Rendimento.");
  rend.headers = {};
  rend.cuts = cnab400({
      clear(Col::CODIGO_EMPRESA_BANCO),
      text(38, 62, Col::SEU_NUMERO),
      number(48, 62, In::titleKey),
      text(95, 107, Col::NOSSO_NUMERO),
      text(18, 37, In::identification),
      number(38, 47, In::accountKey),
      number(31, 36, In::accountNumber),
      amount(176, 188, Col::VALOR_DESPESA),
      plusAmount(189, 201, Col::VALOR_DESPESA),
      amount(254, 266, Col::VALOR_PAGO),
      number(395, 403, Col::LINHA),
  });
  rend.credit = creditAt(386, 391);
  rend.reasons = reasonPairs(378, 385, rendimentoReasons());
  // settling is not assigned, so 6, 15 and 17 from bradescoType() stay in force.
  rend.copyMovementToOperation = false;
  v.push_back(rend);

  ReaderDef trend = bradescoType("ex_importa_retorno_cobranca_trend_bank", "trend_bank", 237, 0, 0, {1},
                                 "a Factoring TrendBank.", "a Factoring TrendBank.");
  trend.headers = {};
  // The company's keys sit seven columns further left than in bradescoCuts(): account key 31–40
  // instead of 38–47, title key 41–55 instead of 48–62. The paid amount starts one column earlier,
  // at 253. Identification and charge get fixed values instead of being read from the line.
  trend.cuts = cnab400({
      clear(Col::CODIGO_EMPRESA_BANCO),
      text(31, 62, Col::SEU_NUMERO),
      number(41, 55, In::titleKey),
      text(63, 72, Col::NOSSO_NUMERO),
      number(31, 40, In::accountKey),
      literal("0", In::identification),
      zero(Col::VALOR_DESPESA),
      amount(253, 265, Col::VALOR_PAGO),
  });
  trend.title = TitleSearch::none;
  trend.credit = creditOrMovementWhenCaucionada(279, 284);
  // The four columns are read as one code, not split into pairs as in the other members.
  trend.reasons = reasonCode(302, 305, trendReasons());
  trend.copyMovementToOperation = false;
  v.push_back(trend);

  return v;
}

}  // namespace

// The list is built on the first call and shared afterwards, in the order build() pushed it.
const std::vector<ReaderDef>& bradescoFamily() {
  static const std::vector<ReaderDef> v = build();
  return v;
}

}  // namespace cobranca::readers
