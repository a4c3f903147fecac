#pragma once
// The fine-slot CNAB 400 detail first written for Banco Pine (643), which
// the Banco Industrial do Brasil revisions (604) send with a few positions
// of their own (the company, the nosso número by carteira and by the
// title's bank), and whose fine slot at 63-107 the Banco Fibra revisions
// (224) and Rendimento's revision share through the rules below. Each
// writer derives its detail and states its differences; drawer and invoice
// records come from writers/drawer_invoice_records.hpp.
//
// Every field is padded to its width: the bank code at 140-142 and an empty
// fine percentage at 91-103 are zero-padded, so no record is shorter or
// longer than 400.
#include <string>

#include "writers/emit.hpp"
#include "writers/record.hpp"
#include "writers/row.hpp"

namespace cobranca::writers {

namespace pine_rules {
// Pine's company code: the first row's CODIGO_EMPRESA_BANCO, or its
// IDENTIFICACAO_EMPRESA_COBRANCA when the account has no bank code.
std::string codigoEmpresa(const Emission& e);
// Position 90: "2" when the title has a fine percentage, else "0".
std::string multaIndicador(const Row& row);
// Positions 104-105: "01" when the title has a fine percentage, else "00".
std::string multaCodigo(const Row& row);
// Position 150: "A" when ACEITE_COBRANCA starts with "S" or "s", else "N".
std::string aceiteInicial(const Row& row);
// Positions 352-381: the guarantor's name when the account sends one.
std::string sacadorAvalista(const Row& row);
// The first character of CARTEIRA_IMPRESSAO (empty for none).
char carteiraInicial(const Row& row);
}  // namespace pine_rules

namespace pine_fields {
using columns::Z;
using columns::nome;
}  // namespace pine_fields

inline constexpr auto kDetailPine = record<400>({
    {1, 1, lit("1")},
    {2, 2, pine_fields::Z("TIPO_INSCRICAO_EMPRESA")},
    {4, 14, col("INSCRICAO_EMPRESA").blanks()},
    {18, 20, rule(pine_rules::codigoEmpresa, "CODIGO_EMPRESA_BANCO").blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 11, col("NOSSO_NUMERO").first(11).upper().zeros()},
    {74, 16, blanks()},
    {90, 1, rule(pine_rules::multaIndicador, "PORCENTAGEM_MULTA").zeros()},
    {91, 13, pine_fields::Z("PORCENTAGEM_MULTA_4C")},
    {104, 2, rule(pine_rules::multaCodigo, "PORCENTAGEM_MULTA").zeros()},
    {106, 2, blanks()},
    {108, 1, col("CARTEIRA_IMPRESSAO").first(1).blanks()},
    {109, 2, col("CODIGO_INSTRUCAO_COBRANCA").first(2).zeros()},
    {111, 10, pine_fields::Z("NUMERO_TITULO")},
    {121, 6, pine_fields::Z("DATA_VENCIMENTO")},
    {127, 13, pine_fields::Z("VALOR").money()},
    {140, 3, pine_fields::Z("CODIGO_BANCO")},
    {143, 4, lit("0000")},
    {147, 1, lit("0")},
    {148, 2, lit("01")},
    {150, 1, rule(pine_rules::aceiteInicial, "ACEITE_COBRANCA").blanks()},
    {151, 6, pine_fields::Z("DATA_EMISSAO")},
    {157, 2, pine_fields::Z("INSTRUCAO_1")},
    {159, 2, pine_fields::Z("INSTRUCAO_2")},
    {161, 13, pine_fields::Z("VALOR_MORA_DIARIA").money()},
    {174, 6, pine_fields::Z("DATA_DESCONTO")},
    {180, 13, pine_fields::Z("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, pine_fields::Z("VALOR_ABATIMENTO").money()},
    {219, 2, pine_fields::Z("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, pine_fields::Z("CPF_CNPJ_CLIENTE")},
    {235, 30, pine_fields::nome("RAZAO_SOCIAL_CLIENTE", 30)},
    {265, 10, blanks()},
    {275, 40, pine_fields::nome("ENDERECO_CLIENTE", 40)},
    {315, 12, pine_fields::nome("BAIRRO_CLIENTE", 12)},
    {327, 8, pine_fields::Z("CEP_CLIENTE")},
    {335, 15, pine_fields::nome("CIDADE_CLIENTE", 15)},
    {350, 2, pine_fields::nome("UF_CLIENTE", 2)},
    {352, 30, rule(pine_rules::sacadorAvalista, "SACADOR_AVALISTA").first(30).upper().blanks().plain()},
    {382, 10, blanks()},
    {392, 2, pine_fields::Z("DIAS_PROTESTO")},
    {394, 1, lit("0")},
    {395, 6, sequence()},
});

inline constexpr auto kTrailerPine = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

}  // namespace cobranca::writers
