// The boleto web service client against the fake service on both engines:
// the exact requests (method, target, headers, body), every kind of answer,
// and what is recorded in the batch, the error table and the hand-off file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "online/plugboleto.hpp"
#include "support/fake_plugboleto.hpp"
#include "support/scripted_ui.hpp"
#include "support/test_db.hpp"

namespace cobranca::online {
namespace {

namespace fs = std::filesystem;
using test::FakePlugBoleto;
using test::FakeAnswer;

constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- Documents -------------------------------------------------------------

TEST(PlugBoletoDocumentos, IdListKeepsOrderDropsQuotesAndSendsDigitsAsNumbers) {
  EXPECT_EQ(corpoListaIds({"9pLm3Wc0", "\"4kQ7\"", "12345", "00"}), R"(["9pLm3Wc0","4kQ7",12345,0])");
  EXPECT_EQ(corpoListaIds({}), "[]");
  // A comma inside an id stays inside it; in the query it is encoded.
  EXPECT_EQ(corpoListaIds({"a,b"}), R"(["a,b"])");
  EXPECT_EQ(consultaIds({"a,b", "c d", "x\"y"}), "a%2Cb,c%20d,xy");
}

TEST(PlugBoletoDocumentos, ChangeBodyByOccurrenceCode) {
  struct Case {
    int tipo;
    std::string complemento;
    std::string esperado;
  } cases[] = {
      {0, "30/04/2025", R"({"Tipo":"0","Boletos":[{"IdIntegracao":"id1","TituloDataVencimento":"30/04/2025"}]})"},
      {0, "2025-04-30", R"({"Tipo":"0","Boletos":[{"IdIntegracao":"id1","TituloDataVencimento":"30/04/2025"}]})"},
      {1, "1234,5", R"({"Tipo":"1","Boletos":[{"IdIntegracao":"id1","TituloValor":"1.234,50"}]})"},
      {2, "1.000.000,005", R"({"Tipo":"2","Boletos":[{"IdIntegracao":"id1","TituloValorAbatimento":"1.000.000,01"}]})"},
      {2, "0,5", R"({"Tipo":"2","Boletos":[{"IdIntegracao":"id1","TituloValorAbatimento":"0,50"}]})"},
      {7, "qualquer", R"({"Tipo":"7","Boletos":[{"IdIntegracao":"id1"}]})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(corpoAlteracao(c.tipo, {{"id1", c.complemento}}), c.esperado) << c.complemento;
  // Accented text travels as UTF-8, never as \u escapes.
  EXPECT_EQ(corpoAlteracao(9, {{"não", ""}}), R"({"Tipo":"9","Boletos":[{"IdIntegracao":"não"}]})");
  EXPECT_THROW(corpoAlteracao(0, {{"id1", "31/02/2025"}}), std::invalid_argument);
  EXPECT_THROW(corpoAlteracao(1, {{"id1", "abc"}}), std::invalid_argument);
}

TEST(PlugBoletoDocumentos, ProposedFileNamesBecomeBareNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"CB150301.REM", "CB150301.REM"}, {"../../etc/cron.d/x", "x"}, {"C:\\Windows\\win.ini", "win.ini"},
      {"C:boot.ini", "boot.ini"},       {"..", ""},                   {"pasta/", ""},
      {"a\nb.txt", "ab.txt"},           {"  nome.txt  ", "nome.txt"},
  };
  for (const auto& [proposto, esperado] : cases) EXPECT_EQ(nomeArquivoSeguro(proposto), esperado) << proposto;
}

TEST(PlugBoletoDocumentos, AnswersAreReadOrRefused) {
  EXPECT_EQ(situacaoRemessa("GERADA"), "G");
  EXPECT_EQ(situacaoRemessa("FALHA"), "F");
  EXPECT_EQ(situacaoRemessa("SALVO"), "E");
  EXPECT_EQ(decodificaBase64(FakePlugBoleto::base64("linha 1\r\nlinha 2")), "linha 1\r\nlinha 2");
  EXPECT_THROW(decodificaBase64("não é base64"), RespostaInvalida);
  EXPECT_EQ(leProtocolo(R"({"_dados":{"protocolo":"'AB12'"}})"), "AB12");
  EXPECT_THROW(leProtocolo(R"({"_dados":{}})"), RespostaInvalida);
  for (const char* ruim : {"", "<html>erro</html>", R"({"_dados":)", R"({"outro":1})", R"({"_dados":{}})"})
    EXPECT_THROW(leResultadoLote(ruim), RespostaInvalida) << ruim;
  const ResultadoLote r = leResultadoLote(
      R"({"_dados":{"_sucesso":[],"_falha":[{"idintegracao":"a1","_erro":" recusado"},{"idintegracao":7,"_erro":{"c":1}}]}})");
  ASSERT_EQ(r.falhas.size(), 2u);
  EXPECT_EQ(r.falhas[0].idIntegracao + r.falhas[0].erro, "a1 recusado");
  EXPECT_EQ(r.falhas[1].idIntegracao + r.falhas[1].erro, R"(7{"c":1})");
}

TEST(HttpClient, EncodesSegmentsAndShowsAddressesWithoutSecrets) {
  EXPECT_EQ(percentEncode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(percentEncode("a/b?c#d e&f=g%"), "a%2Fb%3Fc%23d%20e%26f%3Dg%25");
  EXPECT_EQ(percentEncode("ção"), "%C3%A7%C3%A3o");
  EXPECT_EQ(displayUrl("https://user:senha@host:8443/api/v1/x?token=abc#f"), "https://host:8443/api/v1/x");
  EXPECT_EQ(displayUrl("http://127.0.0.1:99"), "http://127.0.0.1:99");
  // TLS is verified: a plain HTTP service asked for HTTPS is not trusted.
  FakePlugBoleto fake;
  HttpOptions o;
  o.timeout = std::chrono::milliseconds(3000);
  HttpRequest r;
  r.url = "https://127.0.0.1:" + std::to_string(fake.port()) + "/api/v1/boletos";
  EXPECT_THROW(HttpClient(o).send(r), HttpError);
  r.url = "ftp://127.0.0.1/x";
  EXPECT_THROW(HttpClient(o).send(r), HttpError);
}

// ---- Requests and recording ------------------------------------------------

class PlugBoletoClient : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    ui = std::make_shared<test::ScriptedUi>();
    setUi(ui);
    char t[] = "/tmp/cobranca-plugboleto.XXXXXX";
    dir = ::mkdtemp(t);
    fake = std::make_unique<FakePlugBoleto>();
    config.urlBase = fake->url();
    config.cnpjSh = "11222333000181";
    config.tokenSh = kToken;
    config.cnpjCedente = "44555666000199";
    config.esperaBaixa = config.esperaAlteracao = std::chrono::milliseconds(0);
    config.pastaAutomatica = dir.string();
  }
  void TearDown() override {
    fake.reset();
    setUi(nullptr);
    fs::remove_all(dir);
    DbTest::TearDown();
  }

