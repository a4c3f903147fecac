/*
 * Turns the rows of a collection batch into 240-position records. Small text helpers feed the rule
 * functions, and constexpr tables bind each position range to a literal, a column, a counter or a
 * rule. Rules take the remittance bank from the batch's first row, the layout index from the
 * context and the title's values from the current row. The sicoob tables start from the general
 * ones and replace the ranges that differ, using rules that consult neither bank nor index. The
 * results leave through sicoobCnab240Layout() and the cnab240 definition at the end.
 */
#include "writers/cnab240.hpp"

#include "writers/record.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace {

// Strips blanks only; tabs and line breaks stay. The early return for an empty or all-blank text
// is needed because substr would throw on npos.
std::string trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  // Cutting the tail first leaves b valid, since it only removes characters after the last
  // non-blank.
  s.erase(s.find_last_not_of(' ') + 1);
  return s.substr(b);
}

// Changes ASCII letters only, so bytes of accented letters pass through and the length stays the
// same whatever the locale.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Counts bytes. A shorter text comes back whole, and an empty one stays empty.
std::string firstOf(const std::string& s, std::size_t n) { return s.substr(0, n); }

// Pads on the left and never cuts: "123" with n = 5 gives "00123", but a longer text keeps its
// length. Callers that need an exact width cut with firstOf or check with fit first.
std::string zeroPad(std::string s, std::size_t n) {
  if (s.size() < n) s.insert(0, n - s.size(), '0');
  return s;
}

// The left-aligned counterpart of zeroPad, with the same rule: it fills up to n and leaves longer
// texts as they are.
std::string blankPad(std::string s, std::size_t n) {
  if (s.size() < n) s.append(n - s.size(), ' ');
  return s;
}

// A value the row set renders to the bank's width, inside a block a rule
// builds: one wider than its place would shift every later position, so the
// file is refused naming the title instead.
std::string fit(const Emission& e, std::string_view column, std::size_t n) {
  // Blanks are trimmed before measuring, so padding in the column does not count against the
  // width.
  std::string v = trim(e.row.text(column));
  if (v.size() > n)
    throw RowRefused{"Não foi possível gerar o arquivo de remessa: o valor \"" + v + "\" de " + std::string(column) +
                     " não cabe em " + std::to_string(n) + " posições.\rTítulo: " + e.row.text("NUMERO_TITULO")};
  // "12" with n = 6 gives "000012", and an empty value gives six zeros, so the block keeps its
  // width either way.
  return zeroPad(std::move(v), n);
}

// Taking the bank from the first row makes every record of one file follow the same bank's rules,
// even if a later row held another code.
long bankOf(const Emission& e) { return static_cast<long>(e.first.number("CODIGO_BANCO_REMESSA")); }
// An emission without a context counts as index 0.
int indexOf(const Emission& e) { return e.ctx ? e.ctx->rgLayout : 0; }

// RetZero(Copy(tipo, 2, 1), 1).
std::string secondChar(const std::string& s) { return s.size() >= 2 ? s.substr(1, 1) : "0"; }

// Only a capital "S" counts here, unlike aceite below, which takes either case.
bool guarantorIsBeneficiary(const Emission& e) { return trim(e.row.text("TIPO_CNPJ_REMESSA")) == "S"; }
// Exactly 1 switches the guarantor on. The three avalista rules share this test, so type, number
// and name appear or stay blank together.
bool printsGuarantor(const Emission& e) { return e.row.number("IMPRIME_SACADOR_AVALISTA") == 1; }

