/*
 * Performs one blocking HTTP exchange per call on a fresh libcurl handle and turns the outcome
 * into a response or an exception with a Portuguese text. send gathers the body through writeBody
 * into a Sink, then tests the size limit and after it curl's result code; sendOk adds the test of
 * the HTTP status. The addresses in error texts pass through displayUrl first. Apart from the
 * client's options, requests share only the one-time global setup of curl.
 */
#include "online/http_client.hpp"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace cobranca::online {

namespace {

// A service that answers more than this is not answering what we asked.
constexpr std::size_t kMaxAnswer = 256u * 1024u * 1024u;

// Clients may be constructed on several threads at once; call_once gives them a single
// initialisation, completed before any of them continues.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  std::string body;
  bool tooLarge = false;
};

// curl delivers the body in pieces and takes a return value smaller than the piece as an order to
// abort. The limit is tested before appending, so the body never grows past it, and the flag tells
// send why the transfer ended.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  if (sink->body.size() + n > kMaxAnswer) {
    sink->tooLarge = true;
    return 0;  // curl stops the transfer
  }
  sink->body.append(data, n);
  return n;
}

std::string seconds(std::chrono::milliseconds ms) {
  char buf[32];
  // Whole seconds print without decimals: 60000 ms gives "60", 1500 ms gives "1.5".
  if (ms.count() % 1000 == 0) std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(ms.count() / 1000));
  else std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(ms.count()) / 1000.0);
  return buf;
}

// Sorts curl's codes into the kinds of HttpError, keeping certificate and handshake trouble apart
// from an unreachable host. When curl left the detail buffer empty, its generic text for the code
// serves as the cause.
HttpError transportError(CURLcode code, const std::string& url, const HttpOptions& options, const char* detail) {
  const std::string where = displayUrl(url);
  // curl's detail text names hosts and causes, never headers or bodies.
  const std::string cause = detail && *detail ? std::string(detail) : std::string(curl_easy_strerror(code));
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError(HttpError::Kind::timeout, "O serviço em " + where + " não respondeu em " +
                                                     seconds(options.timeout) + " segundos.");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return HttpError(HttpError::Kind::unreachable,
                       "Não foi possível conectar ao serviço em " + where + ": " + cause);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return HttpError(HttpError::Kind::tls,
                       "A conexão segura com o serviço em " + where + " foi recusada: " + cause);
    default:
      return HttpError(HttpError::Kind::other, "Falha na comunicação com o serviço em " + where + ": " + cause);
  }
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) { initCurlOnce(); }

HttpResponse HttpClient::send(const HttpRequest& request) const {
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) throw HttpError(HttpError::Kind::other, "Não foi possível iniciar o cliente HTTP.");
  CURL* c = curl.get();

  // curl keeps bare pointers to this buffer and to the sink, so both must live through the
  // transfer.
  char errorText[CURL_ERROR_SIZE] = {};
  Sink sink;
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  // Without this restriction curl would also accept its other schemes, such as file, and read
  // local files.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for its timeouts, which does not work reliably in a program with
  // several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeout.count()));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 demands that the certificate's name match the host; the peer check above covers
  // only the chain of trust.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options_.caFile.c_str());
  if (options_.emptyBasicAuth) {
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    // A lone colon stands for an empty user name and an empty password.
    curl_easy_setopt(c, CURLOPT_USERPWD, ":");
  }
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);

  if (request.method == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "POST") {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // curl does not copy these bytes, so the request must outlive the perform call. The explicit
    // size lets the body contain zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  } else {
    // Only the verb is replaced here. The body options are set just for a non-empty body, since
    // setting them turns the transfer into one that carries content.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (!request.body.empty()) {
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
  }

  std::unique_ptr<curl_slist, SlistDeleter> headers;
  curl_slist* list = nullptr;
  for (const auto& [name, value] : request.headers) {
    const std::string line = name + ": " + value;
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (!grown) {
      // A failed append returns null and leaves the old list intact, and no owner holds that list
      // yet.
      curl_slist_free_all(list);
      throw HttpError(HttpError::Kind::other, "Sem memória para montar a requisição.");
    }
    list = grown;
  }
  // curl adds "Expect: 100-continue" to larger POSTs; services that do not
  // know it stall for a second.
  list = curl_slist_append(list, "Expect:");
  // curl uses the list without copying it; this owner frees it when send ends, after the transfer.
  headers.reset(list);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);

  const CURLcode rc = curl_easy_perform(c);
  // Tested before the result code, because the abort from writeBody also yields a curl error and
  // would otherwise be reported as a general communication failure.
  if (sink.tooLarge)
    throw HttpError(HttpError::Kind::other,
                    "O serviço em " + displayUrl(request.url) + " enviou uma resposta grande demais.");
  if (rc != CURLE_OK) throw transportError(rc, request.url, options_, errorText);

  HttpResponse response;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
  char* type = nullptr;
  // The string belongs to the curl handle and is null when the server named no type, so it is
  // copied while the handle lives.
  if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) response.contentType = type;
  response.body = std::move(sink.body);
  return response;
}

HttpResponse HttpClient::sendOk(const HttpRequest& request) const {
  HttpResponse response = send(request);
  if (!response.ok()) {
    // At most 300 bytes of the answer go into the message, with line breaks turned into spaces to
    // keep it on one line.
    std::string excerpt = response.body.substr(0, 300);
    for (char& ch : excerpt)
      if (ch == '\r' || ch == '\n') ch = ' ';
    std::string message = "O serviço em " + displayUrl(request.url) + " respondeu com o erro HTTP " +
                          std::to_string(response.status);
    if (!excerpt.empty()) message += ": " + excerpt;
    throw HttpStatusError(response.status, message);
  }
  return response;
}

std::string percentEncode(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Works on bytes, so "a/b" gives "a%2Fb" and the two UTF-8 bytes of "ç" give "%C3%A7". The
  // unsigned type keeps the shift below from producing a negative index.
  for (unsigned char ch : text) {
    const bool unreserved = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                            ch == '-' || ch == '.' || ch == '_' || ch == '~';
    if (unreserved) {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 0x0F];
    }
  }
  return out;
}

std::string displayUrl(std::string_view url) {
  std::string_view rest = url;
  std::string scheme;
  if (auto p = rest.find("://"); p != std::string_view::npos) {
    scheme = std::string(rest.substr(0, p + 3));
    rest.remove_prefix(p + 3);
  }
  const auto authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view path = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
  // The last "@" ends the user information, so a password containing "@" is removed whole:
  // "user:p@w@host:8443" leaves "host:8443". Only the authority is searched, because a path may
  // contain "@" too.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (auto q = path.find_first_of("?#"); q != std::string_view::npos) path = path.substr(0, q);
  return scheme + std::string(authority) + std::string(path);
}

}  // namespace cobranca::online