  PlugBoleto cliente() {
    PlugBoleto c(lib(), *ui, config);
    c.espera = [this](std::chrono::milliseconds ms) { esperas.push_back(ms); };
    return c;
  }

  // A batch of the online account (12) holding the given instructions.
  long long lote(std::initializer_list<long long> instrucoes) {
    const long long chave = db().scalar("SELECT nextval('orvex_fin.sq_remessa')").asInt();
    db().exec("INSERT INTO orvex_fin.remessa (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, DATA, NUMERO_REMESSA, "
              "SEQUENCIAL_CONTA_CORRENTE) VALUES (:k, 1, 341, :d, 2, 12)",
              {{"k", chave}, {"d", DateTime::now()}});
    for (long long i : instrucoes)
      db().exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = :k WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :i",
                {{"k", chave}, {"i", i}});
    return chave;
  }
  Dataset remessa(long long chave) {
    return db().query("SELECT SITUACAO, ARQUIVO, MENSAGEM, NOME_ARQUIVO, DATA_ENVIO, USUARIO FROM orvex_fin.remessa "
                      "WHERE SEQUENCIAL_REMESSA = :k",
                      {{"k", chave}});
  }
  std::vector<std::string> erros(long long chave) {
    const Dataset d = db().query(
        "SELECT ERRO FROM orvex_fin.erros_remessa_plugboleto WHERE SEQUENCIAL_REMESSA = :k ORDER BY "
        "ID_ERROS_REMESSA_PLUGBOLETO",
        {{"k", chave}});
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.size(); ++i) out.push_back(d.at(i, "ERRO").asString());
    return out;
  }
  void expectUnsent(long long chave) {
    const Dataset r = remessa(chave);
    EXPECT_TRUE(r["DATA_ENVIO"].isNull());
    EXPECT_TRUE(r["SITUACAO"].isNull());
    EXPECT_TRUE(r["ARQUIVO"].isNull());
  }
  // No message, exception text or request target carries the token.
  void expectNoToken(const std::string& also = {}) {
    for (const auto& t : ui->texts()) EXPECT_EQ(t.find(kToken), std::string::npos) << t;
    EXPECT_EQ(also.find(kToken), std::string::npos) << also;
    if (!fake) return;
    for (const auto& r : fake->requests()) EXPECT_EQ(r.target.find(kToken), std::string::npos);
  }

  std::shared_ptr<test::ScriptedUi> ui;
  fs::path dir;
  std::unique_ptr<FakePlugBoleto> fake;
  PlugBoletoConfig config;
  std::vector<std::chrono::milliseconds> esperas;
};

