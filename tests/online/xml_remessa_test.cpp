// The "&XML" button on the demo business, against a loopback document
// server: every invoice fetched and packed byte for byte into the queued
// archive, and each way a run can fail (an invoice missing, the server down,
// an error page, a bad access key, wrong credentials, the set-up messages),
// after which nothing is queued and no file is left behind.
#include <gtest/gtest.h>
#include <zip.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "fake_edoc_server.hpp"
#include "online/xml_remessa.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "support/scripted_ui.hpp"
#include "support/test_db.hpp"

namespace cobranca::online {
namespace {

namespace fs = std::filesystem;
using fake::FakeEDocServer;

// The batch's invoices on the demo: 3301 (via title 1091) and 3302 (via both
// titles); 3303 is cancelled as an outgoing invoice and 3304 is not
// authorised, so neither is fetched.
const std::string kChave3301 = "42250328455739000107550020000033011100033011";
const std::string kChave3302 = "42250328455739000107550020000033021100033027";
// Signed documents as a server sends them: CR LF, accents in UTF-8, a byte
// order mark, trailing blanks. None of it may change on the way to the bank.
const std::string kXml3301 =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
    "<NFe><infNFe Id=\"NFe" + kChave3301 + "\"><emit><xNome>Distribuidora Vale Verde Comércio</xNome></emit>"
    "</infNFe><Signature>QUJD\r\nREVG==</Signature></NFe></nfeProc>\r\n";
const std::string kXml3302 = "\xEF\xBB\xBF<nfeProc versao=\"4.00\">\n<NFe><infNFe Id=\"NFe" + kChave3302 +
                             "\"><det><xProd>Açúcar cristal 5 kg</xProd></det></infNFe></NFe>\n</nfeProc>  \n";
// Kept as a constant of its own so that the cookie is built from the same text senhaNasMensagens
// searches for in the messages shown.
const std::string kSenha = "demo-senha-2";
// The server demands this text and the HTTPS test compares it with conexao()->cookie, so the order
// of the fields and the closing semicolon must match what ConfiguraEDoc builds.
const std::string kCookie =
    "ManagerAPIWeb=cnpj=28455739000107&grupo=VALEVERDE&usuario=integracao&senha=" + kSenha + ";";

// Unpacks an archive held in memory into a map from entry name to content. ZIP_CHECKCONS makes
// libzip apply its stricter consistency checks on opening. If the bytes can't be opened the test
// is marked as failed and the map comes back empty, so callers assert on its size before using
// at().
std::map<std::string, std::string> entradasZip(const std::string& bytes) {
  std::map<std::string, std::string> out;
  zip_error_t erro;
  zip_error_init(&erro);
  // The 0 tells libzip not to free the buffer. The source reads straight from bytes, which must
  // therefore stay alive until zip_close.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &erro);
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &erro);
  // A successful open hands the source over to the archive, and zip_close then releases it. Only
  // after a failed open does it still belong to this function, so freeing it anywhere else would
  // release it twice.
  if (!za) {
    zip_source_free(src);
    ADD_FAILURE() << "not a ZIP archive: " << zip_error_strerror(&erro);
    return out;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
    std::string content(st.size, '\0');
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    zip_fread(f, content.data(), st.size);
    zip_fclose(f);
    out[st.name] = content;
  }
  zip_close(za);
  return out;
}

// Gives each test the demo database with batch 50 ready to send, a document server of its own, a
// scripted UI that records the messages, and a private temporary folder. The helpers read the
// outcome back from these: the queue tables, the keys the server was asked for, the messages and
// the folder.
class XmlRemessaTest : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    ui_ = std::make_shared<test::ScriptedUi>();
    setUi(ui_);
    // Every temporary file of the run goes under this test's own folder,
    // which must be empty again afterwards.
    char modelo[] = "/tmp/cobranca_xml_XXXXXX";
    // mkdtemp replaces the X's in the buffer itself, which is why the template is a writable array
    // and not a string literal.
    tmp_ = ::mkdtemp(modelo);
    // getenv returns null when the variable is unset, and oldTmp_ then stays empty. TearDown takes
    // empty to mean "unset it again", so a TMPDIR that was set but blank is also unset afterwards.
    if (const char* t = std::getenv("TMPDIR")) oldTmp_ = t;
    ::setenv("TMPDIR", tmp_.c_str(), 1);

