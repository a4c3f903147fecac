#pragma once
// The library's lifecycle as the host drives it: connect, choose the
// company, open the batch screen, release.
#include <string>

#include "session/value.hpp"

namespace cobranca {

// DBSyncXE: parse the login text and connect the session.
void dbSync(std::string_view loginText);
void setEmpresa(double empresa);
// Ex_F_ArquivoRemessa. Returns whether the screen was shown.
bool openBatchList(bool modal);
void libExit();

// The server clock check: true when the clocks differ by at most three
// hours (0.125 day; exactly 0.125 passes).
bool clockWithinLimit(const DateTime& server, const DateTime& local);
inline constexpr const char* kClockMessage = "Data/hora do servidor é muito diferente do computador local.";

}  // namespace cobranca