TEST_P(PlugBoletoClient, ManualRemittanceSendsExactRequestsAndRecordsTheFile) {
  const long long chave = lote({5038});
  const std::string conteudo = "01REMESSA\r\n1TITULO\r\n9";
  fake->script("POST", "/api/v1/remessas/lote", {200, FakePlugBoleto::lote({{"CB0703.REM", conteudo}}, {})});
  ui->savePaths.push_back((dir / "salva").string());

  cliente().EnviaRemessaLote({"9pLm3Wc0", "4kQ7 b/x"}, chave, false, 1);

  const auto reqs = fake->requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].method, "GET");
  EXPECT_EQ(reqs[0].target, "/api/v1/boletos?IdIntegracao=9pLm3Wc0,4kQ7%20b%2Fx");
  EXPECT_EQ(reqs[1].method, "POST");
  EXPECT_EQ(reqs[1].target, "/api/v1/remessas/lote");
  EXPECT_EQ(reqs[1].body, R"(["9pLm3Wc0","4kQ7 b/x"])");
  for (const auto& r : reqs) {
    EXPECT_EQ(r.header("content-type"), "application/json");
    EXPECT_EQ(r.header("authorization"), "Basic Og==");  // empty user and password
    EXPECT_EQ(r.header("cnpj-sh"), "11222333000181");
    EXPECT_EQ(r.header("token-sh"), kToken);
    EXPECT_EQ(r.header("cnpj-cedente"), "44555666000199");
  }
  // The proposed name offered, the file written with one line break more,
  // its folder kept as the company's remittance folder.
  ASSERT_EQ(ui->saveRequests.size(), 1u);
  EXPECT_EQ(ui->saveRequests[0].defaultName, "CB0703.REM");
  const fs::path salvo = dir / "salva.txt";
  EXPECT_EQ(slurp(salvo), conteudo + "\r\n");
  const Dataset r = remessa(chave);
  EXPECT_EQ(r["SITUACAO"].asString(), "G");
  EXPECT_EQ(r["ARQUIVO"].asString(), conteudo);
  EXPECT_EQ(r["MENSAGEM"].asString(), "Remessa gerada com sucesso");
  EXPECT_EQ(r["NOME_ARQUIVO"].asString(), salvo.string());
  EXPECT_EQ(r["DATA_ENVIO"].asDate().value().br(), DateTime::now().br());
  EXPECT_FALSE(r["USUARIO"].asString().empty());
  EXPECT_EQ(db().scalar("SELECT DIRETORIO_REMESSA FROM orvex_fin.parametros WHERE CODIGO_EMPRESA = 1").asString(),
            dir.string());
  EXPECT_TRUE(erros(chave).empty());
  expectNoToken();
}

