#pragma once
// One small HTTP client for every web service the library speaks to (the
// boleto registration service, the NF-e document server). It keeps TLS
// verification on, bounds every request by a timeout, turns transport
// failures into one clear Portuguese message, and never writes a header
// value or a body into a message or a log: those carry tokens.
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cobranca::online {

struct HttpOptions {
  std::chrono::milliseconds connectTimeout{10'000};
  // Whole request, connection included.
  std::chrono::milliseconds timeout{60'000};
  // Extra certificate authorities (PEM file); empty = the system's store.
  std::string caFile;
  // Basic authentication with an empty user name and password, as some
  // services want it switched on even though the real credentials travel in
  // their own headers.
  bool emptyBasicAuth = false;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;  // sent in this order
  std::string body;
};

struct HttpResponse {
  long status = 0;
  std::string body;
  std::string contentType;
  bool ok() const { return status >= 200 && status < 300; }
};

// The request never got an answer: the service could not be reached, did
// not answer in time, or its certificate was refused. The message names the
// address (without any user information) and the cause, nothing else.
class HttpError : public std::runtime_error {
 public:
  enum class Kind { unreachable, timeout, tls, other };
  HttpError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// The service answered with a status outside 2xx. Carries the status and
// the start of the answer (the service's own text), never the request.
class HttpStatusError : public std::runtime_error {
 public:
  HttpStatusError(long status, const std::string& message) : std::runtime_error(message), status_(status) {}
  long status() const { return status_; }

 private:
  long status_;
};

class HttpClient {
 public:
  explicit HttpClient(HttpOptions options = {});
  const HttpOptions& options() const { return options_; }

  // Sends the request and returns whatever status the service answered;
  // throws HttpError when no answer came.
  HttpResponse send(const HttpRequest& request) const;
  // As send, and throws HttpStatusError for a status outside 2xx.
  HttpResponse sendOk(const HttpRequest& request) const;

 private:
  HttpOptions options_;
};

// RFC 3986 percent-encoding of one path segment or query value: everything
// but unreserved characters is escaped, so an id or a protocol can never add
// a path level, a query parameter or a fragment.
std::string percentEncode(std::string_view text);

// The address as it may appear in a message: scheme, host, port and path,
// without user information or query.
std::string displayUrl(std::string_view url);

}  // namespace cobranca::online
