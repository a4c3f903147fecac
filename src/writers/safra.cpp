// Banco Safra CNAB 400 layout (writers safra, safrav1, safrav2, safrav3):
// header "422BANCO SAFRA", one detail of type 1 per row, a trailer with the
// number of titles and their total value, and the batch number before the
// sequence number of every record. The revisions choose the instruction
// codes from the title's interest, fine and protest settings, and safrav2
// and safrav3 move an entry's abatement into a record 6 of its own, which
// is why they number the records with the writer counter.
#include "writers/safra.hpp"

#include <cmath>
#include <cstdio>

#include "session/text.hpp"
#include "writers/writer_list.hpp"

#include "writers/rule_text.hpp"

namespace cobranca::writers {

namespace safra_rules {
namespace {

using namespace rule_text;


// An amount in reais as cents, two decimals and digits only; a negative
// amount keeps its sign so that the field refuses it.
std::string cents(double reais) {
  // The sign is taken off before formatting and put back only if some digit is not zero: -1.5
  // gives "-150", while -0.001 formats as "0.00" and stays "000". SomenteNumeros takes out the
  // decimal separator, and snprintf is bounded by the buffer's size.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", std::fabs(reais));
  const std::string digits = SomenteNumeros(buf);
  return reais < 0 && digits.find_first_not_of('0') != std::string::npos ? "-" + digits : digits;
}

// A number read from a column, written as an integer ("written in decimal").
std::string decimal(double n) { return std::to_string(std::llround(n)); }

// Blanks and six zeros both count as no date; the two dataDesconto rules rely on this to decide
// whether the due date steps in.
bool semDataDesconto(const Row& row) {
  const std::string d = trimmed(row.text("DATA_DESCONTO"));
  return d.empty() || d == "000000";
}

double mora(const Row& row) { return row.number("VALOR_MORA_DIARIA_S_FORMATO"); }
double multa(const Row& row) { return row.number("PORCENTAGEM_MULTA"); }
// True for a negative count of days too, whereas the combined case in instrucoesV3 asks for more
// than zero.
bool protesto(const Row& row) { return row.number("DIAS_PROTESTO") != 0; }

}  // namespace

bool entrada(const Row& row) { return row.number("CODIGO_INSTRUCAO_COBRANCA") == 1; }

// Null has to be tested before the integer is read, because a null reads as zero and would come
// out as "1" instead of "0".
std::string tipoCobranca(const Row& row) {
  if (row.value("TIPO_COBRANCA").isNull()) return "0";
  const auto t = row.integer("TIPO_COBRANCA");
  if (t == 0) return "1";
  if (t == 1 || t == 4) return "2";
  return "0";
}

std::string aceite(const Row& row) { return row.text("ACEITE_COBRANCA") == "S" ? "A" : "N"; }

// A negative daily interest counts as none and gives "08" as well.
std::string primeiraInstrucaoV1(const Row& row) { return mora(row) <= 0 ? "08" : "01"; }

std::string segundaInstrucao(const Row& row) { return protesto(row) ? "10" : "00"; }

namespace {

// The "00" defaults are what a row that is not an entry sends, and what stays in a slot no setting
// claims.
struct Instrucoes {
  std::string primeira = "00", segunda = "00";
};

// Interest, fine and protest compete for two slots, so the order of the tests is the rule. For
// TIPO_COBRANCA 0: all three set give "16" and "10"; interest and fine without protest give "01"
// and "16"; fine and protest without interest give "08" and "10".
Instrucoes instrucoesV3(const Row& row) {
  Instrucoes i;
  if (!entrada(row)) return i;
  // For the other kinds protest days are ignored and each slot depends on one setting: interest
  // without a fine gives "01" and "00".
  if (row.number("TIPO_COBRANCA") != 0) {
    if (mora(row) > 0) i.primeira = "01";
    if (multa(row) > 0) i.segunda = "16";
    return i;
  }
  // Set ahead of the tests below, so that "10" survives when there is interest but no fine, or no
  // interest at all.
  if (protesto(row)) i.segunda = "10";
  // With all three settings present the fine takes the first slot and protest the second; the
  // interest code "01" is the one left out. Returning here keeps the branch below from overwriting
  // both.
  if (multa(row) > 0 && mora(row) > 0 && row.number("DIAS_PROTESTO") > 0) {
    i.primeira = "16";
    i.segunda = "10";
    return i;
  }
  if (mora(row) <= 0) {
    i.primeira = "08";
  } else {
    i.primeira = "01";
    if (multa(row) > 0) i.segunda = "16";
  }
  return i;
}

}  // namespace

// Both functions run the whole decision again and take one half, so the two fields cannot disagree
// about which case applied.
std::string primeiraInstrucaoV3(const Row& row) { return instrucoesV3(row).primeira; }
std::string segundaInstrucaoV3(const Row& row) { return instrucoesV3(row).segunda; }

// The sum goes straight to cents, where "%.2f" does the only rounding; jurosArredondados rounds
// with ArredondaDecimais first.
std::string juros(const Row& row) { return cents(mora(row) + row.number("VALOR_MULTA_DIARIA")); }

// Rounding comes after the addition: 0.014 + 0.014 is 0.028 and gives "003", where rounding each
// part first would give two cents.
std::string jurosArredondados(const Row& row) {
  return cents(ArredondaDecimais(2, mora(row) + row.number("VALOR_MULTA_DIARIA")));
}

std::string jurosSemMulta(const Row& row) { return cents(ArredondaDecimais(2, mora(row))); }

// The condition adds the same two columns as descontoV1, so an abatement sent as a discount also
// gets a date. Without either amount the column is returned as read.
std::string dataDescontoV1(const Row& row) {
  if (semDataDesconto(row) && row.number("VALOR_DESCONTO") + row.number("VALOR_ABATIMENTO") > 0)
    return row.text("DATA_VENCIMENTO");
  return row.text("DATA_DESCONTO");
}

// Looks at the discount alone, in step with descontoV2, since the abatement has its own place in
// these revisions.
std::string dataDescontoV2(const Row& row) {
  if (semDataDesconto(row) && row.number("VALOR_DESCONTO") > 0) return row.text("DATA_VENCIMENTO");
  return row.text("DATA_DESCONTO");
}

// Nothing is scaled by 100 here, unlike in cents: the columns are expected to hold cents already,
// so 1000 plus 500 gives "1500", which is 15.00.
std::string descontoV1(const Row& row) {
  return decimal(row.number("VALOR_DESCONTO") + row.number("VALOR_ABATIMENTO"));
}

std::string descontoV2(const Row& row) { return decimal(row.number("VALOR_DESCONTO")); }

// The condition is the same as in registroAbatimento and the two must change together; otherwise
// an abatement would be sent twice or not at all. A negative abatement of an entry is not replaced
// by "0" and keeps its sign.
std::string abatimentoV2(const Row& row) {
  const double abatimento = row.number("VALOR_ABATIMENTO");
  return entrada(row) && abatimento > 0 ? "0" : decimal(abatimento);
}

// The result has exactly four digits: 2.5 becomes "250" and then "0250", 0.5 becomes "050" and
// then "0050". Digits past the fourth are dropped.
std::string percentualMulta(const Row& row) {
  std::string p = SomenteNumeros(cents(multa(row)));
  p = trimmed(p);
  if (p.size() < 4) p.insert(0, 4 - p.size(), '0');
  return p.substr(0, 4);
}

// abatimentoV2 yields zero both when the abatement moved to record 6 and when there is none, and
// in both cases the field is free for the fine. The parts fill its 13 positions, 6 + 4 + 3: a fine
// date "150625" with 2 % gives "1506250200000".
std::string abatimentoV3(const Row& row) {
  const std::string v2 = abatimentoV2(row);
  if (std::stoll(v2) == 0 && multa(row) > 0 && entrada(row)) {
    std::string data = trimmed(row.text("DATA_MULTA"));
    // A short date is padded so that the percentage after it keeps its position; a blank one
    // becomes "000000".
    if (data.size() < 6) data.insert(0, 6 - data.size(), '0');
    return data + percentualMulta(row) + "000";
  }
  return v2;
}

bool registroAbatimento(const Emission& e) { return entrada(e.row) && e.row.number("VALOR_ABATIMENTO") > 0; }

std::string valorAbatimento(const Row& row) { return decimal(row.number("VALOR_ABATIMENTO")); }

}  // namespace safra_rules

namespace {

using namespace safra_rules;

constexpr auto& N = columns::Z;  // a number zero-padded
using columns::nome;

constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 8, lit("COBRANCA")},
    {20, 7, blanks()},
    {27, 14, N("IDENTIFICACAO_EMPRESA_COBRANCA")},
    {41, 6, blanks()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 14, lit("422BANCO SAFRA")},
    {91, 4, blanks()},
    {95, 6, N("DATA_REMESSA")},
    {101, 291, blanks()},
    {392, 3, N("NUMERO_REMESSA")},
    {395, 6, sequence()},
});

