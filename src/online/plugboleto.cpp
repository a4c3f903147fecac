/*
 * Sends boleto batches to the service as JSON and records what it answers. The three lot methods
 * build a body with the helpers of plugboleto_documentos, send it through envia and then split: a
 * manual batch ends in ProcessaResultadoLote, an automatic one in automaticaEnviada. Write-offs
 * and changes first yield a protocol, whose result a manual batch fetches after a wait. An answer
 * is parsed before the writes that depend on it, so a malformed one stops them. The configuration
 * comes from the settings or an installed source and is checked for completeness at each send, not
 * at construction.
 */
#include "online/plugboleto.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "session/text.hpp"

namespace cobranca::online {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSequenciaErros = "orvex_fin.sq_erros_remessa_plugboleto";

// Follows the link Linux keeps to the running executable, so the result does not depend on the
// current directory. The temporary folder stands in when the link cannot be read.
fs::path pastaPrograma() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::temp_directory_path() : exe.parent_path();
}

// Request paths begin with "/", so a base that kept its own would give a double slash. Several are
// removed too: "base//" becomes "base".
std::string semBarraFinal(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// A bare file name gives "." rather than an empty text, because ProcessaResultadoLote takes an
// empty folder to mean that no file was saved.
std::string folderOf(const std::string& path) {
  const fs::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// The one slot shared by setPlugBoletoConfigSource and plugBoletoConfig. Being local to the
// function, it is built on first use, whatever the order in which other static objects start.
std::function<PlugBoletoConfig()>& configSource() {
  static std::function<PlugBoletoConfig()> source;
  return source;
}

}  // namespace

// ---- Configuration ------------------------------------------------------------

PlugBoletoConfig PlugBoletoConfig::fromSettings(const Settings& s) {
  PlugBoletoConfig c;
  c.urlBase = semBarraFinal(s.getOr(setting::plugBoletoUrl, ""));
  c.cnpjSh = s.getOr(setting::plugBoletoCnpjSh, "");
  c.tokenSh = s.getOr(setting::plugBoletoTokenSh, "");
  c.cnpjCedente = s.getOr(setting::plugBoletoCnpjCedente, "");
  c.http.caFile = s.getOr(setting::plugBoletoCaFile, "");
  if (auto t = s.get(setting::plugBoletoTimeoutMs)) {
    char* end = nullptr;
    const long long ms = std::strtoll(t->c_str(), &end, 10);
    // The whole text must be a positive number: "30000" is taken, while "30s" stops at the "s" and
    // leaves the default in place. The connect timeout is then lowered if it would exceed the new
    // total.
    if (end && *end == '\0' && ms > 0) {
      c.http.timeout = std::chrono::milliseconds(ms);
      if (c.http.connectTimeout > c.http.timeout) c.http.connectTimeout = c.http.timeout;
    }
  }
  if (auto w = s.get(setting::plugBoletoProtocolWaitMs)) {
    char* end = nullptr;
    const long long ms = std::strtoll(w->c_str(), &end, 10);
    // Zero is accepted here, unlike for the timeout, and means no wait. One setting replaces both
    // defaults, so write-offs and changes then wait equally long.
    if (end && *end == '\0' && ms >= 0) c.esperaBaixa = c.esperaAlteracao = std::chrono::milliseconds(ms);
  }
  c.pastaAutomatica = s.getOr(setting::plugBoletoHandOffFolder, "");
  return c;
}

bool PlugBoletoConfig::completa() const {
  return !urlBase.empty() && !cnpjSh.empty() && !tokenSh.empty() && !cnpjCedente.empty();
}

void setPlugBoletoConfigSource(std::function<PlugBoletoConfig()> source) { configSource() = std::move(source); }

// Evaluated anew on each call, so a source installed later affects the next caller but not a
// PlugBoleto already built, which holds its own copy.
PlugBoletoConfig plugBoletoConfig() {
  if (configSource()) return configSource()();
  return PlugBoletoConfig::fromSettings(settings());
}

// ---- Client -------------------------------------------------------------------

PlugBoleto::PlugBoleto(GlobalLibrary& lib, Ui& ui, PlugBoletoConfig config)
    : espera([](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }),
      lib_(lib),
      ui_(ui),
      config_(std::move(config)),
      http_([this] {
        // Reads config_, which is already set because the class declares it before http_; swapping
        // those two members would break this.
        HttpOptions o = config_.http;
        o.emptyBasicAuth = true;  // switched on with an empty user and password
        return o;
      }()) {
  config_.urlBase = semBarraFinal(config_.urlBase);
}

// caminho must start with "/" and arrive already encoded, since it is appended to the base address
// as it is.
HttpRequest PlugBoleto::CriaClientePlugBoleto(std::string method, const std::string& caminho, std::string corpo) const {
  HttpRequest r;
  r.method = std::move(method);
  r.url = config_.urlBase + caminho;
  r.headers = {{"Content-Type", "application/json"},
               {"cnpj-sh", config_.cnpjSh},
               {"token-sh", config_.tokenSh},
               {"cnpj-cedente", config_.cnpjCedente}};
  r.body = std::move(corpo);
  return r;
}

std::string PlugBoleto::semSegredo(std::string texto) const {
  if (config_.tokenSh.empty()) return texto;
  return SubstituiTodos(texto, config_.tokenSh, "***");
}

HttpResponse PlugBoleto::envia(const HttpRequest& request) {
  // Checked before any connection is made, so a missing address or credential gives the
  // configuration message instead of a network error.
  if (!config_.completa()) throw std::runtime_error(msg::kSemConfiguracao);
  try {
    return http_.sendOk(request);
  } catch (const HttpStatusError& e) {
    // Rethrown under the same type and status, with only the text masked: EnviaAlteracaoLote tells
    // a refusal from a connection failure by catching HttpStatusError.
    throw HttpStatusError(e.status(), semSegredo(e.what()));
  } catch (const HttpError& e) {
    throw HttpError(e.kind(), semSegredo(e.what()));
  }
}

std::vector<EstadoBoleto> PlugBoleto::ConsultaBoletos(const std::vector<std::string>& ids) {
  const HttpResponse r = envia(CriaClientePlugBoleto("GET", "/api/v1/boletos?IdIntegracao=" + consultaIds(ids)));
  return leEstados(r.body);
}

void PlugBoleto::EnviaRemessaLote(const std::vector<std::string>& ids, long long sequencialRemessa, bool automatico,
                                  long long codigoEmpresa) {
  // The state query is read but does not choose the ids: the lot carries
  // the whole list. Its failure stops the request.
  ConsultaBoletos(ids);
  // Kept in a variable because an automatic batch writes the very text that was posted to the
  // hand-off file.
  const std::string corpo = corpoListaIds(ids);
  const HttpResponse r = envia(CriaClientePlugBoleto("POST", "/api/v1/remessas/lote", corpo));
  if (!automatico) {
    ProcessaResultadoLote(r.body, sequencialRemessa, codigoEmpresa);
    return;
  }
  // Automatic: the answer is a lot result too; what the service refused is
  // recorded, and the batch is handed off only when something was accepted.
  const ResultadoLote lote = leResultadoLote(r.body);
  // The counts decide whether there is a hand-off at all. With 2 failures and 0 successes only the
  // alert is shown; with 2 and 3 the file is written and the batch ends as "F".
  automaticaEnviada(corpo, sequencialRemessa, lote.falhas.size(), lote.sucessos.size());
  gravaFalhas(lote.falhas, sequencialRemessa);
}

void PlugBoleto::EnviaBaixaLote(const std::vector<std::string>& ids, long long sequencialRemessa, bool automatico,
                                long long codigoEmpresa) {
  // As for remittances, the returned states are not used, but an exception from the query prevents
  // the write-off request.
  ConsultaBoletos(ids);
  const std::string corpo = corpoListaIds(ids);
  const HttpResponse r = envia(CriaClientePlugBoleto("POST", "/api/v1/boletos/baixa/lote", corpo));
  // Both modes read the protocol: an answer without one was not accepted.
  const std::string protocolo = leProtocolo(r.body);
  if (automatico) {
    // The protocol's result is not fetched in this mode, so no failures are known: zero is passed
    // with the full count, which leads to the plain success message.
    automaticaEnviada(corpo, sequencialRemessa, 0, ids.size());
    return;
  }
  // Runs through the replaceable espera member, so a caller can substitute the real sleep. The
  // result is requested once, with no further attempts.
  espera(config_.esperaBaixa);
  const HttpResponse resultado =
      envia(CriaClientePlugBoleto("GET", "/api/v1/boletos/baixa/lote/" + percentEncode(protocolo)));
  ProcessaResultadoLote(resultado.body, sequencialRemessa, codigoEmpresa);
}

// Keeps one entry per row, in row order. corpoAlteracao interprets COMPLEMENTO according to the
// occurrence, as a date or an amount, and throws if a row does not fit.
std::string PlugBoleto::MontaJSONAlteracao(const Dataset& linhas, int ocorrencia) const {
  std::vector<LinhaAlteracao> l;
  for (std::size_t i = 0; i < linhas.size(); ++i)
    l.push_back({linhas.at(i, "ID_INTEGRACAO_PLUGBOLETO").asString(), linhas.at(i, "COMPLEMENTO").asString()});
  return corpoAlteracao(ocorrencia, l);
}

void PlugBoleto::EnviaAlteracaoLote(const Dataset& linhas, int ocorrencia, bool automatico) {
  if (linhas.empty()) return;
  // Batch number, company and the instruction code for the message are taken from the last row
  // alone, so the rows must all belong to one batch. The empty check above keeps this index from
  // wrapping around.
  const std::size_t ultima = linhas.size() - 1;
  const long long sequencialRemessa = linhas.at(ultima, "SEQUENCIAL_REMESSA").asInt();
  const long long codigoEmpresa = linhas.at(ultima, "CODIGO_EMPRESA").asInt();
  // Built before anything is sent: an invalid date or amount in one row throws here, outside the
  // try, and no title is changed.
  const std::string corpo = MontaJSONAlteracao(linhas, ocorrencia);
  // Shows the instruction message and ends with Abort, so it does not return to its caller.
  auto recusada = [&] {
    ui_.message(MessageKind::alerta, std::string(msg::kInstrucaoNaoCadastrada) +
                                         linhas.at(ultima, "CODIGO_INSTRUCAO_COBRANCA").display() +
                                         msg::kInstrucaoNaoCadastradaFim);
    throw Abort{};
  };
  try {
    const HttpResponse r = envia(CriaClientePlugBoleto("POST", "/api/v1/boletos/altera/lote", corpo));
    const std::string protocolo = leProtocolo(r.body);
    // The titles go over to the automatic type once the service took the
    // lot (not before: a refused lot changes nothing).
    {
      // One transaction for all rows, so the titles change type together.
      Transaction tx(lib_.db());
      for (std::size_t i = 0; i < linhas.size(); ++i)
        MarcaTituloAutomatico(linhas.at(i, "ID_INTEGRACAO_PLUGBOLETO").asString());
      tx.commit();
    }
    if (automatico) {
      automaticaEnviada(corpo, sequencialRemessa, 0, linhas.size());
      return;
    }
    espera(config_.esperaAlteracao);
    const HttpResponse resultado =
        envia(CriaClientePlugBoleto("GET", "/api/v1/boletos/altera/lote/" + percentEncode(protocolo)));
    ProcessaResultadoLote(resultado.body, sequencialRemessa, codigoEmpresa);
  } catch (const HttpStatusError&) {
    // Reached by an HTTP error status from either the change request or the fetch of its result.
    // Connection failures and malformed answers are not caught here and go on to the caller.
    recusada();
  }
}

void PlugBoleto::MarcaTituloAutomatico(const std::string& idIntegracao) {
  lib_.db().exec("UPDATE ORVEX_FIN.TITULO_RECEBER SET TIPO_REMESSA = :TP_REMESSA WHERE ID_INTEGRACAO_PLUGBOLETO = :ID",
           {{"TP_REMESSA", "PA"}, {"ID", idIntegracao}});
}

// Opens its own transaction, for the automatic route. ProcessaResultadoLote writes failures inside
// the transaction it already has and therefore does not call this.
void PlugBoleto::gravaFalhas(const std::vector<FalhaLote>& falhas, long long sequencialRemessa) {
  if (falhas.empty()) return;
  Transaction tx(lib_.db());
  for (const auto& f : falhas) GravaErroPlugBoleto(sequencialRemessa, f.idIntegracao + f.erro);
  tx.commit();
}

void PlugBoleto::ProcessaResultadoLote(const std::string& resultado, long long sequencialRemessa,
                                       long long codigoEmpresa) {
  // Read whole before anything is written: a malformed answer records nothing.
  const ResultadoLote lote = leResultadoLote(resultado);

  // The files first (each offered for saving), then every record in one
  // transaction.
  struct Gravacao {
    std::string situacao, conteudo, mensagem, nome, pasta;
  };
  std::vector<Gravacao> gravacoes;
  for (const auto& s : lote.sucessos) {
    // The name comes from the service, so it is reduced to a plain file name before being offered;
    // if nothing usable remains, "remessa.txt" takes its place.
    std::string nome = nomeArquivoSeguro(s.arquivo);
    if (nome.empty()) nome = "remessa.txt";
    SaveRequest pedido;
    pedido.title = "Salvar Arquivo de Remessa";
    pedido.defaultName = nome;
    pedido.filter = "txt|*.txt";
    Gravacao g{situacaoRemessa(s.situacao), s.remessa, s.mensagem, nome, {}};
    // Cancelling the dialog does not stop the recording: the content still goes to the batch row
    // under the proposed name, and the empty pasta leaves the company's folder setting alone.
    if (const auto escolhido = ui_.chooseSaveFile(pedido)) {
      std::string caminho = *escolhido;
      // A name typed without extension gets one: "lote1" becomes "lote1.txt", while "lote1.rem"
      // stays.
      if (fs::path(caminho).extension().empty()) caminho += ".txt";
      std::ofstream out(caminho, std::ios::binary | std::ios::trunc);
      out << s.remessa << "\r\n";
      // Closed before the test so that an error in flushing the last bytes is noticed too. The
      // exception comes before the transaction opens, so the batch is not recorded.
      out.close();
      if (!out) throw std::runtime_error("Não foi possível gravar o arquivo " + caminho);
      g.nome = caminho;
      g.pasta = folderOf(caminho);
    }
    gravacoes.push_back(std::move(g));
  }

  Transaction tx(lib_.db());
  // Each success updates the same batch row, so with several files the last one's values remain.
  // With none, the row is not touched and only the failures are inserted.
  for (auto& g : gravacoes) {
    // A lot with refused boletos is not complete, whatever the service
    // says of the file.
    const std::string situacao = lote.falhas.empty() ? g.situacao : "F";
    AtualizaRemessaPlugBoleto(situacao, g.conteudo, g.mensagem, sequencialRemessa, g.nome);
    // Remembers the folder the user chose, per company; the last saved file decides.
    if (!g.pasta.empty())
      lib_.db().exec("UPDATE ORVEX_FIN.PARAMETROS SET DIRETORIO_REMESSA = :DIRETORIO WHERE CODIGO_EMPRESA = :EMPRESA",
               {{"DIRETORIO", g.pasta}, {"EMPRESA", codigoEmpresa}});
  }
  // Every refused boleto is recorded, also next to successes.
  for (const auto& f : lote.falhas) GravaErroPlugBoleto(sequencialRemessa, f.idIntegracao + f.erro);
  tx.commit();
}

// Opens no transaction itself; gravaFalhas and ProcessaResultadoLote call it within theirs, so the
// errors of a lot are committed together.
void PlugBoleto::GravaErroPlugBoleto(long long sequencialRemessa, const std::string& erro) {
  const double id = lib_.proximoSequencial(kSequenciaErros);
  lib_.db().exec("INSERT INTO ORVEX_FIN.ERROS_REMESSA_PLUGBOLETO (ID_ERROS_REMESSA_PLUGBOLETO, SEQUENCIAL_REMESSA, ERRO, "
           "DATA_INCLUSAO) VALUES(:ID_ERROS_REMESSA_PLUGBOLETO, :SEQUENCIAL_REMESSA, :ERRO, sysdate())",
           {{"ID_ERROS_REMESSA_PLUGBOLETO", id}, {"SEQUENCIAL_REMESSA", sequencialRemessa}, {"ERRO", erro}});
}

// arquivo is the file's content, not its path; nomeArquivo carries the name or full path.
// DATA_ENVIO and USUARIO are set whatever the situation, "F" included.
void PlugBoleto::AtualizaRemessaPlugBoleto(const std::string& situacao, const std::string& arquivo,
                                           const std::string& mensagem, long long sequencialRemessa,
                                           const std::string& nomeArquivo) {
  lib_.db().exec("UPDATE ORVEX_FIN.REMESSA SET SITUACAO = :SITUACAO, ARQUIVO = :ARQUIVO, MENSAGEM = :MENSAGEM, "
           "NOME_ARQUIVO = :NOME_ARQUIVO, DATA_ENVIO = :DATA_ENVIO, USUARIO = :USUARIO "
           "WHERE SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA",
           {{"SITUACAO", situacao},
            {"ARQUIVO", arquivo},
            {"MENSAGEM", mensagem},
            {"NOME_ARQUIVO", nomeArquivo},
            {"DATA_ENVIO", DateTime::now().dateOnly()},
            {"USUARIO", lib_.usuarioBanco()},
            {"SEQUENCIAL_REMESSA", sequencialRemessa}});
}

void PlugBoleto::GravaRemessaAutomatica(const std::string& corpo, long long sequencialRemessa) {
  // The configured folder is used as given and not created here, so it must exist.
  const fs::path pasta = config_.pastaAutomatica.empty() ? pastaPrograma() : fs::path(config_.pastaAutomatica);
  const fs::path caminho = pasta / msg::kArquivoAutomatico;
  const std::string texto = corpo + "\r\n";
  // Written beside and renamed, so a reader never sees half a request.
  const fs::path temporario = caminho.string() + ".tmp";
  {
    std::ofstream out(temporario, std::ios::binary | std::ios::trunc);
    out << texto;
    out.close();
    if (!out) throw std::runtime_error("Não foi possível gravar o arquivo " + caminho.string());
  }
  // The temporary file lies in the same folder, so this is a rename within one file system,
  // replacing an earlier hand-off file at once. The batch row is updated only afterwards: a failed
  // write or rename throws and leaves it as it was.
  fs::rename(temporario, caminho);
  AtualizaRemessaPlugBoleto("E", texto, msg::kMensagemAutomatica, sequencialRemessa,
                            msg::kNomeAutomatica + std::to_string(sequencialRemessa));
}

void PlugBoleto::automaticaEnviada(const std::string& corpo, long long sequencialRemessa, std::size_t falhas,
                                   std::size_t sucessos) {
  // Only remittances can get here with failures; write-offs and changes pass zero.
  if (sucessos == 0 && falhas > 0) {
    // Nothing was accepted: the batch stays unsent, its failures recorded.
    ui_.message(MessageKind::alerta, msg::kCaptionAutomatico, msg::kAutomaticaRecusada, Buttons::ok);
    return;
  }
  GravaRemessaAutomatica(corpo, sequencialRemessa);
  if (falhas > 0) {
    // Must follow GravaRemessaAutomatica, which sets the situation to "E". Only SITUACAO is
    // overwritten, so the stored text, name and date stay.
    lib_.db().exec("UPDATE ORVEX_FIN.REMESSA SET SITUACAO = 'F' WHERE SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA",
             {{"SEQUENCIAL_REMESSA", sequencialRemessa}});
    ui_.message(MessageKind::alerta, msg::kCaptionAutomatico, msg::kAutomaticaComFalhas, Buttons::ok);
    return;
  }
  ui_.message(MessageKind::informacao, msg::kCaptionAutomatico, msg::kAutomaticaEnviada, Buttons::ok);
}

}  // namespace cobranca::online
