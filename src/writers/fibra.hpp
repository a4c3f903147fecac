#pragma once
// Banco Fibra CNAB 400 records (writers fibra_v3 and fibra), exposed so that
// the bank's later revisions derive their records from these with derive()
// and state only what they write differently. fibra_v3 is the base: fibra
// differs in the nosso número (12 positions at 63-74, zeros at 75-83) and
// writes the bank code "224" itself at 140-142.
#include <string_view>

#include "writers/bradesco_family.hpp"
#include "writers/record.hpp"

namespace cobranca::writers {

namespace fibra_layout {

using bradesco_rules::aceite;
// The guarantor's name when the account sends one, else blanks.
using bradesco_rules::sacadorAvalista;

using columns::Z;
using columns::nome;

inline constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 12, Z("IDENTIFICACAO_EMPRESA_COBRANCA")},
    {39, 8, blanks()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 18, lit("224BANCO FIBRA S/A")},
    {95, 6, Z("DATA_REMESSA")},
    {101, 294, blanks()},
    {395, 6, sequence()},
});

inline constexpr auto kDetailV3 = record<400>({
    {1, 1, lit("1")},
    {2, 2, Z("TIPO_INSCRICAO_EMPRESA")},
    {4, 14, col("INSCRICAO_EMPRESA").blanks()},
    {18, 12, Z("IDENTIFICACAO_EMPRESA_COBRANCA")},
    {30, 8, blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 8, zeros()},
    {71, 13, col("NOSSO_NUMERO").first(13).upper().zeros()},
    {84, 24, blanks()},
    {108, 1, col("CARTEIRA_IMPRESSAO").blanks()},
    {109, 2, Z("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").first(10).upper().blanks()},
    {121, 6, Z("DATA_VENCIMENTO")},
    {127, 13, Z("VALOR").money()},
    {140, 3, col("CODIGO_BANCO").first(3).zeros()},
    {143, 5, lit("00000")},
    {148, 2, col("ESPECIE_BOLETO").blanks()},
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
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, Z("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 30, rule(sacadorAvalista, "SACADOR_AVALISTA").first(30).upper().blanks().plain()},
    {382, 10, blanks()},
    {392, 2, Z("DIAS_PROTESTO")},
    {394, 1, lit("0")},
    {395, 6, sequence()},
});

inline constexpr auto kDetail = derive(kDetailV3, {
    {63, 12, col("NOSSO_NUMERO").first(12).upper().zeros()},
    {75, 9, zeros()},
    {140, 3, lit("224")},
});

inline constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

}  // namespace fibra_layout

}  // namespace cobranca::writers
