// Importing a 100 000-record Bradesco return: with every lookup of the
// import against the embedded database (titles found by the key the
// remittance wrote, accounts, liquidation settings, occurrence mapping and
// row completion), and the same file parsed without lookups.
//
//   build/bench/bench_retorno
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "readers/reader_engine.hpp"
#include "readers/readers.hpp"
#include "readers/return_services.hpp"
#include "session/erp_schema.hpp"
#include "session/global_library.hpp"

namespace {

using namespace cobranca;
using namespace cobranca::readers;

constexpr int kRecords = 100000;

// Answers every question of the import without a person.
struct QuietUi : Ui {
  using Ui::message;
  Answer message(MessageKind, std::string_view, std::string_view, Buttons) override { return Answer::ok; }
  std::optional<std::string> chooseSaveFile(const SaveRequest&) override { return std::nullopt; }
};

struct Fixture {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "cobranca_bench_retorno";
  std::string file;
  GlobalLibrary session;

  Fixture() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    LoginParams login;
    login.serverName = "sqlite:" + (dir / "cobranca.db").string();
    login.defaultCompany = "1";
    session.connectRaw(login);
    upgradeSchema(session.db());
    session.afterConnect();
    seed();
    writeFile();
  }
  ~Fixture() {
    session.disconnect();
    std::filesystem::remove_all(dir);
  }

  void seed() {
    Db& d = session.db();
    Transaction tx(d);
    for (const char* sql : {
             "INSERT INTO orvex_fis.empresa (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'EMPRESA')",
             "INSERT INTO orvex_fin.banco (CODIGO_BANCO, NOME) VALUES (237, 'BRADESCO')",
             "INSERT INTO orvex_fin.agencia (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA) VALUES (1, 237, '1234')",
             "INSERT INTO orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, SEQUENCIAL_AGENCIA, "
             "NUMERO_CONTA, DIGITO, ATIVA, CODIGO_EMPRESA_BANCO) VALUES (10, 1, 1, '12345', '6', 'S', '4540691')",
             "INSERT INTO orvex_fin.instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, GERA_REMESSA) "
             "VALUES (1, 'Entrada Confirmada', 0), (2, 'Liquidação', 0)",
             "INSERT INTO orvex_fin.instrucao_banco (ID_INSTRUCAO_BANCO, CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, "
             "CODIGO_INSTRUCAO, LIQUIDA_TITULO) VALUES (1, 237, 1, 2, 0), (2, 237, 2, 6, 1)",
             "INSERT INTO orvex_fin.parametros (CODIGO_EMPRESA, CODIGO_TIPO_BAIXA, TIPO_DESCONTO_COBRANCA) "
             "VALUES (1, 3, 'N')",
         })
      d.exec(sql);
    for (int i = 1; i <= kRecords; ++i)
      d.exec("INSERT INTO orvex_fin.titulo_receber (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, CODIGO_EMPRESA, "
             "CODIGO_EMPRESA_LOCAL, NUMERO_TITULO_BANCO, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, DATA_VENCIMENTO) "
             "VALUES (:k, :n, 100.00, 1, 1, :nn, 237, 10, '2025-05-10')",
             {{"k", i}, {"n", "NF" + std::to_string(i)}, {"nn", std::to_string(i)}});
    tx.commit();
  }

  void writeFile() {
    file = (dir / "CB150525.RET").string();
    std::ofstream f(file, std::ios::binary);
    std::string header(400, ' ');
    header.replace(0, 19, "02RETORNO01COBRANCA");
    header.replace(379, 6, "150525");
    header.replace(394, 6, "000001");
    f << header << "\r\n";
    char buf[64];
    for (int i = 1; i <= kRecords; ++i) {
      std::string line(400, '0');
      line[0] = '1';
      line.replace(20, 17, "00090123400123456");
      std::snprintf(buf, sizeof buf, "%010d%015d", 10, i);  // account key and title key
      line.replace(37, 25, buf);
      std::snprintf(buf, sizeof buf, "%011d", i);
      line.replace(70, 11, buf);
      line.replace(108, 2, i % 3 ? "06" : "02");
      line.replace(110, 6, "150525");
      line.replace(253, 13, "0000000010000");
      line.replace(295, 6, "160525");
      line.replace(318, 20, std::string(20, ' '));
      std::snprintf(buf, sizeof buf, "%06d", i + 1);
      line.replace(394, 6, buf);
      f << line << "\r\n";
    }
    f << "9201237" << std::string(387, ' ') << "100002\r\n";
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void run(benchmark::State& state, bool lookups) {
  Fixture& fx = fixture();
  QuietUi ui;
  const ReaderDef& def = *findReader("bradesco");
  long rows = 0;
  for (auto _ : state) {
    MemoryReturnScreen screen;
    screen.file = fx.file;
    screen.currentBatch = {237, 0};
    ImportReport rep;
    if (lookups) {
      ReturnServices services(fx.session, screen.currentBatch, ui);
      rep = importReturn(def, screen, services, reasonTexts(), ui);
    } else {
      ParseOnlyLookups none;
      rep = importReturn(def, screen, none, reasonTexts(), ui);
    }
    if (rep.rows != kRecords || (lookups && rep.titlesFound != kRecords)) state.SkipWithError("rows lost");
    rows += rep.rows;
  }
  state.counters["records_per_second"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

void BM_ImportBradesco100k_WithLookups(benchmark::State& state) { run(state, true); }
void BM_ImportBradesco100k_ParseOnly(benchmark::State& state) { run(state, false); }

BENCHMARK(BM_ImportBradesco100k_WithLookups)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ImportBradesco100k_ParseOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
