// Banco Santander CNAB 400 layout (writers santander, santanderV2_0 and
// banespa for the former Banespa accounts): numbered by the row set, only
// layout index 1. santanderV2_0 sends the 20-digit transmission code where
// santander sends the 12-digit code and the account; banespa also has its
// own header and trailer.
#include "writers/santander.hpp"

#include <cmath>

#include "writers/writer_list.hpp"

#include "writers/rule_text.hpp"

namespace cobranca::writers {
namespace santander_rules {
namespace {

using namespace rule_text;


// Written as a negation so that zero, negative and not-a-number amounts all count as no fine.
// codigoMulta and percentualMulta share it, which keeps the code "0" and the percentage "0000"
// together.
bool semMulta(const Row& row) { return !(row.number("VALOR_MULTA") > 0); }

// Carries the units digit that conta leaves out: account 12345678 goes to 30-37 as "01234567", and
// with account digit 9 this gives the mark followed by "89".
std::string complemento(const Row& row, char marca) {
  const std::string conta = trimmed(row.text("CONTA_CORRENTE"));
  const std::string digito = trimmed(row.text("DIGITO_CONTA_CORRENTE"));
  // Lengths are taken after trimming, so padding blanks do not count toward the nine. The three
  // blanks match the field's width.
  if (conta.size() + digito.size() < 9) return "   ";
  // The absolute value keeps the remainder between 0 and 9, so adding it to '0' below yields a
  // digit even for a negative number.
  const auto unidade = std::llabs(std::llround(row.number("CONTA_CORRENTE"))) % 10;
  std::string out(1, marca);
  out += static_cast<char>('0' + unidade);
  // An account of nine characters or more passes the length test without a digit, hence the check
  // for an empty text before its first character is read.
  char d = digito.empty() ? ' ' : digito[0];
  if (d >= 'a' && d <= 'z') d = static_cast<char>(d - 'a' + 'A');
  out += d;
  return out;
}

}  // namespace

// The column is not trimmed, so blanks count as characters. "1234567" is padded to "001234567" and
// sent as "00123456"; "1234567890" is cut to "123456789" and sent as "12345678".
std::string conta(const Row& row) {
  std::string c = row.text("CONTA_CORRENTE");
  // Cut to 9 on a character boundary: the engine only sees whole characters.
  std::size_t chars = 0, i = 0;
  for (; i < c.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are passed over uncounted. The
    // loop therefore stops on the first byte of the tenth character, or at the end of a shorter
    // text, and the resize at i never splits one.
    if ((static_cast<unsigned char>(c[i]) & 0xC0) == 0x80) continue;
    if (chars == 9) break;
    ++chars;
  }
  c.resize(i);
  // The padding is worked out from characters, not bytes, so an accented letter does not shorten
  // it.
  if (chars < 9) c.insert(0, 9 - chars, '0');
  return c;  // the field keeps its first 8
}

// Works on the text and not on an integer, so a long number cannot overflow. Leading zeros must go
// before the field keeps its first eight characters: "0012345678" gives "12345678", where the raw
// text would give "00123456". Zeros alone give "0".
std::string nossoNumero(const Row& row) {
  const std::string read = row.text("NOSSO_NUMERO");
  const std::string n = trimmed(read);
  // Starting from false for an empty text makes a blank column refused, since the loop below would
  // find nothing wrong with it.
  bool whole = !n.empty();
  for (char c : n) whole = whole && c >= '0' && c <= '9';
  if (!whole)
    throw RowRefused{"o nosso número \"" + read + "\" não é um número inteiro (posições 63 a 70)", true};
  const auto first = n.find_first_not_of('0');
  return first == std::string::npos ? "0" : n.substr(first);
}

std::string codigoMulta(const Row& row) { return semMulta(row) ? "0" : "4"; }

// The fine amount decides whether a percentage is sent, but the figure comes from
// PORCENTAGEM_MULTA: 2 gives "200", which the field pads to "0200".
std::string percentualMulta(const Row& row) {
  if (semMulta(row)) return "0000";
  // Rounding matters because the product can fall just short of a whole number: 0.29 * 100 is
  // slightly under 29 in binary and would lose a hundredth if truncated.
  const auto p = std::llround(row.number("PORCENTAGEM_MULTA") * 100.0);
  // A negative percentage is refused by the field (money).
  return std::to_string(p);
}

// The parts are joined without padding between them; the field adds zeros in front of the whole,
// so "123" and "4" are sent as "01234".
std::string agenciaCobradora(const Row& row) {
  if (row.integer("IMPRIME_BOLETO") != 1) return "00000";
  return row.text("PREFIXO_AGENCIA") + row.text("DIGITO_AGENCIA");
}

std::string aceite(const Row& row) { return row.text("ACEITE_COBRANCA") == "S" ? "A" : "N"; }

std::string sacadorAvalista(const Row& row) {
  return row.integer("IMPRIME_SACADOR_AVALISTA") == 1 ? row.text("SACADOR_AVALISTA") : std::string();
}

std::string complementoConta(const Row& row) { return complemento(row, 'I'); }
std::string complementoContaBanespa(const Row& row) { return complemento(row, 'i'); }

}  // namespace santander_rules

namespace {

using namespace santander_rules;

// Z: zero-padded, never cut (a longer number is refused naming the title).
using columns::Z;
// first n, upper, B, plain: names and addresses.
using columns::nome;

inline constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 20, col("IDENTIFICACAO_EMPRESA_COBRANCA").first(20).zeros()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 18, lit("033SANTANDER      ")},
    {95, 6, Z("DATA_REMESSA")},
    {101, 16, zeros()},
    {117, 275, blanks()},
    {392, 3, lit("000")},
    {395, 6, sequence()},
});