// Blanks at 389-391 stand as a field of their own, which lets kDetailV1 put CODIGO_BANCO there and
// leave the rest alone. The later revisions are built on this table, so a change here reaches them
// wherever they do not replace the field.
constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 2, N("TIPO_INSCRICAO_EMPRESA")},
    {4, 14, col("INSCRICAO_EMPRESA").blanks()},
    {18, 14, N("IDENTIFICACAO_EMPRESA_COBRANCA")},
    {32, 6, blanks()},
    {38, 25, col("SEU_NUMERO").first(25).upper().blanks()},
    {63, 9, col("NOSSO_NUMERO").first(9).upper().zeros()},
    {72, 30, blanks()},
    {102, 1, lit("0")},
    {103, 2, N("MOEDA")},
    {105, 1, blanks()},
    {106, 2, N("DIAS_PROTESTO")},
    {108, 1, rule(tipoCobranca, "TIPO_COBRANCA").zeros()},
    {109, 2, N("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").first(10).upper().blanks()},
    {121, 6, N("DATA_VENCIMENTO")},
    {127, 13, N("VALOR").money()},
    {140, 3, lit("422")},
    {143, 5, lit("00000")},
    {148, 2, lit("01")},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, N("DATA_EMISSAO")},
    {157, 2, lit("01")},
    {159, 2, rule(segundaInstrucao, "DIAS_PROTESTO").zeros()},
    {161, 13, rule(juros, "juros diários").zeros().money()},
    {174, 6, N("DATA_DESCONTO")},
    {180, 13, N("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, N("VALOR_ABATIMENTO").money()},
    {219, 2, N("TIPO_INSCRICAO_CLIENTE")},
    {221, 14, N("CPF_CNPJ_CLIENTE")},
    {235, 40, nome("RAZAO_SOCIAL_CLIENTE", 40)},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 10, nome("BAIRRO_CLIENTE", 10)},
    {325, 2, blanks()},
    {327, 8, N("CEP_CLIENTE")},
    {335, 15, nome("CIDADE_CLIENTE", 15)},
    {350, 2, nome("UF_CLIENTE", 2)},
    {352, 30, blanks()},
    {382, 7, blanks()},
    {389, 3, blanks()},
    {392, 3, N("NUMERO_REMESSA")},
    {395, 6, sequence()},
});

