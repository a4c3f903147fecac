// CNAB 400 layout of the correspondent banks (writer correspondente_autbank):
// header with the correspondent's code and name at 77-94, one detail of
// type 1 per title whose positions 63-107 depend on the remittance bank,
// for bank 212 an assignment record 2 after each detail, and the trailer.
// Records are numbered by the writer's own counter, which starts from the
// first row's line number.
#include "writers/correspondente_autbank.hpp"

#include "writers/rule_text.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace autbank_rules {
namespace {

using namespace rule_text;

// Reads the row it is given, so the choice of bank rules is made title by title.
std::int64_t bancoRemessa(const Row& row) { return row.integer("CODIGO_BANCO_REMESSA"); }
bool via212(const Row& row) { return bancoRemessa(row) == 212; }
bool via341(const Row& row) { return bancoRemessa(row) == 341; }
// Groups the two banks that use kDetail; any other bank gets kDetailOutros.
bool viaCorrespondente(const Row& row) { return bancoRemessa(row) == 623 || via212(row); }
// Only the first character counts, so "6" and "61" both match, and an empty carteira does not.
bool carteiraSeis(const Row& row) { return row.text("CARTEIRA_IMPRESSAO").substr(0, 1) == "6"; }

// Only shortens; padding is left to the caller or to the table's field.
std::string primeiros(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// ASCII letters only; other bytes and the length stay unchanged.
std::string maiusculas(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

// Shared by the header and by both detail tables, so the identification reads the same in all of
// them.
std::string identificacaoEmpresa(const Row& row) {
  std::string id = primeiros(row.text("IDENTIFICACAO_EMPRESA_COBRANCA"), 20);
  // Filling up to 20 with blanks leaves the field's zero fill nothing to add. For bank 212 "123"
  // is followed by 17 blanks, while for other banks it ends up behind 17 zeros.
  if (via212(row)) id.resize(20, ' ');
  return id;
}

std::string bancoCorrespondente(const Row& row) {
  // The row set gives an empty text for a title without a correspondent.
  const std::string correspondente = row.text("DESC_BANCO_CORRESPONDENTE");
  // Only banks 623 and 212 fall back to the title's own bank name. For the others the empty text
  // goes on to the field.
  if (correspondente.empty() && viaCorrespondente(row)) return row.text("DESC_BANCO");
  return correspondente;
}

// Outside carteira 6 the empty text becomes eleven zeros through the field's fill.
std::string nossoNumeroCarteira(const Row& row) {
  return carteiraSeis(row) ? primeiros(row.text("NOSSO_NUMERO"), 11) : std::string();
}

// Without a fine the empty text leaves all 18 positions blank.
std::string multa(const Row& row) {
  if (row.number("PORCENTAGEM_MULTA") <= 0) return {};
  // The parts are 1 + 13 + 4 = 18 positions, the whole range 90-107. A value of "20000" gives "2",
  // "0000000020000" and "01" with two blanks.
  return "2" + retZero(maiusculas(primeiros(row.text("PORCENTAGEM_MULTA_4C"), 13)), 13) + "01  ";
}

// Bank 341 is left out because its number goes into positions 71-83 through nossoNumeroBanco; here
// it gets zeros.
std::string nossoNumeroCurto(const Row& row) {
  return !via341(row) && carteiraSeis(row) ? primeiros(row.text("NOSSO_NUMERO"), 8) : std::string();
}

// The first test looks at the remittance bank, the second at the title's CODIGO_BANCO, which is a
// different column. For 341 the number "12345678" becomes "0000012345678"; when neither test
// holds, the field stays blank.
std::string nossoNumeroBanco(const Row& row) {
  if (via341(row)) return retZero(primeiros(row.text("NOSSO_NUMERO"), 8), 13);
  if (row.integer("CODIGO_BANCO") == 237) return retZero(primeiros(row.text("NOSSO_NUMERO"), 13), 13);
  return {};
}

std::string carteira(const Row& row) { return via341(row) ? "A" : row.text("CARTEIRA_IMPRESSAO"); }

// Compares the whole text without trimming, so only an exact capital "S" gives "A".
std::string aceite(const Row& row) { return row.text("ACEITE_COBRANCA") == "S" ? "A" : "N"; }

std::string sacador(const Row& row) {
  return row.integer("IMPRIME_SACADOR_AVALISTA") == 1 ? row.text("SACADOR_AVALISTA") : std::string();
}

// Banks 341 and 212 get a fixed "1"; the others, 623 included, take the column's value.
std::string moeda(const Row& row) { return via341(row) || via212(row) ? "1" : row.text("MOEDA"); }

std::string numeroRegistro(const Emission& e) {
  // The header is record 1; an empty batch has no first line to start from.
  const std::int64_t primeira = e.first.exists() ? e.first.integer("SEQUENCIAL_LINHA") : 2;
  // The writer's own counter wins when there is one; otherwise the emission's sequence stands in
  // for it.
  const int registro = e.counters ? e.counters->record : e.sequence;
  // The first detail is record 2, so subtracting 2 makes it carry the first row's line number:
  // with a first line of 10, record 2 gives 10 and record 5 gives 13.
  return std::to_string(primeira + registro - 2);
}

// This and the next condition are exact opposites, so each title gets exactly one detail record.
// cedidoAoOriginal overlaps with this one and adds a second record for bank 212.
bool viaCorrespondente(const Emission& e) { return viaCorrespondente(e.row); }
bool viaOutroBanco(const Emission& e) { return !viaCorrespondente(e.row); }
bool cedidoAoOriginal(const Emission& e) { return via212(e.row); }

}  // namespace autbank_rules

namespace {

using namespace autbank_rules;

constexpr auto& N = columns::Z;  // a number zero-padded
using columns::nome;
// Gives details, assignment records and trailer one common source for positions 395-400, so their
// numbers run on without a break.
constexpr Source numero() { return rule(numeroRegistro, "sequencial do registro").zeros(); }

// Its record number is a literal, since the header is number 1 whatever line the first row starts
// from.
constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 20, rule(identificacaoEmpresa, "IDENTIFICACAO_EMPRESA_COBRANCA").zeros()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 18, rule(bancoCorrespondente, "DESC_BANCO_CORRESPONDENTE").alpha(18)},
    {95, 6, N("DATA_REMESSA")},
    {101, 294, blanks()},
    {395, 6, lit("000001")},
});