TEST_P(PlugBoletoClient, LotResultsRecordEveryFailure) {
  const std::string pasta =
      db().scalar("SELECT DIRETORIO_REMESSA FROM orvex_fin.parametros WHERE CODIGO_EMPRESA = 1").asString();
  struct Case {
    const char* nome;
    std::vector<FakePlugBoleto::Sucesso> sucessos;
    std::vector<FakePlugBoleto::Falha> falhas;
    const char* situacao;  // nullptr: the batch stays unsent
  } cases[] = {
      {"failures only", {}, {{"9pLm3Wc0", ": título já registrado"}, {"4kQ7bT2x", ": CEP inválido"}}, nullptr},
      {"mixed lot", {{"../../x/CB.REM", "conteudo", "GERADA"}}, {{"4kQ7bT2x", ": CEP inválido"}}, "F"},
      {"service state SALVO", {{"CB.REM", "conteudo", "SALVO"}}, {}, "E"},
      {"service state FALHA", {{"CB.REM", "conteudo", "FALHA"}}, {}, "F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nome);
    const long long chave = lote({});
    ui->saveRequests.clear();
    fake->script("POST", "/api/v1/remessas/lote", {200, FakePlugBoleto::lote(c.sucessos, c.falhas)});
    cliente().EnviaRemessaLote({"9pLm3Wc0", "4kQ7bT2x"}, chave, false, 1);
    std::vector<std::string> esperados;
    for (const auto& f : c.falhas) esperados.push_back(f.id + f.erro);
    EXPECT_EQ(erros(chave), esperados);
    if (!c.situacao) {
      expectUnsent(chave);
      continue;
    }
    // The save dialog was cancelled: the content and the (bare) proposed
    // name are recorded, the company's folder stays.
    const Dataset r = remessa(chave);
    EXPECT_EQ(r["SITUACAO"].asString(), c.situacao);
    EXPECT_EQ(r["ARQUIVO"].asString(), "conteudo");
    EXPECT_EQ(r["NOME_ARQUIVO"].asString(), "CB.REM");
    ASSERT_EQ(ui->saveRequests.size(), 1u);
    EXPECT_EQ(ui->saveRequests[0].defaultName, "CB.REM");
  }
  EXPECT_EQ(db().scalar("SELECT DIRETORIO_REMESSA FROM orvex_fin.parametros WHERE CODIGO_EMPRESA = 1").asString(),
            pasta);
}

TEST_P(PlugBoletoClient, FailedRequestsRecordNothing) {
  // The service's error text may echo what it was sent; the token never
  // reaches a message.
  struct Case {
    const char* nome;
    const char* metodo;
    const char* caminho;
    FakeAnswer resposta;
  } cases[] = {
      {"malformed lot", "POST", "/api/v1/remessas/lote", {200, R"({"_dados":{"_sucesso":[)"}},
      {"html lot", "POST", "/api/v1/remessas/lote", {200, "<html>manutenção</html>", {}, "text/html"}},
      {"HTTP error", "POST", "/api/v1/remessas/lote", {500, std::string("erro interno token ") + kToken}},
      {"state query refused", "GET", "/api/v1/boletos", {401, std::string("token-sh ") + kToken + " inválido"}},
      {"malformed state", "GET", "/api/v1/boletos", {200, "[]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nome);
    fake->clearScripts();
    fake->script(c.metodo, c.caminho, c.resposta);
    const long long chave = lote({});
    std::string what;
    try {
      cliente().EnviaRemessaLote({"9pLm3Wc0"}, chave, false, 1);
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      what = e.what();
    }
    EXPECT_FALSE(what.empty());
    expectUnsent(chave);
    EXPECT_TRUE(erros(chave).empty());
    expectNoToken(what);
  }
}

TEST_P(PlugBoletoClient, TimeoutAndUnreachableServiceGiveClearErrors) {
  const long long chave = lote({});
  // A short timeout, and a fake that answers a little later.
  config.http.timeout = std::chrono::milliseconds(200);
  fake->script("GET", "/api/v1/boletos", {200, FakePlugBoleto::estados({"a"}), std::chrono::milliseconds(600)});
  try {
    cliente().EnviaRemessaLote({"a"}, chave, false, 1);
    ADD_FAILURE() << "no timeout";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::timeout);
    EXPECT_NE(std::string(e.what()).find("não respondeu"), std::string::npos) << e.what();
    expectNoToken(e.what());
  }
  // A port where nothing listens any more.
  const std::string fora = fake->url();
  fake.reset();
  config.urlBase = fora;
  try {
    cliente().EnviaBaixaLote({"a"}, chave, false, 1);
    ADD_FAILURE() << "reached";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::unreachable);
    EXPECT_NE(std::string(e.what()).find("Não foi possível conectar ao serviço em " + fora), std::string::npos)
        << e.what();
    expectNoToken(e.what());
  }
  fake = std::make_unique<FakePlugBoleto>();  // for TearDown and expectNoToken
  expectUnsent(chave);
}

TEST_P(PlugBoletoClient, ManualWriteOffFetchesItsProtocolAfterTheWait) {
  const long long chave = lote({});
  fake->script("POST", "/api/v1/boletos/baixa/lote", {200, FakePlugBoleto::protocolo("'AB/12 3'")});
  fake->script("GET", "/api/v1/boletos/baixa/lote/", {200, FakePlugBoleto::lote({{"BX.REM", "baixa", "GERADA"}}, {})});
  config.esperaBaixa = std::chrono::milliseconds(2500);
  cliente().EnviaBaixaLote({"9pLm3Wc0", "123"}, chave, false, 1);
  const auto reqs = fake->requests();
  ASSERT_EQ(reqs.size(), 3u);
  EXPECT_EQ(reqs[1].method + " " + reqs[1].target, "POST /api/v1/boletos/baixa/lote");
  EXPECT_EQ(reqs[1].body, R"(["9pLm3Wc0",123])");
  // The protocol without its quotes, percent-encoded as one path segment.
  EXPECT_EQ(reqs[2].method + " " + reqs[2].target, "GET /api/v1/boletos/baixa/lote/AB%2F12%203");
  EXPECT_EQ(esperas, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(2500)});
  EXPECT_EQ(remessa(chave)["SITUACAO"].asString(), "G");
}