// The number of titles is the number of detail records written, so that
// it always agrees with the total of their values next to it.
constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 367, blanks()},
    {369, 8, counter(CounterKind::details)},
    {377, 15, col("VALOR_TOTAL_TITULOS").cents()},
    {392, 3, N("NUMERO_REMESSA")},
    {395, 6, sequence()},
});

// safrav1: the batch number cut to its first three characters.
constexpr Source numeroRemessaV1 = col("NUMERO_REMESSA").first(3).zeros();

// Cutting keeps the leading characters: batch 1234 is written as "123". Header, detail and trailer
// of safrav1 share the one source so that they carry the same number.
constexpr auto kHeaderV1 = derive(kHeader, {{392, 3, numeroRemessaV1}});
constexpr auto kTrailerV1 = derive(kTrailer, {{392, 3, numeroRemessaV1}});

// Positions 206-218 are zeros because descontoV1 already includes the abatement at 180; filling
// both would send it twice.
constexpr auto kDetailV1 = derive(kDetail, {
    {157, 2, rule(primeiraInstrucaoV1, "VALOR_MORA_DIARIA_S_FORMATO").zeros()},
    {161, 13, rule(jurosArredondados, "juros diários").zeros().money()},
    {174, 6, rule(dataDescontoV1, "DATA_DESCONTO").zeros()},
    {180, 13, rule(descontoV1, "VALOR_DESCONTO").zeros().money()},
    {206, 13, zeros()},
    {389, 3, N("CODIGO_BANCO")},
    {392, 3, numeroRemessaV1},
});

// Built on kDetailV1, so it keeps that table's first instruction, rounded interest and bank code.
// The batch number has to be put back uncut, since safrav2 pairs this detail with the plain
// kHeader and kTrailer.
constexpr auto kDetailV2 = derive(kDetailV1, {
    {174, 6, rule(dataDescontoV2, "DATA_DESCONTO").zeros()},
    {180, 13, rule(descontoV2, "VALOR_DESCONTO").zeros().money()},
    {206, 13, rule(abatimentoV2, "VALOR_ABATIMENTO").zeros().money()},
    {392, 3, N("NUMERO_REMESSA")},
});

// Keeps the discount date, the discount and the batch number of kDetailV2. Both instruction fields
// are replaced together because their codes come from one decision.
constexpr auto kDetailV3 = derive(kDetailV2, {
    {157, 2, rule(primeiraInstrucaoV3, "instrução").zeros()},
    {159, 2, rule(segundaInstrucaoV3, "instrução").zeros()},
    {161, 13, rule(jurosSemMulta, "juros diários").zeros().money()},
    {206, 13, rule(abatimentoV3, "VALOR_ABATIMENTO").zeros().money()},
});

constexpr auto kAbatimento = record<400>({
    {1, 1, lit("6")},
    {2, 48, zeros()},
    {50, 37, blanks()},
    {87, 15, rule(valorAbatimento, "VALOR_ABATIMENTO").zeros().money()},
    {102, 290, blanks()},
    {392, 3, N("NUMERO_REMESSA")},
    {395, 6, sequence()},
});

}  // namespace

const WriterDef safra = {
    .bankText = "o Banco Safra",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetail}},
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}}};

const WriterDef safrav1 = {
    .bankText = "o Banco Safra",
    .layouts = {{.indexes = {1},
                 .header = kHeaderV1,
                 .perRow = {{kDetailV1}},
                 .trailer = kTrailerV1,
                 .numbering = Numbering::rowSet}}};

// The detail comes first and its record 6 follows for the same row when registroAbatimento holds.
// A row can thus take two sequence numbers: three rows of which one has an abatement make four
// records between header and trailer.
const WriterDef safrav2 = {
    .bankText = "o Banco Safra",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetailV2}, {kAbatimento, registroAbatimento}},
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}}};

const WriterDef safrav3 = {
    .bankText = "o Banco Safra",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetailV3}, {kAbatimento, registroAbatimento}},
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}}};

}  // namespace cobranca::writers
