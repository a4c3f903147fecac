/*
 * Serves HTTP from a background thread and sends GET, POST, PUT and DELETE through one handler,
 * which records the request, picks a scripted answer or builds a default one, then waits out any
 * delay and replies. The test's thread and the handlers share the request list and the scripts,
 * guarded by one mutex. The static builders assemble the JSON documents that the defaults return
 * and that a test can put in its own scripts.
 */
#include "support/fake_plugboleto.hpp"

#include <httplib.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace cobranca::test {

using nlohmann::json;

// Compares names exactly; the handler stores them in lower case, so a name passed with capitals
// finds nothing. An absent header and an empty one both give an empty string.
std::string FakeRequest::header(const std::string& lowerName) const {
  for (const auto& [k, v] : headers)
    if (k == lowerName) return v;
  return {};
}

namespace {
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Keeps empty pieces, so "a," gives "a" and "", but an empty input gives an empty list; a GET
// without ids is therefore answered with no boletos.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty() || !out.empty()) out.push_back(cur);
  return out;
}

std::vector<std::string> idsOf(const std::string& body) {
  std::vector<std::string> ids;
  // With exceptions turned off, a malformed body parses to a discarded value, which is not an
  // array, and so gives no ids.
  const json j = json::parse(body, nullptr, false);
  if (!j.is_array()) return ids;
  for (const auto& e : j) ids.push_back(e.is_string() ? e.get<std::string>() : e.dump());
  return ids;
}
}  // namespace

FakePlugBoleto::FakePlugBoleto(int port) : server_(std::make_unique<httplib::Server>()) {
  // Ordinary handlers (not the pre-routing one), so that the body has been
  // read when the request is recorded.
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    FakeRequest r;
    r.method = req.method;
    r.target = req.target;
    r.path = req.path;
    for (const auto& [k, v] : req.headers) r.headers.emplace_back(lower(k), v);
    r.body = req.body;
    FakeAnswer answer;
    {
      // The lock also covers the choice of answer, because best points into scripts_ and
      // defaultAnswer advances protocolos_. The answer is copied out before the lock is released.
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(r);
      const FakeAnswer* best = nullptr;
      std::size_t bestLength = 0;
      for (const auto& [key, a] : scripts_) {
        // rfind at position 0 is a starts-with test. With scripts for /api/v1/boletos and
        // /api/v1/boletos/baixa, a request for /api/v1/boletos/baixa/lote takes the second; >=
        // lets an empty prefix match as a catch-all.
        if (key.first == r.method && r.path.rfind(key.second, 0) == 0 && key.second.size() >= bestLength) {
          best = &a;
          bestLength = key.second.size();
        }
      }
      answer = best ? *best : defaultAnswer(r);
    }
    // Sleeps outside the lock, so a slow answer does not block other requests or the test's own
    // calls.
    if (answer.delay.count() > 0) std::this_thread::sleep_for(answer.delay);
    res.status = answer.status;
    res.set_content(answer.body, answer.contentType.c_str());
    if (log) std::cerr << "fake PlugBoleto: " << r.method << ' ' << r.target << " -> " << answer.status << std::endl;
  };
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  server_->Put(".*", handler);
  server_->Delete(".*", handler);
  // Binding before the thread starts settles port_ for url() and lets a failure throw while there
  // is no thread to join.
  port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (port_ <= 0) throw std::runtime_error("O serviço falso não conseguiu abrir a porta.");
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    ended_ = true;
  });
  // Until the accept loop runs, stop() would find nothing to stop and the
  // destructor would wait for ever: return only once it runs.
  while (!server_->is_running() && !ended_) std::this_thread::yield();
}

