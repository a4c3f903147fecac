// The other CNAB 400 members: banks and funds whose layouts differ from
// Bradesco's, Banco do Brasil's and Itaú's in a field or two each.
#include "readers/cnab400_members.hpp"

namespace cobranca::readers {
namespace {

// Leaves exportName unset, since build() derives it from the suffix at its end. lookupBank goes to
// both titleBank and accountBank and may differ from nameBank: banestes passes 21 as its name bank
// and 604 for the lookups.
ReaderDef member(std::string_view suffix, int nameBank, int lookupBank, std::string_view nameEnd,
                 std::string_view layoutEnd) {
  ReaderDef d;
  d.suffix = suffix;
  d.nameBank = nameBank;
  d.titleBank = d.accountBank = lookupBank;
  d.nameMessageEnd = nameEnd;
  d.layoutMessageEnd = layoutEnd;
  return d;
}

// The detail fields most of these members share: seu número 38–62, title
// key 48–62, account key 38–47.
std::vector<Cut> keys(std::vector<Cut> own) {
  // These cuts go in front of the member's own, and nothing here drops a duplicate as cnab400()
  // does for its three columns. A member with these fields elsewhere, like pine with SEU_NUMERO at
  // 117–126, therefore calls cnab400() directly. The 25 characters at 38–62 are read whole as text
  // and again as two numbers, 10 characters for the account key and 15 for the title key.
  own.insert(own.begin(), {text(38, 62, Col::SEU_NUMERO), number(48, 62, In::titleKey),
                           number(38, 47, In::accountKey)});
  return cnab400(std::move(own));
}

// Each member is pushed by value once complete. Variants copy a finished definition and override
// what differs, so a field they don't set follows the base, and the export names are filled in
// last for the whole list.
std::vector<ReaderDef> build() {
  std::vector<ReaderDef> v;

  ReaderDef citi = member("citibank", 745, 745, "o Banco CitiBank.", "o CitiBank.");
  citi.detailTypes = "178";
  citi.cuts = keys({number(18, 37, Col::CODIGO_EMPRESA_BANCO), text(65, 76, Col::NOSSO_NUMERO),
                    amount(176, 188, Col::VALOR_DESPESA), plusAmount(189, 201, Col::VALOR_DESPESA),
                    amount(254, 266, Col::VALOR_PAGO)});
  citi.title = TitleSearch::none;
  citi.credit = creditOrMovementWhenCaucionada(296, 301);
  // Positions 302–321 hold 20 characters, room for ten two-character codes.
  citi.reasons = reasonPairs(302, 321, citibankReasons());
  citi.settling = {6, 10, 15, 17};
  v.push_back(citi);

  ReaderDef prosper = member("prosper", 638, 638, "o Banco Prosper.", "o Prosper.");
  prosper.cuts = keys({number(18, 29, Col::CODIGO_EMPRESA_BANCO), text(18, 29, In::identification),
                       text(63, 74, Col::NOSSO_NUMERO), amount(176, 188, Col::VALOR_DESPESA),
                       amount(254, 266, Col::VALOR_PAGO)});
  // The same six positions as the movement date that cnab400() adds, so both dates come from one
  // field.
  prosper.credit = creditAt(111, 116);
  // No helper builds this kind, and no table is given. The third value is a length, not an end
  // position, so 378 and 8 cover 378–385.
  prosper.reasons = {ReasonRule::Kind::dashPerPair, 378, 8};
  prosper.settling = {6, 7, 8};
  v.push_back(prosper);

  ReaderDef pine = member("pine", 643, 643, "o Banco Pine S/A.", "o Pine S/A.");
  // keys() would add a second SEU_NUMERO cut from 38–62, so the title and account keys are listed
  // here one by one.
  pine.cuts = cnab400({text(117, 126, Col::SEU_NUMERO), number(48, 62, In::titleKey), number(38, 47, In::accountKey),
                       text(18, 37, In::identification), text(63, 76, Col::NOSSO_NUMERO),
                       amount(189, 201, Col::VALOR_DESPESA), amount(254, 266, Col::VALOR_PAGO)});
  pine.credit = creditOrMovementWhenCaucionada(386, 391);
  pine.reasons = reasonPairs(302, 351, pineReasons());
  pine.settling = {6, 7, 8};
  v.push_back(pine);

  ReaderDef unibanco = member("unibanco", 409, 409, "o Banco Unibanco.", "o Unibanco.");
  unibanco.cuts = keys({empty(Col::CODIGO_EMPRESA_BANCO), text(18, 28, In::identification),
                        text(63, 72, Col::NOSSO_NUMERO), amount(176, 188, Col::VALOR_DESPESA),
                        plusAmount(189, 201, Col::VALOR_DESPESA), amount(254, 266, Col::VALOR_PAGO)});
  unibanco.credit = creditAt(111, 116);
  unibanco.reasons = reasonPairs(380, 385, unibancoReasons());
  unibanco.settling = {6, 7, 8, 17};
  v.push_back(unibanco);

  ReaderDef rural = member("rural", 453, 453, "o Banco Rural.", "o Rural.");
  rural.cuts = keys({text(18, 31, In::identification), text(63, 69, Col::NOSSO_NUMERO),
                     amount(176, 188, Col::VALOR_DESPESA), amount(254, 266, Col::VALOR_PAGO)});
  rural.credit = creditAt(296, 301);
  rural.reasons = reasonFlags(334, 394, ruralReasons());
  rural.settling = {6, 7, 15, 16};
  v.push_back(rural);

  ReaderDef safra = member("safra", 422, 422, "o Banco Safra.", "o Safra.");
  safra.cuts = keys({empty(Col::CODIGO_EMPRESA_BANCO), text(18, 31, In::identification),
                     text(63, 70, Col::NOSSO_NUMERO), amount(176, 188, Col::VALOR_DESPESA),
                     plusAmount(189, 201, Col::VALOR_DESPESA), amount(254, 266, Col::VALOR_PAGO)});
  safra.credit = creditAt(296, 301);
  // A three-character code; it ends at 107, ahead of the occurrence at 109–110, so the two fields
  // don't overlap.
  safra.reasons = reasonCode(105, 107, safraReasons());
  safra.settling = {6, 7, 15, 41};
  v.push_back(safra);
  // Copied after safra is complete, so its cuts, credit date, reasons and settling codes are the
  // same; only the suffix and copyMovementToOperation differ.
  ReaderDef safrav1 = safra;
  safrav1.suffix = "safrav1";
  safrav1.copyMovementToOperation = true;
  v.push_back(safrav1);

  ReaderDef abc = member("abc_brasil", 246, 246, "o Banco Abc Brasil.", "o Abc Brasil.");
  // The characters at 18–37 are cut twice, once into a column and once as the identification
  // input. NOSSO_NUMERO comes from 95–107 here, while 63–70, where banespa has it, fills
  // NOSSO_NUMERO_CORRESPONDENTE.
  abc.cuts = keys({empty(Col::CODIGO_EMPRESA_BANCO), text(18, 37, Col::IDENTIFICACAO_EMPRESA),
                   text(18, 37, In::identification), text(63, 70, Col::NOSSO_NUMERO_CORRESPONDENTE),
                   text(95, 107, Col::NOSSO_NUMERO), number(108, 108, Col::CARTEIRA_BANCO),
                   amount(176, 188, Col::VALOR_DESPESA), amount(254, 266, Col::VALOR_PAGO),
                   amount(267, 279, Col::VALOR_ENCARGOS)});
  abc.credit = creditAt(386, 391);
  abc.reasons = reasonPairs(378, 385, abcReasons());
  abc.settling = {6, 8};
  abc.copyMovementToOperation = true;
  v.push_back(abc);

  ReaderDef indusval = member("indusval", 653, 653, "o Indusval.", "o Abc Brasil.");
  // member() set both lookups to 653; this moves only titleBank to 246 and leaves accountBank at
  // 653.
  indusval.titleBank = 246;
  // The title key starts at 39, one character after the start of SEU_NUMERO, and no account key is
  // cut. Positions 63–82 serve both as the NOSSO_NUMERO text and as the account number.
  indusval.cuts = cnab400({empty(Col::CODIGO_EMPRESA_BANCO), text(18, 37, Col::IDENTIFICACAO_EMPRESA),
                           text(18, 37, In::identification), text(38, 62, Col::SEU_NUMERO),
                           number(39, 62, In::titleKey), text(63, 82, Col::NOSSO_NUMERO),
                           number(63, 82, In::accountNumber), amount(176, 188, Col::VALOR_DESPESA),
                           amount(254, 266, Col::VALOR_PAGO)});
  indusval.credit = creditAt(315, 320);
  indusval.reasons = reasonCode(334, 335, indusvalReasons());
  indusval.settling = {6, 8};
  v.push_back(indusval);

  ReaderDef autbank = member("correspondente_autbank", kBatchBank, kBatchBank, "este Banco.", "este banco.");
  autbank.cuts = keys({empty(Col::CODIGO_EMPRESA_BANCO), text(18, 37, Col::IDENTIFICACAO_EMPRESA),
                       text(18, 37, In::identification), text(63, 70, Col::NOSSO_NUMERO),
                       amount(176, 188, Col::VALOR_DESPESA), amount(254, 266, Col::VALOR_PAGO),
                       amount(267, 279, Col::VALOR_ENCARGOS)});
  autbank.credit = creditAt(386, 391);
  autbank.reasons = reasonPairs(378, 385, abcReasons());
  autbank.settling = {6, 8};
  v.push_back(autbank);

  ReaderDef banespa = member("banespa", 33, 33, "o Banco Santander Banespa.", "o Santander Banespa.");
  banespa.cuts = keys({empty(Col::CODIGO_EMPRESA_BANCO), text(18, 37, Col::IDENTIFICACAO_EMPRESA),
                       text(18, 37, In::identification), text(63, 70, Col::NOSSO_NUMERO),
                       amount(176, 188, Col::VALOR_DESPESA), plusAmount(189, 201, Col::VALOR_DESPESA),
                       amount(254, 266, Col::VALOR_PAGO)});
  banespa.credit = creditAt(296, 301);
  banespa.settling = {6, 7, 8, 15};
  v.push_back(banespa);

  ReaderDef santander = banespa;
  santander.suffix = "santander";
  santander.nameMessageEnd = "o Banco Santander.";
  santander.layoutMessageEnd = "o Santander.";
  // Added after cnab400() has run, so it sits behind the shared cuts. A column pushed this way
  // would not keep out the shared cut of the same column, because that check has already been
  // made.
  santander.cuts.push_back(number(22, 29, In::accountNumber));
  // Replaces banespa's list rather than extending it: 15 goes, 16 and 17 come in.
  santander.settling = {6, 7, 8, 16, 17};
  santander.copyMovementToOperation = true;
  v.push_back(santander);

  ReaderDef banestes = member("banestes", 21, 604, "o Banco Banestes.", "o Banco Banestes.");
  banestes.cuts = keys({text(18, 37, In::identification), text(127, 134, Col::NOSSO_NUMERO),
                        amount(176, 188, Col::VALOR_DESPESA), amount(254, 266, Col::VALOR_PAGO)});
  banestes.credit = creditIsMovement();
  banestes.reasons = occurrenceAsCode(banestesReasons());
  banestes.settling = {6, 9};
  v.push_back(banestes);

  ReaderDef paulista = member("paulista", 611, 604, "o Banco Paulista.", "o Banco Paulista.");
  // This layout splits the number at another point than keys() does: 38–58 is 21 characters, 8 for
  // the account key (38–45) and 13 for the title key (46–58). With the split of keys(), the
  // account key would take in the first two characters of the title key.
  paulista.cuts = cnab400({text(38, 58, Col::SEU_NUMERO), number(46, 58, In::titleKey), number(38, 45, In::accountKey),
                           text(18, 31, In::identification), text(59, 69, Col::NOSSO_NUMERO),
                           amount(176, 188, Col::VALOR_DESPESA), amount(254, 266, Col::VALOR_PAGO)});
  paulista.credit = creditAt(296, 301);
  paulista.reasons = occurrenceAsCode(paulistaReasons());
  paulista.settling = {6, 7, 8, 9};
  paulista.copyMovementToOperation = true;
  v.push_back(paulista);

  ReaderDef industrial = member("industrial_brasil", 604, 604, "o Banco Industrial do Brasil.",
                                "o Banco Industrial do Brasil.");
  industrial.cuts = keys({text(18, 37, In::identification), text(127, 134, Col::NOSSO_NUMERO),
                          text(63, 72, In::altNossoNumero), amount(176, 188, Col::VALOR_DESPESA),
                          amount(254, 266, Col::VALOR_PAGO)});
  industrial.credit = creditAt(386, 391);
  // Uses the same table as banestes, but with a two-character code from 87–88 instead of the
  // occurrence.
  industrial.reasons = reasonCode(87, 88, banestesReasons());
  industrial.settling = {6, 8};
  v.push_back(industrial);

  ReaderDef daycoval = member("daycoval", 707, 707, "o Banco CitiBank.", "o CitiBank.");
  daycoval.cuts = keys({number(18, 37, Col::CODIGO_EMPRESA_BANCO), text(18, 37, In::identification),
                        text(63, 70, Col::NOSSO_NUMERO), amount(176, 188, Col::VALOR_DESPESA),
                        amount(254, 266, Col::VALOR_PAGO)});
  daycoval.credit = creditIsMovement();
  daycoval.reasons = reasonPairs(378, 385, daycovalReasons());
  daycoval.settling = {6, 8};
  v.push_back(daycoval);

  ReaderDef day2018 = daycoval;
  day2018.suffix = "daycoval_102018";
  day2018.nameMessageEnd = "o Banco Daycoval.";
  // The list is rebuilt, not extended, because NOSSO_NUMERO moves from 63–70 to 95–107 and a
  // pushed cut would leave the old one in place beside it.
  day2018.cuts = keys({number(18, 37, Col::CODIGO_EMPRESA_BANCO), text(18, 37, In::identification),
                       text(63, 70, Col::NOSSO_NUMERO_CORRESPONDENTE), text(95, 107, Col::NOSSO_NUMERO),
                       amount(176, 188, Col::VALOR_DESPESA), amount(254, 266, Col::VALOR_PAGO)});
  day2018.copyMovementToOperation = true;
  v.push_back(day2018);

  ReaderDef fibra = member("fibra", 224, 224, "o Banco Fibra.", "o Fibra.");
  fibra.cuts = keys({empty(Col::CODIGO_EMPRESA_BANCO), text(18, 29, Col::IDENTIFICACAO_EMPRESA),
                     text(18, 29, In::identification), text(63, 70, Col::NOSSO_NUMERO),
                     amount(176, 188, Col::VALOR_DESPESA), amount(254, 266, Col::VALOR_PAGO)});
  fibra.credit = creditAt(296, 301);
  fibra.reasons = reasonPairs(302, 321, fibraReasons());
  fibra.settling = {6, 8};
  v.push_back(fibra);

  // Takes over fibra's bank, messages and settling codes; the credit date moves from 296–301 to
  // 386–391 and the reasons from ten pairs at 302 to four at 378.
  ReaderDef fibrav3 = fibra;
  fibrav3.suffix = "fibrav3";
  fibrav3.cuts = keys({empty(Col::CODIGO_EMPRESA_BANCO), text(18, 37, Col::IDENTIFICACAO_EMPRESA),
                       text(18, 37, In::identification), text(63, 70, Col::NOSSO_NUMERO),
                       number(108, 108, Col::CARTEIRA_BANCO), amount(176, 188, Col::VALOR_DESPESA),
                       amount(254, 266, Col::VALOR_PAGO)});
  fibrav3.credit = creditAt(386, 391);
  fibrav3.reasons = reasonPairs(378, 385, fibra3Reasons());
  fibrav3.copyMovementToOperation = true;
  v.push_back(fibrav3);

  // A copy of a copy: the credit date, reason pairs and settling codes are still those of fibrav3,
  // so edits there reach this member.
  ReaderDef fibrav4 = fibrav3;
  fibrav4.suffix = "fibrav4";
  fibrav4.cuts = keys({text(18, 37, In::identification), text(63, 73, Col::NOSSO_NUMERO),
                       number(108, 108, Col::CARTEIRA_BANCO), amount(176, 188, Col::VALOR_DESPESA),
                       amount(254, 266, Col::VALOR_PAGO)});
  // The copied definition has this set to true, so it must be switched off explicitly.
  fibrav4.copyMovementToOperation = false;
  v.push_back(fibrav4);

  ReaderDef cruzeiro = member("cruzeirodosul", 229, 229, "o Banco Cruzeiro do Sul.", "o Banco Cruzeiro do Sul.");
  cruzeiro.cuts = cnab400({text(21, 37, In::identification), number(32, 36, In::accountNumber),
                           number(38, 47, In::accountKey), number(48, 62, In::titleKey),
                           text(63, 74, Col::NOSSO_NUMERO), text(117, 126, Col::SEU_NUMERO),
                           amount(176, 188, Col::VALOR_DESPESA), amount(254, 266, Col::VALOR_PAGO)});
  cruzeiro.credit = creditIsMovement();
  // These limits come after creditIsMovement(), whose result replaces the whole rule. The bounds 6
  // and 8 are the ends of the settling list below.
  cruzeiro.credit.onlyFromOccurrence = 6;
  cruzeiro.credit.onlyToOccurrence = 8;
  cruzeiro.completeWithSeuNumero = true;
  cruzeiro.settling = {6, 7, 8};
  v.push_back(cruzeiro);

  ReaderDef hsbc = member("hsbc", 399, 399, "o Banco HSBC.", "o HSBC.");
  // Identification gets the fixed text "0" instead of a field from the record; the account number
  // is read from 25–35.
  hsbc.cuts = keys({literal("0", In::identification), number(25, 35, In::accountNumber),
                    text(63, 73, Col::NOSSO_NUMERO), amount(176, 188, Col::VALOR_DESPESA),
                    amount(254, 266, Col::VALOR_PAGO)});
  hsbc.credit = creditIsMovement();
  hsbc.reasons = reasonCode(302, 303, hsbcReasons());
  // Set after reasonCode(), since that call returns a fresh rule and assigning it would wipe the
  // limit.
  hsbc.reasons.onlyOccurrence = 6;
  hsbc.settling = {6, 7, 15, 16, 31, 32, 33, 36, 38, 39};
  v.push_back(hsbc);

  ReaderDef sofisa = member("sofisa", 637, 637, "o Banco Sofisa.", "o Sofisa.");
  sofisa.detailTypes = "178";
  sofisa.cuts = keys({number(18, 37, Col::IDENTIFICACAO_EMPRESA), text(18, 37, In::identification),
                      text(63, 70, Col::NOSSO_NUMERO_CORRESPONDENTE), text(95, 107, Col::NOSSO_NUMERO),
                      number(108, 108, Col::CARTEIRA_BANCO), amount(176, 188, Col::VALOR_DESPESA),
                      amount(254, 266, Col::VALOR_PAGO)});
  sofisa.credit = creditAt(386, 391);
  sofisa.reasons = reasonPairs(378, 385, sofisaReasons());
  sofisa.settling = {6, 8, 10, 15, 17};
  sofisa.copyMovementToOperation = true;
  v.push_back(sofisa);

  // Differs from sofisa in the suffix and in one cut: NOSSO_NUMERO_CORRESPONDENTE runs 63–73,
  // eleven characters instead of eight.
  ReaderDef sofisa2 = sofisa;
  sofisa2.suffix = "sofisa_v2";
  sofisa2.cuts = keys({number(18, 37, Col::IDENTIFICACAO_EMPRESA), text(18, 37, In::identification),
                       text(63, 73, Col::NOSSO_NUMERO_CORRESPONDENTE), text(95, 107, Col::NOSSO_NUMERO),
                       number(108, 108, Col::CARTEIRA_BANCO), amount(176, 188, Col::VALOR_DESPESA),
                       amount(254, 266, Col::VALOR_PAGO)});
  v.push_back(sofisa2);

  ReaderDef voto = member("votorantim", 655, 655, "o Banco Votorantim.", "o Votorantim.");
  // Cutting CODIGO_OCORRENCIA at 101–102 makes cnab400() leave out its own cut at 109–110, so the
  // column has a single source. The movement date and the sequence are still added.
  voto.cuts = keys({text(63, 72, Col::NOSSO_NUMERO), number(101, 102, Col::CODIGO_OCORRENCIA),
                    amount(176, 188, Col::VALOR_DESPESA), plusAmount(189, 201, Col::VALOR_DESPESA),
                    amount(254, 266, Col::VALOR_PAGO)});
  voto.credit = creditOrMovementWhenCaucionada(296, 301);
  voto.reasons = reasonPairs(367, 374, votorantimReasons());
  voto.settling = {6, 8};
  v.push_back(voto);

  ReaderDef bic = member("bic", 320, 320, "o Banco BIC.", "o Bic.");
  bic.detailTypes = "178";
  bic.cuts = keys({number(18, 27, Col::CODIGO_EMPRESA_BANCO), text(18, 27, In::identification),
                   text(127, 134, Col::NOSSO_NUMERO), amount(176, 188, Col::VALOR_DESPESA),
                   plusAmount(189, 201, Col::VALOR_DESPESA), amount(254, 266, Col::VALOR_PAGO)});
  bic.credit = creditOrMovementWhenCaucionada(293, 298);
  bic.reasons = reasonCode(135, 136, bicReasons());
  bic.settling = {6, 7, 8, 15};
  v.push_back(bic);

  ReaderDef nordeste = member("banconordeste", 4, 4, "o Banco Nordeste.", "o Banco Nordeste");
  nordeste.cuts = keys({empty(Col::CODIGO_EMPRESA_BANCO), number(24, 30, In::accountNumber),
                        text(38, 62, In::identification), text(63, 70, Col::NOSSO_NUMERO),
                        amount(176, 188, Col::VALOR_DESPESA), plusAmount(189, 201, Col::VALOR_DESPESA),
                        amount(254, 266, Col::VALOR_PAGO)});
  nordeste.credit = creditAt(296, 301);
  nordeste.reasons = numberedReasonFlags(280, 356, nordesteReasons());
  nordeste.settling = {6, 7, 8};
  v.push_back(nordeste);

  // Export names follow the suffix.
  static std::vector<std::string> names;
  // Where exportName only views the text, the strings must neither move nor die: static storage
  // keeps them after build() returns, and reserving the full count avoids a reallocation that
  // would move them. The reserve covers one run only, so build() must not be called a second time.
  names.reserve(v.size());
  for (auto& d : v) {
    names.push_back(std::string(kReaderPrefix) + std::string(d.suffix));
    d.exportName = names.back();
  }
  return v;
}

}  // namespace

// The first call runs build(); later calls return the same vector, which keeps build() to the
// single run its static names allow for.
const std::vector<ReaderDef>& otherCnab400Members() {
  static const std::vector<ReaderDef> v = build();
  return v;
}

}  // namespace cobranca::readers
