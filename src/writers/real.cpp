// Banco Real CNAB 400 layout (writer real, bank 356), written from the
// older row set Q_ArquivoReal: header "356BANCO REAL", and per title a
// detail of type 1 followed by a message record 8 with the daily-interest
// and protest texts. The row set numbers both records of a row (2n and
// 2n + 1) and the trailer (2N + 2). The bank takes any layout choice.
#include "writers/real.hpp"

#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace real_rules {
namespace {

std::string parte(const Row& row, std::size_t from, std::size_t n) {
  const std::string cnpj = row.text("CNPJ_EMPRESA");
  return from < cnpj.size() ? cnpj.substr(from, n) : std::string();
}

}  // namespace

std::string cnpjRaiz(const Row& row) { return parte(row, 0, 8); }
std::string cnpjFilial(const Row& row) { return parte(row, 8, 4); }
std::string cnpjControle(const Row& row) { return parte(row, 12, 2); }

std::string numeroBanco(const Row& row) {
  const std::string n = row.text("NUMERO_TITULO_BANCO");
  return n.size() < 7 ? std::string(7 - n.size(), ' ') + n : n;
}

}  // namespace real_rules

namespace {

using namespace real_rules;

// The row set gives these columns in the field's form already; zero
// padding only refuses one that came longer (an agency of five digits, an
// amount of fourteen) instead of shifting the record.
constexpr auto& N = columns::Z;  // a number zero-padded
constexpr Source A(std::string_view column) { return col(column).blanks(); }

constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 25, lit("1REMESSA01COBRANCA       ")},
    {27, 1, lit("0")},
    {28, 4, N("AGENCIA")},
    {32, 1, lit("0")},
    {33, 7, A("CONTA")},
    {40, 7, blanks()},
    {47, 30, col("NOME_EMPRESA").first(30).upper().blanks().plain()},
    {77, 3, lit("356")},
    {80, 15, lit("BANCO REAL     ")},
    {95, 6, N("DATA_REMESSA")},
    {101, 8, lit("01600BPI")},
    {109, 286, blanks()},
    {395, 6, sequence()},
});

constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, lit("02")},
    {4, 8, rule(cnpjRaiz, "CNPJ_EMPRESA").zeros()},
    {12, 4, rule(cnpjFilial, "CNPJ_EMPRESA").zeros()},
    {16, 2, rule(cnpjControle, "CNPJ_EMPRESA").zeros()},
    {18, 1, lit("0")},
    {19, 4, N("AGENCIA")},
    {23, 1, lit("0")},
    {24, 7, A("CONTA")},
    {31, 7, blanks()},
    {38, 25, A("SEQUENCIAL_TITULO_RECEBER")},
    {63, 2, lit("00")},
    {65, 7, rule(numeroBanco, "NUMERO_TITULO_BANCO").zeros()},
    {72, 1, lit("1")},
    {73, 2, lit("00")},
    {75, 1, lit("0")},
    {76, 13, zeros()},
    {89, 7, blanks()},
    {96, 9, lit("000000000")},
    {105, 3, blanks()},
    {108, 1, N("CARTEIRA")},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, A("NUMERO_TITULO")},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 3, lit("356")},
    {143, 5, lit("00000")},
    {148, 2, lit("07")},
    {150, 1, lit("A")},
    {151, 6, N("DATA_EMISSAO")},
    {157, 2, lit("00")},
    {159, 2, blanks()},
    {161, 1, lit("0")},
    {162, 12, N("MORA_DIARIA").money()},
    {174, 6, N("DATA_DESCONTO")},
    {180, 13, N("DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, N("ABATIMENTO").money()},
    {219, 2, N("TIPO_INSCRICAO")},
    {221, 14, N("CNPJ")},
    {235, 40, A("RAZAO_SOCIAL")},
    {275, 40, A("ENDERECO")},
    {315, 12, A("BAIRRO")},
    {327, 8, A("CEP")},
    {335, 15, A("CIDADE")},
    {350, 2, A("UF")},
    {352, 40, blanks()},
    {392, 1, lit("0")},
    {393, 2, lit("07")},
    {395, 6, sequence()},
});

// The message record. The row set's QUEBRA column (CR LF and "8") ends the
// detail's line and opens this record; the engine ends every line, so the
// record states its "8" itself and the bytes are the same.
constexpr auto kMensagem = record<400>({
    {1, 1, lit("8")},
    {2, 1, lit("1")},
    {3, 1, lit("0")},
    {4, 4, N("AGENCIA")},
    {8, 1, lit("0")},
    {9, 7, A("CONTA")},
    {16, 10, A("NUMERO_TITULO")},
    {26, 69, A("MENSAGEM1")},
    {95, 1, lit("3")},
    {96, 69, A("MENSAGEM2")},
    {165, 1, lit("3")},
    {166, 210, blanks()},  // three empty message slots (69 positions and a blank each)
    {376, 16, blanks()},
    {392, 3, lit("000")},
    {395, 6, N("SEQUENCIAL_LINHA2")},
});

constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 6, N("QUANTIDADE_TITULOS")},
    {8, 13, N("VALOR_TOTAL").money()},
    {21, 374, blanks()},
    {395, 6, sequence()},
});

}  // namespace

const WriterDef real = {
    .bankText = "o Banco Real",
    .layouts = {{.indexes = {},
                 .header = kHeader,
                 .perRow = {{kDetail}, {kMensagem}},
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}},
    .rows = &WriterContext::Q_ArquivoReal};

}  // namespace cobranca::writers
