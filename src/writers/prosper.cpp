// Banco Prosper CNAB 400 writer (prosper): a header without the bank's name
// (the company's code at the bank, its name, the date and the bank's use
// code), one detail per row numbered by the row set, and a trailer with the
// line total.
#include "writers/bancos_400.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace {

using columns::Z;
using columns::nome;

// Z fields are left-padded with zeros but never cut, while the name is cut to 30 characters.
// DATA_REMESSA arrives already formatted by the ERP's routine for the title's bank, so no date
// step is applied here.
constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 25, blanks()},
    {27, 12, Z("CODIGO_EMPRESA_BANCO")},
    {39, 8, blanks()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 18, blanks()},
    {95, 6, Z("DATA_REMESSA")},
    {101, 8, blanks()},
    {109, 2, Z("USO_BANCO_COBRANCA")},
    {111, 12, zeros()},
    {123, 272, blanks()},
    {395, 6, sequence()},
});

// SEU_NUMERO fills its 25 positions exactly: account key 12 and title key 3456 give 0000000012
// followed by 000000000003456. Amounts arrive as 13 digits in cents, so 1234.56 is 0000000123456.
// The due date is written at both 121 and 386, so a change to one must be made to the other.
constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, blanks()},
    {4, 14, Z("INSCRICAO_EMPRESA")},
    {18, 12, Z("CODIGO_EMPRESA_BANCO")},
    {30, 8, blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 12, col("NOSSO_NUMERO").first(12).upper().blanks()},
    {75, 8, blanks()},
    {83, 3, lit("000")},
    {86, 21, blanks()},
    {107, 2, Z("CARTEIRA_IMPRESSAO")},
    {109, 2, Z("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").first(10).upper().blanks()},
    {121, 6, Z("DATA_VENCIMENTO")},
    {127, 13, Z("VALOR").money()},
    {140, 8, blanks()},
    {148, 2, lit("01")},
    {150, 1, col("ACEITE_COBRANCA").first(1).upper().blanks()},
    {151, 6, Z("DATA_EMISSAO")},
    {157, 4, lit("0000")},
    {161, 13, Z("VALOR_MORA_DIARIA").money()},
    {174, 6, Z("DATA_DESCONTO")},
    {180, 13, Z("VALOR_DESCONTO").money()},
    {193, 13, blanks()},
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
    {352, 34, blanks()},
    {386, 6, Z("DATA_VENCIMENTO")},
    {392, 2, Z("DIAS_PROTESTO")},
    {394, 1, blanks()},
    {395, 6, sequence()},
});

}  // namespace

// Row-set numbering fits because each row writes a single record: SEQUENCIAL_LINHA is the row's
// index plus 2, leaving 1 for the header. Three rows give 000002 to 000004, and TOTAL_LINHAS is
// 000005. A second record per row would need its own numbering, as these columns count rows.
const WriterDef prosper = {
    .bankText = "o Banco Prosper",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetail}},
                 .trailer = bancos_400::kTrailer,
                 .numbering = Numbering::rowSet}}};

}  // namespace cobranca::writers