// Agency and account as the bank's manual places them: agency (5), digit,
// account (12), digit, then the closing position.
std::string agencyBlock(const Emission& e, char closing) {
  // Each part is cut before it is padded, so the widths 5 + 1 + 12 + 1 + 1 make 20 whatever the
  // columns hold. Agency "1234", digit "x", account "56789", digit "0" and closing '0' give
  // "01234X00000005678900".
  return zeroPad(firstOf(e.row.text("PREFIXO_AGENCIA"), 5), 5) +
         blankPad(upper(firstOf(e.row.text("DIGITO_AGENCIA"), 1)), 1) +
         zeroPad(firstOf(e.row.text("CONTA_CORRENTE"), 12), 12) +
         blankPad(firstOf(e.row.text("DIGITO_CONTA_CORRENTE"), 1), 1) + closing;
}

// Banco Itaú's form of the same 20 positions.
std::string agencyBlockItau(const Emission& e, char closing) {
  // The parts are 1 + 4 + 8 + 5 + 1 + 1 = 20 positions, and neither digit column is used. Agency
  // "1234" and account "56789" with a blank closing give "01234 000000056789" and two blanks.
  return "0" + zeroPad(firstOf(e.row.text("PREFIXO_AGENCIA"), 4), 4) + " 0000000" +
         zeroPad(firstOf(e.row.text("CONTA_CORRENTE"), 5), 5) + " " + closing;
}

// Picks the content of the 20 account positions for the general tables.
std::string account(const Emission& e, char closing) {
  // Tested before the bank, so index 1 gets this value for bank 341 too. The closing character
  // plays no part on this path.
  if (indexOf(e) == 1) return e.row.text("IDENTIFICACAO_EMPRESA_COBRANCA");  // zero-padded by the field
  return bankOf(e) == 341 ? agencyBlockItau(e, closing) : agencyBlock(e, closing);
}

// Sicoob's rules, shared by cnab240 for remittance bank 756.
std::string modalidade(const Emission& e) { return e.row.number("TIPO_COBRANCA") == 1 ? "03" : "01"; }
// Any non-zero IMPRIME_BOLETO gives "2"; only zero gives "1".
std::string emissao(const Emission& e) { return e.row.number("IMPRIME_BOLETO") != 0 ? "2" : "1"; }
// Decides on the first letter after trimming, in either case: "sim" gives "A", while an empty text
// or any other letter gives "N".
std::string aceite(const Emission& e) {
  const std::string a = trim(e.row.text("ACEITE_COBRANCA"));
  return !a.empty() && (a[0] == 'S' || a[0] == 's') ? "A" : "N";
}
// Zero and negative percentages both count as no interest and give "0".
std::string codigoJuros(const Emission& e) { return e.row.number("PORCENTAGEM_MORA_DIARIA") <= 0 ? "0" : "2"; }
// Without a monthly rate the date is eight zeros, which keeps the numeric field filled. With one,
// it is the same DATA_MULTA_240 column that dataMultaSicoob reads.
std::string dataJurosSicoob(const Emission& e) {
  return e.row.number("PORCENTAGEM_MORA_MES") <= 0 ? "00000000" : e.row.text("DATA_MULTA_240");
}
// Also serves the general table through codigoDesconto, which overrides it for bank 341, so a
// change here reaches both writers.
std::string codigoDescontoSicoob(const Emission& e) { return e.row.number("VALOR_DESCONTO") <= 0 ? "0" : "1"; }
// Must keep the same test as diasProtesto, or code and days would contradict each other: 5 days
// give "2" with "05" once the field pads it, and 0 or -1 gives "3" with "00".
std::string codigoProtesto(const Emission& e) { return e.row.number("DIAS_PROTESTO") <= 0 ? "3" : "2"; }
// No protest: "00" (a negative count would put a sign in a numeric field).
std::string diasProtesto(const Emission& e) {
  return e.row.number("DIAS_PROTESTO") <= 0 ? "00" : trim(e.row.text("DIAS_PROTESTO"));
}
// The blank already fills the one position, so the field's zero fill has nothing to add. An empty
// text would end up as a zero.
std::string avalistaTipo(const Emission& e) {
  return printsGuarantor(e) ? secondChar(trim(e.row.text("TIPO_INSCRICAO_SAC_AVAL_240"))) : " ";
}
// Fifteen blanks for the same reason as in avalistaTipo: they take up the whole zero-filled field.
std::string avalistaInscricao(const Emission& e) {
  return printsGuarantor(e) ? trim(e.row.text("CPF_CNPJ_AVALISTA")) : std::string(15, ' ');
}
// An empty text is enough here, because the table's field is alphabetic and not zero-filled.
std::string avalistaNome(const Emission& e) { return printsGuarantor(e) ? e.row.text("SACADOR_AVALISTA") : ""; }
// Shared by codigoMulta and dataMultaSicoob, so in the sicoob segment R the fine code and its date
// switch together.
bool withFine(const Emission& e) { return e.row.number("PORCENTAGEM_MULTA") > 0; }
std::string codigoMulta(const Emission& e) { return withFine(e) ? "2" : "0"; }
std::string dataMultaSicoob(const Emission& e) { return withFine(e) ? e.row.text("DATA_MULTA_240") : "00000000"; }
// This and the next rule call agencyBlock directly instead of account, so the sicoob tables depend
// on neither the bank column nor the layout index.
std::string contaSicoobArquivo(const Emission& e) { return agencyBlock(e, '0'); }
std::string contaSicoobLote(const Emission& e) { return agencyBlock(e, ' '); }
// The parts are 10 + 2 + 2 + 1 + 5 = 20 positions. Number "12345" with TIPO_COBRANCA 1 gives
// "0000012345", "01", "03", "4" and five blanks.
std::string nossoNumeroSicoob(const Emission& e) {
  return zeroPad(upper(firstOf(e.row.text("NOSSO_NUMERO"), 10)), 10) + "01" + modalidade(e) + "4" + "     ";
}
// Tests for an empty number first, because zeroPad would turn it into twenty zeros instead of
// twenty blanks.
std::string nossoNumeroCorrespondenteSicoob(const Emission& e) {
  const std::string n = e.row.text("NOSSO_NUMERO_BCOCORRESPONDENTE");
  return n.empty() ? std::string(20, ' ') : zeroPad(upper(firstOf(n, 20)), 20);
}

}  // namespace

