// Sicoob (bank 756): CNAB 240 on layout index 0 (cnab240.cpp), its CNAB 400
// layout on index 1, one detail per row numbered by the row set.
#include "writers/cnab240.hpp"
#include "writers/record.hpp"
#include "writers/sicoob.hpp"
#include "writers/writer_list.hpp"

#include <cmath>

namespace cobranca::writers {

namespace sicoob_rules {
namespace {

// The tail is erased first, which leaves the offset b valid for the final cut: "  ab " has b = 2,
// becomes "  ab" and then "ab". A text of blanks returns early, so find_last_not_of is sure to
// find a character. Tabs and line ends are kept.
std::string trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  s.erase(s.find_last_not_of(' ') + 1);
  return s.substr(b);
}

// Brings a code to a form that can be compared: "1" and " 01 " both give "01", and a blank column
// gives "00". A longer text is not cut.
std::string code2(const Row& row, std::string_view column) {
  std::string c = trim(row.text(column));
  if (c.size() < 2) c.insert(0, 2 - c.size(), '0');
  return c;
}

// One switch for the beneficiary's type, registration and name. The three functions below must all
// go through it, or a record could pair one party's number with the other's type. A lower-case "s"
// does not count.
bool guarantorIsBeneficiary(const Row& row) { return trim(row.text("TIPO_CNPJ_REMESSA")) == "S"; }

// The rate with four implied decimals, rounded to a whole number.
std::string scaled(double v) { return std::to_string(std::llround(v * 10000.0)); }

}  // namespace

std::string beneficiarioTipo(const Row& row) {
  return row.text(guarantorIsBeneficiary(row) ? "TIPO_INSCRICAO_SACADOR3" : "TIPO_INSCRICAO_EMPRESA");
}
// Trimmed because the field fills with zeros up to 14: blanks left around an 11-digit number would
// take up places meant for zeros.
std::string beneficiarioInscricao(const Row& row) {
  return trim(row.text(guarantorIsBeneficiary(row) ? "INSCRICAO_EMPRESA_SACADOR" : "INSCRICAO_EMPRESA"));
}
std::string beneficiarioNome(const Row& row) {
  return row.text(guarantorIsBeneficiary(row) ? "SACADOR_AVALISTA" : "NOME_EMPRESA");
}
// Uses the same test as nomeAvalista, so that the "A" at 82 and the name at 352 appear together.
std::string avalista(const Row& row) { return row.number("IMPRIME_SACADOR_AVALISTA") == 1 ? "A" : " "; }
std::string nomeAvalista(const Row& row) {
  return row.number("IMPRIME_SACADOR_AVALISTA") == 1 ? row.text("SACADOR_AVALISTA") : "";
}
// Only the first character after trimming counts, in either case, so "Sim" is accepted too; this
// is looser than an exact comparison with "S".
std::string aceite(const Row& row) {
  const std::string a = trim(row.text("ACEITE_COBRANCA"));
  return !a.empty() && (a[0] == 'S' || a[0] == 's') ? "1" : "0";
}
// The daily rate times 30 gives a monthly one, and rounding comes after both multiplications:
// 0.033 a day is 0.99 a month, written "9900" and padded to "009900" in the field.
std::string moraMensal(const Row& row) { return scaled(row.number("PORCENTAGEM_MORA_DIARIA") * 30); }
// A fine of 2 % gives "20000", sent as "020000". Six positions with four decimals leave two digits
// for the whole part.
std::string multa(const Row& row) { return scaled(row.number("PORCENTAGEM_MULTA")); }

// The batch's first row decides for the whole file, and both instruction codes must be 01; the
// rates in the text are fixed and not read from the rows. An empty result leaves the field blank.
std::string mensagemTrailer(const Emission& e) {
  if (code2(e.first, "INSTRUCAO_1") != "01" || code2(e.first, "INSTRUCAO_2") != "01") return "";
  // Each of the two pieces is 40 characters long with its blanks, so the second starts at position
  // 235 of the trailer (195 + 40). A change of wording has to keep that padding.
  return "Após vencimento cobrar multa de 2% e    "
         "Juros de mora de 0,3% ao dia            ";
}

}  // namespace sicoob_rules

namespace {

using namespace sicoob_rules;

// The sequence number is the literal "000001", not sequence(), so this record has to stay the
// first of the file. The name at 47 follows the same switch as the beneficiary fields of the
// detail.
constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 8, lit("COBRANCA")},
    {20, 7, blanks()},
    {27, 4, col("PREFIXO_AGENCIA").first(4).zeros()},
    {31, 1, col("DIGITO_AGENCIA").first(1).upper().blanks()},
    {32, 8, col("CODIGO_CEDENTE").first(8).zeros()},
    {40, 1, col("DIGITO_CEDENTE").first(1).blanks()},
    {41, 6, blanks()},
    {47, 30, rule(beneficiarioNome, "nome do beneficiário").first(30).upper().blanks().plain()},
    {77, 13, lit("756BANCOOBCED")},
    {90, 5, blanks()},
    {95, 6, col("DATA_REMESSA").zeros()},
    {101, 7, col("NUMERO_REMESSA").zeros()},
    {108, 287, blanks()},
    {395, 6, lit("000001")},
});

