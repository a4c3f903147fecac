// Importing a 100 000-record Bradesco return into the demo business: the
// demo database is built in a temporary folder, a demo title of the Bradesco
// account 2 is cloned into 100 000 titles with their own nosso números, and
// the return answers each of them the way the bank echoes a remittance (the
// account and title keys in the control field, the nosso número with its
// check digit). Measured: the import with every lookup against the database
// (file-name check, title and account searches, liquidation account,
// occurrence mapping and row completion through the ERP routines), and the
// same file parsed without lookups, into the screen's grid and into a screen
// that lets each row go (the reader alone). A third run imports the file with its
// control fields blank, as banks that do not echo them send it: each title
// is then found by the digits of its nosso número. The last runs the whole
// command, `cobranca retorno importar --conta 2 --json`, as a clerk would,
// in a process of its own: its time and its peak resident memory, and again
// with `--gravar --forcar`, storing the rows as the morning's import does
// (COBRANCA_BENCH_CLI=path runs another build of the program instead).
//
//   build/bench/bench_retorno
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "peak_memory.hpp"
#include "readers/reader_engine.hpp"
#include "readers/readers.hpp"
#include "readers/return_services.hpp"
#include "session/erp_schema.hpp"
#include "session/global_library.hpp"
#include "session/nosso_numero.hpp"
#include "session/prepared_query.hpp"

namespace {

using namespace cobranca;
using namespace cobranca::readers;

constexpr int kRecords = 100000;
constexpr long long kFirstKey = 1000001;  // above every demo title
constexpr int kModelTitle = 1013;         // demo title of the Bradesco account 2, carteira 09
constexpr int kAccount = 2;

// Answers every question of the import without a person.
struct QuietUi : Ui {
  using Ui::message;
  Answer message(MessageKind, std::string_view, std::string_view, Buttons) override { return Answer::ok; }
  std::optional<std::string> chooseSaveFile(const SaveRequest&) override { return std::nullopt; }
};

std::string nossoNumero(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "8%010d", i);
  return buf;
}

struct Fixture {
  std::filesystem::path dir;
  bool keep = false;  // leaves the database and the files behind
  std::string file, fileWithoutKeys;
  GlobalLibrary session;

