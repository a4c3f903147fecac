#pragma once
// A document server for tests and the demo: it answers
// GET /ManagerAPIWeb/nfe/xml?ChaveNota=KEY on 127.0.0.1 with the XML kept
// for that key, byte for byte, and with an eDoc error text
// ("...Exception|code|message") for a key it does not have or a cookie
// whose credentials differ from the expected ones. It can also answer every
// request with an HTML error page, or wait before answering.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace cobranca::fake {

class FakeEDocServer {
 public:
  enum class Modo {
    normal,
    paginaErro502,  // "502 Bad Gateway" page, as a proxy in front of a stopped server
    paginaErro200,  // an HTML page with status 200, as a portal's login page
  };

  // Listens on 127.0.0.1: on `porta`, or on a free port when 0.
  explicit FakeEDocServer(int porta = 0);
  ~FakeEDocServer();
  FakeEDocServer(const FakeEDocServer&) = delete;
  FakeEDocServer& operator=(const FakeEDocServer&) = delete;

  int porta() const { return porta_; }

  void adicionarNota(const std::string& chave, std::string xml);
  // Every "<key>.xml" file of the folder. Returns how many were read.
  int carregarPasta(const std::string& pasta);
  void setModo(Modo modo);
  // Wait before each answer (for trying a client's timeout by hand).
  void setAtraso(std::chrono::milliseconds atraso);
  // The cookie a request must carry; empty = any.
  void exigirCookie(std::string cookie);
  // The eDoc's own error separator (default "|").
  void setDelimitador(std::string delimitador);

  // What the server saw.
  std::vector<std::string> chavesPedidas() const;
  std::vector<std::string> cookiesRecebidos() const;

 private:
  std::unique_ptr<httplib::Server> servidor_;
  std::thread thread_;
  int porta_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> notas_;
  Modo modo_ = Modo::normal;
  std::chrono::milliseconds atraso_{0};
  std::string cookie_;
  std::string delimitador_ = "|";
  std::vector<std::string> chaves_;
  std::vector<std::string> cookies_;
};

}  // namespace cobranca::fake
