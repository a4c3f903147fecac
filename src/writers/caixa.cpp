// Caixa Econômica Federal CNAB 400 layout (writers caixa and caixav2):
// header "104C ECON FEDERAL", a detail of type 1 per row carrying how the
// boleto is issued and delivered, the collection modality and the
// registration flag, and, when the bank prints the boleto, a message
// record of type 2 with the bank's boleto message expanded for the title.
// Records are numbered by the writer counter. caixav2 widens the
// beneficiary code to 7 digits and sends the date interest runs from.
#include "writers/caixa.hpp"

#include <cmath>

#include "writers/mensagem_boleto.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace caixa_rules {

bool impressoPelaEmpresa(const Row& row) { return row.number("IMPRIME_BOLETO") == 1; }
bool registrada(const Row& row) { return row.number("COBRANCA_REGISTRADA") == 1; }

std::string emissao(const Row& row) { return impressoPelaEmpresa(row) ? "20" : "11"; }

std::string modalidade(const Row& row) {
  if (impressoPelaEmpresa(row)) return registrada(row) ? "14" : "24";
  return registrada(row) ? "11" : "21";
}

std::string nossoNumero(const Row& row) { return impressoPelaEmpresa(row) ? row.text("NOSSO_NUMERO") : std::string(); }

std::string registro(const Row& row) { return registrada(row) ? "01" : "02"; }

std::string aceite(const Row& row) { return registrada(row) ? row.text("ACEITE_COBRANCA") : std::string(); }

std::string tipoInscricaoCliente(const Row& row) {
  return std::to_string(std::llround(row.number("TIPO_INSCRICAO_CLIENTE")));
}

std::string protesto(const Row& row) { return row.number("PROTESTAR") == 1 ? "01" : "02"; }

std::string prazo(const Row& row) {
  return row.text(row.number("PROTESTAR") == 1 ? "DIAS_PROTESTO" : "DIAS_DEVOLUCAO");
}

std::string dataMulta(const Row& row) {
  return row.number("VALOR_MULTA_FORMATADO") <= 0 ? std::string("000000") : row.text("DATA_MULTA");
}

bool registroMensagem(const Emission& e) { return e.row.number("IMPRIME_BOLETO") == 0; }

// The template kept with Caixa's own bank row (104).
std::string mensagem(const Emission& e) { return mensagemDoTitulo(e, 104); }

}  // namespace caixa_rules

namespace {

using namespace caixa_rules;

constexpr auto& N = columns::Z;  // a number zero-padded
using columns::nome;

constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 4, col("PREFIXO_AGENCIA").first(4).zeros()},
    {31, 6, N("CODIGO_EMPRESA_BANCO")},
    {37, 10, blanks()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 18, lit("104C ECON FEDERAL ")},
    {95, 6, N("DATA_REMESSA")},
    {101, 289, blanks()},
    {390, 5, N("NUMERO_REMESSA")},
    {395, 6, sequence()},
});

constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, col("TIPO_INSCRICAO_EMPRESA").first(2).zeros()},
    {4, 14, N("INSCRICAO_EMPRESA")},
    {18, 4, col("PREFIXO_AGENCIA").first(4).zeros()},
    {22, 6, N("CODIGO_EMPRESA_BANCO")},
    {28, 2, rule(emissao, "IMPRIME_BOLETO").zeros()},
    {30, 2, lit("00")},
    {32, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {57, 2, rule(modalidade, "modalidade").zeros()},
    {59, 15, rule(nossoNumero, "NOSSO_NUMERO").first(15).upper().zeros()},
    {74, 3, blanks()},
    {77, 30, blanks()},
    {107, 2, rule(registro, "COBRANCA_REGISTRADA").zeros()},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").first(10).blanks()},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 3, lit("104")},
    {143, 5, lit("00000")},
    {148, 2, N("ESPECIE_BOLETO")},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, N("DATA_EMISSAO")},
    {157, 2, rule(protesto, "PROTESTAR").zeros()},
    {159, 2, lit("00")},
    {161, 13, N("VALOR_MORA_DIARIA").money()},
    {174, 6, N("DATA_DESCONTO")},
    {180, 13, N("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, N("VALOR_ABATIMENTO").money()},
    {219, 2, rule(tipoInscricaoCliente, "TIPO_INSCRICAO_CLIENTE").zeros()},
    {221, 14, N("CPF_CNPJ_CLIENTE")},
    {235, 40, nome("RAZAO_SOCIAL_CLIENTE", 40)},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, N("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 6, rule(dataMulta, "DATA_MULTA").zeros()},
    {358, 10, N("VALOR_MULTA_FORMATADO").money()},
    {368, 22, nome("SACADOR_AVALISTA", 22)},
    {390, 2, lit("00")},
    {392, 2, rule(prazo, "DIAS_PROTESTO").zeros()},
    {394, 1, N("MOEDA")},
    {395, 6, sequence()},
});

// The six 40-character message slots (143-382) are one run of 240
// characters: the message cut after its 240th character, blank-padded.
constexpr auto kMensagem = record<400>({
    {1, 1, lit("2")},
    {2, 2, col("TIPO_INSCRICAO_EMPRESA").first(2).zeros()},
    {4, 14, N("INSCRICAO_EMPRESA")},
    {18, 4, col("PREFIXO_AGENCIA").first(4).zeros()},
    {22, 6, N("CODIGO_EMPRESA_BANCO")},
    {28, 4, blanks()},
    {32, 25, blanks()},
    {57, 2, rule(modalidade, "modalidade").zeros()},
    {59, 15, rule(nossoNumero, "NOSSO_NUMERO").first(15).upper().zeros()},
    {74, 33, blanks()},
    {107, 2, rule(registro, "COBRANCA_REGISTRADA").zeros()},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 29, blanks()},
    {140, 3, lit("104")},
    {143, 240, rule(mensagem, "mensagem do boleto").first(240).blanks().plain()},
    {383, 12, blanks()},
    {395, 6, sequence()},
});

constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

// caixav2: the beneficiary code in 7 digits after the agency in the header,
// in place of the agency in the detail, and the date interest runs from.
constexpr auto kHeaderV2 = derive(kHeader, {
    {31, 7, N("CODIGO_EMPRESA_BANCO")},
    {38, 9, blanks()},
    {101, 3, lit("007")},
    {104, 286, blanks()},
});

constexpr auto kDetailV2 = derive(kDetail, {
    {18, 3, lit("000")},
    {21, 7, N("CODIGO_EMPRESA_BANCO")},
    {74, 4, blanks()},
    {78, 6, N("DATA_MORA")},
    {84, 1, lit("0")},
    {85, 22, blanks()},
});

LayoutDef cnab400(RecordRef header, RecordRef detail) {
  return {.indexes = {1},
          .header = header,
          .perRow = {{detail}, {kMensagem, registroMensagem}},
          .trailer = kTrailer,
          .numbering = Numbering::writerCounter};
}

}  // namespace

const WriterDef caixa = {.bankText = "o Banco Caixa", .layouts = {cnab400(kHeader, kDetail)}};

const WriterDef caixav2 = {.bankText = "o Banco Caixa", .layouts = {cnab400(kHeaderV2, kDetailV2)}};

}  // namespace cobranca::writers
