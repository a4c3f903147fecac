// Banco Fibra CNAB 400 layouts of the fourth and fifth revisions (writers
// fibra_v4, fibra_v5): fibra_v3's header and detail (writers/fibra.hpp)
// with the fine slot at 63-107 that Pine's detail carries (nosso número by
// carteira, the nosso número at 74-86, the fine indicator, percentage and
// code), and the invoice record 4 after a title with a linked invoice;
// records numbered by the writer counter. fibra_v5 sends the drawer's
// registration instead of the company's and is written as its differences
// from fibra_v4.
//
// The nosso número at 63-73 is cut to its 11 positions: a longer one would
// push every later field of the detail one position to the right.
#include "writers/fibra_revisions.hpp"

#include "writers/drawer_invoice_records.hpp"
#include "writers/fibra.hpp"
#include "writers/pine_family.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace fibra_rules {

std::string nossoNumeroCarteira6(const Row& row) {
  return pine_rules::carteiraInicial(row) == '6' ? row.text("NOSSO_NUMERO") : std::string();
}

std::string nossoNumeroCarteiraD(const Row& row) {
  return pine_rules::carteiraInicial(row) == 'D' ? row.text("NOSSO_NUMERO") : std::string();
}

std::string nossoNumeroOutroBanco(const Row& row) {
  return row.integer("CODIGO_BANCO") == 224 ? std::string() : row.text("NOSSO_NUMERO");
}

}  // namespace fibra_rules

namespace {

using namespace fibra_rules;
using namespace pine_fields;

constexpr auto kHeaderV5 = derive(fibra_layout::kHeader, {
    {27, 20, col("IDENTIFICACAO_EMPRESA_COBRANCA").blanks()},
});

constexpr auto kDetailV4 = derive(fibra_layout::kDetailV3, {
    {63, 11, rule(nossoNumeroCarteira6, "NOSSO_NUMERO").first(11).upper().zeros()},
    {74, 13, col("NOSSO_NUMERO").first(13).upper().zeros()},
    {87, 3, blanks()},
    {90, 1, rule(pine_rules::multaIndicador, "PORCENTAGEM_MULTA").zeros()},
    {91, 13, Z("PORCENTAGEM_MULTA_4C")},
    {104, 2, rule(pine_rules::multaCodigo, "PORCENTAGEM_MULTA").zeros()},
    {106, 2, blanks()},
});

constexpr auto kDetailV5 = derive(kDetailV4, {
    {2, 2, Z("TIPO_INSCRICAO_SACADOR2")},
    {4, 14, col("INSCRICAO_EMPRESA_SACADOR").blanks()},
    {18, 20, col("IDENTIFICACAO_EMPRESA_COBRANCA").blanks()},
    {63, 11, rule(nossoNumeroCarteiraD, "NOSSO_NUMERO").first(11).upper().zeros()},
    {74, 13, rule(nossoNumeroOutroBanco, "NOSSO_NUMERO").first(13).upper().zeros()},
});

WriterDef revisao(RecordRef header, RecordRef detail) {
  return {.bankText = "o Banco Fibra",
          .layouts = {{.indexes = {1},
                       .header = header,
                       .perRow = {{detail}, {kInvoiceRecord4, withInvoice}},
                       .trailer = fibra_layout::kTrailer,
                       .numbering = Numbering::writerCounter}}};
}

}  // namespace

const WriterDef fibra_v4 = revisao(fibra_layout::kHeader, kDetailV4);
const WriterDef fibra_v5 = revisao(kHeaderV5, kDetailV5);

}  // namespace cobranca::writers
