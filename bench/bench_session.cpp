// Round trips of the session's routines on the embedded database.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "session/erp_schema.hpp"
#include "session/global_library.hpp"

namespace {

// Times one sequence draw per iteration against a newly created SQLite database; connecting,
// upgrading the schema and afterConnect all happen before the loop and stay out of the figure.
void BM_ProximoSequencial(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "cobranca_bench_session";
  // The directory name is fixed, so a database left by an interrupted run would otherwise be
  // reused.
  std::filesystem::remove_all(dir);
  cobranca::GlobalLibrary g;
  cobranca::LoginParams login;
  login.serverName = "sqlite:" + (dir / "cobranca.db").string();
  g.connectRaw(login, true);
  cobranca::upgradeSchema(g.db());
  g.afterConnect();
  for (auto _ : state) benchmark::DoNotOptimize(g.proximoSequencial("orvex_fin.sq_remessa"));
  g.disconnect();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProximoSequencial);

}  // namespace
