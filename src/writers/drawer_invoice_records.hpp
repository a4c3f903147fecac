#pragma once
// The two CNAB 400 records that several banks accept right after a title's
// detail: the drawer record "5" (the company's own registration and
// address, sent when the account prints a guarantor on the boleto) and the
// invoice record "4" (the title's linked invoice, in a single slot or in the
// first of three 80-position slots). One definition of each, used by every
// writer that writes it; a bank that fills a slot otherwise derives its own.
#include "writers/emit.hpp"
#include "writers/record.hpp"
#include "writers/row.hpp"

namespace cobranca::writers {

inline constexpr auto kDrawerRecord5 = record<400>({
    {1, 1, lit("5")},
    {2, 120, blanks()},
    {122, 2, col("TIPO_INSCRICAO_EMPRESA").first(2).zeros()},
    {124, 14, col("INSCRICAO_EMPRESA").first(14).zeros()},
    {138, 40, col("LOGRADOURO_SACADOR").first(40).upper().blanks().plain()},
    {178, 12, col("BAIRRO_SACADOR").first(12).upper().blanks().plain()},
    {190, 8, col("CEP_SACADOR").first(8).plain().zeros()},
    {198, 15, col("CIDADE_SACADOR").first(15).upper().blanks().plain()},
    {213, 2, col("ESTADO_SACADOR").first(2).upper().blanks().plain()},
    {215, 180, blanks()},
    {395, 6, sequence()},
});

// Record 4, one invoice a record: a title linked to two invoices comes as
// two rows. The bank reads the invoice number, its total, its issue date
// and the NF-e access key from the first slot; the rest of the record is
// blank.
inline constexpr auto kInvoiceRecord = record<400>({
    {1, 1, lit("4")},
    {2, 15, col("NOTA_SAIDA").first(15).blanks()},
    {17, 13, col("VALOR_TOTAL_NOTA_FORMATADO").zeros().money()},
    {30, 8, col("DATA_EMISSAO_NOTA").first(8).blanks()},
    {38, 44, col("CHAVE_ACESSO_NFE").blanks()},
    {82, 313, blanks()},
    {395, 6, sequence()},
});

// The three-slot form: the second and third 80-position invoice slots
// stay empty (blanks, a zero total).
inline constexpr auto kInvoiceRecord4 = derive(kInvoiceRecord, {
    {82, 15, blanks()},
    {97, 13, zeros()},
    {110, 8, blanks()},
    {118, 44, blanks()},
    {162, 15, blanks()},
    {177, 13, zeros()},
    {190, 8, blanks()},
    {198, 44, blanks()},
    {242, 153, blanks()},
});

// Record 5 follows the detail of a title whose account prints a guarantor.
inline bool withGuarantor(const Emission& e) { return e.row.integer("IMPRIME_SACADOR_AVALISTA") == 1; }
// Record 4 follows the detail of a title linked to an invoice.
inline bool withInvoice(const Emission& e) { return !e.row.value("NOTA_SAIDA").isNull(); }

}  // namespace cobranca::writers
