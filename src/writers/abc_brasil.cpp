// Banco ABC Brasil CNAB 400 layout (writers abc_brasil, abc_brasilv2):
// header "246BANCO ABCBRASIL", a detail of type 1 per row whose two
// nosso-número fields depend on the remittance bank and on the title's
// bank, and, in abc_brasilv2, a drawer record 5 after a title with
// guarantor and an invoice record 4 after a title with a linked invoice
// (numbered by the writer counter). abc_brasil is written as its
// differences from abc_brasilv2.
#include "writers/abc_brasil.hpp"

#include "writers/drawer_invoice_records.hpp"
#include "writers/writer_list.hpp"

#include "writers/rule_text.hpp"

namespace cobranca::writers {

namespace abc_rules {
namespace {

using namespace rule_text;


// Cuts by bytes and does not pad; the width is left to the field that uses the result.
std::string firstOf(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}


// Tests the bank of the remittance, while tituloBradesco tests the title's own bank; the two codes
// can differ in one row.
bool viaItau(const Row& row) { return row.integer("CODIGO_BANCO_REMESSA") == 341; }
bool tituloBradesco(const Row& row) { return row.integer("CODIGO_BANCO") == 237; }
// Compared as text after trimming, so "06" does not count as "6".
bool carteiraSeis(const Row& row) { return trimmed(row.text("CARTEIRA_IMPRESSAO")) == "6"; }
bool semCorrespondente(const Row& row) { return trimmed(row.text("NOSSO_NUMERO_BCOCORRESPONDENTE")).empty(); }

// One digit, 13 for the percentage and two closing digits make 16, the width of the fine field at
// 90 in kDetailV2 and of the zeros multa returns without a fine.
std::string multaTexto(const Row& row) {
  return "2" + retZero(firstOf(row.text("PORCENTAGEM_MULTA_4C"), 13), 13) + "01";
}

}  // namespace

// The title's own number appears here only for portfolio 6 outside bank 341; otherwise the empty
// text leaves position 63 to the field's own fill.
std::string nossoNumeroCarteira(const Row& row) {
  if (viaItau(row) || !carteiraSeis(row)) return {};
  return firstOf(row.text("NOSSO_NUMERO"), 11);
}

// Differs from nossoNumeroCarteira outside portfolio 6, where it falls back to the correspondent
// bank's number instead of empty text.
std::string nossoNumeroCarteiraV1(const Row& row) {
  if (viaItau(row)) return {};
  if (carteiraSeis(row)) return firstOf(row.text("NOSSO_NUMERO"), 11);
  return firstOf(row.text("NOSSO_NUMERO_BCOCORRESPONDENTE"), 11);
}

// The order decides: a remittance through 341 takes 8 characters even when the title's bank is
// 237, and the correspondent's number is used only when neither applies. Without one the result is
// 13 blanks, the full field width, not an empty text.
std::string nossoNumeroBanco(const Row& row) {
  if (viaItau(row)) return firstOf(row.text("NOSSO_NUMERO"), 8);
  if (tituloBradesco(row)) return firstOf(row.text("NOSSO_NUMERO"), 13);
  if (semCorrespondente(row)) return std::string(13, ' ');
  return firstOf(row.text("NOSSO_NUMERO_BCOCORRESPONDENTE"), 13);
}

// Has no fallback to the correspondent's number, which in this variant goes into position 63
// through nossoNumeroCarteiraV1.
std::string nossoNumeroBancoV1(const Row& row) {
  if (viaItau(row)) return firstOf(row.text("NOSSO_NUMERO"), 8);
  if (tituloBradesco(row)) return firstOf(row.text("NOSSO_NUMERO"), 13);
  return {};
}

// PORCENTAGEM_MULTA decides whether there is a fine, but the digits come from
// PORCENTAGEM_MULTA_4C, so the two columns must agree.
std::string multa(const Row& row) {
  return row.number("PORCENTAGEM_MULTA") > 0 ? multaTexto(row) : std::string(16, '0');
}

// No fine gives empty text rather than zeros, as kDetailV1 fills this field with blanks.
std::string multaV1(const Row& row) { return row.number("PORCENTAGEM_MULTA") > 0 ? multaTexto(row) : std::string(); }

std::string carteira(const Row& row) { return viaItau(row) ? "A" : row.text("CARTEIRA_IMPRESSAO"); }

// The title's bank is kept when it is 237 or the remittance goes through 341; the rest get 246.
std::string bancoCobrador(const Row& row) {
  return !viaItau(row) && !tituloBradesco(row) ? "246" : row.text("CODIGO_BANCO");
}

std::string moeda(const Row& row) { return viaItau(row) ? "1" : row.text("MOEDA"); }

std::string aceite(const Row& row) { return row.text("ACEITE_COBRANCA") == "S" ? "A" : "N"; }

std::string sacadorAvalista(const Row& row) {
  return row.integer("IMPRIME_SACADOR_AVALISTA") == 1 ? row.text("SACADOR_AVALISTA") : std::string();
}

}  // namespace abc_rules

namespace {

using namespace abc_rules;

constexpr auto& N = columns::Z;  // a number zero-padded
using columns::nome;

// Entries are start (from 1), width and content, and follow on without gaps: 101 + 294 = 395, and
// 6 more positions end at 400.
constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 20, col("IDENTIFICACAO_EMPRESA_COBRANCA").first(20).zeros()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 18, lit("246BANCO ABCBRASIL")},
    {95, 6, N("DATA_REMESSA")},
    {101, 294, blanks()},
    {395, 6, sequence()},
});

