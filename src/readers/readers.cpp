/*
 * Gathers the reader tables of all families into one sorted list, finds a reader in it by name,
 * and runs it on the host's screen. Each exported routine passes its own export name to runExport,
 * which looks up the definition and hands it to the import with the session's library.
 */
#include "readers/readers.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "readers/reader_exports.hpp"
#include "readers/cnab240_members.hpp"
#include "readers/cnab400_members.hpp"
#include "readers/reader_engine.hpp"
#include "readers/return_services.hpp"
#include "session/global_library.hpp"

namespace cobranca::readers {

const std::vector<const ReaderDef*>& allReaders() {
  static const std::vector<const ReaderDef*> all = [] {
    std::vector<const ReaderDef*> v;
    // The list holds pointers into the families' own containers, so those must outlive it and
    // never reallocate.
    for (const auto* family :
         {&bradescoFamily(), &brasilFamily(), &itauFamily(), &caixaSicrediFamily(), &otherCnab400Members(),
                          &cnab240Family()})
      for (const auto& d : *family) v.push_back(&d);
    std::sort(v.begin(), v.end(), [](const ReaderDef* a, const ReaderDef* b) { return a->exportName < b->exportName; });
    return v;
  }();
  return all;
}

const ReaderDef* findReader(std::string_view name) {
  for (const ReaderDef* d : allReaders())
    if (d->exportName == name || d->suffix == name) return d;
  return nullptr;
}

void runExport(std::string_view exportName, void* screenRef) {
  const ReaderDef* def = findReader(exportName);
  // Thrown before screenRef is touched.
  if (!def) throw std::logic_error("Leitor sem definição: " + std::string(exportName));
  CReturnScreen screen = CReturnScreen::fromRef(screenRef);
  importWithDatabase(*def, screen, globalLibrary());
}

}  // namespace cobranca::readers

// Each export's routine runs its reader by the export's own name, so the
// name and the reader cannot drift apart.
#define COBRANCA_DEFINE_READER(name, routine) \
  void routine(void* screenRef) { cobranca::readers::runExport(#name, screenRef); }
// For example, the bic entry defines cobranca::readers::bic, which calls
// runExport("ex_importa_retorno_cobranca_bic", screenRef). The qualified definition compiles only
// if readers.hpp declares the same routine.
COBRANCA_READER_EXPORTS(COBRANCA_DEFINE_READER)
#undef COBRANCA_DEFINE_READER