    // Needs the database to be up already, because it writes the server's port into the company's
    // parameters.
    novoServidor();

    // Batch 50 of the Daycoval account (company 2), set up for the e-mail,
    // with the account's three pending instructions.
    db().exec("INSERT INTO orvex_fin.remessa (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, DATA, NUMERO_REMESSA, "
              "USUARIO, SEQUENCIAL_CONTA_CORRENTE) VALUES (50, 2, 707, '2025-03-10 08:00:00', 1, 'COBRANCA', 10)");
    db().exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = 50 "
              "WHERE SEQUENCIAL_INSTRUCAO_RECEBER IN (5033, 5034, 5053)");
    db().exec("INSERT INTO orvex_fin.relacionamento_titulo_receber (ID_RELACIONAMENTO_TITULO, "
              "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (90, 1091, 604), (91, 1091, 605), "
              "(92, 1092, 606), (93, 1092, 608)");
  }
  void TearDown() override {
    servidor_.reset();
    // The variable is put back before the folder is deleted, so TMPDIR doesn't point at a
    // directory that no longer exists.
    if (oldTmp_.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", oldTmp_.c_str(), 1);
    fs::remove_all(tmp_);
    setUi(nullptr);
    // The action registered by installXmlRemessa lives outside the fixture. Clearing it keeps the
    // button of a later test from running this one's set-up.
    remessa::setXmlRemessaAction(nullptr);
    DbTest::TearDown();
  }
  // A server with both invoices that wants the company's credentials.
  void novoServidor() {
    // The new server replaces the previous one, so the port has to be stored again at the end, and
    // the requested keys are then read from the new object. Tests that want a server behaving
    // differently change it or replace it after this call.
    servidor_ = std::make_unique<FakeEDocServer>();
    servidor_->adicionarNota(kChave3301, kXml3301);
    servidor_->adicionarNota(kChave3302, kXml3302);
    servidor_->exigirCookie(kCookie);
    apontarPara(servidor_->porta());
  }
  std::string mensagens() {
    std::string all;
    for (const auto& t : ui_->texts()) all += t + "\n";
    return all;
  }
  // Changes the row of company 2 without creating it, so that row must exist beforehand. The port
  // goes in as text, as the column also has to hold values such as '80/x' in the parameter test.
  void apontarPara(int porta) {
    db().exec("UPDATE orvex_nfe.parametros SET EDOC_HOST = '127.0.0.1', EDOC_PORTA = :p WHERE CODIGO_EMPRESA = 2",
              {{"p", std::to_string(porta)}});
  }
  // Options for the tests that build XmlRemessa directly. The timeout puts a limit on how long a
  // request without an answer can hold up the run.
  static EDocOpcoes opcoes() {
    EDocOpcoes o;
    o.http.timeout = std::chrono::seconds(20);
    return o;
  }
  long long count(const std::string& sql) { return db().scalar(sql).asInt(); }
  // Returns the queued attachment as raw bytes. Each engine is asked for hexadecimal text through
  // its own function, so one decoder serves both. The query has no filter and relies on the queue
  // holding a single attachment.
  std::string anexo() {
    const std::string hex =
        db().scalar(std::string("SELECT ") + (pg() ? "encode(ANEXO, 'hex')" : "hex(ANEXO)") +
                    " FROM orvex.notificacao_anexo")
            .asString();
    std::string out;
    // Two digits make one byte: "504b" gives 0x50 and 0x4b, the letters "PK". Base 16 in stoi
    // takes either letter case, so the engines may differ in that. The i + 1 bound yields an empty
    // result for empty text and ignores a lone last digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
  }
  // The folder itself must still exist, as is_empty throws on a missing path. TearDown removes it
  // only after the test body.
  bool semArquivosTemporarios() { return fs::is_empty(tmp_); }
  bool senhaNasMensagens() {
    for (const auto& t : ui_->texts())
      if (t.find(kSenha) != std::string::npos) return true;
    return false;
  }

  std::shared_ptr<test::ScriptedUi> ui_;
  std::unique_ptr<FakeEDocServer> servidor_;
  fs::path tmp_;
  std::string oldTmp_;
};

