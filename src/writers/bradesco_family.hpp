#pragma once
// The Banco Bradesco CNAB 400 records and rules, shared by the writers that
// send a Bradesco-style file (factorings, funds and banks collecting through
// Bradesco): a member derives its records from these with derive() and
// states only what it writes differently.
//
// Every field of the layout is trimmed and padded: "A" fields are cut to
// their width; "N" fields longer than their width are refused naming the
// title (cutting would send another number).
#include <string>
#include <string_view>

#include "writers/emit.hpp"
#include "writers/record.hpp"
#include "writers/writer_context.hpp"

namespace cobranca::writers {

namespace bradesco_rules {
// Positions 21-37: carteira (4), agency (5), account (7) and its digit (1)
// of the first row, zero-padded each.
std::string beneficiario(const Emission& e);
// Positions 66-70: "2" and the fine percentage (4 digits), or "00000".
std::string multa(const Row& row);
// Positions 71-82: the nosso número upper-cased, or twelve zeros when it is
// empty, "." or "0"; nossoNumeroFrom reads another column.
std::string nossoNumero(const Row& row);
std::string nossoNumeroFrom(const Row& row, std::string_view column);
// Position 93: "2" when the company prints the boleto, else "1".
std::string emissaoBoleto(const Row& row);
// Positions 148-149: "01" DM, "02" NP, "99" any other kind.
std::string especie(const Row& row);
// Position 150: "A" when ACEITE_COBRANCA is exactly "S".
std::string aceite(const Row& row);
// Positions 180-192 and 206-218: a discounted-collection title (type 2) that
// is not an abatement-only instruction sends discount + abatement as the
// discount and no abatement.
std::string desconto(const Row& row);
std::string abatimento(const Row& row);
// Positions 335-394: the guarantor's name when the account sends one.
std::string sacadorAvalista(const Row& row);
// A discounted-collection title (type 2) in an instruction that is not only
// an abatement: discount and abatement travel together as the discount.
bool descontada(const Row& row);
// Which detail a row gets: 400 positions, or 444 with the NF-e access key.
bool cnab400(const Emission& e);
bool cnab444(const Emission& e);

// --- What the family's other members write differently -------------------

// The nosso número the bank assigned for titles of banks 237/457 (athena,
// sifra_bradesco), with the same zero rule as nossoNumero.
std::string nossoNumeroBradesco(const Row& row);
// sulinvest, positions 335-394: the client's phone when the account sends a
// guarantor, else blanks.
std::string foneCliente(const Row& row);
// vale_cred, positions 127-139: a discounted-collection title sends the net
// amount (value less discount and abatement, cents) and no discount date,
// discount or abatement; any other title what bradesco sends.
std::string valorLiquido(const Row& row);
std::string dataDescontoLiquido(const Row& row);
std::string descontoLiquido(const Row& row);
// sifra_opiniao, positions 180-192: discount plus abatement for every title.
std::string somaDescontos(const Row& row);
// sifra_bradesco, positions 275-314: street (26), city (10) and state (2).
std::string enderecoCidadeUf(const Row& row);
// sifra_bradesco: the invoice record follows the detail of a title with a
// linked invoice when the account sends CNAB 400 (CNAB 444 carries the key).
bool comNotaFiscal(const Emission& e);
// bocombbm, positions 66-70: "2" and the fine amount in cents, or "00000".
std::string multaValor(const Row& row);

// Record 7 (drawer's address): looked up once per file by the first row's
// CPF_CNPJ_AVALISTA through Q_BradescoRegistro7. The file value is the
// address text (street 45, CEP 8, city 20, state 2), or nothing when the
// party is not registered, in which case no record 7 is written.
FileValues enderecoRegistro7(const WriterContext& ctx, const Row& first);
std::string enderecoSacador(const Emission& e);
bool comRegistro7(const Emission& e);
}  // namespace bradesco_rules

namespace bradesco_layout {

using namespace bradesco_rules;

// FormataCampo "N": trimmed, zeros in front; an over-long number is refused.
constexpr Source N(std::string_view column) { return col(column).trimmed().zeros(); }
// FormataCampo "A": trimmed, blanks after, cut to n.
constexpr Source A(std::string_view column, int n) { return col(column).alpha(n); }

inline constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 20, N("CODIGO_EMPRESA_BANCO")},
    {47, 30, col("NOME_EMPRESA").upper().alpha(30).plain()},
    {77, 18, lit("237BRADESCO       ")},
    {95, 6, N("DATA_REMESSA")},
    {101, 8, blanks()},
    {109, 2, lit("MX")},
    {111, 7, N("NUMERO_REMESSA")},
    {118, 277, blanks()},
    {395, 6, sequence()},
});

