// HSBC CNAB 400 layout (writer hsbc) and the banks whose files differ from
// it in a handful of fields: Citibank, Unibanco and BIC. All four headers
// carry the service code "01600" and "BPI" after the file date, and all
// accept the CNAB 400 layout only.
//
// citibank and unibanco are hsbc with their own beneficiary identification,
// codes and name widths; bic shifts the inscriptions by one position, so its
// detail is a table of its own, followed for every title by a complementary
// record 2 (numbered by the writer counter: 2n + 2 records for n titles).
#include "writers/hsbc_family.hpp"

#include <cstdio>

#include "session/text.hpp"
#include "writers/bradesco_family.hpp"
#include "writers/rule_text.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

using rule_text::trimmed;

namespace hsbc_rules {

// Types 1 and 2 keep the column's own text and the field pads it, so "1" becomes "01"; other types
// become "99". Citibank and Unibanco override 219-220 with the plain column, so this rule serves
// hsbc alone.
std::string tipoInscricaoCliente(const Row& row) {
  const auto tipo = row.integer("TIPO_INSCRICAO_CLIENTE");
  return tipo == 1 || tipo == 2 ? row.text("TIPO_INSCRICAO_CLIENTE") : "99";
}

// Zero days returns two blanks, not an empty text: the field pads with zeros, so an empty text
// would come out as "00", while two characters already fill 392-393.
std::string diasProtesto(const Row& row) {
  return row.integer("DIAS_PROTESTO") != 0 ? row.text("DIAS_PROTESTO") : "  ";
}

}  // namespace hsbc_rules

namespace citibank_rules {

// The comparison is exact after trimming, so "DM" gives "02" but "dm" or an empty kind gives "00".
std::string especieDuplicata(const Row& row) { return trimmed(row.text("ESPECIE_BOLETO")) == "DM" ? "02" : "00"; }

// This fills 148-149, where hsbc sends the title's kind; for Citibank the kind goes to 63-64
// through especieDuplicata.
std::string especieImpressao(const Row& row) { return row.integer("IMPRIME_BOLETO") == 1 ? "07" : "01"; }

}  // namespace citibank_rules

namespace unibanco_rules {

// When the flag is not 1 the empty result becomes thirty blanks at 74-103, even if the row has a
// note.
std::string observacao(const Row& row) {
  return row.integer("IMPRIME_BOLETO") == 1 ? row.text("OBSERVACAO") : std::string();
}

// Only the first character counts, in either case: "S" and "sim" give "A", while an empty text and
// everything else give "N".
std::string aceite(const Row& row) {
  const std::string a = row.text("ACEITE_COBRANCA");
  return !a.empty() && (a[0] == 'S' || a[0] == 's') ? "A" : "N";
}

}  // namespace unibanco_rules

namespace bic_rules {

// Both conditions are needed: carteira "09" on a row whose flag is not 1 still gives "00000".
std::string agenciaCobradora(const Row& row) {
  return row.integer("IMPRIME_BOLETO") == 1 && trimmed(row.text("CARTEIRA_IMPRESSAO")) == "09" ? "00900" : "00000";
}

// The result is cut to two positions by the field, and a kind that is present passes through
// without being checked against a list.
std::string especie(const Row& row) {
  // A kind stored as an empty text is no kind either (the ERP's database
  // keeps empty texts as null).
  const std::string e = trimmed(row.text("ESPECIE_BOLETO"));
  return e.empty() ? "01" : e;
}

// With a positive VALOR_MULTA the daily interest is one thirtieth of it; otherwise the row's own
// daily amount goes out. The two fixed decimals matter because the separator is dropped
// afterwards: 45.00 / 30 = 1.5 is printed "1.50" and becomes 150 cents, where "1.5" would become
// 15.
std::string juros(const Row& row) {
  const double multa = row.number("VALOR_MULTA");
  if (multa <= 0) return row.text("VALOR_MORA_DIARIA");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", ArredondaDecimais(2, multa / 30));
  return SomenteNumeros(buf);
}

namespace {
// The code, date and percentage rules share this test so that 353-372 describe one state: either a
// fine with its date and rate, or none.
bool comMulta(const Row& row) { return row.number("PORCENTAGEM_MULTA") > 0; }
}  // namespace

// A percentage of zero or below gives "3", and then the two fields after it are zeros.
std::string codigoMulta(const Row& row) { return comMulta(row) ? "2" : "3"; }

// The fine is dated with the title's due date itself; without a fine the empty text is padded to
// six zeros.
std::string dataMulta(const Row& row) { return comMulta(row) ? row.text("DATA_VENCIMENTO") : std::string(); }

// The test reads the numeric column but the text sent is PORCENTAGEM_MULTA_CHAR, so both columns
// must describe the same rate.
std::string percentualMulta(const Row& row) {
  return comMulta(row) ? row.text("PORCENTAGEM_MULTA_CHAR") : std::string();
}

}  // namespace bic_rules

