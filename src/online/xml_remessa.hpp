#pragma once
// The "&XML" button of the batch list (hint "Enviar XML"): for the selected
// batch, fetch the authorised XML of every invoice linked to the batch's
// titles from the company's eDoc document server, pack them into one ZIP
// archive and queue an e-mail with it through the notification queue, with
// the texts of the auto text configured on the bank account.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/http_client.hpp"
#include "session/global_library.hpp"

namespace cobranca::remessa {
class ArquivoRemessa;
}

namespace cobranca::online {

// Messages of the button.
inline constexpr const char* kHostNaoConfigurado = "Atenção! Host não configurado!";
inline constexpr const char* kPortaNaoConfigurada = "Atenção! Porta não configurada!";
inline constexpr const char* kGrupoNaoConfigurado = "Atenção! Grupo não configurado!";
inline constexpr const char* kUsuarioNaoConfigurado = "Atenção! Usuario não configurado!";
inline constexpr const char* kSenhaNaoConfigurada = "Atenção! Senha não configurada!";
inline constexpr const char* kDelimitadorNaoConfigurado = "Atenção! Delimitador não configurado!";
inline constexpr const char* kContaSemEnvioXml =
    "A conta corrente não está parametrizada para enviar e-mail! Verifique no cadastro de conta corrente, aba "
    "Impressão Boleto / Cobrança Eletrônica, sub-aba Remessa! Por Favor Verifique!";
inline constexpr const char* kSemEmailDestinatario =
    "Não foi informado o e-mail do destinatário no cadastro de conta corrente! Por Favor Verifique!";
inline constexpr const char* kSemAutoTexto =
    "Não foi informado o Auto Texto no cadastro de conta corrente! Por Favor Verifique!";
inline constexpr const char* kSemEmailRemetente =
    "Não foi informado o e-mail do rementente na tela de Processo de Notificação! Por Favor Verifique!";
inline constexpr const char* kProblemasExportarXml = "Problemas ao exportar XML!";
inline constexpr const char* kXmlEnviado = "Arquivo XML enviado com sucesso.";
inline constexpr const char* kErroEnviarXml = "Erro ao enviar arquivo XML.";
inline constexpr const char* kAguardeCompactando = "Aguarde... Compactando Arquivo";
inline constexpr const char* kTabelaRemessa = "ORVEX_FIN.REMESSA";

// How the document server is reached; by default from the settings
// (edoc_protocolo, edoc_ca_file, edoc_timeout_ms).
struct EDocOpcoes {
  std::string protocolo = "http";
  HttpOptions http;
  static EDocOpcoes dasConfiguracoes();
};

// What ConfiguraEDoc prepares. The cookie line carries the eDoc password:
// it goes to the server only, never into a message or a log.
struct EDocConexao {
  std::string urlBase;  // "http://" host ":" port
  std::string cookie;   // "ManagerAPIWeb=cnpj=...&grupo=...&usuario=...&senha=...;"
  std::string delimitador;
};

// An eDoc error answer becomes this error ("Erro ao recuperar xml da nota: ...").
void VerificaErroEDoc(std::string_view resposta, std::string_view numero, std::string_view serie,
                      std::string_view delimitador);

// Whether the text is an NF-e access key: exactly 44 digits.
bool chaveAcessoValida(std::string_view chave);

class XmlRemessa {
 public:
  explicit XmlRemessa(GlobalLibrary& lib = globalLibrary(), EDocOpcoes opcoes = EDocOpcoes::dasConfiguracoes());

  // B_XMLClick: ConfiguraEDoc for the list's company, then EnviaXMLRemessa
  // for the list's current batch. True when the e-mail was queued.
  bool B_XMLClick(remessa::ArquivoRemessa& lista);

  // Reads the company's eDoc parameters; a missing one is shown as an error
  // and ends the action (Abort).
  void ConfiguraEDoc(double codigoEmpresa);
  // Checks the account's e-mail set-up, builds the archive and queues the
  // e-mail. True when queued; a failed invoice is shown and ends the action
  // (Abort) with nothing queued.
  bool EnviaXMLRemessa(double sequencialRemessa);

  const std::optional<EDocConexao>& conexao() const { return conexao_; }

  // The progress panel of the list ("Aguarde... Compactando Arquivo").
  struct Painel {
    bool visivel = false;
    std::string texto;
    long maximo = 0;
    long posicao = 0;
  };
  Painel painel;

  // What the last run did, invoice by invoice, for a host to report.
  struct Nota {
    std::string chave, numero, serie;
    enum class Situacao { pendente, obtida, falhou } situacao = Situacao::pendente;
    std::uintmax_t bytes = 0;
    std::string erro;
  };
  std::vector<Nota> notas;
  std::string nomeArquivo;          // "XML_" + batch key + ".zip"
  std::uintmax_t tamanhoArquivo = 0;
  std::optional<double> idNotificacao;
  // Called after each invoice is fetched or fails.
  std::function<void(const Nota&)> aoProcessarNota;

 private:
  std::string baixarXml(const Nota& nota);

  GlobalLibrary& lib_;
  EDocOpcoes opcoes_;
  std::optional<EDocConexao> conexao_;
};

// Makes the batch list's "&XML" button run this bundle.
void installXmlRemessa();

}  // namespace cobranca::online
