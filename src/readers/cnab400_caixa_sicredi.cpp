// Caixa and Sicredi: both read a value of the whole file (a header's or a
// trailer's account code) before the details, and find the title by the
// seu número the company wrote.
#include "readers/cnab400_members.hpp"
#include "readers/fields.hpp"
#include "readers/reader_engine.hpp"

namespace cobranca::readers {
namespace {

// Caixa's header carries the beneficiary's code at 31–37; 6–10 is part of
// the literal "RETORNO" and can never hold an account.
const HeaderValue kCaixaAccount{"0", 31, 7, HeaderValue::Use::accountNumber, true};
const HeaderValue kSicrediAccount{"9", 6, 5, HeaderValue::Use::accountNumber, true};

ReaderDef caixa(std::string_view exportName, std::string_view suffix, int identificationFrom) {
  ReaderDef d;
  d.exportName = exportName;
  d.suffix = suffix;
  d.nameBank = d.titleBank = d.accountBank = 104;
  d.headers = {kCaixaAccount};
  d.nameMessageEnd = "o Banco Caixa.";
  d.layoutMessageEnd = "o banco Caixa.";
  d.cuts = cnab400({
      text(identificationFrom, 27, In::identification),
      text(57, 73, Col::NOSSO_NUMERO),
      text(117, 126, Col::SEU_NUMERO),
      number(117, 126, In::titleKey),
      amount(176, 188, Col::VALOR_DESPESA),
      amount(241, 253, Col::VALOR_DESCONTO),
      amount(254, 266, Col::VALOR_PAGO),
  });
  d.credit = creditAt(294, 299);
  d.reasons = middleOfField(80, 82, caixaReasons());
  d.settling = {21, 22};
  return d;
}

constexpr std::string_view kOtherAccount = "Conta Corrente Selecionada na Tela diferente de Conta Corrente do Arquivo que esta: ";

// The file names its account in the trailer; when that is not the account
// chosen on the screen, the person decides whether to go on.
bool sicrediAccountCheck(ReaderRun& run) {
  const std::string code = run.headerAccount;
  const double number = toNumber(code);
  const ElectronicReturn er = run.lookups.buscaRetornoEletronico(number, 748);
  run.titleAccount = er.account;
  if (er.account == run.screen.accountKey()) return true;
  AccountQuery q;
  q.identification = code;
  q.accountNumber = number;
  q.bank = 748;
  double caucionada = run.caucionada;
  const AccountMatch m = run.lookups.buscaContaCorrente(q, caucionada);
  run.titleAccount = m.credit;
  if (m.credit == run.screen.accountKey()) return true;
  const std::string text = std::string(kOtherAccount) + code + "! Deseja Continuar?";
  if (run.ui.message(MessageKind::confirmacao, text, Buttons::yesNo) == Answer::yes) return true;
  run.report.notices.push_back("Importação cancelada: " + text);
  return false;
}

// Occurrence 28 of Sicredi reports the bank's charges, not a title event.
bool sicrediCharges(const ReturnRow& row) { return row.get(Col::CODIGO_OCORRENCIA).asInt() == 28; }

std::vector<ReaderDef> build() {
  std::vector<ReaderDef> v;
  v.push_back(caixa("ex_importa_retorno_cobranca_caixa", "caixa", 22));
  v.push_back(caixa("ex_importa_retorno_cobranca_caixav2", "caixav2", 21));

  ReaderDef s;
  s.exportName = "ex_importa_retorno_cobranca_sicredi";
  s.suffix = "sicredi";
  s.nameBank = s.titleBank = s.accountBank = 748;
  s.headers = {kSicrediAccount};
  s.nameMessageEnd = "o Banco Sicredi.";
  s.layoutMessageEnd = "o Sicredi.";
  s.cuts = cnab400({
      literal("0", In::identification),
      text(48, 62, Col::NOSSO_NUMERO),
      text(48, 55, In::altNossoNumero),
      text(117, 126, Col::SEU_NUMERO),
      number(117, 126, In::titleKey),
      amount(176, 188, Col::VALOR_DESPESA),
      amount(241, 253, Col::VALOR_DESCONTO),
      amount(254, 266, Col::VALOR_PAGO),
  });
  s.paidPlusCharges = true;
  s.credit = {CreditRule::Kind::ymd8, 329, 8};
  s.reasons = reasonPairs(319, 328, sicrediReasons());
  s.settling = {6, 8};
  s.errorLog = ErrorLog::exact;
  s.beforeDetails = sicrediAccountCheck;
  s.skipDetail = sicrediCharges;
  v.push_back(s);
  return v;
}

}  // namespace

const std::vector<ReaderDef>& caixaSicrediFamily() {
  static const std::vector<ReaderDef> v = build();
  return v;
}

}  // namespace cobranca::readers
