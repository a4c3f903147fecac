// Banco do Nordeste CNAB 400 layout (writer banconordeste): header
// "004B.DO NORDESTE", one detail of type 1 per title numbered by the row
// set, and the trailer with the row set's line count.
#include "writers/banconordeste.hpp"

#include <cmath>

#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace nordeste_rules {

// Truncating before the conversion keeps a decimal point or sign of the fraction out of the text:
// 7.9 becomes 7.0, then "7". The leading zero is not added here but by zeros() in kDetail, so the
// field reads "07"; without a fine, "0" becomes "00".
std::string multa(const Row& row) {
  const double inteiro = std::trunc(row.number("PORCENTAGEM_MULTA"));
  std::string s = std::to_string(static_cast<long long>(inteiro));
  if (s.size() > 2) s.resize(2);
  return s;
}

// The comparison is exact, so "s" or an empty value gives "B". The rule of banestes accepts either
// case and looks at the first letter alone; the two are not interchangeable.
std::string aceite(const Row& row) { return row.text("ACEITE_COBRANCA") == "S" ? "A" : "B"; }

// Any flag other than 1 gives an empty text, which blanks() in kDetail turns into 40 blanks.
std::string sacador(const Row& row) {
  return row.integer("IMPRIME_SACADOR_AVALISTA") == 1 ? row.text("SACADOR_AVALISTA") : std::string();
}

}  // namespace nordeste_rules

namespace {

using namespace nordeste_rules;

constexpr auto& N = columns::Z;  // a number zero-padded
using columns::nome;

// Each entry gives the 1-based start, the width and the source. A start equals the previous start
// plus its width (27 + 20 = 47), and the last field ends at 395 + 6 - 1 = 400; changing a width
// means moving the fields after it.
constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 20, col("IDENTIFICACAO_EMPRESA_COBRANCA").first(14).blanks()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 18, lit("004B.DO NORDESTE  ")},
    {95, 6, N("DATA_REMESSA")},
    {101, 294, blanks()},
    {395, 6, sequence()},
});

constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 16, blanks()},
    {18, 14, col("IDENTIFICACAO_EMPRESA_COBRANCA").first(14).blanks()},
    {32, 2, rule(multa, "PORCENTAGEM_MULTA").zeros().money()},
    {34, 4, blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 8, col("NOSSO_NUMERO").first(8).zeros()},
    {71, 29, zeros()},
    {100, 8, blanks()},
    {108, 1, col("CARTEIRA_REMESSA").first(1).zeros()},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").first(10).blanks()},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 7, lit("0000000")},
    {147, 1, blanks()},
    {148, 2, col("ESPECIE_BOLETO").first(2).zeros()},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, N("DATA_EMISSAO")},
    {157, 2, col("INSTRUCAO_1").first(2).zeros()},
    {159, 2, col("INSTRUCAO_2").first(2).zeros()},
    {161, 13, N("VALOR_MORA_DIARIA").money()},
    {174, 6, N("DATA_DESCONTO")},
    {180, 13, N("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, N("VALOR_ABATIMENTO").money()},
    {219, 2, N("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, N("CPF_CNPJ_CLIENTE")},
    {235, 40, nome("RAZAO_SOCIAL_CLIENTE", 40)},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, N("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 40, rule(sacador, "SACADOR_AVALISTA").first(40).upper().blanks().plain()},
    {392, 2, N("DIAS_PROTESTO")},
    {394, 1, N("MOEDA")},
    {395, 6, sequence()},
});

// No totals are sent, so nothing has to be summed over the rows.
constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

}  // namespace

// The single perRow entry has no condition, so a title gives one line and the row set can number
// the records.
const WriterDef banconordeste = {
    .bankText = "o Banco do Nordeste",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetail}},
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}}};

}  // namespace cobranca::writers
