// Putting pending instructions into a batch ("Todas instruções não enviadas")
// when they belong to only three titles of the demo business: every title has
// thousands of entry instructions and one abatement in the middle of them, so
// the rule that drops instructions superseded by a later abatement is asked
// of every instruction. The claim is undone between runs, untimed. Reports
// instructions per second; the time must grow with the instructions, not
// with their square.
//
//   build/bench/bench_selecao
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "peak_memory.hpp"
#include "remessa/selecao_titulos.hpp"
#include "session/erp_schema.hpp"
#include "session/global_library.hpp"

namespace {

using namespace cobranca;
using namespace cobranca::remessa;

constexpr double kLote = 900;

struct Fixture {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cobranca_bench_selecao_" + std::to_string(::getpid()));
  GlobalLibrary session;
  long long loaded = -1;

  Fixture() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    LoginParams login;
    login.serverName = "sqlite:" + (dir / "cobranca.db").string();
    login.defaultCompany = "1";
    session.connectRaw(login, true);
    upgradeSchema(session.db());
    session.afterConnect();
    loadDemo(session.db(), (dir / "demo").string());
    // A batch of the Bradesco account 2.
    session.db().exec(
        "INSERT INTO orvex_fin.remessa (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, DATA, NUMERO_REMESSA, "
        "SEQUENCIAL_CONTA_CORRENTE) VALUES (:s, 1, 237, '2025-03-20 10:00:00', 1, 2)",
        {{"s", kLote}});
  }
  ~Fixture() {
    session.disconnect();
    std::filesystem::remove_all(dir);
  }

  // `n` entry instructions over the demo titles 1010, 1011 and 1012, dated a
  // minute apart, and an abatement of each title dated among them.
  void instrucoes(long long n) {
    if (n == loaded) return;
    Db& d = session.db();
    Transaction tx(d);
    d.exec("DELETE FROM orvex_fin.instrucao_titulo WHERE SEQUENCIAL_INSTRUCAO_RECEBER >= 1000000");
    d.exec("INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, "
           "SEQUENCIAL_TITULO_RECEBER, DATA, SITUACAO_APROVACAO) "
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :total) "
           "SELECT 1000000 + i, 1, 1010 + i % 3, datetime('2025-01-01 00:00:00', '+' || i || ' minutes'), 'A' FROM n",
           {{"total", n}});
    d.exec("INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, "
           "SEQUENCIAL_TITULO_RECEBER, DATA, SITUACAO_APROVACAO) "
           "SELECT 2000000 + SEQUENCIAL_TITULO_RECEBER, 4, SEQUENCIAL_TITULO_RECEBER, "
           "datetime('2025-01-01 00:00:00', '+' || :metade || ' minutes'), 'A' FROM orvex_fin.titulo_receber "
           "WHERE SEQUENCIAL_TITULO_RECEBER IN (1010, 1011, 1012)",
           {{"metade", n / 2}});
    tx.commit();
    loaded = n;
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_SelecaoTodasEmTresTitulos(benchmark::State& state) {
  Fixture& fx = fixture();
  fx.instrucoes(state.range(0));
  ContextoSelecao ctx;
  ctx.sequencialRemessa = kLote;
  ctx.codigoBanco = 237;
  ctx.codigoEmpresa = ctx.empresaSelecionada = 1;
  ctx.contaCorrente = 2;
  ctx.dataRemessa = {2025, 3, 20};
  ctx.tipoRemessa = "SM";
  long long claimed = 0;
  for (auto _ : state) {
    ArquivoRemessaDetalheAdiciona tela(fx.session.db(), ctx);
    tela.show();
    claimed = tela.confirmar();
    if (claimed < state.range(0) / 2) state.SkipWithError("instructions left out");
    state.PauseTiming();
    fx.session.db().exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = NULL WHERE SEQUENCIAL_REMESSA = :s",
                         {{"s", kLote}});
    state.ResumeTiming();
  }
  state.counters["instrucoes_por_s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["incluidas"] = static_cast<double>(claimed);
  state.counters["pico_mb"] = cobranca::bench::peakResidentMb();
}
BENCHMARK(BM_SelecaoTodasEmTresTitulos)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
