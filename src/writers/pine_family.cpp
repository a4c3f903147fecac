// Banco Pine CNAB 400 layout (writer pine): header "643" "PINE S/A", the
// fine-slot detail of type 1 per row and, after a title linked to an
// invoice, the invoice record 4; records numbered by the writer counter.
// The rules of the fine-slot detail, which the Industrial do Brasil and
// Fibra revisions share, are here too.
#include "writers/pine_family.hpp"

#include "writers/drawer_invoice_records.hpp"
#include "writers/rule_text.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace pine_rules {

using rule_text::trimmed;

std::string codigoEmpresa(const Emission& e) {
  const std::string codigo = trimmed(e.first.text("CODIGO_EMPRESA_BANCO"));
  return codigo.empty() ? e.first.text("IDENTIFICACAO_EMPRESA_COBRANCA") : codigo;
}

std::string multaIndicador(const Row& row) { return row.number("PORCENTAGEM_MULTA") > 0 ? "2" : "0"; }

std::string multaCodigo(const Row& row) { return row.number("PORCENTAGEM_MULTA") > 0 ? "01" : "00"; }

std::string aceiteInicial(const Row& row) {
  const std::string a = row.text("ACEITE_COBRANCA");
  return !a.empty() && (a[0] == 'S' || a[0] == 's') ? "A" : "N";
}

std::string sacadorAvalista(const Row& row) {
  return row.integer("IMPRIME_SACADOR_AVALISTA") == 1 ? row.text("SACADOR_AVALISTA") : std::string();
}

char carteiraInicial(const Row& row) {
  const std::string c = row.text("CARTEIRA_IMPRESSAO");
  return c.empty() ? '\0' : c[0];
}

}  // namespace pine_rules

namespace {

using namespace pine_fields;

constexpr auto kHeaderPine = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 8, rule(pine_rules::codigoEmpresa, "CODIGO_EMPRESA_BANCO").zeros()},
    {35, 12, blanks()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 3, lit("643")},
    {80, 15, lit("PINE S/A       ")},
    {95, 6, Z("DATA_REMESSA")},
    {101, 294, blanks()},
    {395, 6, sequence()},
});

}  // namespace

const WriterDef pine = {
    .bankText = "o Banco Pine S/A",
    .layouts = {{.indexes = {1},
                 .header = kHeaderPine,
                 .perRow = {{kDetailPine}, {kInvoiceRecord4, withInvoice}},
                 .trailer = kTrailerPine,
                 .numbering = Numbering::writerCounter}}};

}  // namespace cobranca::writers
