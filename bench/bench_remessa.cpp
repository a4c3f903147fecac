// Generation of a Banco do Brasil batch of 100 000 entry instructions on the
// embedded database: the unified rows, the homologation check, the writer,
// the recording and the titles' remittance type, as "Gerar Arquivo" of the
// batch detail runs them (opening the list and the detail is not timed).
// Reports instructions per second and the process's peak resident memory.
// With COBRANCA_BENCH_ARQUIVO set, the last generated file is copied there,
// so that the files of two builds can be compared byte for byte.
//
//   build/bench/bench_remessa [--benchmark_min_time=...]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "forms/screen.hpp"
#include "peak_memory.hpp"
#include "remessa/arquivo_detalhe_arquivo.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "remessa/arquivo_remessa_detalhe.hpp"
#include "session/erp_schema.hpp"
#include "session/global_library.hpp"

namespace {

using namespace cobranca;
namespace fs = std::filesystem;

constexpr int kInstrucoes = 100000;

// Accepts the proposed file name and keeps quiet.
class QuietUi : public StderrUi {
 public:
  using Ui::message;
  Answer message(MessageKind, std::string_view, std::string_view, Buttons) override { return Answer::ok; }
  bool runModal(Screen& s) override {
    auto* tela = dynamic_cast<remessa::TF_ArquivoRemessaDetalheArquivo*>(&s);
    return tela && tela->btnOKClick(*this);
  }
};

struct Fixture {
  fs::path dir;
  double lote = 0;
  Fixture() {
    char t[] = "/tmp/cobranca-bench.XXXXXX";
    dir = ::mkdtemp(t);
    LoginParams login;
    login.serverName = "sqlite:" + (dir / "bench.db").string();
    login.defaultCompany = "1";
    auto& g = globalLibrary();
    g.connectRaw(login, true);
    upgradeSchema(g.db());
    loadDemo(g.db(), (dir / "demo").string());
    g.afterConnect();
    Db& db = g.db();
    db.exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = :d WHERE SEQUENCIAL_CONTA_CORRENTE = 1",
            {{"d", dir.string()}});
    Transaction tx(db);
    db.exec(
        "INSERT INTO orvex_fin.titulo_receber (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_EMISSAO, VALOR, "
        "CODIGO_EMPRESA, NUMERO_TITULO_BANCO, HOMOLOGACAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, "
        "ID_ESPECIE_COBRANCA, CODIGO_ESPECIE, CODIGO_CLIENTE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, MORA_DIARIA, "
        "MULTA, DESCONTO, ABATIMENTO, OBSERVACAO) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :total) "
        "SELECT 1000000 + i, 'B' || CAST(i AS VARCHAR(10)) || '-1', '2025-03-01', 100 + i % 1000, 1, "
        "CAST(1112245000000000 + i AS VARCHAR(20)), 0, '2025-04-01', '2025-04-01', 1, 'DM', 101 + i % 3, 1, 1, "
        "0.033, 2, 0, 0, 'Pedido ' || CAST(i AS VARCHAR(10)) FROM n",
        {{"total", kInstrucoes}});
    lote = db.scalar("SELECT nextval('orvex_fin.sq_remessa')").asDouble();
    db.exec("INSERT INTO orvex_fin.remessa (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, DATA, NUMERO_REMESSA, "
            "SEQUENCIAL_CONTA_CORRENTE) VALUES (:k, 1, 1, '2025-03-10 08:00:00', 1, 1)",
            {{"k", lote}});
    db.exec("INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
            "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, SITUACAO_APROVACAO) "
            "SELECT SEQUENCIAL_TITULO_RECEBER, :k, 1, SEQUENCIAL_TITULO_RECEBER, '2025-03-09 08:00:00', 'A' "
            "FROM orvex_fin.titulo_receber WHERE SEQUENCIAL_TITULO_RECEBER > 1000000",
            {{"k", lote}});
    tx.commit();
  }
  ~Fixture() {
    globalLibrary().disconnect();
    fs::remove_all(dir);
  }
};

void BM_GeraRemessaBrasil(benchmark::State& state) {
  static Fixture fx;
  Db& db = globalLibrary().db();
  setUi(std::make_shared<QuietUi>());
  long registros = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Undo the previous run: the batch is generated again under its name.
    db.exec("UPDATE orvex_fin.remessa SET DATA_ENVIO = NULL WHERE SEQUENCIAL_REMESSA = :k", {{"k", fx.lote}});
    remessa::ArquivoRemessa lista;
    lista.show();
    if (!lista.abrirRemessa(fx.lote)) state.SkipWithError("batch not found");
    remessa::ArquivoRemessaDetalhe detalhe(lista);
    detalhe.show();
    state.ResumeTiming();
    detalhe.gerarArquivo();
    registros = detalhe.registrosArquivo;
    if (!detalhe.arquivoGerado) state.SkipWithError("not generated");
    if (const char* copia = ::getenv("COBRANCA_BENCH_ARQUIVO"); copia && *copia) {
      state.PauseTiming();
      fs::copy_file(detalhe.nome_arquivo, copia, fs::copy_options::overwrite_existing);
      state.ResumeTiming();
    }
  }
  state.counters["instrucoes_por_s"] =
      benchmark::Counter(static_cast<double>(kInstrucoes), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["registros"] = static_cast<double>(registros);
  state.counters["pico_mb_processo"] = cobranca::bench::peakResidentMb();
}
BENCHMARK(BM_GeraRemessaBrasil)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace
