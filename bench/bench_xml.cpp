// The "&XML" button on a batch whose title carries 500 authorised invoices of
// about 12 KB each (and the demo's own one): every document fetched from a
// loopback document server, saved, packed into one ZIP archive and queued as
// one e-mail on the embedded database. The screen this replaces waited half
// a second per invoice; here the time is the transfers, the archive and the
// queue.
//
//   build/bench/bench_xml
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "fake_edoc_server.hpp"
#include "forms/ui.hpp"
#include "online/xml_remessa.hpp"
#include "session/erp_schema.hpp"
#include "session/global_library.hpp"

namespace {

using namespace cobranca;

// Measures sending a whole remittance's invoice XML, from lookup to queued e-mail. The fixture
// builds a demo database in a directory named after the process, points company 2 at a document
// server inside this process, and ties 500 extra invoices to title 1092. Each iteration then makes
// a new XmlRemessa, configures it for company 2 and sends batch 50, so the batch, the parameters
// and the documents must all be in place before the loop starts.
constexpr int kNotas = 500;

struct QuietUi : Ui {
  using Ui::message;
  // Answers ok without waiting, whatever buttons were offered, so no dialog holds up the timing;
  // only errors are printed. The text is a view that need not be zero-ended, hence the explicit
  // length.
  Answer message(MessageKind kind, std::string_view, std::string_view text, Buttons) override {
    if (kind == MessageKind::erro) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    return Answer::ok;
  }
  std::optional<std::string> chooseSaveFile(const SaveRequest&) override { return std::nullopt; }
};

// Builds a distinct 44-digit key per invoice: 25 fixed digits, the nine-digit number, a 1, and i
// in nine digits. For i = 1 the tail is 000900001, 1, 000000001. With the ending zero that is 45
// bytes, within the buffer.
std::string chave(int i) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "4225032845573900010755002%09d1%09d", 900000 + i, i);
  return buf;
}

struct Fixture {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cobranca_bench_xml_" + std::to_string(::getpid()));
  GlobalLibrary session;
  // Constructed before the constructor body runs, so its port is already known when the parameters
  // are written.
  fake::FakeEDocServer servidor;

  Fixture() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    LoginParams login;
    login.serverName = "sqlite:" + (dir / "bench.db").string();
    login.defaultCompany = "2";
    session.connectRaw(login, true);
    upgradeSchema(session.db());
    loadDemo(session.db(), (dir / "demo").string());
    session.afterConnect();
    Db& db = session.db();
    // One transaction covers the three inserts per invoice, which spares a commit for each of some
    // 1500 statements.
    Transaction tx(db);
    db.exec("UPDATE orvex_nfe.parametros SET EDOC_HOST = '127.0.0.1', EDOC_PORTA = :p WHERE CODIGO_EMPRESA = 2",
            {{"p", std::to_string(servidor.porta())}});
    db.exec("INSERT INTO orvex_fin.remessa (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, DATA, NUMERO_REMESSA, "
            "USUARIO, SEQUENCIAL_CONTA_CORRENTE) VALUES (50, 2, 707, '2025-03-10 08:00:00', 1, 'COBRANCA', 10)");
    db.exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = 50 WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 5034");
    // The demo's own invoice of the title.
    servidor.adicionarNota("42250328455739000107550020000033021100033027", "<nfeProc><NFe/></nfeProc>");
    const std::string corpo(12000, 'x');
    for (int i = 1; i <= kNotas; ++i) {
      // The same number serves as key of the outgoing note, the fiscal note and the title link, so
      // invoice 1 is 100001 in all three tables.
      const long long saida = 100000 + i;
      db.exec("INSERT INTO orvex_mat.nota_saida (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, SITUACAO) "
              "VALUES (:s, 2, :n, '2', 'N')",
              {{"s", saida}, {"n", 900000 + i}});
      db.exec("INSERT INTO orvex_nfe.nota_fiscal (SEQUENCIAL_NOTA_FISCAL, CODIGO_EMPRESA, SEQUENCIAL_NOTA_SAIDA, "
              "NUMERO_DOCUMENTO, SERIE, CHAVE_ACESSO, SITUACAO, FORMA_EMISSAO) VALUES (:s, 2, :s, :n, '2', :k, 'A', 1)",
              {{"s", saida}, {"n", 900000 + i}, {"k", chave(i)}});
      db.exec("INSERT INTO orvex_fin.relacionamento_titulo_receber (ID_RELACIONAMENTO_TITULO, "
              "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (:s, 1092, :s)",
              {{"s", saida}});
      // Registered under the key stored in CHAVE_ACESSO above; the two must match for the document
      // to be found.
      servidor.adicionarNota(chave(i), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc><NFe><infNFe Id=\"NFe" +
                                           chave(i) + "\"><infCpl>" + corpo + "</infCpl></infNFe></NFe></nfeProc>");
    }
    tx.commit();
  }
  ~Fixture() {
    session.disconnect();
    std::filesystem::remove_all(dir);
  }
};

void BM_XmlDaRemessa(benchmark::State& state) {
  Fixture f;
  setUi(std::make_shared<QuietUi>());
  for (auto _ : state) {
    online::XmlRemessa x(f.session);
    bool enviado = false;
    try {
      x.ConfiguraEDoc(2);
      enviado = x.EnviaXMLRemessa(50);
    } catch (const Abort&) {
    }
    // An Abort leaves enviado false and ends up here too. The count must be 501, the 500 generated
    // invoices plus the demo's own, so a run that skipped documents is not reported as a fast one.
    if (!enviado || x.notas.size() != kNotas + 1) {
      state.SkipWithError("e-mail not queued");
      break;
    }
    state.counters["archive_bytes"] = static_cast<double>(x.tamanhoArquivo);
  }
  state.counters["invoices"] = kNotas + 1;
  state.SetItemsProcessed(state.iterations() * (kNotas + 1));
}
BENCHMARK(BM_XmlDaRemessa)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
