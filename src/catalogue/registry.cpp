/*
 * Builds one table of export names and entry routines from the writer and reader lists, and looks
 * entries up by name. Macros expand the lists into rows, writers first, so a routine added to a
 * list is registered without a change here. The two host name lists are written out by hand and
 * are not derived from that table.
 */
#include "catalogue/registry.hpp"

#include "readers/reader_exports.hpp"
#include "readers/readers.hpp"
#include "writers/writer_list.hpp"

namespace cobranca {
namespace {

// A plain function pointer cannot carry a definition, so each WriterDef gets its own instantiation
// with the ExportEntry signature.
template <const writers::WriterDef& Def>
void runDef(void* screenRef) {
  writers::runWriter(Def, screenRef);
}

}  // namespace

// The table is built on the first call and stays constant afterwards, so pointers to its entries
// remain valid. Reader rows hold a null writer, so check kind or writer before following that
// pointer.
const std::vector<RegisteredExport>& registeredExports() {
  static const std::vector<RegisteredExport> table = {
#define COBRANCA_WRITER(name) \
  {"ex_gera_remessa_cobranca_" #name, ExportKind::writer, &runDef<writers::name>, &writers::name},
#include "writers/writers.inc"
#undef COBRANCA_WRITER
#define COBRANCA_R(name, routine) {#name, ExportKind::reader, &routine, nullptr},
      COBRANCA_READER_EXPORTS(COBRANCA_R)
#undef COBRANCA_R
  };
  return table;
}

// Scans in table order and returns the first match, or null when no name is equal. A writer must
// be asked for with its prefix, as in "ex_gera_remessa_cobranca_itau".
const RegisteredExport* findExport(std::string_view name) {
  for (const auto& e : registeredExports())
    if (e.name == name) return &e;
  return nullptr;
}

// These are bare names, without the prefix that registeredExports() puts before a writer. Mixed
// case as in "santanderV2_0" matters, because findExport compares exactly.
const std::vector<std::string_view>& hostWriterNames() {
  static const std::vector<std::string_view> names = {
      "abc_brasil", "abc_brasilv2", "athena", "banconordeste", "banespa", "banestes", "bic", "bocombbm",
      "bradesco", "bradesco_factoring", "bradesco_sacador", "bradesco_sacador_registro7", "brasil",
      "brasil_cbr641_7pos", "caixa", "caixav2", "citibank", "cnab240", "correspondente_autbank", "creditpartners",
      "cruzeirodosul", "daycoval", "daycoval_102018", "daycovalv1", "daycovalv2", "factoring_na", "fibra",
      "fibra_v3", "fibra_v4", "fibra_v5", "fidcs_exodus", "hsbc", "industrial_brasil", "industrial_brasilv2",
      "industrial_brasilv3", "indusval", "intercap", "itau", "itau_jan00", "kobold", "paulista", "pine", "prosper",
      "qi_quata", "real", "rendimento", "rendimento_v2", "rural", "safra", "safrav1", "safrav2", "safrav3",
      "santander", "santanderV2_0", "sicoob", "sicredi", "sicrediv1", "sifra_bradesco", "sifra_opiniao", "sofisa",
      "sofisav2", "sofisav2_sacador", "sulinvest", "trend_bank", "ubspactual", "unibanco", "uy3", "vale_cred",
      "voiter", "votorantim", "zfac"};
  return names;
}

const std::vector<std::string_view>& hostReaderNames() {
  static const std::vector<std::string_view> names = {
      "abc_brasil", "athena", "banconordeste", "banespa", "banestes", "bic", "bocombbm", "bradesco", "brasil",
      "caixa", "caixav2", "citibank", "cnab240", "correspondente_autbank", "creditpartners", "cruzeirodosul",
      "daycoval", "daycoval_102018", "factoring_na", "fibra", "fibrav3", "fibrav4", "fidcs_exodus", "hsbc",
      "industrial_brasil", "indusval", "itau_jan00", "kobold", "paulista", "pine", "prosper", "qi_quata",
      "rendimento", "rural", "safra", "safrav1", "santander", "sicoob", "sicredi", "sifra_opiniao", "sofisa",
      "sofisa_v2", "sulinvest", "trend_bank", "ubspactual", "unibanco", "uy3", "vale_cred", "voiter", "votorantim",
      "RedFactoring"};
  return names;
}

}  // namespace cobranca
