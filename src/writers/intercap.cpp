// Banco INTERCAP (630) and Banco Indusval (653) CNAB 400 writers intercap
// and indusval. Both build their fields as FormataCampo does: numbers
// trimmed with zeros in front (an over-long one refused naming the title),
// texts trimmed with blanks after and cut to the field. Indusval's header
// is Intercap's up to position 26; its detail is a layout of its own.
#include "writers/bancos_400.hpp"
#include "writers/bradesco_family.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace indusval_rules {
// Only an amount above zero gives "07"; zero and negative amounts give "00". It reads the same
// column that fills the abatement amount at 206-218, so code and amount agree.
std::string instrucaoAbatimento(const Row& row) { return row.number("VALOR_ABATIMENTO") > 0 ? "07" : "00"; }
}  // namespace indusval_rules

namespace {

using bradesco_rules::aceite;
using bradesco_rules::especie;
using bradesco_rules::sacadorAvalista;
using indusval_rules::instrucaoAbatimento;

// FormataCampo "N" and "A".
constexpr Source N(std::string_view column) { return col(column).trimmed().zeros(); }
// The width is passed by hand and should equal the width of the entry it fills, since this is
// where the text is cut. With 10, a text of 12 characters silently loses its last two, whereas an
// over-long number through N is refused.
constexpr Source A(std::string_view column, int n) { return col(column).alpha(n); }
using columns::Z;
using columns::nome;

// The company code is sent here as a number but in the detail as text, from the same column:
// "12345" becomes fifteen zeros and 12345 at 27-46, and 12345 followed by fifteen blanks at 18-37
// of the detail. Indusval's header derives from this table, so edits to entries it does not
// replace affect both banks.
constexpr auto kHeaderIntercap = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 20, N("CODIGO_EMPRESA_BANCO")},
    {47, 30, col("NOME_EMPRESA").upper().alpha(30).plain()},
    {77, 3, lit("630")},
    {80, 15, lit("INTERCAP       ")},
    {95, 6, N("DATA_REMESSA")},
    {101, 294, blanks()},
    {395, 6, sequence()},
});

// No nosso número is sent: 63-70 are fixed zeros, and 38-62, where Indusval's detail puts
// SEU_NUMERO, stay blank. The title's own reference travels only at 111-120, cut to ten
// characters, so two references that differ only after the tenth look the same in the file.
constexpr auto kDetailIntercap = record<400>({
    {1, 1, lit("1")},
    {2, 2, N("TIPO_INSCRICAO_EMPRESA")},
    {4, 14, N("INSCRICAO_EMPRESA")},
    {18, 20, A("CODIGO_EMPRESA_BANCO", 20)},
    {38, 25, blanks()},
    {63, 8, lit("00000000")},
    {71, 37, blanks()},
    {108, 1, lit("1")},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, A("SEU_NUMERO", 10).upper()},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 3, lit("630")},
    {143, 5, lit("00000")},
    {148, 2, rule(especie, "ESPECIE_BOLETO").blanks()},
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
    {235, 30, col("RAZAO_SOCIAL_CLIENTE").upper().alpha(30).plain()},
    {265, 10, blanks()},
    {275, 40, col("ENDERECO_CLIENTE").upper().alpha(40).plain()},
    {315, 12, col("BAIRRO_CLIENTE").upper().alpha(12).plain()},
    {327, 8, N("CEP_CLIENTE")},
    {335, 15, col("CIDADE_CLIENTE").upper().alpha(15).plain()},
    {350, 2, col("UF_CLIENTE").upper().alpha(2).plain()},
    {352, 30, rule(sacadorAvalista, "SACADOR_AVALISTA").upper().alpha(30).plain()},
    {382, 10, blanks()},
    {392, 2, N("DIAS_PROTESTO")},
    {394, 1, lit("0")},
    {395, 6, sequence().trimmed()},
});

// Both trailers: the line total through FormataCampo "N".
constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence().trimmed()},
});

// The literal at 77 covers two of Intercap's entries at once, the bank code and the name: 3 + 15 =
// 18 characters. The blanks are shortened to make room for the batch number: 101 + 289 = 390, and
// five digits more reach the inherited sequence number at 395. Batch 42 is written "00042".
constexpr auto kHeaderIndusval = derive(kHeaderIntercap, {
    {27, 20, A("IDENTIFICACAO_EMPRESA_COBRANCA", 20)},
    {77, 18, lit("653BANCO INDUSVAL ")},
    {101, 289, blanks()},
    {390, 5, N("NUMERO_REMESSA")},
});

// Written out in full and not derived, so changes to Intercap's detail do not reach it. SEU_NUMERO
// goes to 38-62, the nosso número to 71-82 and NUMERO_TITULO to 111-120. The client's name and the
// guarantor take 40 positions each, using up the ten blanks that follow them in Intercap's table.
// No discount is sent: 174-179 and the 26 positions from 180 are zeros whatever the row holds.
constexpr auto kDetailIndusval = record<400>({
    {1, 1, lit("1")},
    {2, 2, Z("TIPO_INSCRICAO_EMPRESA")},
    {4, 14, Z("INSCRICAO_EMPRESA")},
    {18, 20, A("IDENTIFICACAO_EMPRESA_COBRANCA", 20)},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 8, blanks()},
    {71, 12, col("NOSSO_NUMERO").first(12).upper().zeros()},
    {83, 10, blanks()},
    {93, 1, lit("2")},
    {94, 14, blanks()},
    {108, 1, lit("5")},
    {109, 2, lit("01")},
    {111, 10, col("NUMERO_TITULO").first(10).upper().blanks()},
    {121, 6, Z("DATA_VENCIMENTO")},
    {127, 13, Z("VALOR").money()},
    {140, 3, lit("037")},
    {143, 5, lit("00000")},
    {148, 2, lit("01")},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, Z("DATA_EMISSAO")},
    {157, 2, rule(instrucaoAbatimento, "VALOR_ABATIMENTO").zeros()},
    {159, 2, lit("00")},
    {161, 13, Z("PORCENTAGEM_MORA_DIARIA").money()},
    {174, 6, zeros()},
    {180, 26, zeros()},
    {206, 13, Z("VALOR_ABATIMENTO").money()},
    {219, 2, Z("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, Z("CPF_CNPJ_CLIENTE")},
    {235, 40, nome("RAZAO_SOCIAL_CLIENTE", 40)},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, Z("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 40, rule(sacadorAvalista, "SACADOR_AVALISTA").upper().alpha(40).plain()},
    {392, 2, Z("DIAS_PROTESTO")},
    {394, 1, lit("1")},
    {395, 6, sequence().trimmed()},
});

}  // namespace

// Each row gives exactly one detail, so numbering by the row set fits. A second record per row
// would break that match; the industrial_brasil writers, which can write three for one row, count
// in the writer instead.
const WriterDef intercap = {
    .bankText = "o Banco INTERCAP",
    .layouts = {{.indexes = {1},
                 .header = kHeaderIntercap,
                 .perRow = {{kDetailIntercap}},
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}}};

// Shares only the trailer table directly with intercap, so a change to kTrailer affects both
// files. It too relies on one detail for each row.
const WriterDef indusval = {
    .bankText = "o Banco Indusval",
    .layouts = {{.indexes = {1},
                 .header = kHeaderIndusval,
                 .perRow = {{kDetailIndusval}},
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}}};

}  // namespace cobranca::writers
