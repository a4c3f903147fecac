// Credit Partners CNAB 400 layout (writer creditpartners): the factoring
// company's header ("FATURIZACAO", code 999 and its name, layout "V.2.6"
// and the batch number), a detail of type 1 per title, then an invoice
// record 4 when the title is linked to an invoice and a fine record 3 when
// it carries a fine, all numbered by the writer counter.
#include "writers/creditpartners.hpp"

#include "writers/rule_text.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace creditpartners_rules {
namespace {

using namespace rule_text;

// Shared switch of the three guarantor rules below, so name, inscription type and number are sent
// together or left blank together. Only the value 1 turns them on.
bool comSacador(const Row& row) { return row.integer("IMPRIME_SACADOR_AVALISTA") == 1; }

// Compared as text after trimming: "02" becomes "01", and everything else, an empty type included,
// becomes "02".
std::string invertido(const std::string& tipo) { return trimmed(tipo) == "02" ? "01" : "02"; }

// Works on its own copy and counts bytes. The size test matters because resize would lengthen a
// shorter text with NUL characters.
std::string primeiros(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

}  // namespace

std::string tipoEmpresa(const Row& row) { return invertido(row.text("TIPO_INSCRICAO_EMPRESA")); }
std::string tipoCliente(const Row& row) { return invertido(row.text("TIPO_INSCRICAO_CLIENTE")); }

// Example: NOSSO_NUMERO "1234567" and a bank number ending in "p" join as "1234567p", become
// "1234567P", then "01234567P" and eight blanks.
std::string nossoNumero(const Row& row) {
  std::string n;
  if (row.integer("IMPRIME_BOLETO") == 0) {
    n = "00";
  } else {
    const std::string cp = row.text("NOSSO_NUMERO_CREDIT_PARTNERS");
    // The empty test guards size() - 1, which would wrap around and make substr throw. The cut
    // comes after the join, so a NOSSO_NUMERO of nine or more characters leaves no room for the
    // check character.
    n = primeiros(row.text("NOSSO_NUMERO") + (cp.empty() ? std::string() : cp.substr(cp.size() - 1)), 9);
    // Upper-cased here because the detail's field has no upper() step of its own.
    for (char& c : n)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    n = retZero(n, 9);
  }
  // Both branches end at the field's full 17 positions, with the blanks on the right.
  n.resize(17, ' ');
  return n;
}

// Tests the same column as nossoNumero, and the two must agree: "1" here goes with "00" there.
std::string emissaoBoleto(const Row& row) { return row.integer("IMPRIME_BOLETO") != 0 ? "2" : "1"; }

// An empty answer is enough here, since this field is padded with blanks.
std::string sacador(const Row& row) { return comSacador(row) ? row.text("SACADOR_AVALISTA") : std::string(); }

// The field is zero-padded, so an empty answer would be sent as "00"; two explicit blanks fill it
// instead. The type goes as the row holds it, without the inversion used for company and client.
std::string tipoSacador(const Row& row) {
  return comSacador(row) ? row.text("TIPO_INSCRICAO_SAC_AVALISTA") : std::string(2, ' ');
}

// Fourteen blanks for the same reason as in tipoSacador. The cut keeps a longer number from
// raising FieldOverflow, which zero-padded fields throw instead of truncating.
std::string inscricaoSacador(const Row& row) {
  return comSacador(row) ? primeiros(row.text("CPF_CNPJ_AVALISTA"), 14) : std::string(14, ' ');
}

// Tests for null only: a NOTA_SAIDA that is empty but not null still produces record 4.
bool comNota(const Emission& e) { return !e.row.value("NOTA_SAIDA").isNull(); }
bool comMulta(const Emission& e) { return e.row.number("PORCENTAGEM_MULTA") > 0; }

}  // namespace creditpartners_rules

namespace {

using namespace creditpartners_rules;

constexpr auto& N = columns::Z;  // a number zero-padded
using columns::nome;

// Each entry gives first position, width and source, and starts where the one before ends: 27 plus
// 4 gives 31. Changing a width means moving its neighbours so that the record still adds up to
// 400.
constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("FATURIZACAO    ")},
    {27, 4, lit("0001")},
    {31, 2, lit("00")},
    {33, 6, col("CODIGO_EMPRESA_BANCO").first(6).zeros()},
    {39, 8, blanks()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 3, lit("999")},
    {80, 15, nome("NOME_BANCO", 15)},
    {95, 6, N("DATA_REMESSA")},
    {101, 280, blanks()},
    {381, 5, lit("V.2.6")},
    {386, 9, N("NUMERO_REMESSA")},
    {395, 6, sequence()},
});

constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, rule(tipoEmpresa, "TIPO_INSCRICAO_EMPRESA").zeros()},
    {4, 14, col("INSCRICAO_EMPRESA").first(14).zeros()},
    {18, 4, lit("0001")},
    {22, 2, lit("00")},
    {24, 6, col("CODIGO_EMPRESA_BANCO").first(6).zeros()},
    {30, 8, blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 17, rule(nossoNumero, "NOSSO_NUMERO").blanks()},
    {80, 3, blanks()},
    {83, 1, rule(emissaoBoleto, "IMPRIME_BOLETO").zeros()},
    {84, 3, lit("001")},
    {87, 8, col("IDENTIFICADOR_TITULO_BANCO").first(8).zeros()},
    {95, 14, blanks()},
    {109, 2, col("CODIGO_INSTRUCAO_COBRANCA").first(2).zeros()},
    {111, 10, col("NUMERO_TITULO").first(10).blanks()},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 8, lit("00000000")},
    {148, 2, col("ESPECIE_BOLETO").first(2).zeros()},
    {150, 1, blanks()},
    {151, 6, N("DATA_EMISSAO")},
    {157, 4, lit("0000")},
    {161, 13, N("VALOR_MORA_DIARIA").money()},
    {174, 6, N("DATA_DESCONTO")},
    {180, 13, N("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, N("VALOR_ABATIMENTO").money()},
    {219, 2, rule(tipoCliente, "TIPO_INSCRICAO_CLIENTE").zeros()},
    {221, 14, N("CPF_CNPJ_CLIENTE")},
    {235, 40, nome("RAZAO_SOCIAL_CLIENTE", 40)},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, N("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 18, rule(sacador, "SACADOR_AVALISTA").first(18).upper().blanks().plain()},
    {370, 2, rule(tipoSacador, "TIPO_INSCRICAO_SAC_AVALISTA").zeros()},
    {372, 14, rule(inscricaoSacador, "CPF_CNPJ_AVALISTA").zeros()},
    {386, 8, lit("00000000")},
    {394, 1, blanks()},
    {395, 6, sequence()},
});

// One invoice a record: a title linked to two invoices comes as two rows.
constexpr auto kNota = record<400>({
    {1, 1, lit("4")},
    {2, 10, col("NUMERO_TITULO").first(10).blanks()},
    {12, 9, col("NOTA_SAIDA").first(9).blanks()},
    {21, 3, col("SERIE").first(3).blanks()},
    {24, 50, blanks()},
    {74, 44, col("CHAVE_ACESSO_NFE").first(44).blanks()},
    {118, 44, blanks()},
    {162, 6, col("DATA_EMISSAO_NS").numeric(6)},
    {168, 40, nome("NOME_EMPRESA", 40)},
    {208, 14, N("INSCRICAO_EMPRESA")},
    {222, 8, N("CEP_SACADOR")},
    {230, 13, N("VALOR_TOTAL_NOTA_FORMATADO").money()},
    {243, 152, blanks()},
    {395, 6, sequence()},
});

// The percentage sent comes from PORCENTAGEM_MULTA_CHAR, while comMulta decides on
// PORCENTAGEM_MULTA, so the row set has to keep both columns in step.
constexpr auto kMulta = record<400>({
    {1, 1, lit("3")},
    {2, 10, col("NUMERO_TITULO").first(10).blanks()},
    {12, 4, col("PORCENTAGEM_MULTA_CHAR").numeric(4).money()},
    {16, 379, blanks()},
    {395, 6, sequence()},
});

constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

}  // namespace

// The order of perRow is the order in the file: the detail has no condition, and the other two
// follow it when their test holds. A title with both invoice and fine takes three consecutive
// record numbers.
const WriterDef creditpartners = {
    .bankText = "o Banco Industrial do Brasil",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetail}, {kNota, comNota}, {kMulta, comMulta}},
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}}};

}  // namespace cobranca::writers
