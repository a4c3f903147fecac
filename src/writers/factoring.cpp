// Factoring layout (writers kobold, zfac, trend_bank): the 400-position file
// factoring companies design for themselves. A short header names the
// company by its code at the factoring company; the detail carries the
// title, the debtor and the debtor's address, and ends with a five-digit
// sequence number (positions 396-400), so the UF takes 394-395.
//
// kobold is the base; zfac differs in a handful of fields; trend_bank is
// zfac with every field trimmed and padded (alphanumerics cut to their
// width), the Bradesco layout's nosso número and the writer counter.
#include "writers/factoring.hpp"

#include "session/nosso_numero.hpp"
#include "writers/bradesco_family.hpp"
#include "writers/writer_list.hpp"

#include "writers/rule_text.hpp"

namespace cobranca::writers {

namespace factoring_rules {
namespace {

using namespace rule_text;



}  // namespace

std::string nossoNumeroKobold(const Row& row) {
  const std::string n = row.text("NOSSO_NUMERO");
  if (n == "." || n == "0") return n;
  const std::string joined =
      row.text("PREFIXO_AGENCIA") + retZero(row.text("CONTA_CORRENTE"), 5) + row.text("CODIGO_CARTEIRA") + n;
  return n + pkg_remessa::numero_titulo_kobold(joined);
}

std::string sequenciaCinco(const Row& row) {
  // The row's SEQUENCIAL_LINHA without its first digit: the same number in
  // five positions. Beyond 99 999 records the field cannot hold it and the
  // engine refuses the file instead of repeating numbers.
  const std::string s = trimmed(row.text("SEQUENCIAL_LINHA"));
  const auto nonZero = s.find_first_not_of('0');
  return nonZero == std::string::npos ? std::string() : s.substr(nonZero);
}

std::string foneFinal(const Row& row) {
  const std::string f = row.text("FONE_CLIENTE");
  return f.size() > 10 ? f.substr(f.size() - 10) : f;
}

}  // namespace factoring_rules

namespace {

using namespace factoring_rules;

constexpr auto kHeaderKobold = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 9, lit("COBRANCA ")},
    {21, 12, blanks()},
    {33, 8, col("CODIGO_EMPRESA_BANCO").first(8).zeros()},
    {41, 7, blanks()},
    {48, 30, col("NOME_EMPRESA").first(30).blanks()},
    {78, 18, blanks()},
    {96, 6, col("DATA_REMESSA").zeros()},
    {102, 293, blanks()},
    {395, 6, sequence()},
});

constexpr auto kDetailKobold = record<400>({
    {1, 1, lit("1")},
    {2, 21, blanks()},
    {23, 8, col("CODIGO_EMPRESA_BANCO").first(8).zeros()},
    {31, 32, col("SEU_NUMERO").blanks()},
    {63, 10, rule(nossoNumeroKobold, "NOSSO_NUMERO").first(10).zeros()},
    {73, 4, lit("0000")},
    {77, 32, blanks()},
    {109, 2, col("CODIGO_INSTRUCAO_COBRANCA").zeros()},
    {111, 10, col("NUMERO_TITULO").blanks()},
    {121, 6, col("DATA_VENCIMENTO").zeros()},
    {127, 13, col("VALOR_ABERTO").numeric(13).money()},
    {140, 9, blanks()},
    {149, 1, col("ESPECIE_BOLETO").first(1).zeros()},
    {150, 1, lit("F")},
    {151, 6, col("DATA_EMISSAO").zeros()},
    {157, 13, zeros()},
    {170, 6, col("DATA_DESCONTO").zeros()},
    {176, 10, col("NOTA_FISCAL").zeros()},
    {186, 64, blanks()},
    {250, 13, zeros()},
    {263, 2, blanks()},
    {265, 14, col("CPF_CNPJ_CLIENTE").zeros()},
    {279, 40, col("RAZAO_SOCIAL_CLIENTE").first(40).upper().blanks().plain()},
    {319, 37, col("ENDERECO_CLIENTE").first(37).upper().blanks().plain()},
    {356, 15, col("BAIRRO_CLIENTE").first(15).upper().blanks().plain()},
    {371, 8, col("CEP_CLIENTE").zeros()},
    {379, 15, col("CIDADE_CLIENTE").first(15).upper().blanks().plain()},
    {394, 2, col("UF_CLIENTE").first(2).upper().blanks().plain()},
    {396, 5, rule(sequenciaCinco, "SEQUENCIAL_LINHA").zeros()},
});

constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

constexpr auto kHeaderZfac = derive(kHeaderKobold, {
    {48, 30, col("NOME_EMPRESA").first(30).upper().blanks().plain()},
});

constexpr auto kDetailZfac = derive(kDetailKobold, {
    {31, 32, col("SEU_NUMERO").first(32).upper().blanks()},
    {63, 10, lit("0000000000")},
    {73, 36, blanks()},
    {111, 10, col("NUMERO_TITULO").first(10).upper().blanks()},
    {127, 13, col("VALOR").zeros().money()},
    {149, 1, lit("D")},
    {157, 13, col("VALOR_DESCONTO").zeros().money()},
    {176, 10, rule(foneFinal, "FONE_CLIENTE").blanks()},
    {250, 13, col("VALOR_ABATIMENTO").zeros().money()},
});

// trend_bank: the zfac layout with every field trimmed and padded to its
// width ("N": zeros in front, an over-long number refused; "A": blanks
// after, cut).
constexpr Source N(std::string_view column) { return col(column).trimmed().zeros(); }
constexpr Source A(std::string_view column, int n) { return col(column).alpha(n); }

constexpr auto kHeaderTrend = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 9, lit("COBRANCA ")},
    {21, 12, blanks()},
    {33, 8, N("CODIGO_EMPRESA_BANCO")},
    {41, 7, blanks()},
    {48, 30, col("NOME_EMPRESA").upper().alpha(30).plain()},
    {78, 18, blanks()},
    {96, 6, N("DATA_REMESSA")},
    {102, 293, blanks()},
    {395, 6, sequence()},
});

constexpr auto kDetailTrend = record<400>({
    {1, 1, lit("1")},
    {2, 21, zeros()},
    {23, 8, N("CODIGO_EMPRESA_BANCO")},
    {31, 32, A("SEU_NUMERO", 32).upper()},
    {63, 8, zeros()},
    {71, 12, rule(bradesco_rules::nossoNumero, "NOSSO_NUMERO").alpha(12)},
    {83, 26, blanks()},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, A("NUMERO_TITULO", 10).upper()},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 9, blanks()},
    {149, 1, lit("D")},
    {150, 1, lit("F")},
    {151, 6, N("DATA_EMISSAO")},
    {157, 13, N("VALOR_DESCONTO").money()},
    {170, 6, N("DATA_DESCONTO")},
    {176, 10, A("FONE_CLIENTE", 10)},
    {186, 64, blanks()},
    {250, 13, N("VALOR_ABATIMENTO").money()},
    {263, 2, blanks()},
    {265, 14, N("CPF_CNPJ_CLIENTE")},
    {279, 40, col("RAZAO_SOCIAL_CLIENTE").upper().alpha(40).plain()},
    {319, 37, col("ENDERECO_CLIENTE").upper().alpha(37).plain()},
    {356, 15, col("BAIRRO_CLIENTE").upper().alpha(15).plain()},
    {371, 8, N("CEP_CLIENTE")},
    {379, 15, col("CIDADE_CLIENTE").upper().alpha(15).plain()},
    {394, 2, col("UF_CLIENTE").upper().alpha(2).plain()},
    {396, 5, sequence()},
});

}  // namespace

const WriterDef kobold = {
    .bankText = "a Factoring Kobold",
    .layouts = {{.indexes = {1},
                 .header = kHeaderKobold,
                 .perRow = {{kDetailKobold}},
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}}};

const WriterDef zfac = {
    .bankText = "a Factoring ZFAC",
    .layouts = {{.indexes = {1},
                 .header = kHeaderZfac,
                 .perRow = {{kDetailZfac}},
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}}};

const WriterDef trend_bank = {
    .bankText = "o Banco TrendBank",
    .layouts = {{.indexes = {1},
                 .header = kHeaderTrend,
                 .perRow = {{kDetailTrend}},
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}}};

}  // namespace cobranca::writers
