#pragma once
// The one list of writer and reader exports. The C exports of
// libcobranca.so and the lookup by name are both generated from it, so a
// name can never exist on one side only. Each entry names the C++ routine
// that does the work (declared in writers/ or readers/).
//
//   X(export name, routine)

#define COBRANCA_WRITER_EXPORTS(X)                                      \
  X(ex_gera_remessa_cobranca_brasil, cobranca::writers::brasil)         \
  X(ex_gera_remessa_cobranca_brasil_cbr641_7pos, cobranca::writers::brasil_cbr641_7pos) \
  X(ex_gera_remessa_cobranca_fidcs_exodus, cobranca::writers::fidcs_exodus)

#define COBRANCA_READER_EXPORTS(X)
