/*
 * Runs an HTTP server on its own thread and answers invoice requests from a map in memory. Each
 * request is recorded, then answered by the settings in force when it arrived: an error page, an
 * error text or the stored XML. The setters and the request handler run on different threads and
 * share the map, settings and logs under one mutex. The constructor returns only when the server
 * is running, and the destructor stops it and joins the thread.
 */
#include "fake_edoc_server.hpp"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace cobranca::fake {

namespace {
constexpr const char* kPagina502 =
    "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>\n"
    "<body><h1>Bad Gateway</h1><p>The proxy server received an invalid response.</p></body></html>\n";
constexpr const char* kPaginaLogin =
    "<!DOCTYPE html>\n<html><head><title>ManagerAPIWeb</title></head>\n"
    "<body><form method=\"post\"><input name=\"usuario\"><input name=\"senha\" type=\"password\"></form>"
    "</body></html>\n";
}  // namespace

FakeEDocServer::FakeEDocServer(int porta) : servidor_(std::make_unique<httplib::Server>()) {
  servidor_->Get("/ManagerAPIWeb/nfe/xml", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string chave = req.get_param_value("ChaveNota");
    const std::string cookie = req.get_header_value("Cookie");
    Modo modo;
    std::chrono::milliseconds atraso;
    std::string esperado, delimitador, xml;
    bool temNota = false;
    {
      // Everything the answer needs is copied inside this block, so the wait and the reply run
      // without the mutex. A long delay then holds up neither the setters nor other requests.
      std::lock_guard lock(mutex_);
      // Recorded before any check, so requests that end in an error page or a refusal are listed
      // too.
      chaves_.push_back(chave);
      cookies_.push_back(cookie);
      modo = modo_;
      atraso = atraso_;
      esperado = cookie_;
      delimitador = delimitador_;
      if (auto it = notas_.find(chave); it != notas_.end()) {
        temNota = true;
        xml = it->second;
      }
    }
    if (atraso.count() > 0) std::this_thread::sleep_for(atraso);
    // The page modes come before the cookie and key checks, so they answer even a request that
    // would otherwise be refused.
    if (modo == Modo::paginaErro502) {
      res.status = 502;
      res.set_content(kPagina502, "text/html");
      return;
    }
    if (modo == Modo::paginaErro200) {
      res.status = 200;
      res.set_content(kPaginaLogin, "text/html");
      return;
    }
    const std::string d = delimitador;
    // The whole Cookie header must equal the expected text; with several cookies in it, the
    // comparison fails.
    if (!esperado.empty() && cookie != esperado) {
      res.status = 500;
      res.set_content("br.com.edoc.api.AutenticacaoException" + d + "401" + d + "Usuário ou senha inválidos.",
                      "text/plain; charset=utf-8");
      return;
    }
    if (!temNota) {
      res.status = 500;
      res.set_content("br.com.edoc.api.NotaNaoEncontradaException" + d + "404" + d +
                          "Nota fiscal não encontrada para a chave " + chave + ".",
                      "text/plain; charset=utf-8");
      return;
    }
    res.status = 200;
    res.set_content(xml, "application/xml");
  });
  // Both branches give the bound port or a value that is not positive: 0 takes the port the system
  // picked, 18080 gives 18080 or -1.
  porta_ = porta == 0 ? servidor_->bind_to_any_port("127.0.0.1")
                      : (servidor_->bind_to_port("127.0.0.1", porta) ? porta : -1);
  // The thread has not started yet, so throwing here leaves nothing to join.
  if (porta_ <= 0) throw std::runtime_error("o eDoc de teste não conseguiu abrir a porta " + std::to_string(porta));
  // The socket already listens: a client that connects before the loop
  // starts waits in the queue.
  thread_ = std::thread([this] { servidor_->listen_after_bind(); });
  // stop() is a no-op until the loop runs: a server destroyed at once would
  // otherwise start listening afterwards and never end.
  while (!servidor_->is_running()) std::this_thread::yield();
}

FakeEDocServer::~FakeEDocServer() {
  servidor_->stop();
  // The thread uses servidor_, so it must end before the members are destroyed.
  if (thread_.joinable()) thread_.join();
}

void FakeEDocServer::adicionarNota(const std::string& chave, std::string xml) {
  std::lock_guard lock(mutex_);
  notas_[chave] = std::move(xml);
}

int FakeEDocServer::carregarPasta(const std::string& pasta) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(pasta)) {
    // The comparison is exact: "X.XML" is skipped, and subfolders are not entered.
    if (!e.is_regular_file() || e.path().extension() != ".xml") continue;
    std::ifstream in(e.path(), std::ios::binary);
    // The file name without ".xml" is the key; a key already stored has its XML replaced.
    adicionarNota(e.path().stem().string(),
                  std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    ++n;
  }
  return n;
}

void FakeEDocServer::setModo(Modo modo) {
  std::lock_guard lock(mutex_);
  modo_ = modo;
}

void FakeEDocServer::setAtraso(std::chrono::milliseconds atraso) {
  std::lock_guard lock(mutex_);
  atraso_ = atraso;
}

void FakeEDocServer::exigirCookie(std::string cookie) {
  std::lock_guard lock(mutex_);
  cookie_ = std::move(cookie);
}

void FakeEDocServer::setDelimitador(std::string delimitador) {
  std::lock_guard lock(mutex_);
  delimitador_ = std::move(delimitador);
}

std::vector<std::string> FakeEDocServer::chavesPedidas() const {
  std::lock_guard lock(mutex_);
  return chaves_;
}

std::vector<std::string> FakeEDocServer::cookiesRecebidos() const {
  std::lock_guard lock(mutex_);
  return cookies_;
}

}  // namespace cobranca::fake
