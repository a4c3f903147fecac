/*
 * Writes Banco do Brasil remittances in CNAB 400 form for three variants that share one header,
 * one trailer and one compile-time detail template. Small rules turn a row's columns into the
 * coded fields, and the tables place their results at fixed positions. Protest handling is spread
 * over two fields, the first instruction and the protest days, whose rules read the same columns
 * and must be changed together. Two variants follow each entry with a fine record, which is why
 * they count records as written, while the third writes one record per row. All three carry the
 * same check, which refuses a convênio whose length is not 7.
 */
#include "writers/brasil.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "writers/record.hpp"
#include "writers/writer_list.hpp"

#include "writers/rule_text.hpp"

namespace cobranca::writers {

namespace brasil_rules {
namespace {

using rule_text::retZero;

// Padding before the comparison lets "1" and "01" both count as an entry.
bool entry(const Row& row) { return retZero(row.text("CODIGO_INSTRUCAO_COBRANCA"), 2) == "01"; }

// Protest days of an entry whose standing instruction is "06" (protest),
// when the bank takes them in positions 392-393; nothing when no protest
// days apply. The days the bank's own refusal lists as permitted but that
// carry no value here (0, 3, 4, 5, 30, 45: the first instruction code
// already says "do not protest" or "protest after D days") write the
// no-protest form instead of stopping the batch.
std::optional<std::int64_t> protestDays(const Row& row) {
  // Anything but an entry returns before the days are looked at, so an odd day count on another
  // instruction never stops the batch.
  if (row.number("CODIGO_INSTRUCAO_COBRANCA") != 1) return std::nullopt;
  if (retZero(row.text("INSTRUCAO_1"), 2) != "06") return std::nullopt;
  // With instruction "06", 12 returns 12, 30 returns nothing, and 41 matches neither list and
  // falls through to the refusal.
  const std::int64_t d = row.integer("DIAS_PROTESTO");
  if ((d >= 6 && d <= 29) || d == 35 || d == 40) return d;
  if (d == 0 || d == 3 || d == 4 || d == 5 || d == 30 || d == 45) return std::nullopt;
  // The title is cut, put in upper case and padded to ten characters only for the message; the row
  // itself is unchanged.
  std::string title = row.text("NUMERO_TITULO").substr(0, 10);
  for (char& c : title)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  title.resize(std::max<std::size_t>(title.size(), 10), ' ');
  // The exception carries the title and the days as read, so the user can find the row. It leaves
  // through whichever field rule asked for the days.
  throw RowRefused{"Dias de Protesto Inválido para a Instrução 01 - Registro de titulos\rTítulo: " + title +
                   "\rDias Protesto informado: " + row.text("DIAS_PROTESTO") +
                   "\rDias Protesto Permitido: 0,3,4,5,6 a 30,35,40 e 45"};
}

// The percentage is rounded first: 0.4 counts as no fine and 0.6 as a fine. In the default
// rounding mode a half goes to the even number, so 0.5 gives 0. All three fine rules use this
// test, so they cannot disagree.
bool withFine(const Row& row) { return std::nearbyint(row.number("PORCENTAGEM_MULTA")) >= 1; }

}  // namespace

// The comparison is on the text as read, so only exactly "31" or "51" gives "SD ". The trailing
// blank fills the third position.
std::string modalidade(const Row& row) {
  const std::string c = row.text("CARTEIRA_IMPRESSAO");
  return c == "31" || c == "51" ? "SD " : "AI ";
}

// Type and carteira must both match: type 4 gives "02VIN" with carteira 17 but five blanks with
// 11. Any other pair also leaves the field blank.
std::string tipoCobranca(const Row& row) {
  const double tipo = row.number("TIPO_COBRANCA");
  const std::int64_t carteira = row.integer("CARTEIRA_IMPRESSAO");
  if (tipo == 2 && (carteira == 11 || carteira == 17)) return "04DSC";
  if (tipo == 3 && (carteira == 11 || carteira == 17)) return "08VDR";
  if (tipo == 4 && carteira == 17) return "02VIN";
  return "     ";
}

// Only the first letter counts, in either case: "Sim" gives "A", while an empty column gives "N".
std::string aceite(const Row& row) {
  const std::string a = row.text("ACEITE_COBRANCA");
  return !a.empty() && (a[0] == 'S' || a[0] == 's') ? "A" : "N";
}

// The tests run in order. A row that is not an entry gives "00", zero days give "07", and a listed
// count is sent as its own code, so 5 becomes "05". For other counts INSTRUCAO_1 decides: 12 days
// with "06" give "06", and diasProtesto then supplies the "12".
std::string primeiraInstrucao(const Row& row) {
  if (!entry(row)) return "00";
  const std::int64_t d = row.integer("DIAS_PROTESTO");
  if (d == 0) return "07";
  for (int allowed : {3, 4, 5, 10, 15, 20, 25, 30, 45})
    if (d == allowed) return retZero(std::to_string(d), 2);
  return retZero(row.text("INSTRUCAO_1"), 2) == "06" ? "06" : "00";
}

// Two digits, so 6 is sent as "06". A refusal thrown by protestDays passes straight through.
std::string diasProtesto(const Row& row) {
  const auto d = protestDays(row);
  return d ? retZero(std::to_string(*d), 2) : "  ";
}

// Pads on the right with a blank, so 6 is sent as "6 " where diasProtesto sends "06".
std::string diasProtestoExodus(const Row& row) {
  const auto d = protestDays(row);
  if (!d) return "00";
  std::string s = std::to_string(*d);
  if (s.size() < 2) s.append(2 - s.size(), ' ');
  return s;
}

// The fine record is written for entries without a fine too, so these three rules need a neutral
// form: code "9", date zeros and percentage zeros.
std::string multaCodigo(const Row& row) { return withFine(row) ? "2" : "9"; }
std::string multaData(const Row& row) { return withFine(row) ? row.text("DATA_MULTA") : "000000"; }
std::string multaPercentual(const Row& row) {
  return withFine(row) ? row.text("PORCENTAGEM_MULTA_CHAR") : "000000000000";
}

}  // namespace brasil_rules

namespace {

using namespace brasil_rules;

// Each entry gives start, width and source, and the entries cover positions 1 to 400 without gaps,
// so widening one means narrowing its neighbour. The record number is the literal 000001 because
// the header opens the file.
constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 8, lit("COBRANCA")},
    {20, 7, blanks()},
    {27, 4, col("PREFIXO_AGENCIA").first(4).zeros()},
    {31, 1, col("DIGITO_AGENCIA").first(1).upper().blanks()},
    {32, 8, col("CONTA_CORRENTE").first(8).zeros()},
    {40, 1, col("DIGITO_CONTA_CORRENTE").first(1).blanks()},
    {41, 6, lit("000000")},
    {47, 30, col("NOME_EMPRESA").first(30).upper().blanks().plain()},
    {77, 18, lit("001BANCO DO BRASIL")},
    {95, 6, col("DATA_REMESSA").zeros()},
    {101, 7, col("NUMERO_REMESSA").zeros()},
    {108, 22, blanks()},
    {130, 7, col("CODIGO_EMPRESA_BANCO").first(7).zeros()},
    {137, 258, blanks()},
    {395, 6, lit("000001")},
});