inline constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 5, lit("00000")},
    {7, 1, lit("0")},
    {8, 5, lit("00000")},
    {13, 7, lit("0000000")},
    {20, 1, lit("0")},
    {21, 17, rule(beneficiario, "identificação da empresa").zeros()},
    {38, 25, A("SEU_NUMERO", 25).upper()},
    {63, 3, lit("000")},
    {66, 5, rule(multa, "multa").zeros()},
    {71, 12, rule(nossoNumero, "NOSSO_NUMERO").alpha(12)},
    {83, 10, lit("0000000000")},
    {93, 1, rule(emissaoBoleto, "emissão do boleto").blanks()},
    {94, 1, lit("N")},
    {95, 10, blanks()},
    {105, 1, blanks()},
    {106, 1, lit("2")},
    {107, 2, blanks()},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, A("NUMERO_TITULO", 10).upper()},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 3, lit("000")},
    {143, 5, lit("00000")},
    {148, 2, rule(especie, "espécie").blanks()},
    {150, 1, rule(aceite, "aceite").blanks()},
    {151, 6, N("DATA_EMISSAO")},
    {157, 2, N("INSTRUCAO_1")},
    {159, 2, N("INSTRUCAO_2")},
    {161, 13, N("VALOR_MORA_DIARIA").money()},
    {174, 6, N("DATA_DESCONTO")},
    {180, 13, rule(desconto, "VALOR_DESCONTO").trimmed().zeros().money()},
    {193, 13, zeros()},
    {206, 13, rule(abatimento, "VALOR_ABATIMENTO").trimmed().zeros().money()},
    {219, 2, N("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, N("CPF_CNPJ_CLIENTE")},
    {235, 40, col("RAZAO_SOCIAL_CLIENTE").upper().alpha(40).plain()},
    {275, 25, col("ENDERECO_CLIENTE").upper().alpha(25).plain()},
    {300, 13, col("CIDADE_CLIENTE").upper().alpha(13).plain()},
    {313, 2, col("UF_CLIENTE").upper().alpha(2).plain()},
    {315, 12, blanks()},
    {327, 8, N("CEP_CLIENTE")},
    {335, 60, rule(sacadorAvalista, "SACADOR_AVALISTA").upper().alpha(60).plain()},
    {395, 6, sequence()},
});

// CNAB 444: the detail followed by the NF-e access key.
inline constexpr auto kDetail444 = extend<444>(kDetail, {{401, 44, col("CHAVE_ACESSO_NFE").zeros()}});

inline constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

// --- Pieces the members share -------------------------------------------

// "Address 40": the street over positions 275-314 instead of street, city
// and state.
inline constexpr Field kEndereco40{275, 40, col("ENDERECO_CLIENTE").upper().alpha(40).plain()};

// "Guarantor 58": positions 335-394 hold the guarantor's CNPJ/CPF, two
// blanks and its name for every title (the company itself when the account
// sends no guarantor).
inline constexpr auto kDetailSacador = derive(kDetail, {
    {335, 15, N("CPF_CNPJ_AVALISTA")},
    {350, 2, blanks()},
    {352, 43, col("SACADOR_AVALISTA_PREENCHIDO").upper().alpha(43).plain()},
});

// Record 7: the drawer's address after each detail, and the account.
inline constexpr auto kRegistro7 = record<400>({
    {1, 1, lit("7")},
    {2, 75, rule(enderecoSacador, "endereço do sacador").alpha(75).plain()},
    {77, 290, blanks()},
    {367, 3, N("CARTEIRA_IMPRESSAO")},
    {370, 5, N("PREFIXO_AGENCIA")},
    {375, 7, N("CONTA_CORRENTE")},
    {382, 1, N("DIGITO_CONTA_CORRENTE")},
    {383, 12, zeros()},
    {395, 6, sequence()},
});

}  // namespace bradesco_layout

}  // namespace cobranca::writers
