#pragma once
// The JSON documents of the boleto web service: what the library sends
// (the id list, the change lot) and what it reads back (boleto states,
// protocols, lot results). Building and reading are kept apart from the
// HTTP calls so that each document can be checked on its own.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cobranca::online {

// The service answered something that is not the document expected.
class RespostaInvalida : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Id list body of the remittance and write-off requests: a JSON array of
// the integration ids in the caller's order, each id stripped of double
// quotes; an id made only of digits travels as a JSON number (as the
// service has always received it), any other id as a JSON string.
std::string corpoListaIds(const std::vector<std::string>& ids);

// The ids as the state query's IdIntegracao value: stripped of double
// quotes, each percent-encoded, joined with ",".
std::string consultaIds(const std::vector<std::string>& ids);

// One instruction row of a change lot.
struct LinhaAlteracao {
  std::string idIntegracao;
  std::string complemento;
};

// Change body: {"Tipo": "<code>", "Boletos": [{"IdIntegracao": ..., and by
// the code TituloDataVencimento (0), TituloValor (1) or
// TituloValorAbatimento (2)}]}. Non-ASCII characters are written as they
// are (UTF-8), never as \u escapes. A complement that does not read as a
// date (code 0) or an amount (codes 1 and 2) throws std::invalid_argument
// naming the complement.
std::string corpoAlteracao(int tipo, const std::vector<LinhaAlteracao>& linhas);

// An amount with the mask "#,##0.00" in Brazilian form: 1.234,56.
std::string valorBrasileiro(double valor);

// State answer: {"_dados": [{"situacao": ..., "idintegracao": ...}]}.
struct EstadoBoleto {
  std::string idIntegracao;
  std::string situacao;
};
std::vector<EstadoBoleto> leEstados(std::string_view resposta);

// Protocol answer: {"_dados": {"protocolo": ...}}; every "'" removed.
std::string leProtocolo(std::string_view resposta);

// Lot result: {"_dados": {"_sucesso": [...], "_falha": [...]}}.
struct SucessoLote {
  std::string arquivo;   // file name proposed by the service
  std::string remessa;   // the remittance file, decoded from base64
  std::string situacao;  // the service's state text
  std::string mensagem;
};
struct FalhaLote {
  std::string idIntegracao;
  std::string erro;
};
struct ResultadoLote {
  std::vector<SucessoLote> sucessos;
  std::vector<FalhaLote> falhas;
};
ResultadoLote leResultadoLote(std::string_view resposta);

// The batch state for the service's state text: "G" for "GERADA", "F" for
// "FALHA", "E" for anything else.
std::string situacaoRemessa(std::string_view situacaoServico);

// Standard base64 (padding optional, line breaks ignored); throws
// RespostaInvalida on any other character.
std::string decodificaBase64(std::string_view texto);

// The last part of a name the service proposes, so that it can never point
// outside the folder it is saved in: every folder part ("/" or "\") is
// dropped, as are drive letters, "." and ".." names and control characters.
// Empty when nothing usable is left.
std::string nomeArquivoSeguro(std::string_view proposto);

}  // namespace cobranca::online
