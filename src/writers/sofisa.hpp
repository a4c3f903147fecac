#pragma once
// Banco Sofisa CNAB 400 records (writer sofisa) and their rules, exposed so
// that the bank's later revisions derive their records from these with
// derive() and state only what they write differently.
//
// One detail per row, 400 positions, or 444 with the NF-e access key when
// the account sends CNAB 444 (the row's LAYOUT_REMESSA is 2). The records
// are numbered by the writer counter: header 1, details 2, 3 ... and the
// trailer the number of rows plus 2, the same numbers the row set gives.
#include <string>
#include <string_view>

#include "writers/bradesco_family.hpp"
#include "writers/emit.hpp"
#include "writers/record.hpp"

namespace cobranca::writers {

namespace sofisa_rules {
// Positions 2-3: the guarantor's registration kind when the account sends
// a guarantor, else the company's.
std::string tipoInscricao(const Row& row);
// Positions 71-83: the nosso número; a title whose nosso número reads
// "341" sends the bank's title number instead.
std::string nossoNumero(const Row& row);
// Sofisa reads names and addresses in letters and digits only: after the
// accents are removed, every other character becomes one blank (the text
// keeps its length).
std::string filtrado(std::string_view text);
std::string enderecoFiltrado(const Row& row);
std::string bairroFiltrado(const Row& row);
std::string cidadeFiltrada(const Row& row);
// Positions 352-381: the guarantor's name, filtered, when the account sends
// one; else nothing (blanks).
std::string sacadorFiltrado(const Row& row);
}  // namespace sofisa_rules

namespace sofisa_layout {

using bradesco_rules::aceite;
using bradesco_rules::cnab400;
using bradesco_rules::cnab444;
using namespace sofisa_rules;

using columns::Z;
using columns::nome;

inline constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 20, col("IDENTIFICACAO_EMPRESA_COBRANCA").blanks()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 18, lit("637SOFISA S/A     ")},
    {95, 6, Z("DATA_REMESSA")},
    {101, 294, blanks()},
    {395, 6, sequence()},
});

inline constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, rule(tipoInscricao, "tipo de inscrição").zeros()},
    {4, 14, col("INSCRICAO_EMPRESA").blanks()},
    {18, 20, col("IDENTIFICACAO_EMPRESA_COBRANCA").blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 8, col("NOSSO_NUMERO_BCOCORRESPONDENTE").first(8).upper().zeros()},
    {71, 13, rule(nossoNumero, "NOSSO_NUMERO").first(13).upper().zeros()},
    {84, 24, blanks()},
    {108, 1, col("CARTEIRA_IMPRESSAO").first(1).blanks()},
    {109, 2, Z("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").first(10).upper().blanks()},
    {121, 6, Z("DATA_VENCIMENTO")},
    {127, 13, Z("VALOR").money()},
    {140, 3, Z("CODIGO_BANCO")},
    {143, 5, lit("00000")},
    {148, 2, col("ESPECIE_BOLETO").first(2).blanks()},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, Z("DATA_EMISSAO")},
    {157, 2, col("INSTRUCAO_1").first(2).zeros()},
    {159, 2, col("INSTRUCAO_2").first(2).zeros()},
    {161, 13, Z("VALOR_MORA_DIARIA").money()},
    {174, 6, Z("DATA_DESCONTO")},
    {180, 13, Z("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, Z("VALOR_ABATIMENTO").money()},
    {219, 2, Z("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, Z("CPF_CNPJ_CLIENTE")},
    {235, 30, nome("RAZAO_SOCIAL_CLIENTE", 30)},
    {265, 10, blanks()},
    {275, 40, rule(enderecoFiltrado, "ENDERECO_CLIENTE").first(40).upper().blanks()},
    {315, 12, rule(bairroFiltrado, "BAIRRO_CLIENTE").first(12).upper().blanks()},
    {327, 8, Z("CEP_CLIENTE")},
    {335, 15, rule(cidadeFiltrada, "CIDADE_CLIENTE").first(15).upper().blanks()},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 30, rule(sacadorFiltrado, "SACADOR_AVALISTA").first(30).upper().blanks()},
    {382, 10, blanks()},
    {392, 2, Z("DIAS_PROTESTO")},
    {394, 1, Z("MOEDA")},
    {395, 6, sequence()},
});

// CNAB 444: the NF-e access key after the record number.
inline constexpr auto kDetail444 = extend<444>(kDetail, {{401, 44, Z("CHAVE_ACESSO_NFE")}});

inline constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

}  // namespace sofisa_layout

}  // namespace cobranca::writers
