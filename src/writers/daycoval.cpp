// Banco Daycoval CNAB 400 layout (writers daycoval, daycovalv1, daycovalv2,
// daycoval_102018): header "707DAYCOVAL SA", a detail of type 1 per row
// whose nosso-número block depends on the title's bank, and an invoice
// record 4 with the NF-e access key after a title with a linked invoice,
// numbered by the writer counter. daycoval_102018 is the base; the older
// revisions are written as their differences from it.
#include "writers/daycoval.hpp"

#include "writers/drawer_invoice_records.hpp"
#include "writers/rule_text.hpp"
#include "writers/safra.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace daycoval_rules {
namespace {

using namespace rule_text;

bool tituloDaycoval(const Row& row) { return trimmed(row.text("CODIGO_BANCO")) == "707"; }

std::string nossoNumeroCorrespondente(const Row& row) {
  return trimmed(row.text("CODIGO_BANCO")) == "237" ? row.text("NOSSO_NUMERO_BRADESCO") : row.text("NOSSO_NUMERO");
}

// A new title of a correspondent bank. The instruction is compared as
// text: an instruction held as "01" is not sent as a registration.
bool registroCorrespondente(const Row& row) {
  return !tituloDaycoval(row) && row.text("CODIGO_INSTRUCAO_COBRANCA") == "1";
}

bool carteiraCorrespondente(const Row& row) { return trimmed(row.text("CARTEIRA_REMESSA")) == "4"; }

// Blanks of the whole field: a zero-padded field would otherwise fill them with zeros.
const std::string kSemNossoNumero(13, ' ');

}  // namespace

std::string nossoNumero(const Row& row) {
  return tituloDaycoval(row) ? row.text("NOSSO_NUMERO") : row.text("NOSSO_NUMERO_BCOCORRESPONDENTE");
}

std::string correspondente(const Row& row) {
  return registroCorrespondente(row) ? nossoNumeroCorrespondente(row) : kSemNossoNumero;
}

std::string usoBanco(const Row& row) {
  return registroCorrespondente(row) ? row.text("USO_BANCO_COBRANCA") : std::string();
}

std::string correspondenteCarteira(const Row& row) {
  return carteiraCorrespondente(row) ? nossoNumeroCorrespondente(row) : kSemNossoNumero;
}

std::string usoBancoCarteira(const Row& row) {
  return carteiraCorrespondente(row) ? row.text("USO_BANCO_COBRANCA") : std::string();
}

std::string abatimento(const Row& row) {
  return numeric(row.text("CODIGO_INSTRUCAO_COBRANCA"), 2) == "04" ? row.text("VALOR_ABATIMENTO") : std::string();
}

std::string sacadorAvalista(const Row& row) {
  return row.integer("IMPRIME_SACADOR_AVALISTA") == 1 ? row.text("SACADOR_AVALISTA") : std::string();
}

}  // namespace daycoval_rules

namespace {

using namespace daycoval_rules;

constexpr auto& N = columns::Z;  // a number zero-padded
using columns::nome;

constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 20, col("IDENTIFICACAO_EMPRESA_COBRANCA").blanks()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 18, lit("707DAYCOVAL SA    ")},
    {95, 6, N("DATA_REMESSA")},
    {101, 294, blanks()},
    {395, 6, sequence()},
});

constexpr auto kDetail102018 = record<400>({
    {1, 1, lit("1")},
    {2, 2, N("TIPO_INSCRICAO_SACADOR2")},
    {4, 14, col("INSCRICAO_EMPRESA_SACADOR").blanks()},
    {18, 20, col("IDENTIFICACAO_EMPRESA_COBRANCA").blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 8, rule(nossoNumero, "NOSSO_NUMERO").first(8).upper().zeros()},
    {71, 13, rule(correspondente, "NOSSO_NUMERO_BCOCORRESPONDENTE").first(13).upper().zeros()},
    {84, 24, rule(usoBanco, "USO_BANCO_COBRANCA").first(24).upper().blanks()},
    {108, 1, col("CARTEIRA_REMESSA").first(1).upper().blanks()},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").first(10).upper().blanks()},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 3, lit("707")},
    {143, 5, lit("00000")},
    {148, 2, lit("01")},
    {150, 1, col("ACEITE_COBRANCA").first(1).upper().blanks()},
    {151, 6, N("DATA_EMISSAO")},
    {157, 4, lit("0000")},
    {161, 13, zeros()},
    {174, 6, N("DATA_DESCONTO")},
    {180, 13, N("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, rule(abatimento, "VALOR_ABATIMENTO").zeros().money()},
    {219, 2, N("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, N("CPF_CNPJ_CLIENTE")},
    {235, 30, nome("RAZAO_SOCIAL_CLIENTE", 30)},
    {265, 10, blanks()},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, N("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 30, nome("SACADOR_AVALISTA_PREENCHIDO", 30)},
    {382, 10, blanks()},
    {392, 2, N("DIAS_PROTESTO")},
    {394, 1, N("MOEDA")},
    {395, 6, sequence()},
});

// daycovalv2: the discount field carries discount and abatement together,
// dated by the due date when the title has no discount date.
constexpr auto kDetailV2 = derive(kDetail102018, {
    {174, 6, rule(safra_rules::dataDescontoV1, "DATA_DESCONTO").zeros()},
    {180, 13, rule(safra_rules::descontoV1, "VALOR_DESCONTO").zeros().money()},
});

// daycoval: the company as beneficiary, no nosso número of Daycoval's own,
// the correspondent block by carteira, daily interest and abatement in
// their fields, and the guarantor's name only when the account sends one.
constexpr auto kDetail = derive(kDetail102018, {
    {2, 2, N("TIPO_INSCRICAO_SACADOR")},
    {4, 14, col("INSCRICAO_EMPRESA").blanks()},
    {63, 8, lit("00000000")},
    {71, 13, rule(correspondenteCarteira, "NOSSO_NUMERO_BCOCORRESPONDENTE").first(13).upper().zeros()},
    {84, 24, rule(usoBancoCarteira, "USO_BANCO_COBRANCA").first(24).upper().blanks()},
    {161, 13, N("VALOR_MORA_DIARIA").money()},
    {206, 13, N("VALOR_ABATIMENTO").money()},
    {352, 30, rule(sacadorAvalista, "SACADOR_AVALISTA").first(30).upper().blanks().plain()},
});

// daycovalv1: as daycoval, without daily interest, with the abatement
// added to the discount.
constexpr auto kDetailV1 = derive(kDetail, {
    {161, 13, zeros()},
    {180, 13, rule(safra_rules::descontoV1, "VALOR_DESCONTO").zeros().money()},
    {206, 13, zeros()},
});

constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

constexpr std::string_view kBanco = "o Banco Daycoval";

LayoutDef layout(RecordRef detail) {
  return {.indexes = {1},
          .header = kHeader,
          .perRow = {{detail}, {kInvoiceRecord, withInvoice}},
          .trailer = kTrailer,
          .numbering = Numbering::writerCounter};
}

}  // namespace

const WriterDef daycoval = {.bankText = kBanco, .layouts = {layout(kDetail)}};
const WriterDef daycovalv1 = {.bankText = kBanco, .layouts = {layout(kDetailV1)}};
const WriterDef daycovalv2 = {.bankText = kBanco, .layouts = {layout(kDetailV2)}};
const WriterDef daycoval_102018 = {.bankText = kBanco, .layouts = {layout(kDetail102018)}};

}  // namespace cobranca::writers
