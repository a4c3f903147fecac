// The C exports of libcobranca.so. Each one turns the library's exceptions
// into a status and a message the host reads with cobranca_last_error().
#include <cstring>
#include <string>

#include "boundary/library.hpp"
#include "catalogue/registry.hpp"
#include "cobranca/cobranca.h"
#include "forms/ui.hpp"
#include "online/xml_remessa.hpp"
#include "online/remessa_plugboleto.hpp"
#include "readers/reader_exports.hpp"
#include "readers/readers.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "writers/writer_list.hpp"

namespace {

// Forms the C boundary of the library. Session, screen and writer calls run their C++ work as a
// lambda inside guarded, which clears this thread's message and then returns 0, or 1 with a new
// message. Requests to the user travel the other way, through HostUi, which turns them into C
// strings and integer codes for the host's callbacks. Registry lookups and cobranca_set_ui bypass
// guarded and so leave the last message as it was.
thread_local std::string lastError;

template <class F>
int guarded(F&& f) {
  lastError.clear();
  try {
    f();
    return 0;
  } catch (const cobranca::Abort&) {
    // Abort has its own handler ahead of std::exception, so an interrupted operation reports this
    // fixed text.
    lastError = "Operação interrompida.";
    return 1;
  } catch (const std::exception& e) {
    lastError = e.what();
    return 1;
  } catch (...) {
    lastError = "Erro desconhecido.";
    return 1;
  }
}

class HostUi : public cobranca::Ui {
 public:
  explicit HostUi(const cobranca_ui& ui) : ui_(ui) {}
  using Ui::message;
  cobranca::Answer message(cobranca::MessageKind kind, std::string_view caption, std::string_view text,
                           cobranca::Buttons buttons) override {
    if (!ui_.message) return cobranca::StderrUi().message(kind, caption, text, buttons);
    // The views need not be zero-ended, so the callback gets copies, which live only until it
    // returns.
    const std::string c(caption), t(text);
    // The plain casts rely on Ui's enums having the same numbers as those in cobranca.h;
    // renumbering either side alone would change what the host shows or answers.
    return static_cast<cobranca::Answer>(
        ui_.message(ui_.context, static_cast<int>(kind), c.c_str(), t.c_str(), static_cast<int>(buttons)));
  }
  std::optional<std::string> chooseSaveFile(const cobranca::SaveRequest& r) override {
    if (!ui_.choose_save_file) return std::nullopt;
    char path[4096] = {0};
    if (!ui_.choose_save_file(ui_.context, r.title.c_str(), r.defaultName.c_str(), r.folder.c_str(),
                              r.filter.c_str(), path, sizeof path))
      return std::nullopt;
    // Ends the path even if the host filled all 4096 bytes.
    path[sizeof path - 1] = 0;
    return std::string(path);
  }

 private:
  cobranca_ui ui_;
};

}  // namespace

extern "C" {

COBRANCA_API int DBSyncXE(const char* login) { return guarded([&] { cobranca::dbSync(login ? login : ""); }); }

COBRANCA_API int SetEmpresa(double empresa) { return guarded([&] { cobranca::setEmpresa(empresa); }); }

COBRANCA_API int Ex_F_ArquivoRemessa(int modal) {
  return guarded([&] {
    cobranca::online::installXmlRemessa();
    cobranca::online::instalaWizardPlugBoleto();
    cobranca::openBatchList(modal != 0);
  });
}

COBRANCA_API void LibExit(void) { guarded([] { cobranca::libExit(); }); }

// Points into this thread's string, so the host must copy the text before its next guarded call
// clears it.
COBRANCA_API const char* cobranca_last_error(void) { return lastError.c_str(); }

COBRANCA_API void cobranca_set_ui(const cobranca_ui* ui) {
  if (ui) cobranca::setUi(std::make_shared<HostUi>(*ui));
  else cobranca::setUi(nullptr);
}

COBRANCA_API cobranca_entry cobranca_find_export(const char* name) {
  if (!name) return nullptr;
  const auto* e = cobranca::findExport(name);
  return e ? e->entry : nullptr;
}

COBRANCA_API int cobranca_export_count(void) { return static_cast<int>(cobranca::registeredExports().size()); }

COBRANCA_API const char* cobranca_export_name(int index) {
  const auto& all = cobranca::registeredExports();
  if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return nullptr;
  // Handed out without a length, so registered names must be zero-ended.
  return all[static_cast<std::size_t>(index)].name.data();
}

// One C export per writer and reader, generated from the export list. A
// writer or reader reports its own refusals on screen; anything else that
// escapes is kept for cobranca_last_error().
#define COBRANCA_EXPORT_WRITER(name)                                    \
  COBRANCA_API void ex_gera_remessa_cobranca_##name(void* screen_ref) { \
    guarded([&] { cobranca::writers::runWriter(cobranca::writers::name, screen_ref); }); \
  }
// The export returns void and drops guarded's status, so the thread's message is the host's only
// sign of an escaped exception.
#define COBRANCA_EXPORT(name, routine) \
  COBRANCA_API void name(void* screen_ref) { guarded([&] { routine(screen_ref); }); }
// For brasil this yields ex_gera_remessa_cobranca_brasil, which passes writers::brasil to
// runWriter.
#define COBRANCA_WRITER(name) COBRANCA_EXPORT_WRITER(name)
#include "writers/writers.inc"
#undef COBRANCA_WRITER
COBRANCA_READER_EXPORTS(COBRANCA_EXPORT)
#undef COBRANCA_EXPORT_WRITER
#undef COBRANCA_EXPORT

}  // extern "C"
