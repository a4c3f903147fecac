#pragma once
// The CNAB 240 return readers: the generic reader of any bank (the bank is
// the import screen's) and Sicoob's CNAB 240 path, which its export runs on
// layout index 0. Lines of 240 characters, the record type at 8 and the
// segment at 14; each title is a segment T followed by its segment U.
#include <vector>

#include "readers/reader_def.hpp"

namespace cobranca::readers {

// The exports of the family (the generic reader).
const std::vector<ReaderDef>& cnab240Family();
// Sicoob's CNAB 240 path (not an export of its own: ex_importa_retorno_cobranca_sicoob on index 0).
const ReaderDef& sicoobCnab240();

}  // namespace cobranca::readers
