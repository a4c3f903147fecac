// The library boundary: clock check, export registry, and a C host that
// loads libcobranca.so by path as an ERP would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "boundary/library.hpp"
#include "catalogue/registry.hpp"
#include "support/test_db.hpp"

namespace cobranca {
namespace {

// The limit is inclusive and applies in both directions: exactly three hours ahead or behind
// passes, one second more fails.
TEST(ClockCheck, ThreeHoursIsTheLimit) {
  const DateTime local{2026, 12, 15, 12, 0, 0};
  EXPECT_TRUE(clockWithinLimit({2026, 12, 15, 15, 0, 0}, local));
  EXPECT_TRUE(clockWithinLimit({2026, 12, 15, 9, 0, 0}, local));
  EXPECT_FALSE(clockWithinLimit({2026, 12, 15, 15, 0, 1}, local));
  EXPECT_FALSE(clockWithinLimit({2026, 12, 15, 8, 59, 59}, local));
}

// Checks one direction strictly: a registered export must be a name the host calls. Host names
// without an export are merely counted in a test property. The fixed list sizes make an added or
// removed host name show up here.
TEST(Registry, EveryRegisteredNameIsOneTheHostCalls) {
  std::vector<std::string> hostNames;
  for (auto n : hostWriterNames()) hostNames.push_back("ex_gera_remessa_cobranca_" + std::string(n));
  for (auto n : hostReaderNames())
    hostNames.push_back(n == "RedFactoring" ? "ex_importa_retorno_RedFactoring"
                                            : "ex_importa_retorno_cobranca_" + std::string(n));
  EXPECT_EQ(hostWriterNames().size(), 71u);
  EXPECT_EQ(hostReaderNames().size(), 51u);
  std::vector<std::string> missing;
  for (const auto& name : hostNames) {
    if (!findExport(name)) missing.push_back(name);
  }
  for (const auto& e : registeredExports()) {
    EXPECT_NE(std::find(hostNames.begin(), hostNames.end(), std::string(e.name)), hostNames.end()) << e.name;
  }
  // Not yet registered (a list, not a failure: the families land one by one).
  RecordProperty("unregistered", static_cast<int>(missing.size()));
}

// std::system returns a wait status, so the exit code has to be extracted; a command ended by a
// signal gives -1.
int run(const std::string& cmd) {
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using test::DbTest;
class CHostTest : public DbTest {};

// The host program must exit with 0 on a good connection and 2 on a refused one. The quotes keep
// the shell from acting on "&" in the address. The space after the 2 makes it an argument; joined
// to ">" it would redirect the error stream instead.
TEST_P(CHostTest, ConnectsSelectsACompanyAndRefusesABadLogin) {
  const char* host = COBRANCA_C_HOST_PATH;
  const char* lib = COBRANCA_LIB_PATH;
  EXPECT_EQ(run(std::string(host) + " " + lib + " '" + scratch_->server() + "' 2 >/dev/null"), 0);
  const std::string bad = pg() ? scratch_->server() + "&dbname=nada_aqui" : "sqlite:/proc/nada/x.db";
  EXPECT_EQ(run(std::string(host) + " " + lib + " '" + bad + "' >/dev/null"), 2);
}

COBRANCA_DB_TEST_SUITE(CHostTest);

}  // namespace
}  // namespace cobranca
