/*
 * Converts between the service's JSON and the program's own types, without touching network or
 * database. The corpo functions and consultaIds write requests; the le functions read answers, all
 * through parse and dados, which reject invalid JSON or a missing _dados with RespostaInvalida.
 * Optional fields are read leniently as text, whereas a wrong overall shape throws, so callers can
 * read an answer whole before recording it.
 */
#include "online/plugboleto_documentos.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "online/http_client.hpp"
#include "session/text.hpp"
#include "session/value.hpp"

namespace cobranca::online {

using nlohmann::json;

namespace {

// Ids may arrive wrapped in double quotes; dropping them lets "123" in quotes count as digits.
std::string semAspas(std::string_view id) {
  std::string out;
  for (char c : id)
    if (c != '"') out += c;
  return out;
}

// Refuses signs, blanks and the empty text, so std::stoll in corpoListaIds gets digits only.
bool soDigitos(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

json parse(std::string_view resposta) {
  // The last argument turns the parser's exceptions off; a syntax error comes back as a discarded
  // value and becomes the RespostaInvalida that callers expect.
  json j = json::parse(resposta.begin(), resposta.end(), nullptr, false);
  if (j.is_discarded()) throw RespostaInvalida("A resposta do serviço PlugBoleto não é um JSON válido.");
  return j;
}

// A field read as text: strings as they are, numbers as written, null and
// absent as empty, anything else as its JSON text.
std::string texto(const json& o, const char* campo) {
  if (!o.is_object()) return {};
  const auto it = o.find(campo);
  if (it == o.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  return it->dump(-1, ' ', false, json::error_handler_t::replace);
}

// Returns a reference into j, so the caller must keep the parsed document alive while using it.
// The contains test comes first because operator[] on a const object requires the key to exist.
const json& dados(const json& j) {
  if (!j.is_object() || !j.contains("_dados"))
    throw RespostaInvalida("A resposta do serviço PlugBoleto não traz o campo _dados.");
  return j["_dados"];
}

}  // namespace

std::string corpoListaIds(const std::vector<std::string>& ids) {
  json lista = json::array();
  for (const auto& bruto : ids) {
    const std::string id = semAspas(bruto);
    // Digits that do not fit a 64-bit number stay text rather than lose digits.
    if (soDigitos(id) && id.size() <= 18) lista.push_back(std::stoll(id));
    else lista.push_back(id);
  }
  // The replace handler substitutes bytes that are not valid UTF-8; the default would throw.
  return lista.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Each id is encoded alone and the commas are added afterwards, so they remain separators: 12 and
// 34 give "12,34".
std::string consultaIds(const std::vector<std::string>& ids) {
  std::string out;
  for (const auto& id : ids) {
    if (!out.empty()) out += ',';
    out += percentEncode(semAspas(id));
  }
  return out;
}

std::string valorBrasileiro(double valor) {
  const long long centavos = std::llround(valor * 100.0);
  const bool negativo = centavos < 0;
  const unsigned long long abs = negativo ? 0ULL - static_cast<unsigned long long>(centavos)
                                          : static_cast<unsigned long long>(centavos);
  std::string inteiro = std::to_string(abs / 100);
  for (int p = static_cast<int>(inteiro.size()) - 3; p > 0; p -= 3) inteiro.insert(static_cast<std::size_t>(p), ".");
  const unsigned long long frac = abs % 100;
  return std::string(negativo ? "-" : "") + inteiro + "," + (frac < 10 ? "0" : "") + std::to_string(frac);
}

// Type 0 sends a due date, 1 a new value and 2 a rebate; other types send the id alone. Unlike in
// corpoListaIds, ids stay text. One invalid row throws and no body is produced.
std::string corpoAlteracao(int tipo, const std::vector<LinhaAlteracao>& linhas) {
  // Fields in the order the service documents them.
  using ojson = nlohmann::ordered_json;
  ojson corpo = ojson::object();
  corpo["Tipo"] = std::to_string(tipo);
  ojson boletos = ojson::array();
  for (const auto& l : linhas) {
    ojson b = ojson::object();
    b["IdIntegracao"] = l.idIntegracao;
    if (tipo == 0) {
      const auto data = DateTime::parse(l.complemento);
      if (!data || !data->valid())
        throw std::invalid_argument("'" + l.complemento + "' não é uma data válida (título " + l.idIntegracao + ").");
      b["TituloDataVencimento"] = data->br();
    } else if (tipo == 1 || tipo == 2) {
      // NaN is the fallback for unreadable text, so a genuine zero is still accepted.
      const double v = TextoParaValor(l.complemento, std::nan(""));
      if (std::isnan(v))
        throw std::invalid_argument("'" + l.complemento + "' não é um valor válido (título " + l.idIntegracao + ").");
      b[tipo == 1 ? "TituloValor" : "TituloValorAbatimento"] = valorBrasileiro(v);
    }
    boletos.push_back(std::move(b));
  }
  corpo["Boletos"] = std::move(boletos);
  return corpo.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

std::vector<EstadoBoleto> leEstados(std::string_view resposta) {
  const json j = parse(resposta);
  const json& d = dados(j);
  if (!d.is_array()) throw RespostaInvalida("A consulta de boletos do serviço PlugBoleto não trouxe uma lista.");
  std::vector<EstadoBoleto> out;
  for (const auto& e : d) out.push_back({texto(e, "idintegracao"), texto(e, "situacao")});
  return out;
}

// Single quotes are stripped because the result goes into a request path. A numeric protocol works
// too, since texto gives its digits; an empty one counts as no acceptance.
std::string leProtocolo(std::string_view resposta) {
  const json j = parse(resposta);
  std::string p = texto(dados(j), "protocolo");
  std::string out;
  for (char c : p)
    if (c != '\'') out += c;
  if (out.empty()) throw RespostaInvalida("O serviço PlugBoleto não devolveu o protocolo da solicitação.");
  return out;
}

ResultadoLote leResultadoLote(std::string_view resposta) {
  const json j = parse(resposta);
  const json& d = dados(j);
  if (!d.is_object()) throw RespostaInvalida("O resultado do lote do serviço PlugBoleto não é um objeto.");
  // One of the two lists is enough, and one that is missing or not an array counts as empty.
  const bool temSucesso = d.contains("_sucesso") && d["_sucesso"].is_array();
  const bool temFalha = d.contains("_falha") && d["_falha"].is_array();
  if (!temSucesso && !temFalha)
    throw RespostaInvalida("O resultado do lote do serviço PlugBoleto não traz _sucesso nem _falha.");
  ResultadoLote r;
  if (temSucesso)
    for (const auto& s : d["_sucesso"])
      r.sucessos.push_back({texto(s, "arquivo"), decodificaBase64(texto(s, "remessa")), texto(s, "situacao"),
                            texto(s, "mensagem")});
  if (temFalha)
    for (const auto& f : d["_falha"]) r.falhas.push_back({texto(f, "idintegracao"), texto(f, "_erro")});
  return r;
}

// Any unknown or empty state falls to "E", so only the two exact, upper-case words give another
// letter.
std::string situacaoRemessa(std::string_view s) {
  if (s == "GERADA") return "G";
  if (s == "FALHA") return "F";
  return "E";
}

// Collects 6 bits per character and emits a byte once 8 are there. For "TQ==", T is 19 and Q is
// 16: the 12 bits hold 1232, shifted right by 4 gives 77, "M", and the 4 left over are dropped.
// After "=" only more padding or white space may follow.
std::string decodificaBase64(std::string_view texto) {
  auto valor = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  bool fim = false;
  for (char c : texto) {
    if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
    if (c == '=') {
      fim = true;
      continue;
    }
    const int v = valor(c);
    if (v < 0 || fim) throw RespostaInvalida("O arquivo devolvido pelo serviço PlugBoleto não está em base64.");
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

// Keeps what follows the last slash of either kind, then drops a drive prefix, control characters
// and outer blanks: "a\b/rem.txt" gives "rem.txt". An empty result tells the caller to choose a
// name.
std::string nomeArquivoSeguro(std::string_view proposto) {
  std::string nome(proposto);
  if (const auto p = nome.find_last_of("/\\"); p != std::string::npos) nome = nome.substr(p + 1);
  if (nome.size() >= 2 && nome[1] == ':') nome = nome.substr(2);
  std::string limpo;
  for (char c : nome)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) limpo += c;
  const auto b = limpo.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  limpo = limpo.substr(b, limpo.find_last_not_of(' ') - b + 1);
  // These two denote folders, not files.
  if (limpo == "." || limpo == "..") return {};
  return limpo;
}

}  // namespace cobranca::online
