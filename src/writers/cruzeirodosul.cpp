// Banco Cruzeiro do Sul CNAB 400 layout (writer cruzeirodosul): a header
// with the company's code at the bank and its collection identification,
// one detail of type 1 per title (collected through Bradesco, "237" at
// 83-85) numbered by the row set, and the trailer with the line count.
// Interest, discount and abatement are sent in cents as the row set gives
// them, like every other writer.
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace {

constexpr auto& N = columns::Z;  // a number zero-padded
using columns::nome;

std::string aceite(const Row& row) { return row.text("ACEITE_COBRANCA") == "S" ? "A" : "N"; }

std::string sacador(const Row& row) {
  return row.integer("IMPRIME_SACADOR_AVALISTA") == 1 ? row.text("SACADOR_AVALISTA") : std::string();
}

constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 25, blanks()},
    {27, 12, N("CODIGO_EMPRESA_BANCO")},
    {39, 8, blanks()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 18, blanks()},
    {95, 6, N("DATA_REMESSA")},
    {101, 8, blanks()},
    {109, 12, col("IDENTIFICACAO_EMPRESA_COBRANCA").first(12).zeros()},
    {121, 274, blanks()},
    {395, 6, sequence()},
});

constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, blanks()},
    {4, 14, col("INSCRICAO_EMPRESA").blanks()},
    {18, 12, N("CODIGO_EMPRESA_BANCO")},
    {30, 8, blanks()},
    {38, 25, col("SEU_NUMERO").upper().alpha(25)},
    {63, 12, N("NOSSO_NUMERO")},
    {75, 8, blanks()},
    {83, 3, lit("237")},
    {86, 21, blanks()},
    {107, 2, col("CARTEIRA_IMPRESSAO").first(2).zeros()},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("SEQUENCIAL_TITULO_RECEBER").first(10).blanks()},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, col("VALOR").numeric(13).money()},
    {140, 8, blanks()},
    {148, 2, col("ESPECIE_BOLETO").first(2).zeros()},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, N("DATA_EMISSAO")},
    {157, 2, col("INSTRUCAO_1").first(2).zeros()},
    {159, 2, col("INSTRUCAO_2").first(2).zeros()},
    {161, 13, N("VALOR_MORA_DIARIA").money()},
    {174, 6, N("DATA_DESCONTO")},
    {180, 13, N("VALOR_DESCONTO").money()},
    {193, 13, blanks()},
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
    {352, 30, rule(sacador, "SACADOR_AVALISTA").first(30).upper().blanks().plain()},
    {382, 4, blanks()},
    {386, 6, N("DATA_VENCIMENTO")},
    {392, 2, N("DIAS_PROTESTO")},
    {394, 1, blanks()},
    {395, 6, sequence()},
});

constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

}  // namespace

const WriterDef cruzeirodosul = {
    .bankText = "o Banco Cruzeiro do Sul",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetail}},
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}}};

}  // namespace cobranca::writers