TEST_P(XmlRemessaTest, TheButtonQueuesOneEMailWithEveryInvoiceByteForByte) {
  // Connects the action to the button, so this test goes through ArquivoRemessa::xml() and not
  // through a directly built XmlRemessa; the options of opcoes() are therefore not passed here.
  installXmlRemessa();
  remessa::ArquivoRemessa lista(lib());
  lista.show();
  ASSERT_TRUE(lista.abrirRemessa(50));
  EXPECT_TRUE(lista.xml());

  ASSERT_EQ(ui_->shown.size(), 1u) << mensagens();
  EXPECT_EQ(ui_->shown[0].kind, MessageKind::informacao);
  EXPECT_EQ(ui_->shown[0].text, kXmlEnviado);
  // Each invoice once, in number order, with the company's credentials.
  EXPECT_EQ(servidor_->chavesPedidas(), (std::vector<std::string>{kChave3301, kChave3302}));

  Dataset n = db().query("SELECT * FROM orvex.notificacao");
  ASSERT_EQ(n.size(), 1u);
  // The date is the DATA that SetUp gave batch 50, 2025-03-10 08:00:00, written day first.
  EXPECT_EQ(n["ASSUNTO"].asString(), "Remessa de 10/03/2025 08:00:00 - conta 702233 agência 0001");
  EXPECT_NE(n["MENSAGEM"].asString().find("(conta 702233, agência 0001)."), std::string::npos);
  EXPECT_NE(n["MENSAGEM"].asString().find("Anexo: XML_50.zip"), std::string::npos) << n["MENSAGEM"].asString();
  EXPECT_EQ(n["REMETENTE"].asString(), "cobranca@horizonteazul.com.br");
  EXPECT_EQ(n["DESTINATARIO"].asString(), "cobranca@daycoval.exemplo.com.br;fidc@valeverde.exemplo.com.br");
  EXPECT_EQ(n["ID_PROCESSO_NOTIFICACAO"].asInt(), 1);
  EXPECT_EQ(n["CODIGO_EMPRESA"].asInt(), 2);
  EXPECT_EQ(n["TABELA"].asString(), "ORVEX_FIN.REMESSA");
  EXPECT_EQ(n["CHAVE"].asString(), "50");
  EXPECT_EQ(n["ENVIADO"].asInt(), 0);
  EXPECT_EQ(db().scalar("SELECT NOME_ARQUIVO FROM orvex.notificacao_anexo").asString(), "XML_50.zip");
  EXPECT_EQ(count("SELECT count(*) FROM orvex.notificacao_anexo"), 1);

  const auto entradas = entradasZip(anexo());
  // Stops here on a wrong count, because at() below throws when a name is absent.
  ASSERT_EQ(entradas.size(), 2u);
  EXPECT_EQ(entradas.at(kChave3301 + ".xml"), kXml3301);
  EXPECT_EQ(entradas.at(kChave3302 + ".xml"), kXml3302);
  EXPECT_TRUE(semArquivosTemporarios());
}

