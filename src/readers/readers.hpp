#pragma once
// The return readers by export name: the routines the C exports call, and
// the lookup a C++ host (the command line) uses to run one directly.
#include <string_view>
#include <vector>

#include "readers/reader_def.hpp"

namespace cobranca::readers {

// Every reader of the family, in export-name order of the host's table.
const std::vector<const ReaderDef*>& allReaders();
// By export name, or by the suffix after "ex_importa_retorno_cobranca_" /
// "ex_importa_retorno_" ("bradesco", "RedFactoring"); null when none.
const ReaderDef* findReader(std::string_view nameOrSuffix);

// Runs a reader for a C host: `screenRef` is the address of a variable
// holding a cobranca_return_screen*; the session's database answers the
// lookups and the library's UI shows the messages.
void runExport(std::string_view exportName, void* screenRef);

// The routines named in readers/reader_exports.hpp.
#define COBRANCA_READER_ROUTINES(X)                                                                             \
  X(abc_brasil) X(athena) X(banconordeste) X(banespa) X(banestes) X(bic) X(bocombbm) X(bradesco) X(brasil)      \
  X(caixa) X(caixav2) X(citibank) X(cnab240) X(correspondente_autbank) X(creditpartners) X(cruzeirodosul) X(daycoval)      \
  X(daycoval_102018) X(factoring_na) X(fibra) X(fibrav3) X(fibrav4) X(fidcs_exodus) X(hsbc)                     \
  X(industrial_brasil) X(indusval) X(itau_jan00) X(kobold) X(paulista) X(pine) X(prosper) X(qi_quata)          \
  X(rendimento) X(rural) X(safra) X(safrav1) X(santander) X(sicoob) X(sicredi) X(sifra_opiniao) X(sofisa)       \
  X(sofisa_v2) X(sulinvest) X(trend_bank) X(ubspactual) X(unibanco) X(uy3) X(vale_cred) X(voiter)              \
  X(votorantim) X(RedFactoring)

#define COBRANCA_DECLARE_READER(suffix) void suffix(void* screenRef);
COBRANCA_READER_ROUTINES(COBRANCA_DECLARE_READER)
#undef COBRANCA_DECLARE_READER

}  // namespace cobranca::readers
