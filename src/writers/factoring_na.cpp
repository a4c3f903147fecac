// Factoring NA CNAB 400 writer (factoring_na): the factoring company's own
// layout ("FATURIZACAO", "NAFM", version "V.1.5"), one detail per row with
// the debtor's registration first and the guarantor's at 352-385. A
// discounted-collection title sends discount and abatement together as the
// discount, as the Bradesco layout does.
#include "writers/bancos_400.hpp"
#include "writers/bradesco_family.hpp"
#include "writers/rule_text.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace factoring_na_rules {
namespace {
// Both guarantor rules below ask this one flag, so the registration type at 370-371 and the number
// at 372-385 are either both taken from the row or both zeros.
bool enviaAvalista(const Row& row) { return row.integer("IMPRIME_SACADOR_AVALISTA") == 1; }
}  // namespace

// The field at 63-79 is filled with blanks, so the zeros for a missing number have to come from
// here: empty, "." and "0" all give twelve zeros, and the other five positions stay blank.
std::string nossoNumero(const Row& row) {
  const std::string n = rule_text::trimmed(row.text("NOSSO_NUMERO"));
  if (n.empty() || n == "." || n == "0") return std::string(12, '0');
  return bancos_400::trecho(n, 0, 12);
}

// Only the value 1 gives "2"; a 0 or another number gives "1", so position 83 does not depend on
// the field's zero padding.
std::string emissaoBoleto(const Row& row) { return row.integer("IMPRIME_BOLETO") == 1 ? "2" : "1"; }

// The column is not read when the flag is off, so a type stored on the row cannot reach the file
// without its number.
std::string tipoInscricaoAvalista(const Row& row) {
  return enviaAvalista(row) ? row.text("TIPO_INSCRICAO_SAC_AVALISTA") : "00";
}

// Fourteen zeros are exactly the width of 372-385.
std::string cpfCnpjAvalista(const Row& row) {
  return enviaAvalista(row) ? row.text("CPF_CNPJ_AVALISTA") : std::string(14, '0');
}

}  // namespace factoring_na_rules

namespace {

using bradesco_rules::abatimento;
using bradesco_rules::desconto;
using bradesco_rules::sacadorAvalista;
using namespace factoring_na_rules;

// FormataCampo "N" and "A".
constexpr Source N(std::string_view column) { return col(column).trimmed().zeros(); }
// Unlike N, this cuts the text to n instead of padding a number, so a long name loses its end and
// the file is still written.
constexpr Source A(std::string_view column, int n) { return col(column).upper().alpha(n).plain(); }
using columns::Z;
using columns::nome;

// The company code keeps its first six characters at 33-38, and the detail repeats it at 24-29
// with the same cut; change both together.
constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("FATURIZACAO    ")},
    {27, 4, lit("0001")},
    {31, 2, lit("00")},
    {33, 6, col("CODIGO_EMPRESA_BANCO").first(6).zeros()},
    {39, 8, blanks()},
    {47, 30, col("NOME_EMPRESA").first(30).blanks()},
    {77, 3, lit("999")},
    {80, 15, lit("NAFM           ")},
    {95, 6, Z("DATA_REMESSA")},
    {101, 280, blanks()},
    {381, 5, lit("V.1.5")},
    {386, 9, lit("000000000")},
    {395, 6, sequence()},
});

// The debtor's registration type and number go out twice, at 2-17 and again at 219-234, from the
// same columns. Discount and abatement come from the Bradesco rules instead of their columns, so
// the pair has to stay on those rules to remain consistent.
constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, N("TIPO_INSCRICAO_CLIENTE_NA")},
    {4, 14, N("CPF_CNPJ_CLIENTE")},
    {18, 4, lit("0001")},
    {22, 2, lit("00")},
    {24, 6, col("CODIGO_EMPRESA_BANCO").first(6).zeros()},
    {30, 8, blanks()},
    {38, 25, col("SEU_NUMERO").blanks()},
    {63, 17, rule(nossoNumero, "NOSSO_NUMERO").blanks()},
    {80, 3, blanks()},
    {83, 1, rule(emissaoBoleto, "IMPRIME_BOLETO").zeros()},
    {84, 3, lit("001")},
    {87, 8, lit("00000000")},
    {95, 14, blanks()},
    {109, 2, Z("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").blanks()},
    {121, 6, Z("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 8, lit("00000000")},
    {148, 3, blanks()},
    {151, 6, Z("DATA_EMISSAO")},
    {157, 4, lit("0000")},
    {161, 13, N("VALOR_MORA_DIARIA").money()},
    {174, 6, Z("DATA_DESCONTO")},
    {180, 13, rule(desconto, "VALOR_DESCONTO").trimmed().zeros().money()},
    {193, 13, blanks()},
    {206, 13, rule(abatimento, "VALOR_ABATIMENTO").trimmed().zeros().money()},
    {219, 2, N("TIPO_INSCRICAO_CLIENTE_NA")},
    {221, 14, N("CPF_CNPJ_CLIENTE")},
    {235, 40, A("RAZAO_SOCIAL_CLIENTE", 40)},
    {275, 40, A("ENDERECO_CLIENTE", 40)},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, Z("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 18, rule(sacadorAvalista, "SACADOR_AVALISTA").upper().alpha(18).plain()},
    {370, 2, rule(tipoInscricaoAvalista, "TIPO_INSCRICAO_SAC_AVALISTA").trimmed().zeros()},
    {372, 14, rule(cpfCnpjAvalista, "CPF_CNPJ_AVALISTA").trimmed().zeros()},
    {386, 6, lit("000000")},
    {392, 2, lit("00")},
    {394, 1, blanks()},
    {395, 6, sequence().trimmed()},
});

}  // namespace

// Each row makes exactly one record, which is what lets the row set's own line numbers serve as
// record numbers; a second record per row would need the writer counter.
const WriterDef factoring_na = {
    .bankText = "a Factoring NA",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetail}},
                 .trailer = bancos_400::kTrailer,
                 .numbering = Numbering::rowSet}}};

}  // namespace cobranca::writers