namespace cnab240_rules {

// Needs the two-digit form of the type, since a text shorter than two characters gives "0".
std::string tipoEmpresa(const Emission& e) { return secondChar(trim(e.row.text("TIPO_INSCRICAO_EMPRESA"))); }
std::string tipoCliente(const Emission& e) { return secondChar(trim(e.row.text("TIPO_INSCRICAO_CLIENTE"))); }

// This rule and the next two choose their column by the same flag, so type, number and name always
// describe one party. Keep the three in step.
std::string beneficiarioTipo(const Emission& e) {
  return secondChar(
      trim(e.row.text(guarantorIsBeneficiary(e) ? "TIPO_INSCRICAO_SACADOR3" : "TIPO_INSCRICAO_EMPRESA")));
}
std::string beneficiarioInscricao(const Emission& e) {
  return trim(e.row.text(guarantorIsBeneficiary(e) ? "INSCRICAO_EMPRESA_SACADOR" : "INSCRICAO_EMPRESA"));
}
std::string beneficiarioNome(const Emission& e) {
  return e.row.text(guarantorIsBeneficiary(e) ? "SACADOR_AVALISTA" : "NOME_EMPRESA");
}

// Looks at the bank only, not at the layout index. The empty text becomes twenty blanks through
// the field's blank fill.
std::string convenio(const Emission& e) {
  const long b = bankOf(e);
  return b == 756 || b == 341 ? "" : e.row.text("IDENTIFICACAO_EMPRESA_COBRANCA");
}
// The file header and the lot records differ only in the closing character passed to account.
std::string contaArquivo(const Emission& e) { return account(e, '0'); }
std::string contaLote(const Emission& e) { return account(e, ' '); }

// Banks other than 1 and 756 number the title themselves: the positions
// stay blank (bank 1 on index 1 too).
std::string nossoNumero(const Emission& e) {
  const long b = bankOf(e);
  // Bank 756 gets its composed block on both indexes, so it is tested before the index matters.
  if (b == 756) return nossoNumeroSicoob(e);
  // Up to 17 characters are taken, and the field's blank fill covers the last three of the 20
  // positions.
  if (b == 1 && indexOf(e) == 0) return upper(firstOf(e.row.text("NOSSO_NUMERO"), 17));
  return "";
}

// Banco Itaú takes zeros in all five positions.
std::string carteira(const Emission& e) {
  // Keeps only the first character, so "17" gives "1".
  return bankOf(e) == 341 ? "0" : firstOf(trim(e.row.text("CARTEIRA_IMPRESSAO")), 1);
}
std::string reservadoCarteira(const Emission& e) { return bankOf(e) == 341 ? "0" : " "; }
// The table uses this rule twice, for positions 61 and 62, so issue and distribution carry the
// same value.
std::string emissaoDistribuicao(const Emission& e) { return bankOf(e) == 341 ? "0" : emissao(e); }

// Banco Itaú reads a 10-position document number; the rest of the field
// stays blank.
std::string documento(const Emission& e) {
  return firstOf(e.row.text("NUMERO_TITULO"), bankOf(e) == 341 ? 10 : 15);
}

// Bank 341 gets an amount per day and the others a percentage per month, in the same money field.
// Only the column differs.
std::string juros(const Emission& e) {
  return trim(e.row.text(bankOf(e) == 341 ? "VALOR_MORA_DIARIA" : "PORCENTAGEM_MORA_MES"));
}

std::string codigoDesconto(const Emission& e) { return bankOf(e) == 341 ? "0" : codigoDescontoSicoob(e); }

// The literal fills all three positions for bank 341; other banks rely on the field's zero fill
// for short or empty codes.
std::string bancoCorrespondente(const Emission& e) {
  return bankOf(e) == 341 ? "000" : trim(e.row.text("BANCO_CORRESPONDENTE"));
}

// Outside bank 341 an empty column gives twenty zeros here, while nossoNumeroCorrespondenteSicoob
// gives blanks.
std::string nossoNumeroCorrespondente(const Emission& e) {
  if (bankOf(e) == 341) return std::string(20, ' ');
  return zeroPad(upper(firstOf(e.row.text("NOSSO_NUMERO_BCOCORRESPONDENTE"), 20)), 20);
}

std::string reservadoLote(const Emission& e) { return bankOf(e) == 341 ? "00" : "  "; }

// The bank 341 form is 54 + 3 + 12 = 69 characters, which puts its three zeros at positions
// 226-228.
std::string reservadoArquivo(const Emission& e) {
  return bankOf(e) == 341 ? std::string(54, ' ') + "000" + std::string(12, ' ') : std::string(69, ' ');
}

// The simple and linked totals, then the pledged and discounted ones (bank
// 341: zeros); Banco do Brasil takes none of them.
std::string totaisLote(const Emission& e) {
  const long b = bankOf(e);
  // All four pairs of count and amount take 4 × (6 + 17) = 92 positions, the width every branch
  // has to return.
  if (b == 1) return std::string(92, ' ');
  // fit guards each part because the block is one field in the table, which could not tell which
  // value pushed the rest out of place.
  std::string t = fit(e, "QTDE_COBRANCA_SIMPLES", 6) + fit(e, "VALOR_COBRANCA_SIMPLES", 17) +
                  fit(e, "QTDE_COBRANCA_VINCULADA", 6) + fit(e, "VALOR_COBRANCA_VINCULADA", 17);
  // The last two pairs take 2 × (6 + 17) = 46 positions.
  if (b == 341) return t + std::string(46, '0');
  return t + fit(e, "QTDE_COBRANCA_CAUCIONADA", 6) + fit(e, "VALOR_COBRANCA_CAUCIONADA", 17) +
         fit(e, "QTDE_COBRANCA_DESCONTADA", 6) + fit(e, "VALOR_COBRANCA_DESCONTADA", 17);
}

}  // namespace cnab240_rules

