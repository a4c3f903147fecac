// Banco Rendimento CNAB 400 layouts (writers rendimento, rendimento_v2):
// header "633BCO RENDIMENTO", a detail of type 1 per row with every field
// trimmed, padded and cut to its width. rendimento writes one detail a row
// numbered by the row set; rendimento_v2 adds the fine slot at 90-105, the
// Bradesco nosso número of titles of bank 237, the drawer record 5 and the
// invoice record 4, numbered by the writer counter.
#include "writers/rendimento.hpp"

#include "writers/bradesco_family.hpp"
#include "writers/drawer_invoice_records.hpp"
#include "writers/pine_family.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace rendimento_rules {

// kDetailV2 does not override position 394, so a change here alters the records of both writers.
std::string moeda(const Row& row) { return row.integer("MOEDA") == 9 ? "1" : "2"; }

std::string nossoNumero(const Row& row) {
  // The choice rests on the same CODIGO_BANCO that kDetailV2 writes at 140-142, so the number and
  // the bank in a record agree. kDetail reads NOSSO_NUMERO directly, whatever the bank.
  return row.integer("CODIGO_BANCO") == 237 ? row.text("NOSSO_NUMERO_BRADESCO") : row.text("NOSSO_NUMERO");
}

// The text is extended, not calculated: "0200" becomes "020000", which kDetailV2 then fits to 13
// positions.
std::string multaPercentual(const Row& row) { return row.text("PORCENTAGEM_MULTA_CHAR") + "00"; }

}  // namespace rendimento_rules

namespace {

using namespace rendimento_rules;

// In these helpers n repeats the width given in the layout entry, so a change to a field's width
// has to be made in both places.
constexpr Source N(std::string_view column, int n) { return col(column).numeric(n); }
constexpr Source A(std::string_view column, int n) { return col(column).alpha(n); }
constexpr Source nome(std::string_view column, int n) { return col(column).upper().alpha(n).plain(); }

// Entries are {start, width, source}, and each start is the previous start plus its width: 27 + 20
// = 47, 47 + 30 = 77. The blanks inside the literals count, as they fill the 15 and 18 positions.
constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 20, A("IDENTIFICACAO_EMPRESA_COBRANCA", 20)},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 18, lit("633BCO RENDIMENTO ")},
    {95, 6, N("DATA_REMESSA", 6)},
    {101, 294, blanks()},
    {395, 6, sequence()},
});

// The fields run without a gap from 1 to 400, so widening one means moving or shrinking its
// neighbours. This record is also the base of kDetailV2, which takes over whatever it does not
// override.
constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, N("TIPO_INSCRICAO_EMPRESA", 2)},
    {4, 14, N("INSCRICAO_EMPRESA", 14)},
    {18, 20, A("IDENTIFICACAO_EMPRESA_COBRANCA", 20)},
    {38, 25, col("SEU_NUMERO").upper().alpha(25)},
    {63, 8, blanks()},
    {71, 13, col("NOSSO_NUMERO").upper().numeric(13)},
    {84, 24, blanks()},
    {108, 1, lit("4")},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA", 2)},
    {111, 10, col("NUMERO_TITULO").upper().alpha(10)},
    {121, 6, N("DATA_VENCIMENTO", 6)},
    {127, 13, N("VALOR", 13).money()},
    {140, 3, lit("237")},
    {143, 5, lit("00000")},
    {148, 2, rule(bradesco_rules::especie, "ESPECIE_BOLETO").blanks()},
    {150, 1, rule(bradesco_rules::aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, N("DATA_EMISSAO", 6)},
    {157, 2, N("INSTRUCAO_1", 2)},
    {159, 2, N("INSTRUCAO_2", 2)},
    {161, 13, N("VALOR_MORA_DIARIA", 13).money()},
    {174, 6, N("DATA_DESCONTO", 6)},
    {180, 13, N("VALOR_DESCONTO", 13).money()},
    {193, 13, zeros()},
    {206, 13, N("VALOR_ABATIMENTO", 13).money()},
    {219, 2, N("TIPO_INSCRICAO_CLIENTE", 2)},
    {221, 14, N("CPF_CNPJ_CLIENTE", 14)},
    {235, 30, nome("RAZAO_SOCIAL_CLIENTE", 30)},
    {265, 10, blanks()},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, N("CEP_CLIENTE", 8)},
    {335, 15, A("CIDADE_CLIENTE", 15)},
    {350, 2, A("UF_CLIENTE", 2)},
    {352, 30, rule(pine_rules::sacadorAvalista, "SACADOR_AVALISTA").upper().alpha(30).plain()},
    {382, 10, blanks()},
    {392, 2, N("DIAS_PROTESTO", 2)},
    {394, 1, rule(moeda, "MOEDA").blanks()},
    {395, 6, sequence()},
});

// Positions 63-107 are divided anew: the base has fields of 8, 13 and 24, here they are 11, 13, 3,
// 1, 13, 2 and 2. Both add up to 45, so the fields from 108 on keep their places; a change to one
// of these widths must keep that sum.
constexpr auto kDetailV2 = derive(kDetail, {
    {2, 2, N("TIPO_INSCRICAO_SACADOR2", 2)},
    {4, 14, N("INSCRICAO_EMPRESA_SACADOR", 14)},
    {63, 11, zeros()},
    {74, 13, rule(nossoNumero, "NOSSO_NUMERO").upper().numeric(13)},
    {87, 3, blanks()},
    {90, 1, rule(pine_rules::multaIndicador, "PORCENTAGEM_MULTA").zeros()},
    {91, 13, rule(multaPercentual, "PORCENTAGEM_MULTA_CHAR").upper().numeric(13)},
    {104, 2, rule(pine_rules::multaCodigo, "PORCENTAGEM_MULTA").zeros()},
    {106, 2, blanks()},
    {108, 1, N("CARTEIRA_IMPRESSAO", 1)},
    {140, 3, N("CODIGO_BANCO", 3)},
});

}  // namespace

// The row set's numbers can serve as record sequence here because a row gives exactly one record.
const WriterDef rendimento = {
    .bankText = "o Banco Rendimento",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetail}},
                 .trailer = kTrailerPine,
                 .numbering = Numbering::rowSet}}};

// A row gives its detail, then record 5 if withGuarantor holds, then record 4 if withInvoice
// holds. With up to three records from one row, the row's own number would repeat, so the writer
// counts the records itself.
const WriterDef rendimento_v2 = {
    .bankText = "o Banco Rendimento",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetailV2}, {kDrawerRecord5, withGuarantor}, {kInvoiceRecord4, withInvoice}},
                 .trailer = kTrailerPine,
                 .numbering = Numbering::writerCounter}}};

}  // namespace cobranca::writers
