// Banco Votorantim (655) CNAB 400 writer (votorantim): the bank's name runs
// to position 99, so the header's date is at 100-105, and "CL001" precedes
// the record number. The detail packs the title fields from position 63 on
// and asks for protest ("81") when the title has protest days.
#include "writers/bancos_400.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace votorantim_rules {
// Zero and negative days count as no protest and give "05"; from 1 day on the code is "81". The
// number of days travels separately, at 375-376 of the detail.
std::string instrucaoProtesto(const Row& row) { return row.integer("DIAS_PROTESTO") < 1 ? "05" : "81"; }
}  // namespace votorantim_rules

namespace {

using votorantim_rules::instrucaoProtesto;

using columns::Z;
using columns::nome;

// Bank code and name share one literal of 23 characters, so 77 plus 23 puts the date at 100. The
// blanks from 106 stop at 389 to leave five positions for the literal ahead of the record number.
constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 20, blanks()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 23, lit("655BANCO VOTORANTIM S/A")},
    {100, 6, Z("DATA_REMESSA")},
    {106, 284, blanks()},
    {390, 5, lit("CL001")},
    {395, 6, sequence()},
});

// The due date is sent twice, at 88-93 and at 369-374, both from the same column, so a change to
// one normally concerns the other. Positions 124-127 pair a fixed "05" with the protest rule: a
// title with 5 protest days carries "0581" there, one without carries "0505". The title number
// keeps its first 10 characters.
constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, Z("TIPO_INSCRICAO_EMPRESA")},
    {4, 14, col("INSCRICAO_EMPRESA").blanks()},
    {18, 12, blanks()},
    {30, 8, col("CODIGO_EMPRESA_BANCO").blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 10, col("NOSSO_NUMERO").first(10).upper().zeros()},
    {73, 3, Z("CARTEIRA_IMPRESSAO")},
    {76, 2, Z("CODIGO_INSTRUCAO_COBRANCA")},
    {78, 10, col("NUMERO_TITULO").first(10).blanks()},
    {88, 6, Z("DATA_VENCIMENTO")},
    {94, 13, Z("VALOR").money()},
    {107, 3, lit("655")},
    {110, 5, lit("00001")},
    {115, 2, lit("01")},
    {117, 1, col("ACEITE_COBRANCA").first(1).upper().blanks()},
    {118, 6, Z("DATA_EMISSAO")},
    {124, 2, lit("05")},
    {126, 2, rule(instrucaoProtesto, "DIAS_PROTESTO").zeros()},
    {128, 10, blanks()},
    {138, 13, Z("VALOR_MORA_DIARIA").money()},
    {151, 6, Z("DATA_DESCONTO")},
    {157, 13, Z("VALOR_DESCONTO").money()},
    {170, 13, zeros()},
    {183, 13, Z("VALOR_ABATIMENTO").money()},
    {196, 2, Z("TIPO_INSCRICAO_CLIENTE")},
    {198, 14, Z("CPF_CNPJ_CLIENTE")},
    {212, 40, nome("RAZAO_SOCIAL_CLIENTE", 40)},
    {252, 40, nome("ENDERECO_CLIENTE", 40)},
    {292, 12, nome("BAIRRO_CLIENTE", 12)},
    {304, 8, Z("CEP_CLIENTE")},
    {312, 15, nome("CIDADE_CLIENTE", 15)},
    {327, 2, nome("UF_CLIENTE", 2)},
    {329, 40, blanks()},
    {369, 6, Z("DATA_VENCIMENTO")},
    {375, 2, Z("DIAS_PROTESTO")},
    {377, 1, Z("MOEDA")},
    {378, 17, blanks()},
    {395, 6, sequence()},
});

}  // namespace

// With no layoutRefusals, each choice other than 1 ends in the general refusal built from
// bankText, which names CNAB240 when the choice is 0. The detail's record number is read from the
// row, which holds because each row yields a single record.
const WriterDef votorantim = {
    .bankText = "o Banco Votorantim",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetail}},
                 .trailer = bancos_400::kTrailer,
                 .numbering = Numbering::rowSet}}};

}  // namespace cobranca::writers