// The detail record; the variants differ in the record type, the
// collection modality, the protest days and the numbering.
consteval auto detail(Source recordType, Source modality, Source protest, Source sequence) {
  // Being consteval, the table is built entirely at compile time, once for each set of the four
  // sources. The convênio takes exactly the 7 positions from 32 to 38, the length checkConvenio
  // insists on.
  return record<400>({
      {1, 1, recordType},
      {2, 2, col("TIPO_INSCRICAO_EMPRESA").first(2).zeros()},
      {4, 14, col("INSCRICAO_EMPRESA").zeros()},
      {18, 4, col("PREFIXO_AGENCIA").first(4).zeros()},
      {22, 1, col("DIGITO_AGENCIA").first(1).upper().blanks()},
      {23, 8, col("CONTA_CORRENTE").first(8).zeros()},
      {31, 1, col("DIGITO_CONTA_CORRENTE").first(1).blanks()},
      {32, 7, col("CODIGO_EMPRESA_BANCO").first(7).zeros()},
      {39, 25, col("SEU_NUMERO").first(25).upper().blanks()},
      {64, 17, col("NOSSO_NUMERO").first(17).upper().zeros()},
      {81, 2, lit("00")},
      {83, 2, lit("00")},
      {85, 4, blanks()},
      {89, 3, modality},
      {92, 3, col("VARIACAO_CARTEIRA").first(3).zeros()},
      {95, 1, lit("0")},
      {96, 6, lit("000000")},
      {102, 5, rule(tipoCobranca, "tipo de cobrança").blanks()},
      {107, 2, col("CARTEIRA_IMPRESSAO").trimmed().zeros()},
      {109, 2, col("CODIGO_INSTRUCAO_COBRANCA").zeros()},
      {111, 10, col("NUMERO_TITULO").first(10).upper().blanks()},
      {121, 6, col("DATA_VENCIMENTO").zeros()},
      {127, 13, col("VALOR").zeros().money()},
      {140, 3, lit("001")},
      {143, 5, lit("00000")},
      {148, 2, lit("01")},
      {150, 1, rule(aceite, "aceite").blanks()},
      {151, 6, col("DATA_EMISSAO").zeros()},
      {157, 2, rule(primeiraInstrucao, "primeira instrução").zeros()},
      {159, 2, lit("00")},
      {161, 13, col("VALOR_MORA_DIARIA").zeros().money()},
      {174, 6, col("DATA_DESCONTO").zeros()},
      {180, 13, col("VALOR_DESCONTO").zeros().money()},
      {193, 13, zeros()},
      {206, 13, col("VALOR_ABATIMENTO").zeros().money()},
      {219, 2, col("TIPO_INSCRICAO_CLIENTE").blanks()},
      {221, 14, col("CPF_CNPJ_CLIENTE").zeros()},
      {235, 37, col("RAZAO_SOCIAL_CLIENTE").first(37).upper().blanks().plain()},
      {272, 3, blanks()},
      {275, 37, col("ENDERECO_CLIENTE").first(37).upper().blanks().plain()},
      {312, 15, blanks()},
      {327, 8, col("CEP_CLIENTE").zeros()},
      {335, 15, col("CIDADE_CLIENTE").first(15).upper().blanks().plain()},
      {350, 2, col("UF_CLIENTE").first(2).upper().blanks().plain()},
      {352, 40, col("OBSERVACAO").first(40).upper().blanks().plain()},
      {392, 2, protest},
      {394, 1, blanks()},
      {395, 6, sequence},
  });
}

