// Banco Fibra CNAB 400 writers fibra_v3 and fibra: header "224BANCO FIBRA
// S/A", one detail per row numbered by the row set, trailer with the line
// total. The records are in fibra.hpp.
#include "writers/fibra.hpp"

#include "writers/writer_list.hpp"

namespace cobranca::writers {

const WriterDef fibra_v3 = {
    .bankText = "o Banco Fibra",
    .layouts = {{.indexes = {1},
                 .header = fibra_layout::kHeader,
                 .perRow = {{fibra_layout::kDetailV3}},
                 .trailer = fibra_layout::kTrailer,
                 .numbering = Numbering::rowSet}}};

const WriterDef fibra = {
    .bankText = "o Banco Fibra",
    .layouts = {{.indexes = {1},
                 .header = fibra_layout::kHeader,
                 .perRow = {{fibra_layout::kDetail}},
                 .trailer = fibra_layout::kTrailer,
                 .numbering = Numbering::rowSet}}};

}  // namespace cobranca::writers
