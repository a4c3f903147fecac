// Banco Fibra CNAB 400 layouts of the fourth and fifth revisions (writers
// fibra_v4, fibra_v5): header "224BANCO FIBRA S/A", the fine-slot detail
// (writers/pine_family.hpp) with Fibra's company, nosso número, title
// number, bank code and kind, and the invoice record 4 after a title with a
// linked invoice; records numbered by the writer counter. fibra_v5 sends
// the drawer's registration instead of the company's and is written as its
// differences from fibra_v4.
//
// The nosso número at 63-73 is cut to its 11 positions: a longer one would
// push every later field of the detail one position to the right.
#include "writers/fibra_revisions.hpp"

#include "writers/bradesco_family.hpp"
#include "writers/drawer_invoice_records.hpp"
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

constexpr auto kHeaderV4 = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 12, Z("IDENTIFICACAO_EMPRESA_COBRANCA")},
    {39, 8, blanks()},
    {47, 30, nome("NOME_EMPRESA", 30)},
    {77, 18, lit("224BANCO FIBRA S/A")},
    {95, 6, Z("DATA_REMESSA")},
    {101, 294, blanks()},
    {395, 6, sequence()},
});

constexpr auto kHeaderV5 = derive(kHeaderV4, {
    {27, 20, col("IDENTIFICACAO_EMPRESA_COBRANCA").blanks()},
});

constexpr auto kDetailV4 = derive(kDetailPine, {
    {18, 12, Z("IDENTIFICACAO_EMPRESA_COBRANCA")},
    {30, 8, blanks()},
    {63, 11, rule(nossoNumeroCarteira6, "NOSSO_NUMERO").first(11).upper().zeros()},
    {74, 13, col("NOSSO_NUMERO").first(13).upper().zeros()},
    {87, 3, blanks()},
    {108, 1, col("CARTEIRA_IMPRESSAO").blanks()},
    {109, 2, Z("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, col("NUMERO_TITULO").first(10).upper().blanks()},
    {140, 3, col("CODIGO_BANCO").first(3).upper().zeros()},
    {143, 5, lit("00000")},
    {148, 2, col("ESPECIE_BOLETO").blanks()},
    {150, 1, rule(bradesco_rules::aceite, "ACEITE_COBRANCA").blanks()},
    {157, 2, col("INSTRUCAO_1").first(2).zeros()},
    {159, 2, col("INSTRUCAO_2").first(2).zeros()},
});

constexpr auto kDetailV5 = derive(kDetailV4, {
    {2, 2, Z("TIPO_INSCRICAO_SACADOR2")},
    {4, 14, col("INSCRICAO_EMPRESA_SACADOR").blanks()},
    {18, 20, col("IDENTIFICACAO_EMPRESA_COBRANCA").blanks()},
    {63, 11, rule(nossoNumeroCarteiraD, "NOSSO_NUMERO").first(11).upper().zeros()},
    {74, 13, rule(nossoNumeroOutroBanco, "NOSSO_NUMERO").first(13).upper().zeros()},
});

WriterDef fibra(RecordRef header, RecordRef detail) {
  return {.bankText = "o Banco Fibra",
          .layouts = {{.indexes = {1},
                       .header = header,
                       .perRow = {{detail}, {kInvoiceRecord4, withInvoice}},
                       .trailer = kTrailerPine,
                       .numbering = Numbering::writerCounter}}};
}

}  // namespace

const WriterDef fibra_v4 = fibra(kHeaderV4, kDetailV4);
const WriterDef fibra_v5 = fibra(kHeaderV5, kDetailV5);

}  // namespace cobranca::writers