// Account data is spread over two places that depend on each other: conta at 30 sends eight
// characters, and complementoConta at 383 adds the units digit and the account digit. The field
// starts and widths cover 1-400 without a gap.
inline constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, Z("TIPO_INSCRICAO_EMPRESA")},
    {4, 14, Z("INSCRICAO_EMPRESA")},
    {18, 12, col("IDENTIFICACAO_EMPRESA_COBRANCA").first(12).zeros()},
    {30, 8, rule(conta, "CONTA_CORRENTE").first(8).zeros()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 8, rule(nossoNumero, "NOSSO_NUMERO").first(8).zeros()},
    {71, 6, lit("000000")},
    {77, 1, blanks()},
    {78, 1, rule(codigoMulta, "multa").zeros()},
    {79, 4, rule(percentualMulta, "PORCENTAGEM_MULTA").zeros().money()},
    {83, 2, lit("00")},
    {85, 13, zeros()},
    {98, 4, blanks()},
    {102, 6, zeros()},
    {108, 1, col("CARTEIRA_IMPRESSAO").first(1).zeros()},
    {109, 2, Z("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").first(10).blanks()},
    {121, 6, Z("DATA_VENCIMENTO")},
    {127, 13, Z("VALOR").money()},
    {140, 3, lit("033")},
    {143, 5, rule(agenciaCobradora, "PREFIXO_AGENCIA").zeros()},
    {148, 2, col("ESPECIE_BOLETO").first(2).zeros()},
    {150, 1, rule(aceite, "aceite").blanks()},
    {151, 6, Z("DATA_EMISSAO")},
    {157, 2, col("INSTRUCAO_1").first(2).zeros()},
    {159, 2, col("INSTRUCAO_2").first(2).zeros()},
    {161, 13, Z("VALOR_MORA_DIARIA").money()},
    {174, 6, Z("DATA_DESCONTO")},
    {180, 13, Z("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, Z("VALOR_ABATIMENTO").money()},
    {219, 2, Z("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, Z("CPF_CNPJ_CLIENTE")},
    {235, 40, nome("RAZAO_SOCIAL_CLIENTE", 40)},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, Z("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 30, rule(sacadorAvalista, "SACADOR_AVALISTA").first(30).upper().blanks().plain()},
    {382, 1, blanks()},
    {383, 3, rule(complementoConta, "complemento da conta").blanks()},
    {386, 6, blanks()},
    {392, 2, Z("DIAS_PROTESTO")},
    {394, 1, blanks()},
    {395, 6, sequence()},
});

inline constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 6, Z("TOTAL_LINHAS")},
    {8, 13, col("VALOR_TOTAL_TITULOS").cents()},
    {21, 374, zeros()},
    {395, 6, sequence()},
});

// santanderV2_0 and banespa: the 20-digit transmission code over 18-37.
inline constexpr Field kTransmissao20{18, 20, Z("IDENTIFICACAO_EMPRESA_COBRANCA")};

// The 20 positions from 18 cover both the 12-digit code (18-29) and the account (30-37), so conta
// has no part in this detail, while complementoConta still applies.
inline constexpr auto kDetailV2 = derive(kDetail, {kTransmissao20});

// These three fields span 101-394 and so also take over the "000" that kHeader has at 392: 109 +
// 286 = 395, where the sequence number starts.
inline constexpr auto kHeaderBanespa = derive(kHeader, {
    {101, 5, lit("01600")},
    {106, 3, lit("BPI")},
    {109, 286, blanks()},
});

// NOSSO_NUMERO goes through Z here, without the rule of the other two writers: its leading zeros
// are not stripped and a longer number is refused, not cut. The collecting agency is fixed, so
// IMPRIME_BOLETO has no effect on this field.
inline constexpr auto kDetailBanespa = derive(kDetail, {
    {4, 14, col("INSCRICAO_EMPRESA").blanks()},
    kTransmissao20,
    {63, 8, Z("NOSSO_NUMERO")},
    {143, 5, lit("00000")},
    {383, 3, rule(complementoContaBanespa, "complemento da conta").blanks()},
});

// The count comes from QTD_TITULOS, not from TOTAL_LINHAS as in kTrailer, and the filler is blanks
// instead of zeros.
inline constexpr auto kTrailerBanespa = record<400>({
    {1, 1, lit("9")},
    {2, 6, col("QTD_TITULOS").percent(0)},
    {8, 13, col("VALOR_TOTAL_TITULOS").cents()},
    {21, 374, blanks()},
    {395, 6, sequence()},
});

// Common to the three writers, which differ in their record tables alone. Each row yields one
// detail, so the row's place in the set is enough to number it.
LayoutDef cnab400(RecordRef header, RecordRef detail, RecordRef trailer) {
  return {.indexes = {1}, .header = header, .perRow = {{detail}}, .trailer = trailer, .numbering = Numbering::rowSet};
}

}  // namespace

const WriterDef santander = {.bankText = "o Banco Santander Banespa", .layouts = {cnab400(kHeader, kDetail, kTrailer)}};

// Header and trailer are those of santander; the detail is the one record that changes.
const WriterDef santanderV2_0 = {.bankText = "o Banco Santander Banespa",
                                 .layouts = {cnab400(kHeader, kDetailV2, kTrailer)}};

const WriterDef banespa = {.bankText = "o Banco Santander Banespa",
                           .layouts = {cnab400(kHeaderBanespa, kDetailBanespa, kTrailerBanespa)}};

}  // namespace cobranca::writers
