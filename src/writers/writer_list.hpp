#pragma once
// The catalogue of writers: one line per writer, the variant name of its
// export. The C export ex_gera_remessa_cobranca_<name>, the registry that
// generation looks names up in, "remessa escritores" and the shared writer
// test are all generated from this list; the WriterDef of the same name is
// defined in the family's file (brasil.cpp, bradesco.cpp ...).
#include "writers/writer.hpp"

#define COBRANCA_WRITERS(X) \
  X(athena)                 \
  X(banespa)                \
  X(bocombbm)               \
  X(bradesco)               \
  X(bradesco_factoring)     \
  X(bradesco_sacador)       \
  X(bradesco_sacador_registro7) \
  X(brasil)                 \
  X(brasil_cbr641_7pos)     \
  X(cnab240)                \
  X(fidcs_exodus)           \
  X(qi_quata)               \
  X(santander)              \
  X(santanderV2_0)          \
  X(sicoob)                 \
  X(sifra_bradesco)         \
  X(sifra_opiniao)          \
  X(sulinvest)              \
  X(uy3)                    \
  X(vale_cred)

namespace cobranca::writers {
#define COBRANCA_DECLARE_WRITER(name) extern const WriterDef name;
COBRANCA_WRITERS(COBRANCA_DECLARE_WRITER)
#undef COBRANCA_DECLARE_WRITER
}  // namespace cobranca::writers