namespace {

// This is a reference to columns::Z, not the trimming N function the factoring writers define
// under the same letter.
constexpr auto& N = columns::Z;  // a number zero-padded
using columns::nome;

// ---- hsbc -------------------------------------------------------------

// The beneficiary: agency (4), account (5) and account digit (2), each
// cut and zero-padded, in the header at 34-44 and in the detail at 25-35.
constexpr Source agencia = col("PREFIXO_AGENCIA").first(4).zeros();
// The cut keeps the leading characters: "1234" becomes "01234", but "123456" becomes "12345" and
// is not refused as too long.
constexpr Source conta = col("CONTA_CORRENTE").first(5).zeros();
// A one-character digit gets a zero in front, so "7" goes out as "07".
constexpr Source digitoConta = col("DIGITO_CONTA_CORRENTE").first(2).zeros();

// The Citibank, Unibanco and BIC headers derive from this table, so a change here reaches each of
// them wherever they do not override the position.
constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 1, lit("0")},
    {28, 4, agencia},
    {32, 2, lit("55")},
    {34, 4, agencia},
    {38, 5, conta},
    {43, 2, digitoConta},
    {45, 2, blanks()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 3, lit("399")},
    {80, 15, lit("HSBC           ")},
    {95, 6, N("DATA_REMESSA")},
    {101, 5, lit("01600")},
    {106, 3, lit("BPI")},
    {109, 2, blanks()},
    {111, 7, lit("LANCV08")},
    {118, 277, blanks()},
    {395, 6, sequence()},
});

