// Banco Rural CNAB 400 writer (rural). The header names the company by its
// registered name (company parameters) and the bank by the code of the
// bank's settings; the detail carries the bank code and the agency prefix
// at 140-146 and Rural's eight-digit nosso número.
#include "session/dataset.hpp"
#include "writers/bancos_400.hpp"
#include "writers/rule_text.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace rural_rules {
namespace {

using namespace rule_text;

// The first row of an open screen query, or null.
const Value* firstOf(const Dataset* q, std::string_view column) {
  // A missing query, an empty one and one without the column all end in the same null, so each
  // caller needs just one fallback. The pointer refers to a cell inside the query and is to be
  // read at once, not kept.
  if (!q || q->empty() || q->indexOf(column) < 0) return nullptr;
  return &q->at(0, column);
}

}  // namespace

// Falls back to NOME_EMPRESA of the batch's first row when the query, its row or the column is
// absent. A cell that is there but null does not fall back: its text is used as it stands, unlike
// in codigoBanco.
std::string razaoSocial(const Emission& e) {
  const Value* v = firstOf(e.ctx ? e.ctx->Q_Parametros : nullptr, "RAZAO_SOCIAL");
  return v ? v->asString() : e.first.text("NOME_EMPRESA");
}

// The extra null test sends a null cell to the first row's CODIGO_BANCO as well. An empty text
// that is not null is still taken from the settings.
std::string codigoBanco(const Emission& e) {
  const Value* v = firstOf(e.ctx ? e.ctx->Q_Banco : nullptr, "CODIGO_BANCO");
  return v && !v->isNull() ? v->asString() : e.first.text("CODIGO_BANCO");
}

// Each part is padded on its own so that the agency starts at 143 whatever the bank code's length:
// "33" and "12" give "0330012". Neither part is cut, so a prefix over four characters makes the
// result longer than the field's seven.
std::string bancoAgencia(const Emission& e) {
  return retZero(codigoBanco(e), 3) + retZero(e.row.text("PREFIXO_AGENCIA"), 4);
}

// The length is measured on the trimmed text. From nine characters up the last eight are kept:
// eleven characters start at offset 3, so "12345678901" gives "45678901". The short case must be
// split off first because size - 8 is unsigned and would wrap below eight; it reads the column
// untrimmed.
std::string nossoNumero(const Row& row) {
  const std::string as = row.text("NOSSO_NUMERO");
  const std::string t = trimmed(as);
  const std::size_t size = bancos_400::caracteres(t);
  return size < 9 ? bancos_400::trecho(as, 0, 8) : bancos_400::trecho(t, size - 8);
}

std::string especie(const Row& row) { return row.integer("IMPRIME_BOLETO") == 1 ? "01" : "21"; }

// The comparison is exact, without trimming or case folding, so "s" or "S " gives "B".
std::string aceite(const Row& row) { return row.text("ACEITE_COBRANCA") == "S" ? "A" : "B"; }

}  // namespace rural_rules

namespace {

using namespace rural_rules;

using columns::Z;
using columns::nome;

constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("9")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 14, col("IDENTIFICACAO_EMPRESA_COBRANCA").first(14).zeros()},
    {41, 6, blanks()},
    {47, 30, rule(razaoSocial, "RAZAO_SOCIAL").first(30).upper().blanks().plain()},
    {77, 3, rule(codigoBanco, "CODIGO_BANCO").zeros()},
    {80, 15, lit("RURAL          ")},
    {95, 15, blanks()},
    {110, 6, lit("CD0V01")},
    {116, 279, blanks()},
    {395, 6, sequence()},
});

// The fields tile the 400 positions: each start is the previous start plus its width, and a width
// changed here has to be made up in a neighbour. For example 140 + 7 = 147, the blank that follows
// bank and agency.
constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 16, blanks()},
    {18, 14, col("IDENTIFICACAO_EMPRESA_COBRANCA").first(14).zeros()},
    {32, 2, Z("DIAS_PROTESTO")},
    {34, 2, Z("MOEDA")},
    {36, 1, lit("2")},
    {37, 1, blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 8, rule(nossoNumero, "NOSSO_NUMERO").upper().zeros()},
    {71, 10, Z("CODIGO_EMPRESA_BANCO")},
    {81, 2, blanks()},
    {83, 2, lit("02")},
    {85, 14, zeros()},
    {99, 9, blanks()},
    {108, 1, col("CARTEIRA_IMPRESSAO").first(1).blanks()},
    {109, 2, Z("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").first(10).upper().blanks()},
    {121, 6, Z("DATA_VENCIMENTO")},
    {127, 13, Z("VALOR").money()},
    {140, 7, rule(bancoAgencia, "banco e agência").zeros()},
    {147, 1, blanks()},
    {148, 2, rule(especie, "IMPRIME_BOLETO").zeros()},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, Z("DATA_EMISSAO")},
    {157, 4, lit("0000")},
    {161, 13, Z("VALOR_MORA_DIARIA").money()},
    {174, 6, Z("DATA_DESCONTO")},
    {180, 13, Z("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, Z("VALOR_ABATIMENTO").money()},
    {219, 2, col("TIPO_INSCRICAO_CLIENTE").blanks()},
    {221, 14, Z("CPF_CNPJ_CLIENTE")},
    {235, 40, nome("RAZAO_SOCIAL_CLIENTE", 40)},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, blanks()},
    {327, 8, Z("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 1, lit("1")},
    {353, 42, blanks()},
    {395, 6, sequence()},
});

}  // namespace

const WriterDef rural = {
    .bankText = "o Banco Rural",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetail}},
                 .trailer = bancos_400::kTrailer,
                 .numbering = Numbering::rowSet}}};

}  // namespace cobranca::writers
