#pragma once
// A fake of the boleto web service on the loopback address, for the tests
// and the demo. It speaks the service's endpoints, records every request it
// receives (method, raw target, headers, body), and answers either by its
// defaults (every boleto accepted) or by a scripted answer per endpoint:
// successes, failures, mixed lots, malformed JSON, HTTP errors, delays.
#include <atomic>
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

namespace cobranca::test {

struct FakeRequest {
  std::string method;
  std::string target;  // as sent: path and query, still percent-encoded
  std::string path;    // decoded path, without the query
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  std::string header(const std::string& lowerName) const;
};

struct FakeAnswer {
  int status = 200;
  std::string body;
  std::chrono::milliseconds delay{0};
  std::string contentType = "application/json";
};

class FakePlugBoleto {
 public:
  // Listens on 127.0.0.1 at `port` (0: any free port).
  explicit FakePlugBoleto(int port = 0);
  ~FakePlugBoleto();
  FakePlugBoleto(const FakePlugBoleto&) = delete;
  FakePlugBoleto& operator=(const FakePlugBoleto&) = delete;

  // http://127.0.0.1:PORT
  std::string url() const;
  int port() const { return port_; }

  // Every later request whose method is `method` and whose decoded path
  // begins with `pathPrefix` gets `answer` (the longest prefix wins).
  void script(const std::string& method, const std::string& pathPrefix, FakeAnswer answer);
  void clearScripts();

  std::vector<FakeRequest> requests() const;
  void clearRequests();
  // Prints one line per request (method, target, status; never a header).
  std::atomic<bool> log{false};

  // Documents as the service writes them.
  static std::string estados(const std::vector<std::string>& ids, const std::string& situacao = "EMITIDO");
  static std::string protocolo(const std::string& p);
  struct Sucesso {
    std::string arquivo;
    std::string conteudo;  // encoded to base64 in the document
    std::string situacao = "GERADA";
    std::string mensagem = "Remessa gerada com sucesso";
  };
  struct Falha {
    std::string id;
    std::string erro;
  };
  static std::string lote(const std::vector<Sucesso>& sucessos, const std::vector<Falha>& falhas);
  static std::string base64(const std::string& bytes);

 private:
  FakeAnswer defaultAnswer(const FakeRequest& r);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<FakeRequest> requests_;
  std::map<std::pair<std::string, std::string>, FakeAnswer> scripts_;
  int protocolos_ = 0;
  std::atomic<bool> ended_{false};
};

}  // namespace cobranca::test