// Base of the Citibank and Unibanco details, but not of BIC's. The company's registration is
// padded with blanks while the client's gets zeros: an 11-digit company number leaves three blanks
// in 4-17.
constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, N("TIPO_INSCRICAO_EMPRESA")},
    {4, 14, col("INSCRICAO_EMPRESA").blanks()},
    {18, 1, lit("0")},
    {19, 4, agencia},
    {23, 2, lit("55")},
    {25, 4, agencia},
    {29, 5, conta},
    {34, 2, digitoConta},
    {36, 2, blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 11, col("NOSSO_NUMERO").first(11).upper().zeros()},
    {74, 6, zeros()},
    {80, 11, zeros()},
    {91, 6, zeros()},
    {97, 11, zeros()},
    {108, 1, col("CARTEIRA_IMPRESSAO").first(1).zeros()},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").first(10).upper().blanks()},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 3, lit("399")},
    {143, 5, lit("00000")},
    {148, 2, N("ESPECIE_BOLETO")},
    {150, 1, rule(bradesco_rules::aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, N("DATA_EMISSAO")},
    {157, 2, N("INSTRUCAO_1")},
    {159, 2, N("INSTRUCAO_2")},
    {161, 13, N("VALOR_MORA_DIARIA").money()},
    {174, 6, N("DATA_DESCONTO")},
    {180, 13, N("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, N("VALOR_ABATIMENTO").money()},
    {219, 2, rule(hsbc_rules::tipoInscricaoCliente, "TIPO_INSCRICAO_CLIENTE").zeros()},
    {221, 14, N("CPF_CNPJ_CLIENTE")},
    {235, 40, nome("RAZAO_SOCIAL_CLIENTE", 40)},
    {275, 38, nome("ENDERECO_CLIENTE", 38)},
    {313, 2, blanks()},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, N("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 39, rule(bradesco_rules::sacadorAvalista, "SACADOR_AVALISTA").first(39).upper().blanks().plain()},
    {391, 1, blanks()},
    {392, 2, rule(hsbc_rules::diasProtesto, "DIAS_PROTESTO").zeros()},
    {394, 1, N("MOEDA")},
    {395, 6, sequence()},
});

// hsbc, citibank and bic use this table as it stands. Only the number at 395-400 varies, and where
// it comes from depends on the layout's numbering.
constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

// ---- citibank: the company code at the bank instead of the agency ------

// The company code (20): the company's identification at the bank (17)
// followed by the printing carteira (3).
constexpr Source codigoEmpresa = col("IDENTIFICACAO_EMPRESA_COBRANCA").numeric(17);
// Three positions after the seventeen of codigoEmpresa: together they fill 27-46 in the header and
// 18-37 in the detail.
constexpr Source carteiraCodigo = col("CARTEIRA_IMPRESSAO").numeric(3);

// The first two fields replace the agency and account block at 27-46 exactly. The blanks at
// 109-394 also remove the "LANCV08" text of the base.
constexpr auto kHeaderCitibank = derive(kHeader, {
    {27, 17, codigoEmpresa},
    {44, 3, carteiraCodigo},
    {77, 18, lit("745CITIBANK       ")},
    {109, 286, blanks()},
});

// The fields from 63 to 102 must together cover 63-107, where the base has its nosso número and
// zeros. Positions 159-160 carry the protest days instead of the second instruction, and the
// blanks at 352-393 remove the guarantor and the base's own protest days.
constexpr auto kDetailCitibank = derive(kDetail, {
    {18, 17, codigoEmpresa},
    {35, 3, carteiraCodigo},
    {63, 2, rule(citibank_rules::especieDuplicata, "ESPECIE_BOLETO").zeros()},
    {65, 12, col("NOSSO_NUMERO").first(12).upper().zeros()},
    {77, 6, blanks()},
    {83, 6, zeros()},
    {89, 13, zeros()},
    {102, 6, blanks()},
    {108, 1, N("TIPO_COBRANCA")},
    {140, 3, lit("745")},
    {148, 2, rule(citibank_rules::especieImpressao, "IMPRIME_BOLETO").zeros()},
    {150, 1, col("ACEITE_COBRANCA").first(1).upper().blanks()},
    {157, 2, col("INSTRUCAO_1").numeric(2)},
    {159, 2, N("DIAS_PROTESTO")},
    {219, 2, N("TIPO_INSCRICAO_CLIENTE")},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {352, 42, blanks()},
});

// ---- unibanco: agency, six-digit account and one-digit check ------------

constexpr Source contaUnibanco = col("CONTA_CORRENTE").first(6).zeros();
// Padded with a blank, so a missing digit stays visible as a gap and is not sent as the digit 0.
constexpr Source digitoUnibanco = col("DIGITO_CONTA_CORRENTE").first(1).blanks();

// Agency, account, digit and nine zeros (4 + 6 + 1 + 9) fill the twenty positions 27-46 that the
// base uses for its own identification.
constexpr auto kHeaderUnibanco = derive(kHeader, {
    {12, 8, lit("COBRANCA")},
    {20, 7, blanks()},
    {27, 4, agencia},
    {31, 6, contaUnibanco},
    {37, 1, digitoUnibanco},
    {38, 9, zeros()},
    {77, 11, lit("409UNIBANCO")},
    {88, 7, blanks()},
    {109, 286, zeros()},
});

// Both instruction fields are the constant "05", so INSTRUCAO_1 and INSTRUCAO_2 have no effect
// here. The note and "R$14" take 74-107, which are zeros in the base; the nosso número at 63-73 is
// inherited.
constexpr auto kDetailUnibanco = derive(kDetail, {
    {18, 4, agencia},
    {22, 6, contaUnibanco},
    {28, 1, digitoUnibanco},
    {29, 9, zeros()},
    {74, 30, rule(unibanco_rules::observacao, "OBSERVACAO").first(30).blanks()},
    {104, 4, lit("R$14")},
    {140, 3, lit("409")},
    {143, 5, zeros()},
    {148, 2, lit("01")},
    {150, 1, rule(unibanco_rules::aceite, "ACEITE_COBRANCA").blanks()},
    {157, 2, lit("05")},
    {159, 2, lit("05")},
    {193, 13, blanks()},
    {219, 2, N("TIPO_INSCRICAO_CLIENTE")},
    {235, 30, nome("RAZAO_SOCIAL_CLIENTE", 30)},
    {265, 10, blanks()},
    {275, 30, nome("ENDERECO_CLIENTE", 30)},
    {305, 10, blanks()},
    {352, 30, blanks()},
    {382, 10, zeros()},
    {392, 2, N("DIAS_PROTESTO")},
    {394, 1, lit("0")},
});

// Zeros where the other trailers have blanks.
constexpr auto kTrailerUnibanco = derive(kTrailer, {
    {2, 390, zeros()},
    {392, 3, lit("000")},
});

// ---- bic: the company code at the bank and a record 2 for every title ----

constexpr Source codigoBic = N("IDENTIFICACAO_EMPRESA_COBRANCA");

// The code, seven blanks and three characters of the agency (10 + 7 + 3) cover 27-46. The
// remittance number takes 109-115, over the start of the base's "LANCV08".
constexpr auto kHeaderBic = derive(kHeader, {
    {10, 2, lit("02")},
    {27, 10, codigoBic},
    {37, 7, blanks()},
    {44, 3, col("PREFIXO_AGENCIA").first(3).zeros()},
    {77, 3, lit("320")},
    {80, 15, lit("BICBANCO       ")},
    {109, 7, N("NUMERO_REMESSA")},
    {116, 279, blanks()},
});

// The fifteen-position client registration at 221-235 moves everything from the name to the UF one
// position right of hsbc's places. The fine fields and blanks at 353-391 absorb the shift, so the
// protest days are back at 392.
constexpr auto kDetailBic = record<400>({
    {1, 1, lit("1")},
    {2, 2, N("TIPO_INSCRICAO_EMPRESA")},
    {4, 15, N("INSCRICAO_EMPRESA")},
    {19, 10, codigoBic},
    {29, 9, blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 8, col("NOSSO_NUMERO").first(8).upper().zeros()},
    {71, 37, blanks()},
    {108, 1, col("TIPO_COBRANCA").blanks()},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").first(10).upper().zeros()},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 3, lit("320")},
    {143, 5, rule(bic_rules::agenciaCobradora, "CARTEIRA_IMPRESSAO").zeros()},
    {148, 2, rule(bic_rules::especie, "ESPECIE_BOLETO").alpha(2)},
    {150, 1, rule(bradesco_rules::aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, N("DATA_EMISSAO")},
    {157, 2, col("INSTRUCAO_1").numeric(2)},
    {159, 2, col("INSTRUCAO_2").numeric(2)},
    {161, 13, rule(bic_rules::juros, "juros diários").zeros().money()},
    {174, 6, N("DATA_DESCONTO")},
    {180, 13, N("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, N("VALOR_ABATIMENTO").money()},
    {219, 2, N("TIPO_INSCRICAO_CLIENTE")},
    {221, 15, N("CPF_CNPJ_CLIENTE")},
    {236, 40, nome("RAZAO_SOCIAL_CLIENTE", 40)},
    {276, 40, nome("ENDERECO_CLIENTE", 40)},
    {316, 12, nome("BAIRRO_CLIENTE", 12)},
    {328, 8, N("CEP_CLIENTE")},
    {336, 15, nome("CIDADE_CLIENTE", 15)},
    {351, 2, nome("UF_CLIENTE", 2)},
    {353, 1, rule(bic_rules::codigoMulta, "PORCENTAGEM_MULTA").zeros()},
    {354, 6, rule(bic_rules::dataMulta, "DATA_VENCIMENTO").zeros()},
    {360, 13, rule(bic_rules::percentualMulta, "PORCENTAGEM_MULTA_CHAR").zeros()},
    {373, 19, blanks()},
    {392, 2, N("DIAS_PROTESTO")},
    {394, 1, N("MOEDA")},
    {395, 6, sequence()},
});

// The complementary record: the title's identification again, for the
// bank to attach what follows the detail.
constexpr auto kComplementoBic = record<400>({
    {1, 1, lit("2")},
    {2, 2, col("TIPO_INSCRICAO_CLIENTE").numeric(2)},
    {4, 15, N("INSCRICAO_EMPRESA")},
    {19, 10, codigoBic},
    {29, 9, blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 8, col("NOSSO_NUMERO").first(8).upper().zeros()},
    {71, 77, blanks()},
    {148, 2, lit("00")},
    {150, 15, zeros()},
    {165, 230, blanks()},
    {395, 6, sequence()},
});

// Fits only banks that write one record per row, because the row set's numbering advances once per
// row. That is why bic, with two records per title, spells out its own layout.
LayoutDef soCnab400(RecordRef header, RecordRef detail, RecordRef trailer) {
  return {.indexes = {1}, .header = header, .perRow = {{detail}}, .trailer = trailer, .numbering = Numbering::rowSet};
}

}  // namespace

// Uses the base tables unchanged, so an edit meant for HSBC alone must also be checked against the
// writers derived from them.
const WriterDef hsbc = {.bankText = "o Banco HSBC", .layouts = {soCnab400(kHeader, kDetail, kTrailer)}};

// Header and detail are Citibank's own, but the trailer is the base one.
const WriterDef citibank = {.bankText = "o Banco CitiBank",
                            .layouts = {soCnab400(kHeaderCitibank, kDetailCitibank, kTrailer)}};

// The one writer here with its own trailer, filled with zeros.
const WriterDef unibanco = {.bankText = "o Banco Unibanco",
                            .layouts = {soCnab400(kHeaderUnibanco, kDetailUnibanco, kTrailerUnibanco)}};

// The order inside perRow is the order in the file: each title's detail comes first, then its
// record 2, with no condition on either. With the header as 1, title k gets numbers 2k and 2k + 1,
// so three titles end at 7 and the trailer is 8.
const WriterDef bic = {.bankText = "o Banco BIC",
                       .layouts = {{.indexes = {1},
                                    .header = kHeaderBic,
                                    .perRow = {{kDetailBic}, {kComplementoBic}},
                                    .trailer = kTrailer,
                                    .numbering = Numbering::writerCounter}}};

}  // namespace cobranca::writers
