#pragma once
// The catalogue of writers: writers/writers.inc holds one line per writer,
// the variant name of its export. The C export ex_gera_remessa_cobranca_<name>,
// the registry that generation looks names up in, "remessa escritores" and
// the shared writer test are all generated from that list: each user defines
// COBRANCA_WRITER(name) and includes the list. The WriterDef of the same
// name is defined in the family's file (brasil.cpp, bradesco.cpp ...).
#include "writers/writer.hpp"

namespace cobranca::writers {
#define COBRANCA_WRITER(name) extern const WriterDef name;
#include "writers/writers.inc"
#undef COBRANCA_WRITER
}  // namespace cobranca::writers
