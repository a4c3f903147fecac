// Banco Paulista (611) CNAB 400 writer (paulista): the nosso número the
// Bradesco layout gives, and after the detail of a title with a stored
// boleto message a message record "2" with up to five lines of it. The
// records are numbered by the writer counter.
#include <exception>

#include "session/text.hpp"
#include "writers/bancos_400.hpp"
#include "writers/bradesco_family.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace paulista_rules {
namespace {

// Tied to the five text slots of kMensagem and to linha1 to linha5; a change here needs both to
// follow.
constexpr std::size_t kLinhas = 5;
// Per row in the file values: the flag and the five lines.
constexpr std::size_t kPorLinha = kLinhas + 1;

// Line n, from 0, of the current row's message. Each row owns six consecutive values, the flag
// first, so row 2 with n = 3 reads 2 * 6 + 1 + 3 = 16. Without file values, or past their end, the
// line is empty.
std::string linha(const Emission& e, std::size_t n) {
  const std::size_t at = e.row.index() * kPorLinha + 1 + n;
  return e.file && at < e.file->size() ? (*e.file)[at] : std::string();
}

}  // namespace

// "E" selects the company's name; any other value, blank included, selects NOME_BANCO.
std::string nomeEmpresa(const Row& row) {
  return row.text(row.text("TIPO_CNPJ_REMESSA") == "E" ? "NOME_EMPRESA" : "NOME_BANCO");
}

// Joins two slices of SEU_NUMERO with nothing between them; kDetail then cuts the result to 21
// characters and pads it with blanks.
std::string seuNumero(const Row& row) {
  const std::string s = row.text("SEU_NUMERO");
  return bancos_400::trecho(s, 2, 8) + bancos_400::trecho(s, 12, 13);
}

// Only the first character counts, in either case, and an empty value gives "N".
std::string aceite(const Row& row) {
  const std::string a = row.text("ACEITE_COBRANCA");
  return !a.empty() && (a[0] == 'S' || a[0] == 's') ? "A" : "N";
}

// Drops a single leading zero or blank, so a 14-character value starting with "0" fits the field's
// 13 positions. A shorter result is zero-padded again by kDetail.
std::string moraDiaria(const Row& row) {
  const std::string m = row.text("VALOR_MORA_DIARIA");
  return !m.empty() && (m[0] == '0' || m[0] == ' ') ? m.substr(1) : m;
}

// Splits a stored message into at most five lines. An asterisk in the text also ends a line.
std::vector<std::string> linhasMensagem(const std::string& mensagem) {
  std::string m = SubstituiTodos(SubstituiTodos(mensagem, "\r", "*"), "\n", "*");
  // A CR LF pair has become two asterisks and must count as one break: "A\r\nB" turns into "A**B",
  // then "A*B", which gives two lines.
  m = SubstituiTodos(m, "**", "*");
  std::vector<std::string> pieces;
  SeparaPorCaractere(U'*', m, pieces);
  if (pieces.size() > kLinhas) pieces.resize(kLinhas);
  return pieces;
}

// Looks up the messages for the whole file beforehand, in one flat list indexed by row position,
// the same position linha and comMensagem use. Values start empty, so a row that is skipped, not
// found or failing has no flag and gets no message record. Without the query in the context this
// holds for the whole file.
FileValues mensagens(const WriterContext& ctx, const Row& first) {
  const Dataset& rows = first.rows();
  FileValues out(rows.size() * kPorLinha);
  if (!ctx.Q_MensagemBoleto) return out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row row(rows, i);
    const double titulo = row.number("SEQUENCIAL_TITULO_RECEBER");
    // A title key of 0 or less has nothing to look up.
    if (titulo <= 0) continue;
    try {
      const Dataset found = ctx.Q_MensagemBoleto(titulo);
      if (found.empty()) continue;
      // Only the first row found is used. The text is split before the flag is set, so a failure
      // in reading it leaves the row without a message record.
      const std::vector<std::string> linhas = linhasMensagem(found.at(0, "MENSAGEM_COMPLETA").asString());
      out[i * kPorLinha] = "1";
      for (std::size_t n = 0; n < linhas.size(); ++n) out[i * kPorLinha + 1 + n] = linhas[n];
    } catch (const std::exception&) {
      // The bank receives the title without its message rather than no file.
    }
  }
  return out;
}

// Condition of the message record, tested against the flag that mensagens stored for this row.
bool comMensagem(const Emission& e) {
  const std::size_t at = e.row.index() * kPorLinha;
  return e.file && at < e.file->size() && (*e.file)[at] == "1";
}

