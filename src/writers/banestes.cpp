// Banestes CNAB 400 layout (writer banestes, bank 021): header
// "021BANESTES", a detail of type 1 per row and, for a title sent with a
// guarantor under instruction "24", a second record 1 that carries the
// guarantor; records numbered by the writer counter.
#include "writers/banestes.hpp"

#include "writers/rule_text.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace banestes_rules {
namespace {

using namespace rule_text;

// This one test picks the name, the inscription type and the inscription number, so that the three
// describe the same party. The match is exact: "e" selects the agency.
bool empresa(const Row& row) { return row.text("TIPO_CNPJ_REMESSA") == "E"; }
// Shared by the two guarantor fields of the detail and by registroSacador, so a second record is
// not written for a title whose detail leaves those fields blank.
bool comSacador(const Row& row) { return row.integer("IMPRIME_SACADOR_AVALISTA") == 1; }

// n characters of a text from its second one.
std::string doSegundo(const std::string& s, std::size_t n) { return s.size() > 1 ? s.substr(1, n) : std::string(); }

}  // namespace

std::string nomeBeneficiario(const Row& row) { return row.text(empresa(row) ? "NOME_EMPRESA" : "NOME_BANCO"); }

std::string tipoInscricao(const Row& row) {
  return row.text(empresa(row) ? "TIPO_INSCRICAO_SACADOR" : "TIPO_INSCRICAO_AGENCIA");
}

std::string inscricao(const Row& row) { return row.text(empresa(row) ? "INSCRICAO_EMPRESA" : "INSCRICAO_AGENCIA"); }

// Tests the same column in the same way as percentualMulta, so the flag "1" and a percentage go
// together; zero or a negative value gives "0" and no percentage.
std::string comMulta(const Row& row) { return row.number("PORCENTAGEM_MULTA") > 0 ? "1" : "0"; }

// The amount test reads the numeric column, while the text sent comes from the CHAR column, cut to
// 9 characters. The empty text without a fine becomes nine zeros in kDetail.
std::string percentualMulta(const Row& row) {
  return row.number("PORCENTAGEM_MULTA") > 0 ? row.text("PORCENTAGEM_MULTA_CHAR").substr(0, 9) : std::string();
}

// Takes up to 9 characters after the first: "0000001234" gives "000001234". A text of one
// character or none gives an empty string, which zeros() in kSacador fills.
std::string valorMulta(const Row& row) { return doSegundo(row.text("VALOR_MULTA_FORMATADO"), 9); }

// The blank is returned explicitly because the field is padded with zeros(): an empty string would
// be sent as "0" instead of a blank.
std::string tipoInscricaoSacador(const Row& row) {
  return comSacador(row) ? numeric(row.text("TIPO_INSCRICAO_EMPRESA").substr(0, 1), 1) : std::string(" ");
}

// Fourteen blanks fill the whole width for the same reason: zeros() then has nothing left to pad,
// and the field stays blank.
std::string inscricaoSacador(const Row& row) {
  return comSacador(row) ? row.text("INSCRICAO_EMPRESA").substr(0, 14) : std::string(14, ' ');
}

std::string impressaoBoleto(const Row& row) { return row.integer("IMPRIME_BOLETO") == 1 ? "00501" : "00000"; }

// The first character decides: "S", "s" or "Sim" give "A", while an empty text or one starting
// with a blank gives "N".
std::string aceite(const Row& row) {
  const std::string a = row.text("ACEITE_COBRANCA");
  return !a.empty() && (a[0] == 'S' || a[0] == 's') ? "A" : "N";
}

// Position 161 is a literal "0" in kDetail, so this field has 12 positions instead of 13.
// "0000000001234" gives "000000001234", and with the literal in front the 13 positions read as the
// stored text did.
std::string moraDiaria(const Row& row) { return doSegundo(row.text("VALOR_MORA_DIARIA"), 12); }

// The instruction is trimmed before the comparison, so "24 " also counts. Both conditions must
// hold: a guarantor under another instruction appears in the detail alone.
bool registroSacador(const Emission& e) {
  return comSacador(e.row) && trimmed(e.row.text("CODIGO_INSTRUCAO_COBRANCA")) == "24";
}

}  // namespace banestes_rules

