// Banco Industrial do Brasil CNAB 400 layouts (writers industrial_brasil,
// industrial_brasilv2, industrial_brasilv3): header "604" "BCO INDUSTRIAL",
// a detail of type 1 per row, the drawer record 5 after a title with
// guarantor and, in the revisions, the invoice record 4 after a title with
// a linked invoice; records numbered by the writer counter. The revisions'
// detail is the fine-slot detail (writers/pine_family.hpp) with the
// company, the nosso número and the title number of their own.
#include "writers/industrial_brasil.hpp"

#include "writers/drawer_invoice_records.hpp"
#include "writers/pine_family.hpp"
#include "writers/rule_text.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace industrial_rules {
namespace {

// Trims before comparing, so a padded "E " still counts as the company's registration. The
// comparison is case-sensitive, and a blank or any other value means the agency's. The name, type
// and number rules below all branch on this one test, which keeps them on the same party.
bool registroEmpresa(const Row& row) { return rule_text::trimmed(row.text("TIPO_CNPJ_REMESSA")) == "E"; }

}  // namespace

// Returned uncut; the header entry at 47 cuts it to 30 and pads it with blanks.
std::string nomeCabecalho(const Row& row) {
  return registroEmpresa(row) ? row.text("NOME_EMPRESA") : row.text("NOME_BANCO");
}

// The agency's type passes through unchanged, while the company's is translated by exact text
// after trimming: " 02" gives "04", but "2" or an empty value gives "03".
std::string tipoInscricaoV2(const Row& row) {
  if (!registroEmpresa(row)) return row.text("TIPO_INSCRICAO_AGENCIA");
  return rule_text::trimmed(row.text("TIPO_INSCRICAO_EMPRESA")) == "02" ? "04" : "03";
}

// Nothing is translated here, so a company type "02" goes out as "02" where v2 writes "04".
std::string tipoInscricaoV3(const Row& row) {
  return registroEmpresa(row) ? row.text("TIPO_INSCRICAO_EMPRESA") : row.text("TIPO_INSCRICAO_AGENCIA");
}

// Must branch exactly as the type rules do, because positions 2-3 say what kind of number stands
// in 4-17.
std::string inscricao(const Row& row) {
  return registroEmpresa(row) ? row.text("INSCRICAO_EMPRESA") : row.text("INSCRICAO_AGENCIA");
}

// Independent of nossoNumeroBradesco: a title of bank 237 in a carteira starting with "6" carries
// its number in both slots.
std::string nossoNumeroCarteira(const Row& row) {
  return pine_rules::carteiraInicial(row) == '6' ? row.text("NOSSO_NUMERO") : std::string();
}

// The 13 spaces matter: the slot pads with zeros, so an empty string would come out as zeros
// instead of blanks.
std::string nossoNumeroBradesco(const Row& row) {
  return row.integer("CODIGO_BANCO") == 237 ? row.text("NOSSO_NUMERO") : std::string(13, ' ');
}

// Narrows withGuarantor, which the first writer uses alone. A title in carteira "4" therefore gets
// no record 5 in the revisions even when it has a guarantor.
bool comSacadorForaCarteira4(const Emission& e) {
  return withGuarantor(e) && pine_rules::carteiraInicial(e.row) != '4';
}

}  // namespace industrial_rules

namespace {

using namespace industrial_rules;
using namespace pine_fields;

// Each entry gives a start position counted from 1, a width and a source. Entries must meet
// without gaps: 101 + 294 = 395, and the six digits of the sequence number end at 400.
constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 14, col("CODIGO_EMPRESA_BANCO").first(14).zeros()},
    {41, 6, blanks()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 3, lit("604")},
    {80, 15, lit("BCO INDUSTRIAL ")},
    {95, 6, Z("DATA_REMESSA")},
    {101, 294, blanks()},
    {395, 6, sequence()},
});

// Only the name slot differs, so any other change to kHeader reaches the revisions too.
constexpr auto kHeaderRevisao = derive(kHeader, {
    {47, 30, rule(nomeCabecalho, "NOME_BANCO").first(30).upper().blanks().plain()},
});

