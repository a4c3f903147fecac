#pragma once
// The e-mail notification queue (U_Notify7). The library sends no e-mail:
// it queues rows in orvex.notificacao and orvex.notificacao_anexo with
// enviado = 0, and the ERP's notification process sends them later. A caller
// fills TNotificacoes objects, puts them in a list and calls notificar on a
// TF_Notify7 (a form that is never shown).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "session/global_library.hpp"
#include "session/value.hpp"

namespace cobranca::online {

// Placeholder that notificar fills with the names of the attachments.
inline constexpr const char* kListaAnexo = "<LISTA_ANEXO>";

inline constexpr const char* kErroGerarNotificacao = "Erro ao gerar Notificação. Erro: ";
inline constexpr const char* kErroGerarAnexoNotificacao = "Erro ao gerar Anexo Notificação. Erro: ";

// One placeholder and the text that replaces it.
struct TTag {
  Value variavel;  // e.g. "<DATA_REMESSA>"
  Value valor;
};

// A file to store with the notification.
struct TAnexo {
  Value nomeArquivo;     // name stored with the attachment
  Value caminhoArquivo;  // path of the file whose content is stored
  Value tamanhoArquivo;  // informative only
  Value idEntidade;      // 0 or null: for any entity; else only for that entity
};

// The record whose tags fill the templates.
class TEntidade {
 public:
  Value idEntidade;
  // Tags in insertion order (keyed by their placeholder text).
  std::vector<TTag> ListaTags;

  void adicionarTag(TTag tag) { ListaTags.push_back(std::move(tag)); }
  void adicionarTag(Value variavel, Value valor) { ListaTags.push_back({std::move(variavel), std::move(valor)}); }
};

// One e-mail to queue.
class TNotificacoes {
 public:
  Value chave;          // key of the record the e-mail is about
  Value tabela;         // that record's table, e.g. "ORVEX_FIN.REMESSA"
  Value remetente;
  Value destinatario;
  Value assunto;        // template
  Value mensagem;       // template
  Value nome;           // not stored
  Value codigoEmpresa;
  Value idProcesso;     // the ERP notification process of this kind of e-mail
  // Attachments in insertion order (keyed by file name).
  std::vector<TAnexo> ListaAnexos;
  TEntidade Entidade;

  // Filled by notificar once the notification and its attachments are
  // committed: the row's id_notificacao.
  std::optional<double> idNotificacao;

  void adicionarAnexo(TAnexo anexo) { ListaAnexos.push_back(std::move(anexo)); }
};

// The notifications of one call, in order, each under a key of the caller's.
using ListaNotificacoes = std::vector<std::pair<std::string, TNotificacoes>>;

// The template with every tag's placeholder replaced, letter case ignored,
// tag by tag in list order (a later tag works on the earlier ones' result).
std::string SubstituiVariavelMensagem(const std::vector<TTag>& tags, std::string_view modelo);

// Whether the attachment goes with a notification about this entity.
bool anexoDaEntidade(const TAnexo& anexo, const TEntidade& entidade);

class TF_Notify7 {
 public:
  explicit TF_Notify7(GlobalLibrary& lib = globalLibrary()) : lib_(lib) {}

  // Queues every notification of the list with its attachments. Each
  // notification and all its attachments go in one transaction: a failed
  // step rolls the whole notification back and shows its message, and the
  // next notification is still tried. True when every notification was
  // queued; false for an empty list or after any failure.
  bool notificar(ListaNotificacoes& pListaNotificacoes);

 private:
  bool notificarUma(TNotificacoes& n);
  GlobalLibrary& lib_;
};

}  // namespace cobranca::online