// Changing a width here means moving the starts after it (63 + 11 = 74, 74 + 13 = 87) and checking
// kDetailV1, which replaces fields by these positions.
constexpr auto kDetailV2 = record<400>({
    {1, 1, lit("1")},
    {2, 2, N("TIPO_INSCRICAO_EMPRESA")},
    {4, 14, N("INSCRICAO_EMPRESA")},
    {18, 20, col("IDENTIFICACAO_EMPRESA_COBRANCA").first(20).zeros()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 11, rule(nossoNumeroCarteira, "NOSSO_NUMERO").upper().zeros()},
    {74, 13, rule(nossoNumeroBanco, "NOSSO_NUMERO").upper().zeros()},
    {87, 3, blanks()},
    {90, 16, rule(multa, "PORCENTAGEM_MULTA_4C").upper().zeros()},
    {106, 2, blanks()},
    {108, 1, rule(carteira, "CARTEIRA_IMPRESSAO").blanks()},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").first(10).upper().blanks()},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 3, N("CODIGO_BANCO")},
    {143, 5, lit("00000")},
    {148, 2, lit("01")},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, N("DATA_EMISSAO")},
    {157, 2, N("INSTRUCAO_1")},
    {159, 2, N("INSTRUCAO_2")},
    {161, 13, N("VALOR_MORA_DIARIA").money()},
    {174, 6, N("DATA_DESCONTO")},
    {180, 13, N("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, N("VALOR_ABATIMENTO").money()},
    {219, 2, N("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, N("CPF_CNPJ_CLIENTE")},
    {235, 30, nome("RAZAO_SOCIAL_CLIENTE", 30)},
    {265, 10, blanks()},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, N("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 30, rule(sacadorAvalista, "SACADOR_AVALISTA").upper().alpha(30).plain()},
    {382, 10, blanks()},
    {392, 2, N("DIAS_PROTESTO")},
    {394, 1, rule(moeda, "MOEDA").zeros()},
    {395, 6, sequence()},
});

// ABC fills the empty second and third invoice slots' dates and keys with
// zeros where the other banks leave them blank.
constexpr auto kNota = derive(kInvoiceRecord4, {
    {110, 8, zeros()},
    {118, 44, zeros()},
    {190, 8, zeros()},
    {198, 44, zeros()},
});

constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

// The 18-wide field at 90 takes the place of both the 16-wide fine and the 2 blanks at 106, up to
// 108. The other entries keep the start and width they have in kDetailV2.
constexpr auto kDetailV1 = derive(kDetailV2, {
    {63, 11, rule(nossoNumeroCarteiraV1, "NOSSO_NUMERO").upper().zeros()},
    {74, 13, rule(nossoNumeroBancoV1, "NOSSO_NUMERO").upper().zeros()},
    {90, 18, rule(multaV1, "PORCENTAGEM_MULTA_4C").upper().blanks()},
    {140, 3, rule(bancoCobrador, "CODIGO_BANCO").zeros()},
    {157, 2, lit("00")},
    {159, 2, lit("00")},
});

}  // namespace

const WriterDef abc_brasil = {
    .bankText = "o Banco ABC Brasil",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetailV1}},
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}}};

// Differs from abc_brasil in the detail, in the two conditional records and in numbering: here by
// the writer counter, there by the row set.
const WriterDef abc_brasilv2 = {
    .bankText = "o Banco ABC Brasil",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetailV2}, {kDrawerRecord5, withGuarantor}, {kNota, withInvoice}},
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}}};

}  // namespace cobranca::writers