  explicit Fixture(std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                                  ("cobranca_bench_retorno_" + std::to_string(::getpid())),
                   bool keepFiles = false)
      : dir(std::move(folder)), keep(keepFiles) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    LoginParams login;
    login.serverName = "sqlite:" + (dir / "cobranca.db").string();
    login.defaultCompany = "1";
    session.connectRaw(login, true);
    upgradeSchema(session.db());
    session.afterConnect();
    loadDemo(session.db(), (dir / "demo").string());
    cloneTitles();
    file = (dir / "CB150525.RET").string();  // the account's prefix and extension
    writeFile(file, true);
    fileWithoutKeys = (dir / "CB150526.RET").string();
    writeFile(fileWithoutKeys, false);
  }
  ~Fixture() {
    session.disconnect();
    if (!keep) std::filesystem::remove_all(dir);
  }

  // The model title's every column, but its key, number and nosso número.
  void cloneTitles() {
    Db& d = session.db();
    const Dataset model =
        d.query("SELECT * FROM orvex_fin.titulo_receber WHERE SEQUENCIAL_TITULO_RECEBER = :k", {{"k", kModelTitle}});
    if (model.size() != 1) throw std::runtime_error("the demo has no title " + std::to_string(kModelTitle));
    std::string columns, values;
    for (const auto& c : model.fieldNames()) {
      columns += (columns.empty() ? "" : ", ") + c;
      const std::string upper = upperAscii(c);
      values += values.empty() ? "" : ", ";
      if (upper == "SEQUENCIAL_TITULO_RECEBER") values += ":chave";
      else if (upper == "NUMERO_TITULO") values += ":numero";
      else if (upper == "NUMERO_TITULO_BANCO") values += ":nosso";
      else values += c;
    }
    Transaction tx(d);
    PreparedQuery insert(d,
                         "INSERT INTO orvex_fin.titulo_receber (" + columns + ") SELECT " + values +
                             " FROM orvex_fin.titulo_receber WHERE SEQUENCIAL_TITULO_RECEBER = :modelo",
                         {{"chave", ParamKind::number},
                          {"numero", ParamKind::text},
                          {"nosso", ParamKind::text},
                          {"modelo", ParamKind::number}});
    for (int i = 1; i <= kRecords; ++i)
      insert.run({static_cast<double>(kFirstKey + i - 1), "B" + std::to_string(i) + "-1", nossoNumero(i), kModelTitle});
    tx.commit();
  }

  void writeFile(const std::string& path, bool keys) {
    std::ofstream f(path, std::ios::binary);
    std::string header(400, ' ');
    header.replace(0, 19, "02RETORNO01COBRANCA");
    header.replace(379, 6, "150525");
    header.replace(394, 6, "000001");
    f << header << "\r\n";
    char buf[64];
    for (int i = 1; i <= kRecords; ++i) {
      std::string line(400, '0');
      line[0] = '1';
      line.replace(20, 17, "0009014670019669P");  // carteira 09, agency 01467, account 0019669-P
      std::snprintf(buf, sizeof buf, "%010d%015lld", kAccount, kFirstKey + i - 1);  // account and title keys
      line.replace(37, 25, keys ? std::string(buf) : std::string(25, ' '));
      const std::string printed = pkg_remessa::numero_titulo_bradesco("09", nossoNumero(i));
      line.replace(70, 12, printed);  // nosso número and its check digit
      const bool paid = i % 3 != 0;
      line.replace(108, 2, paid ? "06" : "02");
      line.replace(110, 6, "150525");
      line.replace(253, 13, paid ? "0000000630000" : "0000000000000");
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

// A screen without a grid: each row is let go once posted, as the command
// line's screen lets it go once written out. Parsing into it is the reader
// alone, without the cost of holding 100 000 rows.
struct PassingScreen : MemoryReturnScreen {
  void addRow(const ReturnRow&) override {}
};

void run(benchmark::State& state, bool lookups, bool keys = true, bool hold = true) {
  Fixture& fx = fixture();
  QuietUi ui;
  const ReaderDef& def = *findReader("bradesco");
  long rows = 0;
  for (auto _ : state) {
    PassingScreen passing;
    MemoryReturnScreen holding;
    MemoryReturnScreen& screen = hold ? holding : passing;
    screen.file = keys ? fx.file : fx.fileWithoutKeys;
    screen.currentBatch = {237, kAccount};
    ImportReport rep;
    if (lookups) {
      rep = importWithDatabase(def, screen, fx.session, ui);
    } else {
      ParseOnlyLookups none;
      rep = importReturn(def, screen, none, reasonTexts(), ui);
    }
    if (rep.rows != kRecords) state.SkipWithError("rows lost");
    if (lookups && rep.titlesFound != kRecords) state.SkipWithError("titles not found");
    if (lookups && hold && !screen.cdsRetorno.at(0, "OBS_IMPORTACAO").isNull())
      state.SkipWithError(("not completed: " + screen.cdsRetorno.at(0, "OBS_IMPORTACAO").asString()).c_str());
    rows += rep.rows;
  }
  state.counters["records_per_second"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
  state.counters["peak_mb_process"] = cobranca::bench::peakResidentMb();
}

// The database and the files of the command-line run, made by a child
// process: a program started from this one is charged with this one's peak
// memory so far (Linux carries it across exec), so this one stays small
// until the command has run. Its benchmark is registered first for that.
struct CliFixture {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cobranca_bench_retorno_cli_" + std::to_string(::getpid()));
  std::string file = (dir / "CB150525.RET").string();
  bool ready = false;
  CliFixture() {
    const pid_t pid = ::fork();
    if (pid == 0) {
      int code = 0;
      try {
        Fixture made(dir, true);
      } catch (...) {
        code = 1;
      }
      ::_exit(code);
    }
    int status = 0;
    ready = pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  ~CliFixture() { std::filesystem::remove_all(dir); }
};

// The command line import as its own process, its output thrown away;
// `store` adds --gravar --forcar (every run stores the 100 000 rows again).
void runCli(benchmark::State& state, bool store) {
  static CliFixture fx;
  if (!fx.ready) {
    state.SkipWithError("the database could not be made");
    return;
  }
  const std::string db = "sqlite:" + (fx.dir / "cobranca.db").string();
  // COBRANCA_BENCH_CLI names another build of the program to compare with.
  const char* other = std::getenv("COBRANCA_BENCH_CLI");
  std::vector<std::string> args = {other && *other ? other : COBRANCA_CLI_PATH, "--db", db, "--json", "retorno", "importar", "--leitor",
                                   "bradesco", "--arquivo", fx.file, "--conta", std::to_string(kAccount)};
  if (store) args.insert(args.end(), {"--gravar", "--forcar"});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  double peakMb = 0, cpuSeconds = 0;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      posix_spawn_file_actions_destroy(&actions);
      state.SkipWithError("the command could not be started");
      break;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the command failed");
    peakMb = std::max(peakMb, static_cast<double>(usage.ru_maxrss) / 1024.0);
    cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  state.counters["records_per_second"] =
      benchmark::Counter(static_cast<double>(kRecords), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_mb"] = peakMb;
  // The process's own processor time: what a loaded machine disturbs least.
  state.counters["cpu_s"] = benchmark::Counter(cpuSeconds, benchmark::Counter::kAvgIterations);
}

void BM_CliImportBradesco100k(benchmark::State& state) { runCli(state, false); }
void BM_CliImportBradesco100kStored(benchmark::State& state) { runCli(state, true); }
void BM_ImportBradesco100k_WithLookups(benchmark::State& state) { run(state, true); }
void BM_ImportBradesco100k_ParseOnly(benchmark::State& state) { run(state, false); }
void BM_ImportBradesco100k_ParseOnlyPassingRows(benchmark::State& state) { run(state, false, true, false); }
void BM_ImportBradesco100k_WithLookupsByNossoNumero(benchmark::State& state) { run(state, true, false); }

BENCHMARK(BM_CliImportBradesco100k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_CliImportBradesco100kStored)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ImportBradesco100k_WithLookups)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ImportBradesco100k_ParseOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportBradesco100k_ParseOnlyPassingRows)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ImportBradesco100k_WithLookupsByNossoNumero)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
