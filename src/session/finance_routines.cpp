#include "session/sqlite_routines.hpp"

namespace cobranca {

// The finance routines of the ERP (open amount, instalment, instruction
// checks, nosso número ...) on the embedded engine.
std::vector<SqliteRoutines::Routine> financeRoutines() { return {}; }

}  // namespace cobranca
