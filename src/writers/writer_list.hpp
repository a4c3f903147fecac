#pragma once
// The catalogue of writers: one line per writer, the variant name of its
// export. The C export ex_gera_remessa_cobranca_<name>, the registry that
// generation looks names up in, "remessa escritores" and the shared writer
// test are all generated from this list; the WriterDef of the same name is
// defined in the family's file (brasil.cpp, bradesco.cpp ...).
#include "writers/writer.hpp"

#define COBRANCA_WRITERS(X) \
  X(bradesco)               \
  X(brasil)                 \
  X(brasil_cbr641_7pos)     \
  X(fidcs_exodus)

namespace cobranca::writers {
#define COBRANCA_DECLARE_WRITER(name) extern const WriterDef name;
COBRANCA_WRITERS(COBRANCA_DECLARE_WRITER)
#undef COBRANCA_DECLARE_WRITER
}  // namespace cobranca::writers