FakePlugBoleto::~FakePlugBoleto() {
  // stop() makes listen_after_bind return; the join then has to finish before the members the
  // handlers use are destroyed.
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string FakePlugBoleto::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FakePlugBoleto::script(const std::string& method, const std::string& pathPrefix, FakeAnswer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_[{method, pathPrefix}] = std::move(answer);
}

void FakePlugBoleto::clearScripts() {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_.clear();
}

std::vector<FakeRequest> FakePlugBoleto::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void FakePlugBoleto::clearRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

// Runs with mutex_ already held by the handler, so it must not lock it again: std::mutex is not
// recursive.
FakeAnswer FakePlugBoleto::defaultAnswer(const FakeRequest& r) {
  const std::string boletos = "/api/v1/boletos";
  if (r.method == "GET" && r.path == boletos) {
    std::string ids;
    // Works on the raw target so that commas are split before decoding, and a %2C stays inside its
    // id. The 13 is the length of "IdIntegracao="; the ids run to the end of the target.
    if (auto q = r.target.find("IdIntegracao="); q != std::string::npos) ids = r.target.substr(q + 13);
    std::vector<std::string> lista;
    for (const auto& id : split(ids, ',')) lista.push_back(httplib::detail::decode_url(id, true));
    return {200, estados(lista)};
  }
  if (r.method == "POST" && r.path == "/api/v1/remessas/lote") {
    const auto ids = idsOf(r.body);
    // For ids A and B the records are "0REMESSA PLUGBOLETO", "1A", "1B" and "92", the last being a
    // 9 followed by the count.
    std::string conteudo = "0REMESSA PLUGBOLETO\r\n";
    for (const auto& id : ids) conteudo += "1" + id + "\r\n";
    conteudo += "9" + std::to_string(ids.size());
    return {200, lote({{"remessa-" + std::to_string(++protocolos_) + ".txt", conteudo}}, {})};
  }
  if (r.method == "POST" && (r.path == boletos + "/baixa/lote" || r.path == boletos + "/altera/lote"))
    return {200, protocolo("PROT-" + std::to_string(++protocolos_))};
  if (r.method == "GET" && (r.path.rfind(boletos + "/baixa/lote/", 0) == 0 ||
                            r.path.rfind(boletos + "/altera/lote/", 0) == 0)) {
    const std::string p = r.path.substr(r.path.find_last_of('/') + 1);
    return {200, lote({{"lote-" + p + ".txt", "0LOTE " + p}}, {})};
  }
  return {404, R"({"_mensagem":"recurso não encontrado"})"};
}

std::string FakePlugBoleto::estados(const std::vector<std::string>& ids, const std::string& situacao) {
  json dados = json::array();
  for (const auto& id : ids) dados.push_back({{"idintegracao", id}, {"situacao", situacao}});
  return json{{"_status", "sucesso"}, {"_dados", dados}}.dump();
}

std::string FakePlugBoleto::protocolo(const std::string& p) {
  return json{{"_status", "sucesso"}, {"_dados", {{"situacao", "PROCESSANDO"}, {"protocolo", p}}}}.dump();
}

std::string FakePlugBoleto::lote(const std::vector<Sucesso>& sucessos, const std::vector<Falha>& falhas) {
  json s = json::array(), f = json::array();
  for (const auto& x : sucessos)
    s.push_back({{"arquivo", x.arquivo}, {"remessa", base64(x.conteudo)}, {"situacao", x.situacao},
                 {"mensagem", x.mensagem}});
  for (const auto& x : falhas) f.push_back({{"idintegracao", x.id}, {"_erro", x.erro}});
  return json{{"_status", "sucesso"}, {"_dados", {{"_sucesso", s}, {"_falha", f}}}}.dump();
}

// Turns three bytes into four characters and pads a shorter rest: "Man" gives "TWFu", "Ma" gives
// "TWE=" and "M" gives "TQ==".
std::string FakePlugBoleto::base64(const std::string& bytes) {
  static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Without the casts, a byte of 0x80 or more would be sign-extended where char is signed and
    // spoil its neighbours' bits.
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += table[(n >> 18) & 63];
    out += table[(n >> 12) & 63];
    out += table[(n >> 6) & 63];
    out += table[n & 63];
  }
  if (i + 1 == bytes.size()) {
    const unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    out += table[(n >> 18) & 63];
    out += table[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += table[(n >> 18) & 63];
    out += table[(n >> 12) & 63];
    out += table[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

}  // namespace cobranca::test
