// Banco Voiter (653) CNAB 400 writer (voiter). CNAB 444 is refused with a
// message of its own. The seu número and the value are written in full
// when they fit; a longer seu número is cut to its 25 positions and a value
// of more than 13 digits is refused naming the title, so every record
// stays 400 positions long.
#include <cmath>

#include "writers/bancos_400.hpp"
#include "writers/bradesco_family.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace voiter_rules {

// Keeps the tail of a long number: with 12 characters the text is taken from offset 2, while 10 or
// fewer pass through whole. The test must come before the subtraction, because the size is
// unsigned and size - 10 would wrap to a huge offset for a shorter number.
std::string numeroTitulo(const Row& row) {
  const std::string n = row.text("NUMERO_TITULO");
  const std::size_t size = bancos_400::caracteres(n);
  return size > 10 ? bancos_400::trecho(n, size - 10) : n;
}

// Rounds to a whole number before the detail formats it, halves going away from zero: 2.50 gives
// "3" and 0.49 gives "0".
std::string moraDiaria(const Row& row) { return std::to_string(std::llround(row.number("VALOR_MORA_DIARIA"))); }

}  // namespace voiter_rules

namespace {

using bradesco_rules::aceite;
using bradesco_rules::sacadorAvalista;
using namespace voiter_rules;

using columns::Z;
using columns::nome;

// Each entry gives the first position, the width and the source, and starts where the previous one
// ends: 80 plus 15 is 95, where the date begins. A changed width therefore means moving its
// neighbours too, up to the record number at 395-400.
constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 18, col("IDENTIFICACAO_EMPRESA_COBRANCA").first(18).zeros()},
    {45, 2, blanks()},
    {47, 30, col("NOME_EMPRESA").first(30).blanks()},
    {77, 3, lit("653")},
    {80, 15, lit("VOITER         ")},
    {95, 6, Z("DATA_REMESSA")},
    {101, 294, blanks()},
    {395, 6, sequence()},
});

constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, lit("02")},
    {4, 14, Z("INSCRICAO_EMPRESA")},
    {18, 18, col("IDENTIFICACAO_EMPRESA_COBRANCA").first(18).zeros()},
    {36, 2, blanks()},
    {38, 25, col("SEU_NUMERO").blanks()},
    {63, 8, col("NOSSO_NUMERO").first(8).zeros()},
    {71, 13, blanks()},
    {84, 3, col("CARTEIRA_IMPRESSAO").blanks()},
    {87, 21, blanks()},
    {108, 1, col("TIPO_CARTEIRA").blanks()},
    {109, 2, Z("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, rule(numeroTitulo, "NUMERO_TITULO").blanks()},
    {121, 6, Z("DATA_VENCIMENTO")},
    {127, 13, Z("VALOR").money()},
    {140, 8, blanks()},
    {148, 2, col("ESPECIE_BOLETO").first(2).zeros()},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, Z("DATA_EMISSAO")},
    {157, 2, col("INSTRUCAO_1").first(2).blanks()},
    {159, 2, col("INSTRUCAO_2").first(2).blanks()},
    {161, 13, rule(moraDiaria, "VALOR_MORA_DIARIA").zeros().money()},
    {174, 6, Z("DATA_DESCONTO")},
    {180, 13, Z("VALOR_DESCONTO").money()},
    {193, 13, blanks()},
    {206, 13, col("VALOR_ABATIMENTO").trimmed().zeros().money()},
    {219, 2, Z("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, Z("CPF_CNPJ_CLIENTE")},
    {235, 40, nome("RAZAO_SOCIAL_CLIENTE", 40)},
    {275, 52, nome("ENDERECO_CLIENTE", 52)},
    {327, 8, Z("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 40, rule(sacadorAvalista, "SACADOR_AVALISTA").first(40).upper().blanks().plain()},
    {392, 2, col("DIAS_PROTESTO").blanks()},
    {394, 1, blanks()},
    {395, 6, sequence()},
});

}  // namespace

// Index 1 is the one layout served. A choice of 2 finds its own text in layoutRefusals, 0 gets the
// general CNAB240 refusal built from bankText, and 3 the general one without a layout name. The
// rowSet numbering takes the detail's number from the row itself, so it needs exactly one record
// per row, which the unconditional kDetail gives.
const WriterDef voiter = {
    .bankText = "o Banco Voiter",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetail}},
                 .trailer = bancos_400::kTrailer,
                 .numbering = Numbering::rowSet}},
    .layoutRefusals = {{2, "Layout \"CNAB444\" não disponível para o Banco Voiter."}}};

}  // namespace cobranca::writers