// All three details pass sequence(); whether it counts records or rows is settled by the numbering
// of the writer definition.
constexpr auto kDetail = detail(lit("7"), rule(modalidade, "modalidade").blanks(),
                                rule(diasProtesto, "dias de protesto").blanks(), sequence());
// Identical to kDetail except that positions 89 to 91 stay blank.
constexpr auto kDetailCbr641 = detail(lit("7"), blanks(), rule(diasProtesto, "dias de protesto").blanks(), sequence());
// Record type 1 instead of 7, and "00" rather than blanks when no protest days apply.
constexpr auto kDetailExodus = detail(lit("1"), rule(modalidade, "modalidade").blanks(),
                                      rule(diasProtestoExodus, "dias de protesto").blanks(), sequence());

// Positions 4 to 22 come from the three rules built on withFine, so code, date and percentage
// always tell the same story.
constexpr auto kFine = record<400>({
    {1, 1, lit("5")},
    {2, 2, lit("99")},
    {4, 1, rule(multaCodigo, "código da multa").zeros()},
    {5, 6, rule(multaData, "DATA_MULTA").zeros()},
    {11, 12, rule(multaPercentual, "PORCENTAGEM_MULTA_CHAR").zeros()},
    {23, 3, col("DIAS_RECEB_APOS_VENCIMENTO").zeros()},
    {26, 369, blanks()},
    {395, 6, sequence()},
});

constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 393, blanks()},
    {395, 6, sequence()},
});

// The fine record follows each entry ("01", compared zero-padded).
bool isEntry(const Emission& e) {
  // An empty code becomes "00" and is no entry. The amount of the fine plays no part here.
  std::string code = e.row.text("CODIGO_INSTRUCAO_COBRANCA");
  if (code.size() < 2) code.insert(0, 2 - code.size(), '0');
  return code == "01";
}

// Only the 7-digit convênio has this layout; the bank's 6-digit convênios
// and any other length are refused with the code as read.
void checkConvenio(const WriterContext& ctx, const Dataset& rows) {
  // Only the first row is read, so the convênio is taken to be the same for the whole batch. An
  // empty batch has length 0 and is refused as well.
  const std::string convenio = rows.empty() ? std::string() : rows.at(0, "CODIGO_EMPRESA_BANCO").asString();
  const auto length = static_cast<long>(charCount(convenio));
  if (length == 7) return;
  // This relies on refuse not returning; otherwise the general refusal below would run for 6
  // digits too.
  if (length == 6)
    refuse(ctx, "Layout \"CNAB400\" não disponível para convênios de 6 dígitos do Banco do Brasil.");
  refuse(ctx, "Layout \"CNAB400\" para convênios de " + std::to_string(length) +
                  " dígitos não disponível para o Banco do Brasil.\rConvênio informado: " + convenio);
}

// Shares its name with the row test above, and the argument type tells them apart. Listing the
// detail before kFine puts the fine right after its title, and the writer counter gives each its
// own number.
WriterDef withFine(RecordRef detailRecord) {
  return {.bankText = "o Banco do Brasil",
          .layouts = {{.indexes = {1},
                       .header = kHeader,
                       .perRow = {{detailRecord}, {kFine, isEntry}},
                       .trailer = kTrailer,
                       .numbering = Numbering::writerCounter}},
          .checkLayout = checkConvenio};
}

}  // namespace

// Sends the collection modality; the next definition differs from it only in the detail passed.
const WriterDef brasil = withFine(kDetail);

const WriterDef brasil_cbr641_7pos = withFine(kDetailCbr641);

// The layout through the FIDCS EXODUS fund: one record per row, numbered by
// the row set.
const WriterDef fidcs_exodus = {
    .bankText = "o Banco do Brasil com a utilização da Factoring FIDCS EXODUS",
    .cnab240Text = "o Banco do Brasil utilizando a Factoring FIDCS EXODUS",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = {{kDetailExodus}},
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}},
    .checkLayout = checkConvenio};

}  // namespace cobranca::writers
