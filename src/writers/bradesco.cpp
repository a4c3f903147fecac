// Banco Bradesco CNAB 400 layout (writer bradesco): every field trimmed and
// padded, alphanumerics cut to their width; header "237BRADESCO"; one detail
// per row, 444 positions with the NF-e access key when the row's account
// sends CNAB 444; numbered by the row set. The family's other members
// derive their records from these (writers/bradesco_family.hpp).
#include "writers/bradesco_family.hpp"

#include <cmath>

#include "writers/writer_list.hpp"

#include "writers/rule_text.hpp"

namespace cobranca::writers {
namespace bradesco_rules {
namespace {

using namespace rule_text;




}  // namespace

// Reads the first row, so the details of a batch carry the same identification. Padding each part
// keeps its place: "9", "1234", "56789" and "0" give "0009" "01234" "0056789" "0", 17 digits.
std::string beneficiario(const Emission& e) {
  const Row& r = e.first;
  return numeric(numeric(r.text("CARTEIRA_IMPRESSAO"), 4) + numeric(r.text("PREFIXO_AGENCIA"), 5) +
                     numeric(r.text("CONTA_CORRENTE"), 7) + numeric(r.text("DIGITO_CONTA_CORRENTE"), 1),
                 17);
}

std::string multa(const Row& row) {
  if (row.number("PORCENTAGEM_MULTA_CHAR") <= 0) return "00000";
  return "2" + numeric(row.text("PORCENTAGEM_MULTA_CHAR"), 4);
}

// Trimming comes before the zero rule, so " 0 " also gives twelve zeros, while "00" is sent as it
// stands. Upper-casing covers a to z alone.
std::string nossoNumeroFrom(const Row& row, std::string_view column) {
  std::string n = trimmed(row.text(column));
  for (char& c : n)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (n.empty() || n == "." || n == "0") return std::string(12, '0');
  return n;
}

std::string nossoNumero(const Row& row) { return nossoNumeroFrom(row, "NOSSO_NUMERO"); }

std::string emissaoBoleto(const Row& row) { return row.integer("IMPRIME_BOLETO") == 1 ? "2" : "1"; }

// The kind is compared in upper case: "dm" or an empty value gives "99".
std::string especie(const Row& row) {
  const std::string e = trimmed(row.text("ESPECIE_BOLETO"));
  if (e == "DM") return "01";
  if (e == "NP") return "02";
  return "99";
}

std::string aceite(const Row& row) { return row.text("ACEITE_COBRANCA") == "S" ? "A" : "N"; }

// For a discounted title, 1000 and 250 give "1250"; rounding yields an integer text without a
// decimal point. Other titles send the column as read. abatimento applies the same test, otherwise
// the abatement would be sent twice.
std::string desconto(const Row& row) {
  if (!descontada(row)) return row.text("VALOR_DESCONTO");
  const double sum = row.number("VALOR_DESCONTO") + row.number("VALOR_ABATIMENTO");
  return std::to_string(std::llround(sum));
}

// The empty text becomes zeros in kDetail.
std::string abatimento(const Row& row) {
  return descontada(row) ? std::string() : row.text("VALOR_ABATIMENTO");
}

std::string sacadorAvalista(const Row& row) {
  return row.integer("IMPRIME_SACADOR_AVALISTA") == 1 ? row.text("SACADOR_AVALISTA") : std::string();
}

bool descontada(const Row& row) {
  return row.number("POSSUE_APENAS_INST_ABATIMENTO") == 0 && row.number("TIPO_COBRANCA") == 2;
}

// The exact opposite of cnab444, so a row gets one detail and never both; any layout value other
// than 2 falls here.
bool cnab400(const Emission& e) { return e.row.integer("LAYOUT_REMESSA") != 2; }
bool cnab444(const Emission& e) { return e.row.integer("LAYOUT_REMESSA") == 2; }

}  // namespace bradesco_rules

// Header and trailer keep 400 positions even when details have 444. As the two conditions exclude
// each other, a row gives one line, which numbering by the row set relies on.
const WriterDef bradesco = {
    .bankText = "o Banco Bradesco",
    .layouts = {{.indexes = {1, 2},
                 .header = bradesco_layout::kHeader,
                 .perRow = {{bradesco_layout::kDetail, bradesco_rules::cnab400},
                            {bradesco_layout::kDetail444, bradesco_rules::cnab444}},
                 .trailer = bradesco_layout::kTrailer,
                 .numbering = Numbering::rowSet}}};

}  // namespace cobranca::writers