// Used by the first writer only. The nosso número has a single slot of eight, 63-70, and blanks
// run from there to the carteira at 108, whose value is trimmed first so that a leading space
// cannot become the one character sent.
constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, col("TIPO_INSCRICAO_SACADOR").first(2).zeros()},
    {4, 14, col("INSCRICAO_EMPRESA").first(14).zeros()},
    {18, 14, col("CODIGO_EMPRESA_BANCO").first(14).zeros()},
    {32, 6, blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 8, col("NOSSO_NUMERO").first(8).upper().zeros()},
    {71, 37, blanks()},
    {108, 1, col("CARTEIRA_IMPRESSAO").trimmed().first(1).blanks()},
    {109, 2, col("CODIGO_INSTRUCAO_COBRANCA").first(2).zeros()},
    {111, 10, Z("NUMERO_TITULO")},
    {121, 6, Z("DATA_VENCIMENTO")},
    {127, 13, Z("VALOR").money()},
    {140, 3, lit("604")},
    {143, 4, lit("0000")},
    {147, 1, lit("0")},
    {148, 2, lit("01")},
    {150, 1, rule(pine_rules::aceiteInicial, "ACEITE_COBRANCA").blanks()},
    {151, 6, Z("DATA_EMISSAO")},
    {157, 2, Z("INSTRUCAO_1")},
    {159, 2, Z("INSTRUCAO_2")},
    {161, 13, Z("VALOR_MORA_DIARIA").money()},
    {174, 6, Z("DATA_DESCONTO")},
    {180, 13, Z("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, Z("VALOR_ABATIMENTO").money()},
    {219, 2, Z("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, Z("CPF_CNPJ_CLIENTE")},
    {235, 30, nome("RAZAO_SOCIAL_CLIENTE", 30)},
    {265, 10, blanks()},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, Z("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 30, rule(pine_rules::sacadorAvalista, "SACADOR_AVALISTA").first(30).upper().blanks().plain()},
    {382, 10, blanks()},
    {392, 2, Z("DIAS_PROTESTO")},
    {394, 1, lit("0")},
    {395, 6, sequence()},
});

// Positions not listed come from kDetailPine, so a change there alters both revisions. The nosso
// número slots run 63-73 and 74-86, then blanks to 89; 90-107 are inherited.
constexpr auto kDetailV2 = derive(kDetailPine, {
    {2, 2, rule(tipoInscricaoV2, "TIPO_INSCRICAO_EMPRESA").first(2).zeros()},
    {4, 14, rule(inscricao, "INSCRICAO_EMPRESA").first(14).zeros()},
    {18, 14, col("CODIGO_EMPRESA_BANCO").first(14).zeros()},
    {32, 6, blanks()},
    {63, 11, rule(nossoNumeroCarteira, "NOSSO_NUMERO").first(11).upper().zeros()},
    {74, 13, rule(nossoNumeroBradesco, "NOSSO_NUMERO").first(13).upper().zeros()},
    {87, 3, blanks()},
    {108, 1, col("CARTEIRA_IMPRESSAO").blanks()},
});

// Built on the v2 table, so edits to kDetailV2 carry over. Only the inscription type and the title
// number, here padded with blanks, are replaced.
constexpr auto kDetailV3 = derive(kDetailV2, {
    {2, 2, rule(tipoInscricaoV3, "TIPO_INSCRICAO_EMPRESA").first(2).zeros()},
    {111, 10, col("NUMERO_TITULO").blanks()},
});

// The three writers share everything but the header and the per-row records. Since one row can
// give several records, numbers come from the writer's counter and not from the row's position.
WriterDef industrial(RecordRef header, std::vector<PerRow> perRow) {
  return {.bankText = "o Banco Industrial do Brasil",
          .layouts = {{.indexes = {1},
                       .header = header,
                       .perRow = std::move(perRow),
                       .trailer = kTrailerPine,
                       .numbering = Numbering::writerCounter}}};
}

}  // namespace

const WriterDef industrial_brasil = industrial(kHeader, {{kDetail}, {kDrawerRecord5, withGuarantor}});

// List order is file order. A row with guarantor and invoice in carteira "6" whose detail is
// number 2 gets record 5 as number 3 and record 4 as number 4; in carteira "4" the invoice follows
// directly as number 3.
const WriterDef industrial_brasilv2 = industrial(
    kHeaderRevisao, {{kDetailV2}, {kDrawerRecord5, comSacadorForaCarteira4}, {kInvoiceRecord4, withInvoice}});

// The conditions repeat those of v2, so a change meant for both revisions has to be made in both
// lists.
const WriterDef industrial_brasilv3 = industrial(
    kHeaderRevisao, {{kDetailV3}, {kDrawerRecord5, comSacadorForaCarteira4}, {kInvoiceRecord4, withInvoice}});

}  // namespace cobranca::writers