namespace {

using namespace cnab240_rules;

// Always three digits: "1" becomes "001".
constexpr Source kBank = col("CODIGO_BANCO_REMESSA").first(3).zeros();

// Each entry gives a start position counted from 1, a width and a value. The ranges follow on
// without a gap, from 1-3 to 172-240, so widening one means moving all that come after it.
constexpr auto kFileHeader = record<240>({
    {1, 3, kBank},
    {4, 4, lit("0000")},
    {8, 1, lit("0")},
    {9, 9, blanks()},
    {18, 1, rule(tipoEmpresa, "TIPO_INSCRICAO_EMPRESA").zeros()},
    {19, 14, col("INSCRICAO_EMPRESA").trimmed().zeros()},
    {33, 20, rule(convenio, "IDENTIFICACAO_EMPRESA_COBRANCA").blanks()},
    {53, 20, rule(contaArquivo, "agência e conta").zeros()},
    {73, 30, col("NOME_EMPRESA").first(30).upper().blanks().plain()},
    {103, 30, col("NOME_BANCO_REMESSA").first(30).upper().blanks().plain()},
    {133, 10, blanks()},
    {143, 1, lit("1")},
    {144, 14, col("DATA_HORA_REMESSA_240").zeros()},
    {158, 6, col("NUMERO_REMESSA").zeros()},
    {164, 3, col("VERSAO_LEIAUTE_ARQUIVO").trimmed().zeros()},
    {167, 5, col("DENSIDADE_GRAVACAO").trimmed().zeros()},
    {172, 69, rule(reservadoArquivo, "reservado").blanks()},
});

// The company's number has 15 positions here against 14 in the file header, so the convênio,
// account and name start one position later. The lot number is fixed at "0001" in this record, in
// the segments and in the lot trailer.
constexpr auto kLotHeader = record<240>({
    {1, 3, kBank},
    {4, 4, lit("0001")},
    {8, 1, lit("1")},
    {9, 1, lit("R")},
    {10, 2, lit("01")},
    {12, 2, rule(reservadoLote, "reservado").blanks()},
    {14, 3, col("VERSAO_LEIAUTE_LOTE").trimmed().zeros()},
    {17, 1, blanks()},
    {18, 1, rule(tipoEmpresa, "TIPO_INSCRICAO_EMPRESA").zeros()},
    {19, 15, col("INSCRICAO_EMPRESA").trimmed().zeros()},
    {34, 20, rule(convenio, "IDENTIFICACAO_EMPRESA_COBRANCA").blanks()},
    {54, 20, rule(contaLote, "agência e conta").zeros()},
    {74, 30, col("NOME_EMPRESA").first(30).upper().blanks().plain()},
    {104, 80, blanks()},
    {184, 8, col("NUMERO_REMESSA").zeros()},
    {192, 8, col("DATA_REMESSA_240").zeros()},
    {200, 8, lit("00000000")},
    {208, 33, blanks()},
});

// Carries the title itself. The interest date at 119 is simply the due date. kSicoobSegmentP
// replaces several of these ranges, so check it whenever a start or width changes here.
constexpr auto kSegmentP = record<240>({
    {1, 3, kBank},
    {4, 4, lit("0001")},
    {8, 1, lit("3")},
    {9, 5, counter(CounterKind::segmentInLot)},
    {14, 1, lit("P")},
    {15, 1, blanks()},
    {16, 2, col("CODIGO_INSTRUCAO_COBRANCA").trimmed().zeros()},
    {18, 20, rule(contaLote, "agência e conta").zeros()},
    {38, 20, rule(nossoNumero, "NOSSO_NUMERO").blanks()},
    {58, 1, rule(carteira, "CARTEIRA_IMPRESSAO").zeros()},
    {59, 1, lit("0")},
    {60, 1, rule(reservadoCarteira, "reservado").blanks()},
    {61, 1, rule(emissaoDistribuicao, "IMPRIME_BOLETO").zeros()},
    {62, 1, rule(emissaoDistribuicao, "IMPRIME_BOLETO").zeros()},
    {63, 15, rule(documento, "NUMERO_TITULO").upper().blanks()},
    {78, 8, col("DATA_VENCIMENTO_240").zeros()},
    {86, 15, col("VALOR").trimmed().zeros().money()},
    {101, 5, lit("00000")},
    {106, 1, blanks()},
    {107, 2, lit("02")},
    {109, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {110, 8, col("DATA_EMISSAO_240").zeros()},
    {118, 1, rule(codigoJuros, "código de juros").zeros()},
    {119, 8, col("DATA_VENCIMENTO_240").zeros()},
    {127, 15, rule(juros, "juros").zeros().money()},
    {142, 1, rule(codigoDesconto, "código de desconto").zeros()},
    {143, 8, col("DATA_DESCONTO_240").zeros()},
    {151, 15, col("VALOR_DESCONTO").trimmed().zeros().money()},
    {166, 15, zeros()},
    {181, 15, col("VALOR_ABATIMENTO").trimmed().zeros().money()},
    {196, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {221, 1, rule(codigoProtesto, "código de protesto").zeros()},
    {222, 2, rule(diasProtesto, "DIAS_PROTESTO").zeros()},
    {224, 1, lit("0")},
    {225, 3, blanks()},
    {228, 2, col("MOEDA").trimmed().zeros()},
    {230, 10, lit("0000000000")},
    {240, 1, blanks()},
});

// Carries the payer, the guarantor and the correspondent bank. The number at 9-13 comes from the
// same counter as in segments P and R, so the numbering runs on through the three.
constexpr auto kSegmentQ = record<240>({
    {1, 3, kBank},
    {4, 4, lit("0001")},
    {8, 1, lit("3")},
    {9, 5, counter(CounterKind::segmentInLot)},
    {14, 1, lit("Q")},
    {15, 1, blanks()},
    {16, 2, col("CODIGO_INSTRUCAO_COBRANCA").trimmed().zeros()},
    {18, 1, rule(tipoCliente, "TIPO_INSCRICAO_CLIENTE").zeros()},
    {19, 15, col("CPF_CNPJ_CLIENTE").trimmed().zeros()},
    {34, 40, col("RAZAO_SOCIAL_CLIENTE").first(40).upper().blanks().plain()},
    {74, 40, col("ENDERECO_CLIENTE").first(40).upper().blanks().plain()},
    {114, 15, col("BAIRRO_CLIENTE").first(15).upper().blanks().plain()},
    {129, 8, col("CEP_CLIENTE").trimmed().zeros()},
    {137, 15, col("CIDADE_CLIENTE").first(15).upper().blanks().plain()},
    {152, 2, col("UF_CLIENTE").first(2).upper().blanks().plain()},
    {154, 1, rule(avalistaTipo, "TIPO_INSCRICAO_SAC_AVAL_240").zeros()},
    {155, 15, rule(avalistaInscricao, "CPF_CNPJ_AVALISTA").zeros()},
    {170, 40, rule(avalistaNome, "SACADOR_AVALISTA").upper().alpha(40).plain()},
    {210, 3, rule(bancoCorrespondente, "BANCO_CORRESPONDENTE").zeros()},
    {213, 20, rule(nossoNumeroCorrespondente, "NOSSO_NUMERO_BCOCORRESPONDENTE").blanks()},
    {233, 8, blanks()},
});

// Only positions 66-89 vary with the fine: code, date and percentage. The date is the due date,
// and it is written with or without a fine.
constexpr auto kSegmentR = record<240>({
    {1, 3, kBank},
    {4, 4, lit("0001")},
    {8, 1, lit("3")},
    {9, 5, counter(CounterKind::segmentInLot)},
    {14, 1, lit("R")},
    {15, 1, blanks()},
    {16, 2, col("CODIGO_INSTRUCAO_COBRANCA").trimmed().zeros()},
    {18, 1, lit("0")},
    {19, 8, lit("00000000")},
    {27, 15, zeros()},
    {42, 1, lit("0")},
    {43, 8, lit("00000000")},
    {51, 15, zeros()},
    {66, 1, rule(codigoMulta, "código da multa").zeros()},
    {67, 8, col("DATA_VENCIMENTO_240").zeros()},
    {75, 15, col("PORCENTAGEM_MULTA_2C").trimmed().zeros().money()},
    {90, 10, blanks()},
    {100, 80, blanks()},
    {180, 20, blanks()},
    {200, 8, lit("00000000")},
    {208, 3, lit("000")},
    {211, 5, lit("00000")},
    {216, 1, blanks()},
    {217, 12, zeros()},
    {229, 2, blanks()},
    {231, 1, lit("0")},
    {232, 9, blanks()},
});

// The totals are one 92-position field instead of eight, because totaisLote may have to blank or
// zero whole groups depending on the bank.
constexpr auto kLotTrailer = record<240>({
    {1, 3, kBank},
    {4, 4, lit("0001")},
    {8, 1, lit("5")},
    {9, 9, blanks()},
    {18, 6, counter(CounterKind::recordInLot)},
    {24, 92, rule(totaisLote, "totais do lote").blanks()},
    {116, 125, blanks()},
});

// The lot count at 18-23 is the literal "000001", which holds only as long as the layout writes a
// single lot.
constexpr auto kFileTrailer = record<240>({
    {1, 3, kBank},
    {4, 4, lit("9999")},
    {8, 1, lit("9")},
    {9, 9, blanks()},
    {18, 6, lit("000001")},
    {24, 6, counter(CounterKind::record)},
    {30, 6, lit("000000")},
    {36, 205, blanks()},
});

// ---- sicoob: the same records with Sicoob's own values ------------------

constexpr Source kSicoob = lit("756");

// Fixes bank code, bank name and layout version as literals instead of reading the account's
// columns. The name literal is padded to the full 30 positions.
constexpr auto kSicoobFileHeader = derive(kFileHeader, {
    {1, 3, kSicoob},
    {18, 1, rule(beneficiarioTipo, "tipo de inscrição do beneficiário").zeros()},
    {19, 14, rule(beneficiarioInscricao, "inscrição do beneficiário").zeros()},
    {33, 20, blanks()},
    {53, 20, rule(contaSicoobArquivo, "agência e conta").zeros()},
    {73, 30, rule(beneficiarioNome, "nome do beneficiário").first(30).upper().blanks().plain()},
    {103, 30, lit("SICOOB                        ")},
    {164, 3, lit("081")},
    {167, 5, lit("00000")},
    {172, 69, blanks()},
});

// Uses the same three beneficiary rules as the file header, so both headers name the same party.
constexpr auto kSicoobLotHeader = derive(kLotHeader, {
    {1, 3, kSicoob},
    {12, 2, blanks()},
    {14, 3, lit("040")},
    {18, 1, rule(beneficiarioTipo, "tipo de inscrição do beneficiário").zeros()},
    {19, 15, rule(beneficiarioInscricao, "inscrição do beneficiário").zeros()},
    {34, 20, blanks()},
    {54, 20, rule(contaSicoobLote, "agência e conta").zeros()},
    {74, 30, rule(beneficiarioNome, "nome do beneficiário").first(30).upper().blanks().plain()},
});

// Calls the sicoob rules directly, bypassing the general ones that branch on the bank, such as
// nossoNumero, carteira and juros.
constexpr auto kSicoobSegmentP = derive(kSegmentP, {
    {1, 3, kSicoob},
    {18, 20, rule(contaSicoobLote, "agência e conta").zeros()},
    {38, 20, rule(nossoNumeroSicoob, "NOSSO_NUMERO").blanks()},
    {58, 1, col("CARTEIRA_IMPRESSAO").trimmed().zeros()},
    {60, 1, blanks()},
    {61, 1, rule(emissao, "IMPRIME_BOLETO").zeros()},
    {62, 1, rule(emissao, "IMPRIME_BOLETO").zeros()},
    {63, 15, col("NUMERO_TITULO").first(15).upper().blanks()},
    {119, 8, rule(dataJurosSicoob, "data de juros").zeros()},
    {127, 15, col("PORCENTAGEM_MORA_MES").trimmed().zeros().money()},
    {142, 1, rule(codigoDescontoSicoob, "código de desconto").zeros()},
});

// Only the correspondent bank fields change; payer and guarantor keep the general rules.
constexpr auto kSicoobSegmentQ = derive(kSegmentQ, {
    {1, 3, kSicoob},
    {210, 3, col("BANCO_CORRESPONDENTE").trimmed().zeros()},
    {213, 20, rule(nossoNumeroCorrespondenteSicoob, "NOSSO_NUMERO_BCOCORRESPONDENTE").blanks()},
});

// The date becomes eight zeros for a title without a fine, where the general segment R writes the
// due date.
constexpr auto kSicoobSegmentR = derive(kSegmentR, {
    {1, 3, kSicoob},
    {67, 8, rule(dataMultaSicoob, "DATA_MULTA_240").zeros()},
});

// Written out in full because it splits the general table's single totals field into eight, each
// with its own padding and, for amounts, money conversion.
constexpr auto kSicoobLotTrailer = record<240>({
    {1, 3, kSicoob},
    {4, 4, lit("0001")},
    {8, 1, lit("5")},
    {9, 9, blanks()},
    {18, 6, counter(CounterKind::recordInLot)},
    {24, 6, col("QTDE_COBRANCA_SIMPLES").trimmed().zeros()},
    {30, 17, col("VALOR_COBRANCA_SIMPLES").trimmed().zeros().money()},
    {47, 6, col("QTDE_COBRANCA_VINCULADA").trimmed().zeros()},
    {53, 17, col("VALOR_COBRANCA_VINCULADA").trimmed().zeros().money()},
    {70, 6, col("QTDE_COBRANCA_CAUCIONADA").trimmed().zeros()},
    {76, 17, col("VALOR_COBRANCA_CAUCIONADA").trimmed().zeros().money()},
    {93, 6, col("QTDE_COBRANCA_DESCONTADA").trimmed().zeros()},
    {99, 17, col("VALOR_COBRANCA_DESCONTADA").trimmed().zeros().money()},
    {116, 125, blanks()},
});

// Everything but the bank code is inherited, including the fixed count of one lot.
constexpr auto kSicoobFileTrailer = derive(kFileTrailer, {{1, 3, kSicoob}});

}  // namespace

// The three segments carry no condition, so each row yields P, Q and R in this order.
LayoutDef sicoobCnab240Layout() {
  return {.indexes = {0},
          .header = kSicoobFileHeader,
          .lotHeader = kSicoobLotHeader,
          .perRow = {{kSicoobSegmentP}, {kSicoobSegmentQ}, {kSicoobSegmentR}},
          .lotTrailer = kSicoobLotTrailer,
          .trailer = kSicoobFileTrailer};
}

// Indexes 0 and 1 share one set of tables. What sets them apart is decided at run time in account
// and nossoNumero.
const WriterDef cnab240 = {.bankText = "o Banco informado",
                           .layouts = {{.indexes = {0, 1},
                                        .header = kFileHeader,
                                        .lotHeader = kLotHeader,
                                        .perRow = {{kSegmentP}, {kSegmentQ}, {kSegmentR}},
                                        .lotTrailer = kLotTrailer,
                                        .trailer = kFileTrailer}}};

}  // namespace cobranca::writers
