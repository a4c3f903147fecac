#pragma once
// Record 4: the invoice linked to a title, written right after the title's
// detail, one invoice a record (a title linked to two invoices comes as two
// rows). The bank reads the invoice number, its total, its issue date and
// the NF-e access key from the first invoice slot; the layouts that offer
// more slots write them empty (derive() from this table).
#include "writers/emit.hpp"
#include "writers/record.hpp"

namespace cobranca::writers {

inline constexpr auto kInvoiceRecord = record<400>({
    {1, 1, lit("4")},
    {2, 15, col("NOTA_SAIDA").first(15).blanks()},
    {17, 13, col("VALOR_TOTAL_NOTA_FORMATADO").zeros().money()},
    {30, 8, col("DATA_EMISSAO_NOTA").first(8).blanks()},
    {38, 44, col("CHAVE_ACESSO_NFE").blanks()},
    {82, 313, blanks()},
    {395, 6, sequence()},
});

// The invoice record is due for a row with a linked invoice.
inline bool hasInvoice(const Emission& e) { return !e.row.value("NOTA_SAIDA").isNull(); }

}  // namespace cobranca::writers
