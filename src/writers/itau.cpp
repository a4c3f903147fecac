// Banco Itaú CNAB 400 layout (writers itau_jan00 and ubspactual): header
// "341BANCO ITAU SA", the company identified by its 12-digit collection
// identification (agency, account and digit), one detail of type 1 per
// row, numbered by the row set. itau_jan00's layout index 2 widens every
// record to 444 positions to carry the NF-e access key before the number.
// ubspactual sends the receivables-collateral batch ("CAUCAO RECEBIV").
//
// The older writer itau reads Q_ArquivoItau, whose detail record has no
// layout this system can fill: it refuses every call rather than send a
// file whose titles the bank would never see.
#include "writers/itau.hpp"

#include <cmath>

#include "writers/rule_text.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace itau_rules {

using namespace rule_text;

std::string finalNumeroTitulo(const Row& row) {
  const std::string n = row.text("NUMERO_TITULO");
  return n.size() > 10 ? n.substr(n.size() - 10) : n;
}

std::string aceite(const Row& row) { return row.text("ACEITE_COBRANCA") == "S" ? "A" : "N"; }

std::string moraDiaria(const Row& row) { return std::to_string(std::llround(row.number("VALOR_MORA_DIARIA"))); }

std::string sacador(const Row& row) {
  return row.number("IMPRIME_SACADOR_AVALISTA") == 1 ? row.text("SACADOR_AVALISTA") : std::string();
}

std::string nomeEmpresa444(const Row& row) {
  const std::string mae = row.text("NOME_EMPRESA_MAE");
  return trimmed(mae).empty() ? row.text("NOME_EMPRESA") : mae;
}

namespace {
std::string chave44(const Row& row) {
  std::string k = row.text("CHAVE_ACESSO_NFE");
  k.resize(44, ' ');
  return k;
}
}  // namespace

std::string chaveNfeInicio(const Row& row) { return chave44(row).substr(0, 6); }
std::string chaveNfeResto(const Row& row) { return chave44(row).substr(6); }

}  // namespace itau_rules

namespace {

using namespace itau_rules;

using columns::Z;
using columns::nome;

constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 12, col("IDENTIFICACAO_EMPRESA_COBRANCA").first(12).zeros()},
    {39, 8, blanks()},
    {47, 30, col("NOME_EMPRESA").first(30).blanks()},
    {77, 3, lit("341")},
    {80, 15, lit("BANCO ITAU SA  ")},
    {95, 6, Z("DATA_REMESSA")},
    {101, 294, blanks()},
    {395, 6, sequence()},
});

constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, lit("04")},
    {4, 14, Z("INSCRICAO_EMPRESA")},
    {18, 12, col("IDENTIFICACAO_EMPRESA_COBRANCA").first(12).zeros()},
    {30, 8, blanks()},
    {38, 25, col("SEU_NUMERO").blanks()},
    {63, 8, col("NOSSO_NUMERO").first(8).zeros()},
    {71, 13, zeros()},
    {84, 3, Z("CARTEIRA_IMPRESSAO")},
    {87, 21, blanks()},
    {108, 1, col("TIPO_CARTEIRA").blanks()},
    {109, 2, Z("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, rule(finalNumeroTitulo, "NUMERO_TITULO").blanks()},
    {121, 6, Z("DATA_VENCIMENTO")},
    {127, 13, Z("VALOR").money()},
    {140, 3, lit("341")},
    {143, 5, lit("00000")},
    {148, 2, col("ESPECIE_BOLETO").first(2).zeros()},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, Z("DATA_EMISSAO")},
    {157, 2, col("INSTRUCAO_1").first(2).zeros()},
    {159, 2, col("INSTRUCAO_2").first(2).zeros()},
    {161, 13, rule(moraDiaria, "VALOR_MORA_DIARIA").zeros().money()},
    {174, 6, Z("DATA_DESCONTO")},
    {180, 13, Z("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, col("VALOR_ABATIMENTO").numeric(13).money()},
    {219, 2, Z("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, Z("CPF_CNPJ_CLIENTE")},
    {235, 30, nome("RAZAO_SOCIAL_CLIENTE", 30)},
    {265, 10, blanks()},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, Z("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 1, blanks()},
    {353, 29, rule(sacador, "SACADOR_AVALISTA").first(29).upper().blanks().plain()},
    {382, 4, blanks()},
    {386, 6, Z("DATA_VENCIMENTO")},
    {392, 2, Z("DIAS_PROTESTO")},
    {394, 1, blanks()},
    {395, 6, sequence()},
});

constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

// CNAB 444: the batch number after "MX" in the header, the NF-e access key
// after position 394 of the detail, and every sequence number at 439-444.
constexpr auto kHeader444 = extend<444>(derive(kHeader, {
                                            {47, 30, rule(nomeEmpresa444, "NOME_EMPRESA_MAE").first(30).blanks()},
                                            {101, 8, blanks()},
                                            {109, 2, lit("MX")},
                                            {111, 7, col("NUMERO_REMESSA").numeric(7)},
                                            {118, 283, blanks()},
                                        }),
                                        {{401, 38, blanks()}, {439, 6, sequence()}});

constexpr auto kDetail444 = extend<444>(derive(kDetail, {{395, 6, rule(chaveNfeInicio, "CHAVE_ACESSO_NFE").blanks()}}),
                                        {{401, 38, rule(chaveNfeResto, "CHAVE_ACESSO_NFE").blanks()},
                                         {439, 6, sequence()}});

constexpr auto kTrailer444 = extend<444>(derive(kTrailer, {{395, 6, blanks()}}),
                                         {{401, 38, blanks()}, {439, 6, sequence()}});

// ubspactual: the receivables-collateral service, without nosso número and
// without abatement, the title number whole.
constexpr auto kHeaderUbs = derive(kHeader, {{10, 2, lit("18")}, {12, 15, lit("CAUCAO RECEBIV ")}});

constexpr auto kDetailUbs = derive(kDetail, {
    {63, 8, lit("00000000")},
    {111, 10, col("NUMERO_TITULO").blanks()},
    {206, 13, zeros()},
});

}  // namespace

const WriterDef itau_jan00 = {
    .bankText = "o Banco Itaú",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetail}},
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet},
                {.indexes = {2},
                 .header = kHeader444,
                 .perRow = {{kDetail444}},
                 .trailer = kTrailer444,
                 .numbering = Numbering::rowSet}}};

const WriterDef ubspactual = {.bankText = "o Banco Itaú",
                              .layouts = {{.indexes = {1},
                                           .header = kHeaderUbs,
                                           .perRow = {{kDetailUbs}},
                                           .trailer = kTrailer,
                                           .numbering = Numbering::rowSet}}};

// No layout: every layout choice is refused with the general message.
const WriterDef itau = {.bankText = "o Banco Itaú", .layouts = {}};

}  // namespace cobranca::writers