TEST_P(XmlRemessaTest, ReportsEachInvoiceTheArchiveAndTheNotification) {
  XmlRemessa x(lib(), opcoes());
  std::vector<std::string> vistas;
  // Runs inside EnviaXMLRemessa, once per invoice, which is the only moment the panel can be seen
  // visible; after the run it is hidden again. The maximum is 2 because the batch has two invoices
  // to fetch.
  x.aoProcessarNota = [&](const XmlRemessa::Nota& nota) {
    vistas.push_back(nota.numero);
    EXPECT_TRUE(x.painel.visivel);
    EXPECT_EQ(x.painel.texto, kAguardeCompactando);
    EXPECT_EQ(x.painel.maximo, 2);
  };
  // Has to come before EnviaXMLRemessa: it reads the company's parameters and fills conexao().
  x.ConfiguraEDoc(2);
  EXPECT_EQ(x.conexao()->urlBase, "http://127.0.0.1:" + std::to_string(servidor_->porta()));
  ASSERT_TRUE(x.EnviaXMLRemessa(50));
  EXPECT_EQ(vistas, (std::vector<std::string>{"3301", "3302"}));
  ASSERT_EQ(x.notas.size(), 2u);
  EXPECT_EQ(x.notas[1].situacao, XmlRemessa::Nota::Situacao::obtida);
  EXPECT_EQ(x.notas[1].bytes, kXml3302.size());
  EXPECT_EQ(x.nomeArquivo, "XML_50.zip");
  EXPECT_EQ(x.tamanhoArquivo, anexo().size());
  EXPECT_EQ(x.idNotificacao, db().scalar("SELECT ID_NOTIFICACAO FROM orvex.notificacao").asDouble());
  EXPECT_FALSE(x.painel.visivel);
}

