// Banco Sofisa revisions (writers sofisav2 and sofisav2_sacador), written as
// their differences from sofisa: the correspondent's nosso número in 11
// positions (63-73), the bank's own at 74-86, the fine at 90-107 and, in
// sofisav2, the guarantor's registration at 4-17 and a drawer record 5
// after the detail of a title with guarantor (numbered by the writer
// counter like sofisa's records).
#include "writers/sofisav2.hpp"

#include "writers/rule_text.hpp"
#include "writers/sofisa.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace sofisav2_rules {
namespace {

bool enviaSacador(const Row& row) { return row.integer("IMPRIME_SACADOR_AVALISTA") == 1; }

}  // namespace

std::string inscricao(const Row& row) {
  return row.text(enviaSacador(row) ? "CPF_CNPJ_AVALISTA" : "INSCRICAO_EMPRESA");
}

std::string multa(const Row& row) {
  if (row.number("PORCENTAGEM_MULTA") <= 0) return std::string(16, '0') + "  ";
  std::string p = row.text("PORCENTAGEM_MULTA_4C");
  if (p.size() > 13) p.resize(13);
  for (char& c : p)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return "2" + rule_text::retZero(p, 13) + "01  ";
}

std::string logradouroSacadorFiltrado(const Row& row) { return sofisa_rules::filtrado(row.text("LOGRADOURO_SACADOR")); }
std::string bairroSacadorFiltrado(const Row& row) { return sofisa_rules::filtrado(row.text("BAIRRO_SACADOR")); }
std::string cidadeSacadorFiltrada(const Row& row) { return sofisa_rules::filtrado(row.text("CIDADE_SACADOR")); }

bool comSacador(const Emission& e) { return enviaSacador(e.row); }

}  // namespace sofisav2_rules

namespace {

using namespace sofisa_layout;
using namespace sofisav2_rules;

// sofisav2_sacador: the company's registration at 4-17, no drawer record.
constexpr auto kDetailSacador = derive(kDetail, {
    {63, 11, col("NOSSO_NUMERO_BCOCORRESPONDENTE").first(11).upper().zeros()},
    {74, 13, rule(sofisa_rules::nossoNumero, "NOSSO_NUMERO").first(13).upper().zeros()},
    {87, 3, blanks()},
    {90, 18, rule(multa, "PORCENTAGEM_MULTA_4C").blanks()},
});
constexpr auto kDetailSacador444 = extend<444>(kDetailSacador, {{401, 44, Z("CHAVE_ACESSO_NFE")}});

constexpr auto kDetailV2 = derive(kDetailSacador, {{4, 14, rule(inscricao, "CPF_CNPJ_AVALISTA").blanks()}});
constexpr auto kDetailV2_444 = extend<444>(kDetailV2, {{401, 44, Z("CHAVE_ACESSO_NFE")}});

constexpr auto kSacador = record<400>({
    {1, 1, lit("5")},
    {2, 120, blanks()},
    {122, 2, Z("TIPO_INSCRICAO_SAC_AVALISTA637")},
    {124, 14, col("CPF_CNPJ_AVALISTA").blanks()},
    {138, 40, rule(logradouroSacadorFiltrado, "LOGRADOURO_SACADOR").first(40).upper().blanks()},
    {178, 12, rule(bairroSacadorFiltrado, "BAIRRO_SACADOR").first(12).upper().blanks()},
    {190, 8, Z("CEP_SACADOR")},
    {198, 15, rule(cidadeSacadorFiltrada, "CIDADE_SACADOR").first(15).upper().blanks()},
    {213, 2, nome("ESTADO_SACADOR", 2)},
    {215, 180, blanks()},
    {395, 6, sequence()},
});

}  // namespace

const WriterDef sofisav2 = {
    .bankText = "o Banco Sofisa",
    .layouts = {{.indexes = {1, 2},
                 .header = kHeader,
                 .perRow = {{kDetailV2, cnab400}, {kDetailV2_444, cnab444}, {kSacador, comSacador}},
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}}};

const WriterDef sofisav2_sacador = {
    .bankText = "o Banco Sofisa",
    .layouts = {{.indexes = {1, 2},
                 .header = kHeader,
                 .perRow = {{kDetailSacador, cnab400}, {kDetailSacador444, cnab444}},
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}}};

}  // namespace cobranca::writers