TEST_P(PlugBoletoClient, ChangeLotSendsItsBodyAndMarksTitlesOnlyWhenAccepted) {
  db().exec("UPDATE orvex_fin.instrucao_titulo SET COMPLEMENTO = '1234,5', CODIGO_INSTRUCAO_COBRANCA = 7 "
            "WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 5055");
  const long long chave = lote({5055});
  const Dataset linhas = db().query(
      "SELECT T.ID_INTEGRACAO_PLUGBOLETO, I.COMPLEMENTO, I.CODIGO_INSTRUCAO_COBRANCA, T.CODIGO_EMPRESA, "
      "I.SEQUENCIAL_REMESSA FROM orvex_fin.instrucao_titulo I JOIN orvex_fin.titulo_receber T "
      "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER WHERE I.SEQUENCIAL_REMESSA = :k",
      {{"k", chave}});
  auto tipoTitulo = [&] {
    return db().scalar("SELECT TIPO_REMESSA FROM orvex_fin.titulo_receber WHERE SEQUENCIAL_TITULO_RECEBER = 1112")
        .asString();
  };

  // Refused by the service: the warning naming the instruction, nothing marked.
  fake->script("POST", "/api/v1/boletos/altera/lote", {422, R"({"_mensagem":"recusado"})"});
  EXPECT_THROW(cliente().EnviaAlteracaoLote(linhas, 1, false), Abort);
  ASSERT_FALSE(ui->shown.empty());
  EXPECT_EQ(ui->shown.back().text,
            "Não Existe a Instrução 7 Cadastrada para o Banco Selecionado ou Existe Titulo(s) não transmitidos para o "
            "Plug Boleto");
  EXPECT_EQ(tipoTitulo(), "PM");
  expectUnsent(chave);

  // Accepted: the body, the wait of a change, the protocol's result.
  fake->clearScripts();
  fake->clearRequests();
  config.esperaAlteracao = std::chrono::milliseconds(5000);
  cliente().EnviaAlteracaoLote(linhas, 1, false);
  const auto reqs = fake->requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].body, R"({"Tipo":"1","Boletos":[{"IdIntegracao":"9pLm3Wc0","TituloValor":"1.234,50"}]})");
  EXPECT_EQ(reqs[1].method, "GET");
  EXPECT_EQ(reqs[1].target.rfind("/api/v1/boletos/altera/lote/PROT-", 0), 0u) << reqs[1].target;
  EXPECT_EQ(esperas, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(5000)});
  EXPECT_EQ(tipoTitulo(), "PA");
  EXPECT_EQ(remessa(chave)["SITUACAO"].asString(), "G");
}