// Runs the same batch through a table of failures. In each case preparar alters the server or the
// data after novoServidor has set up a working state, and the run must then throw Abort after
// exactly one error message. The checks that follow cover the queue, the panel, the folder and the
// secrecy of the password.
TEST_P(XmlRemessaTest, AFailedInvoiceEndsTheRunWithNothingQueuedAndNoFileLeft) {
  struct Caso {
    const char* nome;
    std::function<void()> preparar;
    std::string esperado;  // part of the message after "Problemas ao exportar XML!\n"
  };
  const std::vector<Caso> casos = {
      {"nota ausente no eDoc",
       [this] {
         // This server knows just the first invoice and asks for no cookie. Since 3301 can be
         // fetched and 3302 can't, the case shows that a failure partway also discards what was
         // already obtained.
         servidor_ = std::make_unique<FakeEDocServer>();
         servidor_->adicionarNota(kChave3301, kXml3301);
         apontarPara(servidor_->porta());
       },
       "Erro ao recuperar xml da nota: 3302, Série: 2. Verifique se a mesma se encontra mesmo Autorizada e na base "
       "de dados do eDoc! Erro: 404 Nota fiscal não encontrada para a chave " + kChave3302 + "."},
      {"servidor fora do ar",
       [this] {
         // The inner block starts a server only to learn its port and destroys it at once, so
         // nothing is listening there when the run tries to connect.
         int porta = 0;
         { FakeEDocServer parado; porta = parado.porta(); }
         apontarPara(porta);
       },
       "Não foi possível conectar ao serviço em http://127.0.0.1:"},
      {"página de erro 502",
       [this] { servidor_->setModo(FakeEDocServer::Modo::paginaErro502); },
       "O eDoc respondeu com o status 502 ao pedido do XML da nota: 3301, Série: 2."},
      {"página HTML no lugar do XML",
       [this] { servidor_->setModo(FakeEDocServer::Modo::paginaErro200); },
       "A resposta do eDoc para a nota: 3301, Série: 2 não é o XML de uma NF-e."},
      {"chave de acesso que não tem 44 dígitos",
       [this] {
         db().exec("UPDATE orvex_nfe.nota_fiscal SET CHAVE_ACESSO = '../../etc/passwd' WHERE SEQUENCIAL_NOTA_FISCAL = 1005");
       },
       "Chave de acesso inválida na nota: 3302, Série: 2: \"../../etc/passwd\" (a chave de acesso tem 44 dígitos)."},
      {"senha recusada",
       [this] { servidor_->exigirCookie("outra"); },
       "Erro ao recuperar xml da nota: 3301, Série: 2. Verifique se a mesma se encontra mesmo Autorizada e na base "
       "de dados do eDoc! Erro: 401 Usuário ou senha inválidos."},
  };
  // Collected over all the cases, because each case replaces the server and with it the list of
  // keys requested.
  std::vector<std::string> pedidas;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Opened before novoServidor and preparar so that the port and the data they write fall inside
    // it as well.
    Transaction tx(db());  // each case starts from the same batch
    novoServidor();
    c.preparar();
    ui_->shown.clear();
    XmlRemessa x(lib(), opcoes());
    x.ConfiguraEDoc(2);
    EXPECT_THROW(x.EnviaXMLRemessa(50), Abort);
    ASSERT_EQ(ui_->shown.size(), 1u) << mensagens();
    EXPECT_EQ(ui_->shown[0].kind, MessageKind::erro);
    const std::string prefixo = std::string(kProblemasExportarXml) + "\n";
    // rfind with position 0 can match only at the start, so this is a "begins with" test. The
    // remainder may vary, as the port does in the connection error.
    EXPECT_EQ(ui_->shown[0].text.rfind(prefixo + c.esperado, 0), 0u) << ui_->shown[0].text;
    EXPECT_FALSE(senhaNasMensagens());
    EXPECT_EQ(count("SELECT count(*) FROM orvex.notificacao"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM orvex.notificacao_anexo"), 0);
    EXPECT_FALSE(x.painel.visivel);
    EXPECT_TRUE(semArquivosTemporarios());
    const auto vistas = servidor_->chavesPedidas();
    pedidas.insert(pedidas.end(), vistas.begin(), vistas.end());
  }
  // The bad key never reached the server.
  for (const auto& k : pedidas) EXPECT_EQ(k.size(), 44u) << k;
}

// Unlike a failed invoice, a failure to queue makes EnviaXMLRemessa return false without throwing,
// and shows two messages: the cause first, then the general one. The notification must not remain
// in the queue without its attachment, and idNotificacao stays unset.
TEST_P(XmlRemessaTest, AQueueFailureIsReportedAndLeavesNoFile) {
  {
    // Drops the table over a separate connection, which the enclosing block closes before the run
    // starts.
    Db owner(ConnectionInfo::parse(scratch_->server()));
    owner.exec("DROP TABLE orvex.notificacao_anexo");
  }
  XmlRemessa x(lib(), opcoes());
  x.ConfiguraEDoc(2);
  EXPECT_FALSE(x.EnviaXMLRemessa(50));
  ASSERT_EQ(ui_->shown.size(), 2u) << mensagens();
  EXPECT_EQ(ui_->shown[0].text.rfind("Erro ao gerar Anexo Notificação. Erro: ", 0), 0u) << mensagens();
  EXPECT_EQ(ui_->shown[1].kind, MessageKind::erro);
  EXPECT_EQ(ui_->shown[1].text, kErroEnviarXml);
  EXPECT_EQ(count("SELECT count(*) FROM orvex.notificacao"), 0);
  EXPECT_FALSE(x.idNotificacao.has_value());
  EXPECT_TRUE(semArquivosTemporarios());
}

TEST_P(XmlRemessaTest, ABatchWithoutInvoicesSendsTheEmptyArchive) {
  // Detaches all the instructions, deletes the invoice links of title 1091 and puts one
  // instruction back. The batch still has something in it, but leads to no invoice.
  db().exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = NULL WHERE SEQUENCIAL_REMESSA = 50");
  db().exec("DELETE FROM orvex_fin.relacionamento_titulo_receber WHERE SEQUENCIAL_TITULO_RECEBER = 1091");
  db().exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = 50 WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 5033");
  XmlRemessa x(lib(), opcoes());
  x.ConfiguraEDoc(2);
  ASSERT_TRUE(x.EnviaXMLRemessa(50));
  EXPECT_TRUE(servidor_->chavesPedidas().empty());
  // An empty ZIP is nothing but its end-of-directory record: the 4-byte signature and 18 zero
  // bytes, 22 in all. The length 4 is passed explicitly and the zeros are added by count, since a
  // literal would end at the first zero.
  EXPECT_EQ(anexo(), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  EXPECT_EQ(db().scalar("SELECT NOME_ARQUIVO FROM orvex.notificacao_anexo").asString(), "XML_50.zip");
}

TEST_P(XmlRemessaTest, MissingDocumentServerParametersInTheirOrder) {
  struct Caso {
    const char* nulas;
    const char* mensagem;
  };
  // The rows that clear two columns fix the order of the checks: with host and password both null
  // the host is reported, and with port and delimiter both null it is the port. A blank user
  // counts as not configured, just like null.
  const Caso casos[] = {
      {"EDOC_HOST = NULL, EDOC_SENHA = NULL", kHostNaoConfigurado},
      {"EDOC_PORTA = NULL, EDOC_DELIMITADOR = NULL", kPortaNaoConfigurada},
      {"EDOC_GRUPO = NULL", kGrupoNaoConfigurado},
      {"EDOC_USUARIO = ' '", kUsuarioNaoConfigurado},
      {"EDOC_SENHA = NULL", kSenhaNaoConfigurada},
      {"EDOC_DELIMITADOR = ''", kDelimitadorNaoConfigurado},
      {"EDOC_HOST = 'evil.example/x?y='", "Atenção! Host inválido!"},
      {"EDOC_PORTA = '80/x'", "Atenção! Porta inválida!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nulas);
    Transaction tx(db());
    db().exec(std::string("UPDATE orvex_nfe.parametros SET ") + c.nulas + " WHERE CODIGO_EMPRESA = 2");
    ui_->shown.clear();
    XmlRemessa x(lib(), opcoes());
    EXPECT_THROW(x.ConfiguraEDoc(2), Abort);
    ASSERT_EQ(ui_->shown.size(), 1u);
    EXPECT_EQ(ui_->shown[0].kind, MessageKind::erro);
    EXPECT_EQ(ui_->shown[0].text, c.mensagem);
    // A refused set-up leaves no connection behind, not even a partly filled one.
    EXPECT_FALSE(x.conexao().has_value());
  }
  // A company without parameters fails at the host.
  ui_->shown.clear();
  XmlRemessa x(lib(), opcoes());
  // Deleting the row after x was built still has an effect, because the parameters are read when
  // ConfiguraEDoc is called and not in the constructor.
  db().exec("DELETE FROM orvex_nfe.parametros WHERE CODIGO_EMPRESA = 2");
  EXPECT_THROW(x.ConfiguraEDoc(2), Abort);
  EXPECT_EQ(ui_->texts(), (std::vector<std::string>{kHostNaoConfigurado}));
}

// Looks only at what ConfiguraEDoc builds or refuses; no invoice is fetched, so the test server
// need not speak HTTPS.
TEST_P(XmlRemessaTest, HttpsIsASettingAndNothingElseIsAccepted) {
  EDocOpcoes https = opcoes();
  https.protocolo = "https";
  XmlRemessa x(lib(), https);
  x.ConfiguraEDoc(2);
  EXPECT_EQ(x.conexao()->urlBase, "https://127.0.0.1:" + std::to_string(servidor_->porta()));
  EXPECT_EQ(x.conexao()->cookie, kCookie);

  EDocOpcoes ftp = opcoes();
  ftp.protocolo = "ftp";
  XmlRemessa y(lib(), ftp);
  EXPECT_THROW(y.ConfiguraEDoc(2), Abort);
  EXPECT_EQ(ui_->texts(), (std::vector<std::string>{"Atenção! Protocolo do eDoc inválido (use http ou https)!"}));
}

TEST_P(XmlRemessaTest, AnAccountNotSetUpForTheEMailStopsBeforeAnyInvoiceIsFetched) {
  struct Caso {
    const char* sql;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"UPDATE orvex_fin.conta_corrente SET GERAR_REMESSA_XML_NFE = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 10",
       kContaSemEnvioXml},
      {"UPDATE orvex_fin.conta_corrente SET EMAIL_NOTIFICACAO = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 10",
       kSemEmailDestinatario},
      {"UPDATE orvex_fin.conta_corrente SET ID_AUTO_TEXTO = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 10", kSemAutoTexto},
      {"UPDATE orvex_fin.conta_corrente SET ID_AUTO_TEXTO = 2 WHERE SEQUENCIAL_CONTA_CORRENTE = 10",
       kSemEmailRemetente},
  };
  // Here ConfiguraEDoc succeeds and the account is what stops the run: EnviaXMLRemessa returns
  // false with one error instead of throwing.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensagem);
    Transaction tx(db());
    db().exec(c.sql);
    ui_->shown.clear();
    XmlRemessa x(lib(), opcoes());
    x.ConfiguraEDoc(2);
    EXPECT_FALSE(x.EnviaXMLRemessa(50));
    EXPECT_EQ(ui_->texts(), (std::vector<std::string>{c.mensagem}));
    EXPECT_EQ(ui_->shown[0].kind, MessageKind::erro);
  }
  // The loop keeps the server from SetUp, so this one list covers all four cases.
  EXPECT_TRUE(servidor_->chavesPedidas().empty());
  EXPECT_EQ(count("SELECT count(*) FROM orvex.notificacao"), 0);
  // A batch that does not exist: nothing, silently.
  ui_->shown.clear();
  XmlRemessa x(lib(), opcoes());
  x.ConfiguraEDoc(2);
  EXPECT_FALSE(x.EnviaXMLRemessa(9999));
  EXPECT_TRUE(ui_->shown.empty());
}

COBRANCA_DB_TEST_SUITE(XmlRemessaTest);

TEST(VerificaErroEDoc, TurnsAnExceptionAnswerIntoTheInvoicesError) {
  const std::string prefixo =
      "Erro ao recuperar xml da nota: 12001, Série: 1. Verifique se a mesma se encontra mesmo Autorizada e na base de "
      "dados do eDoc! Erro: ";
  struct Caso {
    const char* resposta;
    const char* delimitador;
    const char* erro;  // null: no error
  };
  // "exception" in any letter case marks an error. The text up to the first delimiter is dropped,
  // the next piece is the code and the remainder is kept whole: "br.com.X.exception|E02|a|b" gives
  // "E02 a|b", with the later bar left alone. When the delimiter doesn't occur, the whole answer
  // stands as the code and the text after it is empty, hence the trailing blank in that row.
  const Caso casos[] = {
      {"java.lang.Exception|E01|Nota não autorizada", "|", "E01 Nota não autorizada"},
      {"br.com.X.exception|E02|a|b", "|", "E02 a|b"},
      {"EXCEPTION;;E03;;texto", ";;", "E03 texto"},
      {"ExCePtIoN sem delimitador", "|", "ExCePtIoN sem delimitador "},
      {"<nfeProc><NFe/></nfeProc>", "|", nullptr},
      {"", "|", nullptr},
  };
  for (const auto& c : casos) {
    if (!c.erro) {
      EXPECT_NO_THROW(VerificaErroEDoc(c.resposta, "12001", "1", c.delimitador)) << c.resposta;
      continue;
    }
    try {
      VerificaErroEDoc(c.resposta, "12001", "1", c.delimitador);
      // Reached only when the call returned normally. Without it a row that should fail but
      // doesn't would pass unnoticed.
      ADD_FAILURE() << "no error for " << c.resposta;
    } catch (const std::runtime_error& e) {
      // The right side is a std::string, so the texts are compared and not the pointers.
      EXPECT_EQ(e.what(), prefixo + c.erro);
    }
  }
}

TEST(ChaveAcesso, ExactlyFortyFourDigits) {
  EXPECT_TRUE(chaveAcessoValida(kChave3301));
  EXPECT_FALSE(chaveAcessoValida(kChave3301.substr(1)));
  EXPECT_FALSE(chaveAcessoValida(kChave3301 + "1"));
  // Has the right length of 44, with the last digit replaced by "/", the character just before "0"
  // in ASCII. It catches a check that looks at the length alone or gets the lower bound of the
  // digits wrong.
  EXPECT_FALSE(chaveAcessoValida("4225032845573900010755002000003301110003301/"));
  EXPECT_FALSE(chaveAcessoValida(""));
}

}  // namespace
}  // namespace cobranca::online
