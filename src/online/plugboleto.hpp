#pragma once
// The client of the boleto web service (PlugBoleto) for accounts whose
// remittance type is "PM" (manual) or "PA" (automatic): their batches are not
// written as files here but handed to the service, which registers, changes
// or writes off the boletos and produces the bank's file. Each operation
// calls the service, then records the outcome in the batch row, in the
// service's error table and, for automatic batches, in the hand-off file.
//
// Nothing is recorded as sent unless the service accepted the request: a
// failed connection, a timeout, an HTTP error or an answer that is not the
// expected JSON leaves the batch as it was and reaches the caller.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "forms/ui.hpp"
#include "online/http_client.hpp"
#include "online/plugboleto_documentos.hpp"
#include "session/dataset.hpp"
#include "session/global_library.hpp"
#include "session/settings.hpp"

namespace cobranca::online {

namespace msg {
inline constexpr const char* kAutomaticaEnviada = "Remessa Automática enviada ao PlugBoleto com sucesso!";
inline constexpr const char* kCaptionAutomatico = "PlugBoleto Automático";
inline constexpr const char* kMensagemAutomatica = "Remessa Encaminhada ao Banco";
inline constexpr const char* kNomeAutomatica = "Remessa Automatica ";
inline constexpr const char* kArquivoAutomatico = "TELLWINDRemessaAutomatica.txt";
// The change request answered with an HTTP error: the text continues with
// the instruction code and kInstrucaoNaoCadastradaFim.
inline constexpr const char* kInstrucaoNaoCadastrada = "Não Existe a Instrução ";
inline constexpr const char* kInstrucaoNaoCadastradaFim =
    " Cadastrada para o Banco Selecionado ou Existe Titulo(s) não transmitidos para o Plug Boleto";
inline constexpr const char* kAutomaticaComFalhas =
    "Remessa Automática enviada ao PlugBoleto, mas o serviço recusou boleto(s): veja as falhas da remessa.";
inline constexpr const char* kAutomaticaRecusada =
    "O PlugBoleto recusou todos os boletos da remessa automática: veja as falhas da remessa.";
inline constexpr const char* kSemConfiguracao =
    "O serviço PlugBoleto não está configurado: informe o endereço (plugboleto_url), o CNPJ e o token da "
    "software house (plugboleto_cnpj_sh, plugboleto_token_sh) e o CNPJ do cedente (plugboleto_cnpj_cedente) nas "
    "configurações da biblioteca.";
// Refusals of generation's online route.
inline constexpr const char* kTipoNaoCadastrado = "Esse Tipo de Instrução não esta Cadastrada! Verifique";
inline constexpr const char* kRemessaVazia = "A remessa não tem instruções para enviar ao PlugBoleto.";
inline constexpr const char* kTiposMisturados =
    "A remessa contém instruções de tipos diferentes, e o PlugBoleto recebe um só tipo de instrução por remessa. "
    "Retire as instruções de outro tipo e gere-as em outra remessa.";
}  // namespace msg

// The service's address and credentials, and how long to wait for it.
struct PlugBoletoConfig {
  std::string urlBase;      // scheme and host, no trailing "/"
  std::string cnpjSh;       // header cnpj-sh
  std::string tokenSh;      // header token-sh: a secret, never shown or logged
  std::string cnpjCedente;  // header cnpj-cedente
  HttpOptions http;
  // Waits before a write-off or change protocol's result is fetched (the
  // service processes those lots in the background).
  std::chrono::milliseconds esperaBaixa{2500};
  std::chrono::milliseconds esperaAlteracao{5000};
  // Folder of the automatic hand-off file; empty = the host program's folder.
  std::string pastaAutomatica;

  // From the library's settings (environment variables override the file).
  static PlugBoletoConfig fromSettings(const Settings& settings);
  // Whether every value the requests need is there.
  bool completa() const;
};

class PlugBoleto {
 public:
  PlugBoleto(GlobalLibrary& lib, Ui& ui, PlugBoletoConfig config);

  // Remittance request for the listed boletos (state query, then POST
  // /api/v1/remessas/lote). Manual: the lot result is recorded. Automatic:
  // the answer's failures are recorded and the body goes to the hand-off
  // file.
  void EnviaRemessaLote(const std::vector<std::string>& ids, long long sequencialRemessa, bool automatico,
                        long long codigoEmpresa);
  // Write-off request (POST /api/v1/boletos/baixa/lote; manual: the
  // protocol's result is fetched after esperaBaixa and recorded).
  void EnviaBaixaLote(const std::vector<std::string>& ids, long long sequencialRemessa, bool automatico,
                      long long codigoEmpresa);
  // Change request of the batch's instruction rows (columns
  // ID_INTEGRACAO_PLUGBOLETO, COMPLEMENTO, CODIGO_INSTRUCAO_COBRANCA,
  // CODIGO_EMPRESA, SEQUENCIAL_REMESSA) with the occurrence code as Tipo.
  void EnviaAlteracaoLote(const Dataset& linhas, int ocorrencia, bool automatico);

  // The state of the listed boletos (GET /api/v1/boletos?IdIntegracao=...).
  std::vector<EstadoBoleto> ConsultaBoletos(const std::vector<std::string>& ids);

  // A request with the service's headers, in their order.
  HttpRequest CriaClientePlugBoleto(std::string method, const std::string& caminho, std::string corpo = {}) const;
  std::string MontaJSONAlteracao(const Dataset& linhas, int ocorrencia) const;
  void ProcessaResultadoLote(const std::string& resultado, long long sequencialRemessa, long long codigoEmpresa);
  void GravaErroPlugBoleto(long long sequencialRemessa, const std::string& erro);
  void AtualizaRemessaPlugBoleto(const std::string& situacao, const std::string& arquivo, const std::string& mensagem,
                                 long long sequencialRemessa, const std::string& nomeArquivo);
  void GravaRemessaAutomatica(const std::string& corpo, long long sequencialRemessa);
  void MarcaTituloAutomatico(const std::string& idIntegracao);

  // How the fixed waits are spent (tests and the demo pass their own).
  std::function<void(std::chrono::milliseconds)> espera;

 private:
  HttpResponse envia(const HttpRequest& request);
  // Removes the token from a text before it is shown anywhere.
  std::string semSegredo(std::string texto) const;
  // The failures of a lot, recorded; the lot result of an automatic batch.
  void gravaFalhas(const std::vector<FalhaLote>& falhas, long long sequencialRemessa);
  void automaticaEnviada(const std::string& corpo, long long sequencialRemessa, std::size_t falhas,
                         std::size_t sucessos);

  GlobalLibrary& lib_;  // its connection is asked for only when something is recorded
  Ui& ui_;
  PlugBoletoConfig config_;
  HttpClient http_;
};

// Generation's online route for a batch of a "PM" or "PA" account: the
// occurrence code of the batch's instruction type decides the request
// (99 remittance, 98 write-off, 0, 1, 2 changes), the service is called
// and the outcome recorded. `instrucoes` are the batch's instruction rows
// as the detail screen loaded them. A refusal shows its message and ends
// with Abort; nothing is recorded as sent then.
void EnviaRemessaPlugBoleto(GlobalLibrary& lib, Ui& ui, const Dataset& instrucoes, long long sequencialRemessa,
                            long long codigoEmpresa, bool automatico);

// The configuration the route uses: the library's settings unless a host
// or a test installed its own (an empty function restores the settings).
void setPlugBoletoConfigSource(std::function<PlugBoletoConfig()> source);
PlugBoletoConfig plugBoletoConfig();

}  // namespace cobranca::online