TEST_P(PlugBoletoClient, AutomaticBatchReadsTheAnswerAndHandsOffTheBody) {
  const fs::path handOff = dir / "TELLWINDRemessaAutomatica.txt";
  // Accepted: the body in the hand-off file and in the batch, state E.
  const long long chave = lote({});
  cliente().EnviaRemessaLote({"9pLm3Wc0", "4kQ7bT2x"}, chave, true, 1);
  const std::string corpo = R"(["9pLm3Wc0","4kQ7bT2x"])";
  EXPECT_EQ(slurp(handOff), corpo + "\r\n");
  Dataset r = remessa(chave);
  EXPECT_EQ(r["SITUACAO"].asString(), "E");
  EXPECT_EQ(r["ARQUIVO"].asString(), corpo + "\r\n");
  EXPECT_EQ(r["MENSAGEM"].asString(), "Remessa Encaminhada ao Banco");
  EXPECT_EQ(r["NOME_ARQUIVO"].asString(), "Remessa Automatica " + std::to_string(chave));
  ASSERT_FALSE(ui->shown.empty());
  EXPECT_EQ(ui->shown.back().caption, "PlugBoleto Automático");
  EXPECT_EQ(ui->shown.back().text, msg::kAutomaticaEnviada);
  EXPECT_TRUE(ui->saveRequests.empty());

  // Some refused: recorded, and the batch shows the failure.
  const long long mista = lote({});
  fake->script("POST", "/api/v1/remessas/lote",
               {200, FakePlugBoleto::lote({{"x", "y"}}, {{"4kQ7bT2x", ": recusado"}})});
  cliente().EnviaRemessaLote({"9pLm3Wc0", "4kQ7bT2x"}, mista, true, 1);
  EXPECT_EQ(erros(mista), std::vector<std::string>{"4kQ7bT2x: recusado"});
  EXPECT_EQ(remessa(mista)["SITUACAO"].asString(), "F");
  EXPECT_EQ(ui->shown.back().text, msg::kAutomaticaComFalhas);

  // All refused: not handed off, not sent.
  const long long recusada = lote({});
  fs::remove(handOff);
  fake->script("POST", "/api/v1/remessas/lote", {200, FakePlugBoleto::lote({}, {{"9pLm3Wc0", ": recusado"}})});
  cliente().EnviaRemessaLote({"9pLm3Wc0"}, recusada, true, 1);
  EXPECT_EQ(erros(recusada), std::vector<std::string>{"9pLm3Wc0: recusado"});
  expectUnsent(recusada);
  EXPECT_FALSE(fs::exists(handOff));
  EXPECT_EQ(ui->shown.back().text, msg::kAutomaticaRecusada);
  expectNoToken();
}

COBRANCA_DB_TEST_SUITE(PlugBoletoClient);

}  // namespace
}  // namespace cobranca::online