// Columns that go through trimmed() before zeros() would otherwise count their blanks toward the
// width. The two rates at 161 and 167 are six wide with four decimals, unlike the 13-wide amounts,
// so their rules scale by 10000 and the sources must not be exchanged.
constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, rule(beneficiarioTipo, "tipo de inscrição do beneficiário").first(2).zeros()},
    {4, 14, rule(beneficiarioInscricao, "inscrição do beneficiário").zeros()},
    {18, 4, col("PREFIXO_AGENCIA").first(4).zeros()},
    {22, 1, col("DIGITO_AGENCIA").first(1).upper().blanks()},
    {23, 8, col("CONTA_CORRENTE").first(8).zeros()},
    {31, 1, col("DIGITO_CONTA_CORRENTE").first(1).blanks()},
    {32, 6, lit("000000")},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 12, col("NOSSO_NUMERO").first(12).upper().zeros()},
    {75, 2, lit("01")},
    {77, 2, lit("00")},
    {79, 3, blanks()},
    {82, 1, rule(avalista, "IMPRIME_SACADOR_AVALISTA").blanks()},
    {83, 3, blanks()},
    {86, 3, col("VARIACAO_CARTEIRA").first(3).zeros()},
    {89, 1, lit("0")},
    {90, 5, lit("00000")},
    {95, 1, lit("0")},
    {96, 6, lit("000000")},
    {102, 4, blanks()},
    {106, 1, lit("2")},
    {107, 2, col("CARTEIRA_IMPRESSAO").trimmed().zeros()},
    {109, 2, col("CODIGO_INSTRUCAO_COBRANCA").trimmed().zeros()},
    {111, 10, col("NUMERO_TITULO").first(10).upper().blanks()},
    {121, 6, col("DATA_VENCIMENTO").zeros()},
    {127, 13, col("VALOR").trimmed().zeros().money()},
    {140, 3, lit("756")},
    {143, 4, col("PREFIXO_AGENCIA").first(4).zeros()},
    {147, 1, col("DIGITO_AGENCIA").first(1).upper().blanks()},
    {148, 2, lit("01")},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").zeros()},
    {151, 6, col("DATA_EMISSAO").zeros()},
    {157, 2, col("INSTRUCAO_1").trimmed().zeros()},
    {159, 2, col("INSTRUCAO_2").trimmed().zeros()},
    {161, 6, rule(moraMensal, "PORCENTAGEM_MORA_DIARIA").zeros().money()},
    {167, 6, rule(multa, "PORCENTAGEM_MULTA").zeros().money()},
    {173, 1, blanks()},
    {174, 6, col("DATA_DESCONTO").zeros()},
    {180, 13, col("VALOR_DESCONTO").trimmed().zeros().money()},
    {193, 1, col("MOEDA").trimmed().zeros()},
    {194, 12, zeros()},
    {206, 13, col("VALOR_ABATIMENTO").trimmed().zeros().money()},
    {219, 2, col("TIPO_INSCRICAO_CLIENTE").trimmed().zeros()},
    {221, 14, col("CPF_CNPJ_CLIENTE").trimmed().zeros()},
    {235, 40, col("RAZAO_SOCIAL_CLIENTE").first(40).upper().blanks().plain()},
    {275, 37, col("ENDERECO_CLIENTE").first(37).upper().blanks().plain()},
    {312, 15, col("BAIRRO_CLIENTE").first(15).upper().blanks().plain()},
    {327, 8, col("CEP_CLIENTE").trimmed().zeros()},
    {335, 15, col("CIDADE_CLIENTE").first(15).upper().blanks().plain()},
    {350, 2, col("UF_CLIENTE").first(2).upper().blanks().plain()},
    {352, 40, rule(nomeAvalista, "SACADOR_AVALISTA").upper().alpha(40).plain()},
    {392, 2, col("DIAS_PROTESTO").trimmed().zeros()},
    {394, 1, blanks()},
    {395, 6, sequence()},
});

// The message takes an Emission rule because it looks at the batch's first row and not at a
// current one. Its 200 positions end at 394, right before the sequence number.
constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 193, blanks()},
    {195, 200, rule(mensagemTrailer, "mensagem").blanks()},
    {395, 6, sequence()},
});

}  // namespace

// The two layouts number their records independently: the CNAB 240 one comes complete from
// sicoobCnab240Layout, and the tables above serve index 1 alone.
const WriterDef sicoob = {.bankText = "o Banco informado",
                          .layouts = {sicoobCnab240Layout(),
                                      {.indexes = {1},
                                       .header = kHeader,
                                       .perRow = {{kDetail}},
                                       .trailer = kTrailer,
                                       .numbering = Numbering::rowSet}}};

}  // namespace cobranca::writers
