#include "boundary/library.hpp"

#include <cmath>

#include "forms/ui.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "session/global_library.hpp"

namespace cobranca {

void dbSync(std::string_view loginText) { globalLibrary().connect(LoginParams::parse(loginText)); }

void setEmpresa(double empresa) { globalLibrary().setEmpresa(empresa); }

bool clockWithinLimit(const DateTime& server, const DateTime& local) {
  const double s = server.serial(), l = local.serial();
  // Compared in whole seconds so that exactly three hours passes.
  const long long diff = std::llround((s - l) * 86400.0);
  return diff <= 3 * 3600 && diff >= -3 * 3600;
}

bool openBatchList(bool modal) {
  // The server time is read in both modes; a failure reaches the host.
  const DateTime server = globalLibrary().dataHoraServidor();
  const DateTime local = DateTime::now();
  if (modal && !clockWithinLimit(server, local)) {
    ui().message(MessageKind::alerta, kClockMessage, Buttons::ok);
    return false;
  }
  remessa::runBatchList(modal);
  return true;
}

void libExit() { globalLibrary().disconnect(); }

}  // namespace cobranca