namespace {

using namespace banestes_rules;

constexpr auto& N = columns::Z;  // a number zero-padded
using columns::nome;

constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 11, col("CODIGO_EMPRESA_BANCO").first(11).zeros()},
    {38, 9, blanks()},
    {47, 30, rule(nomeBeneficiario, "NOME_EMPRESA").first(30).upper().blanks().plain()},
    {77, 3, lit("021")},
    {80, 15, lit("BANESTES       ")},
    {95, 6, N("DATA_REMESSA")},
    {101, 294, blanks()},
    {395, 6, sequence()},
});

// kSacador is derived from this table and keeps what it does not restate, such as positions 18-73
// and 108-139. A change to those fields therefore alters the guarantor record too, including the
// fine flag at 73.
constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, rule(tipoInscricao, "TIPO_INSCRICAO_SACADOR").first(2).zeros()},
    {4, 14, rule(inscricao, "INSCRICAO_EMPRESA").first(14).zeros()},
    {18, 11, col("CODIGO_EMPRESA_BANCO").first(11).zeros()},
    {29, 9, blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 10, col("NOSSO_NUMERO").first(10).upper().zeros()},
    {73, 1, rule(comMulta, "PORCENTAGEM_MULTA").zeros()},
    {74, 9, rule(percentualMulta, "PORCENTAGEM_MULTA_CHAR").zeros()},
    {83, 6, blanks()},
    {89, 4, lit("0000")},
    {93, 1, rule(tipoInscricaoSacador, "TIPO_INSCRICAO_EMPRESA").zeros()},
    {94, 14, rule(inscricaoSacador, "INSCRICAO_EMPRESA").zeros()},
    {108, 1, col("CARTEIRA_IMPRESSAO").blanks()},
    {109, 2, col("CODIGO_INSTRUCAO_COBRANCA").first(2).zeros()},
    {111, 10, N("NUMERO_TITULO")},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 3, N("CODIGO_BANCO")},
    {143, 5, rule(impressaoBoleto, "IMPRIME_BOLETO").zeros()},
    {148, 2, lit("01")},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, N("DATA_EMISSAO")},
    {157, 2, N("INSTRUCAO_1")},
    {159, 2, N("INSTRUCAO_2")},
    {161, 1, lit("0")},
    {162, 12, rule(moraDiaria, "VALOR_MORA_DIARIA").zeros().money()},
    {174, 6, N("DATA_DESCONTO")},
    {180, 13, N("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, N("VALOR_ABATIMENTO").money()},
    {219, 2, N("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, N("CPF_CNPJ_CLIENTE")},
    {235, 40, nome("RAZAO_SOCIAL_CLIENTE", 40)},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 12, nome("BAIRRO_CLIENTE", 12)},
    {327, 8, N("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 40, blanks()},
    {392, 2, lit("00")},
    {394, 1, lit("0")},
    {395, 6, sequence()},
});

// The guarantor record: the company as the party, the fine amount instead
// of its percentage, and from 140 the guarantor's name and the company's
// address and inscription.
constexpr auto kSacador = derive(kDetail, {
    {2, 2, col("TIPO_INSCRICAO_EMPRESA").first(2).zeros()},
    {4, 14, col("INSCRICAO_EMPRESA").first(14).zeros()},
    {74, 9, rule(valorMulta, "VALOR_MULTA_FORMATADO").zeros().money()},
    {93, 15, blanks()},
    {140, 40, nome("SACADOR_AVALISTA", 40)},
    {180, 40, nome("LOGRADOURO_SACADOR", 40)},
    {220, 12, nome("BAIRRO_SACADOR", 12)},
    {232, 8, col("CEP_SACADOR").first(8).plain().zeros()},
    {240, 15, nome("CIDADE_SACADOR", 15)},
    {255, 2, nome("ESTADO_SACADOR", 2)},
    {257, 2, col("TIPO_INSCRICAO_EMPRESA").first(2).zeros()},
    {259, 14, col("INSCRICAO_EMPRESA").first(14).zeros()},
    {273, 122, blanks()},
});

constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

}  // namespace

// The order of perRow is the order in the file: the detail, then its guarantor record when
// registroSacador holds. Three titles, one of them with that record, give four lines between
// header and trailer, so the numbers come from the writer counter and not from the rows.
const WriterDef banestes = {
    .bankText = "o Banco Banestes",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetail}, {kSacador, registroSacador}},
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}}};

}  // namespace cobranca::writers
