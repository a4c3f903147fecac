/*
 * Collects the NF-e XML of the invoices behind a batch's titles from the eDoc server, packs it
 * into one zip and sends that as the attachment of a notification e-mail. ConfiguraEDoc must run
 * first: it checks the company's parameters and turns them into the connection that the downloads
 * use. EnviaXMLRemessa then checks the account's e-mail setup, downloads and zips note by note,
 * verifies the archive and hands it to the notification. The result is all or nothing: one invoice
 * that fails stops the run before anything is sent. Progress and outcome stay in the object's
 * public fields for the screen to read.
 */
#include "online/xml_remessa.hpp"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "forms/ui.hpp"
#include "online/arquivo_zip.hpp"
#include "online/notificacao.hpp"
#include "online/pasta_trabalho.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "session/settings.hpp"

namespace cobranca::online {

namespace {

// The inner join gives no row for a company without parameters; ConfiguraEDoc treats that like
// blank parameters and so reports the missing host.
constexpr const char* kParametrosEDoc =
    "SELECT P.EDOC_HOST, P.EDOC_PORTA, P.EDOC_GRUPO, P.EDOC_USUARIO, P.EDOC_SENHA, P.EDOC_DELIMITADOR, "
    "P.EDOC_SERIE_SCAN, P.EDOC_MOTIVOS_CONTINGENCIA, P.IMPRESSORAS_EDOC, P.VERSAO_CTE_MODAL, "
    "P.SERVICO_CONTINGENCIA, COALESCE(P.QTD_DIAS_NOTIFICACAO, 50) QTD_DIAS_NOTIFICACAO, "
    "\"orvex.so_numero\"(E.CNPJ) CNPJ, E.CIDADE "
    "FROM orvex_nfe.parametros P JOIN orvex_fis.empresa E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
    "WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA";

// Q_DadosEmail: the batch, its account, agency and company, and the
// account's auto text with its notification process.
constexpr const char* Q_DadosEmail =
    "SELECT R.SEQUENCIAL_REMESSA, R.DATA, C.NUMERO_CONTA, C.EMAIL_NOTIFICACAO EMAIL_DESTINATARIO, "
    "COALESCE(C.GERAR_REMESSA_XML_NFE, 0) GERAR_REMESSA_XML_NFE, C.ID_AUTO_TEXTO, A.CODIGO_AGENCIA, "
    "E.CODIGO_EMPRESA, E.CNPJ, E.RAZAO_SOCIAL, E.ENDERECO, E.NUMERO, E.BAIRRO, E.CIDADE, E.UF, E.CEP, "
    "T.ASSUNTO, T.MENSAGEM, P.ID_PROCESSO_NOTIFICACAO, P.REMETENTE_DEFAULT EMAIL_REMETENTE "
    "FROM orvex_fin.remessa R "
    "JOIN orvex_fin.conta_corrente C ON C.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
    "JOIN orvex_fin.agencia A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
    "JOIN orvex_fis.empresa E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
    "LEFT JOIN orvex.auto_texto T ON T.ID_AUTO_TEXTO = C.ID_AUTO_TEXTO "
    "LEFT JOIN orvex.processo_notificacao P ON P.ID_PROCESSO_NOTIFICACAO = T.ID_PROCESSO_NOTIFICACAO "
    "WHERE R.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA";

// Q_XML: the authorised NF-e of the outgoing invoices linked to the batch's
// titles, each once.
constexpr const char* Q_XML =
    "SELECT DISTINCT NF.CHAVE_ACESSO, NF.NUMERO_DOCUMENTO, NF.SERIE "
    "FROM orvex_fin.instrucao_titulo I "
    "JOIN orvex_fin.titulo_receber T ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "JOIN orvex_fin.relacionamento_titulo_receber RT ON RT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
    "JOIN orvex_mat.nota_saida NS ON NS.SEQUENCIAL_NOTA_SAIDA = RT.SEQUENCIAL_NOTA_SAIDA "
    "JOIN orvex_nfe.nota_fiscal NF ON NF.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA "
    "WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA "
    "AND NS.SITUACAO NOT IN ('R', 'C') "
    "AND (NF.SITUACAO = 'A' OR (NF.SITUACAO IN ('D', 'A') AND NF.FORMA_EMISSAO <> 1)) "
    "ORDER BY NF.NUMERO_DOCUMENTO";

// The access key is appended as it is, without percent-encoding, which holds because baixarXml
// lets through nothing but digits.
constexpr const char* kCaminhoXml = "/ManagerAPIWeb/nfe/xml?ChaveNota=";

// A text of nothing but blanks becomes empty, which lets callers use a single empty() test for
// "not filled in".
std::string trimmed(std::string s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Changes the letters a to z only, whatever the locale, so the bytes of accented UTF-8 characters
// stay intact.
std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Host names and addresses only: nothing that could add a user, a path or a
// second address to the URL.
bool hostValido(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host) {
    // Colon and brackets are there for IPv6 literals such as [::1]. A slash, an @ or a space
    // refuses the whole host.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return true;
}

// The whole text must be the number: "8080" passes, "80a" stops before the end, "0" and "70000"
// fall outside the range, and a number too large for int comes back as an error from from_chars.
bool portaValida(std::string_view porta) {
  int n = 0;
  auto r = std::from_chars(porta.data(), porta.data() + porta.size(), n);
  return r.ec == std::errc() && r.ptr == porta.data() + porta.size() && n > 0 && n < 65536;
}

bool temQuebraDeLinha(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The batch date as the e-mail shows it: dd/mm/yyyy, with the time when it has one.
std::string textoData(const Value& v) {
  // A value that does not read as a date goes into the e-mail as the text it is, instead of
  // failing the run.
  const auto d = v.asDate();
  if (!d) return v.asString();
  std::string t = d->br();
  if (d->hasTime()) {
    // Nine characters and the terminator are needed, as in " 08:07:00".
    char buf[16];
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", d->hour, d->minute, d->second);
    t += buf;
  }
  return t;
}

// An authorised NF-e document: XML whose root is the processed invoice or the
// invoice itself, not an error page a proxy or the server put in its place.
bool pareceNfe(std::string_view corpo) {
  // A UTF-8 byte order mark may come before the first tag; left in place, it would fail the test
  // for "<".
  if (corpo.substr(0, 3) == "\xEF\xBB\xBF") corpo.remove_prefix(3);
  const auto inicio = corpo.find_first_not_of(" \t\r\n");
  if (inicio == std::string_view::npos || corpo[inicio] != '<') return false;
  // The tag may stand after an XML declaration, so it is searched for and not expected at the
  // start. The closing bracket is left out of the search because attributes such as xmlns may
  // follow the name.
  return corpo.find("<nfeProc") != std::string_view::npos || corpo.find("<NFe") != std::string_view::npos;
}

void gravarArquivo(const std::filesystem::path& caminho, const std::string& bytes) {
  std::ofstream out(caminho, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test, since buffered bytes may fail to reach the disk only at this point. A
  // file that could not be opened also ends here: the stream keeps its error state through the
  // write.
  out.close();
  if (!out) throw std::runtime_error("Não foi possível gravar o arquivo \"" + caminho.string() + "\".");
}

// Never returns, so the checks in ConfiguraEDoc can follow each other without an else.
[[noreturn]] void falhaConfiguracao(const char* mensagem) {
  ui().message(MessageKind::erro, mensagem);
  throw Abort{};
}

}  // namespace

EDocOpcoes EDocOpcoes::dasConfiguracoes() {
  EDocOpcoes o;
  Settings& s = settings();
  o.protocolo = trimmed(s.getOr(setting::eDocProtocolo, "http"));
  o.http.caFile = s.getOr(setting::eDocCaFile, "");
  const std::string ms = trimmed(s.getOr(setting::eDocTimeoutMs, ""));
  long long v = 0;
  // A timeout of "5000" gives five seconds; a blank, non-numeric, zero or negative setting falls
  // back to 30 seconds, so a request cannot be left without a sensible limit by a bad setting.
  if (auto r = std::from_chars(ms.data(), ms.data() + ms.size(), v); r.ec == std::errc() && v > 0)
    o.http.timeout = std::chrono::milliseconds(v);
  else
    o.http.timeout = std::chrono::seconds(30);
  return o;
}

// Returns quietly when the reply has no "exception" in any letter case; otherwise throws with the
// parts of the error. With the delimiter ",", the reply "EXCEPTION,5,Nota inexistente" loses
// everything up to the first comma, then splits into code "5" and message "Nota inexistente". When
// the delimiter is not found, the whole reply stands as the code and the message stays empty.
void VerificaErroEDoc(std::string_view resposta, std::string_view numero, std::string_view serie,
                      std::string_view delimitador) {
  if (upperAscii(resposta).find("EXCEPTION") == std::string::npos) return;
  std::string_view resto = resposta;
  if (!delimitador.empty()) {
    if (auto p = resto.find(delimitador); p != std::string_view::npos) resto.remove_prefix(p + delimitador.size());
  }
  std::string_view codigo = resto, mensagem;
  if (!delimitador.empty()) {
    if (auto p = resto.find(delimitador); p != std::string_view::npos) {
      codigo = resto.substr(0, p);
      mensagem = resto.substr(p + delimitador.size());
    }
  }
  throw std::runtime_error("Erro ao recuperar xml da nota: " + std::string(numero) + ", Série: " + std::string(serie) +
                           ". Verifique se a mesma se encontra mesmo Autorizada e na base de dados do eDoc! Erro: " +
                           std::string(codigo) + " " + std::string(mensagem));
}

// Besides the length, every character must be an ASCII digit, so a key that passes can serve
// unchanged as a file name and a query value.
bool chaveAcessoValida(std::string_view chave) {
  if (chave.size() != 44) return false;
  for (char c : chave)
    if (c < '0' || c > '9') return false;
  return true;
}

XmlRemessa::XmlRemessa(GlobalLibrary& lib, EDocOpcoes opcoes) : lib_(lib), opcoes_(std::move(opcoes)) {}

// The parameters are read again at each click, so a change to them takes effect without reopening
// the screen. They are also checked before the list is, hence a configuration error shows even
// when there is no batch to send.
bool XmlRemessa::B_XMLClick(remessa::ArquivoRemessa& lista) {
  ConfiguraEDoc(lista.empresa);
  if (lista.Main.eof()) return false;
  return EnviaXMLRemessa(lista.Main.field("SEQUENCIAL_REMESSA").asDouble());
}

void XmlRemessa::ConfiguraEDoc(double codigoEmpresa) {
  // Dropped before anything can fail: after an aborted configuration there is no connection, and
  // EnviaXMLRemessa refuses to run, instead of going on with the parameters of the company
  // configured before.
  conexao_.reset();
  Dataset p = lib_.db().query(kParametrosEDoc, {{"CODIGO_EMPRESA", codigoEmpresa}});
  auto campo = [&](const char* nome) { return p.empty() ? std::string() : trimmed(p[nome].asString()); };
  // The delimiter is the one field of this group taken untrimmed, because blanks may be part of
  // it: a single space is accepted, only an empty text is refused further down.
  const std::string host = campo("EDOC_HOST"), porta = campo("EDOC_PORTA"), grupo = campo("EDOC_GRUPO"),
                    usuario = campo("EDOC_USUARIO"), delimitador = p.empty() ? "" : p["EDOC_DELIMITADOR"].asString();
  // The password as stored: it is compared by the server, byte for byte.
  const std::string senha = p.empty() ? "" : p["EDOC_SENHA"].asString();
  if (host.empty()) falhaConfiguracao(kHostNaoConfigurado);
  if (porta.empty()) falhaConfiguracao(kPortaNaoConfigurada);
  if (grupo.empty()) falhaConfiguracao(kGrupoNaoConfigurado);
  if (usuario.empty()) falhaConfiguracao(kUsuarioNaoConfigurado);
  // Trimming serves this test alone; the cookie carries the password with any blanks it was stored
  // with.
  if (trimmed(senha).empty()) falhaConfiguracao(kSenhaNaoConfigurada);
  if (delimitador.empty()) falhaConfiguracao(kDelimitadorNaoConfigurado);
  // The parameters become a URL and a header line: nothing in them may
  // change where the request goes or add a header.
  if (!hostValido(host)) falhaConfiguracao("Atenção! Host inválido!");
  if (!portaValida(porta)) falhaConfiguracao("Atenção! Porta inválida!");
  const std::string cnpj = campo("CNPJ");
  if (temQuebraDeLinha(grupo) || temQuebraDeLinha(usuario) || temQuebraDeLinha(senha) || temQuebraDeLinha(cnpj))
    falhaConfiguracao("Atenção! Parâmetros do eDoc com quebra de linha!");
  if (opcoes_.protocolo != "http" && opcoes_.protocolo != "https")
    falhaConfiguracao("Atenção! Protocolo do eDoc inválido (use http ou https)!");

  // Assembled in a local and stored last, so conexao_ holds a value only when every check above
  // has passed.
  EDocConexao c;
  c.urlBase = opcoes_.protocolo + "://" + host + ":" + porta;
  c.cookie = "ManagerAPIWeb=cnpj=" + cnpj + "&grupo=" + grupo + "&usuario=" + usuario + "&senha=" + senha + ";";
  c.delimitador = delimitador;
  conexao_ = std::move(c);
}

// Returns the body untouched or throws; it shows no message itself, which leaves the reporting to
// EnviaXMLRemessa. Needs the connection made by ConfiguraEDoc.
std::string XmlRemessa::baixarXml(const Nota& nota) {
  // The key becomes a file name and part of the URL.
  if (!chaveAcessoValida(nota.chave))
    throw std::runtime_error("Chave de acesso inválida na nota: " + nota.numero + ", Série: " + nota.serie + ": \"" +
                             nota.chave + "\" (a chave de acesso tem 44 dígitos).");
  HttpRequest pedido;
  pedido.url = conexao_->urlBase + kCaminhoXml + nota.chave;
  pedido.headers = {{"Cookie", conexao_->cookie}};
  const HttpResponse resposta = HttpClient(opcoes_.http).send(pedido);
  // Looked at before the status, so that an error reply with its own code and message is reported
  // in those words and not just as a status number. A reply with a good status still has to look
  // like an NF-e afterwards.
  VerificaErroEDoc(resposta.body, nota.numero, nota.serie, conexao_->delimitador);
  if (!resposta.ok())
    throw std::runtime_error("O eDoc respondeu com o status " + std::to_string(resposta.status) +
                             " ao pedido do XML da nota: " + nota.numero + ", Série: " + nota.serie + ".");
  if (!pareceNfe(resposta.body))
    throw std::runtime_error("A resposta do eDoc para a nota: " + nota.numero + ", Série: " + nota.serie +
                             " não é o XML de uma NF-e.");
  return resposta.body;
}

bool XmlRemessa::EnviaXMLRemessa(double sequencialRemessa) {
  // Results of an earlier run are cleared before any return or exception, so the fields never
  // describe a batch other than the one asked for.
  notas.clear();
  nomeArquivo.clear();
  tamanhoArquivo = 0;
  idNotificacao.reset();
  if (!conexao_) throw std::logic_error("ConfiguraEDoc antes de EnviaXMLRemessa");

  Db& db = lib_.db();
  Dataset dados = db.query(Q_DadosEmail, {{"SEQUENCIAL_REMESSA", sequencialRemessa}});
  // No row means that the batch, or its account, agency or company, was not found. The caller gets
  // false and no message is shown.
  if (dados.empty()) return false;
  auto vazio = [&](const char* nome) { return trimmed(dados[nome].asString()).empty(); };
  // Only the first thing missing is reported. The auto text is tested before the sender because
  // the sender comes from the notification process linked to that text: without the text both are
  // empty, and the text is what the user has to fill in.
  const char* falta = dados["GERAR_REMESSA_XML_NFE"].asDouble() == 0 ? kContaSemEnvioXml
                      : vazio("EMAIL_DESTINATARIO")                 ? kSemEmailDestinatario
                      : vazio("ID_AUTO_TEXTO")                      ? kSemAutoTexto
                      : vazio("EMAIL_REMETENTE")                    ? kSemEmailRemetente
                                                                    : nullptr;
  if (falta) {
    ui().message(MessageKind::erro, falta);
    return false;
  }

  // The panel is hidden again however the run ends.
  painel = {true, kAguardeCompactando, 0, 0};
  struct FechaPainel {
    Painel& p;
    ~FechaPainel() { p = {}; }
  } fechaPainel{painel};

  // The batch key as text names the zip and also labels the notification in the list.
  const std::string chaveRemessa = Value(sequencialRemessa).display();
  TNotificacoes notificacao;
  notificacao.chave = sequencialRemessa;
  notificacao.tabela = kTabelaRemessa;
  notificacao.remetente = dados["EMAIL_REMETENTE"];
  notificacao.destinatario = dados["EMAIL_DESTINATARIO"];
  notificacao.assunto = dados["ASSUNTO"];
  notificacao.mensagem = dados["MENSAGEM"];
  notificacao.idProcesso = dados["ID_PROCESSO_NOTIFICACAO"];
  notificacao.codigoEmpresa = dados["CODIGO_EMPRESA"];
  notificacao.Entidade.adicionarTag("<DATA_REMESSA>", textoData(dados["DATA"]));
  notificacao.Entidade.adicionarTag("<CONTA_REMESSA>", dados["NUMERO_CONTA"].display());
  notificacao.Entidade.adicionarTag("<AGENCIA_REMESSA>", dados["CODIGO_AGENCIA"].display());

  Dataset q = db.query(Q_XML, {{"SEQUENCIAL_REMESSA", sequencialRemessa}});
  // All notes are listed before the first download, so the panel knows its maximum from the start
  // and the screen can show the notes still to come.
  for (std::size_t i = 0; i < q.size(); ++i) {
    Nota nota;
    nota.chave = q.at(i, "CHAVE_ACESSO").asString();
    nota.numero = q.at(i, "NUMERO_DOCUMENTO").display();
    nota.serie = q.at(i, "SERIE").asString();
    notas.push_back(std::move(nota));
  }
  painel.maximo = static_cast<long>(notas.size());

  // A folder of this run only: the XML of one company's invoices is nobody
  // else's to read, and two runs never mix their files.
  std::optional<PastaTrabalho> pasta;
  // The folder is created inside the try, so that a failure there is reported like any other
  // export problem, but declared outside it: the attachment is passed by path, and the file must
  // still exist when notificar runs.
  nomeArquivo = "XML_" + chaveRemessa + ".zip";
  std::filesystem::path caminhoArquivo;
  // Puts the cause below the general message and leaves by Abort, so no caller goes on with a
  // partial archive.
  auto falhaExportacao = [&](const std::string& detalhe) {
    ui().message(MessageKind::erro, std::string(kProblemasExportarXml) + "\n" + detalhe);
    throw Abort{};
  };
  try {
    pasta.emplace("cobranca-xml-");
    caminhoArquivo = pasta->caminho() / nomeArquivo;
    ArquivoZip zip(caminhoArquivo);
    for (auto& nota : notas) {
      // The inner try turns a failure into the note's own state and error text, so that the
      // callback sees it before the run is stopped.
      try {
        const std::string xml = baixarXml(nota);
        // Saved as the server sent it: the document is signed.
        const auto caminhoXml = pasta->caminho() / (nota.chave + ".xml");
        gravarArquivo(caminhoXml, xml);
        zip.adicionar(nota.chave + ".xml", caminhoXml);
        // Set only after the download, the write to disk and the addition to the zip have all
        // succeeded.
        nota.situacao = Nota::Situacao::obtida;
        nota.bytes = xml.size();
      } catch (const std::exception& e) {
        nota.situacao = Nota::Situacao::falhou;
        nota.erro = e.what();
      }
      if (aoProcessarNota) aoProcessarNota(nota);
      // The first failure ends the loop; later notes are not requested. The position below
      // therefore counts the notes completed.
      if (nota.situacao == Nota::Situacao::falhou) falhaExportacao(nota.erro);
      ++painel.posicao;
    }
    // Closed before counting, because the check reads the archive back from the disk. With 12
    // notes and 11 entries found, the run ends in an error and no e-mail goes out.
    zip.fechar();
    // Never attach an archive that lacks an invoice.
    const auto entradas = ArquivoZip::contarEntradas(caminhoArquivo);
    if (entradas != static_cast<std::int64_t>(notas.size()))
      throw std::runtime_error("O arquivo compactado contém " + std::to_string(entradas) + " de " +
                               std::to_string(notas.size()) + " notas.");
    tamanhoArquivo = std::filesystem::file_size(caminhoArquivo);
  } catch (const Abort&) {
    // Already reported by falhaExportacao; passing it on untouched keeps the handler below from
    // showing a second message.
    throw;
  } catch (const std::exception& e) {
    falhaExportacao(e.what());
  }

  TAnexo anexo;
  anexo.nomeArquivo = nomeArquivo;
  anexo.caminhoArquivo = caminhoArquivo.string();
  anexo.tamanhoArquivo = static_cast<long long>(tamanhoArquivo);
  notificacao.adicionarAnexo(anexo);
  // Gives the notification the name of the attached file as a tag value, next to the batch tags
  // set earlier.
  notificacao.Entidade.adicionarTag(kListaAnexo, nomeArquivo);
  ListaNotificacoes lista;
  lista.emplace_back(chaveRemessa, std::move(notificacao));
  const bool enviado = TF_Notify7(lib_).notificar(lista);
  // Read from the list, not from the local object: that one was moved into the list, and the entry
  // there is what notificar worked on.
  if (enviado) idNotificacao = lista.front().second.idNotificacao;
  ui().message(enviado ? MessageKind::informacao : MessageKind::erro, enviado ? kXmlEnviado : kErroEnviarXml);
  return enviado;
}

void installXmlRemessa() {
  // A new object for each click, so no connection, note list or result carries over from one batch
  // to the next.
  remessa::setXmlRemessaAction([](remessa::ArquivoRemessa& lista) { return XmlRemessa(lista.lib()).B_XMLClick(lista); });
}

}  // namespace cobranca::online