// Banks 623 and 212.
constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, N("TIPO_INSCRICAO_EMPRESA")},
    {4, 14, N("INSCRICAO_EMPRESA")},
    {18, 20, rule(identificacaoEmpresa, "IDENTIFICACAO_EMPRESA_COBRANCA").zeros()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 11, rule(nossoNumeroCarteira, "NOSSO_NUMERO").upper().zeros()},
    {74, 16, blanks()},
    {90, 18, rule(multa, "PORCENTAGEM_MULTA_4C").blanks()},
    {108, 1, rule(carteira, "CARTEIRA_IMPRESSAO").blanks()},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").first(10).upper().blanks()},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 3, N("CODIGO_BANCO")},
    {143, 5, lit("00000")},
    {148, 2, lit("01")},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, N("DATA_EMISSAO")},
    {157, 2, N("INSTRUCAO_1")},
    {159, 2, N("INSTRUCAO_2")},
    {161, 13, N("VALOR_MORA_DIARIA").money()},
    {174, 6, N("DATA_DESCONTO")},
    {180, 13, N("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, N("VALOR_ABATIMENTO").money()},
    {219, 2, N("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, N("CPF_CNPJ_CLIENTE")},
    {235, 30, nome("RAZAO_SOCIAL_CLIENTE", 30)},
    {265, 10, blanks()},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, N("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 30, rule(sacador, "SACADOR_AVALISTA").upper().alpha(30).plain()},
    {382, 10, blanks()},
    {392, 2, N("DIAS_PROTESTO")},
    {394, 1, rule(moeda, "MOEDA").zeros()},
    {395, 6, numero()},
});

// The other remittance banks: Itaú's and Bradesco's nosso número places.
constexpr auto kDetailOutros = derive(kDetail, {
    {63, 8, rule(nossoNumeroCurto, "NOSSO_NUMERO").upper().zeros()},
    {71, 13, rule(nossoNumeroBanco, "NOSSO_NUMERO").upper().blanks()},
    {84, 24, blanks()},
});

// The text takes exactly 36 positions. Changing it means adjusting its width and the start and
// length of the blanks after it.
constexpr auto kCessao = record<400>({
    {1, 1, lit("2")},
    {2, 1, lit("0")},
    {3, 36, lit("Credito cedido ao Banco Original S/A")},
    {39, 356, blanks()},
    {395, 6, numero()},
});

// Takes its number from the same rule as the details, so it follows the last record written, be it
// a detail or an assignment.
constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, numero()},
});

}  // namespace

// The order of perRow matters: the assignment record has to follow the detail of its own title.
// The writerCounter numbering goes with numeroRegistro, which counts records and not rows, because
// bank 212 writes two per title.
const WriterDef correspondente_autbank = {
    .bankText = "o Banco informado",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetail, viaCorrespondente}, {kDetailOutros, viaOutroBanco}, {kCessao, cedidoAoOriginal}},
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}}};

}  // namespace cobranca::writers