// Each slot has its own function because a field rule receives only the emission, not a line
// number.
std::string linha1(const Emission& e) { return linha(e, 0); }
std::string linha2(const Emission& e) { return linha(e, 1); }
std::string linha3(const Emission& e) { return linha(e, 2); }
std::string linha4(const Emission& e) { return linha(e, 3); }
std::string linha5(const Emission& e) { return linha(e, 4); }

}  // namespace paulista_rules

namespace {

using bradesco_rules::sacadorAvalista;
using namespace paulista_rules;

using columns::Z;
using columns::nome;
// Cuts a line at 69 characters and pads it with blanks; the excess is dropped, not carried into
// the next slot.
constexpr Source mensagem(ContextRule r) { return rule(r, "MENSAGEM_COMPLETA").first(69).blanks().plain(); }

constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 14, col("CODIGO_EMPRESA_BANCO").first(14).zeros()},
    {41, 6, blanks()},
    {47, 30, rule(nomeEmpresa, "NOME_EMPRESA").first(30).upper().blanks().plain()},
    {77, 3, lit("611")},
    {80, 15, lit("Banco Paulista ")},
    {95, 6, Z("DATA_REMESSA")},
    {101, 294, blanks()},
    {395, 6, sequence()},
});

// Each entry gives start, width and source, and each start is the previous start plus its width
// (38 + 21 = 59). Changing a width therefore means moving the fields after it.
constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 16, blanks()},
    {18, 14, col("CODIGO_EMPRESA_BANCO").first(14).zeros()},
    {32, 6, blanks()},
    {38, 21, rule(seuNumero, "SEU_NUMERO").first(21).upper().blanks()},
    {59, 12, col("NOSSO_NUMERO_BRADESCO").first(12).upper().zeros()},
    {71, 10, Z("IDENTIFICACAO_EMPRESA_COBRANCA")},
    {81, 8, blanks()},
    {89, 6, Z("DATA_DESCONTO")},
    {95, 13, Z("VALOR_DESCONTO").money()},
    {108, 1, col("CARTEIRA_REMESSA").first(1).blanks()},
    {109, 2, col("CODIGO_INSTRUCAO_COBRANCA").first(2).zeros()},
    // The title number is text: a longer one is cut like every other
    // layout's, not refused.
    {111, 10, col("NUMERO_TITULO").first(10).zeros()},
    {121, 6, Z("DATA_VENCIMENTO")},
    {127, 13, Z("VALOR").money()},
    {140, 7, zeros()},
    {147, 1, blanks()},
    {148, 2, lit("01")},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, Z("DATA_EMISSAO")},
    {157, 2, Z("INSTRUCAO_1")},
    {159, 2, Z("INSTRUCAO_2")},
    {161, 13, rule(moraDiaria, "VALOR_MORA_DIARIA").zeros().money()},
    {174, 6, Z("DATA_DESCONTO")},
    {180, 13, Z("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, Z("VALOR_ABATIMENTO").money()},
    {219, 2, Z("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, Z("CPF_CNPJ_CLIENTE")},
    {235, 40, nome("RAZAO_SOCIAL_CLIENTE", 40)},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, blanks()},
    {327, 8, Z("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 40, rule(sacadorAvalista, "SACADOR_AVALISTA").first(40).upper().blanks().plain()},
    {392, 2, blanks()},
    {394, 1, lit("0")},
    {395, 6, sequence()},
});

// Five slots of 70 positions, 69 of text and a closing "3", fill 38 to 387. Lines the message does
// not have stay blank, but their "3" is still written.
constexpr auto kMensagem = record<400>({
    {1, 1, lit("2")},
    {2, 1, lit("1")},
    {3, 15, blanks()},
    {18, 14, col("CODIGO_EMPRESA_BANCO").first(14).zeros()},
    {32, 6, blanks()},
    {38, 69, mensagem(linha1)},
    {107, 1, lit("3")},
    {108, 69, mensagem(linha2)},
    {177, 1, lit("3")},
    {178, 69, mensagem(linha3)},
    {247, 1, lit("3")},
    {248, 69, mensagem(linha4)},
    {317, 1, lit("3")},
    {318, 69, mensagem(linha5)},
    {387, 1, lit("3")},
    {388, 7, blanks()},
    {395, 6, sequence()},
});

}  // namespace

// The message record follows its own detail and is sent only when comMensagem holds. A title thus
// takes one or two record numbers, which is why numbering comes from the writer counter and not
// from the row's position. The prepare step supplies the values that the condition and the message
// fields read.
const WriterDef paulista = {
    .bankText = "o Banco Paulista",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetail}, {kMensagem, comMensagem}},
                 .trailer = bancos_400::kTrailer,
                 .numbering = Numbering::writerCounter}},
    .prepare = mensagens};

}  // namespace cobranca::writers
